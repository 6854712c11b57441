// The one sound player of the game. For now its sound and music switches; the player itself
// comes with the audio.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SoundManager : public engine::Component {
public:
    // 1 = on; any other value = off.
    static int musicOn;
    static int soundOn;
    static bool forceTurnOff;

    static void ResetToStart();
};

} // namespace game
