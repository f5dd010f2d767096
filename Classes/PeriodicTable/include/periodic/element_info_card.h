// The small white card a tap on a grid tile shows in a pointing bubble:
// atomic number, symbol, name, the element's value for the current colour
// category, and a button that opens the element's detail page. The grid
// makes one card and gives it each tapped element.
#pragma once

#include <memory>
#include <optional>

#include "foundation/notification_center.h"
#include "periodic/element_data.h"
#include "ui/view_controller.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class ZRPTElementInfoPopoverController : public ui::ViewController {
public:
    static constexpr double kWidth = 110;
    static constexpr double kHeight = 100;

    explicit ZRPTElementInfoPopoverController(ElementDictionary element);
    ~ZRPTElementInfoPopoverController() override;

    void loadView() override;
    // A new element (none keeps the shown one); refreshes every line.
    void setElementInfo(const std::optional<ElementDictionary>& element);
    void updateOptionColorCategoryChanged();
    void updateOptionTemperatureChanged();
    // Posts "notifyShowElementDetailInfo" with the card as object and the
    // element as user info.
    void showElementDetailInfo();

    // True when `object` (a notification's sender) is a live card, so the
    // detail page opens over the grid.
    static bool isCard(const void* object);

    const ElementDictionary& element() const { return dictElement_; }
    ui::Label* numberLabel() const { return lbNumber_.get(); }
    ui::Label* symbolLabel() const { return lbSymbol_.get(); }
    ui::Label* nameLabel() const { return lbName_.get(); }
    ui::Label* optionLabel() const { return lbOption_.get(); }
    ui::Button* moreButton() const { return btnMore_.get(); }

private:
    ElementDictionary dictElement_;
    std::shared_ptr<ui::Label> lbNumber_;
    std::shared_ptr<ui::Label> lbSymbol_;
    std::shared_ptr<ui::Label> lbName_;
    std::shared_ptr<ui::Label> lbOption_;
    std::shared_ptr<ui::Button> btnMore_;
    foundation::ObserverToken colorObserver_;
    foundation::ObserverToken temperatureObserver_;
};
