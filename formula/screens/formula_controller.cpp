/*
 * Runs the formula module's main page: a header, two overlapping content views, a bottom bar and
 * three list tabs laid over them. mode_ holds the tab in force, and updateCurrentMode turns it
 * into button colours, the page on top and the visible content view, so code that changes mode_
 * calls it next. Opening a formula goes through setCurNode, which sets item, form and header, and
 * then displayCaculated, which shows the page. Calculation itself is passed to calculation_. The
 * controller registers itself in the module state, where ActiveFormulaController finds it, and
 * also keeps the user lists and the image counter on disk.
 */
#include "screens/formula_controller.h"

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"

#include "shell/language_manager.h"
#include "editors/image_picker.h"

#include <cstdio>
#include <string_view>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_defaults.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "screens/favorites_history_list.h"
#include "screens/formula_images.h"
#include "screens/formula_view_controller.h"
#include "screens/parameter_data_list.h"
#include "shell/settings_store.h"
#include "tree/formula_tree.h"
#include "ui/accessibility_name.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/page_control.h"
#include "ui/screen.h"
#include "ui/toolbar.h"
#include "explorer/tree_view.h"
#include "explorer/tree_view_controller.h"

namespace {

constexpr ui::Color kPlainTitleColor{183 / 255.0, 182 / 255.0, 183 / 255.0, 1};
constexpr ui::Color kSelectedTitleColor{0, 0.8, 1, 1};
constexpr const char* kSmallButtonImage = "images/unitConverter/btn_small.png";
constexpr const char* kSmallButtonFocusImage = "images/unitConverter/btn_small_focus.png";
constexpr const char* kBigButtonImage = "images/unitConverter/btn_big.png";

// The words of the four tabs (formulas, favourites, history, calculate).
struct TabTitle {
    // The key and module name the translated text; english is handed to getText beside them.
    LanguageText text;
    const char* english;
};
// The order is fixed: tabTitle, the tab numbers in initBarButton and the button array in
// updateLanguage all index this table by position, so a moved entry would put the wrong word on a
// button.
const TabTitle kTabTitles[4] = {{{"kTabAll", "Formula"}, "All"},
                                {{"kTabFavorites", "Formula"}, "Fav"},
                                {{"kTabHistory", "Formula"}, "His"},
                                {{"kTabFormula", "Formula"}, "Formula"}};

// The index is not checked, so callers pass 0 to 3. The menu button, whose tab is -1, must not get
// here.
std::string tabTitle(int tab) {
    const TabTitle& t = kTabTitles[tab];
    return LanguageManager::shared().getText(t.text.key, t.text.module, t.english);
}

// The stored tab texts, by mode.
constexpr const char* kTabTexts[] = {"formulas", "favorites", "history", "calculate"};

// True for the two leaf types that are read and not calculated. No item gives false, and so does
// an item without a type, since an empty optional equals neither string.
bool isReadingPage(const std::optional<QMFormulaDictionary>& item) {
    if (!item) return false;
    const auto type = item->formulaType();
    return type == std::string(kFormulaTypeUncalculableLeaf) || type == std::string(kFormulaTypeCheatsheetLeaf);
}

// An item without a form array counts as having none, which setCurNode treats the same as a single
// form: no name on the form button.
std::size_t formCount(const QMFormulaDictionary& item) {
    const auto forms = item.formulaFormArray();
    return forms ? forms->size() : 0;
}

}  // namespace

// Null while no controller is registered, so callers test the result before using it.
ZRFormulaController* ActiveFormulaController() {
    return static_cast<ZRFormulaController*>(formulaModuleState().m_pFormulaController);
}

ZRFormulaController::ZRFormulaController() : ZRModuleController(kModuleFormula), calculation_(this) {
    FormulaModuleState& state = formulaModuleState();
    // Registered before InitFormulaModule runs, so that ActiveFormulaController already answers
    // with this object during the set-up.
    state.m_pFormulaController = this;
    // The resource path, the open-book tree, the navigator over the bundled
    // library, the result digits, initApplication and "no current entry".
    InitFormulaModule();
    // Answers the wizard's "openImagePicker".
    imagePicker_ = std::make_unique<ZRImagePicker>();
    setTitle("Formula");
    initImages();
    mode_ = kFormulaTabFormulas;
    auto& centre = foundation::NotificationCenter::defaultCenter();
    openExplorerObserver_ = centre.addObserver(this, "openExplorer",
                                               [this](const foundation::Notification&) { openExplorer(); });
    // Only the explorer this controller shows closes it.
    explorerBackObserver_ = centre.addObserver(this, "explorerBackToMain", [this](const foundation::Notification& note) {
        // The notification is matched by the sender's tree view, so one posted by another
        // explorer, or while none is shown here, is ignored.
        auto* shown = dynamic_cast<TreeViewController*>(explorer_.get());
        if (shown && note.object == shown->treeView()) explorerBackToMain();
    });
    libraryObserver_ = centre.addObserver(this, kFormulaLibraryDidChange,
                                          [this](const foundation::Notification&) { libraryDidChange(); });
}

