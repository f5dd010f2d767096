// The plotting core without a window: window geometry, sampling against the
// standard library's functions, domain edges, poles, zoom, pan and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "engine/zorvex_core.h"
#include "graph/graphic.h"
#include "graphics/drawn_text.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"

namespace {

constexpr double kStep = 0.04953;

// The solver's graph host rectangle: 317 by 275 points.
std::unique_ptr<CGraphic> MakeGraph(int x = 1, int y = 0, int w = 317, int h = 275) {
    auto graph = std::make_unique<CGraphic>();
    graph->SetViewRect(x, y, w, h);
    return graph;
}

void ExpectSamplesMatch(const GraphFunctionEntry& entry, const std::function<double(double)>& f) {
    ASSERT_GT(entry.nCount, 0);
    for (int i = 0; i < entry.nCount; ++i)
        ASSERT_NEAR(entry.pY[i], f(entry.pX[i]), 1e-12) << "x = " << entry.pX[i];
}

// Every part of the window is sampled: from within two steps of its left end
// to within two steps of its right end, with no gap the drawing would skip.
void ExpectCoversWindow(const CGraphic& graph, int index) {
    const GraphFunctionEntry& entry = graph.Function(index);
    ASSERT_GT(entry.nCount, 1);
    double left = graph.m_dMinX;
    double right = left + static_cast<double>(graph.m_nWidth) / graph.m_nScaleX;
    std::vector<double> xs(entry.pX.get(), entry.pX.get() + entry.nCount);
    std::sort(xs.begin(), xs.end());
    EXPECT_LT(xs.front() - left, 2 * kStep);
    EXPECT_LT(right - xs.back(), 2 * kStep);
    for (size_t i = 1; i < xs.size(); ++i) {
        if (xs[i] > left && xs[i - 1] < right) {
            ASSERT_LE(xs[i] - xs[i - 1], 10 * kStep) << "gap after " << xs[i - 1];
        }
    }
}

TEST(GraphWindow, InitialWindowIsCentredOnTheOrigin) {
    auto graph = MakeGraph(1, 0, 317, 275);
    graph->SetFunctions("x", "x", 255, 0, 0);
    EXPECT_DOUBLE_EQ(graph->m_dMinX, -15.8);
    // The last grid point lies at or just past the right edge, so that the
    // curve reaches the last column.
    EXPECT_GE(graph->m_dMaxX, 15.9);
    EXPECT_LT(graph->m_dMaxX, 15.9 + kStep);
    // The origin: x = 0 drawn at column Rx + 158, y = 0 at row Ry + 137.
    std::vector<GraphCurveRun> runs;
    graph->CurveRuns(0, runs);
    ASSERT_EQ(runs.size(), 1u);
    bool sawOrigin = false;
    for (const gfx::Point& p : runs[0].points)
        if (p.x == 1 + 158) {
            EXPECT_EQ(p.y, 0 + 137);
            sawOrigin = true;
        }
    EXPECT_TRUE(sawOrigin);
    // The crosshair starts a quarter of the way in, and reads plane values.
    EXPECT_EQ(graph->m_nPointerX, 1 + 317 / 4);
    EXPECT_EQ(graph->m_nPointerY, 275 / 4);
    EXPECT_NEAR(graph->PointerPlaneX(), 79 / 10.0 - 15.8, 1e-12);
    EXPECT_NEAR(graph->PointerPlaneY(), (0 - 68 + 137) / 10.0, 1e-12);
}

TEST(GraphSampling, ValuesMatchTheStandardLibrary) {
    struct Case {
        const char* text;
        std::function<double(double)> f;
    };
    const Case cases[] = {
        {"sin(x)", [](double x) { return std::sin(x); }},
        {"x^2/4-3", [](double x) { return x * x / 4 - 3; }},
        {"x^3/20-2*x", [](double x) { return x * x * x / 20 - 2 * x; }},
        {"ln(x^2+1)", [](double x) { return std::log(x * x + 1); }},
        {"sqrt(abs(x))", [](double x) { return std::sqrt(std::fabs(x)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto graph = MakeGraph();
        graph->SetFunctions(c.text, "x", 0, 0, 255);
        ExpectSamplesMatch(graph->Function(0), c.f);
        ExpectCoversWindow(*graph, 0);
    }
}

TEST(GraphSampling, CurvesEndAtTheEdgesOfTheirDomain) {
    auto graph = MakeGraph();
    graph->SetFunctions("sqrt(x)", "x", 255, 0, 0);
    graph->SetFunctions("sqrt(1-x^2)", "x", 0, 255, 0);
    graph->SetFunctions("sqrt(x^2-4)", "x", 0, 0, 255);

    // sqrt(x): the first grid point at or right of 0, no bisection on the left.
    double grid = graph->m_dMinX;
    while (grid < 0) grid += kStep;
    const GraphFunctionEntry& root = graph->Function(0);
    EXPECT_EQ(root.pX[0], grid);
    ExpectSamplesMatch(root, [](double x) { return std::sqrt(x); });

    // sqrt(1 - x^2): from the first grid point right of -1 to within 1e-10 of 1.
    const GraphFunctionEntry& circle = graph->Function(1);
    EXPECT_GT(circle.pX[0], -1);
    EXPECT_LT(circle.pX[0], -1 + kStep);
    EXPECT_NEAR(circle.pX[circle.nCount - 1], 1, 1e-10);
    EXPECT_LE(circle.pX[circle.nCount - 1], 1);
    ExpectSamplesMatch(circle, [](double x) { return std::sqrt(1 - x * x); });

    // sqrt(x^2 - 4): two boundary samples next to each other within 1e-10 of
    // -2 and 2, not joined by the drawing.
    const GraphFunctionEntry& outer = graph->Function(2);
    int gapAt = -1;
    for (int i = 1; i < outer.nCount; ++i)
        if (outer.pX[i] - outer.pX[i - 1] > 1) gapAt = i;
    ASSERT_GE(gapAt, 1);
    EXPECT_NEAR(outer.pX[gapAt - 1], -2, 1e-10);
    EXPECT_NEAR(outer.pX[gapAt], 2, 1e-10);
    ExpectSamplesMatch(outer, [](double x) { return std::sqrt(x * x - 4); });
    std::vector<GraphCurveRun> runs;
    graph->CurveRuns(2, runs);
    EXPECT_EQ(runs.size(), 2u);
}

TEST(GraphSampling, UndefinedEverywhereAndEmptyTextsGiveNothingOrZero) {
    auto graph = MakeGraph();
    graph->SetFunctions("sqrt(-1-x^2)", "x", 255, 0, 0);
    graph->SetFunctions("ln(0)", "x", 255, 0, 0);
    EXPECT_EQ(graph->Function(0).nCount, 0);
    EXPECT_EQ(graph->Function(1).nCount, 0);
    std::vector<GraphCurveRun> runs;
    graph->CurveRuns(0, runs);
    EXPECT_TRUE(runs.empty());
    // A text the core cannot hold is not added at all.
    std::string huge(CGraphic::kGraphTextSize, '1');
    graph->SetFunctions(huge.c_str(), "x", 0, 0, 0);
    EXPECT_EQ(graph->FunctionCount(), 2);
}

TEST(GraphDrawing, PolesAreNotJoined) {
    auto graph = MakeGraph(5, 55, 310, 360);
    graph->SetFunctions("tan(x)", "x", 255, 255, 0);
    graph->SetFunctions("1/x", "x", 255, 255, 0);
    for (int index = 0; index < 2; ++index) {
        std::vector<GraphCurveRun> runs;
        graph->CurveRuns(index, runs);
        ASSERT_FALSE(runs.empty());
        for (const GraphCurveRun& run : runs)
            for (size_t k = 1; k < run.points.size(); ++k) {
                double top = std::min(run.points[k - 1].y, run.points[k].y);
                double bottom = std::max(run.points[k - 1].y, run.points[k].y);
                // A line from above the plot to below it is a pole drawn across.
                EXPECT_FALSE(top < 55 && bottom > 55 + 360) << "segment at column " << run.points[k].x;
            }
    }
    // tan has a piece between each pair of poles in view (x in -15.5..15.5).
    std::vector<GraphCurveRun> runs;
    graph->CurveRuns(0, runs);
    EXPECT_GE(runs.size(), 10u);
}

TEST(GraphWindow, CentringUsesWholeUnits) {
    struct Case {
        double x, y;
        int offsetX, offsetY;
    };
    const Case cases[] = {{2.7, 0, -20, 0}, {-2.7, 0, 20, 0}, {2.9, -1.5, -20, -10}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        auto graph = MakeGraph();
        graph->SetFunctions("sin(x)", "x", 255, 0, 0);
        graph->MoveToXY(c.x, c.y);
        EXPECT_EQ(graph->m_nOffsetX, c.offsetX) << c.x;
        EXPECT_EQ(graph->m_nOffsetY, c.offsetY) << c.y;
        ExpectCoversWindow(*graph, 0);
        ExpectSamplesMatch(graph->Function(0), [](double x) { return std::sin(x); });
    }
    auto graph = MakeGraph();
    graph->SetFunctions("x", "x", 255, 0, 0);
    graph->MoveToX(-2.7);
    EXPECT_EQ(graph->m_nOffsetX, 20);
    // The middle column of R shows x = -2.
    EXPECT_DOUBLE_EQ(graph->m_dMinX + 158 / 10.0, -2);
    // A far point cannot overflow the offsets or stall the sampling grid.
    graph->MoveToXY(1e300, -1e300);
    EXPECT_GT(graph->Function(0).nCount, 0);
}

TEST(GraphZoom, LabelSpacingFollowsTheScale) {
    auto graph = MakeGraph();
    struct Step {
        int delta;
        int scale;
        int every;
    };
    const Step steps[] = {
        {2, 12, 4},  {2, 14, 3},  {2, 16, 2},  {2, 18, 1},  {2, 20, 1},  {2, 22, 1},
        {-2, 20, 1}, {-2, 18, 2}, {-2, 16, 3}, {-2, 14, 4}, {-2, 12, 5}, {-2, 10, 6},
    };
    for (const Step& s : steps) {
        graph->Zoom(s.delta, s.delta);
        EXPECT_EQ(graph->m_nScaleX, s.scale);
        EXPECT_EQ(graph->m_nLabelEvery, s.every) << "at scale " << s.scale;
    }
    auto fresh = MakeGraph();
    fresh->Zoom(-2, -2);
    EXPECT_EQ(fresh->m_nScaleX, 8);
    EXPECT_EQ(fresh->m_nLabelEvery, 5);
    fresh->Zoom(-2, -2);
    EXPECT_EQ(fresh->m_nScaleX, 8);
    EXPECT_EQ(fresh->m_nLabelEvery, 5);
    auto pinched = MakeGraph();
    pinched->Zoom(100, 100);
    EXPECT_EQ(pinched->m_nScaleX, 96);
    EXPECT_EQ(pinched->m_nScaleY, 96);
    EXPECT_EQ(pinched->m_nLabelEvery, 1);
}

TEST(GraphZoom, ZoomAndPanKeepTheCurveAcrossTheWindow) {
    auto graph = MakeGraph(5, 55, 310, 360);
    graph->SetFunctions("sin(x)", "x", 255, 0, 0);
    graph->SetFunctions("sqrt(x^2-4)", "x", 0, 255, 0);
    auto sine = [](double x) { return std::sin(x); };
    graph->Zoom(6, 6);
    ExpectCoversWindow(*graph, 0);
    graph->Zoom(-6, -6);
    ExpectCoversWindow(*graph, 0);
    graph->Zoom(-2, -2);
    ExpectCoversWindow(*graph, 0);
    ExpectSamplesMatch(graph->Function(0), sine);
    for (int dx : {-4, -4, -40, 4, 4, 40, 40, -37, 1, -1}) {
        graph->Pan(dx, dx / 2);
        SCOPED_TRACE(dx);
        ExpectCoversWindow(*graph, 0);
        ExpectSamplesMatch(graph->Function(0), sine);
    }
    // The gap of sqrt(x^2 - 4) keeps its exact ends through all of it.
    const GraphFunctionEntry& outer = graph->Function(1);
    int nearMinus2 = 0;
    int nearPlus2 = 0;
    for (int i = 0; i < outer.nCount; ++i) {
        if (std::fabs(outer.pX[i] + 2) < 1e-9) ++nearMinus2;
        if (std::fabs(outer.pX[i] - 2) < 1e-9) ++nearPlus2;
        ASSERT_FALSE(outer.pX[i] > -2 + 1e-9 && outer.pX[i] < 2 - 1e-9) << outer.pX[i];
    }
    EXPECT_GE(nearMinus2, 1);
    EXPECT_GE(nearPlus2, 1);
}

// Every pixel column of the plot lies under a drawn segment of the curve.
void ExpectEveryColumnDrawn(const CGraphic& graph, int index) {
    std::vector<GraphCurveRun> runs;
    graph.CurveRuns(index, runs);
    std::vector<bool> covered(static_cast<size_t>(graph.m_nWidth), false);
    for (const GraphCurveRun& run : runs) {
        for (size_t k = 1; k < run.points.size(); ++k) {
            int a = static_cast<int>(std::min(run.points[k - 1].x, run.points[k].x)) - graph.m_nRectX;
            int b = static_cast<int>(std::max(run.points[k - 1].x, run.points[k].x)) - graph.m_nRectX;
            for (int c = std::max(a, 0); c <= std::min(b, graph.m_nWidth - 1); ++c) covered[static_cast<size_t>(c)] = true;
        }
    }
    for (int c = 0; c < graph.m_nWidth; ++c) ASSERT_TRUE(covered[static_cast<size_t>(c)]) << "column " << c;
}

// sin(x) is defined everywhere: after each pan, go-to and zoom every column
// of the plot has its curve. Zooming in about an origin off to one side used
// to leave most of the window without samples.
TEST(GraphZoom, EveryColumnIsSampledAfterPansGoTosAndZooms) {
    auto graph = MakeGraph(5, 55, 310, 360);
    graph->SetFunctions("sin(x)", "x", 255, 0, 0);
    graph->Zoom(-2, -2);  // the graph page's scale 8
    struct Step {
        const char* name;
        std::function<void(CGraphic&)> apply;
    };
    const Step steps[] = {
        {"drag", [](CGraphic& g) { g.Pan(-120, 0); }},
        {"drag again", [](CGraphic& g) { g.Pan(-120, 10); }},
        {"zoom in", [](CGraphic& g) { g.Zoom(2, 2); }},
        {"zoom in", [](CGraphic& g) { g.Zoom(2, 2); }},
        {"zoom in", [](CGraphic& g) { g.Zoom(2, 2); }},
        {"go to 60", [](CGraphic& g) { g.MoveToX(60); }},
        {"zoom in", [](CGraphic& g) { g.Zoom(2, 2); }},
        {"zoom in", [](CGraphic& g) { g.Zoom(2, 2); }},
        {"drag right", [](CGraphic& g) { g.Pan(200, 0); }},
        {"pinch in", [](CGraphic& g) { g.Zoom(30, 30); }},
        {"zoom out", [](CGraphic& g) { g.Zoom(-2, -2); }},
        {"go to -45, 3", [](CGraphic& g) { g.MoveToXY(-45, 3); }},
        {"drag left", [](CGraphic& g) { g.Pan(-300, 0); }},
        {"zoom in", [](CGraphic& g) { g.Zoom(2, 2); }},
        {"pinch out", [](CGraphic& g) { g.Zoom(-40, -40); }},
        {"zoom in", [](CGraphic& g) { g.Zoom(2, 2); }},
        {"pinch to the largest scale", [](CGraphic& g) { g.Zoom(96, 96); }},
        {"drag a little", [](CGraphic& g) { g.Pan(-7, 0); }},
        {"drag back", [](CGraphic& g) { g.Pan(50, 0); }},
        {"go to 7", [](CGraphic& g) { g.MoveToX(7); }},
        {"zoom out", [](CGraphic& g) { g.Zoom(-2, -2); }},
    };
    for (const Step& step : steps) {
        step.apply(*graph);
        SCOPED_TRACE(step.name);
        ExpectEveryColumnDrawn(*graph, 0);
        ExpectSamplesMatch(graph->Function(0), [](double x) { return std::sin(x); });
    }
}

// Tick labels never touch and are never cut by the plot's edge, at any
// scale and wherever the origin is (at 16 points per unit every tick used to
// carry a label, "+1+2+3+4" ran together and the top one was cut).
TEST(GraphDrawing, LabelsNeverTouchAndStayInsideThePlot) {
    for (int scaleSteps : {0, 2, 3, 4, 5, 8, 20, 43}) {
        for (int pan : {0, 37, -150}) {
            for (auto rect : {std::array<int, 4>{5, 55, 310, 360}, std::array<int, 4>{1, 0, 317, 275}}) {
                auto graph = MakeGraph(rect[0], rect[1], rect[2], rect[3]);
                for (int k = 0; k < scaleSteps; ++k) graph->Zoom(2, 2);
                graph->Pan(pan, pan / 2);
                std::vector<GraphAxisLabel> labels;
                graph->AxisLabels(labels);
                SCOPED_TRACE(testing::Message() << "scale " << graph->m_nScaleX << " pan " << pan);
                EXPECT_FALSE(labels.empty());
                const gfx::Rect plot(rect[0], rect[1], rect[2], rect[3]);
                for (size_t a = 0; a < labels.size(); ++a) {
                    EXPECT_TRUE(plot.contains(labels[a].frame)) << labels[a].text;
                    for (size_t b = a + 1; b < labels.size(); ++b)
                        EXPECT_FALSE(labels[a].frame.insetBy(-1, -1).intersects(labels[b].frame))
                            << labels[a].text << " and " << labels[b].text;
                }
            }
        }
    }
}

TEST(GraphPan, TheSampleCapHolds) {
    auto graph = MakeGraph(5, 55, 310, 360);
    graph->SetFunctions("x", "x", 255, 0, 0);
    // Samples that leave on the right stay; the list never outgrows the cap.
    for (int i = 0; i < 260; ++i) graph->Pan(40, 0);
    EXPECT_EQ(graph->Function(0).nCount, CGraphic::kGraphMaxSamples);
    ExpectSamplesMatch(graph->Function(0), [](double x) { return x; });
}

TEST(GraphPan, PointerModeMovesOnlyTheClampedCrosshair) {
    auto graph = MakeGraph(5, 55, 310, 360);
    graph->SetFunctions("sin(x)", "x", 255, 0, 0);
    graph->m_bPointerMode = 1;
    double left = graph->m_dMinX;
    graph->Pan(30, -20);
    EXPECT_EQ(graph->m_nPointerX, 5 + 310 / 4 + 30);
    EXPECT_EQ(graph->m_nPointerY, 55 + 360 / 4 - 20);
    EXPECT_EQ(graph->m_nOffsetX, 0);
    EXPECT_EQ(graph->m_dMinX, left);
    graph->Pan(-1000, -1000);
    EXPECT_EQ(graph->m_nPointerX, 5);
    EXPECT_EQ(graph->m_nPointerY, 55);
    graph->Pan(5000, 5000);
    EXPECT_EQ(graph->m_nPointerX, 5 + 310 - 1);
    EXPECT_EQ(graph->m_nPointerY, 55 + 360 - 1);
    // The read-out is in plane units: the crosshair at the centre is (0, 0).
    graph->Pan(-(310 - 1 - 155), -(360 - 1 - 180));
    EXPECT_DOUBLE_EQ(graph->PointerPlaneX(), 0);
    EXPECT_DOUBLE_EQ(graph->PointerPlaneY(), 0);
}

TEST(GraphDrawing, DrawsFrameBackgroundAxesAndCurves) {
    auto graph = MakeGraph(5, 55, 310, 360);
    graph->Zoom(-2, -2);
    graph->SetFunctions("sin(x)", "x", 255, 0, 0);
    graph->SetFunctions("x^2/4-3", "x", 0, 255, 0);
    graph->SetFunctions("tan(x)", "x", 255, 255, 0);
    gfx::Bitmap bitmap({320, 460}, 2);
    {
        gfx::Context ctx(bitmap);
        graph->Draw(ctx, GraphColor::rgb(0, 0, 0), GraphColor::rgb(255, 255, 255), true);
    }
    if (const char* dir = std::getenv("ZORVEX_SNAPSHOT_DIR")) bitmap.writePng(std::string(dir) + "/graph_core.png");
    auto at = [&](double x, double y) { return bitmap.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
    EXPECT_EQ(at(100, 100), 0xFF000000u);  // background
    EXPECT_EQ(at(2, 2), 0u);               // outside R nothing is drawn
    // The origin sits at (160, 235): the axes cross there.
    EXPECT_EQ(at(160, 150), 0xFFFFFFFFu);
    EXPECT_EQ(at(30, 235), 0xFFFFFFFFu);
    // x^2/4 - 3 at x = 6 is 6: green at (160 + 48, 235 - 48).
    EXPECT_EQ(at(160 + 48, 235 - 48) & 0x00FFFFFFu, 0x0000FF00u);
}

// Mended: the pointer's X/Y read-out was drawn over the axis labels where
// the axes cross near it. Every text drawn is logged; no label's ink meets
// the read-out's.
TEST(GraphDrawing, ThePointersReadOutKeepsClearOfTheAxisLabels) {
    struct Log : gfx::TextObserver {
        void textDrawn(const gfx::DrawnText& t) override { texts.push_back(t); }
        std::vector<gfx::DrawnText> texts;
    };
    for (int pan : {0, 40, 77, 90, 120}) {
        SCOPED_TRACE(pan);
        auto graph = MakeGraph(5, 55, 310, 360);
        // The axes cross at three quarters of the plot, where the read-out sits.
        graph->Pan(pan, pan);
        graph->m_bPointerMode = 1;
        Log log;
        gfx::Bitmap bitmap({320, 460}, 1);
        {
            gfx::Context ctx(bitmap);
            ctx.setTextObserver(&log);
            graph->Draw(ctx, GraphColor::rgb(0, 0, 0), GraphColor::rgb(255, 255, 255), true);
        }
        std::vector<gfx::Rect> readOut, labels;
        for (const auto& t : log.texts) (t.asked.starts_with("X=") || t.asked.starts_with("Y=") ? readOut : labels).push_back(t.ink);
        ASSERT_EQ(readOut.size(), 2u);
        for (const gfx::Rect& r : readOut)
            for (const gfx::Rect& l : labels) EXPECT_FALSE(r.intersects(l));
    }
}

}  // namespace

namespace {

// Zoomed out to the smallest scale (8 points a unit) and dragged out to
// where the labels have three digits and more ("+104", "-1000"), along
// either axis: what each label's ink covers, as drawn at window scales 1
// and 2, keeps a gap from its neighbour's along the axis (three-digit
// labels were reported to touch at scale 8).
TEST(GraphDrawing, ThreeDigitLabelsAtTheSmallestScaleKeepAGapBetweenTheirInk) {
    struct Log : gfx::TextObserver {
        void textDrawn(const gfx::DrawnText& t) override { texts.push_back(t); }
        std::vector<gfx::DrawnText> texts;
    };
    struct Drag {
        int dx, dy;
    };
    for (const Drag drag : {Drag{-800, 0}, Drag{800, 0}, Drag{-1200, 0}, Drag{-8000, 0}, Drag{8000, 0}, Drag{0, -800},
                            Drag{0, 800}, Drag{0, 8000}}) {
        for (double scale : {1.0, 2.0}) for (bool pinched : {false, true}) {
            SCOPED_TRACE(testing::Message() << "dragged " << drag.dx << "," << drag.dy << " at window scale " << scale
                                            << (pinched ? ", pinched out from the largest scale" : ""));
            auto graph = MakeGraph(5, 55, 310, 360);
            // One step out from the first scale, or a pinch from the largest
            // scale straight to the smallest (a label on every tick before).
            if (pinched) graph->Zoom(86, 86);
            graph->Zoom(pinched ? -88 : -2, pinched ? -88 : -2);
            ASSERT_EQ(graph->m_nScaleX, 8);
            graph->Pan(drag.dx, drag.dy);
            Log log;
            gfx::Bitmap bitmap({320, 460}, scale);
            {
                gfx::Context ctx(bitmap);
                ctx.setTextObserver(&log);
                graph->Draw(ctx, GraphColor::rgb(0, 0, 0), GraphColor::rgb(255, 255, 255), false);
            }
            // The labels of one axis lie in a row (x) or a column (y).
            const bool across = drag.dx != 0;
            std::vector<gfx::DrawnText> axis;
            for (const auto& t : log.texts)
                if (t.asked.size() >= 4) axis.push_back(t);
            ASSERT_GE(axis.size(), 3u);
            auto from = [&](const gfx::DrawnText& t) { return across ? t.ink.minX() : t.ink.minY(); };
            auto to = [&](const gfx::DrawnText& t) { return across ? t.ink.maxX() : t.ink.maxY(); };
            std::sort(axis.begin(), axis.end(), [&](auto& a, auto& b) { return from(a) < from(b); });
            for (size_t i = 1; i < axis.size(); ++i)
                EXPECT_GE(from(axis[i]) - to(axis[i - 1]), 3.0)
                    << axis[i - 1].asked << " ends at " << to(axis[i - 1]) << ", " << axis[i].asked << " starts at "
                    << from(axis[i]);
        }
    }
}

}  // namespace
