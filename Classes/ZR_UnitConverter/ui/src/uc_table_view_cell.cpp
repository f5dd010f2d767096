/*
 * Shows one unit as a table row, with symbol, name and value labels laid over one another in the
 * content view. The constructor builds them once and layoutSubviews places them again from the
 * current row size. Colours start from restColours, and selection only turns the value blue. Rows
 * made with the picker identifier stay in the resting colours.
 */
#include "unitconverter/uc_table_view_cell.h"

namespace {

const ui::Color kNameGrey = ui::Color::darkGray();
const ui::Color kInputBlue = ui::Color::rgb255(0, 102, 204);

std::shared_ptr<ui::Label> makeLabel(const ui::Font& font, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>();
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

// The base is initialised before the members, so it has received the identifier by the time that
// is moved into identi_.
UCTableViewCell::UCTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier), identi_(std::move(reuseIdentifier)) {
    symbolTextLabel_ = makeLabel(ui::Font::named("Liberation Sans", 15), ui::TextAlignment::Left);
    nameTextLabel_ = makeLabel(ui::Font::named("DejaVu Sans", 13), ui::TextAlignment::Left);
    // The row holds one line of the name: a long one ("Bosnia and
    // Herzegovina convertible mark") shrinks to fit it whole.
    nameTextLabel_->setNumberOfLines(1);
    nameTextLabel_->setAdjustsFontSizeToFitWidth(true);
    nameTextLabel_->setMinimumFontSize(9);
    ui::Font valueFont = ui::Font::named("Liberation Sans", 20);
    valueFont.bold = true;
    valueTextLabel_ = makeLabel(valueFont, ui::TextAlignment::Right);
    valueTextLabel_->setAdjustsFontSizeToFitWidth(true);
    valueTextLabel_->setMinimumFontSize(12);
    contentView()->addSubview(symbolTextLabel_);
    contentView()->addSubview(nameTextLabel_);
    contentView()->addSubview(valueTextLabel_);
    m_pImgViewLine_ = std::make_shared<ui::ImageView>(ui::Rect(2, contentView()->bounds().height() - 2, 318, 2));
    m_pImgViewLine_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(m_pImgViewLine_);
    restColours();
}

void UCTableViewCell::restColours() {
    symbolTextLabel_->setTextColor(ui::Color::black());
    nameTextLabel_->setTextColor(kNameGrey);
    valueTextLabel_->setTextColor(ui::Color::black());
}

void UCTableViewCell::setSelectedCell(bool selected) {
    selectedCell_ = selected && identi_ != kPickerIdentifier;
    // Resetting first is what turns the value black again when a row loses its selection.
    restColours();
    if (selectedCell_) valueTextLabel_->setTextColor(kInputBlue);
}

void UCTableViewCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    // This runs after the base call so that the resting colours are the last ones set.
    if (identi_ == kPickerIdentifier) restColours();
}

void UCTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect content = contentView()->bounds();
    const double w = content.width(), h = content.height();
    // A fifth of the height, cut to a whole number. For a height of 44, k is 8: the symbol spans
    // -10 to 30, which centres it at 10, and the name spans 24 to 40 below it.
    const double k = static_cast<int>(h / 5);
    symbolTextLabel_->setFrame(ui::Rect(5, -10, w - 10, 5 * k));
    nameTextLabel_->setFrame(ui::Rect(5, 3 * k, w - 10, 2 * k));
    valueTextLabel_->setFrame(ui::Rect(5, 0, w - 10, h));
}
