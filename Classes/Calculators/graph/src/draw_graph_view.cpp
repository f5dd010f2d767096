/*
 * Wraps a CGraphic in a view: buttons, wheel, keys and fingers become zoom, pan and move calls on
 * the graph, followed by a redraw request, and draw hands the graph the stored colours. Fractions
 * of wheel notches, pinches and drags are carried over between events, because the graph takes
 * whole steps. The go-to panel is made on first use and hangs in the window, not under this view,
 * so both closing and destruction must remove it separately.
 */
#include "graph/draw_graph_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/errors.h"
#include "foundation/image.h"
#include "graph/goto_xy_view.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/animate_transition.h"
#include "ui/bar_button_item.h"
#include "ui/event.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"
#include "ui/scroll_view.h"
#include "ui/window.h"

namespace {

ui::Image resourceImage(const char* path) { return ui::imageFrom(foundation::Image::resourceImageNamed(path)); }

constexpr int kZoomStep = 2;

// Leaves the text as it is when the pattern is missing, so a translation without a placeholder
// still gives a message.
void ReplaceFirst(std::string& text, const std::string& pattern, const std::string& replacement) {
    const size_t at = text.find(pattern);
    if (at != std::string::npos) text.replace(at, pattern.size(), replacement);
}

}  // namespace

std::shared_ptr<DrawGraphView> DrawGraphView::create(const ui::Rect& frame, const ui::Rect& graphRect) {
    // The constructor is protected, which rules out std::make_shared here. The view must be owned
    // by a shared_ptr, since gotoXY and clickBack call shared_from_this.
    std::shared_ptr<DrawGraphView> view(new DrawGraphView(frame, graphRect));
    return view;
}

DrawGraphView::DrawGraphView(const ui::Rect& frame, const ui::Rect& graphRect)
    : ui::View(frame), graph_(std::make_unique<CGraphic>()) {
    // The casts drop fractions and the height loses 20 points: a graphRect of 317 by 246 gives a
    // plot of 317 by 226.
    graph_->SetViewRect(static_cast<int>(graphRect.x()), static_cast<int>(graphRect.y()),
                        static_cast<int>(graphRect.width()), static_cast<int>(graphRect.height() - 20));
    plotRect_ = ui::Rect(graph_->m_nRectX, graph_->m_nRectY, graph_->m_nWidth, graph_->m_nHeight);
    setBackgroundColor(ui::Color::rgb255(18, 19, 22));
    setMultipleTouchEnabled(true);
    initViews();
    initNavigationBar();
}

DrawGraphView::~DrawGraphView() { removeGotoPanel(); }

void DrawGraphView::initViews() {
    // Truncated so that the bar and its buttons lie on whole points: a view 277 points high has
    // its bar at 227 and the first four buttons at 232.
    const double b = std::trunc(bounds().height() - 50);
    auto bar = std::make_shared<ui::ImageView>(resourceImage("images/Graph/bottom_bar.png"));
    bar->setFrame(ui::Rect(0, b, 320, 50));
    bar->setUserInteractionEnabled(true);
    addSubview(bar);
    struct ButtonLayout {
        ui::Rect frame;
        const char* image;
        void (DrawGraphView::*action)();
        bool background;
    };
    const ButtonLayout buttons[] = {
        {{5, b + 5, 42, 35}, "images/Graph/graph_btn_1.png", &DrawGraphView::zoomOut, false},
        {{72, b + 5, 42, 35}, "images/Graph/graph_btn_2.png", &DrawGraphView::zoomIn, false},
        {{139, b + 5, 42, 35}, "images/Graph/graph_btn_3.png", &DrawGraphView::goto00, false},
        {{206, b + 5, 42, 35}, "images/Graph/graph_btn_4.png", &DrawGraphView::switchPointerMode, false},
        {{273, b - 2, 42, 45}, "images/Graph/graph_btn_5.png", &DrawGraphView::gotoXY, true},
    };
    for (const ButtonLayout& layout : buttons) {
        auto button = std::make_shared<ui::Button>(layout.frame);
        button->setBackgroundColor(ui::Color::clear());
        if (layout.background)
            button->setBackgroundImage(resourceImage(layout.image), ui::kControlStateNormal);
        else
            button->setImage(resourceImage(layout.image), ui::kControlStateNormal);
        // Copied out of the table, which is gone once this method returns, while the button's
        // handler lives on.
        auto action = layout.action;
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        addSubview(button);
        // Kept because switchPointerMode swaps this button's image later.
        if (layout.action == &DrawGraphView::switchPointerMode) pointerButton_ = button;
    }
}