void ZRFormulaController::setM_bOpenInCreateMode(bool create) { imagePicker_->setM_bOpenInCreateMode(create); }

bool ZRFormulaController::m_bOpenInCreateMode() const { return imagePicker_->m_bOpenInCreateMode(); }

ZRFormulaController::~ZRFormulaController() {
    // The table and keyboard may outlive the controller, so their pointers back to it are cleared
    // before its members go.
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
    if (m_pKeyboard) m_pKeyboard->setDelegate(nullptr);
    for (auto* list : {parameterDataList_.get(), formulaFormList_.get()})
        if (list) list->releasePopover();
    releaseCellObjects();
    FormulaModuleState& state = formulaModuleState();
    // Cleared only when it still names this object: a controller created later has put its own
    // address there, and that one must stay.
    if (state.m_pFormulaController == this) state.m_pFormulaController = nullptr;
    state.m_pOpenBookTree.reset();
}

double ZRFormulaController::screenHeight() const { return ui::Screen::main().bounds().size.height; }

void ZRFormulaController::initImages() {
    // The images are appended, so the order gives their indexes: 0 and 1 are the radio box checked
    // and unchecked, 2 and 3 the checkbox. A second call would add four more.
    for (const char* name : {"fImages/Radiobox_Checked.png", "fImages/Radiobox_Unchecked.png",
                             "fImages/Checkbox_Checked.png", "fImages/Checkbox_Unchecked.png"})
        m_arrImages.push_back(FormulaResourceImage(name));
}

// ---------------------------------------------------------------- the view

void ZRFormulaController::loadView() { enableFormulaModule(); }

