#include "screen_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <map>

#include "break_points.h"
#include "drawn_ink.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "graphics/hyphenation.h"
#include "host/script_runner.h"
#include "services/web_view.h"
#include "shown_views.h"
#include "ui/accessibility_name.h"
#include "ui/bubble_view.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/drawn_text_log.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/picker_view.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace tour {

namespace {

// Points a frame may stick out, or overlap, before it counts: anti-aliased
// edges and rounding.
constexpr double kSlack = 1.5;
// Text under this size needs the stronger contrast.
constexpr double kLargeTextSize = 14;

struct Entry {
    const ui::View* view = nullptr;
    ui::Rect full;      // the whole frame, window points
    ui::Rect visible;   // what clipping ancestors leave of it
    ui::Rect clip;      // what clipping ancestors leave of the window
    const ui::ScrollView* scroller = nullptr;  // the nearest scrolling ancestor
    bool rolls = false;  // a row of a picker's wheel: turning brings it to the middle
    bool bubble = false;  // a pop-over bubble laid over the screen for a moment
    bool picture = false;  // an image view: it hides what its opaque pixels cover
    size_t layer = 0;    // the window's direct subview it lies in (its entry)
    bool cover = false;  // paints an opaque rectangle over what lies below
    size_t end = 0;      // one past its last descendant in paint order
};

bool inside(const ui::Rect& inner, const ui::Rect& outer, double slack = kSlack) {
    return inner.minX() >= outer.minX() - slack && inner.minY() >= outer.minY() - slack &&
           inner.maxX() <= outer.maxX() + slack && inner.maxY() <= outer.maxY() + slack;
}

ui::Rect intersection(const ui::Rect& a, const ui::Rect& b) {
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return ui::Rect(x0, y0, 0, 0);
    return ui::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool empty(const ui::Rect& r) { return r.width() <= 0.5 || r.height() <= 0.5; }

void collect(const ui::View& view, const ui::Rect& clip, const ui::ScrollView* scroller, bool rolls, double alpha,
             size_t layer, std::vector<Entry>& out) {
    if (view.isHidden() || view.alpha() * alpha < 0.05) return;
    const double shownAlpha = view.alpha() * alpha;
    Entry e;
    e.view = &view;
    e.full = view.convertRect(view.bounds(), nullptr);
    e.visible = intersection(e.full, clip);
    e.clip = clip;
    e.scroller = scroller;
    e.rolls = rolls;
    e.bubble = dynamic_cast<const ui::BubbleView*>(&view) != nullptr;
    const auto background = view.backgroundColor();
    e.cover = background && background->a > 0.99 && shownAlpha > 0.99 && !empty(e.visible);
    e.picture = shownAlpha > 0.99 && dynamic_cast<const ui::ImageView*>(&view) != nullptr;
    const size_t index = out.size();
    e.layer = layer == SIZE_MAX ? index : layer;
    out.push_back(e);
    const auto* scroll = dynamic_cast<const ui::ScrollView*>(&view);
    const ui::Rect childClip = view.clipsToBounds() || scroll ? intersection(clip, e.full) : clip;
    // The root's children start the layers; below them the layer is passed on.
    const size_t childLayer = index == 0 ? SIZE_MAX : e.layer;
    const bool wheel = rolls || dynamic_cast<const ui::PickerView*>(&view) != nullptr;
    for (const auto& sub : view.subviews())
        collect(*sub, childClip, scroll ? scroll : scroller, wheel, shownAlpha, childLayer, out);
    out[index].end = out.size();
}

bool isWithin(const ui::View& view, const ui::View& ancestor) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (v == &ancestor) return true;
    return false;
}

// Is the entry a part of a bubble (its descendants follow it in paint order)?
bool insideBubble(const std::vector<Entry>& entries, size_t j) {
    for (size_t k = 0; k < j; ++k)
        if (entries[k].bubble && j < entries[k].end) return true;
    return false;
}

bool isLetter(unsigned char c) { return std::isalnum(c) || c >= 0x80; }

size_t lettersIn(const std::string& text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (text.compare(i, 3, "\u2026") == 0) {
            i += 2;
            continue;
        }
        // Count characters, not bytes: skip UTF-8 continuation bytes.
        if ((c & 0xC0) == 0x80 || c == ' ' || c == '\n' || c == '\t' || c == '-') continue;
        ++n;
    }
    return n;
}