void DrawGraphView::initNavigationBar() {
    auto back = std::make_shared<ui::Button>();
    ui::Image image = resourceImage("images/back_btn.png");
    back->setFrame(ui::Rect(0, 0, image.size().width, image.size().height));
    back->setBackgroundImage(image, ui::kControlStateNormal);
    back->addTarget(this, [this](ui::Control&, const ui::Event*) { clickBack(); }, ui::kControlEventTouchUpInside);
    // The arrow is a picture: named, it is found and read as the way back.
    ui::SetAccessibilityName(*back, LanguageManager::shared().getText("kBack", "Menu", "Back"));
    back->setLeadsBack(true);
    auto item = std::make_shared<ui::NavigationItem>(LanguageManager::shared().getText("kGrapDraw", "Graph"));
    item->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(back));
    navbar_ = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 44));
    navbar_->setTintColor(ui::Color::black());
    navbar_->pushNavigationItem(item, false);
    addSubview(navbar_);
}

void DrawGraphView::setParameters(const std::optional<std::string>& f1, const std::optional<std::string>& f2,
                                  const std::optional<std::string>& f3, GraphColor c1, GraphColor c2,
                                  GraphColor c3) {
    // Each call replaces the whole set of functions; with three missing or blank texts the plot
    // ends up empty and the message hidden.
    graph_->ClearFunctions();
    const std::optional<std::string>* texts[] = {&f1, &f2, &f3};
    const GraphColor colors[] = {c1, c2, c3};
    std::string message;
    for (int i = 0; i < 3; ++i) {
        const std::optional<std::string>& text = *texts[i];
        // Skipped inputs still count in i but not in the graph. If only the third text is given,
        // it is the graph's first function, yet a message about it says 3.
        if (!text || text->find_first_not_of(' ') == std::string::npos) continue;
        graph_->SetFunctions(text->c_str(), CGraphic::kVariableX, colors[i].red, colors[i].green, colors[i].blue);
        // An input that cannot be read plots nothing: the plot says which.
        if (const int error = graph_->ReadError(graph_->FunctionCount() - 1)) {
            std::string line = LanguageManager::shared().getText("kGraphUnreadable", "Graph");
            ReplaceFirst(line, "%d", std::to_string(i + 1));
            // Filled in after the number, so a "%d" inside the error text could not be mistaken
            // for the placeholder.
            ReplaceFirst(line, "%s", EngineErrorInLanguage(ErrorText(error)));
            message += (message.empty() ? "" : "\n") + line;
        }
    }
    showMessage(message);
    setNeedsDisplay();
}

// Shows one line per unreadable input, or hides the banner when the message is empty. The graph's
// keep-out rectangle has to change along with it, or it would still describe a banner that has
// gone or changed height.
void DrawGraphView::showMessage(const std::string& message) {
    if (message.empty()) {
        if (messageLabel_) messageLabel_->setHidden(true);
        graph_->SetLabelKeepOut({});
        return;
    }
    if (!messageLabel_) {
        messageLabel_ = std::make_shared<ui::Label>(ui::Rect());
        messageLabel_->setFont(gfx::Font::boldSystem(13));
        messageLabel_->setTextColor(ui::Color::white(1.0));
        messageLabel_->setBackgroundColor(ui::Color::rgb255(170, 20, 20).withAlpha(0.9));
        messageLabel_->setTextAlignment(ui::TextAlignment::Center);
        messageLabel_->setNumberOfLines(0);
        messageLabel_->setAdjustsFontSizeToFitWidth(true);  // longer in some languages
        messageLabel_->setMinimumFontSize(9);
        messageLabel_->setUserInteractionEnabled(false);
        addSubview(messageLabel_);
    }
    // Lines are separated by newlines with none at the end, so two newlines mean three lines and a
    // height of 6 + 17 * 3 = 57 points.
    const int lines = 1 + static_cast<int>(std::count(message.begin(), message.end(), '\n'));
    messageLabel_->setFrame(ui::Rect(plotRect_.x() + 4, plotRect_.y() + 4, plotRect_.width() - 8, 6 + 17.0 * lines));
    messageLabel_->setText(message);
    messageLabel_->setHidden(false);
    const ui::Rect banner = messageLabel_->frame();
    graph_->SetLabelKeepOut(gfx::Rect(banner.x(), banner.y(), banner.width(), banner.height()));
}

