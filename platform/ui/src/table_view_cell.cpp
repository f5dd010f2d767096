/*
 * Builds, lays out and draws one table row, and passes its taps, drags and touches on to the table
 * it was given. Subviews such as labels, accessories, editing controls and the Delete button are
 * made on first need and then kept. Setters change a flag or a slot and ask for layout;
 * layoutSubviews places the controls from both edges inward and leaves the rest to the content
 * view. updateHighlightState and updateEditingControls work out what is shown from the flags.
 * setTableContext supplies the table, style, margins and separator that layout and drawing read,
 * and prepareForReuse returns a used cell to a neutral state.
 */
#include "ui/table_view_cell.h"

#include <algorithm>
#include <cmath>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "table_cell_parts.h"
#include "ui/button.h"
#include "ui/table_view.h"

namespace ui {

namespace {
constexpr double kTextInset = 10;
constexpr double kAccessoryMargin = 10;
constexpr double kDeleteButtonWidth = 64;
constexpr double kDeleteButtonHeight = 30;
constexpr double kValue2TitleWidth = 67;
constexpr double kHighlightFade = 0.3;
const Color kDetailBlue = Color::rgb255(56, 84, 135);
const Color kValue2Blue = Color::rgb255(82, 102, 145);

// The labels have no background of their own, so the row's fill or selection background shows
// through, and their text turns white while the row is highlighted.
std::shared_ptr<Label> makeCellLabel(const Font& font, Color color) {
    auto label = std::make_shared<Label>();
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setFont(font);
    label->setTextColor(color);
    label->setHighlightedTextColor(Color::whiteColor());
    return label;
}

// Labels and image views anywhere in the content follow the row's highlight.
void highlightTree(View& view, bool on) {
    if (auto* label = dynamic_cast<Label*>(&view)) label->setHighlighted(on);
    if (auto* image = dynamic_cast<ImageView*>(&view)) image->setHighlighted(on);
    for (auto& sub : view.subviews()) highlightTree(*sub, on);
}

// Rounded up to a whole point so that a line is not cut off: a font line of 21.3 gives 22.
double lineHeight(const Font& font) { return std::ceil(gfx::defaultTextMetrics().fontMetrics(font).lineHeight); }

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, kDefaultWidth, kDefaultHeight)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setOpaque(false);
    // The resizing mask keeps the content view in step with the cell until layoutSubviews gives it
    // an exact frame beside the controls.
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    addSubview(contentView_);
}

TableViewCell::~TableViewCell() = default;

// ---------------------------------------------------------------- content

Label* TableViewCell::textLabel() {
    // The label is made on first access, so a cell that never asks for one has none and
    // layoutLabels must test for null.
    if (!textLabel_) {
        double size = style_ == TableViewCellStyle::Default    ? 20
                      : style_ == TableViewCellStyle::Subtitle ? 18
                      : style_ == TableViewCellStyle::Value1   ? 17
                                                               : 12;
        textLabel_ = makeCellLabel(Font::boldSystem(size), style_ == TableViewCellStyle::Value2 ? kValue2Blue
                                                                                                : Color::black());
        if (style_ == TableViewCellStyle::Value2) textLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_.get();
}

Label* TableViewCell::detailTextLabel() {
    // The Default style has no detail label, so callers have to be ready for null.
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        switch (style_) {
            case TableViewCellStyle::Subtitle:
                detailTextLabel_ = makeCellLabel(Font::system(14), Color::gray());
                break;
            case TableViewCellStyle::Value1:
                detailTextLabel_ = makeCellLabel(Font::system(17), kDetailBlue);
                detailTextLabel_->setTextAlignment(TextAlignment::Right);
                break;
            // Only Value2 gets here, since Default has returned above.
            default:
                detailTextLabel_ = makeCellLabel(Font::boldSystem(15), Color::black());
                break;
        }
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_.get();
}

ImageView* TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::Center);
        imageView_->setBackgroundColor(std::nullopt);
        imageView_->setOpaque(false);
        // Index 0 puts the image behind the labels, whichever of them was asked for first.
        contentView_->insertSubview(imageView_, 0);
        setNeedsLayout();
    }
    return imageView_.get();
}

