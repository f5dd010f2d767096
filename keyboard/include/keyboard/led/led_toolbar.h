// The short lists the LED calculator offers in a popover (input modes,
// angle units, notations, and the copy and paste menu), and the strip under
// the LED display that shows the input mode, angle and notation and the
// memory mark, and opens those lists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/popover_controller.h"
#include "ui/table_view.h"
#include "ui/view.h"
#include "ui/view_controller.h"

class UILEDView;
class UILEDBinaryNumberView;

// The row of the current choice of each list, shared by the lists (check
// marks) and the strip.
struct LedOptionIndexes {
    int inputModeIndex = 0;
    int baseIndex = 0;
    int bitWidthIndex = 0;
    int angleIndex = 0;
    int notationIndex = 0;
    static LedOptionIndexes& shared();
};

class UILedModeTableDelegate {
public:
    virtual ~UILedModeTableDelegate() = default;
    virtual void modeTableSelectionChanged(const std::string& row, int index) = 0;
    virtual void didDeleteCellAtIndex(int index) { (void)index; }
};

class UILEDModeController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    // Fills LedOptionIndexes from the settings.
    UILEDModeController();
    void setSizeView(int kind);
    int iMode() const { return iMode_; }
    ui::Size contentSize() const { return size_; }
    void setArrContent(std::vector<std::string> rows);
    const std::vector<std::string>& arrContent() const { return rows_; }
    void setDelegate(UILedModeTableDelegate* delegate) { delegate_ = delegate; }
    // The row with the check mark, or -1 for lists without one.
    int checkedRow() const;
    void selectRow(int index);

    void loadView() override;
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    int iMode_ = 0;
    ui::Size size_{150, 130};
    std::vector<std::string> rows_;
    UILedModeTableDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::TableView> table_;
};

// Stands under the display until the full toolbar exists: three titles and
// the "M" mark; a tap on a title opens its list.
class UILEDToolbarView : public ui::View, public UILedModeTableDelegate, public ui::PopoverControllerDelegate {
public:
    UILEDToolbarView(const ui::Rect& frame, UILEDView* ledView);
    void updateInputMode(int mode);
    void showMR(bool show);
    void forceChangeNotationTo(int notation);
    void forceChangeModeTrigonomTo(int angle);
    void updateToolbarView(int kind) { (void)kind; }
    void updateSkin() { setNeedsDisplay(); }
    // The base conversion page's binary digits, for the strip when one is shown.
    void updateBinaryNumber(const std::string& digits, int bitWidth);
    void setBinaryStrip(std::shared_ptr<UILEDBinaryNumberView> strip) { binaryStrip_ = std::move(strip); }

    bool memoryShown() const { return showM_; }
    std::vector<std::string> titles() const;
    // Opens list 0 (input modes), 1 (angles) or 2 (notations).
    void openList(int kind);
    UILEDModeController* openListController() const { return list_.get(); }
    ui::PopoverController* popover() const { return popover_.get(); }

    void modeTableSelectionChanged(const std::string& row, int index) override;
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    ui::Rect titleFrame(int kind) const;

private:
    UILEDView* ledView_;
    int inputMode_ = 0;
    int angle_ = 144;
    int notation_ = 135;
    bool showM_ = false;
    int openKind_ = -1;
    std::shared_ptr<UILEDModeController> list_;
    std::shared_ptr<ui::PopoverController> popover_;
    std::shared_ptr<UILEDBinaryNumberView> binaryStrip_;
};
