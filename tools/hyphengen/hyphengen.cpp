// hyphengen: compiles a hyphenation pattern file into the form the
// application loads at once (graphics/compiled_patterns.h).
//
//   hyphengen /usr/share/hyphen/hyph_de_DE.dic resources/data/hyphenation/hyph_de_DE.bin
#include <cstdio>
#include <filesystem>
#include <string>

#include "graphics/compiled_patterns.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hyphengen PATTERN_FILE OUT_FILE\n");
        return 2;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path(), ignored);
    std::string error;
    if (!gfx::WriteCompiledPatterns(argv[1], argv[2], error)) {
        std::fprintf(stderr, "hyphengen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
