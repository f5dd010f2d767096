#include "placeholder_page.h"

#include "foundation/image.h"
#include "modules/module_controller.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/button.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"
#include "ui/label.h"

namespace {

constexpr ui::Color kBarTop = ui::Color::rgb255(58, 61, 69);
constexpr ui::Color kBarBottom = ui::Color::rgb255(24, 25, 29);
constexpr ui::Color kGroundTop = ui::Color::rgb255(44, 46, 52);
constexpr ui::Color kGroundBottom = ui::Color::rgb255(22, 23, 27);
constexpr ui::Color kAccent = ui::Color::rgb255(0, 204, 255);

}  // namespace

PlaceholderPage::PlaceholderPage(const ui::Rect& frame) : ui::View(frame) {
    setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);

    menuButton_ = ui::Button::create(ui::ButtonType::Custom, {6, 7, 44, 30});
    menuButton_->setImage(ui::imageFrom(foundation::Image::resourceImageNamed("images/menu_button.png")),
                          ui::kControlStateNormal);
    // The action goes out by name, so the page needs no pointer to whoever answers it.
    menuButton_->addAction(kPressMenuAction, ui::kControlEventTouchUpInside);
    // The menu's picture, named as the calculators' menu key reads.
    ui::SetAccessibilityName(*menuButton_, "\u2630");
    addSubview(menuButton_);

    // The 56 on the left clears the button, which ends at 50; taking 112 off the width leaves the
    // same margin on the right, so the title is centred on the page.
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect(56, 0, frame.width() - 112, kBarHeight));
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setOpaque(false);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setShadowColor(ui::Color(0, 0, 0, 0.6));
    titleLabel_->setShadowOffset({0, -1});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumFontSize(12);
    addSubview(titleLabel_);

    // The y of 0 is provisional here and for the name label: layoutSubviews sets the real
    // position.
    iconView_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 112, 84));
    iconView_->setBackgroundColor(std::nullopt);
    iconView_->setOpaque(false);
    iconView_->setContentMode(ui::ContentMode::Center);
    addSubview(iconView_);

    nameLabel_ = std::make_shared<ui::Label>(ui::Rect(20, 0, frame.width() - 40, 36));
    nameLabel_->setBackgroundColor(std::nullopt);
    nameLabel_->setOpaque(false);
    nameLabel_->setTextColor(ui::Color::rgb255(226, 229, 234));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setAdjustsFontSizeToFitWidth(true);
    nameLabel_->setMinimumFontSize(14);
    addSubview(nameLabel_);
}

void PlaceholderPage::show(const std::string& name, const std::string& iconPath) {
    // Fonts are set here and not in the constructor, so each call takes the InterfaceFont of that
    // moment.
    titleLabel_->setFont(InterfaceFont);
    titleLabel_->setText(name);
    nameLabel_->setFont(InterfaceFont.withSize(24));
    nameLabel_->setText(name);
    iconView_->setImage(ui::imageFrom(foundation::Image::resourceImageNamed(iconPath)));
    setNeedsLayout();
}

void PlaceholderPage::layoutSubviews() {
    const ui::Rect b = bounds();
    titleLabel_->setFrame({56, 0, b.width() - 112, kBarHeight});
    // Icon and name a little above the middle of the space under the bar.
    const double middle = kBarHeight + (b.height() - kBarHeight) * 0.42;
    // On a page 320 by 544, middle is 44 + 500 * 0.42 = 254: the icon spans 184 to 268, the name
    // 280 to 316, and the rule that draw adds sits at 322.
    iconView_->setFrame({(b.width() - 112) / 2, middle - 70, 112, 84});
    nameLabel_->setFrame({20, middle + 26, b.width() - 40, 36});
}

void PlaceholderPage::draw(gfx::Context& ctx, const ui::Rect&) {
    const ui::Rect b = bounds();
    // Each gradient has its own save and restore because clips intersect: the bar's clip inside
    // this one would be empty, and the bar would not be painted.
    ctx.save();
    ctx.clipToRect({0, kBarHeight, b.width(), b.height() - kBarHeight});
    ctx.drawLinearGradient(gfx::Gradient::evenly({kGroundTop, kGroundBottom}), {0, kBarHeight}, {0, b.height()});
    ctx.restore();
    ctx.save();
    ctx.clipToRect({0, 0, b.width(), kBarHeight});
    ctx.drawLinearGradient(gfx::Gradient::evenly({kBarTop, kBarBottom}), {0, 0}, {0, kBarHeight});
    ctx.restore();
    ctx.setFillColor(ui::Color(1, 1, 1, 0.12));
    ctx.fillRect({0, 0, b.width(), 1});
    ctx.setFillColor(kAccent.withAlpha(0.6));
    // This takes the bar's own last row, 43 to 44, and must follow the gradients, which would
    // paint over it.
    ctx.fillRect({0, kBarHeight - 1, b.width(), 1});
    // A soft rule under the name.
    const double middle = kBarHeight + (b.height() - kBarHeight) * 0.42;
    ctx.setFillColor(kAccent.withAlpha(0.35));
    ctx.fillRect({b.width() / 2 - 40, middle + 68, 80, 1});
}
