// Where a table's rows, section headers and footers lie from top to bottom,
// from their heights alone. Lookups by y are binary searches, so tables of
// thousands of rows stay quick.
#pragma once

#include <optional>
#include <vector>

#include "ui/index_path.h"

namespace ui {

class TableLayout {
public:
    struct Section {
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowHeights;
    };

    TableLayout() = default;
    TableLayout(double tableHeaderHeight, std::vector<Section> sections, double tableFooterHeight);

    int sectionCount() const { return static_cast<int>(sections_.size()); }
    int rowCount(int section) const;
    bool contains(const IndexPath& p) const;
    double contentHeight() const { return contentHeight_; }
    double tableHeaderHeight() const { return tableHeaderHeight_; }

    double sectionTop(int section) const;     // where its header begins
    double sectionBottom(int section) const;  // where its footer ends
    double headerHeight(int section) const;
    double footerHeight(int section) const;
    double rowsTop(int section) const;        // below the header
    double rowsBottom(int section) const;     // above the footer
    double rowTop(const IndexPath& p) const;
    double rowHeight(const IndexPath& p) const;

    // The row under y, if any (headers, footers and gaps have none).
    std::optional<IndexPath> rowAt(double y) const;
    // Rows overlapping [top, bottom), in order.
    std::vector<IndexPath> rowsBetween(double top, double bottom) const;
    // Sections overlapping [top, bottom).
    std::vector<int> sectionsBetween(double top, double bottom) const;
    // The same rows with the one at `from` taken out and put in at `to`
    // (a path in the order after the removal).
    TableLayout withRowMoved(const IndexPath& from, const IndexPath& to) const;

private:
    int sectionAt(double y) const;

    struct Placed {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops;  // row count + 1 entries, from the section's rows top
    };
    std::vector<Placed> sections_;
    double tableHeaderHeight_ = 0;
    double tableFooterHeight_ = 0;
    double contentHeight_ = 0;
};

}  // namespace ui
