#include "drawn_ink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "screen_checks.h"
#include "ui/renderer.h"

namespace tour {

namespace {

// A row whose text stands out from its ground by fewer channel steps than
// this is not judged: the contrast check speaks for it, and the ink of a
// faint text is lost in the ground's own grain.
constexpr int kFaintest = 40;
// How far the scratch text may be shifted onto the frame's, in pixels each
// way: the frame places a label at its layer's pixel grid, the scratch
// picture at the window's, and a baseline may round to the next pixel.
constexpr int kShift = 2;
// A stretch of the text compared at once is this many letter-heights wide:
// about two letters, so that one changed figure ("50.0%" drawn for "88.6%")
// stands out against its neighbours' matching strokes.
constexpr double kStretchEms = 1.0;
// How far around its lines a label's text is looked for, in letter-heights.
constexpr double kMarginEms = 0.5;
// The unlike pixels a stretch may hold, in parts of the square of the
// letter-height in pixels: a stroke a twelfth of the height thick and a
// quarter of it long (the bar of an "8" that a "0" lacks) is 1/48 of it.
// Half of that is allowed, for anti-aliased grain that a pixel's leeway
// does not absorb (a glyph's edge rounded the other way on a ground of
// another shade).
constexpr double kStrokePart = 1.0 / 48.0;
// A pixel is ink when it stands out from its ground by this part of what
// the text's colour does there, and a faint edge of a stroke from the
// smaller part: a stroke counts as drawn where the other picture has at
// least its faint edge within a pixel, so a label placed at a fraction of
// a pixel, its strokes spread over two pixels at half strength, matches.
constexpr double kInkPart = 0.5;
constexpr double kFaintPart = 0.2;
constexpr double kAllowedPart = 0.5;

int apart(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

uint32_t over(uint32_t premultiplied, uint32_t ground) {
    const unsigned a = premultiplied >> 24;
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const unsigned s = (premultiplied >> shift) & 0xFF, g = (ground >> shift) & 0xFF;
        const unsigned v = std::min(255u, s + (g * (255 - a) + 127) / 255);
        out |= v << shift;
    }
    return out;
}

uint32_t packed(const gfx::Color& c) {
    const auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
    return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The colour the label's letters are drawn in, with their fading and the
// fading of every view it lies in.
gfx::Color inkColorOf(const ui::Label& label) {
    gfx::Color c = label.isHighlighted() && label.highlightedTextColor() ? *label.highlightedTextColor() : label.textColor();
    if (!label.isEnabled()) c = c.withAlpha(c.a * 0.45);
    double alpha = 1;
    for (const ui::View* v = &label; v; v = v->superview()) alpha *= v->alpha();
    return c.withAlpha(c.a * alpha);
}

// The text's own characters, blanks, line ends and hyphens left out: what
// the layout may trim at a line's end or add at a break.
std::string inkedCharacters(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '-') out += c;
    return out;
}

// The lines the label's text takes: whole (one line, or as many as its
// width needs), or as the label lays them out. A label that lays its text
// out whole (its blanks at a line's ends trimmed, a word hyphenated) is
// compared with its own lines.
gfx::TextBlock linesOf(const ui::Label& label, const gfx::Font& font, bool whole) {
    const gfx::TextBlock drawn = label.displayLayout().block;
    std::string joined;
    for (const std::string& line : drawn.lines) joined += line;
    if (!whole || inkedCharacters(joined) == inkedCharacters(label.text())) return drawn;
    const ui::Rect b = label.bounds();
    if (label.numberOfLines() == 1)
        return gfx::layoutText(gfx::defaultTextMetrics(), label.text(), font, ui::Size(0, 0), gfx::LineBreakMode::Clip, 0);
    const gfx::LineBreakMode wrap = label.lineBreakMode() == ui::LineBreakMode::CharacterWrap
                                        ? gfx::LineBreakMode::CharacterWrap
                                        : gfx::LineBreakMode::WordWrap;
    return gfx::layoutText(gfx::defaultTextMetrics(), label.text(), font, ui::Size(b.width(), 0), wrap, 0);
}

struct Masks {
    int w = 0, h = 0;
    std::vector<uint8_t> frame, text;            // ink of each
    std::vector<uint8_t> frameFaint, textFaint;  // ink, or the faint edge of a stroke
};

std::vector<uint8_t> grown(const std::vector<uint8_t>& mask, int w, int h) {
    std::vector<uint8_t> out(mask.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!mask[static_cast<size_t>(y * w + x)]) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) out[static_cast<size_t>(ny * w + nx)] = 1;
                }
        }
    return out;
}

