// libFuzzer entry of the book store's readers.
#include "book_store_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZorvexBookStoreFuzzOneInput(data, size);
    return 0;
}
