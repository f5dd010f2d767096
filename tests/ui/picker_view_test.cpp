#include "ui/picker_view.h"

#include <gtest/gtest.h>

#include <map>

#include "host/headless_host.h"
#include "golden.h"
#include "ui/label.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

using ui::Point;
using ui::Rect;

// Rows titled by number; counts and sizes per component as configured.
class Wheels : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(ui::PickerView&) override { return static_cast<int>(rows.size()); }
    int numberOfRowsInComponent(ui::PickerView&, int c) override { return rows.at(static_cast<size_t>(c)); }
    std::optional<double> widthForComponent(ui::PickerView&, int c) override {
        if (widths.empty()) return std::nullopt;
        return widths.at(static_cast<size_t>(c));
    }
    std::optional<double> rowHeightForComponent(ui::PickerView&, int) override { return rowHeight; }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int c) override {
        return prefix.at(static_cast<size_t>(c)) + std::to_string(row);
    }
    void didSelectRow(ui::PickerView&, int row, int c) override { selections.push_back({row, c}); }

    std::vector<int> rows{30};
    std::vector<double> widths;
    std::vector<std::string> prefix{"", "", "", ""};
    std::optional<double> rowHeight;
    std::vector<std::pair<int, int>> selections;
};

class PickerTest : public testing::Test {
protected:
    void SetUp() override {
        root->view()->addSubview(picker);
        host.window().setRootViewController(root);
    }
    void show(Wheels& w) {
        picker->setDataSource(&w);
        picker->setDelegate(&w);
    }
    // The centre of a wheel, in window points.
    Point wheelCentre(int component) {
        ui::View* wheel = picker->wheelView(component);
        return wheel->convertPoint(wheel->bounds().center(), nullptr);
    }
    // Drags by `dy`, then rests the finger before lifting it, so the wheel
    // does not coast.
    void dragAndRest(int component, double dy) {
        Point p = wheelCentre(component);
        host.touchDown(p);
        for (int i = 1; i <= 10; ++i) {
            host.advance(0.03);
            host.touchMove(Point(p.x, p.y + dy * i / 10));
        }
        host.advance(0.3);
        host.touchUp(Point(p.x, p.y + dy));
    }

    host::HeadlessHost host{{.scale = 1}};
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::PickerView> picker = std::make_shared<ui::PickerView>(Rect(0, 100, 320, 216));
};

TEST_F(PickerTest, ADraggedWheelSettlesOnTheNearestRowAndReportsItOnce) {
    Wheels w;
    show(w);
    struct Case {
        double dragRows;
        int expected;
    };
    int from = 0;
    for (const Case c : {Case{-2.4, 2}, Case{-0.6, 3}, Case{1.45, 2}, Case{-40, 29}, Case{60, 0}}) {
        w.selections.clear();
        dragAndRest(0, c.dragRows * ui::PickerView::kDefaultRowHeight);
        EXPECT_TRUE(w.selections.empty()) << "reported before it settled";
        host.advance(2);
        ASSERT_EQ(w.selections.size(), 1u) << "from row " << from << " by " << c.dragRows;
        EXPECT_EQ(w.selections[0], std::make_pair(c.expected, 0));
        EXPECT_EQ(picker->selectedRowInComponent(0), c.expected);
        EXPECT_FALSE(picker->isSpinning());
        from = c.expected;
    }
}

TEST_F(PickerTest, AFlungWheelCoastsFurtherThanTheFingerAndLandsExactlyOnARow) {
    Wheels w;
    w.rows = {200};
    show(w);
    Point p = wheelCentre(0);
    host.touchDown(p);
    for (int i = 1; i <= 5; ++i) {
        host.advance(0.01);
        host.touchMove(Point(p.x, p.y - 12 * i));  // 60 points in 50 ms
    }
    host.touchUp(Point(p.x, p.y - 60));
    EXPECT_TRUE(picker->isSpinning());
    host.advance(0.1);
    EXPECT_TRUE(w.selections.empty());
    host.advance(3);
    ASSERT_EQ(w.selections.size(), 1u);
    EXPECT_GT(w.selections[0].first, 3);  // the finger moved less than 1.5 rows
    EXPECT_EQ(picker->selectedRowInComponent(0), w.selections[0].first);
}

TEST_F(PickerTest, ATouchStopsACoastingWheel) {
    Wheels w;
    w.rows = {200};
    show(w);
    Point p = wheelCentre(0);
    host.touchDown(p);
    host.advance(0.01);
    host.touchMove(Point(p.x, p.y - 80));
    host.touchUp(Point(p.x, p.y - 80));
    host.advance(0.05);
    host.touchDown(p);  // catch it
    host.advance(0.3);
    host.touchUp(p);
    host.advance(3);
    // Only the turn the catching touch ended with is reported: it was a tap
    // on the row already on the centre line, or a settle of the caught wheel.
    EXPECT_LE(w.selections.size(), 1u);
    EXPECT_FALSE(picker->isSpinning());
}

TEST_F(PickerTest, ATappedRowTurnsToTheCentre) {
    Wheels w;
    show(w);
    Point centre = wheelCentre(0);
    host.tap(Point(centre.x, centre.y + 44));  // the row below the centre line
    host.advance(1);
    ASSERT_EQ(w.selections.size(), 1u);
    EXPECT_EQ(w.selections[0].first, 1);
    host.tap(centre);  // the selected row itself: nothing to turn
    host.advance(1);
    EXPECT_EQ(w.selections.size(), 1u);
}