// Composites into `ctx` (window points) every view painted after `label`:
// the later siblings of the label and of each of its ancestors, with what
// lies in them.
void compositeLater(gfx::Context& ctx, const ui::Label& label, const ui::Rect& deviceClip) {
    for (const ui::View* v = &label; v->superview(); v = v->superview()) {
        ui::View& parent = *const_cast<ui::View*>(v->superview());
        const ui::Rect b = parent.bounds();
        const ui::Rect inWindow = parent.convertRect(b, nullptr);
        bool after = false;
        for (const auto& sub : parent.subviews()) {
            if (sub.get() == v) after = true;
            if (!after || sub.get() == v) continue;
            ctx.save();
            ctx.translate(inWindow.x() - b.x(), inWindow.y() - b.y());
            ui::Renderer::composite(ctx, *sub, deviceClip);
            ctx.restore();
        }
    }
}

// The region (`w` x `h` pixels from the frame's pixel `px0`, `py0`) as the
// window composites it without the label's text: the label left out, its
// own background painted in its place, and what is painted after it over
// that again. With the ground, what lies over the label: what the views
// painted after it put there.
struct Ground {
    gfx::Image bare, over;
};

Ground groundOf(const ui::Label& label, int px0, int py0, int w, int h, double s) {
    ui::View* root = const_cast<ui::Label&>(label).superview();
    while (root && root->superview()) root = root->superview();
    gfx::Bitmap bare(ui::Size(w / s, h / s), s), over(ui::Size(w / s, h / s), s);
    if (!root) return {bare.image(), over.image()};
    const ui::Rect deviceClip(0, 0, w, h);
    gfx::Context ctx(bare);
    ctx.translate(-px0 / s, -py0 / s);
    auto& shown = const_cast<ui::Label&>(label);
    shown.setHidden(true);
    ui::Renderer::composite(ctx, *root, deviceClip);
    shown.setHidden(false);
    if (const auto tint = label.backgroundColor(); tint && !tint->isClear()) {
        double alpha = 1;
        for (const ui::View* v = &label; v; v = v->superview()) alpha *= v->alpha();
        ctx.setFillColor(tint->withAlpha(tint->a * alpha));
        ctx.fillRect(label.convertRect(label.bounds(), nullptr));
        compositeLater(ctx, label, deviceClip);
    }
    gfx::Context onTop(over);
    onTop.translate(-px0 / s, -py0 / s);
    compositeLater(onTop, label, deviceClip);
    return {bare.image(), over.image()};
}

}  // namespace

