/*
 * Turns heights into running offsets once, in the constructor, and answers position queries from
 * them. Each section stores its absolute top and, in rowTops, its row edges relative to where its
 * rows begin, so a row's position is section top plus header height plus row edge. Negative
 * heights count as zero, which keeps the offsets sorted as the binary searches need. A layout is
 * not edited in place: withRowMoved recovers the heights and builds a new one.
 */
#include "table_layout.h"

#include <algorithm>

namespace ui {

TableLayout::TableLayout(double tableHeaderHeight, std::vector<Section> sections, double tableFooterHeight)
    : tableHeaderHeight_(std::max(0.0, tableHeaderHeight)) {
    double y = tableHeaderHeight_;
    sections_.reserve(sections.size());
    for (Section& s : sections) {
        Placed p;
        p.top = y;
        p.headerHeight = std::max(0.0, s.headerHeight);
        p.footerHeight = std::max(0.0, s.footerHeight);
        // Heights 44, 0 and 60 give the edges 0, 44, 44, 104. The last edge is the height of the
        // rows together, and the leading 0 makes back() valid for a section without rows.
        p.rowTops.reserve(s.rowHeights.size() + 1);
        double r = 0;
        p.rowTops.push_back(0);
        for (double h : s.rowHeights) {
            r += std::max(0.0, h);
            p.rowTops.push_back(r);
        }
        y += p.headerHeight + r + p.footerHeight;
        sections_.push_back(std::move(p));
    }
    tableFooterHeight_ = std::max(0.0, tableFooterHeight);
    contentHeight_ = y + tableFooterHeight_;
}

// An unknown section has 0 rows, which lets contains reject it with no range check of its own.
int TableLayout::rowCount(int section) const {
    if (section < 0 || section >= sectionCount()) return 0;
    return static_cast<int>(sections_[section].rowTops.size()) - 1;
}

bool TableLayout::contains(const IndexPath& p) const { return p.row >= 0 && p.row < rowCount(p.section); }

// Indexes out of range collapse to an edge: negative ones to the end of the table header, too
// large ones to the bottom of the last section. This calls sectionBottom only with a valid index,
// and sectionBottom calls back directly only with an invalid one, so they cannot recurse
// endlessly.
double TableLayout::sectionTop(int s) const {
    if (s < 0) return tableHeaderHeight_;
    if (s >= sectionCount()) return sections_.empty() ? tableHeaderHeight_ : sectionBottom(sectionCount() - 1);
    return sections_[s].top;
}

double TableLayout::headerHeight(int s) const {
    return s >= 0 && s < sectionCount() ? sections_[s].headerHeight : 0;
}

double TableLayout::footerHeight(int s) const {
    return s >= 0 && s < sectionCount() ? sections_[s].footerHeight : 0;
}

double TableLayout::rowsTop(int s) const { return sectionTop(s) + headerHeight(s); }

double TableLayout::rowsBottom(int s) const {
    if (s < 0 || s >= sectionCount()) return sectionTop(s);
    return rowsTop(s) + sections_[s].rowTops.back();
}

double TableLayout::sectionBottom(int s) const {
    if (s < 0 || s >= sectionCount()) return sectionTop(s);
    return rowsBottom(s) + sections_[s].footerHeight;
}

// A path that names no row gives its section's top, so rowTops is never read out of range.
double TableLayout::rowTop(const IndexPath& p) const {
    if (!contains(p)) return sectionTop(p.section);
    return rowsTop(p.section) + sections_[p.section].rowTops[p.row];
}

double TableLayout::rowHeight(const IndexPath& p) const {
    if (!contains(p)) return 0;
    const auto& tops = sections_[p.section].rowTops;
    return tops[p.row + 1] - tops[p.row];
}

// Gives -1 above the first section. When sections share a top the last one wins: with tops 50,
// 150, 150, y = 150 gives 2 and y = 20 gives -1.
int TableLayout::sectionAt(double y) const {
    // The last section starting at or above y.
    auto it = std::upper_bound(sections_.begin(), sections_.end(), y,
                               [](double v, const Placed& s) { return v < s.top; });
    return static_cast<int>(it - sections_.begin()) - 1;
}

std::optional<IndexPath> TableLayout::rowAt(double y) const {
    int s = sectionAt(y);
    if (s < 0) return std::nullopt;
    // Negative inside the section header; at or past the last edge, y lies in the footer or
    // beyond.
    double local = y - rowsTop(s);
    const auto& tops = sections_[s].rowTops;
    if (local < 0 || local >= tops.back()) return std::nullopt;
    // With edges 0, 44, 44, 104 and local 44, the first greater edge is at position 3, so row is 2
    // and the empty row 1 is passed over.
    auto it = std::upper_bound(tops.begin(), tops.end(), local);
    int row = static_cast<int>(it - tops.begin()) - 1;
    // Zero-height rows share a top; the first non-empty one holds y.
    while (row + 1 < static_cast<int>(tops.size()) - 1 && tops[row + 1] - tops[row] <= 0) ++row;
    return IndexPath{s, row};
}

std::vector<IndexPath> TableLayout::rowsBetween(double top, double bottom) const {
    std::vector<IndexPath> out;
    if (bottom <= top || sections_.empty()) return out;
    // A top inside the table header gives -1, raised here to the first section.
    for (int s = std::max(0, sectionAt(top)); s < sectionCount() && sectionTop(s) < bottom; ++s) {
        const auto& tops = sections_[s].rowTops;
        double base = rowsTop(s);
        // For rows of 44 starting at base 30 and the range 80 to 130, top - base is 50, so the
        // scan starts at row 1 (74 to 118), takes row 2 (118 to 162) and stops before row 3 at
        // 162.
        auto first = std::upper_bound(tops.begin(), tops.end(), top - base);
        int row = std::max(0, static_cast<int>(first - tops.begin()) - 1);
        for (; row < static_cast<int>(tops.size()) - 1 && base + tops[row] < bottom; ++row)
            if (base + tops[row + 1] > top && tops[row + 1] > tops[row]) out.push_back({s, row});
    }
    return out;
}

std::vector<int> TableLayout::sectionsBetween(double top, double bottom) const {
    std::vector<int> out;
    if (bottom <= top) return out;
    // The second test also lets through a section of no height, which the first would reject when
    // it starts exactly at top.
    for (int s = std::max(0, sectionAt(top)); s < sectionCount() && sectionTop(s) < bottom; ++s)
        if (sectionBottom(s) > top || sectionBottom(s) == sectionTop(s)) out.push_back(s);
    return out;
}

TableLayout TableLayout::withRowMoved(const IndexPath& from, const IndexPath& to) const {
    std::vector<Section> sections(sections_.size());
    for (size_t s = 0; s < sections_.size(); ++s) {
        sections[s].headerHeight = sections_[s].headerHeight;
        sections[s].footerHeight = sections_[s].footerHeight;
        const auto& tops = sections_[s].rowTops;
        for (size_t r = 0; r + 1 < tops.size(); ++r) sections[s].rowHeights.push_back(tops[r + 1] - tops[r]);
    }
    if (!contains(from) || to.section < 0 || to.section >= sectionCount())
        return TableLayout(tableHeaderHeight_, std::move(sections), tableFooterHeight_);
    auto& source = sections[from.section].rowHeights;
    double h = source[from.row];
    source.erase(source.begin() + from.row);
    auto& target = sections[to.section].rowHeights;
    // The size is read after the removal, which matters when both paths are in one section: moving
    // row 0 to 2 in 10, 20, 30 leaves 20, 30 and then gives 20, 30, 10. A row past the end is
    // clamped to the end.
    size_t at = static_cast<size_t>(std::clamp(to.row, 0, static_cast<int>(target.size())));
    target.insert(target.begin() + static_cast<long>(at), h);
    return TableLayout(tableHeaderHeight_, std::move(sections), tableFooterHeight_);
}

}  // namespace ui
