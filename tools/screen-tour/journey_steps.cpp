#include "journey_steps.h"

#include "user_checks.h"

#include "app/menu_view_controller.h"
#include "app/settings_controller.h"
#include "app/status_bar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/language_names.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "host/script_runner.h"
#include "ui/accessibility_name.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace tour {

namespace {

// The scrolling list on top that can move its rows up (`down` false: down),
// for a finger to bring rows beyond its edge into sight.
ui::ScrollView* listOnTop(ui::View& view, bool up) {
    if (view.isHidden() || view.alpha() < 0.05) return nullptr;
    ui::ScrollView* found = nullptr;
    if (auto* list = dynamic_cast<ui::ScrollView*>(&view))
        if (list->isScrollEnabled() && list->contentSize().height > list->bounds().height() + 1 &&
            (up ? list->contentOffset().y + list->bounds().height() < list->contentSize().height - 1
                : list->contentOffset().y > 1))
            found = list;
    for (const auto& sub : view.subviews())
        if (ui::ScrollView* l = listOnTop(*sub, up)) found = l;
    return found;
}

// The control labelled so, the list on top scrolled by a finger until it
// shows (as a user looks for a row below the edge, and then above it: a
// list comes back scrolled as it was left).
ui::View* findScrolling(TourApp& app, const std::vector<std::string>& words) {
    for (bool up : {true, false})
        for (int drags = 0; drags < 8; ++drags) {
            if (ui::View* view = FindLabelled(app.host().window(), words)) return view;
            ui::ScrollView* list = listOnTop(app.host().window(), up);
            if (!list) break;
            const ui::Rect r = list->convertRect(list->bounds(), nullptr);
            const double from = up ? 0.8 : 0.3, to = up ? 0.3 : 0.8;
            app.host().drag(ui::Point{r.midX(), r.minY() + r.height() * from},
                            ui::Point{r.midX(), r.minY() + r.height() * to}, 0.4);
            app.settle();
        }
    return nullptr;
}

// What a tap lands on: a title drawn by its button has no room of its own.
ui::View* withRoom(ui::View* view) {
    while (view && (view->bounds().width() <= 0 || view->bounds().height() <= 0)) view = view->superview();
    return view;
}

// A finger on the control, recorded as a script's `press` of its name when
// that finds the same control (so the recorded journey finds it wherever it
// stands), else as a tap by place.
void tapControl(TourApp& a, ui::View& view) {
    const std::string name = ui::SpokenLabel(view);
    const ui::Point at = Middle(view);
    if (!name.empty() && name.find('\n') == std::string::npos && name.front() != ' ' && name.back() != ' ' &&
        withRoom(host::FrontMostNamed(a.host().window(), name)) == withRoom(&view))
        a.host().recordAs("press " + name, [&] { a.host().tap(at); });
    else
        a.host().tap(at);
}

}  // namespace

bool tapLabel(TourApp& app, const std::string& english) {
    auto step = [english](TourApp& a) {
        ui::View* view = findScrolling(a, Words(english));
        if (!view) return false;
        tapControl(a, *view);
        a.settle();
        return true;
    };
    return app.takeStep("tap " + english, step);
}

bool holdLabel(TourApp& app, const std::string& english) {
    auto step = [english](TourApp& a) {
        ui::View* view = findScrolling(a, Words(english));
        if (!view) return false;
        a.host().longPress(Middle(*view));
        a.settle();
        return true;
    };
    return app.takeStep("hold " + english, step);
}

bool tapLabels(TourApp& app, std::initializer_list<const char*> englishLabels) {
    for (const char* label : englishLabels)
        if (!tapLabel(app, label)) return false;
    return true;
}

bool typeKeys(TourApp& app, const std::string& text) {
    return app.takeStep("type " + text, [text](TourApp& a) {
        a.host().typeText(text);
        a.settle();
        return true;
    });
}

bool swipeLeft(TourApp& app) {
    return app.takeStep("swipe left", [](TourApp& a) {
        const ui::Rect w = a.host().window().bounds();
        a.host().drag(ui::Point{w.width() * 0.85, w.height() * 0.4}, ui::Point{w.width() * 0.15, w.height() * 0.4}, 0.3);
        a.settle();
        return true;
    });
}

bool pressKey(TourApp& app, ui::Key key) {
    return app.takeStep("key", [key](TourApp& a) {
        a.host().pressKey(key);
        a.settle();
        return true;
    });
}

// The name the menu shows for the item, in the language in force.
std::string menuName(int item) { return getTextandImage(item).getString(MenuNameKey); }

bool page(TourApp& app, int module) {
    // The page a start shows is taken as it is, but not by a journey's first
    // step: that goes by the menu, so that the recorded journey finds its
    // page whichever page a start shows (a home that was used elsewhere).
    if (CurrentModuleId == module && !app.pager().modalViewController() && !app.steps().empty()) return true;
    return menuItem(app, module) && CurrentModuleId == module;
}

