// The new-formula wizard: one horizontally paged screen of steps (name,
// description and type; TeX with preview and images; the number of
// parameters; one page per parameter), a page indicator, a help button and
// " Done ", which collects the pages, checks them and stores the formula in
// "User Define" under the categories its name spells.
//
// The formula editor is the same screen in edit mode (Edit = 1985): its
// step 3 page posts "updatePagesEdit" and its step 2 page answers
// "closeImagePickerEdit", so that a wizard and an editor never act on each
// other's notifications.
//
// Shown as a full-window page with a navigation bar of its own; closing
// (after a save, by the back button or Escape) takes the page away.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/form_pages.h"
#include "editors/form_records.h"
#include "shell_ui/window_pages.h"
#include "ui/alert_view.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/page_control.h"
#include "ui/scroll_view.h"

class ContextHelpViewController;

class NewFormulaViewController : public NavigatedPage, public ui::ScrollViewDelegate {
public:
    static constexpr int kForm1Tag = 274;
    static constexpr int kForm2Tag = 275;
    static constexpr int kForm3Tag = 276;
    static constexpr int kFirstParameterTag = 277;

    explicit NewFormulaViewController(WizardViewMode mode = WizardViewMode::Create);
    ~NewFormulaViewController() override;

    // After a new formula was stored: the parts of its name (categories,
    // then the formula's own name).
    void setOnSaved(std::function<void(const std::vector<std::string>&)> onSaved) { onSaved_ = std::move(onSaved); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool keyDown(const ui::KeyPress& key) override;

    void updatePages(int count);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void pageAction();
    void helpDisplay();
    void onCreateNewFormulaDone();
    // Takes the screen away: pops it, or closes its page when it is the root.
    void closeSelf();
    // The back control and Escape: closes the screen, first asking when
    // something was typed since it showed.
    void leaveAsking();
    bool hasUnsavedWork() const override;
    // The window's close was told to let the typed work go.
    void discardUnsavedWork() override;
    // Who closes the page the wizard is the root of, when that page is not
    // its own.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // ---- state, for the screens that embed it and for tests ----
    WizardViewMode m_nViewMode() const { return viewMode_; }
    int m_nPageCount() const { return pageCount_; }
    std::int32_t mg_nFormulaType() const { return formulaType_; }
    const WizardRecords& records() const { return records_; }
    std::string getAllAlias() const { return records_.getAllAlias(); }
    ui::ScrollView* m_pScrollView() const { return scrollView_.get(); }
    ui::PageControl* m_pPageCtrl() const { return pageCtrl_.get(); }
    ui::Button* m_helpButton() const { return helpButton_.get(); }
    ui::BarButtonItem* doneButton() const { return doneButton_.get(); }
    Form1* m_pForm1() const { return form1_; }
    Form2* m_pForm2() const { return form2_; }
    Form3* m_pForm3() const { return form3_; }
    Form4* parameterPage(int index) const;
    ContextHelpViewController* contextHelp() const { return help_.get(); }

protected:
    // Ends the editing on every page (the count field posts its count and the
    // parameter pages follow), then fills the records from the pages.
    void collectPages();
    // Checks and stores the collected records; the editor stores its way.
    virtual void storeCollected();
    void setFormulaType(std::int32_t type) { formulaType_ = type; }

    // The draft of what the steps hold: a new formula's here
    // (wizard_draft.h), an edited item's in the editor. It is looked for when
    // the screen first shows, kept at each change the user makes from then
    // on, and let go when the screen closes (saved, or the typing discarded).
    virtual void restoreDraft();
    virtual void keepDraft();
    virtual void dropDraft();
    // What the steps show, as typed, and the steps filled from it again.
    foundation::Dictionary draftOfSteps() const;
    void showDraft(const foundation::Dictionary& draft);

    WizardRecords records_;
    WizardViewMode viewMode_;

private:
    void initSubviews();
    void initWizard();
    ui::Rect pageFrame(int index) const;
    ui::Size contentSize() const;
    void layoutPages();
    void placeHelpButton();
    // A change the user made: the draft follows it once the screen has shown.
    void formChanged();
    void watchForDraft();
    std::string screenTitle() const;

    int pageCount_ = 0;
    std::int32_t formulaType_ = 1;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageCtrl_;
    std::shared_ptr<ui::Button> helpButton_;
    std::shared_ptr<ui::BarButtonItem> doneButton_;
    Form1* form1_ = nullptr;
    Form2* form2_ = nullptr;
    Form3* form3_ = nullptr;
    std::shared_ptr<ContextHelpViewController> help_;
    std::function<void(const std::vector<std::string>&)> onSaved_;
    std::function<void()> closeHandler_;
    foundation::ObserverToken pagesObserver_;
    // What the screen's text boxes held when it first showed.
    std::vector<std::string> shownTexts_;
    bool shownTextsTaken_ = false;
    // The steps are watched for the draft once the wizard has shown.
    bool keepsDraft_ = false;
    std::vector<foundation::ObserverToken> draftObservers_;
};

// Takes an editor's screen away: pops it when it is not the root of its
// navigation; else lets its own page go, or hands over to `closeHandler`
// (who closes the page the screen is the root of), or takes that page off
// the window.
void CloseEditorScreen(NavigatedPage& screen, const std::function<void()>& closeHandler);

// The texts of every text box under `root` (hidden ones too: a parameter
// page put away keeps what was typed on it), in the order they stand.
std::vector<std::string> TextBoxTexts(const ui::View& root);

// Closes `screen` by `close`, after a question when `typed` (its text boxes
// no longer hold what they held when it showed): typed work goes only when
// the user says so. The question's cancel (Escape) keeps the screen.
void LeaveEditorScreen(NavigatedPage& screen, bool typed, std::function<void()> close);

// Escape while a text box of the screen is being edited: the box is left and
// what was typed stays (true). False when no box of the screen is edited, so
// Escape goes on to close the screen.
bool LeaveEditedTextBox(ui::ViewController& screen);
