// The page a module shows until its own screens exist: a bar with the menu
// button and the module's name, and the module's large icon and name on a
// graphite ground.
#pragma once

#include <memory>
#include <string>

#include "ui/view.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class PlaceholderPage : public ui::View {
public:
    explicit PlaceholderPage(const ui::Rect& frame);

    // The module's name (bar and body) and its large icon.
    void show(const std::string& name, const std::string& iconPath);

    ui::Button* menuButton() const { return menuButton_.get(); }
    ui::Label* titleLabel() const { return titleLabel_.get(); }
    ui::Label* nameLabel() const { return nameLabel_.get(); }

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

    static constexpr double kBarHeight = 44;

private:
    std::shared_ptr<ui::Button> menuButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
};
