// libFuzzer entry of the formula readers.
#include "formula_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZorvexFormulaFuzzOneInput(data, size);
    return 0;
}
