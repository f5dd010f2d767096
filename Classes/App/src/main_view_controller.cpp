// The main pager: creation, view, controllers, activation and the services
// it offers the rest of the application. Tiling and scrolling are in
// main_view_paging.cpp.
#include "app/main_view_controller.h"

#include <algorithm>

#include "app/app_delegate.h"
#include "app/menu_view_controller.h"
#include "app/rate_view.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "shell/app_info.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "keyboard/led/led_host_hooks.h"
#include "ui/screen.h"
#include "ui/window.h"

// Leaves the pager with at least one page and with CurrentModuleId naming a page in the list. The
// steps depend on each other: the list is read, filled if empty, and only then is front() valid as
// a replacement for a module that has no page. A null factory is replaced by a default one.
ZorvexMainViewController::ZorvexMainViewController(std::shared_ptr<ModuleControllerFactory> factory)
    : factory_(factory ? std::move(factory) : std::make_shared<ModuleControllerFactory>()) {
    refreshZorvexModulesArray();
    if (arrZorvexModules_.empty()) arrZorvexModules_.push_back(kModuleScientific);
    if (pageIndexForZorvexModule(CurrentModuleId) == kNoPage) CurrentModuleId = arrZorvexModules_.front();
    setCurrentPageIndex(pageIndexForZorvexModule(CurrentModuleId));
    // The callback uses a bare this, so the registration held in statusBarObserver_ must not
    // outlive the controller.
    statusBarObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kUpdateStatusBar, [this](const foundation::Notification&) { updateStatusbar(); });
}

// Drops delayed calls registered under this object. The blocks posted in the functions below do
// not rely on it: they hold a weak pointer and do nothing once the controller is gone.
ZorvexMainViewController::~ZorvexMainViewController() { foundation::RunLoop::main().cancelPerforms(this); }

void ZorvexMainViewController::loadView() {
    const double screenHeight = ui::Screen::main().bounds().height();
    auto root = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, screenHeight));
    root->setUserInteractionEnabled(true);
    root->setBackgroundColor(ui::Color::black());
    // The root has to be in place before the rest is built, because displayModuleAtPageIndex and
    // the strip's replacement work on the loaded view.
    setView(root);
    // The first page's own waits (its key pictures) run while the status
    // strip is built.
    if (ZRModuleController* first = moduleControllerForPageIndex(pageIndexForZorvexModule(CurrentModuleId)))
        first->prepareAhead();

    statusBar_ = std::make_shared<ZRStatusBar>(ui::Rect(0, 0, ui::Screen::main().bounds().width(), kStatusStripHeight), this);
    root->addSubview(statusBar_);

    pagingScrollView_ = std::make_shared<ZRScrollView>(ui::Rect(0, kStatusStripHeight, 320, screenHeight - kStatusStripHeight));
    pagingScrollView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    pagingScrollView_->setPagingEnabled(true);
    pagingScrollView_->setDelegate(this);
    pagingScrollView_->setShowsHorizontalScrollIndicator(false);
    pagingScrollView_->setShowsVerticalScrollIndicator(false);
    pagingScrollView_->setScrollsToTop(false);
    pagingScrollView_->setBackgroundColor(ui::Color::black());
    // The content has to span the pages before the offset picks one of them.
    pagingScrollView_->setContentSize(contentSizeForPagingScrollView());
    pagingScrollView_->setContentOffset(contentOffsetForPageAtIndex(currentPageIndex_));
    root->addSubview(pagingScrollView_);

    // The index is taken afresh from CurrentModuleId, then the pages are tiled around it.
    // displayModuleAtPageIndex sets the offset once more and does the activation, so the first
    // page goes the same way as a later page turn.
    setCurrentPageIndex(pageIndexForZorvexModule(CurrentModuleId));
    tilePages();
    displayModuleAtPageIndex(currentPageIndex_);
    // Without a settings dictionary the setting counts as off, and the pages cannot be swiped.
    showQuickSelFnc(SettingsDictionary && SettingsDictionary->getBool(kSetting_OnOffQuickSelFuntion));
    installLEDHostHooks();
}

