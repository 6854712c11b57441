// The one sound player of the game: the click, music and effect sources, played on request and
// gated by the player's sound and music switches ("SoundOn", "MusicOn" in the settings store).
// It lives from the first scene that holds it until the application ends; a copy in a later scene
// removes itself. Every direct child of its object carries one audio source.
#pragma once

#include <functional>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/base/ClassState.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace game {

class SoundManager : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    // 1 = on; any other value = off.
    static inline int musicOn = 1;
    static inline int soundOn = 1;
    static inline bool forceTurnOff = false;
    // Hears each one-shot effect as it starts ("buttonClick", "toolClick", "error",
    // "taskCompleted", "levelCleared"): a headless run has nothing else to listen with. None by default.
    static inline std::function<void(std::string_view effect)> effectStarted;

    engine::Ref<engine::AudioSource> buttonClick, menuMusic, gameplayMusic, toolClick, taskCompleted, error,
        timeCountdown, levelCleared, levelFailed, popup;

    // The registered player; searched for in the loaded scenes when there is none (may be null).
    static SoundManager* Instance(const engine::Runtime& runtime);

    void Start() override;
    void SetSound(bool bEnabled);
    void MuteAllSounds();
    void UnmuteAllSounds();

    void Play_ButtonClick();
    void Play_ToolClick();
    void Play_Error();
    void Play_TaskCompleted();
    // The jingle of a tidied room.
    void Play_LevelCleared();
    void Play_TimeCountdown();
    void Stop_TimeCountdown();
    void Play_PopUp(float time);
    void Play_MenuMusic();
    void Stop_MenuMusic();
    void Play_GameplayMusic();
    void Stop_GameplayMusic();
    // The music switch heard at once: off stops the music, on starts the gameplay music again.
    void ApplyMusicSwitch();

    engine::Routine PlayClip(engine::Ref<engine::AudioSource> clip, float time);
    // Lowers the volume by `time` a frame; at exactly 0 the source stops and gets its volume back.
    engine::Routine FadeOut(engine::Ref<engine::AudioSource> sound, float time);

private:
    static inline engine::Ref<SoundManager> instance;
    void SetMuteAll(bool mute);
    static void Started(std::string_view effect);

public:
    static inline const engine::ClassState classState{"SoundManager",
                                                      {{"soundOn", soundOn},
                                                       {"musicOn", musicOn},
                                                       {"forceTurnOff", forceTurnOff},
                                                       engine::ClassState::Unlisted(effectStarted),
                                                       engine::ClassState::Unlisted(instance)}};
};

// The companion of a settings screen: two toggles with a marker image each ("SoundOnOff",
// "MusicOnOff"), shown while that switch is off.
class SoundSettings : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    void Start() override { InitialiseSoundSettings(); }
    void InitialiseSoundSettings();
    void SoundOnOff();
    void MusicOnOff();
};

} // namespace game

namespace engine {
class Image;
}

namespace game {
// The sound button of a scene: switches the sound and the button's icon together; the click is
// heard only when the sound is on now.
void SwitchSound(const engine::Runtime& runtime, const engine::Ref<engine::Image>& icon, const engine::SpriteRef& on,
                 const engine::SpriteRef& off);

// Plays through the run's sound player when there is one: Play(Engine(), &SoundManager::Play_Error).
inline void Play(const engine::Runtime& runtime, void (SoundManager::*sound)()) {
    if (SoundManager* s = SoundManager::Instance(runtime)) (s->*sound)();
}
} // namespace game
