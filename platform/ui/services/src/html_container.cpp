/*
 * Answers the layout engine's callbacks during layout and painting. create_font hands out handles
 * that text_width and draw_text later look up, and measuring and drawing share the same font data.
 * References resolve against baseUrl_, and all images pass through one cache keyed by resolved
 * address. Painting methods turn the device handle back into a gfx::Context, call beginDrawing to
 * save its state and apply the current clips, and must restore it before returning.
 */
#include "html_container.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "base64.h"
#include "foundation/file_system.h"
#include "foundation/image.h"
#include "foundation/url_loader.h"
#include "graphics/text_metrics.h"
#include "html_style.h"
#include "services/url_resolve.h"

namespace services::detail {

namespace {

constexpr int kDefaultFontSize = 16;
constexpr const char* kDefaultFontName = "Helvetica";
// A background tiled finer than this many tiles is drawn once instead.
constexpr long kMaxTiles = 20000;

// Keys must be spelled as squeezeLower produces them, or familyFor never matches them.
struct FamilyName {
    std::string_view css;     // lower case, blanks removed
    const char* installed;
};

constexpr FamilyName kFamilies[] = {
    {"serif", "Liberation Serif"},     {"sans-serif", "Liberation Sans"}, {"monospace", "Liberation Mono"},
    {"cursive", "DejaVu Serif"},       {"fantasy", "DejaVu Sans"},        {"system-ui", "DejaVu Sans"},
    {"times", "Liberation Serif"},     {"timesnewroman", "Liberation Serif"},
    {"arial", "Liberation Sans"},      {"helvetica", "Liberation Sans"},  {"helveticaneue", "Liberation Sans"},
    {"verdana", "DejaVu Sans"},        {"tahoma", "DejaVu Sans"},         {"georgia", "DejaVu Serif"},
    {"courier", "Liberation Mono"},    {"couriernew", "Liberation Mono"}, {"consolas", "Liberation Mono"},
    {"liberationsans", "Liberation Sans"}, {"liberationserif", "Liberation Serif"},
    {"liberationmono", "Liberation Mono"}, {"dejavusans", "DejaVu Sans"}, {"dejavuserif", "DejaVu Serif"},
    {"dejavusansmono", "DejaVu Sans Mono"},
};

// Only alpha is rescaled, from 0..255 to 0..1, so 128 becomes about 0.5.
gfx::Color colorOf(const litehtml::web_color& c) {
    return gfx::Color::rgb255(c.red, c.green, c.blue, c.alpha / 255.0);
}

gfx::Rect rectOf(const litehtml::position& p) { return gfx::Rect(p.x, p.y, p.width, p.height); }

// Hyphens stay, so "sans-serif" keeps its form while "'Times New Roman'" becomes "timesnewroman".
// The cast to unsigned char is needed because tolower is undefined for negative values, which
// UTF-8 bytes can be.
std::string squeezeLower(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '"' && c != '\'') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

gfx::Image toGfxImage(const foundation::Image& image) {
    if (image.empty()) return {};
    return gfx::Image::fromARGB32(image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4,
                                  reinterpret_cast<const uint8_t*>(image.pixels().data()), 1);
}

// The bytes of a data: URL ("data:image/png;base64,....").
std::optional<std::vector<uint8_t>> dataUrlBytes(std::string_view url) {
    const auto comma = url.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // The 5 skips "data:", which the caller has already checked for; as that prefix holds no
    // comma, the subtraction cannot wrap. "data:image/png;base64,AAAA" gives the header
    // "image/png;base64" and the payload "AAAA".
    const std::string_view header = url.substr(5, comma - 5);
    const std::string_view payload = url.substr(comma + 1);
    // Percent escapes are undone first, since '+', '/' and '=' may arrive escaped and the decoder
    // rejects '%'.
    if (header.ends_with(";base64")) return decodeBase64(foundation::unescapeUrl(payload));
    const std::string text = foundation::unescapeUrl(payload);
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

// The context is built on the first call and never deleted, so the reference stays valid until the
// process ends.
litehtml::context& htmlContext() {
    static auto* context = [] {
        auto* c = new litehtml::context();
        c->load_master_stylesheet(kDefaultStyleSheet);
        return c;
    }();
    return *context;
}

HtmlContainer::HtmlContainer() = default;
HtmlContainer::~HtmlContainer() = default;

// Both sides are kept at one pixel or more, even for zero or negative input.
void HtmlContainer::setViewport(int width, int height) {
    viewportWidth_ = std::max(1, width);
    viewportHeight_ = std::max(1, height);
}

// The first name in the list that the table knows wins, and unknown names are passed over: "Foo,
// Georgia, serif" gives "DejaVu Serif". With no match at all the sans-serif face is used.
std::string HtmlContainer::familyFor(std::string_view cssFamilies) {
    size_t start = 0;
    while (start <= cssFamilies.size()) {
        // The min turns "no comma found" into the end of the list, so the last name is handled
        // like the others and the next start lies past the end, which stops the loop.
        const auto comma = std::min(cssFamilies.find(',', start), cssFamilies.size());
        const std::string name = squeezeLower(cssFamilies.substr(start, comma - start));
        for (const auto& f : kFamilies)
            if (f.css == name) return f.installed;
        start = comma + 1;
    }
    return "Liberation Sans";
}

// The given base may itself be relative, so it is resolved against the document's address first. A
// null or empty one means the document's address alone.
std::string HtmlContainer::resolve(const std::string& src, const char* baseUrl) const {
    const std::string base = baseUrl && *baseUrl ? resolveUrl(baseUrl_, baseUrl) : baseUrl_;
    return resolveUrl(base, src);
}

// Layout and painting both come here, so a picture is decoded once however often it is measured or
// drawn. An address that is neither a data: URL nor convertible to a file path yields a null
// image. Entries stay until the container goes.
gfx::Image HtmlContainer::imageFor(const std::string& src, const char* baseUrl) {
    const std::string url = resolve(src, baseUrl);
    if (auto it = images_.find(url); it != images_.end()) return it->second;
    gfx::Image image;
    if (url.starts_with("data:")) {
        if (auto bytes = dataUrlBytes(url))
            if (auto decoded = foundation::Image::decode(*bytes)) image = toGfxImage(*decoded);
    } else if (auto path = filePathFromUrl(url)) {
        if (auto decoded = foundation::Image::decodeFile(*path)) image = toGfxImage(*decoded);
    }
    // Remembered even when missing, so a broken image is looked for once.
    images_.emplace(url, image);
    return image;
}

// Handle 0 means no font, which is why handles start at 1. The pointer leads into a vector that
// create_font grows, so it must not be kept across a call to that method.
const HtmlContainer::FontEntry* HtmlContainer::font(litehtml::uint_ptr handle) const {
    if (handle == 0 || handle > fonts_.size()) return nullptr;
    return &fonts_[handle - 1];
}

litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    FontEntry entry;
    entry.font.family = familyFor(faceName ? faceName : kDefaultFontName);
    entry.font.size = std::max(1, size);
    // The weight is reduced to two levels: 500 stays regular, 600 and 700 are bold.
    entry.font.bold = weight >= 600;
    entry.font.italic = italic == litehtml::fontStyleItalic;
    entry.decoration = decoration;
    const gfx::FontMetrics m = gfx::defaultTextMetrics().fontMetrics(entry.font);
    // The engine works in whole pixels, so each measure is rounded up. Rounding ascent and descent
    // separately can exceed the rounded line height: 14.2, 3.4 and 17.6 become 15, 4 and 18, and
    // the height is then raised to 19 so that glyphs fit.
    entry.metrics.ascent = static_cast<int>(std::ceil(m.ascent));
    entry.metrics.descent = static_cast<int>(std::ceil(m.descent));
    entry.metrics.height = std::max(static_cast<int>(std::ceil(m.lineHeight)),
                                    entry.metrics.ascent + entry.metrics.descent);
    // An estimate from the font size, not a measured value: 16 gives 8.32, rounded to 8. The
    // line-through position depends on it.
    entry.metrics.x_height = static_cast<int>(std::round(entry.font.size * 0.52));
    // Decorated text needs its spaces drawn too, or the line under a phrase would break between
    // words.
    entry.metrics.draw_spaces = decoration != 0;
    if (fm) *fm = entry.metrics;
    fonts_.push_back(entry);
    // The size after the push is the new entry's index plus one, matching the lookup in font().
    return fonts_.size();
}

void HtmlContainer::delete_font(litehtml::uint_ptr) {
    // Handles stay valid for the document's life; the list goes with the container.
}

// Rounded up so that the box laid out is not narrower than the text drawn in it.
int HtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    const FontEntry* f = font(hFont);
    if (!f || !text) return 0;
    return static_cast<int>(std::ceil(gfx::defaultTextMetrics().measureLine(text, f->font).width));
}

// Clips are kept in a list because set_clip receives no device handle; here they are applied one
// after another, which leaves their intersection. The caller owes the matching ctx.restore().
void HtmlContainer::beginDrawing(gfx::Context& ctx) const {
    ctx.save();
    for (const auto& clip : clips_) ctx.clipToRect(clip);
}

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos) {
    const FontEntry* f = font(hFont);
    if (!f || !text || !hdc) return;
    auto& ctx = *reinterpret_cast<gfx::Context*>(hdc);
    beginDrawing(ctx);
    ctx.setFillColor(colorOf(color));
    const gfx::Size drawn = ctx.drawText(text, gfx::Point(pos.x, pos.y), f->font);
    // The position is the top of the text, so the baseline lies one ascent lower. At y 100, size
    // 16 and ascent 15 it is 115; the lines are 16/14, about 1.14, thick, the underline starts
    // near 116.14 and, with an x-height of 8, the line-through starts at 111.
    const double baseline = pos.y + f->metrics.ascent;
    const double thickness = std::max(1.0, f->font.size / 14);
    if (f->decoration & litehtml::font_decoration_underline)
        ctx.fillRect(gfx::Rect(pos.x, baseline + thickness, drawn.width, thickness));
    if (f->decoration & litehtml::font_decoration_linethrough)
        ctx.fillRect(gfx::Rect(pos.x, baseline - f->metrics.x_height / 2.0, drawn.width, thickness));
    if (f->decoration & litehtml::font_decoration_overline)
        ctx.fillRect(gfx::Rect(pos.x, pos.y, drawn.width, thickness));
    ctx.restore();
}

