// libFuzzer entry for the property-list reader, XML and binary alike.
// Whatever it reads must also write and read back: the writer takes every
// value the reader can produce. (XML only for small values: the XML writer's
// cost grows fast with the tree, and it is not what is fuzzed here.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/property_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using foundation::PlistFormat;
    auto value = foundation::parsePropertyList(std::span(data, size));
    if (!value) return 0;
    auto binary = foundation::serializePropertyList(*value, PlistFormat::Binary);
    // Only a null root has no written form.
    if (!binary) {
        if (!value->isNull()) std::abort();
        return 0;
    }
    if (!foundation::parsePropertyList(*binary)) std::abort();
    if (binary->size() > 4096) return 0;
    auto xml = foundation::serializePropertyList(*value, PlistFormat::Xml);
    if (!xml || !foundation::parsePropertyList(*xml)) std::abort();
    return 0;
}