// Builds the page from the top down, then restores the tab. The order matters: initBarButton adds
// its buttons to view(), so setView comes first, and updateCurrentMode uses the bar buttons and
// both content views without checking them, so it runs after all of these exist.
void ZRFormulaController::enableFormulaModule() {
    const double H = screenHeight();
    auto page = std::make_shared<ui::View>(ui::Rect(0, 0, 320, H - 20));
    page->setUserInteractionEnabled(true);
    page->setBackgroundColor(ui::Color::black());
    setView(page);

    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, 320, 44));
    toolbar->setBarStyle(ui::BarStyle::Black);
    page->addSubview(toolbar);

    btnShowDetail = std::make_shared<ui::Button>(ui::Rect(0, 2, 44, 40));
    btnShowDetail->addTarget(this, [this](ui::Control&, const ui::Event*) { showDetail(); },
                             ui::kControlEventTouchUpInside);
    setDetailImage("fImages/show_detail.png");
    btnShowDetail->setClipsToBounds(true);
    page->addSubview(btnShowDetail);

    btnAddRemoveFavorite = std::make_shared<ui::Button>(ui::Rect(276, 0, 44, 44));
    btnAddRemoveFavorite->addTarget(this, [this](ui::Control&, const ui::Event*) { addFavorite(); },
                                    ui::kControlEventTouchUpInside);
    btnAddRemoveFavorite->setImage(FormulaResourceImage("fImages/Favorite.png"), ui::kControlStateNormal);
    favoriteImageName_ = "fImages/Favorite.png";
    page->addSubview(btnAddRemoveFavorite);

    // Title, form button and favourite button share the bar edge to edge: 44 + 188 = 232, where
    // the form button starts, and 232 + 44 = 276, where the favourite button starts. layOutHeader
    // later moves the border between the first two.
    lbFormulaTitle = std::make_shared<ui::Label>(ui::Rect(44, 0, 188, 44));
    lbFormulaTitle->setNumberOfLines(2);
    lbFormulaTitle->setTextAlignment(ui::TextAlignment::Center);
    lbFormulaTitle->setAdjustsFontSizeToFitWidth(true);
    lbFormulaTitle->setMinimumFontSize(10);
    lbFormulaTitle->setFont(ui::Font::boldSystem(14));  // see layOutHeader
    lbFormulaTitle->setTextColor(ui::Color::whiteColor());
    lbFormulaTitle->setBackgroundColor(ui::Color::clear());
    lbFormulaTitle->setShadowColor(ui::Color::gray());
    lbFormulaTitle->setShadowOffset(ui::Size{0, 1});
    page->addSubview(lbFormulaTitle);

    btnForm = std::make_shared<ui::Button>(ui::Rect(232, 0, 44, 44));
    btnForm->titleLabel()->setShadowOffset(ui::Size{0, 1});
    // A form's name ("Distance after a time") wraps over the lines the
    // header holds and shrinks until its longest word fits.
    // The title fills the button, so it wraps within the button's width.
    btnForm->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
    btnForm->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
    btnForm->titleLabel()->setNumberOfLines(0);
    btnForm->titleLabel()->setLineBreakMode(ui::LineBreakMode::WordWrap);
    btnForm->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    btnForm->titleLabel()->setMinimumFontSize(9);
    btnForm->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    btnForm->titleLabel()->setFont(ui::Font::boldSystem(12));
    btnForm->addTarget(this, [this](ui::Control&, const ui::Event*) { pressForm(); }, ui::kControlEventTouchUpInside);
    btnForm->setTitleColor(ui::Color::lightGray(), ui::kControlStateNormal);
    btnForm->setTitleShadowColor(ui::Color::darkGray(), ui::kControlStateNormal);
    btnForm->setTitleColor(ui::Color::whiteColor(), ui::kControlStateHighlighted);
    btnForm->setTitleShadowColor(ui::Color::gray(), ui::kControlStateHighlighted);
    page->addSubview(btnForm);

    // Both content views fill the same area, and at most one of them is meant to show. On a
    // 480-point screen they are 369 high and end at 44 + 369 = 413, just where the bottom bar
    // begins.
    calculableContentView = std::make_shared<ui::View>(ui::Rect(0, 44, 320, H - 111));
    page->addSubview(calculableContentView);
    uncalculableContentView = std::make_shared<ui::View>(ui::Rect(0, 44, 320, H - 111));
    uncalculableContentView->setBackgroundColor(ui::Color::whiteColor());
    page->addSubview(uncalculableContentView);

    createCellObjects();

    // The calculate tab is never restored: it would show an empty page.
    const std::string stored = foundation::UserDefaults::standard().string(kFormulaLastTabKey);
    // A missing or unknown text matches no branch and leaves mode_ at the formulas tab set in the
    // constructor.
    if (stored == "favorites")
        mode_ = kFormulaTabFavorites;
    else if (stored == "history")
        mode_ = kFormulaTabHistory;
    else if (stored == "formulas" || stored == "calculate")
        mode_ = kFormulaTabFormulas;
    initBarButton();
    // A start writes nothing: the stored text (a calculate tab, read as the
    // formulas) gives the same tab at every start.
    updateCurrentMode(false);
    updateButtonState();
}

void ZRFormulaController::initBarButton() {
    const double H = screenHeight();
    // Cut to whole points. For a 480-point screen y is 413, and a button 46 high ends at 459, one
    // point above the end of the 460-point page.
    const double y = static_cast<int>(H - 20 - 47);
    // One row of the table below: where the finished button is stored, its place in the bar, its
    // words and picture, and the method a tap calls.
    struct BarButton {
        std::shared_ptr<ui::Button>* button;
        double x, width;
        int tab;  // into kTabTitles; -1: the menu button
        const char* background;
        void (ZRFormulaController::*action)();
    };
    // The buttons sit side by side: 1 + 53 = 54, then 107, 160 and 213, and the last ends at 213 +
    // 106 = 319, so one point stays free at each side of the 320.
    const BarButton buttons[] = {
        {&menuBtn, 1, 53, -1, kSmallButtonImage, &ZRFormulaController::onMenu},
        {&formulaBtn, 54, 53, 0, kSmallButtonImage, &ZRFormulaController::onFormulas},
        {&favoriteBtn, 107, 53, 1, kSmallButtonImage, &ZRFormulaController::onFavorites},
        {&historyBtn, 160, 53, 2, kSmallButtonImage, &ZRFormulaController::onHistory},
        {&calculateBtn, 213, 106, 3, kBigButtonImage, &ZRFormulaController::onCalculate},
    };
    for (const BarButton& b : buttons) {
        auto button = std::make_shared<ui::Button>(ui::Rect(b.x, y, b.width, 46));
        button->setBackgroundColor(ui::Color::clear());
        button->titleLabel()->setFont(ui::Font::boldSystem(16.3));
        button->setBackgroundImage(FormulaBundleFileImage(b.background), ui::kControlStateNormal);
        if (b.tab >= 0) {
            button->setTitle(tabTitle(b.tab), ui::kControlStateNormal);
            button->setTitleColor(kPlainTitleColor, ui::kControlStateNormal);
        } else {
            button->setImage(FormulaResourceImage("fImages/menu.png"), ui::kControlStateNormal);
            // Named as the calculators' menu key reads, so the menu is found
            // on this page as on every other.
            ui::SetAccessibilityName(*button, "\u2630");
        }
        // Copied out because b refers to the local table, which is gone when this method returns,
        // while the button keeps the lambda.
        auto action = b.action;
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        view()->addSubview(button);
        *b.button = button;
    }
    favoriteBtn->setTitleColor(ui::Color::whiteColor(), ui::kControlStateNormal);
}

