/*
 * Shows clothing sizes as columns of two stacked pickers, each column holding one size system
 * under its title. The constructor builds the fixed views once, and setDataArray then fills them,
 * choosing how many columns each picker has and placing titles and dividers to match. The pickers
 * ask this view for their contents, and systemFor maps a picker and column to an entry of
 * clothingDataArray_. Turning one column sends every column to the same row, so matching sizes
 * line up.
 */
#include "unitconverter/clothing_view.h"

#include <algorithm>

#include "ui/screen.h"
#include "unitconverter/uc_images.h"

namespace {

const ui::Color kTitleBlue(0.004, 0.216, 0.58);

// Splits the text at blanks, then turns underscores into spaces, so a size can itself contain a
// space: "36 38_40" gives "36" and "38 40". Doubled or trailing blanks add no empty rows. With no
// blank left, start ends up past the text's size and the loop stops.
std::vector<std::string> sizesOf(const std::string& values) {
    std::vector<std::string> sizes;
    std::size_t start = 0;
    while (start <= values.size()) {
        std::size_t blank = values.find(' ', start);
        if (blank == std::string::npos) blank = values.size();
        std::string piece = values.substr(start, blank - start);
        std::replace(piece.begin(), piece.end(), '_', ' ');
        if (!piece.empty()) sizes.push_back(piece);
        start = blank + 1;
    }
    return sizes;
}

}  // namespace

ClothingView::ClothingView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    top_ = ui::IsTallPhoneScreen() ? 40 : 0;
    const double c = top_;
    auto ground = std::make_shared<ui::View>(ui::Rect(0, 0, 320, frame.height()));
    ground->setBackgroundColor(ui::Color::black());
    addSubview(ground);

    const ui::Image background = UCBundleImage("images/unitConverter/picker.png");
    auto upperGround = std::make_shared<ui::ImageView>(ui::Rect(2, c + 5, 316, 164));
    upperGround->setImage(background);
    addSubview(upperGround);
    topPickerView_ = std::make_shared<ZRPickerView>(ui::Rect(2, c + 36, 316, 133));
    addSubview(topPickerView_);
    auto lowerGround = std::make_shared<ui::ImageView>(ui::Rect(2, c + 195, 316, 164));
    lowerGround->setImage(background);
    addSubview(lowerGround);
    bottomPickerView_ = std::make_shared<ZRPickerView>(ui::Rect(2, c + 226, 316, 133));
    addSubview(bottomPickerView_);
    // A reload here finds clothingDataArray_ still empty, so systemFor returns null and the
    // columns have no rows.
    for (auto* picker : {topPickerView_.get(), bottomPickerView_.get()}) {
        picker->setDataSource(this);
        picker->setDelegate(this);
        picker->setBackgroundColor(ui::Color::clear());
        picker->reloadAllComponents();
    }

    // Added after the pickers so the bars lie over them, with touches turned off so that dragging
    // still reaches the wheels. Each bar marks the middle row: the upper picker spans c + 36 to c
    // + 169, and its bar c + 88 to c + 118.
    const ui::Image indicator = UCBundleImage("images/unitConverter/picker_select_indicator.png");
    for (double y : {c + 88, c + 277}) {
        auto bar = std::make_shared<ui::ImageView>(ui::Rect(2, y, 316, 30));
        bar->setImage(indicator);
        bar->setUserInteractionEnabled(false);
        addSubview(bar);
    }

    for (int i = 0; i < kMaxSystems; ++i) {
        const double x = 2 + 79 * (i % 4) - (i % 4 > 0 ? 0 : 0);
        auto label = std::make_shared<ui::Label>(ui::Rect(x, i < 4 ? c + 4 : c + 195, 79, 31));
        label->setBackgroundColor(ui::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::system(14));
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumFontSize(9);
        label->setShadowColor(ui::Color::whiteColor());
        label->setShadowOffset(ui::Size(0, 1));
        label->setTextColor(kTitleBlue);
        addSubview(label);
        clothingUnitLabelArray_.push_back(label);
    }
    // Six is the most needed, three between four columns in each picker. Their frames stay empty
    // until setDataArray places them.
    const ui::Image line = UCBundleImage("images/unitConverter/line_doc.png");
    for (int i = 0; i < 6; ++i) {
        auto divider = std::make_shared<ui::ImageView>(ui::Rect());
        divider->setImage(line);
        divider->setUserInteractionEnabled(false);
        addSubview(divider);
        imgClothingLineArray_.push_back(divider);
    }
}

