/*
 * Offers web sources about one element on a page with a web view above and a toolbar of three
 * segments below. addressForSegment is the centre: it turns the stored element and the current
 * server settings into an address, and an empty address means that the source is not available.
 * That answer greys segments, shapes the opening notice and decides what a pick does. Each address
 * is escaped just before it is loaded, and the activity indicator runs from there until the load
 * ends, fails or the page is closed.
 */
#include "periodic/element_web_page.h"
#include "periodic/periodic_words.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "shell/language_manager.h"
#include "shell/server_config.h"
#include "ui/activity_indicator.h"
#include "ui/bar_button_item.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/screen.h"
#include "ui/segmented_control.h"
#include "ui/toolbar.h"

namespace {

// Indexed by the same segment number as addressForSegment, so the order must match
// kSegmentEncyclopedia, kSegmentElementInfo and kSegmentVideos.
const LanguageText kSegmentTitles[] = {{"kTextPT_Encyclopedia", "Periodic Table"},
                                       {"kTextPT_ElementInfo", "Periodic Table"},
                                       {"kTextPT_Videos", "Periodic Table"}};

std::string percentByte(unsigned char c) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%%%02X", c);
    return buffer;
}

// The search resumes after the inserted value, so a value that itself contains the placeholder is
// not expanded again. The placeholder must not be empty, or the search would match at every step
// and the loop would not end.
std::string replaced(std::string_view text, std::string_view placeholder, const std::string& value) {
    std::string out(text);
    for (std::string::size_type at = 0; (at = out.find(placeholder, at)) != std::string::npos; at += value.size())
        out.replace(at, placeholder.size(), value);
    return out;
}

// The page's root: the web view above, the toolbar with its segmented bar
// along the bottom, laid out from whatever size the screen gives it (a 568
// screen is taller, landscape wider and its bars lower).
class WebPageRoot : public ui::View {
public:
    using ui::View::View;
    std::shared_ptr<ui::View> web;
    std::shared_ptr<ui::Toolbar> toolbar;
    std::shared_ptr<ui::SegmentedControl> segments;

    // Recomputes each frame from the current bounds, so the sizes given in loadView are only
    // starting values. At 568 by 320 the bar is 32 high, the web view gets 288 and the segments
    // are floor(397.6) = 397 wide.
    void layoutSubviews() override {
        ui::View::layoutSubviews();
        if (!web || !toolbar || !segments) return;
        const ui::Rect b = bounds();
        const bool landscape = b.width() > b.height();
        const double barHeight = landscape ? 32 : 44;
        web->setFrame({0, 0, b.width(), b.height() - barHeight});
        toolbar->setFrame({0, b.height() - barHeight, b.width(), barHeight});
        // Centred between flexible spaces, so it never runs past the bar; in
        // portrait it takes the bar's whole width, so "Encyclopedia" shows whole.
        const double width = landscape ? std::floor(b.width() * 0.7) : b.width() - 2 * ui::Toolbar::kEdgeMargin;
        segments->setFrame({0, 0, width, landscape ? 22.0 : 34.0});
        toolbar->setNeedsLayout();
    }
};

}  // namespace

// A percent sign passes unchanged, so parts already escaped by ElementInfoAddress are not escaped
// twice. A space becomes %20, and the two bytes of é in UTF-8 become %C3%A9.
std::string EscapeForAddress(std::string_view address) {
    std::string out;
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>')
            out += percentByte(c);
        else
            out += ch;
    }
    return out;
}

// An empty template gives an empty address, which greys the segment. The name is put in lower
// case, so "Carbon" fills {name} as carbon, and a slash in it becomes %2F and stays inside the one
// segment.
std::string ElementInfoAddress(std::string_view urlTemplate, std::string_view name) {
    if (urlTemplate.empty()) return {};
    // The name becomes one path segment, each byte escaped once.
    std::string segment;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(ch)));
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            segment += static_cast<char>(c);
        else
            segment += percentByte(c);
    }
    return replaced(urlTemplate, "{name}", segment);
}

// The number is padded to three digits, so 6 fills {number} as 006 and 118 stays 118. The buffer
// has room for any 64-bit value with its sign and terminator.
std::string ElementVideoAddress(std::string_view urlTemplate, std::int64_t atomicNumber) {
    if (urlTemplate.empty()) return {};
    char number[24];
    std::snprintf(number, sizeof number, "%03lld", static_cast<long long>(atomicNumber));
    return replaced(urlTemplate, "{number}", number);
}

