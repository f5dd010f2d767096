// The coloured tile that stands for one element: its symbol as the title,
// its atomic number in the top-left corner and, on the detail page, a second
// line with its value for the current colour category. The background is the
// element's colour under that category. One class, three sizes by mode:
//
//   auto tile = std::make_shared<ZRPTElementCellButton>(ui::Rect(6, 5, 40, 40), carbon);
//   tile->setMode(kElementCellModeList);
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "periodic/element_data.h"
#include "ui/button.h"

namespace ui {
class Label;
}

enum ElementCellMode {
    kElementCellModeList = 0,    // list rows, 40 x 40
    kElementCellModeDetail = 1,  // the detail page, 66 x 66, with the second line
    kElementCellModeGrid = 2,    // the grid, 26 x 26 or 30 x 26
};

class ZRPTElementCellButton : public ui::Button {
public:
    ZRPTElementCellButton(const ui::Rect& frame, ElementDictionary element);

    void setMode(int mode);
    // A new element (none keeps the old one), then colour, title and number
    // are refreshed.
    void setElementInfo(const std::optional<ElementDictionary>& element);
    // Colour and second line for a colour category key (empty: the current one).
    void updateColorCategoryOption(std::string_view colorCategoryKey = {});
    // The second line in the current unit, under a temperature colouring only.
    void updateTemperatureOption(int unit);
    // Under the "category" colouring: tiles of that category keep their
    // colour, all others lose it. Other colourings: nothing.
    void filterElementCellWithValue(std::string_view categoryName);

    const ElementDictionary& elementInfo() const { return dictElementInfo_; }
    ui::Label* atomicNumberLabel() const { return lbAtomicNumber_.get(); }
    ui::Label* secondPropertyLabel() const { return lbSecondElementProperty_.get(); }
    // The colour index shown, none while the tile has no colour.
    std::optional<int> colorIndex() const { return colorIndex_; }

private:
    void initViews();
    void setColorIndex(std::optional<int> index);

    ElementDictionary dictElementInfo_;
    std::shared_ptr<ui::Label> lbAtomicNumber_;
    std::shared_ptr<ui::Label> lbSecondElementProperty_;
    std::optional<int> colorIndex_;
};
