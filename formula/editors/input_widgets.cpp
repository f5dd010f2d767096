/*
 * Provides the form's input controls: a field that shows a text beside an arrow and answers a
 * touch with an action, table cells with a label and a check image, and the drop-down list built
 * from those cells. The list sizes itself from its items, creates its table once and then serves
 * as that table's data source and delegate. A chosen row reaches the owner's action through the
 * run loop, not from inside the table's callback.
 */
#include "editors/input_widgets.h"

#include <algorithm>

#include "foundation/run_loop.h"

// ---- UIArrowView ---------------------------------------------------------

UIArrowView::UIArrowView(const ui::Rect& frame) : ui::View(frame) { setBackgroundColor(ui::Color::clear()); }

// Without a value, draw() shows the arrow alone.
void UIArrowView::setText(std::optional<std::string> text) {
    _sText = std::move(text);
    setNeedsDisplay();
}

void UIArrowView::draw(gfx::Context& ctx, const ui::Rect&) {
    ctx.setFillColor(ui::Color::black());
    ctx.setStrokeColor(ui::Color::clear());
    ctx.beginPath();
    // The triangle stands at fixed coordinates, x 178 to 192 and y 12 to 20, whatever the frame; a
    // field of another width needs other numbers here.
    ctx.moveTo({178, 12});
    ctx.lineTo({192, 12});
    ctx.lineTo({185, 20});
    ctx.closePath();
    ctx.fillPath();
    if (_sText) ctx.drawText(*_sText, ui::Point(15, 5), ui::Font::system(17));
}

// ---- UIxxTextField -------------------------------------------------------

UIxxTextField::UIxxTextField(const ui::Rect& frame) : ui::TextField(frame) {
    // The arrow view is as large as the field, because it draws the text as well as the arrow.
    _arrowView = std::make_shared<UIArrowView>(ui::Rect(0, 0, frame.width(), frame.height()));
    setRightView(_arrowView);
    setRightViewMode(ui::TextFieldViewMode::Always);
}

// Hands the text to the arrow view and leaves the text of the ui::TextField base untouched, so
// code reading the base's text won't find it there.
void UIxxTextField::setText(std::string text) { _arrowView->setText(std::move(text)); }

// The base class isn't called, so its own touch handling doesn't run and the touch only triggers
// the action.
void UIxxTextField::touchesBegan(const ui::TouchList&, const ui::Event&) {
    if (_action) _action();
}

void UIxxTextField::touchesEnded(const ui::TouchList&, const ui::Event&) {}

// ---- Cells ---------------------------------------------------------------

UILoadSaveTableViewCell::UILoadSaveTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    labelText_ = std::make_shared<ui::Label>(ui::Rect());
    labelText_->setTextAlignment(ui::TextAlignment::Left);
    labelText_->setTextColor(ui::Color::black());
    labelText_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(labelText_);
}

void UILoadSaveTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // While editing, the label keeps the frame it had.
    if (isEditing()) return;
    const ui::Rect b = bounds();
    // A cell of 300 by 30 gives a label of 280 by 24 at 10, 3.
    labelText_->setFrame(ui::Rect(b.x() + 10, 3, b.width() - 20, b.height() - 6));
}

UITableViewCellWithCheckmark::UITableViewCellWithCheckmark(std::string reuseIdentifier)
    : UILoadSaveTableViewCell(std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    checkView_ = std::make_shared<ui::ImageView>(ui::Rect());
    checkView_->setBackgroundColor(ui::Color::clear());
    // Added after the label, so it lies above it where the two overlap.
    contentView()->addSubview(checkView_);
}

void UITableViewCellWithCheckmark::layoutSubviews() {
    UILoadSaveTableViewCell::layoutSubviews();
    if (isEditing()) return;
    const ui::Image image = checkView_->image();
    // Without an image a size of 13 by 12 stands in. In a cell of 280 by 30 that puts the view at
    // x 280 - 13 - 5 = 262 and y (30 - 12) / 2 = 9.
    const ui::Size size = image.isNull() ? ui::Size(13, 12) : image.size();
    const ui::Rect b = bounds();
    checkView_->setFrame(ui::Rect(b.x() + b.width() - size.width - 5, b.y() + (b.height() - size.height) * 0.5,
                                  size.width, size.height));
}

// ---- UIxPickerView -------------------------------------------------------

UIxPickerView::UIxPickerView(const ui::Rect& frame, std::optional<std::vector<std::string>> items) : ui::View(frame) {
    // Opaque: the words of the page under the list would read through it.
    setBackgroundColor(ui::Color::clear());
    // The items must be in place before initRects(), which counts them for the height; without
    // items only the two margins remain.
    if (items) _arrayItems = std::move(*items);
    initRects();
}