// CSS counts 96 pixels and 72 points to the inch, so 12pt becomes 16px.
int HtmlContainer::pt_to_px(int pt) const { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
int HtmlContainer::get_default_font_size() const { return kDefaultFontSize; }
const litehtml::tchar_t* HtmlContainer::get_default_font_name() const { return kDefaultFontName; }

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    if (!hdc) return;
    auto& ctx = *reinterpret_cast<gfx::Context*>(hdc);
    beginDrawing(ctx);
    const gfx::Rect r = rectOf(marker.pos);
    ctx.setFillColor(colorOf(marker.color));
    ctx.setStrokeColor(colorOf(marker.color));
    // A marker with an image never falls back to a bullet: if the image cannot be had, nothing is
    // drawn.
    if (!marker.image.empty()) {
        if (gfx::Image image = imageFor(marker.image, marker.baseurl)) ctx.drawImage(image, r.origin);
        ctx.restore();
        return;
    }
    switch (marker.marker_type) {
        case litehtml::list_style_type_none: break;
        case litehtml::list_style_type_disc: ctx.fillEllipseInRect(r); break;
        case litehtml::list_style_type_circle:
            ctx.setLineWidth(1);
            ctx.beginPath();
            // The stroke is one unit wide and centred on its path, so half a unit of inset keeps
            // the ring inside the box.
            ctx.addEllipseInRect(r.insetBy(0.5, 0.5));
            ctx.strokePath();
            break;
        case litehtml::list_style_type_square: ctx.fillRect(r); break;
        default: {
            // Numbered markers: the number and a full stop, ending at the marker's box.
            const FontEntry* f = font(marker.font);
            const gfx::Font face = f ? f->font : gfx::Font{};
            const std::string text = std::to_string(marker.index) + ".";
            const double width = gfx::defaultTextMetrics().measureLine(text, face).width;
            // Without a valid font handle, a default face is used and its line height is taken as
            // 1.2 times the size.
            const double lineHeight = f ? f->metrics.height : face.size * 1.2;
            ctx.drawText(text, gfx::Point(r.maxX() - width, r.midY() - lineHeight / 2), face);
            break;
        }
    }
    ctx.restore();
}

