// The row of the converter's unit list and of the favourites picker: the
// unit's symbol, its name in small print below, and its value on the right,
// over a thin divider line. The input unit's value turns blue.
#pragma once

#include <memory>
#include <string>

#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/table_view_cell.h"

class UCTableViewCell : public ui::TableViewCell {
public:
    // The picker's rows use this identifier; their colours never change.
    static constexpr const char* kPickerIdentifier = "1";

    UCTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    ui::Label* valueTextLabel() const { return valueTextLabel_.get(); }
    ui::Label* symbolTextLabel() const { return symbolTextLabel_.get(); }
    ui::Label* nameTextLabel() const { return nameTextLabel_.get(); }
    ui::ImageView* lineImageView() const { return m_pImgViewLine_.get(); }
    // The unit (symbol and name) and its value, as the row shows them.
    std::string accessibilityLabel() const override {
        return symbolTextLabel_->text() + " " + nameTextLabel_->text();
    }
    std::string accessibilityValue() const override { return valueTextLabel_->text(); }

    // Marks the row of the input unit.
    void setSelectedCell(bool selected);
    bool isSelectedCell() const { return selectedCell_; }
    void setSelected(bool selected, bool animated) override;
    void layoutSubviews() override;

private:
    void restColours();

    std::shared_ptr<ui::Label> valueTextLabel_, symbolTextLabel_, nameTextLabel_;
    std::shared_ptr<ui::ImageView> m_pImgViewLine_;
    std::string identi_;
    bool selectedCell_ = false;
};
