/*
 * Loads clips and plays them for sources through a replaceable back end. The system starts with
 * the null back end, which only keeps time, and OpenDevice swaps in the mixer if one opens. A
 * playing source is known by its voice number, held both in the source and in the voices_ list;
 * Play, Stop and AfterLateUpdate keep the two in step. After each late update finished voices are
 * dropped and volume changes are passed on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/audio/AudioFiles.h"
#include "engine/audio/Synth.h"
#include "engine/audio/sdl/MixerBackend.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"

namespace engine {
namespace {

class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(Runtime& runtime) : runtime_(runtime) {}
    const char* Name() const override { return "null"; }

    int Play(const AudioClipRef& clip, float volume, bool loop) override {
        int64_t length = Time::ToMicros(clip->seconds);
        // Voice 0 means not playing, so numbering starts at 1 and an empty clip gets no voice.
        if (length <= 0) return 0;
        voices_[next_] = {Now(), length, volume, loop};
        return next_++;
    }
    void Stop(int voice) override { voices_.erase(voice); }
    bool IsPlaying(int voice) const override {
        auto it = voices_.find(voice);
        // A clip of 1.5 s started at 2000000 plays until just before 3500000; a loop plays until
        // stopped.
        return it != voices_.end() && (it->second.loop || Now() - it->second.start < it->second.length);
    }
    void SetVolume(int voice, float volume) override {
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
    }
    float Volume(int voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0.0f : it->second.volume;
    }

private:
    struct Voice {
        int64_t start, length;
        float volume;
        bool loop;
    };
    // Unscaled time, so changing the game's time scale does not change how long a clip lasts.
    int64_t Now() const { return runtime_.GetTime().UnscaledMicros(); }
    Runtime& runtime_;
    std::unordered_map<int, Voice> voices_;
    int next_ = 1;
};

} // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime), backend_(std::make_unique<NullAudioBackend>(runtime)) {
    runtime_.AddSystem(this);
}

AudioSystem::~AudioSystem() { runtime_.RemoveSystem(this); }

// On failure the current back end and its voices stay as they are. On success whatever was playing
// is forgotten and has to be played again.
bool AudioSystem::OpenDevice() {
    std::string error;
    auto mixer = OpenMixerBackend(error);
    if (!mixer) {
        Log::Warning("audio: no sound device (" + error + "); the game plays on without sound");
        return false;
    }
    // Voices of the old back end mean nothing to the new one.
    for (Voice& v : voices_)
        if (AudioSource* s = v.source.Get()) s->voice_ = 0;
    voices_.clear();
    backend_ = std::move(mixer);
    Log::Info(std::string("audio: ") + backend_->Name());
    return true;
}

// A .wav wins over an .ogg, and either over a synth description. Only successes are cached, so a
// failed path is looked up again on the next call.
Result<AudioClipRef> AudioSystem::TryLoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::string(path);
    Assets& assets = runtime_.GetAssets();
    auto file = assets.FindResourceFile(path, ".wav");
    if (!file) file = assets.FindResourceFile(path, ".ogg");
    if (file) {
        auto seconds = SoundFileSeconds(*file);
        if (!seconds) return Error{"audio clip '" + std::string(path) + "': " + seconds.Message()};
        clip->file = file->string();
        clip->origin = clip->file;
        clip->seconds = static_cast<float>(seconds.Value());
    } else {
        auto entry = assets.FindResource(path, "synth");
        if (Assets::IsMissing(entry))
            return Error{"no audio clip '" + std::string(path) + "' (neither a .wav, an .ogg nor a .synth.json)"};
        if (!entry) return Error{"audio clip '" + std::string(path) + "': " + entry.Message()};
        auto score = ParseSynth(*entry.Value().json, entry.Value().file);
        if (!score) return Error{score.Message()};
        // A plain pointer into the asset's JSON, which must outlive the clip. Parsing above checks
        // the description and gives its length; no samples are rendered here.
        clip->synth = entry.Value().json;
        clip->origin = entry.Value().file;
        clip->seconds = static_cast<float>(score.Value().seconds);
        clip->sampleRate = SynthSampleRate;
    }
    AudioClipRef ref = clip;
    clips_.emplace(std::string(path), ref);
    return ref;
}

AudioClipRef AudioSystem::LoadClip(std::string_view path) {
    auto clip = TryLoadClip(path);
    if (clip) return clip.Value();
    Log::Error(clip.Message());
    return nullptr;
}

// Stopping first keeps a source to one voice at a time. If the back end returns 0, nothing is
// recorded.
void AudioSystem::Play(AudioSource& source) {
    Stop(source);
    if (!source.clip) return;
    float volume = source.EffectiveVolume();
    source.voice_ = backend_->Play(source.clip, volume, source.loop);
    if (source.voice_) voices_.push_back({Ref<AudioSource>(&source), source.voice_, volume});
}

void AudioSystem::Stop(AudioSource& source) {
    if (!source.voice_) return;
    backend_->Stop(source.voice_);
    int voice = source.voice_;
    std::erase_if(voices_, [voice](const Voice& v) { return v.voice == voice; });
    source.voice_ = 0;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return source.voice_ && backend_->IsPlaying(source.voice_);
}

float AudioSystem::PlayingVolume(const AudioSource& source) const {
    return IsPlaying(source) ? backend_->Volume(source.voice_) : 0.0f;
}

// Compares each source's volume with the one last sent, so the back end is called only on a
// change.
void AudioSystem::AfterLateUpdate(Runtime&) {
    std::erase_if(voices_, [this](Voice& v) {
        AudioSource* s = v.source.Get();
        if (!s || !backend_->IsPlaying(v.voice)) {
            // Clears the number only if it is still this voice's.
            if (s && s->voice_ == v.voice) s->voice_ = 0;
            // Also needed for voices that ended by themselves: the null back end keeps its entry
            // until told to stop.
            backend_->Stop(v.voice);
            return true;
        }
        float volume = s->EffectiveVolume();
        if (volume != v.volume) {
            backend_->SetVolume(v.voice, volume);
            v.volume = volume;
        }
        return false;
    });
}

} // namespace engine