TEST_F(PickerTest, SelectingFromCodeTurnsWithoutReporting) {
    Wheels w;
    w.rows = {30, 5};
    show(w);
    picker->selectRow(12, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 12);
    picker->selectRow(3, 1, true);
    EXPECT_EQ(picker->selectedRowInComponent(1), 3);
    EXPECT_TRUE(picker->isSpinning());
    host.advance(1);
    EXPECT_FALSE(picker->isSpinning());
    for (auto [row, component] : {std::pair{5, 1}, {-1, 0}, {30, 0}, {0, 2}, {0, -1}}) picker->selectRow(row, component, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 12);
    EXPECT_EQ(picker->selectedRowInComponent(1), 3);
    EXPECT_EQ(picker->selectedRowInComponent(2), -1);
    EXPECT_TRUE(w.selections.empty());
}

TEST_F(PickerTest, WidthsRowHeightsAndReloads) {
    Wheels w;
    w.rows = {24, 60, 60};
    w.widths = {96, 96, 96};
    w.rowHeight = 40;
    show(w);
    ASSERT_EQ(picker->numberOfComponents(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(picker->rowSizeForComponent(c), ui::Size(96, 40));
        EXPECT_EQ(picker->wheelView(c)->frame().width(), 96);
    }
    // Centred as a group.
    EXPECT_NEAR(picker->wheelView(0)->frame().minX(), 320 - picker->wheelView(2)->frame().maxX(), 1);

    // Wider than the picker: every wheel gives way, none leaves the frame.
    w.widths = {120, 120, 120};
    picker->reloadAllComponents();
    EXPECT_LE(picker->wheelView(2)->frame().maxX(), 320 - ui::PickerView::kFrameInsetX + 0.5);

    // Fewer rows: the selection follows; fewer components: the wheel goes.
    picker->selectRow(50, 1, false);
    w.rows = {24, 10};
    w.widths = {};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->selectedRowInComponent(1), 9);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 10);
    EXPECT_EQ(picker->wheelView(2), nullptr);

    w.rows = {24, 0};
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
}

// Rows as labels of the delegate's own; counts how many it had to make.
class LabelRows : public Wheels {
public:
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& p, int row, int c,
                                         std::shared_ptr<ui::View> reusing) override {
        auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
        if (reusing) ++reused;
        if (!label) {
            ++made;
            const ui::Size size = p.rowSizeForComponent(c);
            label = std::make_shared<ui::Label>(Rect(0, 0, size.width, size.height));
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setBackgroundColor(std::nullopt);
            // The delegate's own squeeze must survive the wheel's.
            label->setTransform(ui::AffineTransform::scaling(1, 0.75));
        }
        label->setText(std::to_string(row) + "%");
        return label;
    }
    int made = 0;
    int reused = 0;
};

TEST_F(PickerTest, RowViewsAreReusedAsRowsScrollOutOfSight) {
    LabelRows w;
    w.rows = {100};
    show(w);
    const int firstScreen = w.made;
    EXPECT_GT(firstScreen, 3);
    for (int step = 0; step < 8; ++step) {
        dragAndRest(0, -4 * 44);
        host.advance(1);
    }
    EXPECT_EQ(picker->selectedRowInComponent(0), 32);
    EXPECT_LE(w.made, firstScreen + 4);
    EXPECT_GT(w.reused, 20);
    auto* label = dynamic_cast<ui::Label*>(picker->viewForRow(32, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "32%");
    EXPECT_EQ(label->transform(), ui::AffineTransform::scaling(1, 0.75));
    EXPECT_EQ(picker->viewForRow(0, 0), nullptr);  // long out of sight
}

TEST_F(PickerTest, LooksLikeAPickerWithItsSelectionBar) {
    Wheels w;
    w.rows = {12, 31, 400};
    w.widths = {130, 52, 100};
    w.prefix = {"Month ", "", ""};
    show(w);
    picker->setShowsSelectionIndicator(true);
    picker->selectRow(4, 0, false);
    picker->selectRow(17, 1, false);
    picker->selectRow(212, 2, false);
    testing_support::expectMatchesGolden(host.snapshot(*picker), "picker_view");
}

}  // namespace

// The mouse wheel turns the wheel under the pointer a row per notch; quick
// notches add up, a touchpad's half notches make a row between them, and at
// the last row the wheel is left to what lies behind.
TEST_F(PickerTest, TheMouseWheelTurnsOneRowPerNotch) {
    Wheels w;
    w.rows = {5, 10};
    show(w);
    struct Step {
        int component;
        std::vector<double> notches;
        bool taken;
        int expected;
    };
    const Step steps[] = {
        {0, {1}, true, 1},          {0, {1, 1, 1}, true, 4}, {0, {1}, false, 4},
        {0, {-1, -1}, true, 2},     {1, {0.5}, true, 0},     {1, {0.5}, true, 1},
        {0, {-5}, true, 0},         {0, {-1}, false, 0},
    };
    for (const Step& s : steps) {
        bool taken = false;
        for (double n : s.notches) taken = host.wheel(wheelCentre(s.component), n);
        EXPECT_EQ(taken, s.taken) << "component " << s.component << " to row " << s.expected;
        host.advance(1);
        EXPECT_EQ(picker->selectedRowInComponent(s.component), s.expected);
        EXPECT_FALSE(picker->isSpinning());
    }
    // Each settled turn was reported as the user's choice.
    ASSERT_FALSE(w.selections.empty());
    EXPECT_EQ(w.selections.back(), std::make_pair(0, 0));
}