// Gives a null pointer for a mode outside the four tabs, and for each tab until initBarButton has
// stored its button.
ui::Button* ZRFormulaController::tabButton(int mode) const {
    switch (mode) {
        case kFormulaTabFormulas: return formulaBtn.get();
        case kFormulaTabFavorites: return favoriteBtn.get();
        case kFormulaTabHistory: return historyBtn.get();
        case kFormulaTabCalculate: return calculateBtn.get();
        default: return nullptr;
    }
}

// ---------------------------------------------------------------- tabs

void ZRFormulaController::showTab(ui::ViewController* controller) {
    // view() builds the tab's page on first use. At 480 points it is 412 high and stops just above
    // the bar at 413. It starts at 0 and is brought to the front, so it covers this page's header
    // and shows its own bar instead; taking it away uncovers the header again.
    auto tabView = controller->view();
    tabView->setFrame(ui::Rect(0, 0, 320, screenHeight() - 68));
    view()->addSubview(tabView);
    view()->bringSubviewToFront(tabView.get());
}

void ZRFormulaController::updateCurrentMode(bool remember) {
    // The range check keeps kTabTexts[mode_] within its four entries. Before the view is loaded
    // there are no buttons to colour, so mode_ is just kept until enableFormulaModule calls here.
    if (mode_ < kFormulaTabFormulas || mode_ > kFormulaTabCalculate || !isViewLoaded()) return;
    // Written only when it changes: every opened formula passes through here.
    foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
    if (remember && defaults.string(kFormulaLastTabKey) != kTabTexts[mode_]) {
        defaults.set(kFormulaLastTabKey, std::string(kTabTexts[mode_]));
        defaults.synchronize();
    }

    const ui::Image focus = FormulaBundleFileImage(kSmallButtonFocusImage);
    const ui::Image normal = FormulaBundleFileImage(kSmallButtonImage);
    // All four titles are set each time, so the tab left behind loses its highlight without having
    // to be remembered.
    for (int tab = kFormulaTabFormulas; tab <= kFormulaTabCalculate; ++tab)
        tabButton(tab)->setTitleColor(tab == mode_ ? kSelectedTitleColor : kPlainTitleColor, ui::kControlStateNormal);
    for (int tab = kFormulaTabFormulas; tab <= kFormulaTabHistory; ++tab)
        tabButton(tab)->setBackgroundImage(tab == mode_ ? focus : normal, ui::kControlStateNormal);
    // The calculate button keeps its own wide picture.
    calculateBtn->setBackgroundImage(FormulaBundleFileImage(kBigButtonImage), ui::kControlStateNormal);

    // The loaded check comes first because asking an unloaded controller for its view would build
    // a page merely to remove it.
    auto removeTab = [](ui::ViewController* controller) {
        if (controller && controller->isViewLoaded()) controller->view()->removeFromSuperview();
    };
    // Makes the tab's controller on its first showing, with the class taken from the shared_ptr
    // passed in, and keeps it afterwards. Later visits reuse the same object, so its state, such
    // as a list's edit mode, carries over.
    auto makeTab = [this](auto& controller) {
        using Controller = typename std::decay_t<decltype(controller)>::element_type;
        if (!controller) {
            controller = std::make_shared<Controller>();
            addChildViewController(controller);
        }
        showTab(controller.get());
    };
    switch (mode_) {
        case kFormulaTabFormulas:
            removeTab(_historyViewCtrler.get());
            removeTab(_favoritesViewCtrl.get());
            makeTab(_formulaCtrl);
            break;
        case kFormulaTabFavorites:
            removeTab(_historyViewCtrler.get());
            makeTab(_favoritesViewCtrl);
            removeTab(_formulaCtrl.get());
            break;
        case kFormulaTabHistory:
            makeTab(_historyViewCtrler);
            removeTab(_favoritesViewCtrl.get());
            removeTab(_formulaCtrl.get());
            break;
        case kFormulaTabCalculate:
            createCalculatePage();
            removeTab(_historyViewCtrler.get());
            removeTab(_favoritesViewCtrl.get());
            removeTab(_formulaCtrl.get());
            break;
    }
    // On a list tab both flags are false and both content views are hidden. On the calculate tab
    // the item's type picks one: a cheat sheet gets the reading view, a calculable formula or no
    // item at all gets the other.
    const bool calculating = mode_ == kFormulaTabCalculate;
    const bool reading = calculating && isReadingPage(curNode());
    calculableContentView->setHidden(!calculating || reading);
    uncalculableContentView->setHidden(!reading);
    // The calculate page types from the moment it shows (a list's search
    // field had the keys before), when it is the page on screen: a page
    // beside it may be laid out in the window too.
    if (calculating && CurrentModuleId == moduleId() && view()->window()) becomeFirstResponder();
}

