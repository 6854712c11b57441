/*
 * Turns a JSON sound description into a SynthScore, and a score into 16-bit mono samples.
 * ParseSynth walks the description with a Reader, which checks fields as it goes and keeps the
 * first error; free notes and track notes both enter the score through Add, which holds the limits
 * and extends the length. RenderSynth then sums the notes into a float buffer and scales and clips
 * only the finished mix. The score is all that passes between the two steps, so a caller that
 * needs just the length can stop after parsing.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Guards against a description that would fill the memory (a typo in a length or a repeat).
constexpr double MaxSeconds = 300;
constexpr size_t MaxNotes = 20000;
// Shortest fade at either end of a note, so that no note clicks.
constexpr float MinFade = 0.002f;

// The order must match enum Wave, because Sound casts the index found here to a Wave: "saw" is at
// index 3, which is Wave::Saw.
const char* const WaveNames[] = {"sine", "square", "triangle", "saw", "noise"};

// Parsing helpers that return false on failure and leave the message in error. A caller must stop
// at the first false, since the values read so far may be incomplete.
struct Reader {
    std::string where;
    std::string error;

    // Keeps the first message and ignores later ones. With place "notes/2" the text is "<where>:
    // notes/2: <message>"; an empty place drops the middle part. The result is false so that
    // callers can return it directly.
    bool Fail(const std::string& place, const std::string& message) {
        if (error.empty()) error = where + ": " + place + (place.empty() ? "" : ": ") + message;
        return false;
    }

    // An absent key succeeds and leaves out untouched, so whatever the caller put there is the
    // default. Both bounds are allowed values.
    bool Number(const nlohmann::json& obj, const char* key, double& out, const std::string& place, double min,
                double max) {
        if (!obj.contains(key)) return true;
        const auto& v = obj[key];
        if (!v.is_number()) return Fail(place, std::string(key) + ": expected a number");
        auto f = v.get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // too.
        if (!(f >= min && f <= max))
            return Fail(place, std::string(key) + ": " + Text(f) + " is outside " + Text(min) + " to " + Text(max));
        out = f;
        return true;
    }
    // Checks the range as a double and narrows only afterwards; out keeps its old value on
    // failure.
    bool Number(const nlohmann::json& obj, const char* key, float& out, const std::string& place, double min,
                double max) {
        double d = out;
        if (!Number(obj, key, d, place, min, max)) return false;
        out = static_cast<float>(d);
        return true;
    }
    // A stream prints 0.5 and 300, where std::to_string would print 0.500000 and 300.000000.
    static std::string Text(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // Unknown keys are typos ("durr"); "//" is a comment.
    bool Known(const nlohmann::json& obj, std::initializer_list<const char*> keys, const std::string& place) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (it.key() == "//") continue;
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) {
                std::string list;
                for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
                return Fail(place, "unknown key '" + it.key() + "' (" + list + ")");
            }
        }
        return true;
    }

    // A frequency written as Hz or as a note name.
    bool Frequency(const nlohmann::json& v, float& out, const std::string& place, const char* key) {
        // Clamped before the cast, since a double beyond the float range has no defined
        // conversion. Both limits lie outside the accepted range, so 1e300 becomes 1e9 and is
        // still rejected below.
        if (v.is_number()) out = static_cast<float>(std::clamp(v.get<double>(), -1.0, 1e9));
        else if (v.is_string()) out = NoteFrequency(v.get<std::string>());
        else return Fail(place, std::string(key) + ": expected Hz or a note name");
        // Also catches text that is no note name, for which NoteFrequency returns 0.
        if (!(out > 0 && out <= 20000)) {
            if (v.is_string())
                return Fail(place,
                            std::string(key) + ": '" + v.get<std::string>() + "' is no note (such as A4, C#5, Bb2)");
            return Fail(place, std::string(key) + ": expected a frequency from 0 to 20000 Hz");
        }
        return true;
    }

    // The sound fields shared by notes and tracks.
    bool Sound(const nlohmann::json& obj, SynthNote& n, const std::string& place) {
        if (obj.contains("wave")) {
            const auto& w = obj["wave"];
            // A wave that is not a string takes the same path as an unknown name; the message then
            // shows its JSON text.
            auto it = w.is_string() ? std::find(std::begin(WaveNames), std::end(WaveNames), w.get<std::string>())
                                    : std::end(WaveNames);
            if (it == std::end(WaveNames))
                return Fail(place, "wave: unknown wave " +
                                       (w.is_string() ? "'" + w.get<std::string>() + "'" : w.dump()) +
                                       " (sine, square, triangle, saw or noise)");
            n.wave = static_cast<Wave>(it - std::begin(WaveNames));
        }
        // Fields left out keep the SynthNote defaults. The duty limits keep a square wave from
        // staying on one side for its whole cycle.
        return Number(obj, "attack", n.attack, place, 0, 60) && Number(obj, "decay", n.decay, place, 0, 60) &&
               Number(obj, "sustain", n.sustain, place, 0, 1) && Number(obj, "release", n.release, place, 0, 60) &&
               Number(obj, "volume", n.volume, place, 0, 1) && Number(obj, "duty", n.duty, place, 0.01, 0.99);
    }

    // The cursor is the end of the previous note in the list, where a note without "at" begins. An
    // "at" moves it for the notes that follow: after {"at": 0.5, "dur": 0.2} the next note starts
    // at 0.7.
    bool Note(const nlohmann::json& obj, double& cursor, SynthScore& score, const std::string& place) {
        if (!obj.is_object()) return Fail(place, "a note is an object such as {\"freq\": 440, \"dur\": 0.1}");
        if (!Known(
                obj,
                {"wave", "freq", "note", "to", "dur", "at", "attack", "decay", "sustain", "release", "volume", "duty"},
                place))
            return false;
        SynthNote n;
        if (!Sound(obj, n, place)) return false;
        if (obj.contains("freq") && obj.contains("note")) return Fail(place, "give \"freq\" or \"note\", not both");
        if (obj.contains("freq") && !Frequency(obj["freq"], n.frequency, place, "freq")) return false;
        if (obj.contains("note") && !Frequency(obj["note"], n.frequency, place, "note")) return false;
        // Replaces the 440 Hz default: at frequency 0 RenderSynth draws a new random value for
        // each sample, while a pitch makes it hold each value for a cycle.
        if (n.wave == Wave::Noise && !obj.contains("freq") && !obj.contains("note")) n.frequency = 0;
        if (obj.contains("to") && !Frequency(obj["to"], n.glideTo, place, "to")) return false;
        double dur = 0, at = cursor;
        if (!obj.contains("dur")) return Fail(place, "dur: every note needs its length in seconds");
        // The lower bound keeps the duration above zero, because the envelope and the glide divide
        // by it.
        if (!Number(obj, "dur", dur, place, 0.0001, MaxSeconds)) return false;
        if (!Number(obj, "at", at, place, 0, MaxSeconds)) return false;
        n.start = obj.contains("at") ? at : cursor;
        n.duration = dur;
        cursor = n.start + n.duration;
        return Add(score, n, place);
    }

    // Reads the text into steps first, then lays them out "repeat" times from "at". At 120 bpm
    // secondsPerBeat is 0.5, so "C4:2" with beat 1 and legato 0.9 takes 1 s and sounds for 0.9 s
    // of it.
    bool Track(const nlohmann::json& obj, double secondsPerBeat, SynthScore& score, const std::string& place) {
        if (!obj.is_object()) return Fail(place, "a track is an object with \"notes\": \"C4 E4 G4\"");
        if (!Known(obj,
                   {"wave", "freq", "notes", "beat", "legato", "repeat", "at", "attack", "decay", "sustain", "release",
                    "volume", "duty"},
                   place))
            return false;
        // The template for the track's notes: each one copies it and sets its own pitch, start and
        // duration.
        SynthNote sound;
        if (!Sound(obj, sound, place)) return false;
        // A fixed pitch for every note: the tokens give only the rhythm (noise percussion).
        float fixed = 0;
        if (obj.contains("freq") && !Frequency(obj["freq"], fixed, place, "freq")) return false;
        double beat = 1, legato = 0.9, repeat = 1, at = 0;
        if (!Number(obj, "beat", beat, place, 0.01, 64) || !Number(obj, "legato", legato, place, 0.05, 1) ||
            !Number(obj, "repeat", repeat, place, 1, 1000) || !Number(obj, "at", at, place, 0, MaxSeconds))
            return false;
        if (!obj.contains("notes") || !obj["notes"].is_string())
            return Fail(place, "notes: expected a text of notes such as \"C4 E4 G4:2 -\"");
        std::istringstream tokens(obj["notes"].get<std::string>());
        struct Step {
            float frequency; // 0: a rest
            double beats;
        };
        // A bad token is reported before the track has added a note to the score.
        std::vector<Step> steps;
        for (std::string token; tokens >> token;) {
            // Bar lines only help the reader of the text and take no time.
            if (token == "|") continue;
            double times = 1;
            if (size_t colon = token.find(':'); colon != std::string::npos) {
                char* end = nullptr;
                std::string factor = token.substr(colon + 1);
                times = std::strtod(factor.c_str(), &end);
                // *end is set when text follows the number, as in "C4:2x". A rest can have a
                // length as well: "-:2" is two beats of silence.
                if (factor.empty() || *end || !(times > 0 && times <= 64))
                    return Fail(place,
                                "notes: '" + token + "': the length after ':' is a number of beats from 0 to 64");
                token.resize(colon);
            }
            float f = 0;
            if (token != "-") {
                char* end = nullptr;
                double hz = std::strtod(token.c_str(), &end);
                // A token that is a number from start to end is taken as Hz, anything else as a
                // note name: "440" and "A4" give the same pitch.
                f = (end && !*end && !token.empty()) ? static_cast<float>(hz) : NoteFrequency(token);
                if (!(f > 0 && f <= 20000))
                    return Fail(place, "notes: '" + token + "' is no note (such as A4, C#5, Bb2, 440 or -)");
            }
            // The factor multiplies the track's beat, so ":2" with a beat of 0.5 lasts one beat.
            steps.push_back({f, times * beat});
        }
        double cursor = at;
        // The cast drops a fraction: a repeat of 2.5 plays twice.
        for (int r = 0; r < static_cast<int>(repeat); ++r)
            for (const Step& s : steps) {
                double length = s.beats * secondsPerBeat;
                if (s.frequency > 0) {
                    SynthNote n = sound;
                    n.frequency = fixed > 0 ? fixed : s.frequency;
                    n.start = cursor;
                    n.duration = length * legato;
                    if (!Add(score, n, place)) return false;
                }
                // Moves on by the full step, not the legato part, so note starts stay on the beat
                // and a gap follows each shortened note.
                cursor += length;
                // Rests never reach Add, so the length has to be checked here as well.
                if (cursor > MaxSeconds)
                    return Fail(place,
                                "the sound is longer than " + std::to_string(static_cast<int>(MaxSeconds)) + " s");
            }
        // Counts the closing rest and the last legato gap, which Add does not see. "C4 -" at 120
        // bpm lasts 1 s, though its note ends at 0.45 s with the default legato.
        score.seconds = std::max(score.seconds, cursor);
        return true;
    }

    bool Add(SynthScore& score, const SynthNote& n, const std::string& place) {
        if (score.notes.size() >= MaxNotes) return Fail(place, "more than " + std::to_string(MaxNotes) + " notes");
        if (n.start + n.duration > MaxSeconds)
            return Fail(place, "the sound is longer than " + std::to_string(static_cast<int>(MaxSeconds)) + " s");
        score.notes.push_back(n);
        // The maximum, because notes may overlap or come out of time order.
        score.seconds = std::max(score.seconds, n.start + n.duration);
        return true;
    }
};

// The loudness factor at t seconds into the note: up to 1 in the attack, down to sustain in the
// decay, then level until the release.
float Envelope(const SynthNote& n, double t) {
    const auto dur = static_cast<float>(n.duration);
    const float tf = static_cast<float>(t);
    // Each fade gets at most half the note, so the two cannot overlap. A 0.01 s note with the
    // default 0.005 attack and 0.02 release fades for 0.005 s at both ends.
    float attack = std::min(std::max(n.attack, MinFade), dur / 2);
    float release = std::min(std::max(n.release, MinFade), dur / 2);
    float level;
    if (tf < attack) level = tf / attack;
    else if (n.decay > 0 && tf < attack + n.decay) level = 1 - (1 - n.sustain) * (tf - attack) / n.decay;
    else level = n.sustain;
    float left = dur - tf;
    // Scales the level reached so far instead of starting from sustain, so a note that ends during
    // its decay fades without a jump.
    if (left < release) level *= std::max(0.0f, left / release);
    return level;
}

} // namespace

// Reads a letter in either case, an optional # or b, and an octave that may be negative. C#5 is
// semitone 1 in octave 5, so midi is 73 and the result 440 * 2^(4/12), about 554.4 Hz.
float NoteFrequency(std::string_view name) {
    if (name.size() < 2) return 0;
    static const int Semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = Semitones[letter - 'A'];
    size_t at = 1;
    // The semitone may leave 0 to 11 here, which the sum below carries into the next octave: Cb4
    // gives 59, the same as B3.
    if (name[at] == '#') ++semitone, ++at;
    else if (name[at] == 'b') --semitone, ++at;
    if (at >= name.size()) return 0;
    int octave = 0;
    bool negative = name[at] == '-';
    if (negative) ++at;
    if (at >= name.size()) return 0;
    for (; at < name.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(name[at]))) return 0;
        octave = octave * 10 + (name[at] - '0');
        // Checked at each digit, so a long run of digits cannot overflow the int.
        if (octave > 10) return 0;
    }
    if (negative) octave = -octave;
    int midi = (octave + 1) * 12 + semitone; // A4 = 69
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// "notes" and "tracks" may both be given; they share one time line from 0 and are mixed together.
Result<SynthScore> ParseSynth(const nlohmann::json& d, std::string_view where) {
    Reader reader{std::string(where), {}};
    SynthScore score;
    if (!d.is_object()) return Error{reader.where + ": a sound description is an object with \"notes\" or \"tracks\""};
    if (!reader.Known(d, {"volume", "length", "bpm", "notes", "tracks"}, "")) return Error{reader.error};
    double bpm = 120, length = 0;
    if (!reader.Number(d, "volume", score.volume, "", 0, 1) || !reader.Number(d, "bpm", bpm, "", 1, 1000) ||
        !reader.Number(d, "length", length, "", 0, MaxSeconds))
        return Error{reader.error};
    if (!d.contains("notes") && !d.contains("tracks"))
        return Error{reader.where + ": a sound description needs \"notes\" or \"tracks\""};
    if (d.contains("notes")) {
        if (!d["notes"].is_array()) return Error{reader.where + ": notes: expected a list of notes"};
        double cursor = 0;
        for (size_t i = 0; i < d["notes"].size(); ++i)
            if (!reader.Note(d["notes"][i], cursor, score, "notes/" + std::to_string(i))) return Error{reader.error};
    }
    if (d.contains("tracks")) {
        if (!d["tracks"].is_array()) return Error{reader.where + ": tracks: expected a list of tracks"};
        for (size_t i = 0; i < d["tracks"].size(); ++i)
            if (!reader.Track(d["tracks"][i], 60.0 / bpm, score, "tracks/" + std::to_string(i)))
                return Error{reader.error};
    }
    // A given length replaces the measured one: a shorter one makes RenderSynth cut notes off, a
    // longer one adds silence at the end.
    if (d.contains("length")) score.seconds = length;
    if (score.seconds <= 0) return Error{reader.where + ": the sound is silent (no notes, or a length of 0)"};
    return score;
}

// Mixes in float, where overlapping notes may add up beyond 1 until the final clamp.
std::vector<int16_t> RenderSynth(const SynthScore& score) {
    const auto total = static_cast<size_t>(std::llround(score.seconds * SynthSampleRate));
    std::vector<float> mix(total, 0.0f);
    constexpr double Rate = SynthSampleRate;
    uint32_t noiseSeed = 0x9e3779b9u;
    for (const SynthNote& n : score.notes) {
        auto first = static_cast<size_t>(std::llround(n.start * Rate));
        auto count = static_cast<size_t>(std::llround(n.duration * Rate));
        // Must come before the subtraction below, which would wrap around for a note starting past
        // the end.
        if (first >= total) continue;
        count = std::min(count, total - first);
        double phase = 0;
        float held = 0;
        // The seed starts from a constant and moves on per rendered note, so a score gives the
        // same samples each time while its noise notes differ from one another.
        uint32_t rng = noiseSeed += 0x6d2b79f5u;
        auto nextNoise = [&rng] {
            rng = rng * 1664525u + 1013904223u;
            // The upper 24 bits, which a float holds exactly, are mapped to -1 up to just below 1.
            return static_cast<float>(rng >> 8) / static_cast<float>(1u << 23) - 1.0f;
        };
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / Rate;
            double f = n.frequency;
            // Glides by equal ratios in equal times, so the pitch moves evenly to the ear: from
            // 440 to 880 Hz the halfway point is about 622 Hz, not 660.
            if (n.glideTo > 0 && n.frequency > 0) f = n.frequency * std::pow(n.glideTo / n.frequency, t / n.duration);
            double before = phase;
            // Phase counts cycles and is summed sample by sample; computing it as f * t would be
            // wrong while f changes.
            phase += f / Rate;
            double frac = phase - std::floor(phase);
            float v = 0;
            switch (n.wave) {
            case Wave::Sine: v = static_cast<float>(std::sin(2 * std::numbers::pi * phase)); break;
            case Wave::Square: v = frac < n.duty ? 1.0f : -1.0f; break;
            // Runs from 1 at the start of the cycle to -1 in the middle and back.
            case Wave::Triangle: v = static_cast<float>(4 * std::abs(frac - 0.5) - 1); break;
            case Wave::Saw: v = static_cast<float>(2 * frac - 1); break;
            case Wave::Noise:
                // With a pitch, a new value is drawn when the phase enters a new cycle: at 100 Hz
                // each value lasts about 441 samples. The first sample needs its own draw, or the
                // first cycle would be silent.
                if (f <= 0 || i == 0 || std::floor(phase) != std::floor(before)) held = nextNoise();
                v = held;
                break;
            }
            mix[first + i] += v * n.volume * Envelope(n, t);
        }
    }
    std::vector<int16_t> out(total);
    // Clamped before the conversion, as a sum beyond 1 would not fit 16 bits. Two full-volume
    // notes peaking together reach 2 and are cut to 1.
    for (size_t i = 0; i < total; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * score.volume, -1.0f, 1.0f) * 32767.0f));
    return out;
}

} // namespace engine
