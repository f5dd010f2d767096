/*
 * Runs the biorhythm module's screen: three bar buttons swap the profile, details and report pages
 * inside one transition view, and m_iModeViewBio records which is on show. The details page is the
 * source for the others: its profile goes to the report and its viewed date to the profile page.
 * The go-to-date screen is opened and closed by notifications, and the day it brings back is
 * passed to the details and profile pages. loadView builds the details page and the bar first; the
 * profile and report pages are made when first needed.
 */
#include "biorhythm/biorhythm_controller.h"

#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "biorhythm/bio_chart.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/bio_report_view_controller.h"
#include "biorhythm/bio_resources.h"
#include "biorhythm/bio_ui.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "foundation/clock.h"
#include "foundation/folders.h"
#include "shell/module_catalogue.h"
#include "ui/accessibility_name.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"

using namespace biorhythm;

// Does not own the controller: the constructor sets it and the destructor clears it.
ZRBiorhythmController* g_pBiorhythmController = nullptr;

namespace {

constexpr double kPageFade = 0.3;

foundation::Date now() { return foundation::Date{foundation::currentClock().wallTime()}; }

}  // namespace

ZRBiorhythmController::ZRBiorhythmController() : ZRModuleController(kModuleBiorhythm) {
    g_pBiorhythmController = this;
    // Comes before loadView, whose pictures are read from the folder this fills.
    installBiorhythmResources();
}

ZRBiorhythmController::~ZRBiorhythmController() {
    // If a newer controller has taken the pointer meanwhile, destroying this one leaves it alone.
    if (g_pBiorhythmController == this) g_pBiorhythmController = nullptr;
}

// The three buttons are 104 wide at x 2, 108 and 214, which leaves gaps of 2 and ends at 318 of
// the 320 width. The member function to call is kept with an unowned this, so the button's action
// needs a living controller.
std::shared_ptr<ui::Button> ZRBiorhythmController::barButton(const std::string& title, double x,
                                                              void (ZRBiorhythmController::*action)()) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {x, screenHeight() - 68, 104, 46});
    button->setTitle(title, ui::kControlStateNormal);
    button->titleLabel()->setFont(ui::Font::system(20));
    button->setBackgroundImage(pulvaneImage("btnBarButton_press.png"), ui::kControlStateHighlighted);
    button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                      ui::kControlEventTouchUpInside);
    return button;
}

void ZRBiorhythmController::loadView() {
    const double h = screenHeight();
    // On a screen 480 high the root is 460, the pages end at 390, the background at 410, and the
    // buttons run from 412 to 458.
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h - 20));
    root->setBackgroundColor(ui::Color::black());

    transitionView_ = std::make_shared<TransitionView>(ui::Rect(0, 0, 320, h - 90));
    transitionView_->setBackgroundColor(std::nullopt);
    transitionView_->setOpaque(false);
    m_pCurProfile = foundation::Dictionary();
    loadCurrentProfile();

    auto background = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, h - 70));
    background->setContentMode(ui::ContentMode::ScaleToFill);
    background->setImage(pulvaneImage("bgrPulvane.png"));
    root->addSubview(background);
    root->bringSubviewToFront(background.get());

    m_pBtnMenu = ui::Button::create(ui::ButtonType::Custom, {5, 5, 44, 32});
    m_pBtnMenu->setBackgroundImage(pulvaneImage("menu_btn.png"), ui::kControlStateNormal);
    // The pager answers the menu action, as for every module page.
    m_pBtnMenu->addAction(kPressMenuAction, ui::kControlEventTouchUpInside);
    // The menu's picture, named as the calculators' menu key reads.
    ui::SetAccessibilityName(*m_pBtnMenu, "\u2630");
    root->addSubview(m_pBtnMenu);

    // Made without titles: sayBarTitles fills them here and again after a change of language, so
    // the words are kept in one place.
    m_pBtnProfile = barButton("", 2, &ZRBiorhythmController::pressProfileButton);
    m_pBtnDetails = barButton("", 108, &ZRBiorhythmController::pressDetailsButton);
    m_pBtnReport = barButton("", 214, &ZRBiorhythmController::pressReportButton);
    sayBarTitles();
    for (const auto& b : {m_pBtnProfile, m_pBtnDetails, m_pBtnReport}) root->addSubview(b);
    // Needs the three buttons to exist, as it gives them their normal pictures and title colours.
    updateLayoutBtnWithCurMode(kModeDetails);

    // The first page is put in directly, with no fade, so the mode is set by hand instead of
    // through pressDetailsButton.
    m_iModeViewBio = kModeDetails;
    m_pBioDetailViewCtrl = std::make_shared<UIBioDetailsViewController>();
    transitionView_->addSubview(m_pBioDetailViewCtrl->view());
    transitionView_->setDelegate(this);
    root->addSubview(transitionView_);
    m_pBioReportViewCtrl.reset();
    setView(root);
    // On the main thread, before anything can post to it.
    setupNotificationSystem();
    bringMenuToFront();
}

