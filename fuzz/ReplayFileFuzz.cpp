// A replay (--replay) as the program reads it.
#include <string_view>

#include "app/Replays.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)app::ReadRecording(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