// The pickers are shared and may outlive this view, so their pointers back to it are cleared.
ClothingView::~ClothingView() {
    topPickerView_->setDataSource(nullptr);
    topPickerView_->setDelegate(nullptr);
    bottomPickerView_->setDataSource(nullptr);
    bottomPickerView_->setDelegate(nullptr);
}

void ClothingView::setDataArray(const std::vector<ConverterUnitRef>& units) {
    clothingDataArray_.clear();
    // More systems than the eight titles and columns: the first eight show.
    for (const auto& unit : units) {
        if (static_cast<int>(clothingDataArray_.size()) == kMaxSystems) break;
        clothingDataArray_.push_back({unit->shownName, sizesOf(unit->values)});
    }
    const int n = static_cast<int>(clothingDataArray_.size());
    // Half the dividers go to each picker, which has one column more than that: up to 4 systems
    // give 2 columns, 5 or 6 give 3, and 7 or 8 give 4.
    int dividers = 2;
    if (n == 5 || n == 6) dividers = 4;
    else if (n == 7 || n == 8) dividers = 6;
    m_iComponent_ = dividers / 2 + 1;
    const int w = static_cast<int>(kPickerWidth) / m_iComponent_;
    const double e = top_;
    for (int j = 0; j < 6; ++j) {
        auto& divider = imgClothingLineArray_[static_cast<std::size_t>(j)];
        divider->setHidden(j >= dividers);
        if (j >= dividers) continue;
        if (j < dividers / 2) divider->setFrame(ui::Rect(w * (j + 1), e + 6, 2, 160));
        else divider->setFrame(ui::Rect(w * (j - dividers / 2 + 1), e + 197, 2, 160));
    }
    for (int j = 0; j < kMaxSystems; ++j) {
        auto& label = clothingUnitLabelArray_[static_cast<std::size_t>(j)];
        // Blanks titles left from a longer list.
        if (j >= n) {
            label->setText("");
            continue;
        }
        label->setText(clothingDataArray_[static_cast<std::size_t>(j)].name);
        // Titles fill the upper picker first, then the lower. Each ends where the next divider
        // begins, at a multiple of w.
        if (j < m_iComponent_) {
            if (j == 0) label->setFrame(ui::Rect(2, e + 2, w - 2, 31));
            else label->setFrame(ui::Rect(j * w + 1, e + 2, w - 1, 31));
        } else {
            label->setFrame(ui::Rect((j - m_iComponent_) * w + 1, e + 196, w - 1, 31));
        }
    }
    for (auto* picker : {topPickerView_.get(), bottomPickerView_.get()}) {
        picker->reloadAllComponents();
        for (int k = 0; k < m_iComponent_; ++k) picker->selectRow(0, k, false);
    }
}

// The lower picker continues where the upper stops. With 5 systems and 3 columns, its column 1 is
// index 4, while column 2 is index 5 and gives null, an empty column.
const ClothingView::SizeSystem* ClothingView::systemFor(ZRPickerView& picker, int component) const {
    const int index = component + (&picker == bottomPickerView_.get() ? m_iComponent_ : 0);
    if (component < 0 || index >= static_cast<int>(clothingDataArray_.size())) return nullptr;
    return &clothingDataArray_[static_cast<std::size_t>(index)];
}

int ClothingView::numberOfComponentsInZRPickerView(ZRPickerView& picker) {
    (void)picker;
    return m_iComponent_;
}

int ClothingView::numberOfRowsInComponent(ZRPickerView& picker, int component) {
    const SizeSystem* system = systemFor(picker, component);
    return system ? static_cast<int>(system->values.size()) : 0;
}

std::optional<std::string> ClothingView::titleForRow(ZRPickerView& picker, int row, int component) {
    const SizeSystem* system = systemFor(picker, component);
    if (!system || row < 0 || row >= static_cast<int>(system->values.size())) return std::string();
    return system->values[static_cast<std::size_t>(row)];
}

void ClothingView::didSelectRow(ZRPickerView& picker, int row, int component) {
    (void)picker, (void)component;
    // Every column turns to the same row; a column without that row keeps
    // its place (selectRow ignores rows it does not have).
    for (auto* p : {topPickerView_.get(), bottomPickerView_.get()})
        for (int k = 0; k < m_iComponent_; ++k) p->selectRow(row, k, true);
    // Runs after all columns have been told to move.
    if (turned_) turned_();
}
