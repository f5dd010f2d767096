#include "biorhythm/bio_chart.h"

#include <cmath>

#include "biorhythm/bio_cycles.h"
#include "biorhythm/bio_ui.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "ui/event.h"

namespace {

constexpr int kWindowDays = 32;
constexpr double kCurveWidth = 1.3;
constexpr ui::Color kMidlineColor = ui::Color::rgb255(77, 249, 36);
constexpr ui::Color kTickColor = ui::Color::rgb255(0, 255, 255);

}  // namespace

UIMyBioChart::UIMyBioChart(const ui::Rect& frame) : ui::View(frame) {
    const ui::Rect b = bounds();
    mainRect = ui::Rect(b.x(), b.y() + 5, b.width(), b.height() - 10);
    rcHeight = static_cast<float>(mainRect.height());
    rcWidth = static_cast<float>(mainRect.width());
    setOpaque(false);
}

int UIMyBioChart::getDaysWithToDate(foundation::Date from, foundation::Date to) const {
    return biorhythm::getDaysWithToDate(from, to);
}

void UIMyBioChart::setDays(int days) {
    m_nDays = days;
    float* stored[] = {&m_fPhy, &m_fEmo, &m_fIe, &m_fIu};
    for (std::size_t i = 0; i < biorhythm::kBioCycles.size(); ++i)
        *stored[i] = biorhythm::cyclePercentage(days, biorhythm::kBioCycles[i].period);
}

float UIMyBioChart::getInfoOtherProfileWithPeriod(int period, int days) const {
    return biorhythm::cyclePercentage(days, period);
}

void UIMyBioChart::drawParabolaInContext(gfx::Context& ctx, float x, float y, float end) const {
    // The half-wave is exactly the quadratic through the two midline
    // crossings with its vertex at (x, y); as a cubic its control points lie
    // two thirds of the way from each end to the quadratic's control point.
    const double half = end - x;
    const double mid = rcHeight / 2.0;
    const double ox = mainRect.x(), oy = mainRect.y();
    const ui::Point start(ox + x - half, oy + mid);
    const ui::Point finish(ox + end, oy + mid);
    const ui::Point control(ox + x, oy + 2.0 * y - mid);
    const auto towards = [](ui::Point from, ui::Point to) {
        return ui::Point(from.x + (to.x - from.x) * 2.0 / 3.0, from.y + (to.y - from.y) * 2.0 / 3.0);
    };
    ctx.beginPath();
    ctx.moveTo(start);
    ctx.addCurveTo(towards(start, control), towards(finish, control), finish);
    ctx.strokePath();
}

void UIMyBioChart::drawBioLineInContext(gfx::Context& ctx, int days, int period) const {
    const float g = rcWidth / kWindowDays;
    const float p = static_cast<float>(period);
    // Positions in days from the window's left edge; 16 is the centre day.
    float start = 16.0f - static_cast<float>(days % period) + p / 4.0f;  // an upper vertex
    while (start > 0) start -= p;
    float c = start - p / 2.0f;
    while (c < kWindowDays) {
        const float u = c + p / 2.0f;
        if (u + p / 4.0f >= 0) drawParabolaInContext(ctx, u * g, 0, (u + p / 4.0f) * g);
        c = u + p / 2.0f;
        if (c + p / 4.0f >= 0) drawParabolaInContext(ctx, c * g, rcHeight, (c + p / 4.0f) * g);
    }
}

void UIMyBioChart::draw(gfx::Context& ctx, const ui::Rect&) {
    const ui::Rect r = bounds();
    const double midY = r.y() + r.height() / 2, midX = r.x() + r.width() / 2;
    ctx.setShouldAntialias(true);
    ctx.setLineWidth(1);
    ctx.setStrokeColor(kMidlineColor);
    ctx.strokeLine({r.x(), midY}, {r.x() + r.width(), midY});
    ctx.setStrokeColor(ui::Color::whiteColor());
    ctx.strokeLine({midX, r.y()}, {midX, r.y() + r.height()});
    const double g = rcWidth / kWindowDays;
    ctx.setStrokeColor(kTickColor);
    for (double t = g; g > 0 && t < midX; t += g) {
        ctx.strokeLine({midX + t, midY - 3}, {midX + t, midY + 3});
        ctx.strokeLine({midX - t, midY - 3}, {midX - t, midY + 3});
    }

    ctx.save();
    ctx.clipToRect({mainRect.x(), r.y(), mainRect.width(), r.height()});
    ctx.setLineWidth(kCurveWidth);
    float* stored[] = {&m_fPhy, &m_fEmo, &m_fIe, &m_fIu};
    for (std::size_t i = 0; i < biorhythm::kBioCycles.size(); ++i) {
        const int period = biorhythm::kBioCycles[i].period;
        ctx.setStrokeColor(biorhythm::cycleColor(static_cast<int>(i)));
        drawBioLineInContext(ctx, m_nDays, period);
        *stored[i] = biorhythm::cyclePercentage(m_nDays, period);
    }
    ctx.restore();

    // The values drawn are told after this frame, not inside it: labels
    // given new text while a frame is being drawn kept showing the old text
    // (the frame had drawn them already and took them as drawn).
    const auto tellAfterTheFrame = [](const char* name) {
        foundation::RunLoop::main().post([name] { foundation::NotificationCenter::defaultCenter().post(name); });
    };
    if (!firstDrawn_) {
        firstDrawn_ = true;
        tellAfterTheFrame(biorhythm::kReloadCommentNotification);
    }
    if (m_bReload) {
        m_bReload = false;
        tellAfterTheFrame(biorhythm::kReloadComment2Notification);
    }
}

void UIMyBioChart::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    if (!touches.empty()) prevPt = touches.front()->locationInView(this);
}

void UIMyBioChart::touchesMoved(const ui::TouchList& touches, const ui::Event&) {
    if (touches.empty() || touches.front()->view() != this) return;
    const ui::Point p = touches.front()->locationInView(this);
    const double step = rcWidth / kWindowDays / 3.0;  // a third of a day's width
    const auto n = static_cast<int>((p.x - prevPt.x) / step);
    if (n == 0) return;
    // The part of the move beyond the whole steps counts towards the next.
    prevPt = ui::Point(prevPt.x + n * step, p.y);
    const int before = m_nDays;
    m_nDays = std::max(0, m_nDays + n);
    if (m_nDays == before) return;
    setNeedsDisplay();
    foundation::NotificationCenter::defaultCenter().post(biorhythm::kReloadCommentNotification);
}

void UIMyBioChart::touchesEnded(const ui::TouchList&, const ui::Event&) {}
void UIMyBioChart::touchesCancelled(const ui::TouchList&, const ui::Event&) {}
