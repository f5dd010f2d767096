// How bars look: the gradient of navigation bars, toolbars and tab bars in
// their styles and tints, and the buttons drawn on them.
#pragma once

#include <optional>
#include <string>

#include "ui/bar_button_item.h"
#include "ui/control.h"
#include "ui/label.h"

namespace ui {

namespace bars {

Color mix(const Color& a, const Color& b, double t);
// The colour a bar is built from: the tint, else the style's own.
Color baseColor(BarStyle style, std::optional<Color> tint);
// Bar background over `rect`: a two-part gradient, a light top line and a
// dark bottom line.
void drawBarBackground(gfx::Context& ctx, const Rect& rect, BarStyle style, std::optional<Color> tint);

}  // namespace bars

// The button a bar shows for a bar button item or for going back.
class BarButtonView : public Control {
public:
    enum class Shape { Plain, Bordered, Done, Back };
    static constexpr double kHeight = 30;

    BarButtonView(Shape shape, std::string title);
    Shape shape() const { return shape_; }
    void setShape(Shape shape);
    const std::string& title() const { return title_->text(); }
    void setTitle(std::string title);
    // Fixed width, or 0 to fit the title.
    void setFixedWidth(double width);
    void setBarLook(BarStyle style, std::optional<Color> tint, bool inToolbar);

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    bool pointInside(Point point, const Event* event) const override;

protected:
    void stateDidChange() override;

private:
    bool hasFace() const;
    Color faceBase() const;
    void applyTitleLook();

    Shape shape_;
    std::shared_ptr<Label> title_;
    double fixedWidth_ = 0;
    BarStyle style_ = BarStyle::Default;
    std::optional<Color> tint_;
    bool inToolbar_ = false;
};

}  // namespace ui
