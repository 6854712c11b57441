// Who holds the room's pause. The room is paused while its flag (RoomScene::bPause, which the
// rest of the room reads) is true. A hold pauses it, and so does the last task's item as its
// finishing move begins (RoomScene::HoldForLastTask); a release that comes some time later (0.7 s
// after a resume, 2 s after a level's start) plays it again only when no newer hold has come
// meanwhile. A request that pauses the room for its own sake (a rewarded video, the other-games
// pop-up) takes the pause only when nothing else holds it, and then only that request's end lets
// go of it.
#pragma once

#include <array>
#include <cstddef>

namespace game {

class PauseHolds {
public:
    // The requests that own the pause they take.
    enum class Owner { Video, MoreApps, Count };
    using Token = int;

    explicit PauseHolds(bool& paused) : paused_(paused) {}

    // Paused; a release on its way to an older hold lets it be.
    void Hold();
    // A release of the current hold is on its way: the token to release with.
    Token ReleaseComing();
    // Plays again unless a hold has come since the token was taken.
    void Release(Token token);
    // Nothing holds the room: it plays, or only a release is on its way to it.
    bool Free() const;

    // Takes the pause for the owner when it is free; false (and nothing taken) when something
    // else holds the room.
    bool HoldFor(Owner owner);
    bool HeldBy(Owner owner) const { return owned_[Index(owner)]; }
    // The owner's request is over: true when it held the pause, which its caller then releases.
    bool LetGo(Owner owner);

private:
    static std::size_t Index(Owner owner) { return static_cast<std::size_t>(owner); }
    bool& paused_;
    Token serial_ = 0;
    Token releasing_ = -1;
    std::array<bool, static_cast<std::size_t>(Owner::Count)> owned_{};
};

} // namespace game
