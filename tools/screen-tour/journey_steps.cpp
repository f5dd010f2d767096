#include "journey_steps.h"

#include "app/menu_view_controller.h"
#include "app/status_bar.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace tour {

bool page(TourApp& app, int module) {
    app.pager().displayModule(module);
    app.settle();
    return CurrentModuleId == module;
}

bool quickHelp(TourApp& app, int module) {
    if (!page(app, module) || !app.pager().statusBar()) return false;
    app.pager().statusBar()->pressHelp();
    app.settle();
    return true;
}

ZRMenuViewController* menu(TourApp& app) {
    app.pager().pressMenu();
    app.settle();
    return app.pager().menuViewController();
}

bool menuItem(TourApp& app, int item) {
    ZRMenuViewController* m = menu(app);
    if (!m) return false;
    m->didSelItemMenuAtIndex(item);
    app.settle();
    return true;
}

bool tap(TourApp& app, ui::View* view) {
    if (!view || !app.host().tap(view)) return false;
    app.settle();
    return true;
}

bool tapRow(TourApp& app, ui::TableView* table, int row, int section) {
    if (!table) return false;
    table->layoutIfNeeded();
    ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
    if (!cell) return false;
    const ui::Rect r = cell->convertRect(ui::Rect(12, cell->bounds().height() / 2, 1, 1), nullptr);
    app.host().tap(ui::Point{r.x(), r.y()});
    app.settle();
    return true;
}

bool keys(TourApp& app, ZRScientificController* page, std::initializer_list<int> codes) {
    if (!page || !page->keyboard()) return false;
    for (int code : codes) {
        auto views = page->keyboard()->keyViewHasKeyCode(code);
        if (views.empty() || !app.host().tap(views.front())) return false;
        app.host().advance(0.05);
    }
    app.settle();
    return true;
}

bool inputMode(TourApp& app, ZRScientificController* page, int row) {
    if (!page || !page->ledView()) return false;
    UILEDToolbarView* strip = page->ledView()->toolbarView();
    strip->openList(0);
    if (!strip->openListController()) return false;
    strip->openListController()->selectRow(row);
    app.settle();
    return true;
}

}  // namespace tour