// The hooks sit in a shared object that can outlast this controller, so those that need the pager
// look it up through a weak pointer at each call and do nothing when it is gone. Run from loadView
// and not from the constructor, where weak_from_this would still be empty.
void ZorvexMainViewController::installLEDHostHooks() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto pager = [weak]() -> ZorvexMainViewController* {
        auto self = weak.lock();
        return self ? static_cast<ZorvexMainViewController*>(self.get()) : nullptr;
    };
    LEDHostHooks& hooks = LEDHostHooks::shared();
    // An input mode picked on an LED page re-skins the pages, so the
    // keyboard of the new mode is loaded.
    hooks.refreshPages = [pager] {
        if (auto* p = pager()) p->updateSkin();
    };
    // The history screen covers the pager.
    hooks.presentModal = [pager](std::shared_ptr<ui::ViewController> screen, bool animated) {
        if (auto* p = pager()) p->presentModalViewController(std::move(screen), animated);
    };
    hooks.restorePages = [pager] {
        if (auto* p = pager()) p->updateZorvexModule();
    };
    // Neither mail hook needs the pager. They go through the application delegate when there is
    // one and otherwise straight to the composer, whose flag is false for plain text and true for
    // HTML.
    hooks.sendPlainMail = [](const std::string& text) {
        if (ZorvexAppDelegate* app = TheAppDelegate()) app->sendEmail(text);
        else LEDHostHooks::composerMail(text, false);
    };
    hooks.sendHtmlMail = [](const std::string& html) {
        if (ZorvexAppDelegate* app = TheAppDelegate()) app->sendDataToMail(html);
        else LEDHostHooks::composerMail(html, true);
    };
    // The toolbar's radix and word-size choices act as the base conversion
    // page's own keys.
    hooks.baseConversionKey = [pager](int code) {
        // baseConversionController() makes the page if it was never opened, so the key has a
        // keyboard to act on even then.
        if (auto* p = pager())
            if (ZRBaseConversionController* page = p->baseConversionController())
                page->didPressKey(page->keyboard(), code);
    };
}

// ---------------------------------------------------------------- page list

void ZorvexMainViewController::refreshZorvexModulesArray() { arrZorvexModules_ = modulePages(getMenuItems()); }

int ZorvexMainViewController::pageIndexForZorvexModule(int moduleId) const {
    return pageIndexOfModule(arrZorvexModules_, moduleId);
}

int ZorvexMainViewController::moduleForPageIndex(int index) const { return moduleOfPage(arrZorvexModules_, index); }

// Rebuilds the pager after the menu options change. The order matters: the new list comes first,
// then the strip, then a check that the current module still has a page, then the content size,
// and last the display, which depends on all of them.
void ZorvexMainViewController::updateStatusbar() {
    auto items = foundation::readArray(MenuOptionsPath());
    // When the options cannot be read, the present pages stay as they are.
    if (!items) return;
    arrZorvexModules_ = modulePages(*items);
    // A file with every module switched off would leave the pager without a
    // page to show; it keeps the scientific page, as at creation.
    if (arrZorvexModules_.empty()) arrZorvexModules_.push_back(kModuleScientific);
    if (isViewLoaded()) replaceStatusBar();
    // If the module on show was switched off, the first page of the new list takes its place.
    if (pageIndexForZorvexModule(CurrentModuleId) == kNoPage) CurrentModuleId = arrZorvexModules_.front();
    if (pagingScrollView_) pagingScrollView_->setContentSize(contentSizeForPagingScrollView());
    displayModule(CurrentModuleId);
}

// Needs a loaded view; updateStatusbar and updateLanguage test for that before calling.
void ZorvexMainViewController::replaceStatusBar() {
    auto strip = std::make_shared<ZRStatusBar>(ui::Rect(0, 0, ui::Screen::main().bounds().width(), kStatusStripHeight), this);
    // The new strip takes the old one's place among the screen's views.
    if (statusBar_ && statusBar_->superview() == view().get()) {
        // The old strip marks the position, so it can be removed only after the new one is
        // inserted beside it.
        view()->insertSubviewBelow(strip, statusBar_.get());
        statusBar_->removeFromSuperview();
    } else {
        view()->addSubview(strip);
    }
    statusBar_ = std::move(strip);
}

// ---------------------------------------------------------------- controllers

