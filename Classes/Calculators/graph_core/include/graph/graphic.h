// CGraphic: the function plotter's core. It owns an engine, keeps a list of
// functions of x with their colours, samples each over the visible x range
// and keeps the samples up to date as the plot is zoomed and panned, and
// draws frame, axes, ticks, labels, crosshair and curves.
//
//   CGraphic graph;                          // allocate it with new: it is large
//   graph.SetViewRect(5, 55, 310, 360);
//   graph.SetFunctions("sin(x)", "x", 255, 0, 0);
//   graph.Zoom(-2, -2);
//   graph.Draw(ctx, background, border, true);
//
// Geometry: the plot rectangle R is (Rx, Ry, W, H) in view points. The
// origin of the plane lies at (Rx + W/2 + ox, Ry + H/2 + oy) (integer
// halves); a value (x, y) is drawn at that point plus (x*sx, -y*sy).
//
// Sampling steps a fixed grid through the engine's function-of-x evaluator;
// a point where the engine reports an error is undefined, and every edge of
// the domain is found by bisection to 1e-10, so curves stop exactly where the
// function stops being defined. Drawing never evaluates.
#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "graph/graph_color.h"
#include "graphics/geometry.h"

class ZorvexCore;
namespace gfx {
class Context;
}

// One plotted function. The buffers are allocated once, when it is added.
struct GraphFunctionEntry {
    std::unique_ptr<char[]> szText;  // kGraphTextSize chars, special functions already substituted
    // The engine's error for a call of a function of several arguments that
    // could not be worked out (gcd(12), PoissonPDF(2;-1), fib(x)): the input
    // plots nothing, and the plot says why. 0 when every call was.
    int callError = 0;
    std::unique_ptr<double[]> pY;    // kGraphMaxSamples values
    std::unique_ptr<double[]> pX;    // ascending within each run of samples
    int nCount = 0;
    std::uint8_t red = 0;
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
};

// A drawn piece of a curve: consecutive view points joined by lines.
struct GraphCurveRun {
    std::vector<gfx::Point> points;
};

// A tick label of the axes: its text and where Draw puts it.
struct GraphAxisLabel {
    std::string text;
    gfx::Rect frame;
};

class CGraphic {
public:
    static constexpr int kGraphTextSize = 4096;     // a text of this length or more is not plotted
    static constexpr int kGraphMaxSamples = 16768;  // per function
    static constexpr int kScratchSize = 16784;
    static constexpr int kMinScale = 8;
    static constexpr int kMaxScale = 96;
    static constexpr double kBoundaryTolerance = 1e-10;
    // The variable the views plot over; the engine keeps this pointer.
    static const char kVariableX[];

    CGraphic();
    virtual ~CGraphic();
    CGraphic(const CGraphic&) = delete;
    CGraphic& operator=(const CGraphic&) = delete;

    // Stores the plot rectangle and puts the crosshair a quarter of the way
    // into it; pointer mode goes off. Neither samples nor moves the origin.
    void SetViewRect(int x, int y, int width, int height);
    // Appends one function and samples it over the current window. Note the
    // colour order red, green, blue. Texts of kGraphTextSize chars or more
    // are not added.
    void SetFunctions(const char* text, const char* variableName, std::uint8_t red, std::uint8_t green,
                      std::uint8_t blue);
    void ClearFunctions();
    // Every function sampled afresh over the current window.
    void SampleFunctions();
    // Scales change by the amounts within 8..96 around the origin's place;
    // a zoom in crops the samples, a zoom out samples the new margins.
    void Zoom(int dScaleX, int dScaleY);
    // Zoom by dScale about the plot point (px, py), which keeps the plane
    // point under it, to the whole point; the window is sampled afresh.
    void ZoomAbout(int dScale, int px, int py);
    // In pointer mode moves the crosshair (kept inside R); otherwise moves the
    // origin and samples what comes into view.
    void Pan(int dx, int dy);
    // Centre R on whole units (the values are truncated toward zero).
    void MoveToX(double x);
    void MoveToXY(double x, double y);
    void Draw(gfx::Context& context, GraphColor background, GraphColor border, bool drawPointer);

