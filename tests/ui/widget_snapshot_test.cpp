// Composed screens of scroll views, tables, bars, alerts and text input,
// rendered headless and compared with small golden pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "golden.h"
#include "graphics/bitmap.h"
#include "host/headless_host.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"
#include "ui/keyboard.h"
#include "ui/navigation_controller.h"
#include "ui/switch.h"
#include "ui/tab_bar_controller.h"
#include "ui/table_view.h"
#include "ui/text_field.h"
#include "ui/toolbar.h"

namespace ui {
namespace {

using testing_support::expectMatchesGolden;

// A settings page: grouped sections with titles, an index, and rows with
// each kind of accessory.
class SettingsPage : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    // The section table below fills these by position, so a change in the order of the fields
    // changes what the rows mean.
    struct Row {
        std::string text, detail;
        TableViewCellAccessoryType accessory = TableViewCellAccessoryType::None;
        bool toggle = false;
    };
    // The row and section callbacks all read from here, so the counts and the cells agree. The
    // index letters are a separate list, to be kept in step with the titles by hand.
    std::vector<std::pair<std::string, std::vector<Row>>> sections = {
        {"Display",
         {{"Output format", "1,234.5", TableViewCellAccessoryType::DisclosureIndicator},
          {"Decimal places", "10", TableViewCellAccessoryType::DisclosureIndicator},
          {"Big numbers", "", TableViewCellAccessoryType::None, true}}},
        {"Sound", {{"Key click", "", TableViewCellAccessoryType::Checkmark}, {"Silent", ""}}},
        {"Language", {{"English", "", TableViewCellAccessoryType::Checkmark}, {"Deutsch", ""}, {"Français", ""}}},
    };
    // Null until loadView has run.
    std::shared_ptr<TableView> table;

    void loadView() override {
        table = std::make_shared<TableView>(Rect(0, 0, 320, 416), TableViewStyle::Grouped);
        // The table is handed a plain pointer to this page, so the page has to live as long as the
        // table asks for rows.
        table->setDataSource(this);
        table->setDelegate(this);
        setView(table);
    }
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[s].second.size()); }
    std::optional<std::string> titleForHeaderInSection(TableView&, int s) override { return sections[s].first; }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return {"D", "S", "L"}; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        // A cell handed back for reuse still carries the text and accessories of its earlier row,
        // so everything a row can vary is set again below, even when it is empty.
        auto cell = t.dequeueReusableCellWithIdentifier("value");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "value");
        const Row& row = sections[p.section].second[p.row];
        cell->textLabel()->setText(row.text);
        cell->detailTextLabel()->setText(row.detail);
        cell->setAccessoryType(row.accessory);
        if (row.toggle) {
            auto sw = std::make_shared<Switch>();
            sw->setOn(true);
            cell->setAccessoryView(sw);
        } else {
            // Without this, a cell that once showed "Big numbers" would bring its switch along to
            // a row such as "Key click".
            cell->setAccessoryView(nullptr);
        }
        return cell;
    }
};

class WidgetSnapshotTest : public ::testing::Test {
protected:
    // The options are filled in by a lambda called on the spot, because the host needs them when
    // it is constructed. GoogleTest makes a new fixture for each test, so no screen carries over
    // to the next.
    host::HeadlessHost host{[] {
        host::HeadlessOptions o;
        o.scale = 1;  // small golden pictures
        return o;
    }()};

    // Also writes the picture at full scale when asked, for a closer look.
    void check(const std::string& name) {
        // Pictures are taken of the settled screen; one caught halfway through an animation would
        // depend on timing.
        host.finishAnimations();
        if (const char* dir = std::getenv("ZORVEX_SNAPSHOT_DIR")) {
            host.window().setContentsScale(2);
            host.writeSnapshot(std::string(dir) + "/" + name + "@2x.png");
            // The golden pictures are at scale 1, so the scale has to go back before the
            // comparison.
            host.window().setContentsScale(1);
        }
        expectMatchesGolden(host.snapshot(), name);
    }
};

TEST_F(WidgetSnapshotTest, GroupedTableWithIndexUnderANavigationBar) {
    auto menu = std::make_shared<ViewController>();
    menu->setTitle("Menu");
    auto settings = std::make_shared<SettingsPage>();
    settings->setTitle("Settings");
    settings->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(BarButtonSystemItem::Edit));
    auto nav = std::make_shared<NavigationController>(menu);
    // Pushed on top of "Menu", so the bar has a page to go back to; the push is not animated.
    nav->pushViewController(settings, false);
    host.window().setRootViewController(nav);
    // Selects "Key click", the first row of "Sound". This has to follow the loading of the page's
    // view, which creates the table.
    settings->table->selectRowAtIndexPath(IndexPath{1, 0}, false, TableViewScrollPosition::None);
    check("grouped_table");
}

TEST_F(WidgetSnapshotTest, AlertOverAList) {
    auto page = std::make_shared<SettingsPage>();
    page->setTitle("Modules");
    auto nav = std::make_shared<NavigationController>(page);
    nav->navigationBar().setBarStyle(BarStyle::Black);
    host.window().setRootViewController(nav);
    // The picture is thrown away; the call has the list rendered once before the alert comes up
    // over it.
    host.snapshot();
    auto alert = std::make_shared<AlertView>(
        "Modules Setting",
        "Five modules are turned on by default. You can turn on/off  more modules in the [Settings].", nullptr,
        "Remind me later", std::vector<std::string>{"Go to [Settings]", "Don't show this again"});
    alert->show();
    check("alert");
}

