/*
 * Works out how long a sound file plays without decoding it. SoundFileSeconds picks the format by
 * the first four bytes, not by the extension, and rewinds for the reader. WAV length is data size
 * over byte rate; Ogg length is the last page's sample position over the sample rate.
 */
#include "engine/audio/AudioFiles.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

uint32_t Le32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t Le64(const unsigned char* p) { return uint64_t{Le32(p)} | (uint64_t{Le32(p + 4)} << 32); }

// Walks the chunks in file order until the sound data, skipping those it does not need. The format
// chunk must come first, as it holds the byte rate.
Result<double> WavSeconds(std::ifstream& in, const std::string& name) {
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header + 8, "WAVE", 4) != 0)
        return Error{name + ": not a WAV file"};
    uint32_t byteRate = 0;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return Error{name + ": a WAV file without sound data"};
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return Error{name + ": a damaged WAV format chunk"};
            byteRate = Le32(fmt + 8);
            // Skips the rest of a longer format chunk. Chunks are padded to an even size, hence
            // the extra byte after an odd one.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return Error{name + ": a WAV file with its sound before its format"};
            // For example, 352800 bytes at 176400 bytes a second are 2 seconds.
            return static_cast<double>(size) / byteRate;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

Result<double> OggSeconds(std::ifstream& in, const std::string& name) {
    // The first page carries the codec's header: its sample rate (Opus granules are always 48 kHz).
    std::vector<unsigned char> head(512);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.size() < 28 || head[26] == 0) return Error{name + ": a damaged Ogg file"};
    // A page header is 27 bytes followed by a segment table whose size is in byte 26; the first
    // packet starts after that.
    size_t packet = 27 + head[26];
    double rate = 0;
    uint64_t skip = 0;
    if (packet + 16 <= head.size() && head[packet] == 1 && std::memcmp(&head[packet + 1], "vorbis", 6) == 0)
        rate = Le32(&head[packet + 12]);
    else if (packet + 19 <= head.size() && std::memcmp(&head[packet], "OpusHead", 8) == 0) {
        rate = 48000;
        // Opus counts samples to be discarded at the start, which are no part of the length.
        skip = Le16(&head[packet + 10]);
    }
    if (rate <= 0) return Error{name + ": an Ogg file of neither Vorbis nor Opus sound"};

    // The last page's granule position is the number of samples.
    in.clear();
    in.seekg(0, std::ios::end);
    auto size = static_cast<int64_t>(in.tellg());
    // An Ogg page has at most 65307 bytes, so the last 64 KB reach back to the start of a complete
    // final page.
    int64_t from = size > 65536 ? size - 65536 : 0;
    std::vector<unsigned char> tail(static_cast<size_t>(size - from));
    in.seekg(from);
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    // Searches backwards for the last page, starting where the 14 bytes up to the end of the
    // granule still fit. The index is unsigned, so the loop must break at 0 before decrementing.
    for (size_t i = tail.size() >= 14 ? tail.size() - 14 : 0;; --i) {
        if (std::memcmp(&tail[i], "OggS", 4) == 0) {
            uint64_t granule = Le64(&tail[i + 6]);
            return static_cast<double>(granule > skip ? granule - skip : 0) / rate;
        }
        if (i == 0) break;
    }
    return Error{name + ": an Ogg file without a last page"};
}

} // namespace

Result<double> SoundFileSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string name = file.string();
    char magic[4];
    if (!in || !in.read(magic, 4)) return Error{name + ": cannot be read"};
    in.seekg(0);
    if (std::memcmp(magic, "RIFF", 4) == 0) return WavSeconds(in, name);
    if (std::memcmp(magic, "OggS", 4) == 0) return OggSeconds(in, name);
    return Error{name + ": neither a WAV nor an Ogg file"};
}

} // namespace engine
