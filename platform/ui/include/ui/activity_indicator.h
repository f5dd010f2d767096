// The spinning wheel of twelve spokes shown while something loads.
#pragma once

#include "foundation/run_loop.h"
#include "ui/view.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicator() override;

    ActivityIndicatorStyle style() const { return style_; }
    // Also resizes the view: 37 points square for the large style, 20 otherwise.
    void setStyle(ActivityIndicatorStyle style);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != 0; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    // Which spoke is brightest now (0 to 11), for tests.
    int phase() const { return phase_; }

    Size sizeThatFits(Size size) const override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    ActivityIndicatorStyle style_;
    bool hidesWhenStopped_ = true;
    int phase_ = 0;
    foundation::TimerId timer_ = 0;
};

}  // namespace ui
