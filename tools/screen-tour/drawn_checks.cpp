#include "drawn_checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "host/script_runner.h"
#include "ui/accessibility_name.h"
#include "ui/drawn_text_log.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace tour {

namespace {

// Points a text may pass its plate, or a row may show, before it counts:
// anti-aliased edges and rounding.
constexpr double kDrawnSlack = 1.5;

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

// A decimal or group mark between digits.
bool isMarkChar(char c) { return c == ',' || c == '.' || c == '\''; }

bool drawnMayShorten(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview())
        if (v->textMayShorten()) return true;
    return false;
}

// The word of `line` that ends it, and the one `next` starts with.
std::string lastWordOf(const std::string& line) {
    const size_t space = line.find_last_of(" \n");
    return space == std::string::npos ? line : line.substr(space + 1);
}
std::string firstWordOf(const std::string& line) { return line.substr(0, line.find_first_of(" \n")); }

// The label's drawn lines' rectangle in its own points, from the alignment.
ui::Rect drawnRectOf(const ui::Label& label) {
    const ui::Label::DisplayLayout layout = label.displayLayout();
    double widest = 0;
    for (double w : layout.block.lineWidths) widest = std::max(widest, w);
    const ui::Rect b = label.bounds();
    widest = std::min(widest, b.width());
    double x = b.x();
    if (label.textAlignment() == ui::TextAlignment::Center) x += (b.width() - widest) / 2;
    if (label.textAlignment() == ui::TextAlignment::Right) x += b.width() - widest;
    const double height = std::min(layout.textRect.height(), b.height());
    const double y = std::max(layout.textRect.y(), b.y());
    return ui::Rect(x, y, widest, height);
}

// The picture pixel a point of a view maps to when the picture is drawn
// over the view's bounds: stretched, a stretchable picture keeping its caps.
int sourcePixelOf(double at, double length, int pixels, double scale, int cap) {
    if (length <= 0 || pixels <= 0) return 0;
    double point = at;
    const double size = pixels / scale;
    if (cap > 0) {
        const double tail = size - cap - 1;
        if (at >= length - tail) point = size - (length - at);
        else if (at > cap) point = cap;
    } else {
        point = at / length * size;
    }
    return std::clamp(static_cast<int>(point * scale), 0, pixels - 1);
}

bool opaqueAtPoint(const gfx::Image& picture, const ui::Rect& bounds, double x, double y) {
    const int px = sourcePixelOf(x - bounds.minX(), bounds.width(), picture.pixelWidth(), picture.scale(),
                               picture.leftCapWidth());
    const int py = sourcePixelOf(y - bounds.minY(), bounds.height(), picture.pixelHeight(), picture.scale(),
                               picture.topCapHeight());
    return (picture.pixel(px, py) >> 24) >= 0x80;
}

struct ShownView {
    const ui::View* view;
    ui::Rect visible;  // window points
    const ui::ScrollView* scroller;  // the nearest scrolling ancestor, if any
};

void collectShown(const ui::View& view, const ui::Rect& clip, double alpha, const ui::ScrollView* scroller,
                  std::vector<ShownView>& out) {
    if (view.isHidden() || view.alpha() * alpha < 0.05) return;
    const ui::Rect full = view.convertRect(view.bounds(), nullptr);
    const double x0 = std::max(full.minX(), clip.minX()), y0 = std::max(full.minY(), clip.minY());
    const double x1 = std::min(full.maxX(), clip.maxX()), y1 = std::min(full.maxY(), clip.maxY());
    const ui::Rect visible = x1 > x0 && y1 > y0 ? ui::Rect(x0, y0, x1 - x0, y1 - y0) : ui::Rect(x0, y0, 0, 0);
    out.push_back({&view, visible, scroller});
    const auto* scrolls = dynamic_cast<const ui::ScrollView*>(&view);
    const bool clips = view.clipsToBounds() || scrolls;
    for (const auto& sub : view.subviews())
        collectShown(*sub, clips ? visible : clip, view.alpha() * alpha, scrolls ? scrolls : scroller, out);
}

// A label on a page that scrolls along, cut by the page's foot at rest:
// the line the foot runs through. A list's rows are judged by the list's
// foot instead (a row may show its top part there), and a label cut by its
// own frame by the lines check.
void checkPageFoot(const ui::Label& label, const ShownView& s, std::vector<Finding>& out) {
    const ui::ScrollView* page = s.scroller;
    if (!page || dynamic_cast<const ui::TableView*>(page)) return;
    for (const ui::View* v = label.superview(); v && v != page; v = v->superview())
        if (dynamic_cast<const ui::TableViewCell*>(v)) return;
    if (page->contentSize().height <= page->bounds().height() + 0.5) return;
    const ui::Label::DisplayLayout layout = label.displayLayout();
    if (layout.block.lines.empty()) return;
    const ui::Rect frame = label.convertRect(label.bounds(), nullptr);
    if (s.visible.maxY() >= frame.maxY() - kDrawnSlack) return;  // its frame's foot, not the page's
    const ui::Rect text = label.convertRect(layout.textRect, nullptr);
    if (const std::string c = LineCutAt(text.y(), layout.block.lineHeight, static_cast<int>(layout.block.lines.size()),
                                        s.visible.maxY());
        !c.empty())
        out.push_back({FindingKind::CutText, FindingViewName(label), c});
}

