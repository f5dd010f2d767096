// libFuzzer entry point for the unit table readers.
#include <cstddef>
#include <cstdint>

#include "unit_tables_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzUnitTables(data, size);
    return 0;
}
