// Clothing and shoe sizes: two stacked wheel pickers whose columns are the
// size systems of a category. Turning any column to a size turns every
// column of both pickers to the matching row.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/image_view.h"
#include "ui/label.h"
#include "unitconverter/converter_unit.h"
#include "unitconverter/zr_picker_view.h"

class ClothingView : public ui::View, public ZRPickerViewDataSource, public ZRPickerViewDelegate {
public:
    static constexpr int kMaxSystems = 8;
    static constexpr double kPickerWidth = 316;

    struct SizeSystem {
        std::string name;
        std::vector<std::string> values;
    };

    explicit ClothingView(const ui::Rect& frame);
    ~ClothingView() override;

    // The category's size systems (units whose "values" list the sizes).
    void setDataArray(const std::vector<ConverterUnitRef>& units);
    const std::vector<SizeSystem>& clothingDataArray() const { return clothingDataArray_; }
    int columnsPerPicker() const { return m_iComponent_; }
    // The width the titles and dividers are placed by (whole points).
    int columnWidth() const { return static_cast<int>(kPickerWidth) / m_iComponent_; }
    ZRPickerView* topPickerView() const { return topPickerView_.get(); }
    ZRPickerView* bottomPickerView() const { return bottomPickerView_.get(); }
    const std::vector<std::shared_ptr<ui::Label>>& titleLabels() const { return clothingUnitLabelArray_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& dividers() const { return imgClothingLineArray_; }
    ui::Label* categoryNameLabel() const { return categoryNameLabel_.get(); }
    // Called when a finger has turned a wheel to a size.
    void setTurned(std::function<void()> turned) { turned_ = std::move(turned); }

    int numberOfComponentsInZRPickerView(ZRPickerView& picker) override;
    int numberOfRowsInComponent(ZRPickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ZRPickerView& picker, int row, int component) override;
    void didSelectRow(ZRPickerView& picker, int row, int component) override;

private:
    const SizeSystem* systemFor(ZRPickerView& picker, int component) const;

    std::shared_ptr<ZRPickerView> topPickerView_, bottomPickerView_;
    std::vector<SizeSystem> clothingDataArray_;
    std::vector<std::shared_ptr<ui::Label>> clothingUnitLabelArray_;
    std::vector<std::shared_ptr<ui::ImageView>> imgClothingLineArray_;
    std::shared_ptr<ui::Label> categoryNameLabel_;
    int m_iComponent_ = 4;
    double top_ = 0;
    std::function<void()> turned_;
};
