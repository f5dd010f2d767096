// The views a table makes itself around its rows: the title of a section
// header or footer, and the index strip along the right edge.
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/table_view_cell.h"

namespace ui {

class TableView;

// A section's header or footer title, drawn the way the table's style wants.
class SectionTitleView : public View {
public:
    SectionTitleView(TableViewStyle style, bool header, std::string title, double groupLeft);
    const std::string& title() const { return title_; }
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    // The height a grouped footer needs for `title` within `width`.
    static double groupedFooterHeight(const std::string& title, double width);

private:
    TableViewStyle style_;
    bool header_;
    std::string title_;
    double groupLeft_;
};

// The column of index titles; a touch or a drag along it picks a title.
class SectionIndexView : public Control {
public:
    SectionIndexView();
    void setTitles(std::vector<std::string> titles);
    const std::vector<std::string>& titles() const { return titles_; }
    // The title index at y (own coordinates), clamped to the titles.
    int indexAt(double y) const;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event& event) override;
    void cancelTracking(const Event& event) override;

private:
    void pick(const Touch& touch);
    double rowHeight() const;
    double top() const;

    std::vector<std::string> titles_;
    int last_ = -1;
};

}  // namespace ui
