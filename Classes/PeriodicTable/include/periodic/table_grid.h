// The periodic table screen, in landscape: a tile per element placed by
// group and period, the lanthanides and actinides on two rows below, a
// legend of the colours in the space above the transition metals, and a
// frame on the element last touched. A tap shows the element's card in a
// pointing bubble; a long press asks for the copy menu. ZRPTTableView is the
// table, ZRPTTableViewController the screen with its back and options buttons.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "foundation/notification_center.h"
#include "periodic/element_cell.h"
#include "periodic/element_data.h"
#include "ui/bubble_view.h"
#include "ui/view.h"
#include "ui/view_controller.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class ZRPTElementInfoPopoverController;
class ZRPTOptionViewController;

class ZRPTTableView : public ui::View, public ui::BubbleViewDelegate {
public:
    static constexpr int kLegendEntries = 10;
    static constexpr double kTileHeight = 26;

    ZRPTTableView(const ui::Rect& frame, ElementArray elements);
    ~ZRPTTableView() override;

    // The legend of the current colour category.
    void updateLegend();
    void updateColorCategoryOption();
    void updateTemperatureOption();
    void filterElementCellWithValue(std::string_view categoryName);

    void pressElementCellButton(ZRPTElementCellButton& tile);
    void tapAndHoldElementCellButton(ZRPTElementCellButton& tile);

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void bubbleViewWasDismissedByUser(ui::BubbleView& bubble) override;

    // Where an element's tile goes (its position in the table), or none when
    // its group or period is outside the table.
    static std::optional<ui::Rect> tileFrame(const ElementDictionary& element, int position, bool tall);

    const std::vector<std::shared_ptr<ZRPTElementCellButton>>& tiles() const { return btnElementCells_; }
    ui::ImageView* focusFrame() const { return imgViewFocusCell_.get(); }
    ui::Label* legendTitle() const { return lbCurCategoryColorTitle_.get(); }
    ui::Label* legendLabel(int i) const { return titleLegends_[static_cast<std::size_t>(i)].get(); }
    ui::Button* legendSwatch(int i) const { return colorLegends_[static_cast<std::size_t>(i)].get(); }
    ui::Label* emptyLabel() const { return emptyLabel_.get(); }
    ui::BubbleView* bubble() const { return bubble_.get(); }
    ZRPTElementInfoPopoverController* card() const { return elementInfo_.get(); }

private:
    void initViews();
    void setLegendEntry(int index, const std::string& text, int swatch);
    void closeBubble(bool animated);

    ElementArray hcElements_;
    std::vector<std::shared_ptr<ZRPTElementCellButton>> btnElementCells_;
    std::array<std::shared_ptr<ui::Label>, kLegendEntries> titleLegends_;
    std::array<std::shared_ptr<ui::Button>, kLegendEntries> colorLegends_;
    std::shared_ptr<ui::ImageView> imgViewFocusCell_;
    std::shared_ptr<ui::Label> lbCurCategoryColorTitle_;
    std::shared_ptr<ui::Label> emptyLabel_;
    std::shared_ptr<ui::BubbleView> bubble_;
    std::shared_ptr<ZRPTElementInfoPopoverController> elementInfo_;
};

class ZRPTTableViewController : public ui::ViewController {
public:
    explicit ZRPTTableViewController(ElementArray elements);

    void loadView() override;
    unsigned supportedInterfaceOrientations() const override { return ui::kInterfaceOrientationMaskLandscape; }

    void onTouchBtnBack();
    void onTouchBtnOption();
    // Escape leaves the table, as its back button does.
    bool keyDown(const ui::KeyPress& key) override;
    void updateOptionColorCategoryChanged();
    void updateOptionTemperatureChanged();

    ZRPTTableView* tableView() const { return periodicTableView_.get(); }
    ui::Button* backButton() const { return btnBack_.get(); }
    ui::Button* optionButton() const { return btnOption_.get(); }
    ZRPTOptionViewController* optionPage() const { return optionViewController_.get(); }

private:
    ElementArray hcElements_;
    std::shared_ptr<ZRPTTableView> periodicTableView_;
    std::shared_ptr<ui::Button> btnBack_;
    std::shared_ptr<ui::Button> btnOption_;
    std::shared_ptr<ZRPTOptionViewController> optionViewController_;
    std::shared_ptr<ui::ViewController> optionNavigation_;
    foundation::ObserverToken colorObserver_;
    foundation::ObserverToken temperatureObserver_;
};
