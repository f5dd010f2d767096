// One row of a table: a content view holding a text label, an optional
// detail label and an image, and on its right an accessory (a disclosure
// arrow, a check mark, a detail button or any view).
//
//   auto cell = table.dequeueReusableCellWithIdentifier("row");
//   if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
//   cell->textLabel()->setText(name);
//   cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
//
// A new cell is 320 × 44 points. Cells the table hands back for reuse keep
// their subviews and texts; prepareForReuse clears their selection, editing
// and delete-confirmation state.
#pragma once

#include <memory>
#include <string>

#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/view.h"

namespace ui {

class TableView;
class Button;
class Control;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// Where a cell of a grouped table sits in its group (for its rounded corners).
enum class TableViewCellGroupPosition { Single, Top, Middle, Bottom };

class TableViewCell : public View {
public:
    static constexpr double kDefaultWidth = 320;
    static constexpr double kDefaultHeight = 44;
    // Horizontal room taken by the editing control while editing.
    static constexpr double kEditingIndent = 32;

    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // ---- content ----
    View* contentView() const { return contentView_.get(); }
    // Made on first use (an unused label is never shown).
    Label* textLabel();
    // Null for the default style.
    Label* detailTextLabel();
    ImageView* imageView();

    // ---- accessory ----
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A custom accessory replaces the standard one; null removes it.
    View* accessoryView() const { return accessoryView_.get(); }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
    void setEditingAccessoryType(TableViewCellAccessoryType type);

    int indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int level);
    double indentationWidth() const { return indentationWidth_; }
    void setIndentationWidth(double width);

    // ---- look ----
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    // Replaces the drawn background (and the group box of a grouped table).
    View* backgroundView() const { return backgroundView_.get(); }
    void setBackgroundView(std::shared_ptr<View> view);
    // Shown while selected or highlighted; the default is made from the
    // selection style.
    View* selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    // The cell's fill. In a grouped table it fills the rounded group box.
    void setBackgroundColor(std::optional<Color> color) override;
    std::optional<Color> cellBackgroundColor() const { return fill_; }

    // ---- state ----
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    bool shouldIndentWhileEditing() const { return shouldIndentWhileEditing_; }
    void setShouldIndentWhileEditing(bool indent);
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    bool showingDeleteConfirmation() const { return showingDeleteConfirmation_; }
    // The Delete button while it shows (for tests and hosts).
    Button* deleteConfirmationButton() const;
    // The editing control (minus or plus) and the reorder grip while shown.
    View* editingControl() const;
    View* reorderControl() const;

    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    Size sizeThatFits(Size size) const override;

    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;
    // A row of a list that takes taps on its rows is a control a finger
    // works: words laid over the screen for a while keep clear of it.
    bool actsAsControl() const override;

    // ---- set by the table ----
    // While editing, the row shows the editing control of `style` (indenting
    // its content when `indent`) and, when `reorder`, the grip to move it.
    TableView* tableView() const { return table_; }
    void setTableContext(TableView* table, TableViewStyle style, TableViewCellGroupPosition position,
                         double groupLeft, double groupRight, TableViewCellSeparatorStyle separator,
                         Color separatorColor);
    void setEditingParameters(TableViewCellEditingStyle style, bool indent, bool reorder);
    void setShowingDeleteConfirmation(bool showing, bool animated, const std::string& title = "Delete");

protected:
    // The rectangle of the cell the row's background occupies.
    Rect boxRect() const;

private:
    void updateHighlightState(bool animated);
    void refreshAccessory();
    void layoutLabels(const Rect& content);
    void updateEditingControls(bool animated);

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;

    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellAccessoryType editingAccessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> standardAccessory_;
    std::shared_ptr<View> standardEditingAccessory_;
    int indentationLevel_ = 0;
    double indentationWidth_ = 10;

    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool customSelectedBackground_ = false;
    std::optional<Color> fill_ = Color::whiteColor();

    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool shouldIndentWhileEditing_ = true;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::Delete;
    bool reorderAllowed_ = false;
    bool showingDeleteConfirmation_ = false;
    std::shared_ptr<Control> editingControl_;
    std::shared_ptr<Control> reorderControl_;
    std::shared_ptr<Button> deleteButton_;

    TableView* table_ = nullptr;
    TableViewStyle tableStyle_ = TableViewStyle::Plain;
    TableViewCellGroupPosition groupPosition_ = TableViewCellGroupPosition::Single;
    double groupLeft_ = 0, groupRight_ = 0;  // margins of the group box
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb255(224, 224, 224);
};

}  // namespace ui
