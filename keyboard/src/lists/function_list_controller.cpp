#include "keyboard/lists/function_list_controller.h"

#include <algorithm>
#include <cmath>

#include "graphics/text_metrics.h"
#include "keyboard/key_codes.h"
#include "ui/label.h"
#include "ui/table_view_cell.h"

namespace {

constexpr double kRowFontSize = 18;
constexpr double kSmallestRowFontSize = 11;
// The cell's text label stands 10 points in from either side.
constexpr double kCellTextInsets = 20;
// What a row's text keeps from the row's top and bottom.
constexpr double kRowTextMargin = 4;

}  // namespace

void ZRListController::setKeys(const int* keys, unsigned count) {
    // Never past the slots, and never a code without a row.
    const unsigned n = std::min<unsigned>({count, kMaxKeys, static_cast<unsigned>(texts_.size())});
    keys_.fill(0);
    if (keys) std::copy(keys, keys + n, keys_.begin());
    keyCount_ = keys ? static_cast<int>(n) : 0;
}

void ZRListController::setTexts(std::vector<std::string> texts) {
    texts_ = std::move(texts);
    keyCount_ = std::min(keyCount_, static_cast<int>(texts_.size()));
}

int ZRListController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(std::min<size_t>(texts_.size(), kMaxKeys));
}

std::shared_ptr<ui::PopoverController> ZRListController::popoverController() {
    if (!popoverController_) {
        view();
        // The popover refers to the list without owning it: the list owns
        // the popover, and an owning link back would keep both alive.
        popoverController_ = std::make_shared<ui::PopoverController>(
            std::shared_ptr<ui::ViewController>(std::shared_ptr<void>(), this));
    }
    return popoverController_;
}

void ZRListController::reloadList() {
    if (_tableView) _tableView->reloadData();
}

void ZRListController::loadView() {
    _tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 435), ui::TableViewStyle::Plain);
    _tableView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setRowHeight(kRowHeight);
    setView(_tableView);
}

std::shared_ptr<ui::TableViewCell> ZRListController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("group");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "group");
    cell->textLabel()->setFont(rowFont(table.bounds().width() - kCellTextInsets));
    cell->textLabel()->setNumberOfLines(2);
    cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell->textLabel()->setMinimumFontSize(kSmallestRowFontSize);
    cell->textLabel()->setText(texts_[static_cast<size_t>(path.row)]);
    return cell;
}

ui::Font ZRListController::rowFont(double width) const {
    // A key near the middle of the keyboard leaves the pop-up less than its
    // 250 points on the right. Every row then takes the same smaller size,
    // the largest at which every name fits on one line; only where even the
    // smallest size is not enough does a long name take two lines, broken
    // between its words ("Geometrische / Dichte"), at a size whose two lines
    // keep clear of the row's edges. Two lines squeezed into a row at a larger
    // size read as cramped, and so does a name that loses its end.
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    auto fitsOnOneLine = [&](const ui::Font& f) {
        for (const auto& text : texts_)
            if (metrics.measureLine(text, f).width > width) return false;
        return true;
    };
    auto fitsInTwo = [&](const ui::Font& f) {
        // The two lines' block, in the cell's label (a point shorter than the
        // row, centring on whole points), with the margin above and below.
        if (std::ceil(2 * metrics.fontMetrics(f).lineHeight) + 2 * kRowTextMargin + 2 > kRowHeight) return false;
        for (const auto& text : texts_)
            if (metrics.measureLine(text, f).width > width && !fitsInTwoLines(text, f, width)) return false;
        return true;
    };
    for (ui::Font font = ui::Font::system(kRowFontSize); font.size >= kSmallestRowFontSize;
         font = font.withSize(font.size - 0.5))
        if (fitsOnOneLine(font)) return font;
    ui::Font font = ui::Font::system(kRowFontSize);
    while (font.size > kSmallestRowFontSize && !fitsInTwo(font)) font = font.withSize(font.size - 0.5);
    return font;
}

bool ZRListController::fitsInTwoLines(const std::string& text, const ui::Font& font, double width) {
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1))
        if (metrics.measureLine(text.substr(0, blank), font).width <= width &&
            metrics.measureLine(text.substr(blank + 1), font).width <= width)
            return true;
    return false;
}

void ZRListController::fitWholeRows() {
    if (!popoverController_ || !popoverController_->isPopoverVisible()) return;
    const double shown = popoverController_->contentFrame().height();
    const double wanted = kRowHeight * numberOfRowsInSection(*_tableView, 0);
    if (shown >= wanted - 0.5) return;
    const double whole = std::max(1.0, std::floor(shown / kRowHeight)) * kRowHeight;
    if (whole >= shown - 0.5) return;
    popoverController_->setPopoverContentSize({popoverController_->popoverContentSize().width, whole});
}

void ZRListController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    selectRow(path.row);
    table.deselectRowAtIndexPath(path, true);
}