// Keeps the position and width of the frame and replaces its height. At most five rows count and
// the rest are reached by scrolling: with an item height of 30 and a margin of 5, eight items
// would give 5 * 30 + 10 = 160.
void UIxPickerView::initRects() {
    const ui::Rect f = frame();
    const int rows = std::min<int>(static_cast<int>(_arrayItems.size()), 5);
    setFrame(ui::Rect(f.x(), f.y(), f.width(), rows * _nItemHeight + 2 * _nMargin));
    // Must follow setFrame(), since the table's rectangle is taken from the new bounds.
    initSubviews();
}

void UIxPickerView::initSubviews() {
    const ui::Rect b = bounds();
    const ui::Rect inner(_nMargin, _nMargin, b.width() - 2 * _nMargin, b.height() - 2 * _nMargin);
    // On later calls, as from setItemHeight(), the existing table is only refitted, so it isn't
    // added to the view twice.
    if (_tableItems) {
        _tableItems->setFrame(inner);
        _tableItems->setRowHeight(_nItemHeight);
        return;
    }
    _tableItems = std::make_shared<ui::TableView>(inner, ui::TableViewStyle::Plain);
    _tableItems->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    _tableItems->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Rows as high as the items the frame was sized for.
    _tableItems->setRowHeight(_nItemHeight);
    // Both are set before reloadData(), which needs them to ask for the rows.
    _tableItems->setDelegate(this);
    _tableItems->setDataSource(this);
    _tableItems->setBackgroundColor(ui::Color::clear());
    _tableItems->setSectionHeaderHeight(0);
    _tableItems->setSectionFooterHeight(0);
    _tableItems->setScrollEnabled(true);
    addSubview(_tableItems);
    _tableItems->reloadData();
}

void UIxPickerView::setItemHeight(int height) {
    _nItemHeight = height;
    initRects();
    setNeedsDisplay();
}

// The background colour is clear, so this white shape is what hides the page beneath. The path
// starts halfway down the left side, so that each of the four corners can be rounded by an arc of
// radius 7 running between the middles of two sides.
void UIxPickerView::draw(gfx::Context& ctx, const ui::Rect&) {
    ctx.setFillColor(ui::Color::whiteColor());
    ctx.setStrokeColor(ui::Color::whiteColor());
    const ui::Rect r(0, 0, bounds().width(), bounds().height());
    const double minX = r.minX(), minY = r.minY(), maxX = r.maxX() - 2, maxY = r.maxY();
    const double midX = r.midX(), midY = r.midY();
    ctx.beginPath();
    ctx.moveTo({minX, midY});
    ctx.addArcToPoint({minX, minY}, {midX, minY}, 7);
    ctx.addArcToPoint({maxX, minY}, {maxX, midY}, 7);
    ctx.addArcToPoint({maxX, maxY}, {midX, maxY}, 7);
    ctx.addArcToPoint({minX, maxY}, {minX, midY}, 7);
    ctx.closePath();
    ctx.drawPath(gfx::PathDrawingMode::FillStroke);
}

int UIxPickerView::numberOfSectionsInTableView(ui::TableView&) { return 1; }

int UIxPickerView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(_arrayItems.size()); }

std::shared_ptr<ui::TableViewCell> UIxPickerView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    static const std::string kIdentifier = "cellIdentifier";
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithCheckmark>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = std::make_shared<UITableViewCellWithCheckmark>(kIdentifier);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A reused cell still carries what its former row set, so the look is set again for each row.
    cell->labelText()->setTextColor(ui::Color::black());
    cell->labelText()->setTextAlignment(ui::TextAlignment::Left);
    cell->labelText()->setFont(ui::Font::boldSystem(16));
    cell->_checkView()->setImage(ui::Image());
    cell->labelText()->setText(_arrayItems[static_cast<std::size_t>(path.row)]);
    return cell;
}

// With a delay of 0 the action runs from the run loop after this callback has returned, so an
// action that closes the list doesn't destroy the table while its own method is still running.
void UIxPickerView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const int row = path.row;
    // Lets the delayed call see whether the picker still exists; if it has gone by then, the
    // choice is dropped.
    std::weak_ptr<bool> alive = alive_;
    // The action is carried by value: it may close the picker it came from.
    foundation::RunLoop::main().performAfterDelay(0, [action = _action, alive, row] {
        if (alive.lock() && action) action(row);
    });
}
