/*
 * Plays clips through SDL_mixer on a fixed set of channels. OpenMixerBackend starts the SDL audio
 * subsystem and the device, and creates the back end only when both succeed, so its destructor can
 * shut both down. Play gets a converted chunk, loaded on first use, and hands out a new voice
 * number for the channel it lands on. SDL reuses channels, so the later calls first check that the
 * voice still owns its channel.
 */
#include "engine/audio/sdl/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/audio/Synth.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Sizes owner_ and is the number of channels allocated in OpenMixerBackend; the two must agree,
// because channel numbers index owner_.
constexpr int Channels = 32;

// ALSA writes its own lines to stderr when there is no sound card at all; the audio system
// reports the failure in one line of its own, so they are held back while the device is tried.
class QuietStderr {
public:
    QuietStderr() {
        // Text already buffered has to go out before descriptor 2 is redirected, or it would be
        // lost.
        std::fflush(stderr);
        saved_ = ::dup(2);
        int devnull = ::open("/dev/null", O_WRONLY);
        // Redirects only when the old descriptor was saved, since it could not be restored
        // otherwise.
        if (saved_ >= 0 && devnull >= 0) ::dup2(devnull, 2);
        if (devnull >= 0) ::close(devnull);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// A generated clip as an in-memory WAV file, so that SDL_mixer converts it to the device's format.
std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples, int rate) {
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    // Writes byte by byte, low byte first, as WAV requires on a host of either byte order.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    std::memcpy(&out[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the data.
    put32(4, 36 + dataBytes);
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // mono
    put32(24, static_cast<uint32_t>(rate));
    // Bytes per second, two for each mono sample: 88200 at 44100 Hz.
    put32(28, static_cast<uint32_t>(rate) * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) put16(44 + i * 2, static_cast<uint16_t>(samples[i]));
    return out;
}

class MixerBackend : public AudioBackend {
public:
    ~MixerBackend() override {
        // Playback stops before the chunks it reads are freed, and the chunks go before the mixer
        // and subsystem close.
        Mix_HaltChannel(-1);
        for (auto& [clip, entry] : chunks_)
            if (entry.chunk) Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* Name() const override { return "SDL mixer"; }

    int Play(const AudioClipRef& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        // The first -1 asks for any free channel; a loop count of -1 repeats forever and 0 plays
        // once.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= Channels) return 0; // every channel busy
        // Set on each play, because a channel keeps the volume of its previous sound.
        Mix_Volume(channel, ToMixVolume(volume));
        int voice = next_++;
        // Takes the channel from the finished voice before it. If voice 1 ended on channel 0 and
        // voice 2 starts there, owner_[0] is 2 and ChannelOf(1) gives -1.
        owner_[channel] = voice;
        channels_[voice] = channel;
        return voice;
    }

    void Stop(int voice) override {
        auto it = channels_.find(voice);
        if (it == channels_.end()) return;
        // Without this test, stopping a finished voice would cut off the sound that now has its
        // channel. The map entry goes either way, and only here.
        if (owner_[it->second] == voice) {
            Mix_HaltChannel(it->second);
            owner_[it->second] = 0;
        }
        channels_.erase(it);
    }

    bool IsPlaying(int voice) const override {
        int channel = ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel);
    }

    void SetVolume(int voice, float volume) override {
        if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
    }

    float Volume(int voice) const override {
        int channel = ChannelOf(voice);
        // A volume of -1 reads without changing. The result comes in steps of 1/128, so 0.3 is
        // stored as 38 and read back as about 0.297.
        return channel >= 0 ? static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME : 0.0f;
    }

private:
    static int ToMixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

    // The channel a voice still owns (a finished channel goes to the next sound), or -1.
    int ChannelOf(int voice) const {
        auto it = channels_.find(voice);
        return it != channels_.end() && owner_[it->second] == voice ? it->second : -1;
    }

    // Loads a clip once per clip object, from its file if it has one, else from its samples, else
    // by rendering its synth description.
    Mix_Chunk* ChunkFor(const AudioClipRef& clip) {
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.chunk;
        Mix_Chunk* chunk = nullptr;
        if (!clip->file.empty()) {
            chunk = Mix_LoadWAV(clip->file.c_str());
            if (!chunk) Log::Error("audio clip '" + clip->path + "': " + clip->file + ": " + Mix_GetError());
        } else {
            std::vector<int16_t> samples = clip->samples;
            if (samples.empty() && clip->synth) {
                auto score = ParseSynth(*clip->synth, clip->origin);
                if (score) samples = RenderSynth(score.Value());
            }
            if (!samples.empty()) {
                std::vector<uint8_t> wav = WavFile(samples, clip->sampleRate);
                // Loading decodes into memory of the chunk's own, so wav may go out of scope; the
                // final 1 has SDL_mixer close the stream.
                chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
                if (!chunk) Log::Error("audio clip '" + clip->path + "': " + Mix_GetError());
            }
        }
        // Kept, with the clip, even when it failed: one message per clip.
        chunks_[clip.get()] = {clip, chunk};
        return chunk;
    }

    struct Entry {
        AudioClipRef clip;
        Mix_Chunk* chunk;
    };
    std::map<const AudioClip*, Entry> chunks_;
    // The latest voice on each channel; 0 for one not yet used or stopped through Stop.
    int owner_[Channels] = {};
    std::unordered_map<int, int> channels_; // voice -> channel
    // Starts at 1 because 0 means that Play failed.
    int next_ = 1;
};

} // namespace

std::unique_ptr<AudioBackend> OpenMixerBackend(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    int opened;
    // Quiet only when SDL lists no output device and the environment names no driver; otherwise
    // driver messages stay visible.
    if (SDL_GetNumAudioDevices(0) == 0 && !SDL_getenv("SDL_AUDIODRIVER")) {
        QuietStderr quiet;
        opened = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024);
    } else {
        opened = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024);
    }
    if (opened != 0) {
        // Read before the subsystem quits, so that the shutdown cannot replace the message.
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    return std::make_unique<MixerBackend>();
}

} // namespace engine
