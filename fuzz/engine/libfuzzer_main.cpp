// libFuzzer entry point for the engine's tokenizer and evaluator.
#include "engine_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ZorvexEngineFuzzOneInput(data, size);
}
