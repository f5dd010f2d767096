// The plot view: a full-screen view with a navigation bar, the plot drawn by
// its CGraphic core and a bar of five buttons (zoom out, zoom in, origin,
// pointer mode, go to a point). One finger pans the plot (or moves the
// crosshair in pointer mode), two fingers zoom.
//
//   auto plot = DrawGraphView::create(ui::Rect(0, 0, 320, h), ui::Rect(5, 55, 310, h - 100));
//   plot->zoomOut();
//   window->addSubview(plot);
//   plot->setParameters("sin(x)", std::nullopt, std::nullopt, red, green, yellow);
//
// The go-to panel lives in the window while the plot view is open; closing
// or releasing the view takes it away.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graph/graph_color.h"
#include "graph/graphic.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/view.h"

class GotoXYView;

class DrawGraphView : public ui::View {
public:
    // The plot rectangle is graphRect less 20 points of height (whole points).
    static std::shared_ptr<DrawGraphView> create(const ui::Rect& frame, const ui::Rect& graphRect);
    ~DrawGraphView() override;

    // The functions to plot with their colours; a missing or empty text is
    // left out (an empty input would otherwise plot as y = 0).
    void setParameters(const std::optional<std::string>& f1, const std::optional<std::string>& f2,
                       const std::optional<std::string>& f3, GraphColor c1, GraphColor c2, GraphColor c3);
    void setGraphBackground(GraphColor background, GraphColor border, bool drawPointer);
    void setHiddenBar();

    void zoomIn();
    void zoomOut();
    void goto00();
    void MoveToX(double x);
    void MoveToXY(double x, double y);
    void switchPointerMode();
    void gotoXY();
    void clickBack();
    void updateSkin();
    // Escape closes the plot (or hides its go-to panel first). The host may
    // close it its own way, and hears when it has closed.
    void setBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }
    void setClosedHandler(std::function<void()> handler) { closedHandler_ = std::move(handler); }
    bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const ui::KeyPress& key) override;

    CGraphic& graph() { return *graph_; }
    bool isModeSwitch() const { return isModeSwitch_; }
    GotoXYView* gotoXYView() const { return gotoXYView_.get(); }
    ui::NavigationBar* navbar() const { return navbar_.get(); }
    // The line over the plot that names the inputs that could not be read;
    // hidden when every input reads.
    ui::Label* messageLabel() const { return messageLabel_.get(); }
    ui::Button* pointerButton() const { return pointerButton_.get(); }

    static float distanceBetweenTwoPoints(ui::Point a, ui::Point b);

    // The pointer's read-out as drawn, "X=…" and "Y=…" on two lines.
    std::string accessibilityValue() const override;
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    // The wheel zooms about the pointer, one notch as one zoom button press.
    bool wheelTurned(ui::Point location, ui::Point delta) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

protected:
    DrawGraphView(const ui::Rect& frame, const ui::Rect& graphRect);

private:
    void initViews();
    void initNavigationBar();
    void removeGotoPanel();
    void showMessage(const std::string& message);

    std::shared_ptr<ui::NavigationBar> navbar_;
    ui::Point prevPt_;
    float initialDistance_ = 0;
    bool blZoom_ = false;
    bool panReady_ = false;  // prevPt_ is where the one finger last was
    double wheelCarry_ = 0;  // touchpad steps not yet a notch
    std::shared_ptr<GotoXYView> gotoXYView_;
    GraphColor bkgrGraphColor_ = GraphColor::rgb(0, 0, 0, 1);
    GraphColor borderGraphColor_ = GraphColor::rgb(255, 255, 255, 1);
    std::unique_ptr<CGraphic> graph_;
    bool isDrawPointer_ = true;
    bool isModeSwitch_ = false;
    std::shared_ptr<ui::Button> pointerButton_;
    std::shared_ptr<ui::Label> messageLabel_;
    ui::Rect plotRect_;
    std::function<void()> backHandler_;
    std::function<void()> closedHandler_;
};
