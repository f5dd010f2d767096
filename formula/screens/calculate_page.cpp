// The calculate page of ZRFormulaController: the parameter table with one
// row per parameter of the current form, the formula keyboard under it, the
// row controls (radio buttons, check boxes, yes/no and list buttons) and the
// pick lists in popovers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "screens/formula_controller.h"
#include "screens/formula_images.h"
#include "screens/formula_row_parts.h"
#include "screens/led_value_field.h"
#include "screens/parameter_data_list.h"
#include "screens/qm_label.h"
#include "screens/ui_image_control.h"
#include "ui/table_view_cell.h"
#include "shell/language_manager.h"

namespace {

// The read-only text colour of rows the user cannot type into.
constexpr ui::Color kLockedTextColor{128 / 255.0, 0, 0, 1};
// The width kept free at the right of a row for its radio button, check box or list button. The
// input field leaves it free in every row, the name and unit only in rows that have such a
// control.
constexpr double kBoxWidth = 44;

// The keys the page answers itself, by the keyboard's shared codes.
constexpr int kKeyCalculate = KeyCode::KeyEquals;
constexpr int kKeyFunctionsPage = KeyCode::KeyFormulaFunctions;
constexpr int kKeyFirstPage = KeyCode::KeyFunctionList;
constexpr int kKeyHideKeyboard = KeyCode::KeyFormulaHideKeyboard;
// Record numbers in KeyboardTable, which typeKey hands to the keyboard when one of the two page
// keys is pressed.
constexpr int kFormulaKeyboardFirstPage = 34;
constexpr int kFormulaKeyboardFunctionsPage = 35;

bool hasType(const FormulaParameterDictionary& p, const char* type) { return p.parameterType() == std::string(type); }

// ---- the (-) key: a sign of the number being typed, in a closed bracket ----

// A digit or a decimal mark: part of a number being typed.
bool isNumberObject(const std::string& o) {
    // An object is one whole unit of the editor's text, not one byte, so longer objects such as
    // "(-" fail the one-byte test and end the number.
    return (o.size() == 1 && ((o[0] >= '0' && o[0] <= '9') || o[0] == '.' || o[0] == ',')) || o == "\xC2\xB8";
}

// The number around the caret: objects [first, end).
void numberAround(const std::vector<std::string>& objects, int caret, int* first, int* end) {
    const int n = static_cast<int>(objects.size());
    // Both ends start at the caret and move outwards over number objects. With "3", "×", "2", "5"
    // and the caret at 3, first becomes 2 and end 4. Without a number beside the caret, both stay
    // at the caret and the range is empty.
    int j = std::clamp(caret, 0, n), e = j;
    while (j > 0 && isNumberObject(objects[static_cast<std::size_t>(j - 1)])) --j;
    while (e < n && isNumberObject(objects[static_cast<std::size_t>(e)])) ++e;
    *first = j;
    *end = e;
}

// Whether the caret stands just inside the ")" of a "(-" bracket around a
// number (or nothing yet): the bracket the (-) key made.
bool caretBeforeSignClose(const std::vector<std::string>& objects, int caret) {
    const int n = static_cast<int>(objects.size());
    // The object at index caret is the one right of the caret, so a caret at the very end of the
    // text has no bracket to stand before.
    if (caret < 0 || caret >= n || objects[static_cast<std::size_t>(caret)] != ")") return false;
    int first = 0, end = 0;
    numberAround(objects, caret, &first, &end);
    // With "(-", "2", ")" and the caret at 2, the number is [1, 2) and the object before it is
    // "(-", so the answer is true. For a plain "(" before the number it is false, and typing stays
    // inside that bracket.
    return end == caret && first > 0 && objects[static_cast<std::size_t>(first - 1)] == "(-";
}

// The (-) key negates the number being typed: "(-" before it and ")" after
// it, so the field never holds an open bracket that a following operator
// would fall into ("3×(-2+10" reads as 3×(−2+10)). Pressed again on a
// negated number it takes the sign away.
void negateNumberAtCaret(MyLedViewLite& field) {
    // Held by value as a snapshot: the indexes and n below describe the text as it was before the
    // inserts and deletes that follow.
    const std::vector<std::string> objects = field.objects();
    const int n = static_cast<int>(objects.size());
    const int caret = field.state().iCaretIndex;
    int first = 0, end = 0;
    numberAround(objects, caret, &first, &end);
    int wanted = caret;
    if (first > 0 && end < n && objects[static_cast<std::size_t>(first - 1)] == "(-" &&
        objects[static_cast<std::size_t>(end)] == ")") {
        // The closing bracket goes first, because deleting the opening one would shift its index.
        // "(-", "2", "5", ")" with the caret at 2 has the number at [1, 3), loses objects 3 and 0,
        // and the caret belongs at 1, still between 2 and 5.
        field.DeleteObject(end);
        field.DeleteObject(first - 1);
        wanted = caret - 1;
    } else {
        // Inserted from the back as well, so that first still points at the number. "3", "×", "2"
        // with the caret at 3 becomes "3", "×", "(-", "2", ")" and the caret belongs at 4, just
        // before the bracket. If the second insert is refused, the first is taken back, so no lone
        // ")" remains.
        if (!field.InsertObject(end, ")")) return;
        if (!field.InsertObject(first, "(-")) {
            field.DeleteObject(end);
            return;
        }
        wanted = caret + 1;
    }
    // The editor moves its caret on with every insert: it goes back to
    // where the number's digits continue.
    for (int guard = 0; field.state().iCaretIndex > wanted && guard < n + 2; ++guard)
        field.InputCommand(static_cast<unsigned>(KeyCode::KeyCaretLeft));
    // The text holds at most n + 2 objects after the inserts, so that many steps reach any
    // position; the guard also ends the loop if the editor does not move its caret on a command.
    for (int guard = 0; field.state().iCaretIndex < wanted && guard < n + 2; ++guard)
        field.InputCommand(static_cast<unsigned>(KeyCode::KeyCaretRight));
}

// Keys that go on with the number being typed, or only move and delete.
bool continuesNumber(int code) {
    using namespace KeyCode;
    // The range test needs the digit codes to be consecutive. A code missing from this list makes
    // typeKey step out of a "(-" bracket before the key is entered, so a new key that edits or
    // moves within a number has to be added here.
    return (code >= KeyDigit0 && code <= KeyDigit9) || code == KeyPoint || code == KeyNegative || code == KeyDelete ||
           code == KeyCaretLeft || code == KeyCaretRight || code == KeyCaretLeft10 || code == KeyCaretRight10 ||
           code == KeyClear;
}

// The text typeset at the top right of a row: the name and its unit (a
// quantity without a unit shows no empty brackets).
std::string rowTex(const FormulaParameterDictionary& p) {
    // Name "U" with unit "V" gives "U\hspace{1}(V)". A unit that is empty or only blanks leaves
    // the bare name, and a missing name leaves the bare unit without brackets.
    const std::string name = p.parameterName().value_or("");
    const std::string unit = p.parameterUnit().value_or("");
    if (name.empty() || unit.find_first_not_of(" ") == std::string::npos) return name.empty() ? unit : name;
    return name + "\\hspace{1}(" + unit + ")";
}

void showLockedText(MyLedViewLite& field, const std::string& text) {
    field.Clear();
    field.setString(text);
    field.CaretToStart();
}

}  // namespace

