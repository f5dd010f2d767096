// Spinning wheels of rows, side by side: one wheel per component.
//
//   class Tip : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
//       int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
//       int numberOfRowsInComponent(ui::PickerView&, int c) override { return c == 0 ? 51 : 30; }
//       std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
//           return std::to_string(row) + "%";
//       }
//       void didSelectRow(ui::PickerView&, int row, int component) override { store(row, component); }
//   };
//   auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, 0, 320, 216));
//   picker->setDataSource(&tip);
//   picker->setDelegate(&tip);
//   picker->selectRow(10, 0, false);
//
// A finger drags a wheel; on release it coasts, slowing down, and settles with
// a row exactly on the centre line, then tells the delegate once. A tap on a
// row turns that row to the centre. Rows show the delegate's titles, or its
// own views, which are handed back for reuse as rows scroll out of sight.
// Selecting from code turns the wheel but does not call didSelectRow.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual int numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

// Every answer is optional: nullopt / nullptr means "not answered".
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<double> widthForComponent(PickerView& picker, int component) {
        (void)picker, (void)component;
        return std::nullopt;
    }
    virtual std::optional<double> rowHeightForComponent(PickerView& picker, int component) {
        (void)picker, (void)component;
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForRow(PickerView& picker, int row, int component) {
        (void)picker, (void)row, (void)component;
        return std::nullopt;
    }
    // A view for the row, sized to rowSizeForComponent. `reusingView` is a
    // view this delegate returned earlier for a row now out of sight (or
    // null); return it, filled anew, or a new view.
    virtual std::shared_ptr<View> viewForRow(PickerView& picker, int row, int component,
                                             std::shared_ptr<View> reusingView) {
        (void)picker, (void)row, (void)component, (void)reusingView;
        return nullptr;
    }
    // A wheel came to rest on `row` after the user turned it.
    virtual void didSelectRow(PickerView& picker, int row, int component) {
        (void)picker, (void)row, (void)component;
    }
};

class PickerView : public View {
public:
    static constexpr double kDefaultRowHeight = 44;
    // The picker's own frame around the wheels.
    static constexpr double kFrameInsetX = 9;
    static constexpr double kFrameInsetY = 9;
    static constexpr double kWheelGap = 3;

    explicit PickerView(const Rect& frame = Rect(0, 0, 320, 216));
    bool actsAsControl() const override { return true; }
    ~PickerView() override;

    PickerViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(PickerViewDataSource* dataSource);
    PickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PickerViewDelegate* delegate);

    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows);

    // Asks the data source and the delegate again (counts, sizes, rows).
    void reloadAllComponents();
    void reloadComponent(int component);

    int numberOfComponents() const { return static_cast<int>(wheels_.size()); }
    int numberOfRowsInComponent(int component) const;
    Size rowSizeForComponent(int component) const;

    // Turns the wheel so that `row` sits on the centre line. A component or
    // row out of range is ignored.
    void selectRow(int row, int component, bool animated);
    // The row on the centre line, or -1 for a wheel without rows (or no
    // such component).
    int selectedRowInComponent(int component) const;
    // The delegate's view showing that row, while it is in sight.
    View* viewForRow(int row, int component) const;

    // The wheel of a component (its touches, its frame), for layout and tests.
    View* wheelView(int component) const;
    // True while some wheel is dragged, coasting or turning to a row.
    bool isSpinning() const;

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

private:
    class Wheel;
    class Overlay;
    friend class Wheel;

    void layoutWheels();
    void wheelDidSettle(Wheel& wheel, bool byUser);

    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    std::vector<std::shared_ptr<Wheel>> wheels_;
    std::shared_ptr<Overlay> overlay_;
    bool showsSelectionIndicator_ = false;
};

}  // namespace ui
