// Shows an HTML page: help texts, comment pages and reference pages of the
// bundle, laid out by litehtml and drawn through our drawing layer.
//
//   auto web = std::make_shared<services::WebView>(ui::Rect(0, 0, 320, 415));
//   web->setDelegate(this);
//   web->loadHTMLString(*foundation::readFileText(help), services::fileUrlFromPath(help));
//   web->loadRequest(services::fileUrlFromPath(resource + "/TeXTutorial.html"));
//
// Loading finishes on a later turn of the run loop, with webViewDidStartLoad
// and then webViewDidFinishLoad (or didFailLoadWithError). Relative images,
// style sheets and links resolve against the base URL. A web address (http,
// https) or a mail link given to loadRequest goes to the desktop's own
// browser or mail program through the URL service; the view then shows a
// short notice, and a failure to hand it over is reported to the delegate.
// A tapped link to a file opens here; a tapped web or mail link goes to the
// desktop and the page stays.
//
// The page scrolls with a finger; scalesPageToFit shrinks a page wider than
// the view to its width. A view with a clear background and opaque off shows
// a page without a background of its own over what lies beneath.
#pragma once

#include <memory>
#include <string>

#include "ui/view.h"

namespace services {

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
    virtual void didFailLoadWithError(WebView& webView, const std::string& error) {
        (void)webView, (void)error;
    }
};

class WebView : public ui::View {
public:
    explicit WebView(const ui::Rect& frame = ui::Rect());
    ~WebView() override;

    WebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

    // `baseUrl`: a URL or an absolute path; relative references in the page
    // resolve against it.
    void loadHTMLString(std::string html, std::string baseUrl = {});
    // A file URL (HTML, a picture or plain text), or any other URL, which is
    // handed to the desktop.
    void loadRequest(const std::string& url);
    // Drops a load that has not finished; no delegate call follows for it.
    void stopLoading();
    void reload();
    bool isLoading() const { return loading_; }
    // The URL of the page shown (its base URL for a string).
    const std::string& url() const { return url_; }
    // The page's <title>.
    std::string title() const;

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on);
    // How much the page is shrunk (1 unless it was fitted to the width).
    double pageScale() const { return scale_; }

    // Scrolling, in view points.
    ui::Point contentOffset() const { return offset_; }
    void setContentOffset(ui::Point offset, bool animated = false);
    ui::Size contentSize() const;

    // Follows the link under a point of the view, as a tap there would.
    // False when there is no link.
    bool followLinkAt(ui::Point point);

    // The wheel scrolls the page as a drag would; false at its end.
    bool wheelTurned(ui::Point location, ui::Point delta) override;
    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    struct Page;
    void startLoad(std::function<void()> work);
    void showDocument(const std::string& html, const std::string& baseUrl);
    void showNotice(const std::string& heading, const std::string& detail);
    void openOutside(const std::string& url);
    void relayout();
    ui::Point clampedOffset(ui::Point offset) const;
    void finish();
    void fail(const std::string& error);
    void followLink(const std::string& target);
    void scrollTo(ui::Point target, double seconds);

    WebViewDelegate* delegate_ = nullptr;
    std::unique_ptr<Page> page_;
    std::string url_;
    std::function<void()> reloadWork_;
    bool loading_ = false;
    bool scalesPageToFit_ = false;
    double scale_ = 1;
    double laidOutWidth_ = -1;
    ui::Point offset_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);  // of loads
    int scrollGeneration_ = 0;  // of scroll animations: only the latest moves the page
    bool linkFollowed_ = false;

    // Dragging.
    ui::Point touchStart_;
    ui::Point offsetAtTouch_;
    bool dragged_ = false;
    double lastMoveTime_ = 0;
    ui::Point velocity_;
};

}  // namespace services