// ---------------------------------------------------------------- rows

void ZRFormulaController::createCellObjects() {
    ui::Size box = m_arrImages.size() > 1 ? m_arrImages[1].size() : ui::Size{};
    // The pictures are 30 points square; the frames follow them when present.
    if (box.width <= 0 || box.height <= 0) box = ui::Size{30, 30};
    const double w = box.width, h = box.height;
    // One set of views is made for each row record and kept for as long as the record, apart from
    // the table's cells, so typed text outlives scrolling and reloads. The tags let
    // cellForRowAtIndexPath find these views again in a reused cell.
    for (int i = 0; i < kFormulaRowCount; ++i) {
        FormulaRowViews& row = rows_[i];
        row.m_pCheckboxView = std::make_shared<UIImageControl>(ui::Rect(3, 27, w, h));
        // The handlers pass on only the control; selectCheckbox and the two press methods find its
        // row by comparing addresses with rows_, so a control has to stay in the record it was
        // made for.
        row.m_pCheckboxView->addTarget(this, [this](UIImageControl& sender) { selectCheckbox(&sender); });
        row.m_pCheckboxView->setTag(kRowBoxTag);

        row.m_pUnitLabel = std::make_shared<QMLabel>(ui::Rect(w + 5, 2, 190, 20));
        row.m_pUnitLabel->setTag(kRowLabelTag);
        row.m_pUnitLabel->setFont(ui::Font::system(15));
        row.m_pUnitLabel->setTextColor(ui::Color::darkGray());
        row.m_pUnitLabel->setBackgroundColor(ui::Color::clear());
        row.m_pUnitLabel->setMinimumFontSize(12);
        row.m_pUnitLabel->setNumberOfLines(2);
        row.m_pUnitLabel->setAdjustsFontSizeToFitWidth(true);

        row.m_pLEDView = std::make_shared<MyLedViewLite>(ui::Rect(w + 5, 26, 312 - w, 28));
        row.m_pLEDView->setDelegate(this);
        row.m_pLEDView->setTag(kRowFieldTag);
        row.m_pLEDView->setSelectedState(false);
        row.m_pLEDView->CaretToStart();

        row.m_pMIMEView = std::make_shared<MIMEView>(ui::Rect(w + 195, 0, 125 - w, 27));
        row.m_pMIMEView->setAlignment(2);
        row.m_pMIMEView->setTag(kRowTexTag);

        row.m_pCheckAccessory = std::make_shared<UIImageControl>(ui::Rect(3, 27, w, h));
        row.m_pCheckAccessory->addTarget(this, [this](UIImageControl& sender) { pressCheckAccessory(&sender); });
        row.m_pCheckAccessory->setTag(kRowCheckAccessoryTag);

        row.m_pValueAccessory = std::make_shared<UIImageControl>(ui::Rect(3, 27, w, h));
        row.m_pValueAccessory->addTarget(this, [this](UIImageControl& sender) { pressValueAccessory(&sender); });
        row.m_pValueAccessory->setTag(kRowValueAccessoryTag);

        // The wrapper refers to the editor in the same record, and calculation_ gets a plain
        // pointer to the wrapper. rows_ owns both, so replacing a record means clearing the
        // calculation's pointer too, as releaseCellObjects does.
        row.field = std::make_unique<LedValueField>(*row.m_pLEDView);
        calculation_.m_arrCellObjects[i].m_pLEDView = row.field.get();
    }
}

