#include "pango_text.h"
#include "leak_anchor.h"

#include <list>
#include <string>
#include <unordered_map>

namespace gfx::pango_text {

namespace {

constexpr size_t kLayoutCacheSize = 2048;

std::string fontKey(const Font& font) {
    std::string key = font.family;
    key += '|';
    key += std::to_string(font.size);
    key += font.bold ? 'B' : '-';
    key += font.italic ? 'I' : '-';
    return key;
}

struct FontEntry {
    PangoFontDescription* description = nullptr;
    FontMetrics metrics;
    bool hasMetrics = false;
};

struct LayoutEntry {
    PangoLayout* layout;
    std::list<std::string>::iterator age;
};

struct State {
    PangoContext* context = nullptr;
    std::unordered_map<std::string, FontEntry> fonts;
    std::unordered_map<std::string, LayoutEntry> layouts;
    std::list<std::string> ages;  // most recently used first

    State() {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        context = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(context, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        // Unhinted metrics keep widths the same at 1x and 2x; glyph outlines
        // still get a light hinting at the device resolution.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }
    ~State() {
        for (auto& [key, entry] : layouts) g_object_unref(entry.layout);
        for (auto& [key, entry] : fonts) pango_font_description_free(entry.description);
        g_object_unref(context);
    }

    FontEntry& font(const Font& f) {
        auto [it, inserted] = fonts.try_emplace(fontKey(f));
        if (inserted) {
            PangoFontDescription* d = pango_font_description_new();
            pango_font_description_set_family(d, f.family.c_str());
            pango_font_description_set_absolute_size(d, std::max(f.size, 0.5) * PANGO_SCALE);
            pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
            it->second.description = d;
        }
        return it->second;
    }
};

State& state() {
    // One per thread: Pango objects must not be shared between threads.
    static thread_local State s;
    return s;
}

// Pango wants valid UTF-8; replace stray bytes rather than drop the text.
std::string validUtf8(std::string_view text) {
    std::string out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const gchar* bad = nullptr;
        if (g_utf8_validate(p, end - p, &bad)) {
            out.append(p, end);
            break;
        }
        out.append(p, bad);
        out += "\uFFFD";
        p = bad + 1;
    }
    return out;
}

}  // namespace

PangoContext* context() { return state().context; }

const PangoFontDescription* description(const Font& font) { return state().font(font).description; }

PangoLayout* layout(std::string_view utf8, const Font& font) {
    State& s = state();
    std::string key = fontKey(font);
    key += '\n';
    key.append(utf8);
    if (auto it = s.layouts.find(key); it != s.layouts.end()) {
        s.ages.splice(s.ages.begin(), s.ages, it->second.age);
        return it->second.layout;
    }
    PangoLayout* layout = pango_layout_new(s.context);
    pango_layout_set_font_description(layout, s.font(font).description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    std::string text = validUtf8(utf8);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    if (s.layouts.size() >= kLayoutCacheSize) {
        auto oldest = s.layouts.find(s.ages.back());
        g_object_unref(oldest->second.layout);
        s.layouts.erase(oldest);
        s.ages.pop_back();
    }
    s.ages.push_front(key);
    s.layouts.emplace(std::move(key), LayoutEntry{layout, s.ages.begin()});
    return layout;
}

double lineWidth(std::string_view utf8, const Font& font) {
    if (utf8.empty()) return 0;
    PangoRectangle logical;
    pango_layout_get_extents(layout(utf8, font), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

FontMetrics fontMetrics(const Font& font) {
    FontEntry& entry = state().font(font);
    if (!entry.hasMetrics) {
        PangoFontMetrics* m = pango_context_get_metrics(state().context, entry.description, nullptr);
        entry.metrics.ascent = static_cast<double>(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
        entry.metrics.descent = static_cast<double>(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
        entry.metrics.lineHeight = entry.metrics.ascent + entry.metrics.descent;
        pango_font_metrics_unref(m);
        entry.hasMetrics = true;
    }
    return entry.metrics;
}

namespace {
// Puts the layout's baseline where the font's ascent says, whatever fallback
// fonts the line pulled in, so lines of one font share one baseline.
Point layoutOrigin(PangoLayout* l, const Font& font, Point topLeft) {
    double baseline = static_cast<double>(pango_layout_get_baseline(l)) / PANGO_SCALE;
    return {topLeft.x, topLeft.y + fontMetrics(font).ascent - baseline};
}
}  // namespace

void showLine(cairo_t* cr, std::string_view utf8, const Font& font, Point topLeft) {
    if (utf8.empty()) return;
    PangoLayout* l = layout(utf8, font);
    Point origin = layoutOrigin(l, font, topLeft);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, l);
}

Rect inkRect(std::string_view utf8, const Font& font, Point topLeft) {
    if (utf8.empty()) return Rect(topLeft.x, topLeft.y, 0, 0);
    PangoLayout* l = layout(utf8, font);
    Point origin = layoutOrigin(l, font, topLeft);
    PangoRectangle ink;
    pango_layout_get_extents(l, &ink, nullptr);
    return Rect(origin.x + static_cast<double>(ink.x) / PANGO_SCALE, origin.y + static_cast<double>(ink.y) / PANGO_SCALE,
                static_cast<double>(ink.width) / PANGO_SCALE, static_cast<double>(ink.height) / PANGO_SCALE);
}

void appendLinePath(cairo_t* cr, std::string_view utf8, const Font& font, Point topLeft) {
    if (utf8.empty()) return;
    PangoLayout* l = layout(utf8, font);
    Point origin = layoutOrigin(l, font, topLeft);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_layout_path(cr, l);
}

}  // namespace gfx::pango_text