void ZRBiorhythmController::sayBarTitles() {
    const LanguageManager& texts = LanguageManager::shared();
    m_pBtnProfile->setTitle(texts.getText("kProfile", "Biorhythm", "Profile"), ui::kControlStateNormal);
    m_pBtnDetails->setTitle(texts.getText("kDetails", "Biorhythm", "Details"), ui::kControlStateNormal);
    m_pBtnReport->setTitle(texts.getText("kSummary", "Biorhythm", "Summary"), ui::kControlStateNormal);
}

void ZRBiorhythmController::updateLanguage() {
    ZRModuleController::updateLanguage();
    // Before the view is built there is nothing to rename; loadView takes the words in force when
    // it runs.
    if (!isViewLoaded() || !m_pBtnProfile) return;
    sayBarTitles();
    // Pages not made yet are skipped.
    if (m_pBioDetailViewCtrl) m_pBioDetailViewCtrl->updateLanguage();
    if (m_pProfileViewCtrl) m_pProfileViewCtrl->updateLanguage();
    if (m_pBioGotoDateViewCtrl) {
        m_pBioGotoDateViewCtrl->setTitle(LanguageManager::shared().getText("kGoToDate", "Biorhythm", "Go to date"));
        m_pBioGotoDateViewCtrl->updateLanguage();
    }
    // The report, on show or kept for later: its title names the profile in
    // the new words too ("Unnamed").
    if (m_pBioReportViewCtrl) {
        if (m_pBioDetailViewCtrl) m_pBioReportViewCtrl->setCurProfile(m_pBioDetailViewCtrl->currentProfile());
        m_pBioReportViewCtrl->updateLanguage();
    }
}

void ZRBiorhythmController::setupNotificationSystem() {
    auto& centre = foundation::NotificationCenter::defaultCenter();
    openObserver_ = centre.addObserver(this, kOpenGotoDateNotification, [this](const auto&) { openGotodate(); });
    // A notification without a date arrives as an empty optional, which closeGotoDate ignores.
    closeDateObserver_ = centre.addObserver(this, kCloseGotoDateNotification, [this](const foundation::Notification& n) {
        closeGotoDate(dateFromInfo(n.userInfo));
    });
    closeSubviewObserver_ = centre.addObserver(this, kCloseSubviewNotification, [this](const auto&) { closeSubview(); });
    // A number format chosen meanwhile: the pages write their percentages
    // again with its decimal mark, as they say their words again after a
    // change of language.
    formatObserver_ = centre.addObserver(this, kNotifyUpdateLEDSettingChanged, [this](const auto&) {
        if (OutputModeInForce() != RecordedOutputMode) updateLanguage();
    });
}

// The transition view is added after the menu button and covers its corner, so the button has to
// be raised above it to be seen and pressed.
void ZRBiorhythmController::bringMenuToFront() {
    if (isViewLoaded() && m_pBtnMenu) view()->bringSubviewToFront(m_pBtnMenu.get());
}

void ZRBiorhythmController::updateLayoutBtnWithCurMode(int mode) {
    // The mode doubles as the index into the buttons below, so the mode values must follow the
    // bar's order: profile, details, report. A mode outside that range leaves the bar unchanged.
    if (mode < kModeProfile || mode > kModeReport) return;
    ui::Button* buttons[] = {m_pBtnProfile.get(), m_pBtnDetails.get(), m_pBtnReport.get()};
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        const bool active = i == mode;
        buttons[i]->setBackgroundImage(pulvaneImage(active ? "btnBarButton_press.png" : "btnBarButton_normal.png"),
                                       ui::kControlStateNormal);
        buttons[i]->setTitleColor(active ? kActiveTitle : kGreyText, ui::kControlStateNormal);
    }
}