void ZRFormulaController::releaseCellObjects() {
    for (int i = 0; i < kFormulaRowCount; ++i) {
        // The calculation's pointer is cleared before the record is reset, since the reset
        // destroys the wrapper it points to.
        calculation_.m_arrCellObjects[i].m_pLEDView = nullptr;
        FormulaRowViews& row = rows_[i];
        // A table cell may still hold the editor after the record lets go of it, so its way back
        // to this controller is cut here.
        if (row.m_pLEDView) row.m_pLEDView->setDelegate(nullptr);
        row = FormulaRowViews();
    }
}

void ZRFormulaController::createCalculatePage() {
    // The table's existence marks the page as built; a second call keeps the table, the keyboard
    // and their state.
    if (m_pTableView) return;
    const double h = calculableContentView->bounds().size.height;
    // Table and keyboard share the height of the content view, the keyboard taking the lowest
    // kKeyboardHeight points. calculableContentView therefore has to exist and have its size
    // before this runs.
    m_pTableView = std::make_shared<ui::TableView>(ui::Rect(1, 0, 318, h - kKeyboardHeight), ui::TableViewStyle::Plain);
    m_pTableView->setBackgroundView(nullptr);
    m_pTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_pTableView->setBackgroundColor(ui::Color(0.9, 0.9, 0.9, 1));
    m_pTableView->setSeparatorColor(ui::Color::gray());
    m_pTableView->setRowHeight(kRowHeight);
    m_pTableView->setShowsVerticalScrollIndicator(false);
    // The rows stop at their ends rather than spring back: a tap on a field
    // while the list springs back would stop the list and never reach the
    // field, and the digits typed next would go into the field chosen before.
    m_pTableView->setBounces(false);
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    calculableContentView->addSubview(m_pTableView);

    m_pKeyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, h - kKeyboardHeight, 320, kKeyboardHeight));
    m_pKeyboard->setDelegate(this);
    calculableContentView->addSubview(m_pKeyboard);
    refreshKeyboard();
}

int ZRFormulaController::rowCount() const {
    const auto& node = curNode();
    if (!node) return 0;
    const auto type = node->formulaType();
    // These two kinds of leaf have nothing to calculate, so they show no rows even if their node
    // carries parameters. The other methods take their row limit from here and follow along.
    if (type == std::string(kFormulaTypeCheatsheetLeaf) || type == std::string(kFormulaTypeUncalculableLeaf)) return 0;
    const auto parameters = node->formulaParameterArrayForForm(curForm());
    if (!parameters) return 0;
    // There are 26 row records, one per alias letter; a longer list shows
    // its first 26 parameters.
    return static_cast<int>(std::min<std::size_t>(parameters->size(), kFormulaRowCount));
}

FormulaParameterDictionary ZRFormulaController::parameterAt(int row) const {
    const foundation::Array parameters = calculation_.currentParameters();
    // An entry that is no dictionary comes back as an empty parameter, so callers can read its
    // fields with value_or and need no null check.
    if (const foundation::Dictionary* p = parameters.at(row).asDictionary()) return FormulaParameterDictionary(*p);
    return FormulaParameterDictionary(foundation::Dictionary());
}

bool ZRFormulaController::isFixedRow(int row) const {
    if (row < 0 || row >= rowCount()) return false;
    const std::string value = parameterAt(row).parameterValue().value_or("");
    // A parameter that brings its own non-zero number is a constant of the formula. "9.81" makes
    // the row fixed; an empty value, "0" and text that does not start with a number all read as 0
    // and leave the row open for input.
    return std::strtod(value.c_str(), nullptr) != 0;
}

int ZRFormulaController::rowOfField(const MyLedViewLite* editor) const {
    for (int i = 0; i < kFormulaRowCount; ++i)
        if (rows_[i].m_pLEDView.get() == editor) return i;
    // No row owns this editor; rowTakesFocus lets such an editor have the focus, and
    // scrollRowIntoView ignores the index.
    return -1;
}

bool ZRFormulaController::rowTakesFocus(int row) const {
    if (row < 0) return true;
    // A constant of the formula is shown, never typed over.
    if (isFixedRow(row)) return false;
    const auto& types = boxTypes();
    // The list of box types may be shorter than the list of rows; a row beyond its end counts as
    // plain input. The same fallback is used wherever a box type is read for display or typing.
    const int type = static_cast<std::size_t>(row) < types.size() ? types[row] : kBoxInputOnly;
    // The chosen row and both together states refuse typing. A row of type kBoxNotChosen accepts
    // it, since it is an input while another row is the one to be found.
    return type != kBoxChosen && type != kBoxTogetherOn && type != kBoxTogetherOff;
}