std::string describe(const ui::View& view) { return FindingViewName(view); }

std::string figure(double v) { return FindingFigure(v); }

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) joined += line;
    return joined;
}

// Was the text shortened ("…" where the whole text was meant to show) or
// cut (letters missing)? What shows, for the finding; empty when whole.
std::string shortenedOrCut(const std::string& text, const std::vector<std::string>& lines) {
    const std::string joined = joinedLines(lines);
    const bool shortened = joined.find("\u2026") != std::string::npos && text.find("\u2026") == std::string::npos;
    if (!shortened && lettersIn(joined) >= lettersIn(text)) return {};
    return std::string(shortened ? "shortened" : "cut") + " to \"" + joined + "\"";
}

// The letters of a word with the quotes, brackets and stops around them
// taken away.
std::string lettersOnly(const std::string& word) {
    size_t a = 0, b = word.size();
    while (a < b && !isLetter(static_cast<unsigned char>(word[a]))) ++a;
    while (b > a && !isLetter(static_cast<unsigned char>(word[b - 1]))) --b;
    return word.substr(a, b - a);
}

// Does a line end inside a word of `text`? The break, for the finding.
std::string brokenWordOf(const std::string& text, const std::vector<std::string>& lines) {
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& a = lines[i];
        const std::string& c = lines[i + 1];
        if (a.empty() || c.empty()) continue;
        const unsigned char last = static_cast<unsigned char>(a.back());
        const unsigned char first = static_cast<unsigned char>(c.front());
        // A hyphen the layout added must stand where the language breaks
        // the word ("Funk-ti-ons-über-sicht", not "Funktionsübe-rsicht").
        if (last == '-' && isLetter(first) && text.find(a) == std::string::npos) {
            const size_t space = a.find_last_of(" \n");
            const std::string tail = (space == std::string::npos ? a : a.substr(space + 1));
            const std::string head = c.substr(0, c.find_first_of(" \n"));
            if (const std::string word = lettersOnly(tail.substr(0, tail.size() - 1)) + lettersOnly(head);
                !IsBreakPoint(gfx::hyphenationLanguage(), word, lettersIn(lettersOnly(tail))))
                return "\"" + tail + "|" + head + "\" is no break of the language's";
        }
        if (!isLetter(last) || !isLetter(first)) continue;
        const size_t space = a.find_last_of(" \n");
        const std::string tail = space == std::string::npos ? a : a.substr(space + 1);
        const std::string head = c.substr(0, c.find_first_of(" \n"));
        if (text.find(tail + head) != std::string::npos) return "\"" + tail + "|" + head + "\"";
    }
    return {};
}

// Was the label's text made smaller to fit than anyone reads with ease:
// under 60 % of the size it was made with, or under 9 points?
void checkShrunk(const ui::Label& label, std::vector<Finding>& out) {
    const double shown = label.displayLayout().font.size, made = label.font().size;
    if (shown < made * kShrinkFloor - 0.01 || shown < kSmallestTextSize - 0.01)
        out.push_back({FindingKind::ShrunkText, describe(label),
                       "shown at " + figure(shown) + " pt, made at " + figure(made) + " pt"});
}

// Does the text fit its label, and does it break only between words?
void checkLabelText(const ui::Label& label, std::vector<Finding>& out) {
    const std::string& text = label.text();
    const ui::Label::DisplayLayout layout = label.displayLayout();
    const auto& lines = layout.block.lines;
    const ui::Rect b = label.bounds();
    if (const std::string cut = shortenedOrCut(text, lines); !cut.empty()) {
        out.push_back({FindingKind::CutText, describe(label),
                       cut + " in " + figure(b.width()) + " x " + figure(b.height()) + " pt"});
        return;
    }
    const double height = lines.size() * layout.block.lineHeight;
    if (height - b.height() > 0.3 * layout.block.lineHeight) {
        out.push_back({FindingKind::CutText, describe(label),
                       std::to_string(lines.size()) + " lines need " + figure(height) + " pt, the frame holds " +
                           figure(b.height())});
        return;
    }
    for (double w : layout.block.lineWidths)
        if (w > b.width() + kSlack) {
            out.push_back({FindingKind::CutText, describe(label),
                           "a line " + figure(w) + " pt wide in " + figure(b.width()) + " pt"});
            return;
        }
    if (const std::string broken = brokenWordOf(text, lines); !broken.empty())
        out.push_back({FindingKind::BrokenWord, describe(label), broken});
}

