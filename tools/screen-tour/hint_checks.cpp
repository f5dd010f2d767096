/*
 * Finds hints in sight that tell the user to tap something no visible control shows.
 * HintsNamingUnshownControls takes the shown views once, has NamedInHint cut the named part out of
 * each visible label, and looks for a face from shownFaces at the start of that part. Faces are
 * button titles, segment titles, captions lying on buttons, and symbols that symbolOf recognises
 * by comparing a button's pictures with the bundle's. Both the bundle's pictures and the screen's
 * faces are read only when first needed.
 */
#include "hint_checks.h"

#include <cctype>
#include <filesystem>
#include <set>

#include "foundation/folders.h"
#include "graphics/image.h"
#include "shown_views.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/segmented_control.h"
#include "ui/typing_note.h"

namespace tour {

namespace {

// The bundle's pictures that show a symbol, by their file's name (each
// size of it), as a person looking at them reads them: every add_btn.png
// (the date tools' lists, the converter's, the solver's) draws a plus.
struct SymbolPicture {
    const char* stem;
    // Put among the faces like a title, so it must be spelled as the hints write it.
    const char* symbol;
};
constexpr SymbolPicture kSymbolPictures[] = {{"add_btn", "+"}};

struct KnownPicture {
    gfx::Image image;
    std::string symbol;
};

// Scanned on the first call and kept for the life of the process. An error ends the scan with what
// was found so far; with an unreadable folder the list is empty and no picture gives a symbol.
const std::vector<KnownPicture>& knownPictures() {
    static const std::vector<KnownPicture> pictures = [] {
        std::vector<KnownPicture> out;
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(foundation::resourcePath(), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() != ".png") continue;
            std::string stem = it->path().stem().string();
            // Drops a size suffix: "add_btn@2x" becomes "add_btn", so each size is kept as a
            // picture of its own.
            if (const size_t at = stem.find('@'); at != std::string::npos) stem.resize(at);
            for (const SymbolPicture& p : kSymbolPictures)
                if (stem == p.stem)
                    if (gfx::Image image = gfx::Image::fromPngFile(it->path().string())) out.push_back({image, p.symbol});
        }
        return out;
    }();
    return pictures;
}

// Sizes must match exactly, since nothing is scaled. Every second pixel of every second row is
// compared, so a 40 by 40 picture takes 400 comparisons.
bool samePixels(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); y += 2)
        for (int x = 0; x < a.pixelWidth(); x += 2)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

std::string symbolOf(const gfx::Image& picture) {
    if (!picture) return {};
    for (const KnownPicture& known : knownPictures())
        if (samePixels(picture, known.image)) return known.symbol;
    return {};
}

// The words and symbols the controls in sight show.
std::set<std::string> shownFaces(const std::vector<ShownEntry>& shown) {
    std::set<std::string> faces;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!HasRoom(shown[i].visible) || HiddenBehind(shown, i, shown[i].visible)) continue;
        if (const auto* button = dynamic_cast<const ui::Button*>(shown[i].view)) {
            if (!button->currentTitle().empty()) faces.insert(button->currentTitle());
            for (const gfx::Image& picture : {button->currentImage(), button->currentBackgroundImage()})
                if (std::string symbol = symbolOf(picture); !symbol.empty()) faces.insert(symbol);
        } else if (auto* segments = dynamic_cast<const ui::SegmentedControl*>(shown[i].view)) {
            // Every segment counts, chosen or not, as each can be tapped.
            for (int k = 0; k < segments->numberOfSegments(); ++k) faces.insert(segments->titleForSegment(k));
        } else if (const auto* caption = dynamic_cast<const ui::Label*>(shown[i].view)) {
            // A caption laid over a picture button (the stopwatch's Start)
            // is the button's words: its middle lies on the button.
            const ui::Point middle(shown[i].visible.midX(), shown[i].visible.midY());
            for (size_t k = 0; k < shown.size(); ++k)
                if (dynamic_cast<const ui::Button*>(shown[k].view) && shown[k].visible.contains(middle) &&
                    !HiddenBehind(shown, k, shown[k].visible))
                    faces.insert(caption->text());
        }
    }
    // An empty title would count as the start of any hint: against "+ to add one" it would match,
    // because the byte after it, "+", is no word byte.
    faces.erase("");
    return faces;
}

