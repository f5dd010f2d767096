/*
 * Builds a search bar from a rounded text field and an optional Cancel button, and passes what the
 * user does on to a delegate. The bar is the field's own delegate, so questions and news about
 * editing arrive here and are repeated with the bar as sender. Typed changes take another path:
 * the field subclass calls fieldTextChanged directly. Text, keyboard settings and focus are kept
 * by the field, while the bar holds the style, the tint and whether Cancel shows. Showing or
 * hiding Cancel ends in layoutSubviews, which gives the field whatever width is left.
 */
#include "ui/search_bar.h"

#include <algorithm>
#include <cmath>

#include "bar_appearance.h"

namespace ui {

namespace {
constexpr double kFieldHeight = 31;
constexpr double kSearchMargin = 6;
// Must stay wider than the drawn glass, whose handle ends about 23 from the field's left edge;
// text starts after this.
constexpr double kIconRoom = 26;

// The rounded search field with its magnifying glass.
class SearchField : public TextField {
public:
    explicit SearchField(SearchBar& bar) : bar_(bar) {
        setOpaque(false);
        setFont(Font::system(14));
        setClearButtonMode(TextFieldViewMode::WhileEditing);
        setReturnKeyType(ReturnKeyType::Search);
        setEnablesReturnKeyAutomatically(true);
        setContentVerticalAlignment(ContentVerticalAlignment::Center);
    }
    // Moves only the left edge and keeps the right edge chosen by the base class, which may
    // already have made room there. With b.x() 0 and a base rectangle ending at 190, the text gets
    // x 26 and width 164. A very narrow field gives width 0, not a negative one.
    Rect textRect(const Rect& b) const override {
        Rect r = TextField::textRect(b);
        return Rect(b.x() + kIconRoom, r.y(), std::max(0.0, r.maxX() - b.x() - kIconRoom), r.height());
    }
    void draw(gfx::Context& ctx, const Rect& dirty) override {
        // The half unit inset puts the 1 wide outline on whole units, so it stays sharp and inside
        // the bounds.
        Rect b = bounds().insetBy(0.5, 0.5);
        double radius = b.height() / 2;
        ctx.save();
        ctx.setShadow({0, 1}, 0, Color(1, 1, 1, 0.4));
        ctx.setFillColor(Color::whiteColor());
        ctx.addRoundedRect(b, radius);
        ctx.fillPath();
        ctx.restore();
        ctx.setStrokeColor(Color::white(0.45));
        ctx.setLineWidth(1);
        ctx.addRoundedRect(b, radius);
        ctx.strokePath();
        // The magnifying glass.
        ctx.setStrokeColor(Color::white(0.5));
        ctx.setLineWidth(2);
        // In a field 31 high at the origin the centre is (14.5, 14): the lens spans x 9.5 to 19.5
        // and the handle runs down to (22, 21.5).
        Point c(b.x() + 14, b.midY() - 1.5);
        ctx.beginPath();
        ctx.addEllipseInRect(Rect(c.x - 5, c.y - 5, 10, 10));
        ctx.strokePath();
        ctx.setLineCap(gfx::LineCap::Round);
        ctx.strokeLine({c.x + 3.5, c.y + 3.5}, {c.x + 7.5, c.y + 7.5});
        // The base class draws last, so its content lands on top of the white fill.
        TextField::draw(ctx, dirty);
    }

protected:
    void textDidChangeByUser() override {
        TextField::textDidChangeByUser();
        // bar_ is a plain reference that does not keep the bar alive, so it is used only while the
        // field still sits in a view.
        if (superview()) bar_.fieldTextChanged();
    }

private:
    SearchBar& bar_;
};

}  // namespace

SearchBar::SearchBar(const Rect& frame) : View(frame) {
    setAutoresizingMask(kAutoresizingFlexibleWidth);
    field_ = std::make_shared<SearchField>(*this);
    field_->setDelegate(this);
    addSubview(field_);
    cancel_ = std::make_shared<BarButtonView>(BarButtonView::Shape::Bordered, "Cancel");
    cancel_->addTarget(this, [this](Control&, const Event*) {
        // Holds a reference for the length of the call, because the delegate may drop the last one
        // to the bar. It is taken here and not in the constructor, where no shared owner exists
        // yet.
        auto keep = weak_from_this().lock();
        if (delegate_) delegate_->cancelButtonClicked(*this);
    }, kControlEventTouchUpInside);
    layoutSubviews();
}

// The field is shared and may outlive the bar, so its pointer back to the bar has to be cleared.
SearchBar::~SearchBar() { field_->setDelegate(nullptr); }

const std::string& SearchBar::text() const { return field_->text(); }

void SearchBar::setText(std::string text) { field_->setText(std::move(text)); }

const std::string& SearchBar::placeholder() const { return field_->placeholder(); }

void SearchBar::setPlaceholder(std::string placeholder) { field_->setPlaceholder(std::move(placeholder)); }

// Cancel gets the same style and tint as the bar; both setters pass the pair, so neither change
// loses the other.
void SearchBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    cancel_->setBarLook(style, tint_, false);
    setNeedsDisplay();
}