// A page that scrolls its own drawing (a web page) moves lines under its
// edges along the axes it scrolls: such a line is read once scrolled in.
bool scrolledOut(const ui::View& view, const ui::Rect& ink, const ui::Rect& clip) {
    const auto* page = dynamic_cast<const services::WebView*>(&view);
    if (!page) return false;
    const ui::Size content = page->contentSize();
    const ui::Rect b = view.bounds();
    const bool across = ink.minX() < clip.minX() - kSlack || ink.maxX() > clip.maxX() + kSlack;
    const bool along = ink.minY() < clip.minY() - kSlack || ink.maxY() > clip.maxY() + kSlack;
    return (!across || content.width > b.width() + 0.5) && (!along || content.height > b.height() + 0.5);
}

std::string quoted(const gfx::DrawnText& t) {
    std::string text = t.asked;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return "\"" + text + "\"";
}

// Do the texts a view drew itself fit where it drew them: whole, inside the
// box it gave each, inside the clip in force (its own bounds at least), and
// broken between words? One finding of each kind for the view, its first.
void checkDrawnTexts(const ui::View& view, const std::vector<gfx::DrawnText>& texts, std::vector<Finding>& out) {
    bool cutFound = false, brokenFound = false;
    for (const gfx::DrawnText& t : texts) {
        if (lettersIn(t.asked) == 0) continue;
        std::string cut = shortenedOrCut(t.asked, t.lines);
        if (!cut.empty())
            cut = quoted(t) + " " + cut;
        else if (!t.frame.isNull() && (t.ink.minX() < t.frame.minX() - kSlack || t.ink.maxX() > t.frame.maxX() + kSlack))
            cut = quoted(t) + " needs " + figure(t.ink.width()) + " pt, its box is " + figure(t.frame.width()) + " pt";
        else if (!inside(t.ink, t.clip) && !scrolledOut(view, t.ink, t.clip))
            cut = quoted(t) + " at " + figure(t.ink.x()) + "," + figure(t.ink.y()) + " size " + figure(t.ink.width()) +
                  " x " + figure(t.ink.height()) + " cut by its clip " + figure(t.clip.x()) + "," + figure(t.clip.y()) +
                  " size " + figure(t.clip.width()) + " x " + figure(t.clip.height());
        if (!cut.empty() && !cutFound) {
            out.push_back({FindingKind::CutText, describe(view), cut});
            cutFound = true;
        }
        const std::string broken = cut.empty() ? brokenWordOf(t.asked, t.lines) : std::string();
        if (!broken.empty() && !brokenFound) {
            out.push_back({FindingKind::BrokenWord, describe(view), quoted(t) + " broken " + broken});
            brokenFound = true;
        }
    }
}

// What of the view's drawn texts shows, in window points: each text's
// glyphs inside the clip it was drawn under. Null when none shows.
ui::Rect shownTexts(const ui::View& view, const std::vector<gfx::DrawnText>& texts) {
    ui::Rect all = ui::Rect::null();
    for (const gfx::DrawnText& t : texts) {
        if (lettersIn(t.asked) == 0) continue;
        const ui::Rect shown = intersection(t.ink, t.clip);
        if (!empty(shown)) all = all.unionWith(view.convertRect(shown, nullptr));
    }
    return all;
}

// The drawn lines' rectangle in the label, from the alignment.
ui::Rect textRect(const ui::Label& label) {
    const ui::Label::DisplayLayout layout = label.displayLayout();
    double widest = 0;
    for (double w : layout.block.lineWidths) widest = std::max(widest, w);
    const ui::Rect b = label.bounds();
    widest = std::min(widest, b.width());
    double x = b.x();
    if (label.textAlignment() == ui::TextAlignment::Center) x += (b.width() - widest) / 2;
    if (label.textAlignment() == ui::TextAlignment::Right) x += b.width() - widest;
    // A line box a little taller than the frame (big digits in a snug
    // label) draws its glyphs inside it: the same leeway as the cut check.
    double y = layout.textRect.y(), height = layout.textRect.height();
    if (height > b.height() && height - b.height() <= 0.3 * layout.block.lineHeight) y = b.y(), height = b.height();
    return ui::Rect(x, y, widest, height);
}

