// The good and bad days report: for the current profile, the days from
// tomorrow to the same date ten years on on which two or more cycles are high
// (good) or low (bad). Two toggles show or hide each kind; a tapped row
// closes the report and shows its day on the details page.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "biorhythm/bio_report.h"
#include "foundation/value.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/view_controller.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class UIReportTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cellIdentifier";
    UIReportTableViewCell();
    // The sizes the cycles' names may take, largest first: the page picks
    // one for every row, the largest at which each row's names fit.
    static constexpr double kStatusFontSizes[] = {15, 14, 13, 12, 11};
    static constexpr int kStatusLines = 2;
    // The width the names have in a row `rowWidth` wide: after the date,
    // with a margin at the right.
    static double statusWidth(double rowWidth);
    // {"name": the day's date as text, "birthday": the entry text}; the
    // names at `statusFontSize`, the same for every row.
    void setData(const foundation::Dictionary& data, double statusFontSize = kStatusFontSizes[0]);
    void setGood(bool good);
    void layoutSubviews() override;
    ui::Label* dateLabel() const { return dateLabel_.get(); }
    ui::Label* statusLabel() const { return statusLabel_.get(); }
    bool isGood() const { return good_; }

private:
    std::shared_ptr<ui::Label> dateLabel_, statusLabel_;
    std::shared_ptr<ui::ImageView> icon_, line_;
    bool good_ = true;
};

class UIBioReportViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    UIBioReportViewController();
    ~UIBioReportViewController() override;

    void loadView() override;
    void setCurProfile(const foundation::Dictionary& profile);
    void setBirthdate(foundation::Date date) { birthDate_ = date; }
    void research() { searchWithYear(m_nYears); }
    // The toggles' words and the rows (cycle names, dates) in the language
    // in force; the toggles' states stay.
    void updateLanguage();
    void searchWithYear(int years);
    void pressedGoodButton();
    void pressedBadButton();
    void pressedCloseButton();
    void performWhenSelectCell(int row);
    static std::string getStringFromDate(foundation::Date date);

    const std::vector<biorhythm::BioReportEntry>& entries() const { return entries_; }
    // The day of a row: the search's day plus the row's days.
    foundation::Date rowDate(int row) const;
    bool showsGood() const { return m_bGood; }
    bool showsBad() const { return m_bBad; }
    ui::TableView* tableView() const { return table_.get(); }
    ui::Button* goodButton() const { return goodBtn_.get(); }
    ui::Button* badButton() const { return badBtn_.get(); }
    ui::Label* titleLabel() const { return titleLabel_.get(); }

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 46; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    // The size of the cycles' names in every row.
    double statusFontSize() const { return statusFontSize_; }

private:
    void updateToggle(ui::Button& button, bool on);
    // The largest of the row's sizes at which every entry's names fit their
    // lines, else the smallest.
    double fittingStatusFontSize() const;

    std::vector<biorhythm::BioReportEntry> entries_;
    std::shared_ptr<ui::TableView> table_;
    bool m_bGood = true, m_bBad = true;
    std::shared_ptr<ui::Button> goodBtn_, badBtn_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::string title_;
    std::optional<foundation::Date> birthDate_;
    // The day the last search counted from: rows and chosen days are dated
    // from it, so they keep their dates after midnight.
    foundation::Date searchDay_;
    int m_nYears = 10;
    double statusFontSize_ = UIReportTableViewCell::kStatusFontSizes[0];
};