bool quickHelp(TourApp& app, int module) {
    return page(app, module) && tapLabel(app, "Quick Help");
}

ZRMenuViewController* menu(TourApp& app) {
    // The calculators' pads carry the menu on a key.
    if (!tapLabel(app, "\u2630")) return nullptr;
    return app.pager().menuViewController();
}

bool menuItem(TourApp& app, int item) {
    return menu(app) && tapLabel(app, menuName(item));
}

ZRSettingsController* settings(TourApp& app) {
    ZRMenuViewController* m = menu(app);
    if (!m || !tapLabel(app, menuName(kMenuSettings))) return nullptr;
    return m->settingsController();
}

bool settingsRow(TourApp& app, int section, int row) {
    ZRSettingsController* s = settings(app);
    if (!s) return false;
    if (section == ZRSettingsController::kSectionOrder) return tapLabel(app, "Module Order");
    // The other rows read their current choice (a skin's, a sound's name):
    // the finger goes where the row is.
    // A row below the list's edge is dragged into sight first.
    for (int drags = 0; drags < 6; ++drags) {
        ui::TableView* table = s->tableView();
        table->layoutIfNeeded();
        ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
        const ui::Rect list = table->convertRect(table->bounds(), nullptr);
        if (cell) {
            const ui::Rect r = cell->convertRect(cell->bounds(), nullptr);
            if (r.minY() >= list.minY() && r.maxY() <= list.maxY()) break;
        }
        app.host().drag(ui::Point{list.midX(), list.minY() + list.height() * 0.8},
                        ui::Point{list.midX(), list.minY() + list.height() * 0.3}, 0.4);
        app.settle();
    }
    return app.takeStep("settings row", [section, row](TourApp& a) {
        ZRMenuViewController* m = a.pager().menuViewController();
        ZRSettingsController* here = m ? m->settingsController() : nullptr;
        return here && tapRow(a, here->tableView(), row, section);
    });
}

bool chooseLanguage(TourApp& app, const std::string& language) {
    // The settings list shows the language row by the language in force,
    // named in its own words: the finger finds that row by what it reads,
    // as a user does, scrolling the list down to it.
    if (!settings(app)) return false;
    const std::string current = SettingsDictionary ? SettingsDictionary->getString(kSetting_Language, "English")
                                                   : std::string("English");
    if (!tapLabel(app, LanguageOwnName(current))) return false;
    // The list names each language in its own words.
    if (!tapLabel(app, LanguageOwnName(language)) && !tapLabel(app, language)) return false;
    // Back to the pages, as a user closes the settings.
    for (int i = 0; i < 4; ++i) {
        app.host().pressKey(ui::Key::Escape);
        app.settle();
    }
    return true;
}

bool chooseSkin(TourApp& app, const std::string& skin) {
    if (!settingsRow(app, ZRSettingsController::kSectionSkin) || !tapLabel(app, skin)) return false;
    for (int i = 0; i < 4; ++i) {
        app.host().pressKey(ui::Key::Escape);
        app.settle();
    }
    return true;
}

bool tap(TourApp& app, ui::View* view) {
    if (!view) return false;
    // Taken again after leaving, the step taps the same place.
    const ui::Point at = Middle(*view);
    return app.takeStep("tap", [at](TourApp& a) {
        a.host().tap(at);
        a.settle();
        return true;
    });
}

bool rightClick(TourApp& app, ui::View* view) {
    if (!view) return false;
    const ui::Point at = Middle(*view);
    return app.takeStep("right click", [at](TourApp& a) {
        a.host().rightClick(at);
        a.settle();
        return true;
    });
}

bool tapRow(TourApp& app, ui::TableView* table, int row, int section) {
    if (!table) return false;
    table->layoutIfNeeded();
    ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
    if (!cell) return false;
    const ui::Rect r = cell->convertRect(ui::Rect(12, cell->bounds().height() / 2, 1, 1), nullptr);
    const ui::Point at{r.x(), r.y()};
    return app.takeStep("tap row", [at](TourApp& a) {
        a.host().tap(at);
        a.settle();
        return true;
    });
}

bool keys(TourApp& app, ZRScientificController* page, std::initializer_list<int> codes) {
    if (!page || !page->keyboard()) return false;
    size_t left = codes.size();
    for (int code : codes) {
        auto views = page->keyboard()->keyViewHasKeyCode(code);
        if (views.empty()) return false;
        const ui::Point at = Middle(*views.front());
        const bool last = --left == 0;
        app.takeStep("key", [at, last](TourApp& a) {
            a.host().tap(at);
            a.host().advance(0.05);
            if (last) a.settle();
            return true;
        });
    }
    return true;
}

bool inputMode(TourApp& app, ZRScientificController* page, int row) {
    // The strip's first button reads the mode in force (STR on a fresh
    // start); its list names the modes.
    static const char* const kModes[] = {"STR - String", "STD - Standard", "RPN"};
    if (!page || row < 0 || row > 2) return false;
    return tapLabel(app, "STR") && tapLabel(app, kModes[row]);
}

}  // namespace tour