template <class T>
T* ZorvexMainViewController::controller(std::shared_ptr<T>& field,
                                        std::shared_ptr<T> (ModuleControllerFactory::*make)()) {
    // Two threads asking at the same time get the same controller. The mutex is recursive, so a
    // factory call that asks this object for another controller on the same thread does not block
    // itself.
    std::lock_guard<std::recursive_mutex> lock(controllersMutex_);
    // make is a pointer to a factory member function, which lets the one-line getters below share
    // this body. The field owns the result; callers get a plain pointer.
    if (!field) field = ((*factory_).*make)();
    return field.get();
}

// Written out instead of using controller(), because the mode has to be set once, right after
// creation and under the same lock.
ZRScientificController* ZorvexMainViewController::scientificController() {
    std::lock_guard<std::recursive_mutex> lock(controllersMutex_);
    if (!scientificController_) {
        scientificController_ = factory_->makeScientificController();
        scientificController_->setBasicMode(false);
    }
    return scientificController_.get();
}

// A second object of the scientific class, switched to basic mode. The two pages therefore keep
// separate state, and both need saving.
ZRScientificController* ZorvexMainViewController::basicController() {
    std::lock_guard<std::recursive_mutex> lock(controllersMutex_);
    if (!basicController_) {
        basicController_ = factory_->makeScientificController();
        basicController_->setBasicMode(true);
    }
    return basicController_.get();
}

ZRBaseConversionController* ZorvexMainViewController::baseConversionController() {
    return controller(baseConversionController_, &ModuleControllerFactory::makeBaseConversionController);
}
ZREquationSolverController* ZorvexMainViewController::equationSolverController() {
    return controller(equationSolverController_, &ModuleControllerFactory::makeEquationSolverController);
}
ZRStatisticsController* ZorvexMainViewController::statisticsController() {
    return controller(statisticsController_, &ModuleControllerFactory::makeStatisticsController);
}
ZRFinanceController* ZorvexMainViewController::financeController() {
    return controller(financeController_, &ModuleControllerFactory::makeFinanceController);
}
ZRGraphController* ZorvexMainViewController::graphController() {
    return controller(graphController_, &ModuleControllerFactory::makeGraphController);
}
ZRUnitConverterController* ZorvexMainViewController::unitConverterController() {
    return controller(unitConverterController_, &ModuleControllerFactory::makeUnitConverterController);
}
ZRDateCalculatorController* ZorvexMainViewController::dateCalculatorController() {
    return controller(dateCalculatorController_, &ModuleControllerFactory::makeDateCalculatorController);
}
ZRTipCalcViewController* ZorvexMainViewController::tipCalcController() {
    return controller(tipCalcController_, &ModuleControllerFactory::makeTipCalcController);
}
ZRFormulaController* ZorvexMainViewController::formulaController() {
    return controller(formulaController_, &ModuleControllerFactory::makeFormulaController);
}
ZRPeriodicTableMainViewController* ZorvexMainViewController::periodicTableController() {
    return controller(periodicTableController_, &ModuleControllerFactory::makePeriodicTableController);
}
ZRBiorhythmController* ZorvexMainViewController::biorhythmController() {
    return controller(biorhythmController_, &ModuleControllerFactory::makeBiorhythmController);
}

// Makes the controller on first request, so calling this for a module has a cost. Use
// existingControllerForModuleID where a module that was never opened should stay unmade.
ZRModuleController* ZorvexMainViewController::moduleControllerForModuleID(int moduleId) {
    switch (moduleId) {
        case kModuleScientific: return scientificController();
        case kModuleBaseConversion: return baseConversionController();
        case kModuleEquationSolver: return equationSolverController();
        case kModuleStatistics: return statisticsController();
        case kModuleFinance: return financeController();
        case kModuleGraph: return graphController();
        case kModuleUnitConverter: return unitConverterController();
        case kModuleDateTime: return dateCalculatorController();
        case kModuleTip: return tipCalcController();
        case kModuleBasic: return basicController();
        case kModuleFormula: return formulaController();
        case kModulePeriodicTable: return periodicTableController();
        case kModuleBiorhythm: return biorhythmController();
        default: return nullptr;  // 10 and anything that is no module
    }
}

