// A bar of buttons, usually along the bottom of a screen. Items are laid
// out from the left; flexible spaces share the room left over, fixed spaces
// take their width.
//
//   toolbar->setItems({back, ui::BarButtonItem::flexibleSpace(), choose}, false);
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/bar_button_item.h"
#include "ui/view.h"

namespace ui {

class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kEdgeMargin = 6;
    static constexpr double kItemGap = 10;

    explicit Toolbar(const Rect& frame = Rect(0, 0, 320, kHeight));
    ~Toolbar() override;

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> tint);
    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated);
    // The view shown for an item (null for spaces).
    View* viewForItem(const BarButtonItem* item) const;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    void rebuild();

    BarStyle barStyle_ = BarStyle::Default;
    std::optional<Color> tint_;
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> views_;  // parallel to items_, null for spaces
};

}  // namespace ui