void SearchBar::setTintColor(std::optional<Color> tint) {
    tint_ = tint;
    cancel_->setBarLook(barStyle_, tint_, false);
    setNeedsDisplay();
}

// Order matters: the button is given its look, then sized, and only then placed, since
// layoutSubviews reads the width from its frame. Without a window there is nothing to animate, so
// the layout is applied at once.
void SearchBar::setShowsCancelButton(bool shows, bool animated) {
    showsCancel_ = shows;
    if (shows && cancel_->superview() != this) addSubview(cancel_);
    if (!shows && cancel_->superview() == this) cancel_->removeFromSuperview();
    cancel_->setBarLook(barStyle_, tint_, false);
    cancel_->sizeToFit();
    if (animated && window())
        View::animate(0.25, [this] { layoutSubviews(); });
    else
        layoutSubviews();
}

void SearchBar::setAutocorrectionType(TextAutocorrectionType type) { field_->setAutocorrectionType(type); }

void SearchBar::setAutocapitalizationType(TextAutocapitalizationType type) { field_->setAutocapitalizationType(type); }

void SearchBar::setKeyboardType(KeyboardType type) { field_->setKeyboardType(type); }

bool SearchBar::becomeFirstResponder() { return field_->becomeFirstResponder(); }

bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }

bool SearchBar::isEditing() const { return field_->isEditing(); }

TextField* SearchBar::searchField() const { return field_.get(); }

// Null while Cancel is hidden, though the button object itself lives as long as the bar.
View* SearchBar::cancelButton() const { return cancel_->superview() == this ? cancel_.get() : nullptr; }

Size SearchBar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : 320, kHeight}; }

// Works from the right edge inwards. In a bar 320 wide with a Cancel button 60 wide, Cancel starts
// at 254 and the field runs from 6 to 248; without Cancel the field runs from 6 to 314.
void SearchBar::layoutSubviews() {
    Rect b = bounds();
    double right = b.maxX() - kSearchMargin;
    if (showsCancel_) {
        Size s = cancel_->frame().size;
        cancel_->setFrame(Rect(right - s.width, std::round(b.y() + (b.height() - s.height) / 2), s.width, s.height));
        right = cancel_->frame().x() - kSearchMargin;
    }
    field_->setFrame(Rect(b.x() + kSearchMargin, std::round(b.y() + (b.height() - kFieldHeight) / 2),
                          std::max(0.0, right - b.x() - kSearchMargin), kFieldHeight));
}

void SearchBar::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    // Only the default style without a tint has this look of its own, a gradient between a light
    // top line and a dark bottom line; a tint or another style goes to the shared bar drawing.
    if (!tint_ && barStyle_ == BarStyle::Default) {
        ctx.drawLinearGradient(Gradient::evenly({Color::rgb255(205, 213, 223), Color::rgb255(161, 174, 190)}),
                               {0, b.y()}, {0, b.maxY()});
        ctx.setFillColor(Color::rgb255(235, 239, 244));
        ctx.fillRect(Rect(b.x(), b.y(), b.width(), 1));
        ctx.setFillColor(Color::rgb255(120, 130, 145));
        ctx.fillRect(Rect(b.x(), b.maxY() - 1, b.width(), 1));
        return;
    }
    bars::drawBarBackground(ctx, b, barStyle_, tint_);
}

void SearchBar::fieldTextChanged() {
    // Keeps the bar alive in case the delegate releases it while handling the change.
    auto keep = weak_from_this().lock();
    if (delegate_) delegate_->textDidChange(*this, field_->text());
}

// With no delegate set, the questions asked by the field are answered with yes, so a bare search
// bar can still be edited.
bool SearchBar::textFieldShouldBeginEditing(TextField&) {
    return delegate_ ? delegate_->searchBarShouldBeginEditing(*this) : true;
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    if (delegate_) delegate_->searchBarTextDidBeginEditing(*this);
}

bool SearchBar::textFieldShouldEndEditing(TextField&) {
    return delegate_ ? delegate_->searchBarShouldEndEditing(*this) : true;
}

void SearchBar::textFieldDidEndEditing(TextField&) {
    if (delegate_) delegate_->searchBarTextDidEndEditing(*this);
}

bool SearchBar::shouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) {
    return delegate_ ? delegate_->shouldChangeTextInRange(*this, range, replacement) : true;
}

// Return counts as the search button. The bar is held during the call, and the field is told to go
// on whatever the delegate did.
bool SearchBar::textFieldShouldReturn(TextField&) {
    auto keep = weak_from_this().lock();
    if (delegate_) delegate_->searchButtonClicked(*this);
    return true;
}

}  // namespace ui