void ZRFormulaController::showListTab(int mode) {
    mode_ = mode;
    updateCurrentMode();
    // Called for its effect on an open detail page, which is removed and the detail button's
    // picture reset, so that the calculate tab is not found half open later.
    viewWillDisappear(true);
    ui::ViewController* tab = mode == kFormulaTabFormulas    ? static_cast<ui::ViewController*>(_formulaCtrl.get())
                              : mode == kFormulaTabFavorites ? static_cast<ui::ViewController*>(_favoritesViewCtrl.get())
                                                             : static_cast<ui::ViewController*>(_historyViewCtrler.get());
    // The lists read their root again in viewWillAppear, so this brings in what was added since
    // the tab last showed. It follows updateCurrentMode, which creates the tab's controller if
    // needed.
    if (tab) tab->viewWillAppear(true);
}

void ZRFormulaController::onFormulas() { showListTab(kFormulaTabFormulas); }
void ZRFormulaController::onFavorites() { showListTab(kFormulaTabFavorites); }
void ZRFormulaController::onHistory() { showListTab(kFormulaTabHistory); }

void ZRFormulaController::onCalculate() {
    mode_ = kFormulaTabCalculate;
    updateCurrentMode();
}

void ZRFormulaController::openExplorer() {
    // A set explorer_ means one is already on screen, so a repeated notification does not present
    // a second.
    if (explorer_) return;
    explorer_ = std::make_shared<TreeViewController>();
    presentModalViewController(explorer_, true);
}

void ZRFormulaController::explorerBackToMain() {
    if (!explorer_) return;
    // The explorer was presented from the root of the chain; asked on the
    // presented controller, the dismissal finds it.
    std::shared_ptr<ui::ViewController> explorer = std::move(explorer_);
    explorer->dismissModalViewController(true);
    // The list applies the pending update as it shows again.
    if (_formulaCtrl && mode_ == kFormulaTabFormulas) _formulaCtrl->viewWillAppear(false);
}

void ZRFormulaController::onMenu() {
    // Walks up the responder chain from this controller and stops at the first responder that
    // accepts the action. If none does, the tap has no effect.
    for (ui::Responder* r = this; r; r = r->nextResponder())
        if (r->handleAction(kPressMenuAction, nullptr)) return;
}

// ---------------------------------------------------------------- content pages

void ZRFormulaController::updateLanguage() {
    ZRModuleController::updateLanguage();
    if (!isViewLoaded()) return;
    ui::Button* tabs[4] = {formulaBtn.get(), favoriteBtn.get(), historyBtn.get(), calculateBtn.get()};
    // The array has the order of kTabTitles, so i serves both. The menu button has a picture and a
    // fixed name and is not part of it.
    for (int i = 0; i < 4; ++i)
        if (tabs[i]) tabs[i]->setTitle(tabTitle(i), ui::kControlStateNormal);
    // Sets the same picture again to get the button's spoken name in the new language. A copy is
    // passed because setDetailImage assigns to detailImageName_ and then goes on reading its
    // argument.
    if (const std::string shown = detailImageName_; !shown.empty()) setDetailImage(shown.c_str());
    // The formula list updates itself; the other two lists reload, which reads their title and
    // hint afresh. A list whose view is not built yet needs nothing, as loadView asks for the
    // words then.
    if (_formulaCtrl) _formulaCtrl->updateLanguage();
    for (FormulaItemList* list : {static_cast<FormulaItemList*>(_favoritesViewCtrl.get()),
                                  static_cast<FormulaItemList*>(_historyViewCtrler.get())})
        if (list && list->isViewLoaded()) list->ReloadData();
}

