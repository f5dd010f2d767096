#include "ui/button.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "graphics/image_effects.h"

namespace ui {

namespace {

// The button's title label tells the button to lay out again when its font
// or text changes, so the title always gets the room it needs.
class ButtonTitleLabel : public Label {
public:
    using Label::Label;

protected:
    void contentDidChange() override {
        if (superview()) superview()->setNeedsLayout();
    }
};

// The soft light shown under the finger.
class GlowView : public View {
public:
    explicit GlowView(const Rect& frame) : View(frame) {
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    void draw(gfx::Context& ctx, const Rect&) override {
        Rect b = bounds();
        ctx.drawRadialGradient({{0, Color(1, 1, 1, 0.9)}, {0.35, Color(1, 1, 1, 0.55)}, {1, Color(1, 1, 1, 0)}},
                               b.center(), b.width() / 2);
    }
};

constexpr double kGlowDiameter = 40;
constexpr double kRoundedRadius = 9;
const Color kRoundedTitle = Color::rgb255(50, 79, 133);

double snap(double v) { return std::round(v); }

}  // namespace

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {
    setOpaque(false);
    titleLabel_ = std::make_shared<ButtonTitleLabel>();
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setOpaque(false);
    titleLabel_->setFont(Font::boldSystem(15));
    titleLabel_->setLineBreakMode(LineBreakMode::MiddleTruncation);
    titleLabel_->setShadowOffset({0, 0});
    titleLabel_->setHidden(true);
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(ContentMode::Center);
    imageView_->setHidden(true);
    addSubview(imageView_);
    addSubview(titleLabel_);
    refreshContent();
}

std::shared_ptr<Button> Button::create(ButtonType type, const Rect& frame) {
    return std::make_shared<Button>(frame, type);
}

const Button::StateLook* Button::look(unsigned state) const {
    auto it = looks_.find(state);
    return it == looks_.end() ? nullptr : &it->second;
}

// The state's own value, else the closest simpler state's, else the normal one.
template <class Field>
Field Button::pick(unsigned state, Field StateLook::*member) const {
    unsigned candidates[5];
    size_t n = 0;
    candidates[n++] = state;
    for (unsigned part : {kControlStateDisabled, kControlStateSelected, kControlStateHighlighted})
        if ((state & part) && state != part) candidates[n++] = part;
    if (state != kControlStateNormal) candidates[n++] = kControlStateNormal;
    for (size_t i = 0; i < n; ++i) {
        const StateLook* l = look(candidates[i]);
        if (!l) continue;
        const Field& f = l->*member;
        if constexpr (std::is_same_v<Field, Image>) {
            if (!f.isNull()) return f;
        } else {
            if (f) return f;
        }
    }
    return Field{};
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    looks_[state].title = std::move(title);
    refreshContent();
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    looks_[state].titleColor = color;
    refreshContent();
}

void Button::setTitleShadowColor(std::optional<Color> color, unsigned state) {
    looks_[state].shadowColor = color;
    refreshContent();
}

void Button::setImage(const Image& image, unsigned state) {
    looks_[state].image = image;
    refreshContent();
}

void Button::setBackgroundImage(const Image& image, unsigned state) {
    looks_[state].background = image;
    setNeedsDisplay();
}

std::string Button::titleForState(unsigned state) const {
    return pick(state, &StateLook::title).value_or(std::string());
}

Color Button::titleColorForState(unsigned state) const {
    if (auto c = pick(state, &StateLook::titleColor)) {
        // A disabled button without its own colour shows the normal one paled.
        bool own = look(state) && look(state)->titleColor;
        if ((state & kControlStateDisabled) && !own && !(look(kControlStateDisabled) && look(kControlStateDisabled)->titleColor))
            return c->withAlpha(c->a * 0.45);
        return *c;
    }
    Color base = type_ == ButtonType::RoundedRect
                     ? ((state & kControlStateHighlighted) ? Color::whiteColor() : kRoundedTitle)
                     : Color::whiteColor();
    return (state & kControlStateDisabled) ? base.withAlpha(0.45) : base;
}

std::optional<Color> Button::titleShadowColorForState(unsigned state) const {
    return pick(state, &StateLook::shadowColor);
}

Image Button::imageForState(unsigned state) const { return pick(state, &StateLook::image); }

Image Button::backgroundImageForState(unsigned state) const { return pick(state, &StateLook::background); }

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool on) {
    adjustsHighlighted_ = on;
    refreshContent();
}

void Button::setAdjustsImageWhenDisabled(bool on) {
    adjustsDisabled_ = on;
    refreshContent();
}

void Button::stateDidChange() {
    refreshContent();
    if (showsTouch_ && isHighlighted() && !glow_) {
        glow_ = std::make_shared<GlowView>(Rect(0, 0, kGlowDiameter, kGlowDiameter));
        glow_->setCenter(bounds().center());
        addSubview(glow_);
    } else if (glow_ && !isHighlighted()) {
        glow_->removeFromSuperview();
        glow_.reset();
    }
}

void Button::refreshContent() {
    unsigned s = state();
    std::string title = currentTitle();
    titleLabel_->setText(title);
    titleLabel_->setHidden(title.empty());
    titleLabel_->setTextColor(titleColorForState(s));
    titleLabel_->setShadowColor(titleShadowColorForState(s));

    Image img = imageForState(s);
    bool ownHighlighted = (s & kControlStateHighlighted) && look(s) && !look(s)->image.isNull();
    bool ownDisabled = (s & kControlStateDisabled) && look(kControlStateDisabled) &&
                       !look(kControlStateDisabled)->image.isNull();
    bool darken = (s & kControlStateHighlighted) && adjustsHighlighted_ && !ownHighlighted;
    bool pale = (s & kControlStateDisabled) && adjustsDisabled_ && !ownDisabled;
    if (!img.isNull() && (darken || pale)) {
        unsigned key = (darken ? 1u : 0u) | (pale ? 2u : 0u);
        if (!adjustedSource_.sharesPixelsWith(img) || adjustedState_ != key) {
            adjustedSource_ = img;
            adjustedState_ = key;
            adjusted_ = darken ? gfx::imageWithOverlay(img, Color(0, 0, 0, 0.3)) : img;
            if (pale) adjusted_ = gfx::imageWithAlpha(adjusted_, 0.45);
        }
        img = adjusted_;
    }
    imageView_->setImage(img);
    imageView_->setHidden(img.isNull());
    setNeedsLayout();
    setNeedsDisplay();
}

Size Button::sizeThatFits(Size) const {
    Size is = imageView_->image().size();
    Size ts = titleLabel_->text().empty() ? Size() : titleLabel_->sizeThatFits({});
    double w = is.width + ts.width + contentInsets_.left + contentInsets_.right;
    double h = std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom;
    Size bg = currentBackgroundImage().size();
    return {std::max(w, bg.width), std::max(h, bg.height)};
}

void Button::layoutSubviews() {
    Rect content = bounds().inset(contentInsets_);
    Size is = imageView_->isHidden() ? Size() : imageView_->image().size();
    Size ts = titleLabel_->isHidden() ? Size() : titleLabel_->sizeThatFits({});
    ts.width = std::min(ts.width, std::max(0.0, content.width() - is.width));
    ts.height = std::min(ts.height, std::max(0.0, content.height()));

    double x = content.x();
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Center:
            x += (content.width() - is.width - ts.width) / 2;
            break;
        case ContentHorizontalAlignment::Right:
            x = content.maxX() - is.width - ts.width;
            break;
        case ContentHorizontalAlignment::Fill:
            ts.width = std::max(0.0, content.width() - is.width);
            break;
        case ContentHorizontalAlignment::Left:
            break;
    }
    auto top = [&](double h) {
        switch (contentVerticalAlignment()) {
            case ContentVerticalAlignment::Top:
            case ContentVerticalAlignment::Fill:
                return content.y();
            case ContentVerticalAlignment::Bottom:
                return content.maxY() - h;
            case ContentVerticalAlignment::Center:
                break;
        }
        return content.y() + (content.height() - h) / 2;
    };
    if (contentVerticalAlignment() == ContentVerticalAlignment::Fill) ts.height = content.height();
    imageView_->setFrame(Rect(snap(x), snap(top(is.height)), is.width, is.height));
    titleLabel_->setFrame(Rect(snap(x + is.width), snap(top(ts.height)), std::ceil(ts.width), std::ceil(ts.height)));
    if (glow_) glow_->setCenter(bounds().center());
}

void Button::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    Image bg = currentBackgroundImage();
    if (!bg.isNull()) {
        ctx.drawImage(bg, b);
        return;
    }
    if (type_ != ButtonType::RoundedRect) return;
    Rect shape = b.insetBy(0.5, 0.5);
    ctx.beginPath();
    ctx.addRoundedRect(shape, kRoundedRadius);
    if (isHighlighted()) {
        ctx.save();
        ctx.clip();
        ctx.drawLinearGradient(Gradient::evenly({Color::rgb255(5, 140, 245), Color::rgb255(1, 93, 230)}),
                               {0, b.y()}, {0, b.maxY()});
        ctx.restore();
    } else {
        ctx.setFillColor(isEnabled() ? Color::whiteColor() : Color::white(0.96));
        ctx.fillPath();
    }
    ctx.beginPath();
    ctx.addRoundedRect(shape, kRoundedRadius);
    ctx.setStrokeColor(Color::white(0.55));
    ctx.setLineWidth(1);
    ctx.strokePath();
}

}  // namespace ui