// ---------------------------------------------------------------- accessory

void TableViewCell::refreshAccessory() {
    // Brings a slot in line with its type: None empties it, a standard accessory of the same type
    // is kept, and anything else is replaced by a new one. Nothing is attached here;
    // layoutSubviews does that.
    auto wanted = [](TableViewCellAccessoryType type, std::shared_ptr<View>& slot) {
        auto* current = dynamic_cast<table_parts::StandardAccessory*>(slot.get());
        if (type == TableViewCellAccessoryType::None) {
            slot.reset();
        } else if (!current || current->type() != type) {
            slot = std::make_shared<table_parts::StandardAccessory>(type);
        }
    };
    // The old views are held here because the slots may drop them below, and they still have to be
    // taken out of the cell.
    std::shared_ptr<View> oldStandard = standardAccessory_, oldEditing = standardEditingAccessory_;
    wanted(accessoryType_, standardAccessory_);
    wanted(editingAccessoryType_, standardEditingAccessory_);
    for (auto* slot : {&standardAccessory_, &standardEditingAccessory_}) {
        auto* control = dynamic_cast<Control*>(slot->get());
        // An accessory that was kept already has its action. Adding another would report one tap
        // to the table twice.
        if (!control || control->hasActions(kControlEventTouchUpInside)) continue;
        control->addTarget(this, [this](Control&, const Event*) {
            if (table_) table_->accessoryButtonTapped(*this);
        }, kControlEventTouchUpInside);
    }
    // An old view goes only if neither slot still holds it. Changing the editing accessory
    // therefore leaves the normal one attached.
    for (auto& old : {oldStandard, oldEditing})
        if (old && old != standardAccessory_ && old != standardEditingAccessory_) old->removeFromSuperview();
    setNeedsLayout();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (type == accessoryType_) return;
    accessoryType_ = type;
    refreshAccessory();
}

void TableViewCell::setEditingAccessoryType(TableViewCellAccessoryType type) {
    if (type == editingAccessoryType_) return;
    editingAccessoryType_ = type;
    refreshAccessory();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (view == accessoryView_) return;
    // The superview test leaves the old view alone if it has since been put into some other view.
    // The new one is attached by layoutSubviews, once it is the accessory in use.
    if (accessoryView_ && accessoryView_->superview() == this) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    setNeedsLayout();
}

void TableViewCell::setIndentationLevel(int level) {
    // Negative levels count as 0, so the content never starts left of its normal inset.
    indentationLevel_ = std::max(0, level);
    setNeedsLayout();
}

void TableViewCell::setIndentationWidth(double width) {
    indentationWidth_ = std::max(0.0, width);
    setNeedsLayout();
}

// ---------------------------------------------------------------- look

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    // Only the standard background knows about styles; a view of another type is left as it is.
    // The refresh below is still needed, because the None style turns highlighting off altogether.
    if (auto* bg = dynamic_cast<table_parts::SelectionBackground*>(selectedBackgroundView_.get())) bg->setStyle(style);
    updateHighlightState(false);
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (view == backgroundView_) return;
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // The background goes behind everything else; updateHighlightState relies on this when it puts
    // the selection background at index 1.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
    setNeedsDisplay();
}

// Makes the standard background if there is none, but does not attach it. updateHighlightState
// adds it to the cell when the row lights up.
View* TableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        selectedBackgroundView_ = std::make_shared<table_parts::SelectionBackground>(selectionStyle_);
        customSelectedBackground_ = false;
    }
    return selectedBackgroundView_.get();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    // The old view is taken out before its pointer is replaced. If the row is highlighted, the
    // refresh at the end attaches the new view at once; after a null, it makes the standard
    // background again.
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    customSelectedBackground_ = selectedBackgroundView_ != nullptr;
    updateHighlightState(false);
}

