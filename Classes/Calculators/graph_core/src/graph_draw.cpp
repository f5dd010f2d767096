// Drawing: frame, background, axes with whole-unit ticks and labels, the
// crosshair with its read-out, and the curves. Drawing never evaluates.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graph/graphic.h"
#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/text_metrics.h"

namespace {
// Scaled values beyond this many points from the x axis are not drawn.
constexpr double kDrawableReach = 65535;
// A segment whose slope jumps by more than this factor against the previous
// one, where the curve turns, is taken for a pole.
constexpr double kPoleJump = 32;
}  // namespace

// Looks at each pair of neighbouring samples and either extends the open run or breaks it. A run
// is opened only together with its first segment, so it holds at least two points. The index is
// not checked here: the caller keeps it within 0 to m_nFunctionCount - 1.
void CGraphic::CurveRuns(int index, std::vector<GraphCurveRun>& out) const {
    out.clear();
    const GraphFunctionEntry& entry = m_pFunctions[static_cast<size_t>(index)];
    if (entry.nCount < 2) return;
    const double* xs = entry.pX.get();
    const double* ys = entry.pY.get();
    // Samples farther apart than ten grid steps (0.4953 units at the default step) lie on two
    // sides of an undefined stretch and must not be joined.
    const double gap = 10 * m_dStep;
    const double sx = m_nScaleX;
    const double sy = m_nScaleY;
    const double rowOfAxis = m_nRectY + (m_nHeight / 2 + m_nOffsetY);
    bool joined = false;  // the last run ends at sample j - 1
    // m_dMinX is the plane x at the left edge of R, so p0 counts view points from that edge.
    double p0 = (xs[0] - m_dMinX) * sx;
    for (int j = 1; j < entry.nCount; ++j) {
        double p1 = p0 + (xs[j] - xs[j - 1]) * sx;
        bool skip = std::fabs(xs[j] - xs[j - 1]) > gap || std::fabs(ys[j - 1] * sy) > kDrawableReach ||
                    std::fabs(ys[j] * sy) > kDrawableReach;
        if (!skip && j >= 2) {
            // Across a gap the previous difference says nothing about the slope, so a rise of 1
            // stands in for it. If the two previous samples are equal, change is 0 and neither
            // pole test below can fire.
            double change = std::fabs(xs[j - 1] - xs[j - 2]) > gap ? 1.0 : ys[j - 1] - ys[j - 2];
            double jump = std::fabs(ys[j] - ys[j - 1]);
            bool crossesAxis = ys[j - 1] * ys[j] < 0;
            // A turn alone is no pole, as any maximum has one; it must also be very steep or flip
            // the sign. With samples -4, -9, 12 the change is -5 and the jump 21, under 32 * 5 =
            // 160, but the sign flips while the curve turns upward, so the segment is left out.
            bool pole = jump > kPoleJump * std::fabs(change) || crossesAxis;
            if (change < 0 && ys[j - 1] < ys[j] && pole) skip = true;
            if (change > 0 && ys[j - 1] > ys[j] && pole) skip = true;
        }
        if (skip) {
            joined = false;
        } else {
            // View y grows downward, hence the minus. Heights are cut toward the axis: y = 1.27 at
            // scale 10 gives 12.7, drawn 12 points above it.
            gfx::Point from(m_nRectX + std::trunc(p0 + 0.5), rowOfAxis - std::trunc(ys[j - 1] * sy));
            gfx::Point to(m_nRectX + std::trunc(p1 + 0.5), rowOfAxis - std::trunc(ys[j] * sy));
            if (!joined) {
                out.emplace_back();
                out.back().points.push_back(from);
            }
            out.back().points.push_back(to);
            joined = true;
        }
        // Advances after a skipped segment too, since the next p1 is built on it.
        p0 = p1;
    }
}

namespace {

// Used for measuring only. Draw makes its own font of size 12; the two must stay alike, or the
// label frames no longer match the drawn text.
const gfx::Font& LabelFont() {
    static const gfx::Font font = gfx::Font::system(12);
    return font;
}

// Labels keep this much room between them.
constexpr double kLabelGap = 4;

}  // namespace

int CGraphic::LabelSpacingX() const {
    // The widest label the x axis can show: the largest index in view.
    const int farthest = (m_nWidth / 2 + std::abs(m_nOffsetX)) / m_nScaleX + 1;
    const double widest =
        gfx::defaultTextMetrics().measureLine("-" + std::to_string(farthest), LabelFont()).width + kLabelGap;
    // With m_nLabelEvery 1, scale 10 and a need of 24 points, every goes 1, 2, 3 and stops at 30
    // points. The loop ends only while m_nLabelEvery and the scale are above 0.
    int every = m_nLabelEvery;
    while (every * m_nScaleX < widest) every += m_nLabelEvery;
    return every;
}

