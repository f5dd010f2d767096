#include "biorhythm/bio_report_view_controller.h"

#include <algorithm>

#include "biorhythm/bio_cycles.h"
#include "biorhythm/bio_profiles.h"
#include "biorhythm/bio_ui.h"
#include "shell/language_manager.h"
#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"

using namespace biorhythm;

namespace {

constexpr ui::Color kToggleTitle = ui::Color::rgb255(0, 255, 0);
constexpr double kDateWidth = 108;
constexpr double kStatusLeft = 60 + kDateWidth;
// The names keep clear of the screen's right edge.
constexpr double kRightMargin = 10;

foundation::Date reportNow() { return foundation::Date{foundation::currentClock().wallTime()}; }

}  // namespace

// ---------------------------------------------------------------- the row

UIReportTableViewCell::UIReportTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    dateLabel_ = makeLabel({}, ui::Font::system(15), kGreyText);
    dateLabel_->setHighlightedTextColor(ui::Color::whiteColor());
    // Longer forms of other languages shrink rather than lose the year.
    dateLabel_->setAdjustsFontSizeToFitWidth(true);
    dateLabel_->setMinimumFontSize(11);
    // The names take the size the page picked for all rows: a row never
    // shrinks on its own.
    statusLabel_ = makeLabel({}, ui::Font::system(kStatusFontSizes[0]), kGreyText);
    statusLabel_->setNumberOfLines(kStatusLines);
    statusLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    statusLabel_->setHighlightedTextColor(ui::Color::whiteColor());
    icon_ = std::make_shared<ui::ImageView>(pulvaneImage("happy.png"));
    icon_->setContentMode(ui::ContentMode::Center);
    line_ = std::make_shared<ui::ImageView>(pulvaneImage("line.png"));
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{icon_, dateLabel_, statusLabel_, line_})
        contentView()->addSubview(v);
}

double UIReportTableViewCell::statusWidth(double rowWidth) { return rowWidth - kStatusLeft - kRightMargin; }

void UIReportTableViewCell::setData(const foundation::Dictionary& data, double statusFontSize) {
    dateLabel_->setText(data.getString("name"));
    statusLabel_->setFont(ui::Font::system(statusFontSize));
    statusLabel_->setText(data.getString("birthday"));
}

void UIReportTableViewCell::setGood(bool good) {
    good_ = good;
    icon_->setImage(pulvaneImage(good ? "happy.png" : "sad.png"));
}

void UIReportTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (isEditing()) return;
    const ui::Rect content = contentView()->frame();
    const double x0 = 0, w = content.width(), h = content.height();
    icon_->setFrame({x0 + 10, 0, 40, h});
    // A medium date with its year ("Sep 28, 2026") whole at 15 points in
    // the interface font; the names take the rest of the row.
    dateLabel_->setFrame({x0 + 55, 2, kDateWidth, h - 4});
    statusLabel_->setFrame({x0 + kStatusLeft, 2, statusWidth(w - x0), h - 4});
    line_->setFrame({x0, h - 2, w, 2});
}

// ---------------------------------------------------------------- the page

UIBioReportViewController::UIBioReportViewController() : searchDay_(reportNow()) { setTitle("profileView"); }

UIBioReportViewController::~UIBioReportViewController() {
    foundation::RunLoop::main().cancelPerforms(this);
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

void UIBioReportViewController::loadView() {
    const double h = screenHeight();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h - 20));
    root->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
    root->setBackgroundColor(std::nullopt);
    root->setOpaque(false);

    titleLabel_ = makeLabel({0, 0, 320, 44}, ui::Font::boldSystem(20), ui::Color::whiteColor(), ui::TextAlignment::Center);
    titleLabel_->setText(title_);
    root->addSubview(titleLabel_);
    auto bar = std::make_shared<ui::ImageView>(ui::Rect(0, 44, 320, 45));
    bar->setImage(pulvaneImage("imgBgrSubbar.png"));
    root->addSubview(bar);

    const auto toggle = [&](const ui::Rect& frame, const std::string& title, void (UIBioReportViewController::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, frame);
        button->setImage(pulvaneImage("mark.png"), ui::kControlStateNormal);
        button->setTitle(std::string(title), ui::kControlStateNormal);
        button->setTitleColor(kToggleTitle, ui::kControlStateNormal);
        button->titleLabel()->setFont(ui::Font::system(15));
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        root->addSubview(button);
        return button;
    };
    goodBtn_ = toggle({0, 53, 160, 25}, "  " + LanguageManager::shared().getText("kShowGoodDays", "Biorhythm", "Show good days"), &UIBioReportViewController::pressedGoodButton);
    badBtn_ = toggle({160, 53, 160, 25}, "  " + LanguageManager::shared().getText("kShowBadDays", "Biorhythm", "Show bad days"), &UIBioReportViewController::pressedBadButton);
    updateToggle(*goodBtn_, m_bGood);
    updateToggle(*badBtn_, m_bBad);

    table_ = std::make_shared<ui::TableView>(ui::Rect(0, 90, 320, h - 160), ui::TableViewStyle::Plain);
    table_->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setSeparatorColor(ui::Color::clear());
    table_->setRowHeight(46);
    table_->setBackgroundColor(std::nullopt);
    table_->setOpaque(false);
    table_->setDataSource(this);
    table_->setDelegate(this);
    root->addSubview(table_);
    setView(root);
    searchWithYear(m_nYears);
}

