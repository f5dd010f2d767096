// What the HTML layout engine asks of its host: fonts and text through our
// drawing layer, images from files and data: URLs, backgrounds, borders,
// list markers, clipping, and where links and style sheets point.
#pragma once

#include <litehtml.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/image.h"

namespace services::detail {

class HtmlContainer final : public litehtml::document_container {
public:
    HtmlContainer();
    ~HtmlContainer();

    // The document's address, against which its references resolve.
    void setBaseUrl(std::string url) { baseUrl_ = std::move(url); }
    const std::string& baseUrl() const { return baseUrl_; }
    void setViewport(int width, int height);
    const std::string& caption() const { return caption_; }
    // Called with the resolved address of a followed link.
    void setAnchorHandler(std::function<void(const std::string&)> handler) { onAnchor_ = std::move(handler); }

    // The gfx::Context to draw into, as the engine's device handle.
    static litehtml::uint_ptr handleFor(gfx::Context& ctx) { return reinterpret_cast<litehtml::uint_ptr>(&ctx); }
    // The installed family for a CSS font-family list.
    static std::string familyFor(std::string_view cssFamilies);
    // A decoded image for an address (resolved against the base), or a null image.
    gfx::Image imageFor(const std::string& src, const char* baseUrl);

    // ---- the engine's questions ----
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct FontEntry {
        gfx::Font font;
        unsigned decoration = 0;
        litehtml::font_metrics metrics;
    };
    const FontEntry* font(litehtml::uint_ptr handle) const;
    // Saves the state and applies the clips the engine asked for.
    void beginDrawing(gfx::Context& ctx) const;
    std::string resolve(const std::string& src, const char* baseUrl) const;

    std::string baseUrl_;
    std::string caption_;
    int viewportWidth_ = 320;
    int viewportHeight_ = 480;
    std::vector<FontEntry> fonts_;  // handle = index + 1
    std::map<std::string, gfx::Image> images_;
    std::vector<gfx::Rect> clips_;
    std::function<void(const std::string&)> onAnchor_;
};

// The stylesheet every document starts from, parsed once.
litehtml::context& htmlContext();

}  // namespace services::detail