    // The curve of function `index` as the view points Draw joins, one run per
    // stretch of segments drawn without a break.
    void CurveRuns(int index, std::vector<GraphCurveRun>& out) const;
    // The tick labels Draw shows: whole units, as dense as they fit. Every
    // label lies wholly inside the plot, and no two touch.
    void AxisLabels(std::vector<GraphAxisLabel>& out) const;
    // A stretch of the plot covered by something drawn above it (the error
    // banner): no tick label is placed there, so none shows through it.
    // An empty rect clears it.
    void SetLabelKeepOut(const gfx::Rect& area) { m_labelKeepOut = area; }
    // The plane coordinates under the crosshair, as the read-out shows them.
    double PointerPlaneX() const;
    double PointerPlaneY() const;
    // The read-out's lines, "X=1.25" and "Y=-0.50", with the decimal mark
    // the number format writes (SetDecimalMark; a point by default).
    std::string PointerReadOut(bool y) const;
    void SetDecimalMark(char mark) { m_decimalMark = mark; }
    // The engine's error code when function `index` cannot be read at all
    // (a syntax error, such as a bracket that closes nothing, or a call of a
    // function of several arguments with no value), else 0. A function that
    // is merely undefined somewhere reads fine.
    int ReadError(int index);
    int FunctionCount() const { return m_nFunctionCount; }
    const GraphFunctionEntry& Function(int index) const { return m_pFunctions[static_cast<size_t>(index)]; }
    ZorvexCore* Core() const { return m_pCore; }

    // ---- state (the plot view toggles m_bPointerMode directly) ----
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nScaleX = 10;
    int m_nScaleY = 10;
    int m_nHalfWidth = 0;
    int m_nHalfHeight = 0;
    std::vector<GraphFunctionEntry> m_pFunctions;
    double m_dMinX = 0;
    double m_dMaxX = 0;
    double m_dStep = 0.04953;
    int m_nFunctionCount = 0;
    std::unique_ptr<double[]> m_adScratchY;
    std::unique_ptr<double[]> m_adScratchX;
    int m_nRectX = 0;
    int m_nRectY = 0;
    int m_nPointerX = 0;
    int m_nPointerY = 0;
    int m_bPointerMode = 0;
    ZorvexCore* m_pCore = nullptr;
    int m_nLabelEvery = 5;
    int m_nLabelCounter = 0;

private:
    // f(x) of a text; false when the engine reports an error (or the value
    // is not finite, which nothing could draw).
    bool Evaluate(const char* text, double x, double* y);
    void ComputeWindow();
    void SampleEntry(GraphFunctionEntry& entry);

    // Margins built in the scratch buffers while zooming out or panning.
    struct Scratch {
        int count = 0;
    };
    bool StoreScratch(Scratch& s, double x, double y);
    void SampleMargin(const char* text, Scratch& s, double& f, double bound, const GraphFunctionEntry* stopAt);
    void StoreJoin(const char* text, Scratch& s, double from, double to);
    void BuildLeftMargin(const GraphFunctionEntry& entry, Scratch& s, double left, double& oldLeft, double& f);
    void AppendSamples(const GraphFunctionEntry& entry, Scratch& s, int first);
    void CopyBack(GraphFunctionEntry& entry, const Scratch& s);
    void ZoomIn(double left, double right);
    void ZoomOut(double left, double right, double oldLeft, double oldRight);
    void PanLeft(double right, double oldRight);
    void PanRight(double left, double oldLeft);

    // Bisection result: the defined end and the undefined end.
    struct Bracket {
        double defined;
        double undefined;
    };
    Bracket Bisect(const char* text, double defined, double undefined);
    void PrepareEngine();

    const char* m_pszVariable = kVariableX;  // the name the engine binds
    std::vector<GraphCurveRun> m_runs;       // reused by Draw
    std::vector<GraphAxisLabel> m_labels;    // reused by Draw
    gfx::Rect m_labelKeepOut;                // no labels here (empty: none)
    char m_decimalMark = '.';                // the read-out's decimal mark
    // Ticks between two labels: a multiple of m_nLabelEvery wide enough for
    // the labels of that axis.
    int LabelSpacingX() const;
    int LabelSpacingY() const;
};