void UIBioReportViewController::updateLanguage() {
    if (!isViewLoaded()) return;
    const LanguageManager& texts = LanguageManager::shared();
    goodBtn_->setTitle("  " + texts.getText("kShowGoodDays", "Biorhythm", "Show good days"), ui::kControlStateNormal);
    badBtn_->setTitle("  " + texts.getText("kShowBadDays", "Biorhythm", "Show bad days"), ui::kControlStateNormal);
    searchWithYear(m_nYears);
}

void UIBioReportViewController::setCurProfile(const foundation::Dictionary& profile) {
    if (const foundation::Date* d = profile.get(kProfileBirthday).asDate()) setBirthdate(*d);
    title_ = shownProfileName(profile);
    if (titleLabel_) titleLabel_->setText(title_);
}

void UIBioReportViewController::searchWithYear(int years) {
    if (years <= 0) return;
    searchDay_ = reportNow();
    if (!birthDate_) {
        // Nothing to list before a profile is given.
        entries_.clear();
    } else {
        foundation::DateComponents span;
        span.year = years;
        const auto end = foundation::Calendar().dateByAddingComponents(span, searchDay_);
        const int endCount = end ? getDaysWithToDate(*birthDate_, *end) : 0;
        const int todayCount = getDaysWithToDate(*birthDate_, searchDay_);
        entries_ = searchGoodBadDays(todayCount, endCount, m_bGood, m_bBad, cycleNames());
    }
    statusFontSize_ = fittingStatusFontSize();
    if (table_) table_->reloadData();
}

double UIBioReportViewController::fittingStatusFontSize() const {
    const double width = UIReportTableViewCell::statusWidth(table_ ? table_->bounds().width() : 320);
    const auto& sizes = UIReportTableViewCell::kStatusFontSizes;
    for (double size : sizes) {
        const ui::Font font = ui::Font::system(size);
        const bool fits = std::all_of(entries_.begin(), entries_.end(), [&](const BioReportEntry& entry) {
            const gfx::TextBlock block = gfx::layoutText(gfx::defaultTextMetrics(), entry.text, font,
                                                         ui::Size{width, 10000}, gfx::LineBreakMode::WordWrap);
            return static_cast<int>(block.lines.size()) <= UIReportTableViewCell::kStatusLines;
        });
        if (fits) return size;
    }
    return sizes[std::size(sizes) - 1];
}

void UIBioReportViewController::updateToggle(ui::Button& button, bool on) {
    button.setImage(pulvaneImage(on ? "mark.png" : "mark1.png"), ui::kControlStateNormal);
}

void UIBioReportViewController::pressedGoodButton() {
    m_bGood = !m_bGood;
    if (goodBtn_) updateToggle(*goodBtn_, m_bGood);
    searchWithYear(m_nYears);
}

void UIBioReportViewController::pressedBadButton() {
    m_bBad = !m_bBad;
    if (badBtn_) updateToggle(*badBtn_, m_bBad);
    searchWithYear(m_nYears);
}

void UIBioReportViewController::pressedCloseButton() {
    foundation::NotificationCenter::defaultCenter().post(kCloseSubviewNotification);
}

foundation::Date UIBioReportViewController::rowDate(int row) const {
    const int offset = row >= 0 && row < static_cast<int>(entries_.size()) ? std::abs(entries_[row].offset) : 0;
    return dateForDayCount(searchDay_, offset);
}

void UIBioReportViewController::performWhenSelectCell(int row) {
    foundation::NotificationCenter::defaultCenter().post(kReloadComment3Notification, this, dateInfo(rowDate(row)));
}

std::string UIBioReportViewController::getStringFromDate(foundation::Date date) { return mediumDateText(date); }

int UIBioReportViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(entries_.size()); }

std::shared_ptr<ui::TableViewCell> UIBioReportViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<UIReportTableViewCell>(
        table.dequeueReusableCellWithIdentifier(UIReportTableViewCell::kIdentifier));
    if (!cell) cell = std::make_shared<UIReportTableViewCell>();
    const auto& entry = entries_[static_cast<std::size_t>(path.row)];
    cell->setGood(entry.offset > 0);
    cell->setData(foundation::Dictionary{{"name", getStringFromDate(rowDate(path.row))}, {"birthday", entry.text}},
                  statusFontSize_);
    return cell;
}

void UIBioReportViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.row >= static_cast<int>(entries_.size())) return;
    const int row = path.row;
    foundation::RunLoop::main().performAfterDelay(0.2, [this, row] { performWhenSelectCell(row); }, this);
    pressedCloseButton();
}