ZRPTElementInfoWebViewController::ZRPTElementInfoWebViewController(std::optional<ElementDictionary> element)
    : dictElementInfo_(std::move(element)) {}

// The view tree shares ownership of the web view, which can therefore outlive this controller;
// clearing the delegate keeps it from calling a destroyed object.
ZRPTElementInfoWebViewController::~ZRPTElementInfoWebViewController() {
    if (webDisplayURL_) webDisplayURL_->setDelegate(nullptr);
}

// May be called before the view is loaded: applySegmentStates then returns early and loadView sets
// the states itself. What the web view shows is not touched; the next viewDidAppear writes a
// notice for the new element.
void ZRPTElementInfoWebViewController::setElementInfo(const ElementDictionary& element) {
    dictElementInfo_ = element;
    setTitle(ElementName(element));
    navigationItem().setTitle(ElementName(element));
    applySegmentStates();
}

// An empty string is the one sign for "no source here", returned for a missing element, an empty
// template, or a segment number outside the three, such as -1 when none is selected. Server
// settings are read anew at each call.
std::string ZRPTElementInfoWebViewController::addressForSegment(int segment) const {
    if (!dictElementInfo_) return {};
    const ServerConfig servers = ServerConfig::current();
    switch (segment) {
    case kSegmentEncyclopedia:
        return dictElementInfo_->getString("wikiURL");
    case kSegmentElementInfo:
        return ElementInfoAddress(servers.elementInfoURLTemplate, dictElementInfo_->getString("name"));
    case kSegmentVideos:
        return ElementVideoAddress(servers.elementVideoURLTemplate, dictElementInfo_->getInt("atomicNumber"));
    default:
        return {};
    }
}

void ZRPTElementInfoWebViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto view = std::make_shared<WebPageRoot>(screen);
    view->setBackgroundColor(ui::Color::black());
    if (dictElementInfo_) {
        setTitle(ElementName(*dictElementInfo_));
        navigationItem().setTitle(ElementName(*dictElementInfo_));
    }
    indicator_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::White);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(indicator_));
    navigationItem().setLeftBarButtonItem(
        std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kDone", "More", "Done"),
                                            ui::BarButtonItemStyle::Done, [this](ui::BarButtonItem&) { done(); }));

    webDisplayURL_ = std::make_shared<services::WebView>(ui::Rect(0, 0, 320, 392));
    webDisplayURL_->setScalesPageToFit(true);
    webDisplayURL_->setBackgroundColor(ui::Color::clear());
    webDisplayURL_->setAlpha(1);
    webDisplayURL_->setOpaque(false);
    webDisplayURL_->setDelegate(this);
    view->addSubview(webDisplayURL_);

    toolbar_ = std::make_shared<ui::Toolbar>(ui::Rect(0, 392, 320, 44));
    toolbar_->setBarStyle(ui::BarStyle::Black);
    segmentedControl_ = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{LanguageManager::shared().getText(kSegmentTitles[0]),
                                 LanguageManager::shared().getText(kSegmentTitles[1]),
                                 LanguageManager::shared().getText(kSegmentTitles[2])});
    segmentedControl_->setMomentary(false);
    segmentedControl_->setStyle(ui::SegmentedControlStyle::Bar);
    segmentedControl_->setTintColor(ui::Color::white(0.3));
    segmentedControl_->setSelectedSegmentIndex(kSegmentEncyclopedia);
    segmentedControl_->addTarget(this, [this](ui::Control&, const ui::Event*) { segmentAction(); },
                                 ui::kControlEventValueChanged);
    segmentItem_ = std::make_shared<ui::BarButtonItem>(segmentedControl_);
    toolbar_->setItems({ui::BarButtonItem::flexibleSpace(), segmentItem_, ui::BarButtonItem::flexibleSpace()}, false);
    view->addSubview(toolbar_);
    view->web = webDisplayURL_;
    view->toolbar = toolbar_;
    view->segments = segmentedControl_;
    setView(view);
    applySegmentStates();
}

void ZRPTElementInfoWebViewController::applySegmentStates() {
    if (!segmentedControl_) return;
    for (int segment = 0; segment < 3; ++segment)
        segmentedControl_->setEnabled(!addressForSegment(segment).empty(), segment);
}

void ZRPTElementInfoWebViewController::viewWillAppear(bool animated) {
    view()->setNeedsLayout();
    ui::ViewController::viewWillAppear(animated);
}

