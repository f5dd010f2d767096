// libFuzzer entry point for the rasterizer.
#include <cstddef>
#include <cstdint>

#include "tex_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzTexInput(data, size);
    return 0;
}
