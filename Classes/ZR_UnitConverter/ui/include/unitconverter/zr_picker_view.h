// A wheel picker made of side-by-side tables, one per column, whose rows
// snap to the centre line; shaped like the platform picker, with a data
// source and a delegate.
//
//   picker->setDataSource(this);     // columns and row counts
//   picker->setDelegate(this);       // titles, and the row a column settled on
//   picker->reloadAllComponents();
//   picker->selectRow(5, 0, true);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/table_view.h"
#include "ui/view.h"

class ZRPickerView;

class ZRPickerViewDataSource {
public:
    virtual ~ZRPickerViewDataSource() = default;
    virtual int numberOfComponentsInZRPickerView(ZRPickerView& picker) = 0;
    virtual int numberOfRowsInComponent(ZRPickerView& picker, int component) = 0;
};

class ZRPickerViewDelegate {
public:
    virtual ~ZRPickerViewDelegate() = default;
    virtual void didSelectRow(ZRPickerView& picker, int row, int component) { (void)picker, (void)row, (void)component; }
    virtual std::optional<std::string> titleForRow(ZRPickerView& picker, int row, int component) {
        (void)picker, (void)row, (void)component;
        return std::nullopt;
    }
    virtual std::optional<double> rowHeightForComponent(ZRPickerView& picker, int component) {
        (void)picker, (void)component;
        return std::nullopt;
    }
    virtual std::optional<double> widthForComponent(ZRPickerView& picker, int component) {
        (void)picker, (void)component;
        return std::nullopt;
    }
};

class ZRPickerView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit ZRPickerView(const ui::Rect& frame);
    ~ZRPickerView() override;
    // Its wheels turn by finger.
    bool actsAsControl() const override { return true; }

    ZRPickerViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(ZRPickerViewDataSource* source) { dataSource_ = source; }
    ZRPickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ZRPickerViewDelegate* delegate) { delegate_ = delegate; }
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

    int numberOfComponents() const { return numberOfComponents_; }
    void reloadAllComponents();
    void reloadComponent(int component);
    int numberOfRowsInComponent(int component);
    // Scrolls the row to the centre line; rows or columns that do not exist
    // are ignored.
    void selectRow(int row, int component, bool animated);
    // The row on the centre line of a column, or -1 for no such column.
    int selectedRowInComponent(int component);
    ui::TableView* tableForComponent(int component) const;
    double rowHeight(int component) const;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    int componentOf(const ui::ScrollView& table) const;
    void snap(ui::TableView& table);

    std::vector<std::shared_ptr<ui::TableView>> tables_;
    ZRPickerViewDataSource* dataSource_ = nullptr;
    ZRPickerViewDelegate* delegate_ = nullptr;
    int numberOfComponents_ = 1;
    bool showsSelectionIndicator_ = false;
};