InkComparison CompareInk(const ui::Label& label, const gfx::Image& frame, const ui::Rect& clip, bool whole) {
    InkComparison result;
    if (label.text().empty()) return result;
    const ui::Rect b = label.bounds();
    const ui::Rect inWindow = label.convertRect(b, nullptr);
    // A label turned or scaled by a transform is not drawn as laid out here.
    if (std::fabs(inWindow.width() - b.width()) > 0.01 || std::fabs(inWindow.height() - b.height()) > 0.01) return result;
    const double dx = inWindow.x() - b.x(), dy = inWindow.y() - b.y();  // label points to window points

    const ui::Label::DisplayLayout layout = label.displayLayout();
    const gfx::TextBlock block = linesOf(label, layout.font, whole);
    if (block.lines.empty() || block.lineHeight <= 0) return result;
    double widest = 0;
    for (double w : block.lineWidths) widest = std::max(widest, w);
    // Where the label puts its lines: centred in its height, placed across
    // by its alignment; a line wider than the label overflows the same way.
    const double height = block.lines.size() * block.lineHeight;
    const double top = b.y() + std::floor((b.height() - height) / 2);
    const double span = std::max(widest, b.width());
    double left = b.x();
    if (label.textAlignment() == ui::TextAlignment::Center) left = b.x() + (b.width() - span) / 2;
    if (label.textAlignment() == ui::TextAlignment::Right) left = b.maxX() - span;
    const ui::Rect textBox(left, top, span, height);

    // The region compared: the text's lines and a margin of half a
    // letter-height around them within the label (a longer text drawn
    // before shows there), as far as the window shows them, on the frame's
    // pixel grid. What the label's frame holds beyond that is another
    // view's drawing seen through it (a plate's rim, a row's line).
    const double s = frame.scale();
    double inkLeft = textBox.maxX(), inkRight = textBox.minX();
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const double lw = i < block.lineWidths.size() ? block.lineWidths[i] : 0;
        double x = textBox.x();
        if (label.textAlignment() == ui::TextAlignment::Center) x += (textBox.width() - lw) / 2;
        if (label.textAlignment() == ui::TextAlignment::Right) x += textBox.width() - lw;
        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x + lw);
    }
    if (inkRight <= inkLeft) return result;
    const double margin = kMarginEms * layout.font.size;
    const ui::Rect lines(inkLeft, textBox.y(), inkRight - inkLeft, textBox.height());
    const ui::Rect around = lines.insetBy(-margin, -margin).intersection(b).unionWith(lines);
    const ui::Rect wanted = around.offsetBy(dx, dy);
    const double cx0 = std::max(wanted.minX(), clip.minX()), cy0 = std::max(wanted.minY(), clip.minY());
    const double cx1 = std::min(wanted.maxX(), clip.maxX()), cy1 = std::min(wanted.maxY(), clip.maxY());
    const int px0 = std::max(0, static_cast<int>(std::ceil(cx0 * s - 1e-6)));
    const int py0 = std::max(0, static_cast<int>(std::ceil(cy0 * s - 1e-6)));
    const int px1 = std::min(frame.pixelWidth(), static_cast<int>(std::floor(cx1 * s + 1e-6)));
    const int py1 = std::min(frame.pixelHeight(), static_cast<int>(std::floor(cy1 * s + 1e-6)));
    const int w = px1 - px0, h = py1 - py0;
    if (w < 4 || h < 4) return result;

    // The text drawn afresh, alone, on a clear picture of the region, on
    // the pixel grid of the label's own layer (its bounds' origin on a
    // pixel), as the label draws it before the window lays it in place.
    const int i0 = static_cast<int>(std::floor((px0 / s - dx - b.x()) * s)) - 1;
    const int j0 = static_cast<int>(std::floor((py0 / s - dy - b.y()) * s)) - 1;
    gfx::Bitmap scratch(ui::Size((w + 3) / s, (h + 3) / s), s);
    {
        gfx::Context ctx(scratch);
        ctx.translate(-(b.x() + i0 / s), -(b.y() + j0 / s));
        ctx.setFillColor(inkColorOf(label));
        if (const auto shadow = label.shadowColor(); shadow && !shadow->isClear())
            ctx.setShadow(label.shadowOffset(), 0, *shadow);
        ctx.drawTextBlock(block, textBox, layout.font, label.textAlignment());
    }
    // The frame's pixel x of the region shows the layer's pixel x + ox (to
    // the nearest pixel: the shift below takes up the rest).
    const int ox = px0 - static_cast<int>(std::lround((dx + b.x()) * s)) - i0;
    const int oy = py0 - static_cast<int>(std::lround((dy + b.y()) * s)) - j0;
    auto scratchAt = [&](int x, int y) -> uint32_t {
        const int sx = x + ox, sy = y + oy;
        if (sx < 0 || sy < 0 || sx >= scratch.pixelWidth() || sy >= scratch.pixelHeight()) return 0;
        return scratch.pixel(sx, sy);
    };

    // The ground: the window composited over the region without the label
    // (its own background aside), so that what other views draw there (a
    // key's lamp, a plate's rim, a picture, a row's line) is ground, not ink.
    const Ground ground = groundOf(label, px0, py0, w, h, s);
    const gfx::Image& bare = ground.bare;
    const gfx::Color ink = inkColorOf(label);
    Masks m;
    m.w = w, m.h = h;
    for (auto* mask : {&m.frame, &m.text, &m.frameFaint, &m.textFaint}) mask->assign(static_cast<size_t>(w * h), 0);
    bool anyJudged = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Under another view's paint the label cannot be read here.
            if ((ground.over.pixel(x, y) >> 24) >= 0x80) continue;
            const uint32_t groundHere = bare.pixel(x, y) | 0xFF000000u;
            const gfx::Color g = gfx::Color::rgb255((groundHere >> 16) & 0xFF, (groundHere >> 8) & 0xFF, groundHere & 0xFF);
            const uint32_t inkHere = packed(gfx::Color(ink.r * ink.a + g.r * (1 - ink.a), ink.g * ink.a + g.g * (1 - ink.a),
                                                       ink.b * ink.a + g.b * (1 - ink.a)));
            const int contrast = apart(inkHere, groundHere);
            if (contrast < kFaintest) continue;
            anyJudged = true;
            const size_t i = static_cast<size_t>(y * w + x);
            const int f = apart(frame.pixel(px0 + x, py0 + y), groundHere);
            const int t = apart(over(scratchAt(x, y), groundHere), groundHere);
            m.frame[i] = f >= kInkPart * contrast, m.frameFaint[i] = f >= kFaintPart * contrast;
            m.text[i] = t >= kInkPart * contrast, m.textFaint[i] = t >= kFaintPart * contrast;
        }
    if (!anyJudged) return result;
    result.judged = true;

    // The best shift of the text onto the frame: the fewest inked pixels of
    // either with not even a faint one of the other within a pixel.
    const std::vector<uint8_t> frameNear = grown(m.frameFaint, w, h), textNear = grown(m.textFaint, w, h);
    auto at = [&](const std::vector<uint8_t>& mask, int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && mask[static_cast<size_t>(y * w + x)];
    };
    int bestX = 0, bestY = 0;
    long best = -1;
    for (int sy = -kShift; sy <= kShift; ++sy)
        for (int sx = -kShift; sx <= kShift; ++sx) {
            long unlike = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The text's pixel (x - sx, y - sy) lands on the frame's (x, y).
                    if (at(m.frame, x, y) && !at(textNear, x - sx, y - sy)) ++unlike;
                    if (at(m.text, x - sx, y - sy) && !at(frameNear, x, y)) ++unlike;
                }
            if (best < 0 || unlike < best) best = unlike, bestX = sx, bestY = sy;
        }

    // The unlike pixels column by column, then the worst stretch.
    std::vector<int> column(static_cast<size_t>(w), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (at(m.frame, x, y) && !at(textNear, x - bestX, y - bestY)) ++column[static_cast<size_t>(x)], ++result.extra;
            if (at(m.text, x - bestX, y - bestY) && !at(frameNear, x, y)) ++column[static_cast<size_t>(x)], ++result.missing;
        }
    const double em = layout.font.size * s;
    const int stretch = std::max(2, static_cast<int>(std::lround(kStretchEms * em)));
    result.needed = std::max(4.0, kAllowedPart * kStrokePart * em * em);
    long sum = 0;
    for (int x = 0; x < w; ++x) {
        sum += column[static_cast<size_t>(x)];
        if (x >= stretch) sum -= column[static_cast<size_t>(x - stretch)];
        if (sum > result.worstStretch) {
            result.worstStretch = static_cast<double>(sum);
            result.worstAt = (px0 + std::max(0, x - stretch + 1)) / s;
        }
    }
    return result;
}

std::string DrawnUnlike(const ui::Label& label, const gfx::Image& frame, const ui::Rect& clip, bool whole) {
    const InkComparison c = CompareInk(label, frame, clip, whole);
    if (!c.judged || c.worstStretch <= c.needed) return {};
    return "its pixels do not show its text: at " + FindingFigure(c.worstAt) + " pt " + FindingFigure(c.worstStretch) +
           " px unlike in one letter-height (" + FindingFigure(c.needed) + " allowed); " + std::to_string(c.missing) +
           " px of the text not drawn, " + std::to_string(c.extra) + " px drawn that the text lacks";
}

}  // namespace tour