void TableViewCell::setBackgroundColor(std::optional<Color> color) {
    // The cell paints its own fill so that a grouped row keeps its rounded
    // box; the view's plain background stays empty.
    if (color == fill_) return;
    fill_ = color;
    setNeedsDisplay();
}

// ---------------------------------------------------------------- state

void TableViewCell::updateHighlightState(bool animated) {
    // Selection and touch highlight count as one look. When a finger lifts from a row that stays
    // selected, this remains true and the background stays.
    bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    highlightTree(*contentView_, on);
    // The detail disclosure button is left out, so it does not light up along with its row.
    for (View* v : {standardAccessory_.get(), standardEditingAccessory_.get()})
        if (auto* a = dynamic_cast<table_parts::StandardAccessory*>(v);
            a && a->type() != TableViewCellAccessoryType::DetailDisclosureButton)
            a->setHighlighted(on);
    // The background is asked for only when it has to appear, or when it is attached and has to
    // go. A row that never lights up thus never creates one.
    View* bg = on || (selectedBackgroundView_ && selectedBackgroundView_->superview() == this)
                   ? selectedBackgroundView()
                   : nullptr;
    if (!bg) return;
    std::shared_ptr<View> keep = selectedBackgroundView_;
    if (on) {
        // A fade-out may still be running from the last deselection. It is stopped and the alpha
        // put back to 1, or the row would light up with a half-faded background.
        bg->removeAllAnimations();
        View::performWithoutAnimation([&] { bg->setAlpha(1); });
        if (bg->superview() != this) {
            // Just above the background view if there is one, otherwise at the very back, so the
            // content stays on top in both cases.
            size_t index = backgroundView_ && backgroundView_->superview() == this ? 1 : 0;
            insertSubview(keep, index);
        }
        // The background gets its frame and corners in layoutSubviews, and only while it is
        // attached.
        setNeedsLayout();
        return;
    }
    if (!animated) {
        bg->removeFromSuperview();
        return;
    }
    // The fade can outlive both the cell and the background, so the completion holds neither and
    // gives up if one of them is gone.
    std::weak_ptr<View> weakBg = keep;
    std::weak_ptr<View> weakCell = weak_from_this();
    View::animate(kHighlightFade, [bg] { bg->setAlpha(0); }, [weakBg, weakCell](bool) {
        auto b = weakBg.lock();
        auto c = std::dynamic_pointer_cast<TableViewCell>(weakCell.lock());
        if (!b || !c) return;
        // The row may have been highlighted again during the fade, in which case the background
        // must stay. If it does go, its alpha is restored for the next use.
        if (!((c->selected_ || c->highlighted_) && c->selectionStyle_ != TableViewCellSelectionStyle::None)) {
            b->removeFromSuperview();
            View::performWithoutAnimation([&] { b->setAlpha(1); });
        }
    });
}