int ZRFormulaController::numberOfRowsInSection(ui::TableView&, int) { return rowCount(); }

std::optional<double> ZRFormulaController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ZRFormulaController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& indexPath) {
    // All rows share one identifier, so the cell handed back may have shown a different row, with
    // another set of controls in it.
    auto cell = table.dequeueReusableCellWithIdentifier("any-cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "any-cell");
    // Laid out at the row's size, so the views' frames are final at once.
    cell->setFrame(ui::Rect(0, 0, table.bounds().size.width, kRowHeight));
    ui::View* content = cell->contentView();
    const double W = content->bounds().size.width;
    const double E = content->bounds().size.height;
    const int r = indexPath.row;
    // Rows past the records have no views to show; the bare cell is returned before rows_ is
    // indexed.
    if (r < 0 || r >= kFormulaRowCount) return cell;
    FormulaRowViews& row = rows_[r];
    CELL_OBJECT& record = calculation_.m_arrCellObjects[r];
    const FormulaParameterDictionary p = parameterAt(r);

    const ui::Rect cellBounds = cell->bounds();
    AddFormulaRowSeparator(*content, ui::Rect(1, cellBounds.size.height - 1, cellBounds.size.width - 4, 2));
    // The row's own views move into whichever cell shows the row.
    for (int tag : {kRowFieldTag, kRowTexTag, kRowLabelTag, kRowBoxTag, kRowCheckAccessoryTag, kRowValueAccessoryTag})
        while (ui::View* old = content->viewWithTag(tag)) old->removeFromSuperview();

    // The row is split into an upper half for description and name and a lower half for the field,
    // cut to whole points: a height of 55 gives 27 for each.
    const double half = std::trunc(E / 2);
    row.m_pLEDView->setFrame(ui::Rect(0, half, W - kBoxWidth, half));
    row.m_pLEDView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight |
                                        ui::kAutoresizingFlexibleTopMargin);
    content->addSubview(row.m_pLEDView);
    // A fixed value keeps its lock and read-only colour every time its row
    // is shown, so a constant of the formula can never be typed over.
    const bool fixed = isFixedRow(r);
    // Set on every display and in both directions, because the same editor serves this row for
    // every formula and form: a lock left from a constant or a list choice has to go when the row
    // becomes an input.
    row.m_pLEDView->setUserInteractionEnabled(!fixed);
    row.m_pLEDView->setSimpleColor(fixed ? std::optional<ui::Color>(kLockedTextColor) : std::nullopt);

    const auto& types = boxTypes();
    const int boxType = static_cast<std::size_t>(r) < types.size() ? types[r] : kBoxInputOnly;
    // The range test needs the box types from kBoxChosen to kBoxTogetherOff to be consecutive
    // numbers. Check box and list parameters count as well, as their button takes the same place.
    const bool hasBox = (boxType >= kBoxChosen && boxType <= kBoxTogetherOff) ||
                        hasType(p, kParameterTypeCheckBox) || hasType(p, kParameterTypeValueList);
    // The name and unit end left of the row's box, whose picture spans the
    // row's middle: over it, the box would hide the bottom of "(V)".
    const double texRight = hasBox ? W - kBoxWidth : W;
    row.m_pMIMEView->renderExpression(rowTex(p).c_str(), "\\normalsize");
    row.m_pMIMEView->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleBottomMargin);
    // Read only after renderExpression, since the size depends on the expression just typeset.
    // With W 318, a box and a width of 60, texRight is 274 and the picture's frame runs from 194
    // to 274; the description below then gets a width of 189 from 5 on and ends exactly at 194.
    const double bw = row.m_pMIMEView->m_bmWidth(), bh = row.m_pMIMEView->m_bmHeight();
    row.m_pMIMEView->setFrame(ui::Rect(texRight - bw - 20, 5, bw + 20, bh));
    content->addSubview(row.m_pMIMEView);

    row.m_pUnitLabel->setFrame(ui::Rect(5, 0, texRight - 5 - bw - 20, half));
    row.m_pUnitLabel->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight |
                                          ui::kAutoresizingFlexibleBottomMargin);
    content->addSubview(row.m_pUnitLabel);
    row.m_pUnitLabel->setText(p.parameterDescription().value_or(""));

    if (boxType >= kBoxChosen && boxType <= kBoxTogetherOff) {
        // Box type numbers start at 1 and pictures at 0, so m_arrImages has to be in the order of
        // the types. A picture that was not loaded leaves an empty image, and the control can
        // still be tapped.
        const std::size_t picture = static_cast<std::size_t>(boxType - 1);
        row.m_pCheckboxView->setImage(picture < m_arrImages.size() ? m_arrImages[picture] : ui::Image());
        row.m_pCheckboxView->setFrame(ui::Rect(W - kBoxWidth, 0, kBoxWidth, E));
        row.m_pCheckboxView->setAutoresizingMask(ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleLeftMargin);
        content->addSubview(row.m_pCheckboxView);
    }

    // Used for rows whose value is picked rather than typed: it locks the field, writes the choice
    // into it and lays the button over the right edge. shared_from_this works only because the
    // buttons are held by shared pointers in rows_.
    auto lockForChoice = [&](UIImageControl& button, const char* picture, const std::string& text) {
        row.m_pLEDView->setUserInteractionEnabled(false);
        row.m_pLEDView->setSimpleColor(kLockedTextColor);
        showLockedText(*row.m_pLEDView, text);
        button.setImage(FormulaResourceImage(picture));
        button.setFrame(ui::Rect(W - kBoxWidth, 0, kBoxWidth, E));
        button.setAutoresizingMask(ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleLeftMargin);
        content->addSubview(button.shared_from_this());
    };
    if (hasType(p, kParameterTypeCheckBox)) {
        // The record holds the state and the field merely shows it, so a change is made in the
        // record first and appears with the next reload.
        const bool yes = record.m_nCheck != 0;
        lockForChoice(*row.m_pCheckAccessory, yes ? "fImages/check_accessory.png" : "fImages/uncheck_accessory.png",
                      yes ? "Yes" : "No");
    } else if (hasType(p, kParameterTypeValueList)) {
        // A negative index stands for no choice yet and shows an empty field.
        const std::string name = record.m_nValueIndex < 0
                                     ? std::string()
                                     : p.nameForParameterValuesAtIndex(record.m_nValueIndex).value_or("");
        lockForChoice(*row.m_pValueAccessory, "fImages/value_accessory.png", name);
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

// ---------------------------------------------------------------- touches

void ZRFormulaController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const int r = indexPath.row;
    if (r < 0 || r >= rowCount()) return;
    const auto& types = boxTypes();
    const int type = static_cast<std::size_t>(r) < types.size() ? types[r] : kBoxInputOnly;
    // A tap on the row outside its controls acts like a tap on the matching control. Rows that
    // refuse typing drop out here, before the parameter's type is looked at, and constants drop
    // out further down.
    if (type == kBoxChosen || type == kBoxTogetherOn || type == kBoxTogetherOff) return;
    const FormulaParameterDictionary p = parameterAt(r);
    if (hasType(p, kParameterTypeCheckBox)) {
        pressCheckAccessory(rows_[r].m_pCheckAccessory.get());
        return;
    }
    if (hasType(p, kParameterTypeValueList)) {
        pressValueAccessory(rows_[r].m_pValueAccessory.get());
        return;
    }
    if (isFixedRow(r)) return;
    selectRowField(r);
}