void ZRBiorhythmController::loadCurrentProfile() {
    // The qualifier picks the free function; without it the name would find this member.
    m_pCurProfile = biorhythm::loadCurrentProfile(foundation::applicationDocumentsPath(), now());
}

// oldView may be null, in which case the new page is only added. The direction has no effect on a
// fade.
void ZRBiorhythmController::replacePage(ui::View* oldView, std::shared_ptr<ui::View> newView) {
    transitionView_->replaceSubview(oldView, std::move(newView), ui::TransitionType::Fade,
                                    ui::TransitionSubtype::FromTop, kPageFade);
}

void ZRBiorhythmController::ensureReport() {
    if (!m_pBioReportViewCtrl) m_pBioReportViewCtrl = std::make_shared<UIBioReportViewController>();
}

void ZRBiorhythmController::pressDetailsButton() {
    // Ignores a press for the page on show, before loadView, or during a transition.
    // replaceSubview refuses to swap during one, so carrying on would change the bar and the mode
    // while the old page stayed.
    if (m_iModeViewBio == kModeDetails || !transitionView_ || transitionView_->isTransitioning()) return;
    updateLayoutBtnWithCurMode(kModeDetails);
    if (!m_pBioDetailViewCtrl) m_pBioDetailViewCtrl = std::make_shared<UIBioDetailsViewController>();
    if (m_iModeViewBio == kModeReport) {
        replacePage(m_pBioReportViewCtrl ? m_pBioReportViewCtrl->view().get() : nullptr, m_pBioDetailViewCtrl->view());
        // The details page reads the profile again before it is handed to the report, so both show
        // the same one.
        m_pBioDetailViewCtrl->loadCurrentProfile();
        ensureReport();
        m_pBioReportViewCtrl->setCurProfile(m_pBioDetailViewCtrl->currentProfile());
    } else {
        replacePage(m_pProfileViewCtrl ? m_pProfileViewCtrl->view().get() : nullptr, m_pBioDetailViewCtrl->view());
        m_pBioDetailViewCtrl->loadCurrentProfile();
        // didReceiveMemoryWarning may have dropped the report, so it is made again if needed.
        ensureReport();
        m_pBioReportViewCtrl->setCurProfile(m_pBioDetailViewCtrl->currentProfile());
        // Coming from the profile page, the report is also told to research; coming back from the
        // report itself it is not. pressReportButton makes the same distinction.
        m_pBioReportViewCtrl->research();
    }
    m_iModeViewBio = kModeDetails;
    bringMenuToFront();
}

void ZRBiorhythmController::pressReportButton() {
    if (m_iModeViewBio == kModeReport || !transitionView_ || transitionView_->isTransitioning()) return;
    updateLayoutBtnWithCurMode(kModeReport);
    ensureReport();
    if (m_iModeViewBio == kModeProfile) {
        // The details page is not on show here, but the report takes its profile from it, so it
        // has to reload first.
        m_pBioDetailViewCtrl->loadCurrentProfile();
        replacePage(m_pProfileViewCtrl ? m_pProfileViewCtrl->view().get() : nullptr, m_pBioReportViewCtrl->view());
        m_pBioReportViewCtrl->setCurProfile(m_pBioDetailViewCtrl->currentProfile());
        m_pBioReportViewCtrl->research();
    } else {
        // The details page was on show, so the profile it holds is handed over without a reload.
        m_pBioReportViewCtrl->setCurProfile(m_pBioDetailViewCtrl->currentProfile());
        replacePage(m_pBioDetailViewCtrl->view().get(), m_pBioReportViewCtrl->view());
    }
    m_iModeViewBio = kModeReport;
    bringMenuToFront();
}

