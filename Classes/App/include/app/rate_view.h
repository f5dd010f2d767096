// The rate prompt: a dimmed screen with a card asking the user to rate the
// application, a not-now button that closes it and a rate button that opens
// the store page (the prompt stays up). It counts nothing and remembers no
// answer.
#pragma once

#include <memory>

#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"

class UIViewRateZorvexHD : public ui::View {
public:
    explicit UIViewRateZorvexHD(const ui::Rect& frame);

    void pressNotNow();
    void pressRateIt();

    // The prompt takes the keys while it is up: Escape is its "Not now".
    bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const ui::KeyPress& key) override;

    ui::Button* notNowButton() const { return btnNotNow_.get(); }
    ui::Button* rateItButton() const { return btnRateIt_.get(); }
    ui::Label* messageLabel() const { return message_.get(); }
    ui::ImageView* picture() const { return viewRateIt_.get(); }

private:
    void initViews();

    std::shared_ptr<ui::ImageView> viewRateIt_;
    std::shared_ptr<ui::Button> btnNotNow_;
    std::shared_ptr<ui::Button> btnRateIt_;
    std::shared_ptr<ui::Label> message_;
};
