/*
 * Plays the game's sounds through one lasting SoundManager and keeps the two switches, soundOn and
 * musicOn, in step with the settings store. The switches are static, so the settings screen and
 * the sound button can read and flip them without holding a player. Start loads them before any
 * music begins, and the play methods test them on each request. Sound is also switched by muting
 * the child sources, while music is switched by stopping and starting its sources.
 */
#include "game/sound/SoundManager.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"

namespace game {

void SoundSettings::Describe(engine::ComponentRegistry& registry) {
    registry.Register<SoundSettings>("SoundSettings")
        .Method("SoundOnOff", &SoundSettings::SoundOnOff)
        .Method("MusicOnOff", &SoundSettings::MusicOnOff);
}

void SoundManager::Describe(engine::ComponentRegistry& registry) {
    registry.Register<SoundManager>("SoundManager")
        .Field("buttonClick", &SoundManager::buttonClick)
        .Field("menuMusic", &SoundManager::menuMusic)
        .Field("gameplayMusic", &SoundManager::gameplayMusic)
        .Field("toolClick", &SoundManager::toolClick)
        .Field("taskCompleted", &SoundManager::taskCompleted)
        .Field("error", &SoundManager::error)
        .Field("timeCountdown", &SoundManager::timeCountdown)
        .Field("levelCleared", &SoundManager::levelCleared)
        .Field("levelFailed", &SoundManager::levelFailed)
        .Field("popup", &SoundManager::popup)
        .Method("SetSound", &SoundManager::SetSound)
        .Method("MuteAllSounds", &SoundManager::MuteAllSounds)
        .Method("UnmuteAllSounds", &SoundManager::UnmuteAllSounds)
        .Method("Play_ButtonClick", &SoundManager::Play_ButtonClick)
        .Method("Play_ToolClick", &SoundManager::Play_ToolClick)
        .Method("Play_Error", &SoundManager::Play_Error)
        .Method("Play_TaskCompleted", &SoundManager::Play_TaskCompleted)
        .Method("Play_LevelCleared", &SoundManager::Play_LevelCleared)
        .Method("Play_TimeCountdown", &SoundManager::Play_TimeCountdown)
        .Method("Stop_TimeCountdown", &SoundManager::Stop_TimeCountdown)
        .Method("Play_PopUp", &SoundManager::Play_PopUp)
        .Method("Play_MenuMusic", &SoundManager::Play_MenuMusic)
        .Method("Stop_MenuMusic", &SoundManager::Stop_MenuMusic)
        .Method("Play_GameplayMusic", &SoundManager::Play_GameplayMusic)
        .Method("Stop_GameplayMusic", &SoundManager::Stop_GameplayMusic);
}

using engine::AudioSource;

// The search result is kept, so later calls skip the search. A player found here before its own
// Start has run is already registered, which is why Start compares the registered one with itself
// before it gives way.
SoundManager* SoundManager::Instance(const engine::Runtime& runtime) {
    if (!instance) instance = runtime.FindObjectOfType<SoundManager>();
    return instance.Get();
}

void SoundManager::Start() {
    if (instance && instance.Get() != this) {
        // A duplicate leaves before it touches the settings or the music, and its whole object
        // goes, child sources included.
        Engine().Destroy(&GetObject());
        return;
    }
    instance = this;
    Engine().DontDestroyOnLoad(GetObject());

    engine::SettingsStore& store = Engine().Settings();
    if (store.HasKey("SoundOn")) {
        soundOn = store.GetInt("SoundOn");
        if (soundOn == 0) MuteAllSounds();
        else UnmuteAllSounds();
    } else {
        // On the first start there is no stored value, so this writes "SoundOn" as 1 and unmutes
        // the sources.
        SetSound(true);
    }
    // A music switch turned off stays off from one start to the next.
    if (store.HasKey("MusicOn")) musicOn = store.GetInt("MusicOn");
    // Must follow the reading of musicOn, which decides whether the music starts.
    Play_GameplayMusic();
    engine::SetScreenSleepAllowed(false);
}

void SoundManager::SetSound(bool bEnabled) {
    engine::SettingsStore& store = Engine().Settings();
    store.SetInt("SoundOn", bEnabled ? 1 : 0);
    if (bEnabled) UnmuteAllSounds();
    else MuteAllSounds();
    soundOn = store.GetInt("SoundOn");
}

// Reaches direct children only; a source placed deeper keeps its state. Music sources among the
// children are muted as well, whatever musicOn says.
void SoundManager::SetMuteAll(bool mute) {
    engine::Transform& t = GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (auto* source = t.GetChild(i)->GetObject().GetComponent<AudioSource>()) source->mute = mute;
}

void SoundManager::MuteAllSounds() { SetMuteAll(true); }
void SoundManager::UnmuteAllSounds() { SetMuteAll(false); }

namespace {
// A source may be unset or have no clip in a scene; either way the request is dropped quietly and
// no effect is reported.
bool Ready(const engine::Ref<AudioSource>& s) { return s && s->HasClip(); }
} // namespace

void SoundManager::Started(std::string_view effect) {
    // Calling an empty std::function throws, so the listener is tested first.
    if (effectStarted) effectStarted(effect);
}

void SoundManager::Play_ButtonClick() {
    if (Ready(buttonClick) && soundOn == 1) {
        buttonClick->Play();
        Started("buttonClick");
    }
}

void SoundManager::Play_ToolClick() {
    // Unlike the button click, a tool click already sounding is not started over, so quick repeats
    // give one sound and one report.
    if (Ready(toolClick) && !toolClick->IsPlaying() && soundOn == 1) {
        toolClick->Play();
        Started("toolClick");
    }
}

void SoundManager::Play_Error() {
    if (Ready(error) && soundOn == 1) {
        error->Play();
        Started("error");
    }
}

void SoundManager::Play_TaskCompleted() {
    if (Ready(taskCompleted) && soundOn == 1) {
        taskCompleted->Play();
        Started("taskCompleted");
    }
}

void SoundManager::Play_LevelCleared() {
    if (Ready(levelCleared) && soundOn == 1) {
        levelCleared->Play();
        Started("levelCleared");
    }
}

void SoundManager::Play_TimeCountdown() {
    if (Ready(timeCountdown) && soundOn == 1) timeCountdown->Play();
}

// Does not ask for soundOn, so a countdown begun while the sound was on can still be stopped after
// it goes off.
void SoundManager::Stop_TimeCountdown() {
    if (timeCountdown) timeCountdown->Stop();
}

// The switch is read when the pop-up is asked for, not `time` seconds later when the clip starts.
void SoundManager::Play_PopUp(float time) {
    if (Ready(popup) && soundOn == 1) StartRoutine(PlayClip(popup, time));
}

void SoundManager::Play_MenuMusic() {
    if (Ready(menuMusic) && musicOn == 1) menuMusic->Play();
}

void SoundManager::Stop_MenuMusic() {
    if (Ready(menuMusic) && musicOn == 1) menuMusic->Stop();
}

void SoundManager::Play_GameplayMusic() {
    // Music already playing is left to run on, so repeated calls do not send it back to the
    // beginning.
    if (Ready(gameplayMusic) && musicOn == 1 && !gameplayMusic->IsPlaying()) gameplayMusic->Play();
}

void SoundManager::Stop_GameplayMusic() {
    // A step of 0.005 a frame takes a volume of 1 down to 0 in about 200 frames, a little over
    // three seconds at 60 frames a second.
    if (Ready(gameplayMusic) && musicOn == 1) StartRoutine(FadeOut(gameplayMusic, 0.005f));
}

void SoundManager::ApplyMusicSwitch() {
    if (musicOn == 1) {
        Play_GameplayMusic();
        return;
    }
    // The sources are stopped directly because musicOn is already off here, and Stop_MenuMusic and
    // Stop_GameplayMusic do nothing in that state.
    if (gameplayMusic) gameplayMusic->Stop();
    if (menuMusic) menuMusic->Stop();
}

engine::Routine SoundManager::PlayClip(engine::Ref<AudioSource> clip, float time) {
    co_await engine::WaitForSeconds(time);
    if (clip) clip->Play();
}

engine::Routine SoundManager::FadeOut(engine::Ref<AudioSource> sound, float time) {
    if (!sound) co_return;
    const float startVolume = sound->volume;
    for (;;) {
        // Tested again on each pass, because the source may have gone during the wait for the next
        // frame.
        if (!sound) co_return;
        if (sound->volume == 0) {
            sound->Stop();
            // Restored only after the stop, so the old volume is not heard again now but is there
            // for the next Play().
            sound->volume = startVolume;
            co_return;
        }
        // Held at 0 so that the exact comparison above is met: from 0.003 a step of 0.005 gives 0,
        // not -0.002.
        sound->volume = sound->volume - time > 0 ? sound->volume - time : 0;
        co_await engine::WaitForNextFrame();
    }
}

void SoundSettings::InitialiseSoundSettings() {
    engine::SettingsStore& store = Engine().Settings();
    // The first start stores "SoundOn" only: a music switch never touched is on.
    if (store.HasKey("SoundOn")) {
        SoundManager::musicOn = store.GetInt("MusicOn", 1);
        SoundManager::soundOn = store.GetInt("SoundOn");
    }
    auto marker = [this](const char* name) -> engine::Image* {
        engine::Object* o = Engine().Find(name);
        return o ? o->GetComponent<engine::Image>() : nullptr;
    };
    // Markers are only switched on here; when a switch is on, its image stays as the scene has it.
    if (SoundManager::soundOn == 0)
        if (auto* img = marker("SoundOnOff")) img->SetEnabled(true);
    if (SoundManager::musicOn == 0)
        if (auto* img = marker("MusicOnOff")) img->SetEnabled(true);
}

namespace {

// One of the two toggles: flips its switch and marker, then stores both switches.
void Toggle(engine::Runtime& runtime, int& flag, const char* marker) {
    engine::Object* o = runtime.Find(marker);
    engine::Image* img = o ? o->GetComponent<engine::Image>() : nullptr;
    // `flag` refers to one of SoundManager's static switches, so the new value is already in place
    // when both are stored below. 1 becomes 0 and anything else becomes 1. A missing marker does
    // not prevent the change.
    flag = flag == 1 ? 0 : 1;
    if (img) img->SetEnabled(flag == 0);
    engine::SettingsStore& store = runtime.Settings();
    store.SetInt("SoundOn", SoundManager::soundOn);
    store.SetInt("MusicOn", SoundManager::musicOn);
    store.Save();
}

} // namespace

void SoundSettings::SoundOnOff() { Toggle(Engine(), SoundManager::soundOn, "SoundOnOff"); }
void SoundSettings::MusicOnOff() {
    Toggle(Engine(), SoundManager::musicOn, "MusicOnOff");
    // Comes after the toggle because ApplyMusicSwitch acts on the new musicOn. With no player in
    // the loaded scenes the switch is still flipped and stored.
    if (SoundManager* sound = SoundManager::Instance(Engine())) sound->ApplyMusicSwitch();
}

void SwitchSound(const engine::Runtime& runtime, const engine::Ref<engine::Image>& icon, const engine::SpriteRef& on,
                 const engine::SpriteRef& off) {
    SoundManager* sound = SoundManager::Instance(runtime);
    if (SoundManager::soundOn == 0) {
        if (sound) sound->SetSound(true);
        if (icon) icon->sprite = on;
    } else {
        if (sound) sound->SetSound(false);
        if (icon) icon->sprite = off;
    }
    // Comes last, when SetSound has already updated soundOn, the value that Play_ButtonClick
    // tests.
    Play(runtime, &SoundManager::Play_ButtonClick);
}

} // namespace game