// Looks up without creating and gives null for a module not made yet. A new module needs a case
// both here and in moduleControllerForModuleID; if it is left out here, updateLanguage passes it
// by.
ZRModuleController* ZorvexMainViewController::existingControllerForModuleID(int moduleId) const {
    switch (moduleId) {
        case kModuleScientific: return scientificController_.get();
        case kModuleBaseConversion: return baseConversionController_.get();
        case kModuleEquationSolver: return equationSolverController_.get();
        case kModuleStatistics: return statisticsController_.get();
        case kModuleFinance: return financeController_.get();
        case kModuleGraph: return graphController_.get();
        case kModuleUnitConverter: return unitConverterController_.get();
        case kModuleDateTime: return dateCalculatorController_.get();
        case kModuleTip: return tipCalcController_.get();
        case kModuleBasic: return basicController_.get();
        case kModuleFormula: return formulaController_.get();
        case kModulePeriodicTable: return periodicTableController_.get();
        case kModuleBiorhythm: return biorhythmController_.get();
        default: return nullptr;
    }
}

ZRModuleController* ZorvexMainViewController::moduleControllerForPageIndex(int index) {
    return moduleControllerForModuleID(moduleForPageIndex(index));
}

// ---------------------------------------------------------------- activation

void ZorvexMainViewController::displayModuleAtPageIndex(int index) {
    // A page index past the end names no module; acting on it would make
    // CurrentModuleId a sentinel that later indexes the per-module tables.
    if (index < 0 || index >= pageCount()) return;
    // Index and module are settled first, since the steps below read CurrentModuleId.
    setCurrentPageIndex(index);
    // The page the user turned to is where the next start opens, even
    // after an end without a quit.
    KeepCurrentModule(moduleForPageIndex(index));
    if (pagingScrollView_) {
        // Offset and tiling come before the lookup below, which can only find a page that has been
        // put in place.
        pagingScrollView_->setContentOffset(contentOffsetForPageAtIndex(index), false);
        tilePages();
    }
    // Before the view is loaded there may be no page here; the steps after this block still run.
    if (ModuleView* page = pageDisplayedAtIndex(index)) {
        ZRModuleController* module = moduleControllerForPageIndex(index);
        // After a change of the page list a page can still hold the controller of another module.
        // It is exchanged only when it differs, so a page that is already right is left alone.
        if (module && page->moduleController() != module) page->setModuleController(module);
        configurePage(*page, index);
    }
    activateModule(CurrentModuleId);
    focusCurrentPage();
    // The direct call above does nothing while the view has no window, as during loadView. This
    // second try runs on a later turn of the run loop.
    focusCurrentPageSoon();
    // The date page's counter is started by activateModule, and this is its counterpart for when
    // another page comes up.
    if (dateCalculatorController_ && CurrentModuleId != kModuleDateTime) dateCalculatorController_->turnoffTimer();
    // Skins are renewed lazily: a module marked stale is done when its page is shown. IsModuleId
    // guards the array index, and clearing the flag here keeps another display from posting the
    // same work again before the block has run.
    if (IsModuleId(CurrentModuleId) && moduleSkinStale_[CurrentModuleId]) {
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        foundation::RunLoop::main().post([weak] {
            if (auto self = weak.lock()) static_cast<ZorvexMainViewController*>(self.get())->updateSkin();
        });
        moduleSkinStale_[CurrentModuleId] = false;
    }
    // Comes last, because whether help is offered depends on the module now current.
    if (statusBar_) statusBar_->updateQuickHelpState();
}

// Works on the fields and not on the getters, so activation never creates a module; one that is
// not made yet is simply passed over.
void ZorvexMainViewController::activateModule(int moduleId) {
    switch (moduleId) {
        case kModuleScientific:
            if (scientificController_) scientificController_->updateViewAppear();
            break;
        case kModuleBasic:
            if (basicController_) basicController_->updateViewAppear();
            break;
        case kModuleBaseConversion: showHideQuickHelpButton(false); break;
        case kModuleEquationSolver:
            if (equationSolverController_) equationSolverController_->updateViewAppear();
            showHideQuickHelpButton(false);
            break;
        case kModuleStatistics:
            if (statisticsController_) statisticsController_->updateViewAppear();
            break;
        case kModuleFinance:
            // A page turn presents no new screen, so the appearance call is made by hand here, as
            // it is for the unit converter.
            if (financeController_) financeController_->viewDidAppear(false);
            showHideQuickHelpButton(false);
            break;
        case kModuleGraph: showHideQuickHelpButton(false); break;
        case kModuleUnitConverter:
            if (unitConverterController_) unitConverterController_->viewDidAppear(false);
            break;
        case kModuleDateTime:
            if (dateCalculatorController_) {
                // The elements are set up before the counter starts.
                dateCalculatorController_->initElement();
                dateCalculatorController_->activeCounter();
            }
            break;
        case kModuleTip:
        case kModuleFormula: showHideQuickHelpButton(false); break;
        default: break;  // 10, periodic table, biorhythm
    }
}