void ZRFormulaController::setDetailImage(const char* name) {
    // Remembered even when there is no button yet, so that updateLanguage can repeat the last
    // choice.
    detailImageName_ = name;
    if (!btnShowDetail) return;
    btnShowDetail->setImage(FormulaResourceImage(name), ui::kControlStateNormal);
    // The button shows a picture only: named for what it does now, a screen
    // reader (and whatever finds controls by name) can open the detail page
    // by it and find it as the way back once the page is up.
    const bool pressed = std::string_view(name) == "fImages/show_detail_press.png";
    ui::SetAccessibilityName(*btnShowDetail,
                             pressed ? LanguageManager::shared().getText("kFormulaCloseDetail", "Formula", "Back")
                                     : LanguageManager::shared().getText("kFormulaShowDetail", "Formula", "Details"));
    btnShowDetail->setLeadsBack(pressed);
}

// Undoes what showDetail set up: the page leaves, the parameter table shows again and the page
// control goes. Each part is checked, so a call with no page open is harmless. The button's
// picture is not changed here.
void ZRFormulaController::removeDetailPage() {
    if (m_pDetailView) m_pDetailView->removeFromSuperview();
    if (m_pTableView) m_pTableView->setHidden(false);
    m_pDetailView = nullptr;
    if (m_pPageCtrl) m_pPageCtrl->removeFromSuperview();
    m_pPageCtrl.reset();
}

void ZRFormulaController::showCalculableContentView() {
    if (!isViewLoaded()) return;
    uncalculableContentView->setHidden(true);
    calculableContentView->setHidden(false);
    // The detail page lies inside the calculable view and would cover the parameter table, so an
    // open one is taken away.
    if (m_pDetailView) ui::View::animate(kAnimationSeconds, [this] { removeDetailPage(); });
    setDetailImage("fImages/show_detail.png");
    btnShowDetail->setHidden(false);
}

void ZRFormulaController::showUncalculableContentView() {
    if (!isViewLoaded()) return;
    uncalculableContentView->setHidden(false);
    calculableContentView->setHidden(true);
    // The reading page is built anew on each call, so the previous one has to leave first or the
    // pages would pile up.
    if (detailViewOfUncalculableContentView) detailViewOfUncalculableContentView->removeFromSuperview();
    detailViewOfUncalculableContentView = std::make_shared<DetailView>(uncalculableContentView->bounds());
    uncalculableContentView->addSubview(detailViewOfUncalculableContentView);
    if (curNode()) detailViewOfUncalculableContentView->setFormula(*curNode(), curForm());
    // The reading page already is the detail page, so there is nothing for the button to open;
    // showCalculableContentView brings it back.
    btnShowDetail->setHidden(true);
    updateButtonState();
}

// Works as a toggle, with m_pDetailView telling whether the page is open: the first call hides the
// parameter table and lays the page over it, the next one returns. Without a current item there is
// nothing to describe, and the call does nothing.
void ZRFormulaController::showDetail() {
    if (!curNode() || !isViewLoaded()) return;
    ui::View::animate(kAnimationSeconds, [this] {
        if (!m_pDetailView) {
            if (m_pTableView) m_pTableView->setHidden(true);
            auto detail = std::make_shared<DetailView>(calculableContentView->bounds());
            detail->setPageReceiver(this);
            calculableContentView->addSubview(detail);
            detail->setFormula(*curNode(), curForm());
            // A plain pointer: the local shared_ptr ends with this block and the parent's subviews
            // keep the page alive. It has to be nulled when the page leaves its parent, as
            // removeDetailPage does.
            m_pDetailView = detail.get();
            setDetailImage("fImages/show_detail_press.png");
        } else {
            setDetailImage("fImages/show_detail.png");
            if (m_pTableView) m_pTableView->setHidden(false);
            const bool noParameters = !curNode()->formulaParameterArrayForForm(curForm());
            if (noParameters || curNode()->formulaType() == std::string(kFormulaTypeCalculableLeaf)) removeDetailPage();
        }
    });
    updateButtonState();
}

void ZRFormulaController::closeDetail() {
    if (!m_pDetailView) return;
    ui::View::animate(kAnimationSeconds, [this] { removeDetailPage(); });
}

void ZRFormulaController::viewWillDisappear(bool animated) {
    ZRModuleController::viewWillDisappear(animated);
    if (!m_pDetailView) return;
    ui::View::animate(kAnimationSeconds, [this] {
        removeDetailPage();
        setDetailImage("fImages/show_detail.png");
    });
}

