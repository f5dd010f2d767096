// The plot view, its go-to panel and the colour picker on the headless host.
#include <gtest/gtest.h>

#include "ui/drawn_text_log.h"

#include <cmath>

#include "calculators_test_support.h"
#include "foundation/image.h"
#include "graph/color_picker_view.h"
#include "graph/draw_graph_view.h"
#include "graph/goto_xy_view.h"
#include "keyboard/key_codes.h"
#include "ui/window.h"

namespace {

const GraphColor kRed = GraphColor::rgb(255, 0, 0);
const GraphColor kGreen = GraphColor::rgb(0, 255, 0);
const GraphColor kYellow = GraphColor::rgb(255, 255, 0);

class GraphViewTest : public CalculatorViewTest {
protected:
    // The plot as the graph page opens it: over the whole window, at scale 8.
    std::shared_ptr<DrawGraphView> openPlot() {
        const double h = foundation::screenMetrics().heightPoints;
        auto plot = DrawGraphView::create(ui::Rect(0, 0, 320, h), ui::Rect(5, 55, 310, h - 100));
        plot->zoomOut();
        window().addSubview(plot);
        plot->setParameters("sin(x)", "x^2/4-3", "tan(x)", kRed, kGreen, kYellow);
        run(0.1);
        return plot;
    }
};

TEST_F(GraphViewTest, ThePagesPlotAtScaleEightAroundTheCentre) {
    start(ui::ScreenHeight::Phone480);
    auto plot = openPlot();
    CGraphic& g = plot->graph();
    EXPECT_EQ(g.m_nScaleX, 8);
    EXPECT_EQ(g.m_nLabelEvery, 5);
    EXPECT_EQ(g.m_nHeight, 360);
    EXPECT_DOUBLE_EQ(g.m_dMinX, -19.375);
    EXPECT_DOUBLE_EQ(g.m_dMinX + 310 / 8.0, 19.375);
    EXPECT_EQ(g.m_nRectX + g.m_nWidth / 2 + g.m_nOffsetX, 160);
    EXPECT_EQ(g.m_nRectY + g.m_nHeight / 2 + g.m_nOffsetY, 235);
    EXPECT_EQ(g.FunctionCount(), 3);
    snapshot("graph_plot_480.png");
}

TEST_F(GraphViewTest, TallScreenPlotAndPointerMode) {
    start(ui::ScreenHeight::Phone568, 2);
    auto plot = openPlot();
    snapshot("graph_plot_568.png");
    // Pointer mode: a drag moves the crosshair only, its read-out in plane units.
    host->tap(plot->pointerButton());
    run(0.1);
    ASSERT_TRUE(plot->isModeSwitch());
    CGraphic& g = plot->graph();
    int offset = g.m_nOffsetX;
    int px = g.m_nPointerX;
    host->drag({200, 200}, {240, 260}, 0.3, 10);
    run(0.1);
    EXPECT_EQ(g.m_nOffsetX, offset);
    EXPECT_EQ(g.m_nPointerX, px + 40);
    EXPECT_DOUBLE_EQ(g.PointerPlaneX(), (g.m_nPointerX - g.m_nRectX) / 8.0 + g.m_dMinX);
    snapshot("graph_pointer_568.png");
    // The pointer button again: dragging pans, the crosshair stays.
    host->tap(plot->pointerButton());
    run(0.1);
    EXPECT_FALSE(plot->isModeSwitch());
    int pointer = g.m_nPointerX;
    host->drag({200, 200}, {160, 200}, 0.3, 10);
    run(0.1);
    EXPECT_EQ(g.m_nPointerX, pointer);
    EXPECT_EQ(g.m_nOffsetX, offset - 40);
}

TEST_F(GraphViewTest, PinchZoomsByWholePointsAfterTheFirstMove) {
    start();
    auto plot = openPlot();
    plot->MoveToXY(0, 0);
    CGraphic& g = plot->graph();
    ASSERT_EQ(g.m_nScaleX, 8);
    host->touchDown({100, 200}, 0);
    host->touchDown({200, 200}, 1);
    host->touchMove({210, 200}, 1);  // the first move only takes its distance
    EXPECT_EQ(g.m_nScaleX, 8);
    host->touchMove({213.7, 200}, 1);
    EXPECT_EQ(g.m_nScaleX, 11);
    EXPECT_EQ(g.m_nScaleY, 11);
    host->touchMove({213.9, 200}, 1);  // less than a point: nothing
    EXPECT_EQ(g.m_nScaleX, 11);
    // Lifting one finger and moving the other pans from where it is.
    host->touchUp({213.9, 200}, 1);
    int offset = g.m_nOffsetX;
    host->touchMove({103, 200}, 0);
    EXPECT_EQ(g.m_nOffsetX, offset);
    host->touchMove({110, 200}, 0);
    EXPECT_EQ(g.m_nOffsetX, offset + 7);
    host->touchUp({110, 200}, 0);
}

// The crosshair's read-out ends inside the plot for a 5- and a 6-digit x
// (it used to start at three quarters of the plot and run past its edge).
TEST_F(GraphViewTest, ThePointerReadOutFitsForLongCoordinates) {
    start();
    auto plot = openPlot();
    ui::DrawnTextLog log;
    for (double x : {-12354.0, 123446.0, -123456.0}) {
        SCOPED_TRACE(x);
        plot->MoveToXY(x, 0);
        plot->setNeedsDisplay();
        run(0.1);
        host->window().renderFrame();
        int readOuts = 0;
        for (const gfx::DrawnText& t : log.textsOf(*plot)) {
            if (t.asked.rfind("X=", 0) != 0 && t.asked.rfind("Y=", 0) != 0) continue;
            ++readOuts;
            EXPECT_LE(t.ink.maxX(), t.clip.maxX()) << t.asked;
            EXPECT_GE(t.ink.minX(), t.clip.minX()) << t.asked;
        }
        EXPECT_EQ(readOuts, 2);
    }
}

// A slow drag moves the plot by the whole way the finger went: 40 points in
// 400 steps of a tenth of a point pan 40 points (each step alone is less
// than one). A slow pinch likewise: 10 points more between the fingers in
// steps of a twentieth zoom by 9 or 10 (the first move only takes the
// distance), not by nothing.
TEST_F(GraphViewTest, ASlowDragAndASlowPinchAddUpTheirFractions) {
    start();
    auto plot = openPlot();
    CGraphic& g = plot->graph();
    const int offset = g.m_nOffsetX;
    host->drag({200, 200}, {160, 200}, 4.0, 400);
    run(0.1);
    EXPECT_EQ(g.m_nOffsetX, offset - 40);
    ASSERT_EQ(g.m_nScaleX, 8);
    host->pinch({160, 200}, 100, 110, 2.0, 100);
    run(0.1);
    EXPECT_GE(g.m_nScaleX, 8 + 9);
    EXPECT_LE(g.m_nScaleX, 8 + 10);
}

// The wheel zooms about the pointer, a notch as one zoom button press (scale
// 8 to 10): the plane point under the pointer stays put. Worked by hand at
// 480 points: the origin at (160, 235); the pointer at (200, 155) is plane
// (5, 10). At scale 10 the origin is at (200 - 5*10, 155 + 10*10) = (150, 255).
TEST_F(GraphViewTest, TheWheelZoomsAboutThePointer) {
    start(ui::ScreenHeight::Phone480);
    auto plot = openPlot();
    CGraphic& g = plot->graph();
    auto origin = [&] {
        return std::make_pair(g.m_nRectX + g.m_nWidth / 2 + g.m_nOffsetX, g.m_nRectY + g.m_nHeight / 2 + g.m_nOffsetY);
    };
    ASSERT_EQ(g.m_nScaleX, 8);
    ASSERT_EQ(origin(), std::make_pair(160, 235));
    struct Step {
        double notches;
        int scale;
        std::pair<int, int> origin;
        double minX;  // the plot's left edge, (5 - origin.x) / scale
    };
    const Step steps[] = {
        {-1, 10, {150, 255}, -14.5},  // up: in
        {-1, 12, {140, 275}, -11.25},
        {2, 8, {160, 235}, -19.375},  // down twice: out, back to scale 8
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.notches);
        EXPECT_TRUE(host->wheel({200, 155}, s.notches));
        run(0.1);
        EXPECT_EQ(g.m_nScaleX, s.scale);
        EXPECT_EQ(g.m_nScaleY, s.scale);
        EXPECT_EQ(origin(), s.origin);
        EXPECT_DOUBLE_EQ(g.m_dMinX, s.minX);
    }
    // Over the bar below the plot the wheel zooms nothing.
    const int scale = g.m_nScaleX;
    EXPECT_FALSE(host->wheel({160, 450}, -1));
    EXPECT_EQ(g.m_nScaleX, scale);
}

