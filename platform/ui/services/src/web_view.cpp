/*
 * Shows HTML, text and picture files in a scrolling view laid out by litehtml, and passes other
 * addresses to the desktop. The load methods store the address and queue work through startLoad;
 * that work builds a page with showDocument and ends in finish or fail, which tell the delegate. A
 * shared generation counter marks each load, so queued work and late answers are dropped once the
 * load is stopped or replaced or the view is gone. Touches, the wheel and animations move one
 * clamped offset in view points, and a second counter stops a running animation.
 */
#include "services/web_view.h"

#include <algorithm>
#include <cmath>

#include "foundation/file_system.h"
#include "foundation/run_loop.h"
#include "html_container.h"
#include "services/url_resolve.h"
#include "services/url_service.h"
#include "ui/animation.h"

namespace services {

namespace {

// A drag shorter than this is a tap.
constexpr double kTapSlop = 5;
// A released page coasts for the speed times this many seconds.
constexpr double kCoastSeconds = 0.3;
// Longest address shown in full on a notice.
constexpr size_t kShownUrlLength = 60;

// Extensions are in lower case with their dot, as lowerExtension returns them; a file that matches
// none is shown as HTML.
struct Kind {
    std::string_view extension;
    enum { Html, Picture, Text } kind;
};
constexpr Kind kKinds[] = {
    {".html", Kind::Html}, {".htm", Kind::Html},     {".xhtml", Kind::Html}, {".png", Kind::Picture},
    {".jpg", Kind::Picture}, {".jpeg", Kind::Picture}, {".txt", Kind::Text},
};

// Single quotes pass unchanged, so use the result in text or in double-quoted attributes, as the
// pages below do.
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

// The document keeps a pointer to the container, so a page stays at one place on the heap and is
// replaced whole.
struct WebView::Page {
    detail::HtmlContainer container;
    std::shared_ptr<litehtml::document> document;  // declared after its container, so it goes first
};

WebView::WebView(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    setClipsToBounds(true);
}

// A callback may hold the counter alive while the delegate destroys the view; the changed number
// makes it return before it touches the view again.
WebView::~WebView() { ++*generation_; }

std::string WebView::title() const { return page_ ? page_->container.caption() : std::string(); }

void WebView::startLoad(std::function<void()> work) {
    const int generation = ++*generation_;
    loading_ = true;
    // Copied before the move below, so that reload can run the same work again; a file is then
    // read afresh.
    reloadWork_ = work;
    std::weak_ptr<int> alive = generation_;
    foundation::RunLoop::main().post([this, alive, generation, work = std::move(work)] {
        auto g = alive.lock();
        if (!g || *g != generation) return;
        if (delegate_) delegate_->webViewDidStartLoad(*this);
        if (*g != generation) return;  // the delegate started another load
        work();
    });
}

void WebView::loadHTMLString(std::string html, std::string baseUrl) {
    url_ = baseUrl;
    startLoad([this, html = std::move(html), baseUrl = std::move(baseUrl)] {
        showDocument(html, baseUrl);
        finish();
    });
}

void WebView::loadRequest(const std::string& url) {
    url_ = url;
    // A file path or file URL is shown here, text without a scheme fails, and anything else goes
    // to the desktop. The three routes report from queued work, so the delegate is not called from
    // inside loadRequest.
    if (auto path = filePathFromUrl(url)) {
        startLoad([this, url, path = *path] {
            auto text = foundation::readFileText(path);
            if (!text) {
                fail("cannot read " + path);
                return;
            }
            const std::string ext = lowerExtension(path);
            const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                            [&](const Kind& k) { return k.extension == ext; });
            if (kind == std::end(kKinds) || kind->kind == Kind::Html)
                showDocument(*text, url);
            else if (kind->kind == Kind::Picture)
                showDocument("<html><body style=\"margin:0\"><img src=\"" + escapeHtml(url) + "\"></body></html>", url);
            else
                showDocument("<html><body><pre>" + escapeHtml(*text) + "</pre></body></html>", url);
            finish();
        });
        return;
    }
    if (urlScheme(url).empty()) {
        startLoad([this, url] { fail("not a URL: " + url); });
        return;
    }
    startLoad([this, url] { openOutside(url); });
}

void WebView::stopLoading() {
    if (!loading_) return;
    // Cancels queued work and a pending answer from the desktop. The delegate is not told, and the
    // page on screen stays.
    ++*generation_;
    loading_ = false;
}

void WebView::reload() {
    if (reloadWork_) startLoad(reloadWork_);
}

void WebView::openOutside(const std::string& url) {
    const bool mail = urlScheme(url) == "mailto";
    std::string shown = url.size() > kShownUrlLength ? url.substr(0, kShownUrlLength) + "\u2026" : url;
    // The notice goes up before the answer is known; a refusal replaces it through couldNot.
    showNotice(mail ? "Opened in your mail program" : "Opened in your web browser", shown);
    const int generation = *generation_;
    std::weak_ptr<int> alive = generation_;
    auto couldNot = [this, url, shown] {
        showNotice("This page could not be opened", shown);
        fail("no program on this desktop opens " + url);
    };
    const bool handedOver = UrlService::openURL(url, [this, alive, generation, couldNot](bool opened) {
        auto g = alive.lock();
        if (!g || *g != generation) return;
        if (opened)
            finish();
        else
            couldNot();
    });
    // A false return and a later false answer end the same way. Until an answer comes, the view
    // still counts as loading.
    if (!handedOver) couldNot();
}

// The notice stands on whatever the page behind the web view shows (a dark
// page leaves a transparent web view dark), so it brings its own light card:
// #333 and #555 on white read at 12.6:1 and 7.5:1.
void WebView::showNotice(const std::string& heading, const std::string& detail) {
    showDocument("<html><body style=\"margin:0; text-align:center; font-family:Helvetica; color:#333\">"
                 "<div style=\"padding:48px 16px 0 16px\">"
                 "<div style=\"background-color:#fff; border:1px solid #ccc; border-radius:8px; padding:12px\">"
                 "<div style=\"font-size:17px; font-weight:bold\">" + escapeHtml(heading) + "</div>"
                 "<div style=\"font-size:13px; color:#555; margin-top:8px\">" + escapeHtml(detail) + "</div>"
                 "</div></div></body></html>",
                 {});
}

void WebView::showDocument(const std::string& html, const std::string& baseUrl) {
    page_ = std::make_unique<Page>();
    // The base and the link handler are set before the document is made, because litehtml calls
    // the container while it parses.
    page_->container.setBaseUrl(baseUrl);
    page_->container.setAnchorHandler([this](const std::string& target) { followLink(target); });
    page_->document = litehtml::document::createFromUTF8(html.c_str(), &page_->container, &detail::htmlContext());
    offset_ = ui::Point();
    laidOutWidth_ = -1;
    relayout();
}

void WebView::finish() {
    // Cleared before the delegate is called, which may start another load from there and set it
    // again.
    loading_ = false;
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
}

void WebView::fail(const std::string& error) {
    loading_ = false;
    if (delegate_) delegate_->didFailLoadWithError(*this, error);
}

void WebView::setScalesPageToFit(bool on) {
    if (on == scalesPageToFit_) return;
    scalesPageToFit_ = on;
    relayout();
}

void WebView::relayout() {
    setNeedsDisplay();
    if (!page_ || !page_->document) return;
    const double width = std::max(1.0, bounds().width());
    // The viewport must be set before media_changed, which tests the page's media queries against
    // it, and both come before render.
    page_->container.setViewport(static_cast<int>(width), static_cast<int>(bounds().height()));
    page_->document->media_changed();
    page_->document->render(static_cast<int>(width));
    const double pageWidth = page_->document->width();
    // A 640-wide page in a 320-wide view is drawn at 0.5; a narrower page is not enlarged.
    scale_ = scalesPageToFit_ && pageWidth > width ? width / pageWidth : 1;
    laidOutWidth_ = width;
    // Clamped last, because the limits depend on the new scale and page size.
    offset_ = clampedOffset(offset_);
}

ui::Size WebView::contentSize() const {
    if (!page_ || !page_->document) return {};
    return {std::max(bounds().width(), page_->document->width() * scale_), page_->document->height() * scale_};
}

ui::Point WebView::clampedOffset(ui::Point offset) const {
    const ui::Size content = contentSize();
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow: a
    // page 1000 high in a 400-high view scrolls from 0 to 600, one 200 high stays at 0.
    return {std::clamp(offset.x, 0.0, std::max(0.0, content.width - bounds().width())),
            std::clamp(offset.y, 0.0, std::max(0.0, content.height - bounds().height()))};
}

void WebView::setContentOffset(ui::Point offset, bool animated) {
    const ui::Point to = clampedOffset(offset);
    if (animated) {
        scrollTo(to, 0.3);
        return;
    }
    // Stops a running scroll animation, whose next step would overwrite the offset.
    ++scrollGeneration_;
    offset_ = to;
    setNeedsDisplay();
}

bool WebView::wheelTurned(ui::Point, ui::Point delta) {
    const ui::Point to = clampedOffset(offset_ + delta);
    if (to == offset_) return false;
    setContentOffset(to);
    return true;
}

// Moves from where the page stands now: from 100 to 200 the offset is 150 at p = 0.5. The view
// must be owned by a shared_ptr, as otherwise weak is expired from the start and the steps do
// nothing.
void WebView::scrollTo(ui::Point target, double seconds) {
    const int generation = ++scrollGeneration_;
    const ui::Point from = offset_;
    std::weak_ptr<View> weak = weak_from_this();
    ui::Animator::shared().addCustom(this, seconds, ui::AnimationCurve::EaseOut,
                                     [this, weak, generation, from, target](double p) {
                                         if (weak.expired() || generation != scrollGeneration_) return;
                                         offset_ = from + (target - from) * p;
                                         setNeedsDisplay();
                                     });
}

void WebView::followLink(const std::string& target) {
    // Set even for links that change nothing, so followLinkAt can report that the tap hit one.
    linkFollowed_ = true;
    // A link to a place within this very page changes nothing here.
    const auto hash = target.find('#');
    if (hash != std::string::npos && page_ && target.substr(0, hash) == page_->container.baseUrl()) return;
    // Pages of the bundle open here; the web and mail go to the desktop's
    // programs while this page stays.
    if (filePathFromUrl(target))
        loadRequest(target);
    else
        UrlService::openURL(target);
}

bool WebView::followLinkAt(ui::Point point) {
    if (!page_ || !page_->document) return false;
    // Undoes the transform of draw: y 100 with offset 50 at scale 0.5 is 300 on the page.
    const int x = static_cast<int>((point.x + offset_.x) / scale_);
    const int y = static_cast<int>((point.y + offset_.y) / scale_);
    linkFollowed_ = false;
    litehtml::position::vector redraw;
    auto document = page_->document;  // a followed link may replace the page later, never now
    // litehtml clicks the element last hovered, so the move must come before the press. The
    // release runs the anchor handler, and with it followLink, before the call returns; that is
    // how linkFollowed_ gets its value.
    document->on_mouse_over(x, y, x, y, redraw);
    document->on_lbutton_down(x, y, x, y, redraw);
    document->on_lbutton_up(x, y, x, y, redraw);
    document->on_mouse_leave(redraw);
    setNeedsDisplay();
    return linkFollowed_;
}

void WebView::layoutSubviews() {
    if (bounds().width() != laidOutWidth_) relayout();
}

void WebView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    if (!page_ || !page_->document) return;
    ctx.save();
    // The shift comes before the scaling because offset_ is in view points, not page units.
    ctx.translate(-offset_.x, -offset_.y);
    ctx.scaleBy(scale_, scale_);
    // The dirty area is taken back into page units. Rounding the corner down can lose almost one
    // unit at the far edge, which the added 2 covers: for 10 units from 0.5 the clip runs from 0
    // to 12.
    const litehtml::position clip(static_cast<int>(std::floor((dirty.minX() + offset_.x) / scale_)),
                                  static_cast<int>(std::floor((dirty.minY() + offset_.y) / scale_)),
                                  static_cast<int>(std::ceil(dirty.width() / scale_)) + 2,
                                  static_cast<int>(std::ceil(dirty.height() / scale_)) + 2);
    page_->document->draw(detail::HtmlContainer::handleFor(ctx), 0, 0, &clip);
    ctx.restore();
}