// Handles keys in two groups. Escape without modifiers steps back one level per press: it leaves
// the detail page, then the calculate tab, then goes up one folder. Other keys go to the keypad
// when there is one to type into. What neither group uses goes to the base class.
bool ZRFormulaController::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape || key.modifiers != 0) {
        if (ZRKeyboard* pad = padForTyping()) {
            // Copy and Paste count as handled even when no field is found, so they do not travel
            // on to the keypad or the base class.
            if (key.key == ui::Key::Copy) {
                if (MyLedViewLite* field = fieldToCopy()) field->copySelection();
                return true;
            }
            if (key.key == ui::Key::Paste) {
                if (MyLedViewLite* field = pickedField()) field->pasteToSelection();
                return true;
            }
            // Tab (Shift+Tab back) moves to the next parameter to type into.
            if (key.key == ui::Key::Tab && (key.modifiers & ~ui::kModShift) == 0) {
                // The mask in the test above lets Tab through with Shift or with nothing; a Tab
                // with another modifier goes on to the keypad.
                selectNextTypedRow((key.modifiers & ui::kModShift) ? -1 : 1);
                return true;
            }
            if (pad->pressDesktopKey(key)) return true;
        }
        return ZRModuleController::keyDown(key);
    }
    // The detail page is asked about first because it lies on the calculate tab: one press closes
    // the page, and the tab is left by the next.
    if (m_pDetailView) {
        showDetail();
        return true;
    }
    if (mode_ == kFormulaTabCalculate) {
        onFormulas();
        return true;
    }
    if (mode_ == kFormulaTabFormulas && _formulaCtrl) {
        FormulaEngine* engine = formulaModuleState().m_pFormulaEngine.get();
        // The trace holds the way from the root to the open folder, so a size of 1 is the top
        // level, where Escape is left to the base class.
        if (engine && engine->trace().size() > 1) {
            _formulaCtrl->onUp();
            return true;
        }
    }
    return ZRModuleController::keyDown(key);
}

void ZRFormulaController::setCurrentPage(int page) {
    // The page control is present only with some detail pages, so a message without one is
    // dropped.
    if (m_pPageCtrl) m_pPageCtrl->setCurrentPage(page);
}

// ---------------------------------------------------------------- the formula

void ZRFormulaController::setCurNode(std::optional<QMFormulaDictionary> item) {
    // The item goes in before curForm is set, because the kept form is looked up for the new item.
    // Both are stored even when no view is loaded; in that case only the header is skipped.
    calculation_.setCurNode(std::move(item));
    // A formula comes back on the form its kept values were typed in.
    if (curNode()) calculation_.curForm = keptFormOf(*curNode());
    if (!isViewLoaded()) return;
    const auto& node = curNode();
    lbFormulaTitle->setText(node ? node->formulaName().value_or("") : std::string());
    std::string formTitle;
    // A single form needs no choice, so its name is left off and the title keeps the room. curForm
    // must be a valid index into the item's form array here.
    if (node && formCount(*node) >= 2) {
        if (auto forms = node->formulaFormArray())
            if (const foundation::Dictionary* form = forms->at(curForm()).asDictionary())
                formTitle = FormulaStringForKey(*form, "Name").value_or("");
    }
    // The title is set before layOutHeader, whose last step measures it to choose the font size.
    btnForm->setTitle(formTitle, ui::kControlStateNormal);
    layOutHeader(!formTitle.empty());
}

// A formula of several forms gives the form button room for its name; the
// title keeps what is left between the detail and favourite buttons.
void ZRFormulaController::layOutHeader(bool namesAForm) {
    constexpr double kLeft = 44, kRight = 276, kFormButtonWidth = 80, kIconButtonWidth = 44;
    constexpr double kTitleFontSize = 14, kSmallestTitleFontSize = 10;
    // With a form name the button is 80 wide and starts at 276 - 80 = 196, leaving the title 276 -
    // 80 - 44 = 152 points. Without one they are 44 and 188, the same frames enableFormulaModule
    // sets.
    const double formWidth = namesAForm ? kFormButtonWidth : kIconButtonWidth;
    btnForm->setFrame(ui::Rect(kRight - formWidth, 0, formWidth, 44));
    lbFormulaTitle->setFrame(ui::Rect(kLeft, 0, kRight - formWidth - kLeft, 44));
    // The title's two lines shrink until the whole name shows ("Equations of
    // uniform acceleration" beside a form's name).
    for (double size = kTitleFontSize; size >= kSmallestTitleFontSize; size -= 0.5) {
        lbFormulaTitle->setFont(ui::Font::boldSystem(size));
        bool cut = false;
        for (const std::string& line : lbFormulaTitle->displayLayout().block.lines)
            cut = cut || line.find(gfx::kEllipsis) != std::string::npos;
        if (!cut) break;
    }
    fitFormButtonTitle();
}