// Loading finishes before this returns and the result waits in the cache for get_image_size and
// painting, so the engine's redraw flag has no use here.
void HtmlContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    if (src) imageFor(src, baseurl);
}

void HtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
    const gfx::Image image = src ? imageFor(src, baseurl) : gfx::Image();
    sz.width = static_cast<int>(std::lround(image.size().width));
    sz.height = static_cast<int>(std::lround(image.size().height));
}

// Paints colour first, then the image over it, both inside one clip shape that the final restore
// removes.
void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    if (!hdc) return;
    auto& ctx = *reinterpret_cast<gfx::Context*>(hdc);
    beginDrawing(ctx);
    const gfx::Rect box = rectOf(bg.clip_box);
    const auto& r = bg.border_radius;
    // One radius serves all four corners, namely the largest of the eight given.
    const double radius = std::max({r.top_left_x, r.top_right_x, r.bottom_left_x, r.bottom_right_x, 0});
    ctx.beginPath();
    if (radius > 0)
        ctx.addRoundedRect(box, radius);
    else
        ctx.addRect(box);
    ctx.clip();
    if (bg.color.alpha > 0) {
        ctx.setFillColor(colorOf(bg.color));
        ctx.fillRect(box);
    }
    if (!bg.image.empty()) {
        const gfx::Image image = imageFor(bg.image, bg.baseurl.c_str());
        // A positive size from the engine overrides the image's natural size, separately for width
        // and height.
        const double w = bg.image_size.width > 0 ? bg.image_size.width : image.size().width;
        const double h = bg.image_size.height > 0 ? bg.image_size.height : image.size().height;
        // Tiles under one pixel are refused; this keeps the divisions below away from zero and the
        // loops finite.
        if (image && w >= 1 && h >= 1) {
            const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                                 bg.repeat == litehtml::background_repeat_repeat_x;
            const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                                 bg.repeat == litehtml::background_repeat_repeat_y;
            // Tiles start where the image is placed and reach back to the box's edge.
            double x0 = bg.position_x, y0 = bg.position_y;
            // Shifts the start by whole tiles until it lies at or less than one tile before the
            // box's edge, keeping the pattern's phase. With position 50, edge 10 and width 30,
            // ceil(40/30) is 2 and the start becomes -10. A start left of the edge moves right
            // instead: -50 becomes 10.
            if (repeatX) x0 -= std::ceil((x0 - box.minX()) / w) * w;
            if (repeatY) y0 -= std::ceil((y0 - box.minY()) / h) * h;
            // Without repetition the range is one pixel long, and as tiles are at least that wide
            // the loop runs exactly once.
            const double x1 = repeatX ? box.maxX() : x0 + 1;
            const double y1 = repeatY ? box.maxY() : y0 + 1;
            // Counted before anything is drawn: 5 by 5 tiles starting at the edge of a 1000 by
            // 1000 box make 40000, over the limit, so only the placed image is drawn.
            const long tiles = static_cast<long>(std::ceil((x1 - x0) / w) * std::ceil((y1 - y0) / h));
            if (tiles > kMaxTiles) {
                ctx.drawImage(image, gfx::Rect(bg.position_x, bg.position_y, w, h));
            } else {
                for (double y = y0; y < y1; y += h)
                    for (double x = x0; x < x1; x += w) ctx.drawImage(image, gfx::Rect(x, y, w, h));
            }
        }
    }
    ctx.restore();
}