void ZRFormulaController::selectRowField(int r) {
    // Selecting one row deselects the others, so pickedField has one answer. The views are used
    // without a null check, so createCellObjects has to run first.
    for (int i = 0; i < kFormulaRowCount; ++i) rows_[i].m_pLEDView->setSelectedState(i == r);
    showKeyboard();
    scrollRowIntoView(r);
    keepTypedValues();
}

void ZRFormulaController::selectNextTypedRow(int step) {
    const auto& types = boxTypes();
    // Collects the rows that can be typed into, in display order, so that stepping passes over
    // results, constants, check boxes and lists.
    std::vector<int> typed;
    for (int r = 0; r < rowCount(); ++r) {
        const int type = static_cast<std::size_t>(r) < types.size() ? types[r] : kBoxInputOnly;
        if (type == kBoxChosen || type == kBoxTogetherOn || type == kBoxTogetherOff || isFixedRow(r)) continue;
        const FormulaParameterDictionary p = parameterAt(r);
        if (hasType(p, kParameterTypeCheckBox) || hasType(p, kParameterTypeValueList)) continue;
        typed.push_back(r);
    }
    if (typed.empty()) return;
    const int now = getCurrentSelectedLedIndex();
    const auto at = std::find(typed.begin(), typed.end(), now);
    const int n = static_cast<int>(typed.size());
    // Adding n before the remainder keeps a backward step from going negative: with three rows,
    // position 0 and step -1, (0 - 1 + 3) % 3 is 2, the last one. If no typed row is selected, a
    // forward step starts at the first and a backward step at the last. The sum stays valid for
    // steps down to -n.
    const int next = at == typed.end() ? (step > 0 ? 0 : n - 1) : (static_cast<int>(at - typed.begin()) + step + n) % n;
    selectRowField(typed[static_cast<std::size_t>(next)]);
}

void ZRFormulaController::scrollRowIntoView(int r) {
    if (!m_pTableView || r < 0 || r >= rowCount()) return;
    const ui::Rect rect = m_pTableView->rectForRowAtIndexPath(ui::IndexPath::forRow(r, 0));
    if (rect.origin.y + kRowHeight > m_pTableView->bounds().size.height) m_pTableView->scrollRectToVisible(rect, true);
}