gfx::Color colorOf(uint32_t argb) {
    // Frames are opaque: premultiplied equals straight.
    return gfx::Color::rgb255((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace

std::vector<Finding> StrayLines(const gfx::Image& reference, const gfx::Image& frame) {
    const double rs = reference.scale(), fs = frame.scale();
    const int width = static_cast<int>(std::floor(reference.pixelWidth() / rs));
    const int height = static_cast<int>(std::floor(reference.pixelHeight() / rs));
    // The colour at a point's middle (x + 0.5, y + 0.5 points).
    auto at = [](const gfx::Image& image, double scale, double x, double y) {
        const int px = std::clamp(static_cast<int>(x * scale), 0, image.pixelWidth() - 1);
        const int py = std::clamp(static_cast<int>(y * scale), 0, image.pixelHeight() - 1);
        return image.pixel(px, py);
    };
    auto apart = [](uint32_t a, uint32_t b) {
        int most = 0;
        for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return most;
    };
    constexpr int kAround = 2;      // points of flat ground around the spot
    constexpr int kFlat = 6;        // channel steps a flat ground varies by
    constexpr int kStray = 40;      // channel steps a drawn line stands out by
    std::vector<Finding> out;
    std::map<std::pair<int, int>, bool> squares;
    for (int y = kAround; y < height - kAround; ++y)
        for (int x = kAround; x < width - kAround; ++x) {
            const uint32_t ground = at(reference, rs, x + 0.5, y + 0.5);
            bool flat = true;
            for (int dy = -kAround; dy <= kAround && flat; ++dy)
                for (int dx = -kAround; dx <= kAround && flat; ++dx)
                    flat = apart(at(reference, rs, x + dx + 0.5, y + dy + 0.5), ground) <= kFlat;
            if (!flat) continue;
            // The fraction's pixels inside the point, away from its edges.
            const uint32_t shown = at(frame, fs, x + 0.5, y + 0.5);
            if (apart(shown, ground) <= kStray) continue;
            auto& seen = squares[{x / 10, y / 10}];
            if (seen) continue;
            seen = true;
            out.push_back({FindingKind::StrayLine, "-",
                           "at " + std::to_string(x) + "," + std::to_string(y) + " pt drawn where the whole scale shows flat ground"});
        }
    return out;
}

std::string BrokenWord(const std::string& text, const std::vector<std::string>& lines) {
    return brokenWordOf(text, lines);
}

double InkContrast(const gfx::Image& frame, const ui::Rect& area) {
    const double s = frame.scale();
    const int x0 = std::max(0, static_cast<int>(std::floor(area.minX() * s)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.minY() * s)));
    const int x1 = std::min(frame.pixelWidth(), static_cast<int>(std::ceil(area.maxX() * s)));
    const int y1 = std::min(frame.pixelHeight(), static_cast<int>(std::ceil(area.maxY() * s)));
    if (x1 <= x0 || y1 <= y0) return -1;
    std::map<uint32_t, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++counts[frame.pixel(x, y) & 0xF8F8F8];
    const uint32_t groundKey =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    // The ground: the mean of the pixels in the most common bucket.
    double sum[3] = {0, 0, 0};
    int grounds = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = frame.pixel(x, y);
            if ((p & 0xF8F8F8) != groundKey) continue;
            sum[0] += (p >> 16) & 0xFF, sum[1] += (p >> 8) & 0xFF, sum[2] += p & 0xFF;
            ++grounds;
        }
    const gfx::Color ground(sum[0] / grounds / 255, sum[1] / grounds / 255, sum[2] / grounds / 255);
    double best = 1;
    int inked = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = frame.pixel(x, y);
            if ((p & 0xF8F8F8) == groundKey) continue;
            ++inked;
            best = std::max(best, ContrastRatio(colorOf(p), ground));
        }
    return inked < 3 ? -1 : best;
}