// Works byte by byte and keeps the length, so a position found in the lowered text is valid in the
// original too.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Bytes from 0x80 up are parts of UTF-8 characters; counting them as word bytes keeps an umlaut
// from ending a word.
bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

// Words that describe what to tap instead of naming a control.
bool describes(const std::string& rest) {
    // The blank after an article keeps "a " from matching "Add". "here" and "hier" go without one,
    // so that "here." is caught as well.
    static const char* const kArticles[] = {"the ",  "a ",   "an ",   "one ",  "here",   "it ",   "das ",
                                            "den ",  "die ", "dem ",  "der ",  "ein ",   "eine ", "einen ",
                                            "einer ", "hier"};
    const std::string low = lowered(rest);
    for (const char* a : kArticles)
        if (low.rfind(a, 0) == 0) return true;
    return false;
}

}  // namespace

std::vector<std::string> NamedInHint(const std::string& text) {
    const std::string low = lowered(text);
    std::vector<std::string> out;
    const auto after = [&](const std::string& word) {
        for (size_t at = low.find(word); at != std::string::npos; at = low.find(word, at + 1)) {
            // Skips a match that is only the end of a longer word, such as "tap " in "wiretap ".
            if (at > 0 && isWordByte(low[at - 1])) continue;
            const std::string rest = text.substr(at + word.size());
            if (!rest.empty() && !describes(rest)) out.push_back(rest);
        }
    };
    // What is named after a "then" ("tap Start, then Lap") comes with the
    // first step, and is not on the screen yet.
    const size_t tap = low.find("tap ");
    if (tap != std::string::npos && (tap == 0 || !isWordByte(low[tap - 1]))) {
        after("tap ");
    } else if (low.find("tipp") != std::string::npos) {
        // "Tippen Sie auf Hinzufügen" has "auf " at byte 11, so "Hinzufügen" is named. An "auf "
        // straight after "dann " is a later step and is passed over.
        for (size_t at = low.find("auf "); at != std::string::npos; at = low.find("auf ", at + 1)) {
            if ((at > 0 && isWordByte(low[at - 1])) || (at >= 5 && low.compare(at - 5, 5, "dann ") == 0)) continue;
            const std::string rest = text.substr(at + 4);
            if (!rest.empty() && !describes(rest)) out.push_back(rest);
        }
    }
    return out;
}

std::vector<Finding> HintsNamingUnshownControls(const ui::View& root) {
    const std::vector<ShownEntry> shown = ShownViews(root);
    std::vector<Finding> out;
    std::set<std::string> faces;
    bool facesRead = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto* label = dynamic_cast<const ui::Label*>(shown[i].view);
        if (!label || !HasRoom(shown[i].visible) || HiddenBehind(shown, i, shown[i].visible)) continue;
        const std::vector<std::string> named = NamedInHint(label->text());
        if (named.empty()) continue;
        // Gathering faces compares pictures pixel by pixel, so it waits for the first label that
        // names something.
        if (!facesRead) faces = shownFaces(shown), facesRead = true;
        for (const std::string& rest : named) {
            bool found = false;
            // The face must start the named text and end at a word's end: "+" fits "+ to add one",
            // but "Start" does not fit "Started". Upper and lower case must agree.
            for (const std::string& face : faces)
                found = found || (rest.rfind(face, 0) == 0 && (rest.size() == face.size() || !isWordByte(rest[face.size()])));
            if (found) continue;
            // The named text runs to the hint's end, so the finding quotes only its first word:
            // "Start, then Lap" gives "Start".
            size_t end = 0;
            while (end < rest.size() && rest[end] != ' ' && rest[end] != ',' && rest[end] != '.' && rest[end] != ':') ++end;
            out.push_back({FindingKind::HintUnshown, FindingViewName(*label),
                           "names \"" + rest.substr(0, end) + "\", which no control in sight shows"});
        }
    }
    return out;
}

}  // namespace tour