// Gives the keyboard to the current module's pad unless something with a better claim has it. It
// does nothing when the module has no typing responder or the view is not in a window, so it can
// be called at any point of a page change.
void ZorvexMainViewController::focusCurrentPage() {
    if (pRateView_) return;  // the prompt over the pages keeps the keys
    ZRModuleController* module = moduleControllerForModuleID(CurrentModuleId);
    ui::Responder* pad = module ? module->typingResponder() : nullptr;
    ui::Window* window = isViewLoaded() ? view()->window() : nullptr;
    if (!pad || !window) return;
    if (ui::Responder* first = window->firstResponder(); first && first != pad) {
        // A field of this page being edited, or a screen over the pages (a
        // form, a plot, a modal screen) that took the keys, keeps them.
        const ui::View* holder = dynamic_cast<const ui::View*>(first);
        // The holder of the keys can be a view controller; its view then stands for it. If no view
        // can be found, the loop below does not run and the pad takes the keys.
        if (!holder)
            if (auto* controller = dynamic_cast<const ui::ViewController*>(first); controller && controller->isViewLoaded())
                holder = const_cast<ui::ViewController*>(controller)->view().get();
        const ui::View* page = module->isViewLoaded() ? module->view().get() : nullptr;
        // Climbs from the holder to the module's own view or to the view directly under the
        // window. A text field inside the current page ends at the page and keeps the keys. A
        // modal screen ends at a top view that is not the pager's and keeps them too. A holder
        // elsewhere in the pager, such as one on another page, ends at the pager's view, and the
        // pad takes over.
        for (const ui::View* v = holder; v; v = v->superview())
            if ((page && v == page) || v->superview() == window) {
                if (v == page || v != view().get()) return;
                break;
            }
    }
    pad->becomeFirstResponder();
}

// Waits for a later turn of the run loop, when view changes made in the current one are in place.
void ZorvexMainViewController::focusCurrentPageSoon() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    foundation::RunLoop::main().post([weak] {
        if (auto self = weak.lock()) static_cast<ZorvexMainViewController*>(self.get())->focusCurrentPage();
    });
}

void ZorvexMainViewController::displayModule(int moduleId) {
    const int index = pageIndexForZorvexModule(moduleId);
    // A module that is switched off has no page, and the request is dropped without touching the
    // current one.
    if (index == kNoPage) return;
    displayModuleAtPageIndex(index);
}

// Shows the current module again, which repeats the tiling, the activation and the focus for the
// page already on screen.
void ZorvexMainViewController::updateZorvexModule() { displayModule(CurrentModuleId); }

// ---------------------------------------------------------------- life cycle

void ZorvexMainViewController::appDidBecomeActive() {
    // Only the page on show gets its counter back; for other modules displayModuleAtPageIndex has
    // turned it off.
    if (dateCalculatorController_ && CurrentModuleId == kModuleDateTime) dateCalculatorController_->activeCounter();
}

void ZorvexMainViewController::tellStartProblems() {
    // The factory's start problems are told only when the formula page is among the pages.
    if (pageIndexForZorvexModule(kModuleFormula) != kNoPage) factory_->tellStartProblems();
}

void ZorvexMainViewController::appWillTerminate() {
    saveModules();
    if (dateCalculatorController_ && CurrentModuleId == kModuleDateTime) dateCalculatorController_->turnoffTimer();
}

