// The main screen: the status strip across the top and, below it, a
// horizontally paging scroll view with one page per switched-on module, in
// the order of the module order file. Each page hosts the view of its
// module's controller. Controllers are made the first time their page is
// placed or becomes a neighbour of the page being scrolled to, and kept for
// the life of the process; a controller's view sits in a page only while
// that page is at least partly on screen. When a scroll has rested for
// 0.2 s, the page's module becomes CurrentModuleId and is activated.
//
// The pager is also the hub through which the application delegate reaches
// the modules (saving, activation, language and skin changes), and it
// presents the menu, the rate prompt and the outcome of a mail.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "app/module_view.h"
#include "app/status_bar.h"
#include "app/zr_scroll_view.h"
#include "foundation/notification_center.h"
#include "modules/module_controllers.h"
#include "shell/mail_composer.h"

class ZRMenuViewController;
class UIViewRateZorvexHD;

class ZorvexMainViewController : public ui::ViewController,
                                 public ui::ScrollViewDelegate,
                                 public StatusBarDelegate,
                                 public MailComposeDelegate {
public:
    // How long a scroll must rest before its page is activated.
    static constexpr double kSettleDelay = 0.2;

    // `factory` makes the module controllers (null: the real ones).
    explicit ZorvexMainViewController(std::shared_ptr<ModuleControllerFactory> factory = nullptr);
    ~ZorvexMainViewController() override;

    void loadView() override;

    // ---- page list ----
    void refreshZorvexModulesArray();
    const std::vector<int>& pages() const { return arrZorvexModules_; }
    // Rebuild after the module order file changed ("updateStatusBar").
    void updateStatusbar();
    // The first page with that module, or kNoPage.
    int pageIndexForZorvexModule(int moduleId) const;
    // The module of a page, or kNoPage past the end.
    int moduleForPageIndex(int index) const;

    // ---- controllers (made on first request) ----
    ZRModuleController* moduleControllerForModuleID(int moduleId);
    ZRModuleController* moduleControllerForPageIndex(int index);
    // The controller if it was made already; never makes one.
    ZRModuleController* existingControllerForModuleID(int moduleId) const;
    ZRScientificController* scientificController();
    ZRScientificController* basicController();
    ZRBaseConversionController* baseConversionController();
    ZREquationSolverController* equationSolverController();
    ZRStatisticsController* statisticsController();
    ZRFinanceController* financeController();
    ZRGraphController* graphController();
    ZRUnitConverterController* unitConverterController();
    ZRDateCalculatorController* dateCalculatorController();
    ZRTipCalcViewController* tipCalcController();
    ZRFormulaController* formulaController();
    ZRPeriodicTableMainViewController* periodicTableController();
    ZRBiorhythmController* biorhythmController();

    // ---- geometry ----
    ui::Size contentSizeForPagingScrollView() const;
    ui::Point contentOffsetForPageAtIndex(int index) const;
    ui::Rect frameForPageAtIndex(int index) const;

    // ---- paging ----
    void tilePages();
    ModuleView* pageDisplayedAtIndex(int index) const;
    bool isDisplayingPageForIndex(int index) const { return pageDisplayedAtIndex(index) != nullptr; }
    void setModuleControllerForPageAtIndex(int index);
    void resetModuleControllerForPageAtIndex(int index);
    void didStartViewingPageAtIndex(int index);
    void calculateCurrentPage();
    int currentPageIndex() const { return currentPageIndex_; }
    void setCurrentPageIndex(int index);
    void updateStatusBarWithPageIndex(int index);
    const std::set<std::shared_ptr<ModuleView>>& visiblePages() const { return visiblePages_; }
    const std::set<std::shared_ptr<ModuleView>>& recycledPages() const { return recycledPages_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // ---- activation ----
    void displayModuleAtPageIndex(int index);
    void displayModule(int moduleId);
    // Shows the page of CurrentModuleId.
    void updateZorvexModule();
    // Fills LEDHostHooks: the LED pages' requests to the pager, the mail
    // composer and the base conversion page.
    void installLEDHostHooks();

    // ---- from the application delegate ----
    void appDidBecomeActive();
    // At the first activation of a run: the modules shown tell what they
    // found wrong in their files.
    void tellStartProblems();
    // Entering the background or terminating: the live modules save.
    void appWillTerminate();
    // Every screen in the newly loaded language: the menu, the status strip
    // and each module's pages, re-labelled where they stand (inputs, open
    // screens and positions stay).
    void updateLanguage();

    // ---- skin ----
    void updateSkin();
    void setNeedUpdateSkin(bool changed);
    bool isSkinStale(int moduleId) const;

    // ---- other services ----
    void pressMenu();
    ZRMenuViewController* menuViewController() const { return m_pMenuViewCtrl_.get(); }
    void showQuickSelFnc(bool on) override;
    void showQuickHelp() override;
    bool shouldShowQuickHelp() const override;
    void openRateView();
    void closeRateView();
    UIViewRateZorvexHD* rateView() const { return pRateView_; }
    void mailComposeControllerDidFinish(MailComposeResult result) override;
    // Accepted for the modules' sake; this layout has no toolbar.
    void showHideQuickHelpButton(bool show) { (void)show; }
    void updateButtonToolbar() {}

    bool handleAction(std::string_view action, ui::Control* sender) override;
    // Escape puts the rate card away ("Not now"); otherwise the page on
    // screen takes it when it has a way back of its own.
    bool keyDown(const ui::KeyPress& key) override;

    ZRStatusBar* statusBar() const { return statusBar_.get(); }
    ZRScrollView* pagingScrollView() const { return pagingScrollView_.get(); }

private:
    // Writes what each module made so far keeps for the next start.
    void saveModules();
    template <class T>
    T* controller(std::shared_ptr<T>& field, std::shared_ptr<T> (ModuleControllerFactory::*make)());
    void replaceStatusBar();
    std::shared_ptr<ModuleView> dequeueRecycledPage();
    void configurePage(ModuleView& page, int index);
    int pageIndexAtMiddle() const;
    void activateModule(int moduleId);
    // The page on screen takes the desktop keys (its pad becomes the first
    // responder) unless something of the page, or over it, types already.
    void focusCurrentPage();
    // The same once the loop has run: at launch and on a fresh page the pad
    // reaches the window only after this turn.
    void focusCurrentPageSoon();
    int pageCount() const { return static_cast<int>(arrZorvexModules_.size()); }

    std::shared_ptr<ModuleControllerFactory> factory_;
    std::recursive_mutex controllersMutex_;

    std::shared_ptr<ZRMenuViewController> m_pMenuViewCtrl_;
    std::shared_ptr<ZRUnitConverterController> unitConverterController_;
    std::shared_ptr<ZRTipCalcViewController> tipCalcController_;
    std::shared_ptr<ZRDateCalculatorController> dateCalculatorController_;
    std::shared_ptr<ZREquationSolverController> equationSolverController_;
    std::shared_ptr<ZRGraphController> graphController_;
    std::shared_ptr<ZRBaseConversionController> baseConversionController_;
    std::shared_ptr<ZRStatisticsController> statisticsController_;
    std::shared_ptr<ZRScientificController> scientificController_;
    std::shared_ptr<ZRScientificController> basicController_;
    std::shared_ptr<ZRFinanceController> financeController_;
    std::shared_ptr<ZRFormulaController> formulaController_;
    std::shared_ptr<ZRBiorhythmController> biorhythmController_;
    std::shared_ptr<ZRPeriodicTableMainViewController> periodicTableController_;
    UIViewRateZorvexHD* pRateView_ = nullptr;  // owned by the view hierarchy
    bool forwardingEscape_ = false;

    std::vector<int> arrZorvexModules_;
    std::shared_ptr<ZRScrollView> pagingScrollView_;
    std::set<std::shared_ptr<ModuleView>> visiblePages_;
    std::set<std::shared_ptr<ModuleView>> recycledPages_;
    int currentPageIndex_ = 0;
    std::shared_ptr<ZRStatusBar> statusBar_;
    // One flag per module 0..13: not yet told about a skin change.
    std::array<bool, kLastModuleId + 1> moduleSkinStale_{};
    foundation::ObserverToken statusBarObserver_;
};
