// The biorhythm module's page: the details page (shown first), the profile
// list and the good and bad days report inside a transition view, switched
// by the bar of three buttons at the bottom; the go-to-date screen; the
// module's notifications.
#pragma once

#include <memory>

#include "biorhythm/transition_view.h"
#include "foundation/notification_center.h"
#include "foundation/value.h"
#include "modules/module_controller.h"

class UIBioDetailsViewController;
class UIBioProfileViewController;
class UIBioReportViewController;
class UIBioGotoDateViewController;
namespace ui {
class Button;
}

class ZRBiorhythmController : public ZRModuleController, public TransitionViewDelegate {
public:
    enum Mode { kModeProfile = 0, kModeDetails = 1, kModeReport = 2 };

    ZRBiorhythmController();
    ~ZRBiorhythmController() override;

    void loadView() override;
    // The bar and the pages in the new language; the profile, the viewed
    // date and the page on show stay.
    void updateLanguage() override;

    // The four percentages {"physc", "emoti", "intelle", "intui"} of that
    // birthday on the details page's viewed date.
    foundation::Dictionary getValueProfWithBirthdayDate(foundation::Date birthday) const;
    void pressProfileButton();
    void pressDetailsButton();
    void pressReportButton();
    void updateLayoutBtnWithCurMode(int mode);
    void loadCurrentProfile();
    void closeSubview();
    void openGotodate();
    void closeGotoDate(std::optional<foundation::Date> date);
    // Lets the report go while it is not shown (the desktop sends no memory
    // warnings; tests call it).
    void didReceiveMemoryWarning();

    int modeViewBio() const { return m_iModeViewBio; }
private:
    void sayBarTitles();
public:
    TransitionView* transitionView() const { return transitionView_.get(); }
    UIBioDetailsViewController* detailsController() const { return m_pBioDetailViewCtrl.get(); }
    UIBioProfileViewController* profileController() const { return m_pProfileViewCtrl.get(); }
    UIBioReportViewController* reportController() const { return m_pBioReportViewCtrl.get(); }
    UIBioGotoDateViewController* gotoDateController() const { return m_pBioGotoDateViewCtrl.get(); }
    ui::Button* profileButton() const { return m_pBtnProfile.get(); }
    ui::Button* detailsButton() const { return m_pBtnDetails.get(); }
    ui::Button* reportButton() const { return m_pBtnReport.get(); }
    ui::Button* menuButton() const { return m_pBtnMenu.get(); }
    const foundation::Dictionary& curProfile() const { return m_pCurProfile; }

private:
    void setupNotificationSystem();
    void ensureReport();
    void bringMenuToFront();
    void replacePage(ui::View* oldView, std::shared_ptr<ui::View> newView);
    std::shared_ptr<ui::Button> barButton(const std::string& title, double x, void (ZRBiorhythmController::*action)());

    std::shared_ptr<TransitionView> transitionView_;
    std::shared_ptr<UIBioDetailsViewController> m_pBioDetailViewCtrl;
    std::shared_ptr<UIBioProfileViewController> m_pProfileViewCtrl;
    std::shared_ptr<UIBioReportViewController> m_pBioReportViewCtrl;
    foundation::Dictionary m_pCurProfile;
    std::shared_ptr<ui::Button> m_pBtnProfile, m_pBtnDetails, m_pBtnReport;
    std::shared_ptr<UIBioGotoDateViewController> m_pBioGotoDateViewCtrl;
    std::optional<foundation::Date> m_pDateToView;
    std::shared_ptr<ui::Button> m_pBtnMenu;
    int m_iModeViewBio = kModeDetails;
    foundation::ObserverToken openObserver_, closeDateObserver_, closeSubviewObserver_, formatObserver_;
};

// The live module controller, which the profile rows ask for percentages;
// null while there is none.
extern ZRBiorhythmController* g_pBiorhythmController;