void ZRFormulaController::selectCheckbox(UIImageControl* sender) {
    if (!sender) return;
    for (int r = 0; r < kFormulaRowCount; ++r) {
        if (rows_[r].m_pCheckboxView.get() != sender) continue;
        // A reference, not a copy: the changes below have to reach the list that the calculation
        // and the table read.
        auto& types = calculation_.m_arrBoxType;
        if (static_cast<std::size_t>(r) >= types.size()) break;
        const int type = types[r];
        // A row that changes its role drops its old content and the selection, as a typed number
        // must not pass for a result or the other way round. A tap on the row already chosen
        // matches none of the cases and keeps its value.
        if (type == kBoxTogetherOff || type == kBoxTogetherOn || type == kBoxNotChosen) {
            rows_[r].m_pLEDView->Clear();
            rows_[r].m_pLEDView->setSelectedState(false);
        }
        if (type == kBoxTogetherOff) {
            types[r] = kBoxTogetherOn;
        } else if (type == kBoxTogetherOn) {
            types[r] = kBoxTogetherOff;
        } else if (type == kBoxNotChosen) {
            // At most one row is chosen at a time. The old choice is reset before the new one is
            // set; in the reverse order the loop would reset the new one too.
            for (int& other : types)
                if (other == kBoxChosen) other = kBoxNotChosen;
            types[r] = kBoxChosen;
        }
        break;
    }
    reloadTable();
    keepTypedValues();
}

void ZRFormulaController::pressCheckAccessory(UIImageControl* sender) {
    if (!sender) return;
    for (int r = 0; r < kFormulaRowCount; ++r) {
        if (rows_[r].m_pCheckAccessory.get() != sender) continue;
        CELL_OBJECT& record = calculation_.m_arrCellObjects[r];
        record.m_nCheck = record.m_nCheck ? 0 : 1;
        // The reload writes the new "Yes" or "No" into the field before the live calculation runs.
        reloadTable();
        if (canPerformLiveCalculate()) calculateWithLive(true);
        keepTypedValues();
        return;
    }
}

void ZRFormulaController::pressValueAccessory(UIImageControl* sender) {
    if (!sender || !m_pTableView) return;
    for (int r = 0; r < rowCount(); ++r) {
        if (rows_[r].m_pValueAccessory.get() != sender) continue;
        const FormulaParameterDictionary p = parameterAt(r);
        ui::View* place = m_pTableView->superview();
        // The popover is presented in the table's parent view, so the button's bounds, which are
        // relative to itself, are converted to that view first.
        const ui::Rect from = sender->convertRect(sender->bounds(), place);
        presentList(parameterDataList_, p.parameterDescription().value_or(""),
                    calculation_.m_arrCellObjects[r].m_nValueIndex, r,
                    p.parameterValueArray().value_or(foundation::Array()), from, place,
                    ui::kPopoverArrowDirectionRight);
        return;
    }
}

void ZRFormulaController::pressForm() {
    const auto& node = curNode();
    if (!node || !btnForm) return;
    const auto forms = node->formulaFormArray();
    // With a single form there is nothing to choose, so no list opens.
    if (!forms || forms->size() < 2) return;
    presentList(formulaFormList_, LanguageManager::shared().getText("kFormulaForms", "Formula", "Formula Forms"),
                static_cast<int>(curForm()), 0, *forms, btnForm->frame(),
                btnForm->superview(), ui::kPopoverArrowDirectionUp);
}

void ZRFormulaController::presentList(std::shared_ptr<FORParameterDataList>& list, const std::string& title,
                                      int selected, int row, const foundation::Array& choices, const ui::Rect& from,
                                      ui::View* in, unsigned arrow) {
    if (!in) return;
    // Created on first use and then kept, so everything that differs between rows or forms is set
    // again on each opening: title, selection, row and choices.
    if (!list) list = std::make_shared<FORParameterDataList>();
    list->setTitle(title);
    std::shared_ptr<ui::PopoverController> popover = list->popoverController();
    // The choice is not reported while the list is open; this controller reads it in
    // popoverControllerDidDismissPopover, so without the delegate it would be lost.
    popover->setDelegate(this);
    list->setSelectedIndex(selected);
    list->setParameterIndex(row);
    list->setDataArray(choices);
    popover->setPassthroughViews({});
    popover->presentPopoverFromRect(from, in, arrow, true);
    list->navController()->popToRootViewControllerAnimated(false);
}

bool ZRFormulaController::popoverControllerShouldDismissPopover(ui::PopoverController&) { return true; }

