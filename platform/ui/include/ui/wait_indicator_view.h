// A dark rounded box with a large spinner and a line of text, shown over a
// screen while a download runs. It starts invisible; show() fades it in,
// hide() fades it out (the caller then removes it).
//
//   auto wait = std::make_shared<ui::WaitIndicatorView>(ui::Rect(60, 150, 200, 180));
//   window.addSubview(wait);
//   wait->show("Languages pack is updating...");
#pragma once

#include <memory>
#include <string>

#include "ui/activity_indicator.h"
#include "ui/label.h"

namespace ui {

class WaitIndicatorView : public View {
public:
    static constexpr int kIndicatorTag = 1234;
    static constexpr double kShowSeconds = 0.1;
    static constexpr double kHideSeconds = 0.5;

    explicit WaitIndicatorView(const Rect& frame);

    ActivityIndicator* indicator() const { return indicator_.get(); }
    Label* label() const { return label_.get(); }

    // Both fade from whatever alpha the view has reached.
    void show(const std::string& text);
    void hide();

    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    std::shared_ptr<ActivityIndicator> indicator_;
    std::shared_ptr<Label> label_;
};

}  // namespace ui