void ZRListController::selectRow(int row) {
    if (!delegate_ || row < 0 || row >= keyCount_) return;
    const int code = keys_[static_cast<size_t>(row)];
    if (popoverController_) popoverController_->dismissPopoverAnimated(true);
    delegate_->listController(*this, code);
}

// ---------------------------------------------------------------- the lists

namespace {

// Function names (ncr, npr) stay as they are in every language; the rows
// that describe what they do take the words of the language.
const std::vector<FunctionListRow> kNumberFunctions = {
    {"GCD  - (a,b)", {"kFunctionList_GCD", "UILED"}, KeyCode::KeyGcd},
    {"LCM – [a,b]", {"kFunctionList_LCM", "UILED"}, KeyCode::KeyLcm},
    {"ABS - |x|", {"kFunctionList_ABS", "UILED"}, KeyCode::KeyAbs},
    {"ncr", {nullptr, nullptr}, KeyCode::KeyNcr},
    {"npr", {nullptr, nullptr}, KeyCode::KeyNpr}};

}  // namespace

FunctionList ScientificFunctionList(int inputMode) {
    if (inputMode == 2) return {kNumberFunctions, 190};
    FunctionList list{{{"Differentiation", {"kFunctionList_Differentiation", "UILED"}, KeyCode::KeyDerivative},
                       {"Integration", {"kFunctionList_Integration", "UILED"}, KeyCode::KeyIntegral},
                       {"Evaluation", {"kFunctionList_Evaluation", "UILED"}, KeyCode::KeyEvaluate},
                       {"Root", {"kFunctionList_Root", "UILED"}, KeyCode::KeyFnRoot},
                       {"Product", {"kFunctionList_Product", "UILED"}, KeyCode::KeyProduct},
                       {"Summation", {"kFunctionList_Summation", "UILED"}, KeyCode::KeySummation},
                       {"Fibonacci", {"kFunctionList_Fibonacci", "UILED"}, KeyCode::KeyFibonacci}},
                      460};
    list.rows.insert(list.rows.end(), kNumberFunctions.begin(), kNumberFunctions.end());
    return list;
}

FunctionList ScientificStackList() {
    return {{{"Drop", {"kStackList_Drop", "UILED"}, KeyCode::KeyRpnDrop},
             {"Swap", {"kStackList_Swap", "UILED"}, KeyCode::KeyRpnSwap},
             {"Roll", {"kStackList_Roll", "UILED"}, KeyCode::KeyRpnRoll},
             {"Over", {"kStackList_Over", "UILED"}, KeyCode::KeyRpnOver},
             {"Pick", {"kStackList_Pick", "UILED"}, KeyCode::KeyRpnPick},
             {"Last", {"kStackList_Last", "UILED"}, KeyCode::KeyRpnLast},
             {"Keep", {"kStackList_Keep", "UILED"}, KeyCode::KeyRpnKeep},
             {"Depth", {"kStackList_Depth", "UILED"}, KeyCode::KeyRpnDepth}},
            304};
}

FunctionList StatisticsDistributionList() {
    return {{{"Binomial PDF", {"kDistribution_Binomial", "Statistics"}, KeyCode::KeyBinomialPdf},
             {"Gamma PDF", {"kDistribution_Gamma", "Statistics"}, KeyCode::KeyGammaPdf},
             {"Gaussian PDF", {"kDistribution_Gaussian", "Statistics"}, KeyCode::KeyGausPdf},
             {"Geometric PDF", {"kDistribution_Geometric", "Statistics"}, KeyCode::KeyGeoPdf},
             {"Poisson PDF", {"kDistribution_Poisson", "Statistics"}, KeyCode::KeyPoissonPdf},
             {"Rayleigh PDF", {"kDistribution_Rayleigh", "Statistics"}, KeyCode::KeyRayPdf}},
            230};
}

void ApplyFunctionList(ZRListController& list, const FunctionList& table) {
    std::vector<std::string> texts;
    std::vector<int> codes;
    const LanguageManager& words = LanguageManager::shared();
    for (const auto& row : table.rows) {
        texts.push_back(row.text.key ? words.getText(row.text.key, row.text.module, row.title) : row.title);
        codes.push_back(row.code);
    }
    // The list ends after a whole row: as tall as its rows, or, where the
    // table gives less room, as many whole rows as fit (the rest scroll).
    const double rows = static_cast<double>(texts.size());
    const double height = std::min(rows, std::max(1.0, std::floor(table.height / ZRListController::kRowHeight))) *
                          ZRListController::kRowHeight;
    list.setTexts(std::move(texts));
    list.setKeys(codes.data(), static_cast<unsigned>(codes.size()));
    list.view()->setFrame(ui::Rect(0, 0, 250, height));
    list.popoverController()->setPopoverContentSize({250, height});
    list.reloadList();
}