TEST(GotoEditing, TypingTable) {
    struct Case {
        const char* before;
        int key;
        const char* after;
    };
    using namespace KeyCode;
    const Case cases[] = {
        {"X:", 1, "1"},       {"1", 2, "12"},          {"12", KeyPoint, "12."},  {"12.", 5, "12.5"},
        {"12.5", KeyPoint, "12.5"}, {"12.5", KeyNegative, "-12.5"}, {"-12.5", KeyDelete, "-12."},
        {"-12.", KeyDelete, "-12"}, {"-12", KeyDelete, "-1"}, {"-1", KeyDelete, "0"},
        {"X:", KeyPoint, "0."}, {"X:", KeyNegative, "-"}, {"-", 7, "-7"},    {"0", KeyNegative, "-"},
        {"0", 4, "4"},        {"0.", 0, "0.0"},        {"0.0", 5, "0.05"},       {"-12.5", KeyNegative, "12.5"},
        {"X:", KeyDelete, "0"}, {"5", KeyDelete, "0"}, {"12", KeyGotoAux, "12"}, {"12", KeyMenu, "12"},
        // A sign typed first is kept: (-) 1 . 5 is -1.5.
        {"-", 1, "-1"}, {"-1", KeyPoint, "-1."}, {"-", KeyPoint, "-0."}, {"-0.", 5, "-0.5"},
        {"-", KeyNegative, "0"}, {"-", KeyDelete, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(GotoEditTitle(c.before, c.key), c.after) << c.before << " + " << c.key;
    EXPECT_EQ(GotoTitleValue("X:"), 0);
    EXPECT_EQ(GotoTitleValue("-12.5"), -12.5);
}

TEST_F(GraphViewTest, GoToAPointCentresTheWholeUnits) {
    start(ui::ScreenHeight::Phone480, 2);
    auto plot = openPlot();
    host->tap(ui::Point(273 + 21, 480 - 50 - 2 + 22));  // the go-to button
    run(0.5);
    GotoXYView* panel = plot->gotoXYView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->superview(), &window());
    EXPECT_DOUBLE_EQ(panel->frame().y(), 0);
    snapshot("graph_goto_480.png");
    using namespace KeyCode;
    for (int key : {2, KeyPoint, 9}) panel->didPressKey(panel->keyboard(), key);
    host->tap(panel->yInput());
    for (int key : {1, KeyPoint, 5, KeyNegative}) panel->didPressKey(panel->keyboard(), key);
    EXPECT_EQ(panel->xInput()->titleForState(ui::kControlStateNormal), "2.9");
    EXPECT_EQ(panel->yInput()->titleForState(ui::kControlStateNormal), "-1.5");
    panel->didPressKey(panel->keyboard(), KeyHidePad);
    run(0.5);
    CGraphic& g = plot->graph();
    EXPECT_EQ(g.m_nOffsetX, -2 * 8);
    EXPECT_EQ(g.m_nOffsetY, -1 * 8);
    EXPECT_DOUBLE_EQ(panel->frame().y(), 480);
    // The wide key under the Y field goes too (it used to type "211").
    plot->MoveToXY(5, 5);
    panel->didPressKey(panel->keyboard(), KeyGotoAux);
    EXPECT_EQ(g.m_nOffsetX, -2 * 8);
    EXPECT_EQ(panel->yInput()->titleForState(ui::kControlStateNormal), "-1.5");
}

// A sign typed first stays: Y (-) 1 . 5 goes to y = -1.5, whole unit -1
// (it used to show 1.5 and go up instead).
TEST_F(GraphViewTest, GoToKeepsASignTypedFirst) {
    start(ui::ScreenHeight::Phone480, 2);
    auto plot = openPlot();
    plot->gotoXY();
    run(0.5);
    GotoXYView* panel = plot->gotoXYView();
    ASSERT_NE(panel, nullptr);
    host->tap(panel->yInput());
    using namespace KeyCode;
    for (int key : {KeyNegative, 1, KeyPoint, 5}) panel->didPressKey(panel->keyboard(), key);
    EXPECT_EQ(panel->yInput()->titleForState(ui::kControlStateNormal), "-1.5");
    panel->didPressKey(panel->keyboard(), KeyHidePad);
    run(0.5);
    EXPECT_EQ(plot->graph().m_nOffsetY, -1 * 8);
}

// Zoomed in after a go-to, the plot keeps its curve across the window and
// its labels apart, on both screens.
class ZoomedPlotTest : public GraphViewTest, public ::testing::WithParamInterface<ui::ScreenHeight> {};

TEST_P(ZoomedPlotTest, ZoomedInAfterAGoToThePlotStaysDrawn) {
    start(GetParam(), 2);
    auto plot = openPlot();
    plot->MoveToXY(60, 0);
    for (int k = 0; k < 4; ++k) plot->zoomIn();
    run(0.1);
    CGraphic& g = plot->graph();
    EXPECT_EQ(g.m_nScaleX, 16);
    std::vector<GraphCurveRun> runs;
    g.CurveRuns(0, runs);
    double drawnFrom = 1e9;
    double drawnTo = -1e9;
    for (const GraphCurveRun& run : runs)
        for (const gfx::Point& p : run.points) {
            drawnFrom = std::min(drawnFrom, p.x);
            drawnTo = std::max(drawnTo, p.x);
        }
    EXPECT_LE(drawnFrom, g.m_nRectX);
    EXPECT_GE(drawnTo, g.m_nRectX + g.m_nWidth - 1);
    snapshot(GetParam() == ui::ScreenHeight::Phone480 ? "graph_plot_zoomed_480.png" : "graph_plot_zoomed_568.png");
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ZoomedPlotTest,
                         ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568));