void checkShownText(const ui::View& view, const std::string& text, const std::vector<std::string>& lines,
               std::vector<Finding>& out) {
    if (const std::string p = PlaceholderIn(text); !p.empty())
        out.push_back({FindingKind::Placeholder, FindingViewName(view), "shows \"" + p + "\" unfilled"});
    if (const std::string b = BrokenNumber(text, lines); !b.empty())
        out.push_back({FindingKind::BrokenNumber, FindingViewName(view), b});
}

// The foot of a list: the row its visible part ends in, and how much of it
// shows. Just past the last row, a strip of the list under it under a
// third of a row reads as the top of an empty row; more is empty room.
void checkListFoot(const ui::TableView& list, const ui::Rect& visible, std::vector<Finding>& out) {
    auto& table = const_cast<ui::TableView&>(list);
    const double foot = list.convertRectFrom(visible, nullptr).maxY();
    ui::Rect last = ui::Rect::null();
    for (int section = 0; section < table.numberOfSections(); ++section)
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
            const ui::Rect r = table.rectForRowAtIndexPath({section, row});
            last = r;
            if (r.minY() >= foot || r.maxY() <= foot) continue;
            if (const std::string s = SliverAt(foot - r.minY(), r.height()); !s.empty())
                out.push_back({FindingKind::Sliver, FindingViewName(list), "row " + std::to_string(row + 1) + " " + s});
            return;
        }
    if (last.isNull() || last.maxY() >= foot) return;
    if (const std::string s = SliverAt(foot - last.maxY(), last.height()); !s.empty())
        out.push_back({FindingKind::Sliver, FindingViewName(list), "an empty row under the last " + s});
}

}  // namespace

std::string PlaceholderIn(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size()) {
            const char n = text[i + 1];
            if (n == '%') {
                ++i;  // "%%" is a percent sign written out
                continue;
            }
            if (n == '@' || isDigitChar(n)) return text.substr(i, 2);
            // A lone "%" and a letter ("%s", "%d", "%lu"), not a figure's
            // percent sign before a word ("5 % off" has its blank).
            if (std::isalpha(static_cast<unsigned char>(n)) && (i == 0 || !isDigitChar(text[i - 1])))
                return text.substr(i, 2);
        }
        // "{0}" after a blank or a sign; a formula's group ("^{2}",
        // "\\hspace{1}", "\\frac{1}{7}") follows a letter, a mark or a brace.
        const bool groupOfAFormula = i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) ||
                                               text[i - 1] == '^' || text[i - 1] == '_' || text[i - 1] == '}' ||
                                               text[i - 1] == '\\');
        if (c == '{' && !groupOfAFormula && i + 2 < text.size() && isDigitChar(text[i + 1])) {
            size_t j = i + 1;
            while (j < text.size() && isDigitChar(text[j])) ++j;
            if (j < text.size() && text[j] == '}') return text.substr(i, j - i + 1);
        }
    }
    return {};
}

std::string BrokenNumber(const std::string& text, const std::vector<std::string>& lines) {
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& a = lines[i];
        const std::string& b = lines[i + 1];
        if (a.empty() || b.empty()) continue;
        const std::string tail = lastWordOf(a), head = firstWordOf(b);
        if (tail.empty() || head.empty()) continue;
        const char last = tail.back(), first = head.front();
        const std::string shown = "\"" + tail + "|" + head + "\"";
        // A hyphen the layout added (the text has none there) to a word
        // that holds a digit: a number or an expression.
        if (last == '-' && text.find(tail + head) == std::string::npos &&
            text.find(tail.substr(0, tail.size() - 1) + head) != std::string::npos &&
            (std::any_of(tail.begin(), tail.end(), isDigitChar) || std::any_of(head.begin(), head.end(), isDigitChar)))
            return shown + ": a hyphen added inside a number or expression";
        // A break between two digits, or a digit and the mark after it.
        if (isDigitChar(last) && (isDigitChar(first) || isMarkChar(first)) && text.find(tail + head) != std::string::npos)
            return shown + ": a line break inside a number";
    }
    return {};
}

