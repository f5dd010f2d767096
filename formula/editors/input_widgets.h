// Small drop-down style widgets:
//   UIArrowView      a chosen text with a down arrow;
//   UIxxTextField    a text field that acts as a button: a touch sends its
//                    action at once and no editing starts;
//   UIxPickerView    a translucent white panel with a list of texts; a pick
//                    reaches the action on the next turn of the run loop;
//   UILoadSaveTableViewCell, UITableViewCellWithCheckmark
//                    the picker's rows: a label filling the cell, and a
//                    check picture at the right edge.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/text_field.h"
#include "ui/view.h"

class UIArrowView : public ui::View {
public:
    explicit UIArrowView(const ui::Rect& frame);
    void setText(std::optional<std::string> text);
    const std::optional<std::string>& text() const { return _sText; }
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    std::optional<std::string> _sText;
};

class UIxxTextField : public ui::TextField {
public:
    explicit UIxxTextField(const ui::Rect& frame);
    // Replaces any earlier action.
    void addTarget(std::function<void()> action) { _action = std::move(action); }
    // The arrow view's text; the field's own text stays.
    void setText(std::string text);
    UIArrowView* arrowView() const { return _arrowView.get(); }

    bool canBecomeFirstResponder() const override { return false; }
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;

private:
    std::shared_ptr<UIArrowView> _arrowView;
    std::function<void()> _action;
};

class UILoadSaveTableViewCell : public ui::TableViewCell {
public:
    explicit UILoadSaveTableViewCell(std::string reuseIdentifier);
    ui::Label* labelText() const { return labelText_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> labelText_;
};

class UITableViewCellWithCheckmark : public UILoadSaveTableViewCell {
public:
    explicit UITableViewCellWithCheckmark(std::string reuseIdentifier);
    ui::ImageView* _checkView() const { return checkView_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> checkView_;
};

class UIxPickerView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    UIxPickerView(const ui::Rect& frame, std::optional<std::vector<std::string>> items);

    void setItemHeight(int height);
    int itemHeight() const { return _nItemHeight; }
    // The row picked, by its index from 0.
    void addTarget(std::function<void(int)> action) { _action = std::move(action); }
    ui::TableView* tableItems() const { return _tableItems.get(); }
    const std::vector<std::string>& items() const { return _arrayItems; }

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void initRects();
    void initSubviews();

    std::vector<std::string> _arrayItems;
    int _nItemHeight = 30;
    int _nMargin = 10;
    std::function<void(int)> _action;
    std::shared_ptr<ui::TableView> _tableItems;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
