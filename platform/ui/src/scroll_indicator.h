// The thin bar that shows where a scroll view's visible part lies in its
// content while it scrolls.
#pragma once

#include "ui/scroll_view.h"

namespace ui {

class ScrollIndicator : public View {
public:
    static constexpr double kThickness = 7;
    static constexpr double kInset = 2;
    static constexpr double kMinimumLength = 14;

    explicit ScrollIndicator(ScrollIndicatorStyle style);
    void setStyle(ScrollIndicatorStyle style);
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    ScrollIndicatorStyle style_;
};

}  // namespace ui