// Four visible sides of equal width and colour with a radius are stroked as one rounded outline.
// In other cases each side is filled as its own band, and the radius plays no part.
void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool) {
    if (!hdc) return;
    auto& ctx = *reinterpret_cast<gfx::Context*>(hdc);
    const gfx::Rect b = rectOf(draw_pos);
    auto visible = [](const litehtml::border& side) {
        return side.width > 0 && side.style != litehtml::border_style_none &&
               side.style != litehtml::border_style_hidden && side.color.alpha > 0;
    };
    beginDrawing(ctx);
    const auto& r = borders.radius;
    const double radius = std::max({r.top_left_x, r.top_right_x, r.bottom_left_x, r.bottom_right_x, 0});
    const auto& t = borders.top;
    const bool uniform = visible(t) && t.width == borders.left.width && t.width == borders.right.width &&
                         t.width == borders.bottom.width && visible(borders.left) && visible(borders.right) &&
                         visible(borders.bottom) && colorOf(t.color) == colorOf(borders.left.color) &&
                         colorOf(t.color) == colorOf(borders.right.color) &&
                         colorOf(t.color) == colorOf(borders.bottom.color);
    if (uniform && radius > 0) {
        ctx.setStrokeColor(colorOf(t.color));
        ctx.setLineWidth(t.width);
        ctx.beginPath();
        // The stroke straddles its path, so the path moves in by half the width and the radius
        // shrinks equally: width 4 and radius 10 give an inset of 2 and a radius of 8.
        ctx.addRoundedRect(b.insetBy(t.width / 2.0, t.width / 2.0), std::max(0.0, radius - t.width / 2.0));
        ctx.strokePath();
        ctx.restore();
        return;
    }
    // Each side as a band with mitred corners, so colours meet on the diagonal.
    const double l = visible(borders.left) ? borders.left.width : 0;
    const double rt = visible(borders.right) ? borders.right.width : 0;
    const double tp = visible(borders.top) ? borders.top.width : 0;
    const double bt = visible(borders.bottom) ? borders.bottom.width : 0;
    auto band = [&](const litehtml::border& side, std::initializer_list<gfx::Point> corners) {
        if (!visible(side)) return;
        ctx.setFillColor(colorOf(side.color));
        ctx.beginPath();
        bool first = true;
        for (const auto& p : corners) {
            if (first)
                ctx.moveTo(p);
            else
                ctx.lineTo(p);
            first = false;
        }
        ctx.closePath();
        ctx.fillPath();
    };
    // Outer edge first, then back along the inner edge. For a 100 by 50 box at the origin with a
    // top of 4 and sides of 2, the corners are (0,0), (100,0), (98,4) and (2,4).
    band(borders.top, {{b.minX(), b.minY()}, {b.maxX(), b.minY()}, {b.maxX() - rt, b.minY() + tp}, {b.minX() + l, b.minY() + tp}});
    band(borders.bottom, {{b.minX(), b.maxY()}, {b.maxX(), b.maxY()}, {b.maxX() - rt, b.maxY() - bt}, {b.minX() + l, b.maxY() - bt}});
    band(borders.left, {{b.minX(), b.minY()}, {b.minX() + l, b.minY() + tp}, {b.minX() + l, b.maxY() - bt}, {b.minX(), b.maxY()}});
    band(borders.right, {{b.maxX(), b.minY()}, {b.maxX() - rt, b.minY() + tp}, {b.maxX() - rt, b.maxY() - bt}, {b.maxX(), b.maxY()}});
    ctx.restore();
}