// The height of one line is taken to be the same for every number, so a single short label is
// measured.
int CGraphic::LabelSpacingY() const {
    const double tall = gfx::defaultTextMetrics().measureLine("+1", LabelFont()).height + kLabelGap;
    int every = m_nLabelEvery;
    while (every * m_nScaleY < tall) every += m_nLabelEvery;
    return every;
}

// Earlier labels win where two would touch: first the x axis right of the origin, then left of it,
// then the y axis downward and upward.
void CGraphic::AxisLabels(std::vector<GraphAxisLabel>& out) const {
    out.clear();
    const gfx::Rect plot(m_nRectX, m_nRectY, m_nWidth, m_nHeight);
    const int axisY = m_nRectY + m_nHeight / 2 + m_nOffsetY;
    const int axisX = m_nRectX + m_nWidth / 2 + m_nOffsetX;
    const int everyX = LabelSpacingX();
    const int everyY = LabelSpacingY();
    // A label that would be cut by the plot's edge, or would touch one
    // already placed (where the axes cross), is left out.
    auto place = [&](int i, int sign, gfx::Point at) {
        std::string text = (sign > 0 ? "+" : "-") + std::to_string(i);
        const gfx::Size size = gfx::defaultTextMetrics().measureLine(text, LabelFont());
        const gfx::Rect frame(at.x, at.y, size.width, size.height);
        if (!plot.contains(frame)) return;
        if (m_labelKeepOut.width() > 0 && m_labelKeepOut.height() > 0 && m_labelKeepOut.intersects(frame)) return;
        // Both frames grow by half the gap, which together keeps the full 4 points between them.
        const gfx::Rect room = frame.insetBy(-kLabelGap / 2, -kLabelGap / 2);
        for (const GraphAxisLabel& other : out)
            if (other.frame.insetBy(-kLabelGap / 2, -kLabelGap / 2).intersects(room)) return;
        out.push_back({std::move(text), frame});
    };
    // The bound counts whole units from the origin to the edge. Width 310, offset 100 and scale 10
    // give (155 - 100) / 10 + 1 = 6, so i stays below 6. An origin beyond the right edge gives a
    // bound of 1 or less and no label. An origin left of the plot still counts from 1, and place
    // drops what falls outside.
    for (int i = everyX; i < (m_nWidth / 2 - m_nOffsetX) / m_nScaleX + 1; i += everyX)
        place(i, 1, {static_cast<double>(axisX + i * m_nScaleX - 9), axisY - 20.0});
    for (int i = everyX; i < (m_nWidth / 2 + m_nOffsetX) / m_nScaleX + 1; i += everyX)
        place(i, -1, {static_cast<double>(axisX - i * m_nScaleX - 9), axisY - 20.0});
    // Downward on the view is negative y, so this loop writes minus signs and the next one plus
    // signs.
    for (int i = everyY; i < (m_nHeight / 2 - m_nOffsetY) / m_nScaleY + 1; i += everyY)
        place(i, -1, {axisX + 6.0, static_cast<double>(axisY + i * m_nScaleY - 10)});
    for (int i = everyY; i < (m_nHeight / 2 + m_nOffsetY) / m_nScaleY + 1; i += everyY)
        place(i, 1, {axisX + 6.0, static_cast<double>(axisY - i * m_nScaleY - 10)});
}

std::string CGraphic::PointerReadOut(bool y) const {
    char text[48];
    std::snprintf(text, sizeof text, y ? "Y=%.2lf" : "X=%.2lf", y ? PointerPlaneY() : PointerPlaneX());
    std::string out = text;
    for (char& c : out)
        if (c == '.') c = m_decimalMark;
    return out;
}

