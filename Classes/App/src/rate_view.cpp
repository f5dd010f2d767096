/*
 * Puts a card over a dimmed background asking the user to rate the app, with a message and two
 * buttons. The constructor builds everything through initViews, with positions worked out once
 * from the bounds at that moment. Declining, by button or Escape, closes the view, while accepting
 * opens the store page.
 */
#include "app/rate_view.h"

#include "app/app_delegate.h"
#include "foundation/image.h"
#include "shell/language_manager.h"
#include "shell/server_config.h"
#include "shell/shell_services.h"
#include "ui/image_loading.h"

UIViewRateZorvexHD::UIViewRateZorvexHD(const ui::Rect& frame) : ui::View(frame) { initViews(); }

void UIViewRateZorvexHD::initViews() {
    const double width = bounds().width(), height = bounds().height();
    setBackgroundColor(ui::Color(0, 0, 0, 0.6));
    setOpaque(false);
    setUserInteractionEnabled(true);

    const ui::Image image = ui::imageFrom(foundation::Image::resourceImageNamed("images/Rate.png"));
    const ui::Size size = image.size();
    // The cast drops the half point an odd difference would leave: 1024 - 339 = 685 gives 342, not
    // 342.5.
    const double x = static_cast<int>((width - size.width) / 2);
    const double y = static_cast<int>((height - size.height) / 2);
    viewRateIt_ = std::make_shared<ui::ImageView>(ui::Rect(x, y, size.width, size.height));
    viewRateIt_->setImage(image);
    viewRateIt_->setBackgroundColor(std::nullopt);
    viewRateIt_->setOpaque(false);
    addSubview(viewRateIt_);

    const LanguageManager& texts = LanguageManager::shared();
    // The text and the two buttons sit symmetrically on the card.
    constexpr double kMessageWidth = 240;
    message_ = std::make_shared<ui::Label>(
        ui::Rect(x + static_cast<int>((size.width - kMessageWidth) / 2), y + 100, kMessageWidth, 145));
    message_->setText(texts.getText("kImgRate", "More"));
    message_->setTextAlignment(ui::TextAlignment::Center);
    message_->setNumberOfLines(0);
    message_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    message_->setFont(ui::Font::named("Arial", 15));
    message_->setBackgroundColor(std::nullopt);
    message_->setOpaque(false);
    addSubview(message_);

    // The click handler runs long after initViews has returned, so it captures the action by
    // value; a reference to this parameter would dangle.
    const auto makeButton = [&](const ui::Rect& r, const std::string& title, void (UIViewRateZorvexHD::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, r);
        button->setBackgroundColor(std::nullopt);
        button->setOpaque(false);
        button->setTitle(title, ui::kControlStateNormal);
        button->setTitleColor(ui::Color::black(), ui::kControlStateNormal);
        button->titleLabel()->setFont(ui::Font::boldSystem(15));
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        addSubview(button);
        return button;
    };
    // On a card 338 points wide the margins match: 35 on the left, and 191 + 112 = 303 leaves 35
    // on the right.
    btnNotNow_ = makeButton({x + 35, y + 270, 100, 45}, texts.getText("kNotNow", "More"), &UIViewRateZorvexHD::pressNotNow);
    btnRateIt_ = makeButton({x + 191, y + 270, 112, 45}, texts.getText("kRateit", "More"), &UIViewRateZorvexHD::pressRateIt);
}

// Closing goes through the main view controller when there is one; without it the view takes
// itself off its parent.
void UIViewRateZorvexHD::pressNotNow() {
    ZorvexAppDelegate* app = TheAppDelegate();
    if (app && app->mainViewController()) {
        app->mainViewController()->closeRateView();
    } else {
        removeFromSuperview();
    }
}

// Escape counts as "not now" only without modifier keys; other presses go on to the base class.
bool UIViewRateZorvexHD::keyDown(const ui::KeyPress& key) {
    if (key.key == ui::Key::Escape && key.modifiers == 0) {
        pressNotNow();
        return true;
    }
    return ui::View::keyDown(key);
}

// Opens the page without closing this view itself.
void UIViewRateZorvexHD::pressRateIt() {
    OpenURLOrSayWhy(ServerConfig::current().storePageURL);
}