// ---- touches ----------------------------------------------------------------

void WebView::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    const auto& touch = *touches.front();
    touchStart_ = touch.locationInView(this);
    offsetAtTouch_ = offset_;
    dragged_ = false;
    velocity_ = ui::Point();
    lastMoveTime_ = touch.timestamp();
    ++scrollGeneration_;  // a coasting page stops under the finger
}

void WebView::touchesMoved(const ui::TouchList& touches, const ui::Event&) {
    const auto& touch = *touches.front();
    const ui::Point p = touch.locationInView(this);
    if (!dragged_ && std::hypot(p.x - touchStart_.x, p.y - touchStart_.y) < kTapSlop) return;
    dragged_ = true;
    const ui::Point before = offset_;
    // Counted from the start of the touch, not from the last move, so clamping at an edge adds up
    // no error.
    offset_ = clampedOffset(offsetAtTouch_ - (p - touchStart_));
    const double dt = touch.timestamp() - lastMoveTime_;
    // Two moves with one timestamp keep the earlier speed instead of dividing by zero. As the
    // offsets are clamped, pushing against an edge gives a speed of 0.
    if (dt > 0) velocity_ = (offset_ - before) * (1 / dt);
    lastMoveTime_ = touch.timestamp();
    setNeedsDisplay();
}

void WebView::touchesEnded(const ui::TouchList& touches, const ui::Event&) {
    const auto& touch = *touches.front();
    if (!dragged_) {
        followLinkAt(touch.locationInView(this));
        return;
    }
    // A finger that rested before lifting lets the page stop where it is.
    if (touch.timestamp() - lastMoveTime_ > 0.1) return;
    // At 1000 points a second the page aims 300 points further, or less where it ends sooner.
    const ui::Point target = clampedOffset(offset_ + velocity_ * kCoastSeconds);
    if (target != offset_) scrollTo(target, 0.5);
}

// The page stays where the drag left it, with no tap and no coasting.
void WebView::touchesCancelled(const ui::TouchList&, const ui::Event&) {}

}  // namespace services
