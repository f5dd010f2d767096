// The everyday tools' screens beyond their pages: the finance forms, their
// results and mail, the tip's tax panel, the converter's categories and unit
// picker, and the date module's tabs, pickers, editors and lists.
#include "datecalc/counter_page.h"
#include "datecalc/event_list_view.h"
#include "datecalc/more_page.h"
#include "datecalc/timer_page.h"
#include "datecalc/world_clock_page.h"
#include "finance/loan_mort_forms.h"
#include "finance/tvm_view.h"
#include "journey_steps.h"
#include "user_checks.h"
#include "journeys.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/navigation_controller.h"
#include "ui/tab_bar_controller.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_view.h"

namespace tour {

namespace {

ZRFinanceController* finance(TourApp& app) {
    return page(app, kModuleFinance) ? app.pager().financeController() : nullptr;
}

// The finance form its key opens, once it is on screen; nullptr when it did not open.
template <class Form>
Form* financeForm(TourApp& app, const char* key, Form* (ZRFinanceController::*form)() const) {
    ZRFinanceController* f = finance(app);
    if (!f || !tapLabel(app, key)) return nullptr;
    return (f->*form)();
}

LoanCalcView* loanForm(TourApp& app) { return financeForm(app, "LOAN", &ZRFinanceController::loanView); }

MortCalcView* mortgageForm(TourApp& app) { return financeForm(app, "MORT", &ZRFinanceController::mortView); }

// The schedule form with its defaults calculated and the result sliding in.
// The result slides in once the schedule is worked out: the step waits
// for it as a user does.
template <class Form>
bool calculated(TourApp& app, Form* form) {
    if (!form) return false;
    return app.takeStep("tap CALC", [form](TourApp& a) {
        ui::View* calc = FindLabelled(a.host().window(), Words("CALC"));
        if (!calc) return false;
        a.host().tap(Middle(*calc));
        for (int wait = 0; wait < 10 && !form->resultOnScreen(); ++wait) a.settle();
        return form->resultOnScreen();
    });
}

// The date module's tab, by the name its tab shows.
ZRDateCalculatorController* dateTab(TourApp& app, int tab) {
    static const char* const kTabNames[] = {"Difference", "Add/Sub", "Events", "Clocks", "More"};
    if (!page(app, kModuleDateTime) || tab < 0 || tab > 4) return nullptr;
    ZRDateCalculatorController* date = app.pager().dateCalculatorController();
    if (!date || !date->tabBarController()) return nullptr;
    if (date->selectedTab() != tab && !tapLabel(app, kTabNames[tab])) return nullptr;
    return date->selectedTab() == tab ? date : nullptr;
}

// The counters' list of events, as a tap on the counter turns it over.
UIListEventView* eventList(TourApp& app) {
    ZRDateCalculatorController* date = dateTab(app, ZRDateCalculatorController::kTabCounters);
    if (!date || !date->counterPage() || !tapLabel(app, "Current time is")) return nullptr;
    return date->counterPage()->listView();
}

// The More tab's row: 0 timers, 1 stopwatch.
UIDateCalMoreViewController* more(TourApp& app, int row) {
    ZRDateCalculatorController* date = dateTab(app, ZRDateCalculatorController::kTabMore);
    if (!date || !date->m_pMoreDateCalcViewCtrl) return nullptr;
    UIDateCalMoreViewController* page = date->m_pMoreDateCalcViewCtrl.get();
    // By the row's name, as a user finds it (a script then finds it by name).
    return tapLabel(app, row == 0 ? "Timer" : "Stopwatch") ? page : nullptr;
}

// The converter's category, its row tapped in the list. A start on a home
// that kept the converter shows it again: that category's converter is
// taken as it is, another's left for the list by its tab first.
ZRUnitConverterController* category(TourApp& app, const std::string& name) {
    if (!page(app, kModuleUnitConverter)) return nullptr;
    ZRUnitConverterController* converter = app.pager().unitConverterController();
    if (converter->showsConverterView()) {
        if (converter->currentCategory().getString("name") == name) return converter;
        if (!tapLabel(app, "Cate")) return nullptr;
    }
    if (!tapLabel(app, name)) return nullptr;
    return converter->converterView() ? converter : nullptr;
}

// Length with `count` units picked, two as a first-time user leaves it: the
// first rows of the unit list tapped, then Done (on a home that kept them,
// the picked units as they are).
ZRUnitConverterController* length(TourApp& app, int count = 2) {
    ZRUnitConverterController* converter = category(app, "Length");
    if (!converter) return nullptr;
    if (!converter->converterView()->addFavoritesView())
        return converter->converterView()->tableDataArray().size() >= static_cast<size_t>(count) ? converter : nullptr;
    ui::TableView* units = converter->converterView()->addFavoritesView()->tableView();
    for (int row = 0; row < count; ++row)
        if (!tapRow(app, units, row)) return nullptr;
    return tapLabel(app, "Done") ? converter : nullptr;
}

}  // namespace

std::vector<Journey> ToolJourneys() {
    return {
        {"Finance/TVM", kShowsNumbers,
         [](TourApp& app) { return financeForm(app, "TVM", &ZRFinanceController::tvmView); }},
        {"Finance/mortgage", kShowsNumbers, [](TourApp& app) { return mortgageForm(app) != nullptr; }},
        {"Finance/loan", kShowsNumbers, [](TourApp& app) { return loanForm(app) != nullptr; }},
        {"Finance/loan result", kShowsNumbers, [](TourApp& app) { return calculated(app, loanForm(app)); }},
        {"Finance/mortgage result", kShowsNumbers, [](TourApp& app) { return calculated(app, mortgageForm(app)); }},
        {"Finance/mail", kPlain,
         [](TourApp& app) {
             LoanCalcView* loan = loanForm(app);
             return calculated(app, loan) && loan->resultOnScreen() && tapLabel(app, "Mail");
         }},
        {"Tip/tax", kShowsNumbers,
         [](TourApp& app) {
             if (!page(app, kModuleTip)) return false;
             ZRTipCalcView* tip = app.pager().tipCalcController()->tipView();
             return tip && tapLabel(app, "Tax") && tip->taxDialog() != nullptr;
         }},
        {"Unit converter/unit picker", kPlain,
         [](TourApp& app) {
             // Its + adds units to the two a first-time user picked; the
             // first row is picked too, so that a picked unit's star (the
             // one that removes it) is on screen and measured.
             ZRUnitConverterController* c = length(app);
             if (!c || !tapLabel(app, "+")) return false;
             auto* picker = c->converterView()->addFavoritesView();
             return picker && tapRow(app, picker->tableView(), 0);
         }},
        // A start shows the converter the user left, with its input row:
        // these two come back by themselves.
        {"Unit converter/Length", kShowsNumbers | kComesBack, [](TourApp& app) { return length(app) != nullptr; }},
        // Three rows fill the list down to the pad: what is said over the
        // pad must leave the third row in sight.
        {"Unit converter/Length, three units", kShowsNumbers | kComesBack,
         [](TourApp& app) { return length(app, 3) != nullptr; }},
        {"Unit converter/Length 12", kShowsNumbers | kComesBack,
         [](TourApp& app) {
             ZRUnitConverterController* c = length(app);
             if (!c) return false;
             return tapRow(app, c->converterView()->tableView(), 0) && typeKeys(app, "1234567.89");
         }},
        // The categories over a converter holding a typed value: the keys
        // typed here must not reach the converter hidden beneath.
        {"Unit converter/categories over a value", kPage,
         [](TourApp& app) {
             ZRUnitConverterController* c = length(app);
             return c && tapRow(app, c->converterView()->tableView(), 0) && typeKeys(app, "5") &&
                    tapLabel(app, "Cate");
         }},
        // The picked units' order: Edit shows each favourite's grip.
        {"Unit converter/Length editing", kReorders,
         [](TourApp& app) { return length(app) && tapLabel(app, "Edit"); }},
        {"Unit converter/Currency", kShowsNumbers,
         [](TourApp& app) { return category(app, "Currency Converter - Default") != nullptr; }},
        // The converter's help describes the converter: offered once a
        // category is open.
        {"Unit converter/quick help", kPopup,
         [](TourApp& app) { return length(app) && tapLabel(app, "Quick Help"); }},
        {"Unit converter/edit", kPlain,
         [](TourApp& app) {
             // The favourite categories, edited.
             return page(app, kModuleUnitConverter) && tapLabels(app, {"Fav", "Edit"});
         }},
        {"Date and time/add and subtract", kPage,
         [](TourApp& app) { return dateTab(app, ZRDateCalculatorController::kTabAddSubtract) != nullptr; }},
        // Amounts typed before a date is picked: the pad comes up, and the
        // line that says what is missing stands above it.
        {"Date and time/add and subtract typing", kPage,
         [](TourApp& app) {
             return dateTab(app, ZRDateCalculatorController::kTabAddSubtract) && typeKeys(app, "12");
         }},
        {"Date and time/counters", kPage,
         [](TourApp& app) { return dateTab(app, ZRDateCalculatorController::kTabCounters) != nullptr; }},
        {"Date and time/world clock", kPage,
         [](TourApp& app) { return dateTab(app, ZRDateCalculatorController::kTabWorldClock) != nullptr; }},
        {"Date and time/more", kPage,
         [](TourApp& app) { return dateTab(app, ZRDateCalculatorController::kTabMore) != nullptr; }},
        {"Date and time/date picker", kPopup,
         [](TourApp& app) {
             ZRDateCalculatorController* date = dateTab(app, ZRDateCalculatorController::kTabDifference);
             return date && tapLabel(app, "Date 1") && date->pickerView() != nullptr;
         }},
        {"Date and time/time picker", kPopup,
         [](TourApp& app) {
             ZRDateCalculatorController* date = dateTab(app, ZRDateCalculatorController::kTabDifference);
             return date && tapLabel(app, "Time") && date->pickerView() != nullptr;
         }},
        {"Date and time/event list", kPlain,
         [](TourApp& app) {
             return eventList(app) != nullptr;
         }},
        {"Date and time/event list editing", kPlain,
         [](TourApp& app) {
             return eventList(app) && tapLabel(app, "Edit");
         }},
        {"Date and time/event editor", kPlain,
         [](TourApp& app) {
             UIListEventView* list = eventList(app);
             return list && tapLabel(app, "Add") && list->editor() != nullptr;
         }},
        {"Date and time/cities", kPlain,
         [](TourApp& app) {
             ZRDateCalculatorController* date = dateTab(app, ZRDateCalculatorController::kTabWorldClock);
             return date && date->worldClockPage() && tapLabel(app, "Add") &&
                    date->worldClockPage()->chooser() != nullptr;
         }},
        {"Date and time/clock skins", kPopup,
         [](TourApp& app) {
             ZRDateCalculatorController* date = dateTab(app, ZRDateCalculatorController::kTabWorldClock);
             return date && date->worldClockPage() && tapLabel(app, "Clock skins") &&
                    date->worldClockPage()->skinPanel() != nullptr;
         }},
        {"Date and time/timers", kPlain, [](TourApp& app) { return more(app, 0) != nullptr; }},
        {"Date and time/timer editor", kPlain,
         [](TourApp& app) {
             UIDateCalMoreViewController* page = more(app, 0);
             return page && page->m_pTimerViewCtrl && tapLabel(app, "Add") &&
                    page->m_pTimerViewCtrl->editor() != nullptr;
         }},
        {"Date and time/stopwatch", kPlain,
         [](TourApp& app) {
             UIDateCalMoreViewController* page = more(app, 1);
             return page && page->stopwatchPage() != nullptr;
         }},
    };
}

}  // namespace tour