void ZRBiorhythmController::pressProfileButton() {
    if (m_iModeViewBio == kModeProfile || !transitionView_ || transitionView_->isTransitioning()) return;
    updateLayoutBtnWithCurMode(kModeProfile);
    if (!m_pProfileViewCtrl) m_pProfileViewCtrl = std::make_shared<UIBioProfileViewController>();
    m_pProfileViewCtrl->view()->setUserInteractionEnabled(true);
    const foundation::Array list = loadProfileArray(foundation::applicationDocumentsPath());
    if (!list.empty()) {
        // Read again from storage so that the comparison below uses the current record.
        loadCurrentProfile();
        for (std::size_t row = 0; row < list.size(); ++row) {
            // Profiles are compared by their whole content, and the first match wins, so of two
            // identical entries the earlier row is chosen. The row is passed as text counted from
            // zero: the third entry gives "2". With no match, setInitData is not called.
            if (list.at(row) == foundation::Value(m_pCurProfile)) {
                m_pProfileViewCtrl->setInitData(std::to_string(row));
                break;
            }
        }
    }
    // The guard above has ruled out the profile page, so the page to replace is the report or the
    // details.
    ui::View* shown = m_iModeViewBio == kModeReport && m_pBioReportViewCtrl ? m_pBioReportViewCtrl->view().get()
                                                                            : m_pBioDetailViewCtrl->view().get();
    replacePage(shown, m_pProfileViewCtrl->view());
    if (auto* label = m_pProfileViewCtrl->m_pLblDateToView())
        label->setText(m_pBioDetailViewCtrl->m_pLblDateToView()->text());
    // The label's text and the date itself are separate, so both are copied for the profile page
    // to agree with the details page.
    m_pProfileViewCtrl->setDate(m_pBioDetailViewCtrl->dateToView());
    m_iModeViewBio = kModeProfile;
    bringMenuToFront();
}

// Both other pages close to the details page. On the details page this does nothing, and the guard
// in pressDetailsButton still applies.
void ZRBiorhythmController::closeSubview() {
    if (m_iModeViewBio == kModeProfile || m_iModeViewBio == kModeReport) pressDetailsButton();
}

void ZRBiorhythmController::openGotodate() {
    // Made once and kept, so later openings present the same screen.
    if (!m_pBioGotoDateViewCtrl) m_pBioGotoDateViewCtrl = std::make_shared<UIBioGotoDateViewController>();
    // The bar buttons belong to the screen: they hold it weakly.
    std::weak_ptr<UIBioGotoDateViewController> screen = m_pBioGotoDateViewCtrl;
    presentBioModal(
        m_pBioGotoDateViewCtrl, [screen] { if (auto s = screen.lock()) s->onCancel(); },
        [screen] { if (auto s = screen.lock()) s->onClickDone(); });
    // Set at each opening, as the language may have changed since the last one.
    m_pBioGotoDateViewCtrl->setTitle(LanguageManager::shared().getText("kGoToDate", "Biorhythm", "Go to date"));
}

void ZRBiorhythmController::closeGotoDate(std::optional<foundation::Date> date) {
    // No date means no day was chosen, so the viewed day stays.
    if (!date) return;
    m_pDateToView = date;
    if (m_pBioDetailViewCtrl) m_pBioDetailViewCtrl->closeGotoDate(date);
    if (m_pProfileViewCtrl) m_pProfileViewCtrl->closeGotoDate(date);
}

// One count of days, from the birthday to the day viewed, feeds all four cycles of 23, 28, 33 and
// 38 days. Without a details page the present time stands for the viewed day.
foundation::Dictionary ZRBiorhythmController::getValueProfWithBirthdayDate(foundation::Date birthday) const {
    const foundation::Date viewed = m_pBioDetailViewCtrl ? m_pBioDetailViewCtrl->dateToView() : now();
    const int days = getDaysWithToDate(birthday, viewed);
    return foundation::Dictionary{{"physc", static_cast<double>(cyclePercentage(days, 23))},
                                  {"emoti", static_cast<double>(cyclePercentage(days, 28))},
                                  {"intelle", static_cast<double>(cyclePercentage(days, 33))},
                                  {"intui", static_cast<double>(cyclePercentage(days, 38))}};
}

void ZRBiorhythmController::didReceiveMemoryWarning() {
    // The report is dropped only while another page is on show; ensureReport makes a new one when
    // it is next needed.
    if (m_iModeViewBio != kModeReport) m_pBioReportViewCtrl.reset();
}