TEST_F(GraphViewTest, GoWithNothingTypedCentresTheOrigin) {
    start();
    auto plot = openPlot();
    plot->MoveToXY(3, 4);
    plot->gotoXY();
    run(0.5);
    plot->gotoXYView()->didPressKey(nullptr, KeyCode::KeyGotoPoint);
    EXPECT_EQ(plot->graph().m_nOffsetX, 0);
    EXPECT_EQ(plot->graph().m_nOffsetY, 0);
}

TEST_F(GraphViewTest, ThePanelGoesWithItsPlot) {
    start();
    auto plot = openPlot();
    plot->gotoXY();
    run(0.5);
    std::weak_ptr<ui::View> panel = plot->gotoXYView()->shared_from_this();
    // Closing the plot takes the panel out of the window.
    plot->clickBack();
    run(0.5);
    EXPECT_EQ(plot->superview(), nullptr);
    ASSERT_FALSE(panel.expired());
    EXPECT_EQ(panel.lock()->superview(), nullptr);

    // Releasing a plot whose panel is up takes the panel away too.
    auto second = openPlot();
    second->gotoXY();
    run(0.5);
    std::weak_ptr<ui::View> secondPanel = second->gotoXYView()->shared_from_this();
    second->removeFromSuperview();
    second.reset();
    EXPECT_TRUE(secondPanel.expired());
    for (const auto& view : window().subviews()) EXPECT_EQ(dynamic_cast<GotoXYView*>(view.get()), nullptr);

    // A panel whose plot has gone does nothing on go.
    std::weak_ptr<DrawGraphView> gone;
    {
        auto third = openPlot();
        gone = third;
        third->removeFromSuperview();
    }
    auto orphan = std::make_shared<GotoXYView>(ui::Rect(0, 0, 320, 480), gone);
    orphan->didPressKey(nullptr, KeyCode::KeyGotoPoint);
    EXPECT_TRUE(gone.expired());
}

