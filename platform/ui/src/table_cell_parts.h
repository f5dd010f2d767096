// The small drawn pieces of table rows: standard accessories, the editing
// controls, the reorder grip, the Delete button's picture and the selection
// background. Shared by cells and by the grouped-table drawing.
#pragma once

#include <functional>

#include "ui/control.h"
#include "ui/table_view_cell.h"

namespace ui::table_parts {

// Corners of the rounded group box a cell at `position` has.
unsigned cornersFor(TableViewCellGroupPosition position);
inline constexpr double kGroupRadius = 8;

// A standard accessory: the grey chevron, the check mark, or the round blue
// detail button (which takes taps).
class StandardAccessory : public Control {
public:
    explicit StandardAccessory(TableViewCellAccessoryType type);
    TableViewCellAccessoryType type() const { return type_; }
    Size sizeThatFits(Size size) const override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    bool pointInside(Point point, const Event* event) const override;

private:
    TableViewCellAccessoryType type_;
};

// The red minus (delete) or green plus (insert) left of an editing row;
// the minus turns upright while the Delete button shows.
class EditingControl : public Control {
public:
    static constexpr double kWidth = TableViewCell::kEditingIndent;
    explicit EditingControl(TableViewCellEditingStyle style);
    void setEditingStyle(TableViewCellEditingStyle style);
    TableViewCellEditingStyle editingStyle() const { return style_; }
    void setTurned(bool turned);
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    TableViewCellEditingStyle style_;
    bool turned_ = false;
};

// The grip on the right of a row that can be dragged to a new place.
class ReorderGrip : public Control {
public:
    static constexpr double kWidth = 38;
    using Handler = std::function<void(TouchPhase, Point windowPoint)>;
    explicit ReorderGrip(Handler handler);
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

private:
    Handler handler_;
};

// The blue or grey gradient under a selected row, rounded in a grouped box.
class SelectionBackground : public View {
public:
    explicit SelectionBackground(TableViewCellSelectionStyle style);
    void setStyle(TableViewCellSelectionStyle style);
    void setCorners(unsigned corners);
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    TableViewCellSelectionStyle style_;
    unsigned corners_ = 0;
};

// The red, rounded background of the Delete button (stretchable).
Image deleteButtonImage(bool pressed);
// The vertical pinstripes behind a grouped table.
void drawGroupedBackground(gfx::Context& ctx, const Rect& area);

}  // namespace ui::table_parts
