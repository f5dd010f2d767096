// A push button with a look per state (normal, highlighted, disabled,
// selected): title, title colour and shadow colour, image (centred at its
// natural size, left of the title) and background image (stretched over the
// bounds). What a state does not set comes from the normal state.
//
//   auto b = ui::Button::create(ui::ButtonType::Custom);
//   b->setFrame({10, 10, 100, 44});
//   b->setTitle("OK", ui::kControlStateNormal);
//   b->setBackgroundImage(skin.stretchable(10, 0), ui::kControlStateNormal);
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/control.h"
#include "ui/image_view.h"
#include "ui/label.h"

namespace ui {

enum class ButtonType { Custom, RoundedRect };

class Button : public Control {
public:
    explicit Button(const Rect& frame = Rect(), ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> create(ButtonType type, const Rect& frame = Rect());
    ButtonType buttonType() const { return type_; }

    // nullopt removes the state's own title (it then falls back to normal).
    void setTitle(std::optional<std::string> title, unsigned state);
    void setTitleColor(std::optional<Color> color, unsigned state);
    void setTitleShadowColor(std::optional<Color> color, unsigned state);
    void setImage(const Image& image, unsigned state);
    void setBackgroundImage(const Image& image, unsigned state);

    std::string titleForState(unsigned state) const;
    Color titleColorForState(unsigned state) const;
    std::optional<Color> titleShadowColorForState(unsigned state) const;
    Image imageForState(unsigned state) const;
    Image backgroundImageForState(unsigned state) const;

    std::string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    std::string accessibilityLabel() const override { return currentTitle(); }
    Image currentImage() const { return imageForState(state()); }
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The title's label (font, shadow offset, line break mode) and the image
    // view; their content follows the button's state.
    Label* titleLabel() { return titleLabel_.get(); }
    ImageView* imageView() { return imageView_.get(); }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    // A soft white glow under the finger while highlighted.
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool on) { showsTouch_ = on; }
    // Darkens the image while highlighted when no highlighted image is set,
    // and pales it while disabled.
    bool adjustsImageWhenHighlighted() const { return adjustsHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on);
    bool adjustsImageWhenDisabled() const { return adjustsDisabled_; }
    void setAdjustsImageWhenDisabled(bool on);

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

protected:
    void stateDidChange() override;

private:
    struct StateLook {
        std::optional<std::string> title;
        std::optional<Color> titleColor;
        std::optional<Color> shadowColor;
        Image image;
        Image background;
    };
    const StateLook* look(unsigned state) const;
    template <class Field>
    Field pick(unsigned state, Field StateLook::*member) const;
    void refreshContent();

    ButtonType type_;
    std::map<unsigned, StateLook> looks_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> glow_;
    EdgeInsets contentInsets_;
    bool showsTouch_ = false;
    bool adjustsHighlighted_ = true;
    bool adjustsDisabled_ = true;
    // The derived darkened / paled image and its source, so it is made once.
    Image adjustedSource_;
    Image adjusted_;
    unsigned adjustedState_ = 0;
};

}  // namespace ui