double PictureContrast(const gfx::Image& frame, const ui::ImageView& picture) {
    const gfx::Image& face = picture.image();
    const ui::Rect area = picture.convertRect(picture.bounds(), nullptr);
    if (face.isNull() || face.pixelWidth() <= 0 || face.pixelHeight() <= 0 || empty(area)) return -1;
    const double s = frame.scale();
    const int x0 = std::max(0, static_cast<int>(std::ceil(area.minX() * s)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(area.minY() * s)));
    const int x1 = std::min(frame.pixelWidth(), static_cast<int>(std::floor(area.maxX() * s)));
    const int y1 = std::min(frame.pixelHeight(), static_cast<int>(std::floor(area.maxY() * s)));
    if (x1 <= x0 || y1 <= y0) return -1;
    // Which frame pixels the glyph covers, from the picture stretched over
    // its view; the colours are the frame's, as they reached the screen.
    double ink[3] = {0, 0, 0}, ground[3] = {0, 0, 0};
    int inks = 0, grounds = 0;
    const double mx = 0.15 * (x1 - x0), my = 0.15 * (y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int px = std::min(face.pixelWidth() - 1, (x - x0) * face.pixelWidth() / (x1 - x0));
            const int py = std::min(face.pixelHeight() - 1, (y - y0) * face.pixelHeight() / (y1 - y0));
            const unsigned alpha = face.pixel(px, py) >> 24;
            const uint32_t p = frame.pixel(x, y);
            if (alpha >= 0xF0) {
                ink[0] += (p >> 16) & 0xFF, ink[1] += (p >> 8) & 0xFF, ink[2] += p & 0xFF;
                ++inks;
            } else if (alpha == 0 && x >= x0 + mx && x < x1 - mx && y >= y0 + my && y < y1 - my) {
                // The ground next to the glyph, away from the rim and shadow
                // of a key's cap.
                ground[0] += (p >> 16) & 0xFF, ground[1] += (p >> 8) & 0xFF, ground[2] += p & 0xFF;
                ++grounds;
            }
        }
    // A picture with no see-through ground, or mostly solid (a sign on a
    // plate of its own, a cross on a disc), carries its own ground: the sign
    // stands out from its most common colour.
    const double solid = static_cast<double>(inks) / ((x1 - x0) * (y1 - y0));
    if (grounds < 4 || inks < 4 || solid > 0.35) return InkContrast(frame, area);
    const gfx::Color a(ink[0] / inks / 255, ink[1] / inks / 255, ink[2] / inks / 255);
    const gfx::Color b(ground[0] / grounds / 255, ground[1] / grounds / 255, ground[2] / grounds / 255);
    return ContrastRatio(a, b);
}

namespace {

bool mayShorten(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (v->textMayShorten()) return true;
    return false;
}

// Rows of a pop-over's list at rest cut by the list's bottom edge: a
// pop-over is sized to its rows, and where the screen is too short for all
// of them it ends after a whole row (the list scrolls to the others). A
// page's list runs to the screen's edge, where a row may be cut at any
// length of list; a list scrolled part way shows what the finger brought in.
void checkCutRows(const std::vector<Entry>& entries, std::vector<Finding>& out) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto* list = dynamic_cast<const ui::TableView*>(entries[i].view);
        if (!list || empty(entries[i].visible) || list->contentOffset().y > 0.5) continue;
        bool inPopover = insideBubble(entries, i);
        for (const ui::View* v = list->superview(); v && !inPopover; v = v->superview())
            inPopover = host::ViewClassName(*v).find("Popover") != std::string::npos;
        if (!inPopover) continue;
        const double bottom = entries[i].visible.maxY();
        for (size_t j = i + 1; j < entries[i].end; ++j) {
            const auto* cell = dynamic_cast<const ui::TableViewCell*>(entries[j].view);
            if (!cell || cell->superview() != list) continue;
            const ui::Rect row = entries[j].full;
            if (row.minY() >= bottom - kSlack || row.maxY() <= bottom + kSlack) continue;
            out.push_back({FindingKind::CutRow, describe(*cell),
                           "shows " + figure(bottom - row.minY()) + " of its " + figure(row.height()) +
                               " pt at rest, in a pop-over"});
        }
    }
}

// How far a pop-over's or a panel's shadow reaches past its frame, points.
constexpr double kShadowReach = 12;

