// The biorhythm chart: the four cycles over a window of 32 days whose centre
// is the viewed day. It keeps the centre day's four percentages, and a horizontal drag moves the day (a third of a day's
// width per day, to the right raising the count).
//
//   auto chart = std::make_shared<UIMyBioChart>(ui::Rect(0, 90, 320, 127));
//   chart->setDays(days);
//   chart->setNeedsDisplay();
//   chart->requestOtherViewsReload();   // "ReloadComment2" after that drawing
//
// Posts "RELOAD_COMMENT" after its own first drawing and after every drag
// step that changed the day; "ReloadComment2" at the end of a drawing that
// requestOtherViewsReload asked for. The chart draws no text.
#pragma once

#include "foundation/value.h"
#include "modules/non_paging_drag_area.h"
#include "ui/view.h"

class UIMyBioChart : public ui::View, public NonPagingDragArea {
public:
    explicit UIMyBioChart(const ui::Rect& frame);

    // The viewed day; its four percentages follow at once, drawn or not.
    void setDays(int days);
    int getDays() const { return m_nDays; }
    float getPhy() const { return m_fPhy; }
    float getEmo() const { return m_fEmo; }
    float getIe() const { return m_fIe; }
    float getIu() const { return m_fIu; }
    void requestOtherViewsReload() { m_bReload = true; }

    // Whole local days from `from` to `to` (see biorhythm::getDaysWithToDate).
    int getDaysWithToDate(foundation::Date from, foundation::Date to) const;
    // The cycle's percentage at that day count, without drawing.
    float getInfoOtherProfileWithPeriod(int period, int days) const;

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

    ui::Rect chartArea() const { return mainRect; }

private:
    // Strokes the cycle's half-waves across the window.
    void drawBioLineInContext(gfx::Context& ctx, int days, int period) const;
    // One half-wave: a parabola with its vertex at (x, y), ending at `end`.
    void drawParabolaInContext(gfx::Context& ctx, float x, float y, float end) const;

    ui::Rect mainRect;  // the bounds at creation, 5 points in at top and bottom
    float rcHeight = 0, rcWidth = 0;
    float m_fPhy = 0, m_fEmo = 0, m_fIe = 0, m_fIu = 0;
    int m_nDays = 0;
    ui::Point prevPt;
    bool m_bReload = false;
    bool firstDrawn_ = false;
};