void ZRFormulaController::popoverControllerDidDismissPopover(ui::PopoverController& popover) {
    // Both lists report here and are told apart by the address of their popover; a list that was
    // never opened is null and is passed over.
    if (parameterDataList_ && &popover == parameterDataList_->popoverController().get()) {
        const int r = parameterDataList_->parameterIndex();
        // The parameter index set by presentList names the row the choice belongs to. It is
        // checked against the number of records before it is used as an index.
        if (r >= 0 && r < kFormulaRowCount) calculation_.m_arrCellObjects[r].m_nValueIndex = parameterDataList_->selectedIndex();
        reloadTable();
        if (canPerformLiveCalculate()) calculateWithLive(true);
        keepTypedValues();
        return;
    }
    if (formulaFormList_ && &popover == formulaFormList_->popoverController().get()) {
        // A list closed with nothing selected reports a negative index, which is taken as the
        // first form.
        const int form = std::max(0, formulaFormList_->selectedIndex());
        // Closed without a new choice: the typed inputs stay.
        if (static_cast<std::uint32_t>(form) == calculation_.curForm) return;
        // The new form is stored before displayCaculated rebuilds the page, since rows and
        // parameters are looked up by the current form.
        calculation_.curForm = static_cast<std::uint32_t>(form);
        std::string name;
        if (const foundation::Dictionary* chosen = formulaFormList_->dataArray().at(form).asDictionary())
            name = FormulaStringForKey(*chosen, "Name").value_or("");
        if (btnForm) btnForm->setTitle(name, ui::kControlStateNormal);
        fitFormButtonTitle();
        displayCaculated();
    }
}

// ---------------------------------------------------------------- keys

void ZRFormulaController::didPressKey(ZRKeyboard*, int keyCode) { keyPressed(keyCode); }

void ZRFormulaController::calculate() { calculateWithLive(false); }

void ZRFormulaController::keyPressed(int keyCode) {
    // typeKey leaves early for many keys; keeping it a separate method means the save below still
    // follows each of them.
    typeKey(keyCode);
    // Kept in the key's own turn: a kill right after the key loses nothing.
    keepTypedValues();
}

void ZRFormulaController::typeKey(int keyCode) {
    auto showPage = [this](int record) {
        if (!m_pKeyboard) return;
        // The new key layout is set first, then the cached pictures of the old one are dropped,
        // then the keys are laid out from the new layout.
        m_pKeyboard->setKeys(&KeyboardTable[record]);
        m_pKeyboard->clearCachedImages();
        m_pKeyboard->layoutUI();
    };
    // These keys do not type, so they return before startTyping and leave the results on show.
    switch (keyCode) {
        case kKeyCalculate: calculate(); return;
        case kKeyFunctionsPage: showPage(kFormulaKeyboardFunctionsPage); return;
        case kKeyFirstPage: showPage(kFormulaKeyboardFirstPage); return;
        case kKeyHideKeyboard: hideKeyboard(); return;
        default: break;
    }
    // Results are cleared even when no field is selected; in that case the key has no further
    // effect.
    MyLedViewLite* field = startTyping();
    if (!field) return;
    // Handled before the step out of the bracket and never passed to the editor, since the sign is
    // placed around the whole number and not at the caret.
    if (keyCode == KeyCode::KeyNegative) {
        negateNumberAtCaret(*field);
        field->setNeedsDisplay();
        return;
    }
    // An operator after a negated number goes after its bracket.
    if (!continuesNumber(keyCode) && caretBeforeSignClose(field->objects(), field->state().iCaretIndex))
        field->InputCommand(static_cast<unsigned>(KeyCode::KeyCaretRight));
    // With "(-", "2", ")" and the caret at 2, a plus has moved the caret to 3 by now and is
    // entered behind the bracket. A digit 5 skips that step and gives "(-", "2", "5", ")".
    field->InputCommand(static_cast<unsigned>(keyCode));
}

MyLedViewLite* ZRFormulaController::startTyping() {
    // Results go first, since they no longer match the inputs once one of these changes.
    clearResults();
    return pickedField();
}

void ZRFormulaController::clearResults() {
    const auto& types = boxTypes();
    for (int r = 0; r < rowCount(); ++r) {
        const int type = static_cast<std::size_t>(r) < types.size() ? types[r] : kBoxInputOnly;
        // Only rows that hold results are emptied: the chosen one and those switched on together.
        // A constant keeps its value even if its row has such a type.
        if ((type == kBoxChosen || type == kBoxTogetherOn) && !isFixedRow(r)) rows_[r].m_pLEDView->Clear();
    }
}

MyLedViewLite* ZRFormulaController::pickedField() const {
    for (const FormulaRowViews& row : rows_)
        if (row.m_pLEDView && row.m_pLEDView->getSelectedState()) return row.m_pLEDView.get();
    return nullptr;
}

bool ZRFormulaController::didTypeLetters(ZRKeyboard*, const std::string& letters) {
    // Letters take the same start as keys but go in as a string, so this path saves the values
    // itself instead of relying on keyPressed.
    MyLedViewLite* field = startTyping();
    if (!field) return false;
    field->InsertString(letters, false);
    field->setNeedsDisplay();
    keepTypedValues();
    return true;
}

ZRKeyboard* ZRFormulaController::padForTyping() const {
    // The controller stays the first responder when its page leaves the
    // window; the keys are then nobody's.
    if (mode_ != kFormulaTabCalculate || !m_pKeyboard || !m_pKeyboard->window() || !calculableContentView ||
        calculableContentView->isHidden())
        return nullptr;
    // An open detail view covers the page, so typed keys are not meant for the pad then either.
    return m_pDetailView ? nullptr : m_pKeyboard.get();
}