// The order matters: the frame is stroked before the clip is set, the background goes under
// everything else, and the curves come last, on top of the axes. The label and run lists are
// members so that their storage is reused between calls.
void CGraphic::Draw(gfx::Context& context, GraphColor background, GraphColor border, bool drawPointer) {
    const gfx::Font font = gfx::Font::system(12);
    const double rx = m_nRectX;
    const double ry = m_nRectY;
    const double w = m_nWidth;
    const double h = m_nHeight;
    gfx::Color label = border.toColor();

    context.save();
    context.setStrokeColor(border.opaque());
    context.beginPath();
    context.moveTo({rx, ry});
    context.lineTo({rx + w, ry});
    context.lineTo({rx + w, ry + h});
    context.lineTo({rx, ry + h});
    context.lineTo({rx, ry});
    context.strokePath();

    // From here to restore nothing lands outside R. Ticks, curves and the crosshair rely on this,
    // as they are not trimmed themselves.
    context.clipToRect({rx, ry, w, h});
    context.setFillColor(background.toColor());
    context.fillRect({rx, ry, w, h});

    const int axisY = m_nRectY + m_nHeight / 2 + m_nOffsetY;
    const int axisX = m_nRectX + m_nWidth / 2 + m_nOffsetX;
    char text[48];

    // Labels first: text must not land in the path the lines are built in.
    context.setFillColor(label);
    AxisLabels(m_labels);
    char second[48];
    gfx::Rect readOut;
    double textX = 0, textY = 0;
    if (drawPointer) {
        std::snprintf(text, sizeof text, "%s", PointerReadOut(false).c_str());
        std::snprintf(second, sizeof second, "%s", PointerReadOut(true).c_str());
        // The read-out starts at three quarters of the plot, or further left
        // so that its longer line ends inside the plot (a 5- or 6-digit x).
        const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
        const double widest = std::max(metrics.measureLine(text, font).width, metrics.measureLine(second, font).width);
        textX = std::max(static_cast<double>(rx) + 4,
                         std::min(static_cast<double>(rx + (3 * m_nWidth) / 4), rx + w - 4 - widest));
        textY = ry + (3 * m_nHeight) / 4;
        // The 20 is the line distance used when the second line is drawn below; change both
        // together.
        readOut = gfx::Rect(textX, textY, widest, 20 + metrics.measureLine(second, font).height)
                      .insetBy(-kLabelGap, -kLabelGap);
        // An axis label under the read-out gives way to it.
        std::erase_if(m_labels, [&](const GraphAxisLabel& l) { return l.frame.intersects(readOut); });
    }
    for (const GraphAxisLabel& l : m_labels) context.drawText(l.text, l.frame.origin, font);
    // The same spacing AxisLabels used, so the long ticks stand where labels belong, even where a
    // label was left out.
    const int everyX = LabelSpacingX();
    const int everyY = LabelSpacingY();
    if (drawPointer) {
        context.drawText(text, {textX, textY}, font);
        context.drawText(second, {textX, textY + 20}, font);
    }

    context.beginPath();
    context.moveTo({rx, static_cast<double>(axisY)});
    context.lineTo({rx + w, static_cast<double>(axisY)});
    context.moveTo({static_cast<double>(axisX), ry});
    context.lineTo({static_cast<double>(axisX), ry + h});
    auto tickLength = [](int i, int every) { return i % every == 0 ? 6.0 : 3.0; };
    for (int i = 1; i < (m_nWidth / 2 - m_nOffsetX) / m_nScaleX + 1; ++i) {
        double x = axisX + i * m_nScaleX;
        context.moveTo({x, static_cast<double>(axisY)});
        context.lineTo({x, axisY - tickLength(i, everyX)});
    }
    for (int i = 1; i < (m_nWidth / 2 + m_nOffsetX) / m_nScaleX + 1; ++i) {
        double x = axisX - i * m_nScaleX;
        context.moveTo({x, static_cast<double>(axisY)});
        context.lineTo({x, axisY - tickLength(i, everyX)});
    }
    for (int i = 1; i < (m_nHeight / 2 - m_nOffsetY) / m_nScaleY + 1; ++i) {
        double y = axisY + i * m_nScaleY;
        context.moveTo({static_cast<double>(axisX), y});
        context.lineTo({axisX + tickLength(i, everyY), y});
    }
    for (int i = 1; i < (m_nHeight / 2 + m_nOffsetY) / m_nScaleY + 1; ++i) {
        double y = axisY - i * m_nScaleY;
        context.moveTo({static_cast<double>(axisX), y});
        context.lineTo({axisX + tickLength(i, everyY), y});
    }
    if (drawPointer) {
        // Starts at 0 rather than at the plot's edge; the clip removes the part before R.
        context.moveTo({static_cast<double>(m_nPointerX), 0});
        context.lineTo({static_cast<double>(m_nPointerX), ry + h});
        context.moveTo({0, static_cast<double>(m_nPointerY)});
        context.lineTo({rx + w, static_cast<double>(m_nPointerY)});
    }
    // Axes, ticks and crosshair form one path, stroked in the opaque border colour set for the
    // frame.
    context.strokePath();

    // Each run of joined segments is stroked as one path.
    for (int index = 0; index < m_nFunctionCount; ++index) {
        const GraphFunctionEntry& entry = m_pFunctions[static_cast<size_t>(index)];
        CurveRuns(index, m_runs);
        // Happens with fewer than two samples, or when each segment was skipped.
        if (m_runs.empty()) continue;
        context.setStrokeColor(gfx::Color::rgb255(entry.red, entry.green, entry.blue));
        context.beginPath();
        for (const GraphCurveRun& run : m_runs) {
            // A new moveTo for each run keeps the stroke from bridging the break between two runs.
            context.moveTo(run.points.front());
            for (size_t k = 1; k < run.points.size(); ++k) context.lineTo(run.points[k]);
        }
        context.strokePath();
    }
    context.restore();
}
