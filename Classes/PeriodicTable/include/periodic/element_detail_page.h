// Everything the table holds about one element: its name and tile at the
// top and sixteen labelled properties below, temperatures in the chosen
// unit. The modal page (screen mode 1) has "Done" and "More" (the element's
// web pages) and turns with the phone; the tab variant (screen mode 0) has
// "Menu" and "Table". Holding anywhere on the page opens the copy menu.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "periodic/element_cell.h"
#include "periodic/element_data.h"
#include "ui/scroll_view.h"
#include "ui/view_controller.h"

namespace ui {
class Label;
}
class ZRPTElementInfoWebViewController;

enum DetailScreenMode { kDetailScreenTab = 0, kDetailScreenModal = 1 };

class ZRPTElementDetailInfoViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static constexpr int kPropertyCount = 16;

    ZRPTElementDetailInfoViewController(ElementDictionary element, int screenMode);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

    // Shows another element: title, name, tile and values change, the titles stay.
    void updateDisplayDetailElement(const ElementDictionary& element);
    void updateInterfaceOrientation(ui::InterfaceOrientation orientation);

    void onDone();
    void onShowMoreElementInfoOnWeb();
    void onMenu();
    void onTable();
    void tapAndHoldElementCellButton();

    // The value text of property row i for an element.
    static std::string propertyValue(const ElementDictionary& element, int row);
    static const char* propertyTitle(int row);

    const ElementDictionary& element() const { return dictElementInfo_; }
    ui::Label* nameLabel() const { return lbElementName_.get(); }
    ZRPTElementCellButton* tile() const { return elementCell_.get(); }
    ui::Label* titleLabel(int row) const { return elementPropertyTitles_[static_cast<std::size_t>(row)].get(); }
    ui::Label* valueLabel(int row) const { return elementPropertyValues_[static_cast<std::size_t>(row)].get(); }
    ui::ScrollView* scrollView() const { return scrollViewElement_.get(); }
    ZRPTElementInfoWebViewController* webPage() const { return eiWebViewController_.get(); }

private:
    void initViews();
    void writeValues();
    void fitValueFonts();

    ElementDictionary dictElementInfo_;
    int screenMode_;
    std::shared_ptr<ui::ScrollView> scrollViewElement_;
    std::shared_ptr<ui::Label> lbElementName_;
    std::shared_ptr<ZRPTElementCellButton> elementCell_;
    std::array<std::shared_ptr<ui::Label>, kPropertyCount> elementPropertyTitles_;
    std::array<std::shared_ptr<ui::Label>, kPropertyCount> elementPropertyValues_;
    std::shared_ptr<ZRPTElementInfoWebViewController> eiWebViewController_;
    std::shared_ptr<ui::ViewController> webNavigation_;
};