// The form's name wraps inside its button and shrinks until every line fits
// the bar's height: at one size "From voltage and current" and "From voltage
// and resistance" both lost their last line and read alike.
void ZRFormulaController::fitFormButtonTitle() {
    if (!btnForm) return;
    constexpr double kLargest = 12, kSmallest = 8, kStep = 0.5;
    const std::string title = btnForm->titleForState(ui::kControlStateNormal);
    const ui::Rect frame = btnForm->frame();
    double size = kLargest;
    // Measures from 12 down to 8.5 and takes the first size that fits; if none does, the loop ends
    // with 8, which is used unmeasured.
    for (; size > kSmallest; size -= kStep) {
        // The height limit of 1e6 lets the text take all the lines it needs, so that the
        // comparison below sees its full height. The width is compared as well, since a single
        // long word can be wider than the button.
        const gfx::Size taken = gfx::measureText(gfx::defaultTextMetrics(), title, ui::Font::boldSystem(size),
                                                 gfx::Size(frame.width(), 1e6), gfx::LineBreakMode::WordWrap);
        if (taken.height <= frame.height() && taken.width <= frame.width()) break;
    }
    btnForm->titleLabel()->setFont(ui::Font::boldSystem(size));
}

void ZRFormulaController::displayCaculated() {
    // Opening a formula shows its page; the view is made first.
    view();
    calculation_.displayCaculated();
    // Comes last, as the kept page belongs to the formula that the line above has just put on
    // show.
    openKeptPage();
}

void ZRFormulaController::calculateWithLive(bool live) { calculation_.calculateWithLive(live); }

bool ZRFormulaController::canPerformLiveCalculate() const { return calculation_.canPerformLiveCalculate(); }

// ---------------------------------------------------------------- pager messages

void ZRFormulaController::saveData() {
    const FormulaModuleState& state = formulaModuleState();
    // A failed or refused save leaves the previous file whole and tells the
    // user once; a list that was never read is not written.
    if (state.m_pHistoryRoot.formulaName()) (void)SaveFormulaUserList(state.m_pHistoryRoot, kFormulaHistoryFile);
    if (state.m_pFavoritesRoot.formulaName())
        (void)SaveFormulaUserList(state.m_pFavoritesRoot, kFormulaFavoritesFile);
}

void ZRFormulaController::updateSkin() { refreshKeyboard(); }

void ZRFormulaController::refreshKeyboard() {
    // The keyboard may not have been made yet, and then there is nothing to refresh.
    if (!m_pKeyboard) return;
    m_pKeyboard->setKeys(&KeyboardTable[34]);
    // The cached key pictures are dropped before the layout, so that it cannot draw the new keys
    // or skin with old ones.
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

// ---------------------------------------------------------------- image counter

std::string ZRFormulaController::imageIdFilePath() {
    char path[4096];
    std::snprintf(path, sizeof path, "%s/%s_CurrentImageId.txt", foundation::applicationDocumentsPath().c_str(),
                  kUserDefineBook);
    return path;
}

// Works out the next number without storing it: until saveCurrentImageId is called, the same
// number comes back. A file that cannot be read gives 0, the first id, and one shorter than four
// bytes gives 1.
std::int32_t ZRFormulaController::getNextImageId() const {
    const auto bytes = foundation::readFileBytes(imageIdFilePath());
    if (!bytes) return 0;
    if (bytes->size() < 4) return 1;
    // The number is stored with its lowest byte first. Bytes 5, 1, 0, 0 read as 5 + 256 = 261, and
    // the result is 262.
    const std::uint32_t stored = static_cast<std::uint32_t>((*bytes)[0]) | static_cast<std::uint32_t>((*bytes)[1]) << 8 |
                                 static_cast<std::uint32_t>((*bytes)[2]) << 16 |
                                 static_cast<std::uint32_t>((*bytes)[3]) << 24;
    // The addition is done unsigned, so it wraps at the top instead of overflowing a signed
    // number: a stored -1 gives 0.
    return static_cast<std::int32_t>(stored + 1u);
}

// Writes the number in use, not the next one, because getNextImageId adds the 1 when it reads.
void ZRFormulaController::saveCurrentImageId(std::int32_t imageId) const {
    const auto value = static_cast<std::uint32_t>(imageId);
    // The bytes are split by hand, lowest first, to match the reader whatever the machine's own
    // byte order: 262 becomes 6, 1, 0, 0.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    (void)foundation::writeFileAtomically(imageIdFilePath(), std::span<const std::uint8_t>(bytes, 4));
}
