// The audio service of a runtime (Engine().Service<AudioSystem>()): the clips by path and the back
// end that sources play through. It starts with the null back end, which plays nothing but keeps
// time with the runtime's unscaled game time (a sound goes on while the game is paused by time
// scale, as it does on a device), so IsPlaying holds for a clip's length, and forever for a loop.
// A windowed run calls OpenDevice for the SDL mixer; when no device opens it stays null.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Result.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // A voice (> 0) playing the clip from its start, or 0 when it cannot play.
    virtual int Play(const AudioClipRef& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // The volume the voice plays at now (0 to 1).
    virtual float Volume(int voice) const = 0;
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Switches to the SDL mixer; false (and one log line) when no device opens.
    bool OpenDevice();
    const char* BackendName() const { return backend_->Name(); }

    // A clip by resource path, loaded once.
    Result<AudioClipRef> TryLoadClip(std::string_view path);
    AudioClipRef LoadClip(std::string_view path);

    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    // What the back end plays the source at now: its volume, 0 when muted; 0 when not playing.
    float PlayingVolume(const AudioSource& source) const;

    // Volume and mute changes reach the voices; finished voices are let go.
    void AfterLateUpdate(Runtime& runtime) override;

private:
    struct Voice {
        Ref<AudioSource> source;
        int voice;
        float volume;
    };
    Runtime& runtime_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, AudioClipRef, std::less<>> clips_;
    std::vector<Voice> voices_;
};

} // namespace engine