std::string DrawGraphView::accessibilityValue() const {
    if (!isDrawPointer_) return {};
    // Formatting "0.0" and taking its second character yields the decimal mark. It is set again
    // before each read-out, here and in draw, because the setting may have changed since.
    graph_->SetDecimalMark(WithDecimalMarkInForce("0.0")[1]);
    return graph_->PointerReadOut(false) + "\n" + graph_->PointerReadOut(true);
}

void DrawGraphView::setGraphBackground(GraphColor background, GraphColor border, bool drawPointer) {
    bkgrGraphColor_ = background;
    borderGraphColor_ = border;
    // Turning the pointer off also makes accessibilityValue empty, so nothing is read out that is
    // not drawn.
    isDrawPointer_ = drawPointer;
    setNeedsDisplay();
}

void DrawGraphView::setHiddenBar() { navbar_->setHidden(true); }

void DrawGraphView::draw(gfx::Context& ctx, const ui::Rect&) {
    // The read-out in the number format in force.
    graph_->SetDecimalMark(WithDecimalMarkInForce("0.0")[1]);
    graph_->Draw(ctx, bkgrGraphColor_, borderGraphColor_, isDrawPointer_);
}

void DrawGraphView::zoomIn() {
    graph_->Zoom(kZoomStep, kZoomStep);
    setNeedsDisplay();
}

void DrawGraphView::zoomOut() {
    graph_->Zoom(-kZoomStep, -kZoomStep);
    setNeedsDisplay();
}

void DrawGraphView::goto00() { MoveToXY(0, 0); }

void DrawGraphView::MoveToX(double x) {
    graph_->MoveToX(x);
    setNeedsDisplay();
}

void DrawGraphView::MoveToXY(double x, double y) {
    graph_->MoveToXY(x, y);
    setNeedsDisplay();
}

void DrawGraphView::switchPointerMode() {
    // isModeSwitch_, the graph's flag and the button image must change together. touchesMoved
    // calls Pan in either mode and leaves it to the graph to act on the flag.
    isModeSwitch_ = !isModeSwitch_;
    graph_->m_bPointerMode = isModeSwitch_ ? 1 : 0;
    pointerButton_->setImage(
        resourceImage(isModeSwitch_ ? "images/Graph/graph_btn_4b.png" : "images/Graph/graph_btn_4.png"),
        ui::kControlStateNormal);
}

void DrawGraphView::gotoXY() {
    ui::Window* window = ui::Window::keyWindow();
    if (window == nullptr) return;
    const double h = foundation::screenMetrics().heightPoints;
    if (!gotoXYView_) {
        auto self = std::static_pointer_cast<DrawGraphView>(shared_from_this());
        // Starts one full screen height down, just below the visible area, so that showMyself has
        // somewhere to slide it up from.
        gotoXYView_ = std::make_shared<GotoXYView>(ui::Rect(0, h, 320, h), self);
    }
    // The panel outlives its removal from the window and is reused, so it may need attaching
    // again, or moving to another key window.
    if (gotoXYView_->superview() != window) window->addSubview(gotoXYView_);
    window->bringSubviewToFront(gotoXYView_.get());
    gotoXYView_->showMyself();
}

void DrawGraphView::removeGotoPanel() {
    if (gotoXYView_) gotoXYView_->removeFromSuperview();
}

bool DrawGraphView::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape) return ui::View::keyDown(key);
    // The panel can stay attached while off screen, so its position decides: a top edge above 1
    // point counts as up. Otherwise a back handler replaces clickBack entirely and must take the
    // view away itself; closedHandler_ is called only from clickBack.
    if (gotoXYView_ && gotoXYView_->superview() && gotoXYView_->frame().y() < 1)
        gotoXYView_->hideMyself();
    else if (backHandler_)
        backHandler_();
    else
        clickBack();
    return true;
}

void DrawGraphView::clickBack() {
    // Leaving the parent may drop the last reference, and members are still used below.
    auto keep = shared_from_this();
    if (isFirstResponder()) resignFirstResponder();
    // Read before the removal, after which the view no longer has a parent to run the transition
    // on.
    ui::View* parent = superview();
    removeGotoPanel();
    removeFromSuperview();
    if (parent != nullptr) ui::AnimateTransition(*parent, ui::TransitionType::Reveal, ui::TransitionSubtype::FromBottom);
    if (closedHandler_) closedHandler_();
}