// Runs at each appearance, so a page reopened for another element loses the old selection and web
// content. Index -1 selects no segment, for which addressForSegment gives an empty address.
void ZRPTElementInfoWebViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    applySegmentStates();
    // Nothing is opened before the user picks a source: each source is a
    // web address the desktop's browser opens.
    segmentedControl_->setSelectedSegmentIndex(-1);
    showNotice(openingNotice());
}

// Only the information and video sources can land in withoutAddress, so it holds at most two names
// and the one-name and two-name sentences cover each case. With no element set, the invitation is
// left out, and the article sentence and the two-name sentence remain.
std::string ZRPTElementInfoWebViewController::openingNotice() const {
    const LanguageManager& texts = LanguageManager::shared();
    bool any = false;
    std::vector<std::string> withoutAddress;  // the sites this copy has no address for
    for (int segment = 0; segment < 3; ++segment) {
        if (!addressForSegment(segment).empty())
            any = true;
        else if (segment != kSegmentEncyclopedia)
            withoutAddress.push_back(texts.getText(kSegmentTitles[segment]));
    }
    std::vector<std::string> sentences;
    if (any)
        sentences.push_back(
            texts.getText("kTextPT_PickSource", "Periodic Table", "Pick a source below to open it in the web browser."));
    if (addressForSegment(kSegmentEncyclopedia).empty())
        sentences.push_back(texts.getText("kTextPT_NoArticle", "Periodic Table",
                                          "No encyclopedia article is known for this element."));
    if (!withoutAddress.empty()) {
        std::string sentence =
            withoutAddress.size() == 1
                ? texts.getText("kTextPT_SourceWithoutAddress", "Periodic Table",
                                "\u201C%s\u201D is greyed: this copy has no web address for it.")
                : texts.getText("kTextPT_SourcesWithoutAddress", "Periodic Table",
                                "\u201C%s\u201D and \u201C%s\u201D are greyed: this copy has no web address for them.");
        // Each name replaces the first %s still left, so names fill the sentence in segment order;
        // a text without a marker is kept as it is.
        for (const std::string& name : withoutAddress)
            if (const std::size_t at = sentence.find("%s"); at != std::string::npos) sentence.replace(at, 2, name);
        sentences.push_back(sentence);
    }
    std::string notice;
    for (const std::string& sentence : sentences) notice += (notice.empty() ? "" : " ") + sentence;
    return notice;
}

void ZRPTElementInfoWebViewController::showNotice(const std::string& text) {
    webDisplayURL_->loadHTMLString(
        "<html><body style=\"font-family: sans-serif; color: #ddd; text-align: center; padding-top: 80px\"><p>" + text +
        "</p></body></html>");
}

// The address is worked out again at the pick rather than remembered. Without one, only the
// encyclopedia explains itself; for the other two the web view keeps what it shows.
void ZRPTElementInfoWebViewController::segmentAction() {
    const int segment = segmentedControl_->selectedSegmentIndex();
    const std::string address = addressForSegment(segment);
    if (!address.empty()) displayWebURL(address);
    else if (segment == kSegmentEncyclopedia)
        showNotice(LanguageManager::shared().getText("kTextPT_NoArticle", "Periodic Table",
                                                     "No encyclopedia article is known for this element."));
}

void ZRPTElementInfoWebViewController::displayWebURL(const std::string& address) {
    webDisplayURL_->loadRequest(EscapeForAddress(address));
    indicator_->startAnimating();
}

void ZRPTElementInfoWebViewController::webViewDidFinishLoad(services::WebView&) { indicator_->stopAnimating(); }

void ZRPTElementInfoWebViewController::didFailLoadWithError(services::WebView&, const std::string&) {
    // The web view shows its own notice; the indicator must not spin on.
    indicator_->stopAnimating();
}

// The modal page is the navigation controller when there is one, so that is what must be
// dismissed. The cast gives both branches of the conditional one common pointer type.
void ZRPTElementInfoWebViewController::done() {
    if (webDisplayURL_) webDisplayURL_->stopLoading();
    if (indicator_) indicator_->stopAnimating();
    ui::ViewController* presented = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    presented->dismissModalViewController(true);
}

// Asking for layout is enough, as layoutSubviews takes the frames from the bounds when it runs.
// The check avoids asking for a view that was not loaded.
void ZRPTElementInfoWebViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation) {
    if (isViewLoaded()) view()->setNeedsLayout();
}
