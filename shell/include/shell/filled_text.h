#pragma once

#include <string>
#include <vector>

namespace shell {

// A language pack's text with each "%s" replaced by the next of `fillers`,
// in order; a filler's own "%s" is never filled. Extra fillers are left out.
inline std::string FilledText(std::string text, const std::vector<std::string>& fillers) {
    std::size_t from = 0;
    for (const std::string& filler : fillers) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, filler);
        from = at + filler.size();
    }
    return text;
}

}  // namespace shell