void TableViewCell::setSelected(bool selected, bool animated) {
    if (selected == selected_) return;
    selected_ = selected;
    updateHighlightState(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateHighlightState(animated);
}

void TableViewCell::setEditing(bool editing, bool animated) {
    if (editing == editing_) return;
    editing_ = editing;
    if (!editing) showingDeleteConfirmation_ = false;
    updateEditingControls(animated);
}

void TableViewCell::setShouldIndentWhileEditing(bool indent) {
    shouldIndentWhileEditing_ = indent;
    setNeedsLayout();
}

void TableViewCell::setEditingParameters(TableViewCellEditingStyle style, bool indent, bool reorder) {
    // The style, indent and reorder flags are stored together before the controls are refreshed
    // once, so no state in between is shown.
    editingStyle_ = style;
    shouldIndentWhileEditing_ = indent;
    reorderAllowed_ = reorder;
    updateEditingControls(false);
}

void TableViewCell::updateEditingControls(bool animated) {
    // A row whose style is None shows no editing control even in editing mode, though it can still
    // show the reorder grip.
    bool showEditing = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
    if (showEditing && !editingControl_) {
        auto control = std::make_shared<table_parts::EditingControl>(editingStyle_);
        control->addTarget(this, [this](Control&, const Event*) {
            if (table_) table_->editingControlTapped(*this);
        }, kControlEventTouchUpInside);
        editingControl_ = control;
    }
    if (auto* control = dynamic_cast<table_parts::EditingControl*>(editingControl_.get())) {
        // The control outlives one editing session, and a reused cell may stand for a row of
        // another style, so style and turn are set on each pass and not just at creation.
        control->setEditingStyle(editingStyle_);
        control->setTurned(showingDeleteConfirmation_);
    }
    bool showGrip = editing_ && reorderAllowed_;
    if (showGrip && !reorderControl_) {
        reorderControl_ = std::make_shared<table_parts::ReorderGrip>([this](TouchPhase phase, Point p) {
            if (!table_) return;
            // The table compares the finger with row frames and its own bounds, so the point is
            // converted to table coordinates first.
            Point inTable = table_->convertPointFrom(p, nullptr);
            switch (phase) {
                case TouchPhase::Began:
                    table_->reorderBegan(*this, inTable);
                    break;
                case TouchPhase::Moved:
                // A finger held still counts as a move, because each reorderMoved call near an
                // edge scrolls the table by one more step.
                case TouchPhase::Stationary:
                    table_->reorderMoved(inTable);
                    break;
                case TouchPhase::Ended:
                // A cancelled touch ends the drag like a lifted finger: reorderEnded puts the row
                // at its last target, not back where it started.
                case TouchPhase::Cancelled:
                    table_->reorderEnded();
                    break;
            }
        });
    }
    // Changes the view tree only when the control's place differs from the wanted one, so repeated
    // calls do no work. Hidden controls are detached but kept for the next time.
    auto attach = [&](const std::shared_ptr<Control>& control, bool show) {
        if (!control) return;
        if (show && control->superview() != this) {
            addSubview(control);
        } else if (!show && control->superview() == this) {
            control->removeFromSuperview();
        }
    };
    attach(editingControl_, showEditing);
    attach(reorderControl_, showGrip);
    setNeedsLayout();
    if (animated && window()) {
        // Layout runs inside the animation block so that the new frames are animated. Without a
        // window the layout asked for above is enough.
        View::animate(TableView::kRowAnimationDuration, [this] { layoutSubviews(); });
    }
}

void TableViewCell::setShowingDeleteConfirmation(bool showing, bool animated, const std::string& title) {
    if (showing && !deleteButton_) {
        deleteButton_ = Button::create(ButtonType::Custom);
        deleteButton_->setBackgroundImage(table_parts::deleteButtonImage(false), kControlStateNormal);
        deleteButton_->setBackgroundImage(table_parts::deleteButtonImage(true), kControlStateHighlighted);
        deleteButton_->setTitleColor(Color::whiteColor(), kControlStateNormal);
        deleteButton_->setTitleShadowColor(Color(0, 0, 0, 0.5), kControlStateNormal);
        deleteButton_->titleLabel()->setFont(Font::boldSystem(16));
        deleteButton_->titleLabel()->setShadowOffset({0, -1});
        deleteButton_->addTarget(this, [this](Control&, const Event*) {
            if (table_) table_->deleteConfirmationTapped(*this);
        }, kControlEventTouchUpInside);
    }
    // The title is set before the early return below, so a button that is already showing can
    // still change its text.
    if (deleteButton_) deleteButton_->setTitle(title, kControlStateNormal);
    if (showing == showingDeleteConfirmation_) return;
    showingDeleteConfirmation_ = showing;
    if (showing) {
        addSubview(deleteButton_);
        // The start of the fade is set without animation, so that it runs from invisible to
        // opaque.
        if (animated) View::performWithoutAnimation([&] { deleteButton_->setAlpha(0); });
    }
    updateEditingControls(false);
    // Layout is done now and not later, so that the button has its frame before it starts to fade
    // in. When hiding, the content widens at once and the button fades away over it.
    layoutSubviews();
    if (animated && window()) {
        std::shared_ptr<Button> button = deleteButton_;
        View::animate(0.2, [button, showing] { button->setAlpha(showing ? 1 : 0); }, [button, this](bool) {
            // The confirmation may have come back while the button was fading out; then the button
            // must stay in the cell.
            if (!showingDeleteConfirmation_ && button->superview() == this) button->removeFromSuperview();
        });
    } else if (!showing && deleteButton_) {
        deleteButton_->removeFromSuperview();
    }
    // An earlier animated hide left the alpha at 0, so a button shown without animation has to be
    // made opaque again.
    if (showing) View::performWithoutAnimation([&] { if (!animated) deleteButton_->setAlpha(1); });
}

Button* TableViewCell::deleteConfirmationButton() const {
    // Null as soon as hiding begins, even while the button is still fading out as a subview.
    return showingDeleteConfirmation_ && deleteButton_ ? deleteButton_.get() : nullptr;
}

View* TableViewCell::editingControl() const {
    // The control is kept after editing ends, so having one does not mean that it is shown; being
    // a subview does.
    return editingControl_ && editingControl_->superview() == this ? editingControl_.get() : nullptr;
}

View* TableViewCell::reorderControl() const {
    return reorderControl_ && reorderControl_->superview() == this ? reorderControl_.get() : nullptr;
}

void TableViewCell::prepareForReuse() {
    removeAllAnimations();
    View::performWithoutAnimation([&] {
        // Row animations can leave a cell transparent, for example after a deletion with a fade,
        // so the look is reset without animating it.
        setAlpha(1);
        setTransform(AffineTransform());
    });
    setHidden(false);
    // Both flags are cleared directly and followed by one refresh, so the background goes at once
    // and without a fade.
    highlighted_ = false;
    selected_ = false;
    updateHighlightState(false);
    // This has to come before setEditing, which clears showingDeleteConfirmation_ itself. In the
    // other order the call would find nothing to change, return early and leave the Delete button
    // in the cell.
    if (showingDeleteConfirmation_) setShowingDeleteConfirmation(false, false);
    if (editing_) setEditing(false, false);
}

// ---------------------------------------------------------------- table context

void TableViewCell::setTableContext(TableView* table, TableViewStyle style, TableViewCellGroupPosition position,
                                    double groupLeft, double groupRight, TableViewCellSeparatorStyle separator,
                                    Color separatorColor) {
    // Compares only what layout and drawing depend on. The table pointer is not among them: it is
    // stored either way, but a change of table alone causes no redraw.
    bool changed = style != tableStyle_ || position != groupPosition_ || groupLeft != groupLeft_ ||
                   groupRight != groupRight_ || separator != separatorStyle_ || !(separatorColor == separatorColor_);
    table_ = table;
    tableStyle_ = style;
    groupPosition_ = position;
    groupLeft_ = groupLeft;
    groupRight_ = groupRight;
    separatorStyle_ = separator;
    separatorColor_ = separatorColor;
    if (changed) {
        setNeedsDisplay();
        setNeedsLayout();
    }
}

Rect TableViewCell::boxRect() const {
    // Plain rows use the margins only to keep their content clear of the
    // index strip; grouped rows draw their box within them.
    Rect b = bounds();
    // With bounds 320 wide and margins of 10 on both sides the box starts at 10 and is 300 wide.
    // Margins wider than the cell give a width of 0, not a negative one.
    return Rect(b.x() + groupLeft_, b.y(), std::max(0.0, b.width() - groupLeft_ - groupRight_), b.height());
}

// ---------------------------------------------------------------- layout

Size TableViewCell::sizeThatFits(Size size) const {
    // The height does not depend on the content; only a width of 0 or less is replaced by the
    // default.
    return {size.width > 0 ? size.width : kDefaultWidth, kDefaultHeight};
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    Rect box = boxRect();
    bool plainLine = tableStyle_ == TableViewStyle::Plain && separatorStyle_ != TableViewCellSeparatorStyle::None;
    bool groupLine = tableStyle_ == TableViewStyle::Grouped && separatorStyle_ != TableViewCellSeparatorStyle::None &&
                     groupPosition_ != TableViewCellGroupPosition::Bottom &&
                     groupPosition_ != TableViewCellGroupPosition::Single;
    // One point at the bottom is kept free for the separator that draw paints, since subviews
    // would cover it. The last row of a group has no such line to keep clear.
    double height = b.height() - (plainLine || groupLine ? 1 : 0);
    // left and right close in as each control takes its space, so the order of the steps below
    // decides who sits outermost.
    double left = box.x(), right = box.maxX();

    if (View* control = editingControl()) {
        control->setFrame(Rect(left, b.y(), table_parts::EditingControl::kWidth, height));
        // Without indenting, the editing control still shows, but the content keeps its place and
        // starts beneath it.
        if (shouldIndentWhileEditing_) left += kEditingIndent;
    }
    if (View* grip = reorderControl()) {
        grip->setFrame(Rect(right - table_parts::ReorderGrip::kWidth, b.y(), table_parts::ReorderGrip::kWidth, height));
        right -= table_parts::ReorderGrip::kWidth;
    }

    // The accessory in use: the editing one while editing, else the custom
    // view or the standard one; none while the Delete button shows.
    View* accessory = nullptr;
    if (!showingDeleteConfirmation_)
        accessory = editing_ ? standardEditingAccessory_.get()
                             : (accessoryView_ ? accessoryView_.get() : standardAccessory_.get());
    // Only the accessory in use may be attached, so the others are removed before it is added.
    for (View* candidate : {accessoryView_.get(), standardAccessory_.get(), standardEditingAccessory_.get()})
        if (candidate && candidate != accessory && candidate->superview() == this) candidate->removeFromSuperview();
    if (accessory) {
        if (accessory->superview() != this) addSubview(accessory->shared_from_this());
        Size s = accessory->frame().size;
        // With right at 320 and an accessory 20 wide, x is 290 and the content then ends at 288.
        // The frame is rounded to whole points, while the content edge uses the unrounded x.
        double x = right - kAccessoryMargin - s.width;
        accessory->setFrame(Rect(std::round(x), std::round(b.y() + (height - s.height) / 2), s.width, s.height));
        right = x - 2;
    }
    if (deleteButton_ && deleteButton_->superview() == this) {
        double x = right - kAccessoryMargin - kDeleteButtonWidth;
        deleteButton_->setFrame(Rect(std::round(x), std::round(b.y() + (height - kDeleteButtonHeight) / 2),
                                     kDeleteButtonWidth, kDeleteButtonHeight));
        // With right at 320, x is 246 and the content ends at 244. While the button fades out it
        // no longer takes space, and because the content then reaches beneath it, it is brought to
        // the front.
        if (showingDeleteConfirmation_) right = x - 2;
        bringSubviewToFront(deleteButton_.get());
    }

    Rect content(left, b.y(), std::max(0.0, right - left), height);
    contentView_->setFrame(content);
    bool grouped = tableStyle_ == TableViewStyle::Grouped;
    // Plain rows fill the whole width, including the margins; grouped rows fill only their box.
    Rect fillBox = grouped ? box : b;
    if (backgroundView_) backgroundView_->setFrame(fillBox);
    if (selectedBackgroundView_ && selectedBackgroundView_->superview() == this) {
        // Uses the shortened height, so the separator stays visible below a selected row, whereas
        // the background view above gets the full height.
        selectedBackgroundView_->setFrame(Rect(fillBox.x(), fillBox.y(), fillBox.width(), height));
        if (auto* sel = dynamic_cast<table_parts::SelectionBackground*>(selectedBackgroundView_.get()))
            sel->setCorners(grouped ? table_parts::cornersFor(groupPosition_) : 0);
    }
    // Must follow the content view's new frame, because the labels are placed within its bounds.
    layoutLabels(contentView_->bounds());
}

void TableViewCell::layoutLabels(const Rect& c) {
    // At level 2 with a width of 10 the content starts at 30: the inset of 10 plus 20 of
    // indentation.
    double x = c.x() + kTextInset + indentationLevel_ * indentationWidth_;
    if (imageView_ && !imageView_->image().isNull()) {
        Size s = imageView_->image().size();
        // Each side is capped at the row height on its own: in a row 43 high, a 60 by 30 image
        // gets a 43 by 30 frame.
        double w = std::min(s.width, c.height()), h = std::min(s.height, c.height());
        imageView_->setHidden(false);
        // Plain rows take the inset back, so the image touches the edge. With no indentation an
        // image 30 wide then ends at 30 and the text starts at 40; in a grouped row these are 40
        // and 50.
        imageView_->setFrame(Rect(x - (tableStyle_ == TableViewStyle::Plain ? kTextInset : 0), c.y() + (c.height() - h) / 2,
                                  w, h));
        x = imageView_->frame().maxX() + kTextInset;
    } else if (imageView_) {
        imageView_->setHidden(true);
    }
    double right = c.maxX() - kTextInset;
    double width = std::max(0.0, right - x);
    // A detail label without text takes no space, so the title is placed as if it were not there.
    bool hasDetail = detailTextLabel_ && !detailTextLabel_->text().empty();
    switch (style_) {
        case TableViewCellStyle::Default:
            if (textLabel_) textLabel_->setFrame(Rect(x, c.y(), width, c.height()));
            break;
        case TableViewCellStyle::Subtitle: {
            // A label of several lines takes the lines its text needs at
            // the width (up to its number of lines); one line otherwise.
            auto height = [width](const Label& label) {
                const double line = lineHeight(label.font());
                if (label.numberOfLines() == 1 || label.text().empty()) return line;
                const double needed = std::ceil(gfx::measureText(gfx::defaultTextMetrics(), label.text(), label.font(),
                                                                 Size(width, 0), label.lineBreakMode())
                                                    .height);
                // With lines of 22 and a limit of 3, text that needs 88 gets 66. A limit of 0
                // means no limit.
                return label.numberOfLines() > 0 ? std::min(needed, line * label.numberOfLines()) : needed;
            };
            double th = textLabel_ ? height(*textLabel_) : 0;
            double dh = hasDetail ? height(*detailTextLabel_) : 0;
            // Both labels are centred as one block: heights of 22 and 18 in a row of 43 leave 3,
            // so the top is 1.5, rounded to 2. A block taller than the row sticks out above and
            // below.
            double top = c.y() + std::round((c.height() - th - dh) / 2);
            if (textLabel_) textLabel_->setFrame(Rect(x, top, width, th));
            if (detailTextLabel_) detailTextLabel_->setFrame(Rect(x, top + th, width, dh));
            break;
        }
        case TableViewCellStyle::Value1: {
            // The detail is measured first and may take the full width; the title gets what is
            // left. With a width of 280 and a detail of 80, the title has 194 after the gap of 6.
            double dw = hasDetail ? std::min(width, detailTextLabel_->sizeThatFits({0, 0}).width) : 0;
            if (detailTextLabel_) detailTextLabel_->setFrame(Rect(right - dw, c.y(), dw, c.height()));
            if (textLabel_) textLabel_->setFrame(Rect(x, c.y(), std::max(0.0, width - dw - (dw > 0 ? 6 : 0)), c.height()));
            break;
        }
        case TableViewCellStyle::Value2: {
            // The title column has a fixed width, so the details of different rows line up. With a
            // width of 280 the detail starts 73 after the title's left edge and is 207 wide.
            double tw = std::min(width, kValue2TitleWidth);
            if (textLabel_) textLabel_->setFrame(Rect(x, c.y(), tw, c.height()));
            if (detailTextLabel_) detailTextLabel_->setFrame(Rect(x + tw + 6, c.y(), std::max(0.0, width - tw - 6), c.height()));
            break;
        }
    }
}

// ---------------------------------------------------------------- drawing

void TableViewCell::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    bool lines = separatorStyle_ != TableViewCellSeparatorStyle::None;
    if (tableStyle_ != TableViewStyle::Grouped) {
        // A background view takes the place of the fill. The selection background is a subview and
        // so appears above whatever is drawn here.
        if (!backgroundView_ && fill_ && !fill_->isClear()) {
            ctx.setFillColor(*fill_);
            ctx.fillRect(b);
        }
        if (lines) {
            ctx.setFillColor(separatorColor_);
            ctx.fillRect(Rect(b.x(), b.maxY() - 1, b.width(), 1));
        }
        return;
    }
    // Grouped: a box with rounded ends; rows in the middle of a group have
    // straight edges, and their top edge is the row above's bottom line.
    Rect box = boxRect();
    bool hasTop = groupPosition_ == TableViewCellGroupPosition::Top || groupPosition_ == TableViewCellGroupPosition::Single;
    // The half points centre the one-point outline on a row of pixels. For a box from 0 to 44, a
    // top row's shape runs from 0.5 to 43.5. A middle row's starts at -2 and is 45.5 high, so it
    // also ends at 43.5 while its top edge lies outside the row.
    Rect shape(box.x() + 0.5, hasTop ? box.y() + 0.5 : box.y() - 2, box.width() - 1,
               box.height() - (hasTop ? 1 : -1.5));
    unsigned corners = table_parts::cornersFor(groupPosition_);
    if (!backgroundView_ && fill_ && !fill_->isClear()) {
        ctx.setFillColor(*fill_);
        ctx.beginPath();
        ctx.addRoundedRect(shape, table_parts::kGroupRadius, corners);
        ctx.fillPath();
    }
    if (!lines) return;
    // The etched style adds a light line right below the line of the row above, so the first row
    // of a group has none.
    if (separatorStyle_ == TableViewCellSeparatorStyle::SingleLineEtched && !hasTop) {
        ctx.setFillColor(Color(1, 1, 1, 0.8));
        ctx.fillRect(Rect(box.x() + 1, b.y(), box.width() - 2, 1));
    }
    ctx.setStrokeColor(separatorColor_);
    ctx.setLineWidth(1);
    ctx.beginPath();
    ctx.addRoundedRect(shape, table_parts::kGroupRadius, corners);
    ctx.strokePath();
}