// Tests the fields directly, because the getters would build a module just to save it. Also called
// outside termination, it leaves the controllers and the date counter running. A new module with
// data to keep needs its own line here.
void ZorvexMainViewController::saveModules() {
    if (financeController_) financeController_->saveData();
    if (baseConversionController_) baseConversionController_->saveData();
    if (statisticsController_) statisticsController_->saveData();
    if (graphController_) graphController_->saveData();
    if (equationSolverController_) equationSolverController_->saveData();
    if (scientificController_) scientificController_->saveData();
    if (basicController_) basicController_->saveData();
    if (dateCalculatorController_) dateCalculatorController_->saveSettingDateCalc();
    if (formulaController_) formulaController_->saveData();
}

// Relabels the menu, then the modules, then the strip. The loop includes kLastModuleId, and ids
// without a controller, such as 10, come back null and are skipped. Modules made later are not its
// concern.
void ZorvexMainViewController::updateLanguage() {
    if (m_pMenuViewCtrl_) m_pMenuViewCtrl_->updateLanguage();
    // Each module made so far re-labels its screens where they stand: what
    // the user typed, chose or opened stays as it was, in the new words.
    for (int id = 0; id <= kLastModuleId; ++id)
        if (ZRModuleController* module = existingControllerForModuleID(id)) module->updateLanguage();
    if (isViewLoaded()) {
        replaceStatusBar();
        updateStatusBarWithPageIndex(currentPageIndex_);  // the new strip names the page on show
    }
    if (statusBar_) statusBar_->updateQuickHelpState();
}

// ---------------------------------------------------------------- skin

void ZorvexMainViewController::updateSkin() {
    // Only the current module is renewed, and it is created if need be. The others keep their
    // stale mark until their page is shown.
    if (ZRModuleController* module = moduleControllerForModuleID(CurrentModuleId)) module->updateSkin();
    if (IsModuleId(CurrentModuleId)) moduleSkinStale_[CurrentModuleId] = false;
}

void ZorvexMainViewController::setNeedUpdateSkin(bool changed) {
    (void)changed;  // every module is told, whatever the argument
    // With the scientific page on show, the block posted below renews that page and clears its
    // mark, while the finance mark stays true until displayModuleAtPageIndex turns to that page.
    moduleSkinStale_.fill(true);
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    foundation::RunLoop::main().post([weak] {
        if (auto self = weak.lock()) static_cast<ZorvexMainViewController*>(self.get())->updateSkin();
    });
}

bool ZorvexMainViewController::isSkinStale(int moduleId) const {
    // The range is tested before the array is read, so an id such as -1 gives false.
    return moduleId >= 0 && moduleId <= kLastModuleId && moduleSkinStale_[moduleId];
}

// ---------------------------------------------------------------- services

void ZorvexMainViewController::pressMenu() {
    // The converter's search bar gives up the keys before the menu covers the page.
    if (CurrentModuleId == kModuleUnitConverter && unitConverterController_)
        if (ui::Responder* bar = unitConverterController_->searchBar()) bar->resignFirstResponder();
    // The menu controller is made once and kept, so it has to be refreshed before each showing.
    if (!m_pMenuViewCtrl_) m_pMenuViewCtrl_ = std::make_shared<ZRMenuViewController>();
    m_pMenuViewCtrl_->refresh();
    presentModalViewController(m_pMenuViewCtrl_, true);
}

// Returns true for an action dealt with here; the others go on to the base class.
bool ZorvexMainViewController::handleAction(std::string_view action, ui::Control* sender) {
    if (action == kPressMenuAction) {
        pressMenu();
        return true;
    }
    if (action == kQuickHelpStateAction) {
        if (statusBar_) statusBar_->updateQuickHelpState();
        // The page shows another view (the converter's pad came or went).
        focusCurrentPageSoon();
        return true;
    }
    return ui::ViewController::handleAction(action, sender);
}

// Governs swiping only. Ctrl+Tab and displayModule set the offset themselves and still change
// pages when this is off. The strip is told, so that its lock state agrees.
void ZorvexMainViewController::showQuickSelFnc(bool on) {
    if (pagingScrollView_) pagingScrollView_->setScrollEnabled(on);
    if (statusBar_) statusBar_->updateScrollLockState();
}

void ZorvexMainViewController::showQuickHelp() {
    if (ZorvexAppDelegate* app = TheAppDelegate()) app->showQuickHelp();
}