TEST_F(WidgetSnapshotTest, TextFieldWithTheKeyboard) {
    auto page = std::make_shared<ViewController>();
    page->setTitle("Edit Category");
    auto done = std::make_shared<BarButtonItem>(BarButtonSystemItem::Done);
    page->navigationItem().setRightBarButtonItem(done);
    page->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(BarButtonSystemItem::Cancel));
    auto nav = std::make_shared<NavigationController>(page);
    nav->navigationBar().setTintColor(Color::black());
    host.window().setRootViewController(nav);
    // Only borrowed: the page keeps its view alive while the fields are added.
    View& v = *page->view();
    v.setBackgroundColor(Color::rgb255(214, 219, 228));
    auto name = std::make_shared<TextField>(Rect(10, 20, 300, 36));
    name->setBorderStyle(TextBorderStyle::RoundedRect);
    name->setFont(Font::system(19));
    name->setPlaceholder("Category name");
    // Tied to editing, so the field has to be tapped before the picture for this setting to count.
    name->setClearButtonMode(TextFieldViewMode::WhileEditing);
    name->setReturnKeyType(ReturnKeyType::Done);
    auto unit = std::make_shared<TextField>(Rect(10, 70, 300, 36));
    unit->setBorderStyle(TextBorderStyle::RoundedRect);
    unit->setFont(Font::system(19));
    // This field is never tapped or filled, so the picture covers a placeholder here and typed
    // text in the field above.
    unit->setPlaceholder("Unit (TeX)");
    v.addSubview(name);
    v.addSubview(unit);
    // The on-screen keyboard shows for a field the user taps while no key
    // of the desktop's keyboard has been typed; the name goes in as its keys
    // type it.
    host.tap(name.get());
    name->insertText("Mechanics");
    check("text_field_keyboard");
}

// A tab picture: only its shape counts, the bar colours it.
Image tabIcon(bool round) {
    // Both shapes are centred on the 30 x 30 picture: the circle as 3 + 24 + 3, the square as 5 +
    // 20 + 5.
    gfx::Bitmap b({30, 30}, 1);
    {
        // The inner block ends the context's life before the image is taken from the bitmap.
        gfx::Context ctx(b);
        ctx.setFillColor(Color::black());
        if (round)
            ctx.fillEllipseInRect(Rect(3, 3, 24, 24));
        else
            ctx.fillRect(Rect(5, 5, 20, 20));
    }
    return b.image();
}

// A list above a toolbar, as the book explorer has one.
class ListWithToolbar : public ViewController {
public:
    // Held as a member because the table calls back into this page for its rows; keeping the
    // table's view alone would not keep its data source alive.
    std::shared_ptr<SettingsPage> list = std::make_shared<SettingsPage>();
    void loadView() override {
        auto root = std::make_shared<View>(Rect(0, 0, 320, 367));
        root->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
        View& table = *list->view();
        // Replaces the 416-point height the page gave its table, leaving 367 - 323 = 44 points for
        // the toolbar.
        table.setFrame(Rect(0, 0, 320, 323));
        table.setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
        root->addSubview(list->view());
        auto toolbar = std::make_shared<Toolbar>(Rect(0, 323, 320, 44));
        // The height stays fixed and the top margin gives. If the root grows by 49 to 416, the
        // list becomes 372 high and the toolbar moves to y = 372, still touching it.
        toolbar->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin);
        toolbar->setBarStyle(BarStyle::Black);
        // The flexible space takes up the spare width and so pushes the two buttons to opposite
        // ends.
        toolbar->setItems({std::make_shared<BarButtonItem>("Back", BarButtonItemStyle::Bordered),
                           BarButtonItem::flexibleSpace(),
                           std::make_shared<BarButtonItem>("Choose", BarButtonItemStyle::Bordered)},
                          false);
        root->addSubview(toolbar);
        setView(root);
    }
};

TEST_F(WidgetSnapshotTest, TabsWithAToolbar) {
    auto first = std::make_shared<ListWithToolbar>();
    first->setTitle("Name");
    // Set on the page itself, although the tab bar controller is given the navigation controller
    // around it; the title and picture have to reach the bar through that one.
    first->setTabBarItem(std::make_shared<TabBarItem>("Name", tabIcon(true), 1));
    auto second = std::make_shared<ViewController>();
    second->setTitle("Number");
    second->setTabBarItem(std::make_shared<TabBarItem>("Number", tabIcon(false), 2));
    auto firstNav = std::make_shared<NavigationController>(first);
    firstNav->navigationBar().setBarStyle(BarStyle::Black);
    auto tabs = std::make_shared<TabBarController>();
    // No tab is selected in code, so the picture shows the controller's initial choice.
    tabs->setViewControllers({firstNav, std::make_shared<NavigationController>(second)});
    host.window().setRootViewController(tabs);
    check("tabs_toolbar");
}

TEST_F(WidgetSnapshotTest, ActionSheet) {
    auto page = std::make_shared<SettingsPage>();
    page->setTitle("Element");
    auto nav = std::make_shared<NavigationController>(page);
    host.window().setRootViewController(nav);
    auto sheet = std::make_shared<ActionSheet>("Copy H Hydrogen (1)", nullptr, "Cancel", std::nullopt);
    // The buttons and the style are set before the sheet is shown, so it comes up complete.
    sheet->addButtonWithTitle("Atomic mass: 1.008");
    sheet->addButtonWithTitle("Melting point: -259.1");
    sheet->setActionSheetStyle(ActionSheetStyle::BlackTranslucent);
    // Shown in the navigation controller's view rather than the page's, so the area it can cover
    // includes the bar.
    sheet->showInView(*nav->view());
    check("action_sheet");
}

}  // namespace
}  // namespace ui