void HtmlContainer::set_caption(const litehtml::tchar_t* caption) { caption_ = caption ? caption : ""; }

// A relative base resolves against the address already held, so setBaseUrl should come before the
// document is parsed. Null or empty leaves the address alone.
void HtmlContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url && *base_url) baseUrl_ = resolveUrl(baseUrl_, base_url);
}

void HtmlContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

// Resolved against the base held at the time of the click; without a handler the click is dropped.
void HtmlContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    if (url && onAnchor_) onAnchor_(resolveUrl(baseUrl_, url));
}

void HtmlContainer::set_cursor(const litehtml::tchar_t*) {}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // Letters outside ASCII keep their case: the engine hands over UTF-8 bytes.
    auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    switch (tt) {
        case litehtml::text_transform_uppercase:
            for (char& c : text) c = upper(c);
            break;
        case litehtml::text_transform_lowercase:
            for (char& c : text) c = lower(c);
            break;
        case litehtml::text_transform_capitalize:
            // Only the first byte is raised; the rest of the string stays as it came.
            if (!text.empty()) text[0] = upper(text[0]);
            break;
        default: break;
    }
}

// On entry baseurl is the address the reference is relative to; on return it is this sheet's own
// address, so references inside the sheet resolve from there. The text is cleared first, so an
// unreadable sheet counts as empty.
void HtmlContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
    const std::string resolved = resolve(url, baseurl.c_str());
    text.clear();
    if (auto path = filePathFromUrl(resolved))
        if (auto css = foundation::readFileText(*path)) text = *css;
    baseurl = resolved;
}

void HtmlContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                             bool valid_y) {
    // An axis the engine marks as not valid must not limit drawing, so it gets a span from -1e7 to
    // 1e7. Corner radii are ignored, and the clip is a plain rectangle.
    constexpr double kFar = 1e7;
    gfx::Rect clip = rectOf(pos);
    if (!valid_x) clip = gfx::Rect(-kFar, clip.y(), 2 * kFar, clip.height());
    if (!valid_y) clip = gfx::Rect(clip.x(), -kFar, clip.width(), 2 * kFar);
    clips_.push_back(clip);
}

// Undoes the latest set_clip, and does nothing when no clip is left.
void HtmlContainer::del_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

void HtmlContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

std::shared_ptr<litehtml::element> HtmlContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>&) {
    return nullptr;  // the engine's own elements
}

// Width and height follow setViewport, while the device size stays fixed whatever the viewport.
// The resolution agrees with the 96 pixels per inch in pt_to_px.
void HtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = viewportWidth_;
    media.height = viewportHeight_;
    media.device_width = 320;
    media.device_height = 480;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture = "";
}

}  // namespace services::detail