bool ZorvexMainViewController::shouldShowQuickHelp() const {
    // The converter's help tells the whole page, its category list too.
    return ModuleHasQuickHelp(CurrentModuleId);
}

void ZorvexMainViewController::openRateView() {
    if (pRateView_) return;  // one prompt at a time
    auto rate = std::make_shared<UIViewRateZorvexHD>(view()->bounds());
    view()->addSubview(rate);
    // The view hierarchy owns the prompt and this is a plain pointer, so it must be cleared when
    // the prompt is removed. While set, it also keeps focusCurrentPage and the module keys from
    // acting.
    pRateView_ = rate.get();
    // Keys go to the prompt, not to the page under it (whose pad takes
    // Escape as its clear).
    rate->becomeFirstResponder();
}

namespace {

// Ctrl+Tab and Ctrl+PageDown lead to the next module, Ctrl+Shift+Tab and
// Ctrl+PageUp to the one before, as they change tabs in desktop programs; 0
// for any other key.
int moduleStepOf(const ui::KeyPress& key) {
    // Modifiers are compared as a whole, so Ctrl+Alt+Tab matches none of these and gives 0.
    if (key.key == ui::Key::Tab && key.modifiers == ui::kModControl) return 1;
    if (key.key == ui::Key::Tab && key.modifiers == (ui::kModControl | ui::kModShift)) return -1;
    if (key.key == ui::Key::PageDown && key.modifiers == ui::kModControl) return 1;
    if (key.key == ui::Key::PageUp && key.modifiers == ui::kModControl) return -1;
    return 0;
}

}  // namespace

bool ZorvexMainViewController::keyDown(const ui::KeyPress& key) {
    // While the rating prompt is open a module key is not used here and falls through to the base
    // class.
    if (const int step = moduleStepOf(key); step != 0 && !pRateView_) {
        // Past the last module comes the first again.
        const int count = pageCount();
        // The remainder of a negative number is negative in C++, hence the added count. With 5
        // pages, a step of -1 from page 0 gives -1, then 4, and stays 4; a step of 1 from page 4
        // gives 0. With a single page the key is used up without effect.
        if (count > 1) displayModuleAtPageIndex(((currentPageIndex_ + step) % count + count) % count);
        return true;
    }
    const bool escape = key.key == ui::Key::Escape && key.modifiers == 0;
    // The prompt lies over the page, so it gets Escape before the page does.
    if (escape && pRateView_) {
        closeRateView();
        return true;
    }
    // The page on screen has its own ways back inside the pager (a detail
    // page, an upper category). Its answer climbs the responder chain back
    // here when it has none: that Escape is then nobody's.
    if (escape && forwardingEscape_) return false;
    if (escape) {
        if (ZRModuleController* page = moduleControllerForModuleID(CurrentModuleId)) {
            // Without this flag an Escape the page does not use would come back here, be forwarded
            // again and never end. It is lowered straight after the call, so the next Escape is
            // forwarded as usual.
            forwardingEscape_ = true;
            const bool taken = page->keyDown(key);
            forwardingEscape_ = false;
            if (taken) return true;
        }
    }
    // Reached by other keys and by an Escape that the page left unused.
    return ui::ViewController::keyDown(key);
}

void ZorvexMainViewController::closeRateView() {
    if (!pRateView_) return;
    pRateView_->removeFromSuperview();
    // Cleared before the focus call, which returns at once while a prompt is set and would leave
    // the page without the keys.
    pRateView_ = nullptr;
    focusCurrentPage();
}

// Only a sent or a failed mail is reported. Other results, such as a cancelled one, leave the
// message empty and end without an alert.
void ZorvexMainViewController::mailComposeControllerDidFinish(MailComposeResult result) {
    const LanguageManager& texts = LanguageManager::shared();
    std::string message;
    if (result == MailComposeResult::Sent) message = texts.getText("kMailSent", "More", QMMailComposer::kSentMessage);
    if (result == MailComposeResult::Failed)
        message = texts.getText("kMailFailed", "More", QMMailComposer::kFailedMessage);
    if (message.empty()) return;
    alertPresenter().showAlert(AlertRequest::simple(AppInfo::kProductName, message, texts.getText("kOK", "More", "OK")));
}