// Does a pop-over, or a later layer of the window, lie on `area` of entry
// i or near enough for its shadow to fall on it? Its pixels there are not
// the label's own: what lies under a pop-over is read once it goes.
// Does a view that paints itself (no background colour, its own draw())
// lay opaque paint over all of `area` (window points)? A list drawn over a
// page it replaces hides that page's labels as a background colour would.
bool paintsOver(const ui::View& view, const ui::Rect& area) {
    const ui::Rect b = view.bounds();
    if (b.width() < 1 || b.height() < 1) return false;
    const ui::Rect local = view.convertRectFrom(area, nullptr).intersection(b);
    if (local.width() < 1 || local.height() < 1) return false;
    gfx::Bitmap alone(b.size, 1);
    {
        gfx::Context ctx(alone);
        ctx.translate(-b.x(), -b.y());
        const_cast<ui::View&>(view).draw(ctx, b);
    }
    const int x0 = static_cast<int>(std::ceil(local.minX() - b.x())), x1 = static_cast<int>(std::floor(local.maxX() - b.x()));
    const int y0 = static_cast<int>(std::ceil(local.minY() - b.y())), y1 = static_cast<int>(std::floor(local.maxY() - b.y()));
    if (x1 <= x0 || y1 <= y0) return false;
    for (int y = y0; y < std::min(y1, alone.pixelHeight()); ++y)
        for (int x = x0; x < std::min(x1, alone.pixelWidth()); ++x)
            if ((alone.pixel(x, y) >> 24) < 0xF8) return false;
    return true;
}

bool nearOverlay(const std::vector<Entry>& entries, size_t i, const ui::Rect& area) {
    const ui::Rect reach = area.insetBy(-kShadowReach, -kShadowReach);
    for (size_t j = i + 1; j < entries.size(); ++j) {
        if (j < entries[i].end) continue;
        const bool overlay = entries[j].bubble || insideBubble(entries, j) || entries[j].layer != entries[i].layer;
        if (overlay && !empty(intersection(entries[j].visible, reach))) return true;
    }
    return false;
}

}  // namespace

std::string FindingViewName(const ui::View& view) {
    std::string text = ui::SpokenLabel(view);
    if (text.empty()) text = view.accessibilityValue();
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    std::string out = host::ViewClassName(view);
    if (!text.empty()) out += " \"" + text + "\"";
    return out;
}

std::string FindingFigure(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

const char* FindingKindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::CutText: return "cut-text";
    case FindingKind::BrokenWord: return "broken-word";
    case FindingKind::OffScreen: return "off-screen";
    case FindingKind::Contrast: return "contrast";
    case FindingKind::NoWayBack: return "no-way-back";
    case FindingKind::EnglishLeft: return "english-left";
    case FindingKind::GestureIgnored: return "gesture";
    case FindingKind::ShrunkText: return "shrunk-text";
    case FindingKind::StrayLine: return "stray-line";
    case FindingKind::CutRow: return "cut-row";
    case FindingKind::Placeholder: return "placeholder";
    case FindingKind::BrokenNumber: return "broken-number";
    case FindingKind::OffPlate: return "off-plate";
    case FindingKind::Sliver: return "sliver";
    case FindingKind::KeysBehind: return "keys-behind";
    case FindingKind::NoteOverControl: return "note-over-control";
    case FindingKind::NotePassesTap: return "note-passes-tap";
    case FindingKind::NoteUnreadable: return "note-unreadable";
    case FindingKind::DrawnUnlike: return "drawn-unlike";
    case FindingKind::EmptyList: return "empty-list";
    case FindingKind::HintUnshown: return "hint-unshown";
    case FindingKind::BackCovered: return "back-covered";
    case FindingKind::NumberFormat: return "number-format";
    case FindingKind::CopyFormat: return "copy-format";
    case FindingKind::CopyUnshown: return "copy-unshown";
    }
    return "?";
}

