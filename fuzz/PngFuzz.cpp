// A picture file as the game reads a PNG: its size from the header, checked, then decoded.
#include "engine/render/Pixels.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto pixels = engine::DecodePng(fuzz::Text(data, size), "fuzz.png");
    if (pixels && pixels.Value().data.size() != static_cast<size_t>(pixels.Value().width) * pixels.Value().height)
        __builtin_trap();
    return 0;
}
