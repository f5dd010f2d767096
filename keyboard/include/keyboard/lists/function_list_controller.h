// A one-level list of functions in a popover beside a key: each row stands
// for a key code, and choosing a row hands that code to the owner, which
// treats it as a key press. The lists of the pages are tables here
// (ScientificFunctionList and the others), built once for every page.
//
//   auto list = std::make_shared<ZRListController>();
//   list->setDelegate(this);
//   ApplyFunctionList(*list, ScientificFunctionList(inputMode));
//   list->popoverController()->presentPopoverFromRect(anchor, page, ui::kPopoverArrowDirectionLeft, true);
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/language_manager.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class ZRListController;

class ZRListControllerDelegate {
public:
    virtual ~ZRListControllerDelegate() = default;
    virtual void listController(ZRListController& list, int keyCode) = 0;
};

class ZRListController : public ui::ViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
public:
    static constexpr int kMaxKeys = 25;

    ZRListController() = default;

    // Copies at most 25 codes, and no more than there are texts.
    void setKeys(const int* keys, unsigned count);
    void setTexts(std::vector<std::string> texts);
    const std::vector<std::string>& texts() const { return texts_; }
    int keyCount() const { return keyCount_; }
    int keyAt(int row) const { return row >= 0 && row < keyCount_ ? keys_[static_cast<size_t>(row)] : -1; }

    ZRListControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(ZRListControllerDelegate* delegate) { delegate_ = delegate; }

    std::shared_ptr<ui::PopoverController> popoverController();
    void reloadList();
    // Chooses a row as a tap would.
    void selectRow(int row);
    // Once shown: a pop-up the screen made shorter than its rows takes a
    // whole number of rows, so that no row shows cut at rest (the list
    // scrolls to the others).
    void fitWholeRows();

    void loadView() override;
    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    static constexpr double kRowHeight = 38;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    // The rows' font: the largest up to 18 points at which every name fits,
    // on one line or broken between words on two.
    ui::Font rowFont(double width) const;
    static bool fitsInTwoLines(const std::string& text, const ui::Font& font, double width);

    std::vector<std::string> texts_;
    std::array<int, kMaxKeys> keys_{};
    int keyCount_ = 0;
    std::shared_ptr<ui::TableView> _tableView;
    ZRListControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::PopoverController> popoverController_;
};

// One list of a page: its rows (English title, its text in the language
// packs, and code) and its popover height.
struct FunctionListRow {
    const char* title;
    LanguageText text;
    int code;
};
struct FunctionList {
    std::vector<FunctionListRow> rows;
    double height = 0;
};

// Scientific page, the function key (233): RPN mode has the number
// functions only; the other modes the calculus functions first.
FunctionList ScientificFunctionList(int inputMode);
// Scientific page, the stack commands key (237) of the RPN keyboards.
FunctionList ScientificStackList();
// Statistics page, the distributions key (234).
FunctionList StatisticsDistributionList();

// Sets the list's texts (in the current language), codes, view frame and
// popover size (250 wide).
void ApplyFunctionList(ZRListController& list, const FunctionList& table);
