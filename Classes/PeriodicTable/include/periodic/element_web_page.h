// The element's outside pages: its encyclopedia article, its page on an
// element-information site and its page on a video site, picked with a
// segmented control at the bottom. Web addresses go to the desktop's
// browser (the web view shows a notice); the information and video sites
// come from server.plist's ElementInfoURLTemplate and ElementVideoURLTemplate,
// and an empty template turns its segment off.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "periodic/element_data.h"
#include "services/web_view.h"
#include "ui/view_controller.h"

namespace ui {
class ActivityIndicator;
class BarButtonItem;
class SegmentedControl;
class Toolbar;
class Label;
}  // namespace ui

// Percent-escapes what can never stand in an address (blanks, control
// characters, bytes beyond ASCII), leaving "%" and everything else as it is,
// so an address that is already escaped is handed over unchanged.
std::string EscapeForAddress(std::string_view address);
// The template with "{name}" replaced by the lower-case name, escaped once as
// a path segment; empty when the template is.
std::string ElementInfoAddress(std::string_view urlTemplate, std::string_view name);
// The template with "{number}" replaced by the three-digit atomic number.
std::string ElementVideoAddress(std::string_view urlTemplate, std::int64_t atomicNumber);

class ZRPTElementInfoWebViewController : public ui::ViewController, public services::WebViewDelegate {
public:
    enum Segment { kSegmentEncyclopedia = 0, kSegmentElementInfo = 1, kSegmentVideos = 2 };

    explicit ZRPTElementInfoWebViewController(std::optional<ElementDictionary> element = std::nullopt);
    ~ZRPTElementInfoWebViewController() override;

    void setElementInfo(const ElementDictionary& element);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return ui::kInterfaceOrientationMaskAll; }
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

    // The address of a segment for the kept element (empty: none).
    std::string addressForSegment(int segment) const;
    void segmentAction();
    // Escapes, asks the web view to load and starts the indicator.
    void displayWebURL(const std::string& address);
    void done();

    void webViewDidFinishLoad(services::WebView& webView) override;
    void didFailLoadWithError(services::WebView& webView, const std::string& error) override;

    services::WebView* webView() const { return webDisplayURL_.get(); }
    ui::ActivityIndicator* indicator() const { return indicator_.get(); }
    ui::SegmentedControl* segmentedControl() const { return segmentedControl_.get(); }
    ui::Toolbar* toolbar() const { return toolbar_.get(); }

private:
    void applySegmentStates();
    void showNotice(const std::string& text);
    // What the page offers for this element in this copy: the sources to
    // pick, and why a greyed one is greyed.
    std::string openingNotice() const;

    std::optional<ElementDictionary> dictElementInfo_;
    std::shared_ptr<services::WebView> webDisplayURL_;
    std::shared_ptr<ui::ActivityIndicator> indicator_;
    std::shared_ptr<ui::Toolbar> toolbar_;
    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::shared_ptr<ui::BarButtonItem> segmentItem_;
};
