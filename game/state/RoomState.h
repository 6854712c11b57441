// The room's class-level state, shared by the room's components, the map (which picks the room)
// and the state dump: the pause, the task and options flags, the room picked, and the dirt each
// tool slot has left.
#pragma once

#include <array>

#include "engine/base/ClassState.h"

namespace game {

struct RoomState {
    static inline bool bTaskAnim = false;
    static inline bool bPause = true;
    static inline bool bMoreOptionsMenu = false;
    static inline int selectedRoom = 1;
    static inline std::array<int, 3> ToolActionsLeft{0, 0, 0};
    static inline const engine::ClassState classState{"RoomScene",
                                                      {{"bTaskAnim", bTaskAnim},
                                                       {"bPause", bPause},
                                                       {"bMoreOptionsMenu", bMoreOptionsMenu},
                                                       {"selectedRoom", selectedRoom},
                                                       {"ToolActionsLeft", ToolActionsLeft}}};
};

} // namespace game