TEST_F(GraphViewTest, MissingAndEmptyTextsAreLeftOut) {
    start();
    auto plot = openPlot();
    plot->setParameters(std::nullopt, "x", std::nullopt, kRed, kGreen, kYellow);
    ASSERT_EQ(plot->graph().FunctionCount(), 1);
    EXPECT_EQ(plot->graph().Function(0).green, 255);
    EXPECT_EQ(plot->graph().Function(0).red, 0);
    plot->setParameters("", " ", "x^2", kRed, kGreen, kYellow);
    ASSERT_EQ(plot->graph().FunctionCount(), 1);
    EXPECT_EQ(plot->graph().Function(0).red, 255);
    EXPECT_EQ(plot->graph().Function(0).green, 255);
    EXPECT_EQ(plot->graph().Function(0).blue, 0);
}

class PickerDelegate : public ColorPickerViewDelegate {
public:
    void didSelectColor(ColorPickerView*, std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
        picked = GraphColor::rgb(r, g, b);
        ++count;
    }
    GraphColor picked;
    int count = 0;
};

TEST_F(GraphViewTest, ColourPickerReportsSwatchesAndClosesBesideThem) {
    start(ui::ScreenHeight::Phone480, 2);
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 460));
    page->setBackgroundColor(ui::Color::rgb255(30, 32, 36));
    root->view()->addSubview(page);
    auto picker = std::make_shared<ColorPickerView>(ui::Screen::main().bounds());
    PickerDelegate delegate;
    picker->setDelegate(&delegate);
    page->addSubview(picker);
    run(0.1);
    snapshot("graph_colour_picker_480.png");
    ASSERT_TRUE(host->tap(picker->swatch(9)));
    run(0.1);
    EXPECT_EQ(delegate.count, 1);
    EXPECT_EQ(delegate.picked, GraphColor::rgb(255, 0, 255));
    EXPECT_EQ(picker->superview(), page.get());  // the delegate closes it
    host->tap(ui::Point(160, 400));
    run(0.1);
    EXPECT_EQ(picker->superview(), nullptr);
}

}  // namespace
