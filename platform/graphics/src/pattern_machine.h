// libhyphen's state machine, read from Debian's pattern files or from their
// compiled form (graphics/compiled_patterns.h), and written to that form.
#pragma once

#include <hyphen.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx::patterns {

struct DictionaryDeleter {
    void operator()(HyphenDict* dict) const { hnj_hyphen_free(dict); }
};
using LibraryDictionary = std::unique_ptr<HyphenDict, DictionaryDeleter>;

// The whole pattern file as libhyphen reads it, in UTF-8 (the German file
// is in ISO 8859-1).
std::string PatternText(std::string_view file);
// libhyphen's own load of a pattern file's bytes; null when it fails.
LibraryDictionary LoadPatternFile(std::string_view file);

// A machine read back from its compiled form: the same levels, states and
// transitions libhyphen built, held here (libhyphen only reads them).
struct CompiledMachine {
    std::string strings;  // every match and replacement, each ended by a NUL
    std::vector<HyphenDict> levels;
    std::vector<std::vector<HyphenState>> states;
    std::vector<std::vector<HyphenTrans>> transitions;
    HyphenDict* dictionary() { return levels.empty() ? nullptr : &levels.front(); }
};

// The compiled form of `dict`, built from the pattern file `file`.
std::string CompiledBytes(const HyphenDict& dict, std::string_view file);
// The machine of `bytes`; null when they are damaged or were compiled from
// another pattern file than `file`.
std::unique_ptr<CompiledMachine> ReadCompiled(std::string_view bytes, std::string_view file);

}  // namespace gfx::patterns