MyLedViewLite* ZRFormulaController::fieldToCopy() const {
    const auto& types = boxTypes();
    // A result that has been calculated wins over the selected input, the topmost first. Empty
    // result rows are passed over, so before a calculation the selected field is the one copied.
    for (int r = 0; r < rowCount(); ++r) {
        const int type = static_cast<std::size_t>(r) < types.size() ? types[r] : kBoxInputOnly;
        MyLedViewLite* field = rows_[r].m_pLEDView.get();
        if ((type == kBoxChosen || type == kBoxTogetherOn) && field && !field->GetRawInputString().empty()) return field;
    }
    for (const FormulaRowViews& row : rows_)
        if (row.m_pLEDView && row.m_pLEDView->getSelectedState()) return row.m_pLEDView.get();
    return nullptr;
}

void ZRFormulaController::insertText(std::string_view text) {
    if (ZRKeyboard* pad = padForTyping()) pad->insertText(text);
}

int ZRFormulaController::getCurrentSelectedLedIndex() const {
    for (int i = 0; i < kFormulaRowCount; ++i)
        if (rows_[i].m_pLEDView && rows_[i].m_pLEDView->getSelectedState()) return i;
    return -1;
}

void ZRFormulaController::showKeyboard() {
    if (!m_pKeyboard || !m_pKeyboard->superview()) return;
    if (m_pKeyboard->frame().origin.y <= kKeyboardHeight) return;
    const double S = m_pKeyboard->superview()->bounds().size.height;
    ui::View::animate(kAnimationSeconds, [this, S] {
        m_pKeyboard->setFrame(ui::Rect(0, S - kKeyboardHeight, 320, kKeyboardHeight));
        // The list ends one point above the keyboard. Both frames change in the same animation, so
        // the edge between them moves as one.
        m_pTableView->setFrame(ui::Rect(1, 0, 318, S - kKeyboardHeight - 1));
    });
}

void ZRFormulaController::hideKeyboard() {
    if (!m_pKeyboard || !m_pKeyboard->superview()) return;
    const double S = m_pKeyboard->superview()->bounds().size.height;
    // The list grows to the page's foot: an offset the short list needed
    // (a result's row scrolled to its top) would leave the first rows above
    // it and empty room below, so the list scrolls back as far as it can.
    const double rowsHeight = m_pTableView->contentSize().height;
    // Worked out for the final height S before the list grows. Rows of 600 points on a page of 460
    // allow an offset of at most 140, so 300 becomes 140; rows of 200 points fit completely and
    // the offset becomes 0.
    const double offset = std::clamp(m_pTableView->contentOffset().y, 0.0, std::max(0.0, rowsHeight - S));
    ui::View::animate(kAnimationSeconds, [this, S, offset] {
        // The keyboard is moved below the page's foot but stays in its parent view, which
        // showKeyboard needs to bring it back.
        m_pKeyboard->setFrame(ui::Rect(0, S + 50, 320, kKeyboardHeight));
        m_pTableView->setFrame(ui::Rect(1, 0, 318, S));
        m_pTableView->setContentOffset({m_pTableView->contentOffset().x, offset});
    });
}

// ---------------------------------------------------------------- the rows' editors

void ZRFormulaController::myLedViewLiteDidReceiveTouch(MyLedViewLite*) { showKeyboard(); }

bool ZRFormulaController::myLedViewLiteShouldReceiveFocus(MyLedViewLite* editor) {
    return rowTakesFocus(rowOfField(editor));
}

// A paste starts a new calculation, as typing does, and is kept in the same
// turn, whether a key or the field's menu brought it.
void ZRFormulaController::myLedViewLiteWillPaste(MyLedViewLite*) { clearResults(); }

void ZRFormulaController::myLedViewLiteDidPaste(MyLedViewLite*) { keepTypedValues(); }

void ZRFormulaController::selectedMyLedViewLite(MyLedViewLite* editor) {
    const int r = rowOfField(editor);
    // A constant's field is refused before any selection changes, so the field selected until now
    // keeps receiving the keys.
    if (r >= 0 && isFixedRow(r)) return;
    for (const FormulaRowViews& row : rows_)
        if (row.m_pLEDView) row.m_pLEDView->setSelectedState(row.m_pLEDView.get() == editor);
    showKeyboard();
    scrollRowIntoView(r);
    keepTypedValues();
}

// ---------------------------------------------------------------- evaluation side effects

void ZRFormulaController::showAlert(const std::string& title, const std::string& message) {
    auto alert = std::make_shared<ui::AlertView>(title, message, this, std::string("OK"));
    alert->show();
}

void ZRFormulaController::scrollRowToTop(int row) {
    // The count is asked of the table, and a row it does not have is ignored rather than scrolled
    // to.
    if (!m_pTableView || row < 0 || row >= m_pTableView->numberOfRowsInSection(0)) return;
    m_pTableView->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Top, true);
}

void ZRFormulaController::reloadTable() {
    // Reloading runs cellForRowAtIndexPath again, which redraws boxes, locks and choices from the
    // records. Before the page is built there is no table, and the call does nothing.
    if (m_pTableView) m_pTableView->reloadData();
}