double ContrastRatio(const gfx::Color& a, const gfx::Color& b) {
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](const gfx::Color& c) {
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Finding> CheckScreen(const ui::View& root, const gfx::Image& frame, const CheckOptions& options) {
    const ui::DrawnTextLog* log = ui::DrawnTextLog::current();
    static const std::vector<gfx::DrawnText> noTexts;
    std::vector<Entry> entries;
    const ui::Rect window = root.convertRect(root.bounds(), nullptr);
    collect(root, window, nullptr, false, 1, 0, entries);

    std::vector<Finding> out;
    checkCutRows(entries, out);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const ui::View& view = *e.view;
        const auto* label = dynamic_cast<const ui::Label*>(&view);
        const bool labelled = label && !label->text().empty() && lettersIn(label->text()) > 0;
        const bool control = dynamic_cast<const ui::Control*>(&view) != nullptr;
        const bool drawsText = !label && !control && !dynamic_cast<const ui::TableViewCell*>(&view) &&
                               lettersIn(view.accessibilityLabel() + view.accessibilityValue()) > 0;
        // The texts a view other than a label drew itself (a label's are
        // checked from its layout).
        const auto& drawnTexts = log && !label ? log->textsOf(view) : noTexts;
        const ui::Rect textsShown = drawnTexts.empty() ? ui::Rect::null() : shownTexts(view, drawnTexts);
        if (!labelled && !control && !drawsText && textsShown.isNull()) continue;
        if (empty(e.visible)) continue;  // scrolled or clipped out of sight

        // What of it shows: under a later opaque view it is not on screen.
        const ui::Rect area = labelled ? intersection(label->convertRect(textRect(*label), nullptr), e.visible)
                                       : e.visible;
        if (labelled && empty(area)) continue;
        bool covered = false, dimmed = false, underPopover = false;
        std::string partlyUnder, floatingOver;
        for (size_t j = i + 1; j < entries.size() && !covered; ++j) {
            if (j < e.end) continue;  // its own descendants draw on it
            // A button floating over a list (an add button at its foot)
            // that lies on a row's text: the row cannot be read whole where
            // it rests, at the list's end or before any scrolling.
            if (floatingOver.empty() && e.scroller && entries[j].scroller != e.scroller &&
                entries[j].layer == e.layer && !entries[j].bubble && !insideBubble(entries, j) &&
                dynamic_cast<const ui::Control*>(entries[j].view) && !isWithin(*entries[j].view, *e.scroller)) {
                const ui::Rect over = intersection(entries[j].visible, area);
                if (over.width() > kSlack * 2 && over.height() > kSlack * 2) floatingOver = describe(*entries[j].view);
            }
            if (entries[j].picture && PictureHides(*entries[j].view, area)) {
                covered = true;
                continue;
            }
            if (!entries[j].cover) {
                // A tinted layer over it (an alert's dimming): behind the
                // alert, it is not meant to be read now.
                const auto tint = entries[j].view->backgroundColor();
                if (tint && tint->a > 0.2 && inside(area, entries[j].visible, 0.5)) dimmed = true;
                continue;
            }
            const ui::Rect over = intersection(entries[j].visible, area);
            if (empty(over)) continue;
            if (inside(area, entries[j].visible, 0.5))
                covered = true;
            else if (over.width() > kSlack * 2 && over.height() > kSlack * 2 &&
                     (entries[j].layer != e.layer || entries[j].bubble || insideBubble(entries, j)))
                underPopover = true;
            else if (partlyUnder.empty() && over.width() > kSlack * 2 && over.height() > kSlack * 2 &&
                     !(e.scroller && e.scroller == entries[j].scroller))
                partlyUnder = describe(*entries[j].view);
        }
        // Under a pop-over (a later layer of the window, or a bubble) that
        // lies over part of the page for a moment, it is read once that goes.
        if (covered || underPopover) continue;
        // A layer laid over the whole window later (an alert's dimming, the
        // quick help): what lies under it waits, it is not read now.
        for (size_t j = e.layer + 1; j < entries.size() && !dimmed; ++j)
            if (entries[j].layer == j && j > e.layer && inside(window, entries[j].visible, 0.5)) dimmed = true;
        // What waits behind it is checked on the screen without it.
        if (dimmed) continue;

        if (labelled && !mayShorten(view)) checkLabelText(*label, out);
        if (labelled) checkShrunk(*label, out);
        // Its pixels against its text, where nothing else lies on it: whole,
        // unless it may shorten by design (then as it lays the text out).
        // A wheel's rows lie under its glass and shading: not read.
        bool paintedOver = false;
        for (size_t j = i + 1; labelled && j < entries.size() && !paintedOver; ++j)
            if (j >= e.end && !entries[j].cover && !entries[j].picture && inside(area, entries[j].visible, 0.5))
                paintedOver = paintsOver(*entries[j].view, area);
        if (labelled && partlyUnder.empty() && floatingOver.empty() && !e.rolls && !paintedOver &&
            !nearOverlay(entries, i, area))
            if (const std::string d = DrawnUnlike(*label, frame, e.clip, !mayShorten(view)); !d.empty())
                out.push_back({FindingKind::DrawnUnlike, describe(view), d});
        if (!drawnTexts.empty() && !mayShorten(view)) checkDrawnTexts(view, drawnTexts, out);

        // Off screen: past the window, or cut by an ancestor, along an axis
        // the nearest scrolling ancestor does not scroll (no drag brings the
        // rest into sight; a strip or list scrolled part way is fine).
        // A custom view that is no control and tells no text is judged by
        // what shows of its drawn texts, not by its frame.
        const ui::Rect drawn = labelled                ? label->convertRect(textRect(*label), nullptr)
                               : control || drawsText ? e.full
                                                      : textsShown;
        if (!inside(drawn, e.visible)) {
            const bool cutAcross = drawn.minX() < e.visible.minX() - kSlack || drawn.maxX() > e.visible.maxX() + kSlack;
            const bool cutAlong = drawn.minY() < e.visible.minY() - kSlack || drawn.maxY() > e.visible.maxY() + kSlack;
            bool scrollsAcross = false, scrollsAlong = false;
            if (e.scroller) {
                const ui::Size content = e.scroller->contentSize();
                const ui::Rect b = e.scroller->bounds();
                // A list the finger cannot scroll (a short pick list)
                // brings no row into sight; a strip the program scrolls
                // (the status strip's names) does.
                const bool fixedList =
                    dynamic_cast<const ui::TableView*>(e.scroller) && !e.scroller->isScrollEnabled();
                scrollsAcross = !fixedList && content.width > b.width() + 0.5;
                scrollsAlong = !fixedList && content.height > b.height() + 0.5;
            }
            // A wheel's rows roll off its ends (and a wheel may run past
            // the window's edge): turning brings each to the middle.
            scrollsAlong = scrollsAlong || e.rolls;
            if ((cutAcross && !scrollsAcross) || (cutAlong && !scrollsAlong))
                out.push_back({FindingKind::OffScreen, describe(view),
                               "at " + figure(drawn.x()) + "," + figure(drawn.y()) + " size " + figure(drawn.width()) +
                                   " x " + figure(drawn.height()) +
                                   (inside(drawn, window) ? " cut by the edge of an ancestor" : " outside the window")});
        } else if (!partlyUnder.empty()) {
            out.push_back({FindingKind::OffScreen, describe(view), "partly under " + partlyUnder});
        } else if (!floatingOver.empty()) {
            out.push_back({FindingKind::OffScreen, describe(view), "a list's text partly under " + floatingOver});
        }

        // A key or picture button shows its words as a picture: its glyph is
        // read against the key it sits on (3:1, a control's part), however
        // faded its face is while the key takes taps. A key resting (not in
        // use on this page, and taking no taps) is shown faded on purpose.
        if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
            auto* face = const_cast<ui::Button*>(button)->imageView();
            if (face && !face->isHidden() && !face->image().isNull() && face->alpha() >= 0.05 &&
                view.isUserInteractionEnabled() && button->isEnabled() && inside(face->convertRect(face->bounds(), nullptr), e.visible)) {
                const double contrast = PictureContrast(frame, *face);
                if (contrast >= 0 && contrast < kPictureContrast)
                    out.push_back({FindingKind::Contrast, describe(view),
                                   "its picture " + figure(contrast) + ":1, needs 3:1"});
            } else if (!ui::AccessibilityName(view).empty() && button->currentTitle().empty() &&
                       (!face || face->isHidden() || face->image().isNull() || face->alpha() < 0.05) &&
                       InkContrast(frame, e.full.insetBy(e.full.width() / 4, e.full.height() / 4)) < 1.5) {
                // Named for its picture, yet its middle shows nothing (a bare
                // cap, no sign on it): a blank key.
                out.push_back({FindingKind::Contrast, describe(view), "shows no face: a blank key"});
            }
        }

        // Contrast of drawn text against what is behind it.
        // A text scrolled nearly out of sight shows a sliver of its letters:
        // its contrast is measured once it is scrolled in.
        const bool sliver = labelled && area.height() < 0.5 * textRect(*label).height();
        if ((labelled || drawsText) && !sliver) {
            const double contrast = InkContrast(frame, area);
            double needed = labelled && label->displayLayout().font.size < kLargeTextSize ? 4.5 : 3.0;
            if (options.minimumContrast > 0) needed = options.minimumContrast;
            if (contrast >= 0 && contrast < needed)
                out.push_back({FindingKind::Contrast, describe(view),
                               figure(contrast) + ":1, needs " + figure(needed) + ":1"});
        }
    }
    return out;
}

}  // namespace tour