std::string LinesShort(const ui::Label& label) {
    if (label.text().empty() || label.numberOfLines() == 1) return {};
    const ui::Label::DisplayLayout layout = label.displayLayout();
    const ui::Rect b = label.bounds();
    if (b.width() <= 0) return {};
    // The lines the text needs at the width and font it is drawn with, no
    // height or line count limiting them.
    const gfx::LineBreakMode whole = label.lineBreakMode() == ui::LineBreakMode::CharacterWrap
                                         ? gfx::LineBreakMode::CharacterWrap
                                         : gfx::LineBreakMode::WordWrap;
    const gfx::TextBlock needed =
        gfx::layoutText(gfx::defaultTextMetrics(), label.text(), layout.font, ui::Size(b.width(), 0), whole, 0);
    const size_t drawn = layout.block.lines.size();
    // And the lines the frame shows of those drawn.
    const size_t fitting = layout.block.lineHeight > 0
                               ? static_cast<size_t>(std::floor((b.height() + 0.3 * layout.block.lineHeight) /
                                                                layout.block.lineHeight))
                               : drawn;
    const size_t shown = std::min(drawn, std::max<size_t>(fitting, 1));
    if (shown >= needed.lines.size()) return {};
    return "draws " + std::to_string(shown) + " of the " + std::to_string(needed.lines.size()) + " lines its text needs in " +
           FindingFigure(b.width()) + " x " + FindingFigure(b.height()) + " pt";
}

std::string TitleOffPlate(const ui::Button& button) {
    auto& b = const_cast<ui::Button&>(button);
    const ui::Label* title = b.titleLabel();
    if (!title || title->isHidden() || title->text().empty()) return {};
    gfx::Image plate = b.currentBackgroundImage();
    const ui::Rect bounds = button.bounds();
    if (plate.isNull() || plate.pixelWidth() <= 0 || plate.pixelHeight() <= 0 || bounds.width() <= 0) return {};
    // A see-through picture (a glass over the button's ground) is no plate:
    // the plate is opaque in its middle.
    if (!opaqueAtPoint(plate, bounds, bounds.midX(), bounds.midY())) return {};
    // The text's rectangle in the button's points, pulled in by the slack.
    const ui::Rect text = title->convertRect(drawnRectOf(*title), &button).insetBy(kDrawnSlack, kDrawnSlack);
    if (text.width() <= 0 || text.height() <= 0) return {};
    // Its edges, sampled: each point must lie on the plate.
    constexpr int kSamples = 8;
    for (int k = 0; k <= kSamples; ++k) {
        const double x = text.minX() + text.width() * k / kSamples;
        const double y = text.minY() + text.height() * k / kSamples;
        const std::pair<double, double> points[] = {
            {x, text.minY()}, {x, text.maxY()}, {text.minX(), y}, {text.maxX(), y}};
        for (const auto& [px, py] : points)
            if (px < bounds.minX() || px > bounds.maxX() || py < bounds.minY() || py > bounds.maxY() ||
                !opaqueAtPoint(plate, bounds, px, py))
                return "its title at " + FindingFigure(px) + "," + FindingFigure(py) + " lies off its picture's plate (" +
                       FindingFigure(text.width()) + " pt of text on a " + FindingFigure(bounds.width()) + " pt button)";
    }
    return {};
}

std::string SliverAt(double shown, double rowHeight) {
    if (rowHeight <= 0 || shown <= kDrawnSlack || shown >= rowHeight * kSliverPart) return {};
    return "shows " + FindingFigure(shown) + " of its " + FindingFigure(rowHeight) + " pt at the list's foot";
}

std::string LineCutAt(double top, double lineHeight, int lines, double foot) {
    if (lineHeight <= 0 || lines <= 0) return {};
    const double into = foot - top;
    if (into <= kDrawnSlack || into >= lines * lineHeight - kDrawnSlack) return {};
    const int line = static_cast<int>(std::floor(into / lineHeight));
    const double shown = into - line * lineHeight;
    if (shown <= kDrawnSlack || shown >= lineHeight - kDrawnSlack) return {};
    return "line " + std::to_string(line + 1) + " of " + std::to_string(lines) + " cut through its letters by the page's foot at rest (" +
           FindingFigure(shown) + " of its " + FindingFigure(lineHeight) + " pt show)";
}

std::vector<Finding> CheckDrawing(const ui::View& root) {
    std::vector<ShownView> shown;
    collectShown(root, root.convertRect(root.bounds(), nullptr), 1, nullptr, shown);
    const ui::DrawnTextLog* log = ui::DrawnTextLog::current();
    std::vector<Finding> out;
    for (const ShownView& s : shown) {
        if (s.visible.width() <= 0.5 || s.visible.height() <= 0.5) continue;
        const ui::View& view = *s.view;
        if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
            if (label->text().empty()) continue;
            checkShownText(view, label->text(), label->displayLayout().block.lines, out);
            if (!drawnMayShorten(view)) {
                if (const std::string l = LinesShort(*label); !l.empty())
                    out.push_back({FindingKind::CutText, FindingViewName(view), l});
                checkPageFoot(*label, s, out);
            }
            continue;
        }
        if (log)
            for (const gfx::DrawnText& t : log->textsOf(view)) checkShownText(view, t.asked, t.lines, out);
        if (const auto* button = dynamic_cast<const ui::Button*>(&view))
            if (const std::string p = TitleOffPlate(*button); !p.empty())
                out.push_back({FindingKind::OffPlate, FindingViewName(view), p});
        if (const auto* list = dynamic_cast<const ui::TableView*>(&view)) checkListFoot(*list, s.visible, out);
    }
    return out;
}

}  // namespace tour
