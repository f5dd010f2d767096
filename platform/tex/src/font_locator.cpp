#include "font_locator.h"

#include <sys/stat.h>

namespace tex {
namespace {

// Latin Modern Math first: its shapes are those readers know from printed
// mathematics. The TeX Gyre math fonts follow as stand-ins.
constexpr const char* kDebianMathFonts[] = {
    "/usr/share/texmf/fonts/opentype/public/lm-math/latinmodern-math.otf",
    "/usr/share/fonts/opentype/lmodern/latinmodern-math.otf",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre-math/texgyretermes-math.otf",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre-math/texgyrepagella-math.otf",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre-math/texgyrebonum-math.otf",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre-math/texgyreschola-math.otf",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre-math/texgyredejavu-math.otf",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-math.otf",
    "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrepagella-math.otf",
};

bool IsReadableFile(const char* path) {
    struct stat info {};
    return path != nullptr && *path != '\0' && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::span<const char* const> DefaultMathFontPaths() { return kDebianMathFonts; }

std::vector<std::string> MathFontCandidates(const char* override,
                                            std::span<const char* const> candidates) {
    std::vector<std::string> found;
    if (IsReadableFile(override)) found.emplace_back(override);
    for (const char* path : candidates) {
        if (IsReadableFile(path)) found.emplace_back(path);
    }
    return found;
}

}  // namespace tex