void DrawGraphView::updateSkin() {
    if (gotoXYView_) gotoXYView_->refreshKeyboard();
}

float DrawGraphView::distanceBetweenTwoPoints(ui::Point a, ui::Point b) {
    return static_cast<float>(std::hypot(a.x - b.x, a.y - b.y));
}

bool DrawGraphView::wheelTurned(ui::Point location, ui::Point delta) {
    CGraphic& g = *graph_;
    const ui::Rect plot(g.m_nRectX, g.m_nRectY, g.m_nWidth, g.m_nHeight);
    if (delta.y == 0 || !plot.contains(location)) return false;
    // Turning up (towards the screen) zooms in.
    wheelCarry_ -= delta.y;
    // Truncation towards zero works alike in both directions: 2.5 steps give 2 notches and carry
    // 0.5, and -1.5 give -1 and carry -0.5.
    const int notches = static_cast<int>(wheelCarry_ / ui::ScrollView::kWheelStep);
    // A turn too small for a notch still counts as handled, since it has been added to the carry.
    if (notches == 0) return true;
    wheelCarry_ -= notches * ui::ScrollView::kWheelStep;
    g.ZoomAbout(notches * kZoomStep, static_cast<int>(std::lround(location.x)), static_cast<int>(std::lround(location.y)));
    setNeedsDisplay();
    return true;
}

void DrawGraphView::touchesBegan(const ui::TouchList&, const ui::Event& event) {
    // Set whenever a finger lands, so that the next two-finger move takes a fresh reference
    // distance instead of zooming by the change in fingers.
    blZoom_ = true;
    const ui::TouchList& all = event.allTouches();
    if (all.size() == 1) {
        prevPt_ = all[0]->locationInView(this);
        panReady_ = true;
    }
    else if (all.size() >= 2)
        initialDistance_ = distanceBetweenTwoPoints(all[0]->locationInView(this), all[1]->locationInView(this));
}

void DrawGraphView::touchesMoved(const ui::TouchList&, const ui::Event& event) {
    const ui::TouchList& all = event.allTouches();
    if (all.size() == 2) {
        float d = distanceBetweenTwoPoints(all[0]->locationInView(this), all[1]->locationInView(this));
        if (blZoom_) {
            // The first move after the fingers land only sets the reference.
            initialDistance_ = d;
            blZoom_ = false;
        }
        // With a reference of 100 and a distance of 103.7, k is 3 and the reference becomes 103,
        // leaving 0.7 for the next move. Fingers drawing together give a negative k, which zooms
        // out.
        int k = static_cast<int>(std::trunc(d - initialDistance_));
        graph_->Zoom(k, k);
        // Only the whole points used are spent: a slow pinch adds up its
        // fractions instead of losing each one.
        initialDistance_ += static_cast<float>(k);
        // prevPt_ is out of date after a pinch, so the finger that stays down must set it anew
        // before it pans.
        panReady_ = false;
        setNeedsDisplay();
    } else if (all.size() == 1) {
        ui::Point p = all[0]->locationInView(this);
        if (!panReady_) {
            // The finger left after a pinch: pan from here, without a jump.
            prevPt_ = p;
            panReady_ = true;
            return;
        }
        // Two moves of half a point give 0 and then 1, because prevPt_ advances only by the whole
        // points used.
        const int dx = static_cast<int>(std::trunc(p.x - prevPt_.x));
        const int dy = static_cast<int>(std::trunc(p.y - prevPt_.y));
        graph_->Pan(dx, dy);
        // The fraction of a point stays for the next move: a slow drag (or a
        // mouse at window scale 2, half a point a step) moves the plot too.
        prevPt_.x += dx;
        prevPt_.y += dy;
        setNeedsDisplay();
    }
}

// panReady_ is left alone here: the next landing of a single finger sets prevPt_ again, and a
// pinch has already cleared the flag.
void DrawGraphView::touchesEnded(const ui::TouchList&, const ui::Event&) { blZoom_ = false; }

void DrawGraphView::touchesCancelled(const ui::TouchList&, const ui::Event&) { blZoom_ = false; }