// ---------------------------------------------------------------- touches

void TableViewCell::touchesBegan(const TouchList& touches, const Event& event) {
    // In a table, the table decides about highlight and selection; a cell on its own behaves like
    // a plain view.
    if (!table_) return View::touchesBegan(touches, event);
    table_->cellTouchBegan(*this);
}

void TableViewCell::touchesMoved(const TouchList& touches, const Event& event) {
    // In a table, moves are neither acted on nor passed up; touchesEnded checks the final position
    // itself.
    if (!table_) return View::touchesMoved(touches, event);
}

void TableViewCell::touchesEnded(const TouchList& touches, const Event& event) {
    if (!table_) return View::touchesEnded(touches, event);
    // The finger may end up to 8 points above or below the row and still count as inside: from -8
    // to 52 for a row 44 high. Sideways there is no such margin.
    bool inside = bounds().insetBy(0, -8).contains(touches.front()->locationInView(this));
    table_->cellTouchEnded(*this, inside);
}

void TableViewCell::touchesCancelled(const TouchList& touches, const Event& event) {
    if (!table_) return View::touchesCancelled(touches, event);
    table_->cellTouchCancelled(*this);
}

bool TableViewCell::actsAsControl() const { return table_ && table_->allowsSelection(); }

}  // namespace ui
