/*
 * Runs a paged wizard that gathers a formula's name, type, text, pictures and parameters, then
 * checks and saves them. Three fixed steps sit side by side in a paging scroll view, followed by
 * one page per parameter; pageCount_ counts the steps in use and the tags find them. The page
 * control and the scroll offset drive each other, and both lead to moving the help button. Typing,
 * switches and step changes go through formChanged, which keeps a draft that comes back at the
 * next first appearance. Done collects the steps into records_, checks, saves and closes. The free
 * functions at the end handle closing and text boxes for an editor screen.
 */
#include "editors/new_formula_view_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "shell/language_manager.h"
#include "shell_ui/unsaved_work.h"
#include "editors/context_help.h"
#include "editors/formula_check.h"
#include "editors/formula_names.h"
#include "editors/formula_saves.h"
#include "editors/wizard_draft.h"
#include "foundation/file_system.h"
#include "library/module_state.h"
#include "store/formula_records.h"
#include "ui/alert_view.h"
#include "ui/image_view.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/segmented_control.h"
#include "ui/switch.h"
#include "ui/text_field.h"
#include "ui/text_view.h"
#include "ui/window.h"

namespace {

// One page per parameter, after the three fixed steps.
constexpr int kMaxParameterPages = static_cast<int>(kMaxFormulaParameters);
// Both the bar's own frame and the height taken off the steps in pageFrame come from this, so a
// step ends where the bar begins.
constexpr double kPageControlHeight = 40;

// The paged steps, which lay their pages out again whenever their width or
// height changes (the phone turned).
class WizardPagesView : public ui::ScrollView {
public:
    // The callback is passed in so that the view needs to know nothing of the wizard; the wizard
    // passes layoutPages.
    WizardPagesView(const ui::Rect& frame, std::function<void()> resized)
        : ui::ScrollView(frame), resized_(std::move(resized)) {}

protected:
    // The base class takes in the new size first, because layoutPages reads the bounds to place
    // the steps.
    void boundsSizeDidChange(ui::Size oldSize) override {
        ui::ScrollView::boundsSizeDidChange(oldSize);
        if (resized_) resized_();
    }

private:
    std::function<void()> resized_;
};

}  // namespace

// The notification name depends on the mode, so a count meant for the edit wizard does not change
// the pages of a create wizard that is open too. Listening starts before the view exists;
// updatePages loads the view itself if a count arrives that early.
NewFormulaViewController::NewFormulaViewController(WizardViewMode mode) : viewMode_(mode) {
    setTitle(screenTitle());
    pagesObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, mode == WizardViewMode::Create ? kNotifyUpdatePages : kNotifyUpdatePagesEdit,
        [this](const foundation::Notification& n) {
            // Only a count is taken; any other notification of the name is
            // left alone.
            if (const foundation::Value* count = n.userInfo.find(kPageCountKey); count && count->asInt())
                updatePages(static_cast<int>(*count->asInt()));
        });
    help_ = std::make_shared<ContextHelpViewController>();
    help_->setHidesBottomBarWhenPushed(true);
}

NewFormulaViewController::~NewFormulaViewController() = default;

std::string NewFormulaViewController::screenTitle() const {
    return viewMode_ == WizardViewMode::Create ? LanguageManager::shared().getText("kFormulaNew", "Formula", "New Formula") : LanguageManager::shared().getText("kFormulaEdit", "Formula", "Edit Formula");
}

// The order matters: doneButton_ is made first because scrollViewDidScroll returns early without
// it, and initSubviews must come before initWizard, which adds the steps to scrollView_ and sets
// up pageCtrl_.
void NewFormulaViewController::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(ui::Color::rgb255(214, 218, 224));
    // The paper fills whatever height the window gives the page.
    auto background = std::make_shared<ui::ImageView>(root->bounds());
    background->setAutoresizingMask(ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleWidth);
    background->setImage(EditorImage("Images/background.png"));
    root->addSubview(background);
    doneButton_ = std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kFormulaDone", "Formula", " Done "), ui::BarButtonItemStyle::Done,
                                                      [this](ui::BarButtonItem&) { onCreateNewFormulaDone(); });
    // Done acts on every step: it saves what the steps hold, or says what is
    // still missing (the checks' words), never a button that looks ready and
    // does nothing.
    doneButton_->setEnabled(true);
    navigationItem().setRightBarButtonItem(doneButton_);
    navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([this] { leaveAsking(); }));
    initSubviews();
    initWizard();
}

void NewFormulaViewController::initSubviews() {
    auto root = view();
    // The resize callback can run before pageCtrl_ exists, since the scroll view is made first.
    // layoutPages checks both pointers and returns until they are set.
    scrollView_ = std::make_shared<WizardPagesView>(root->bounds(), [this] { layoutPages(); });
    scrollView_->setAutoresizingMask(ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleWidth);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setBackgroundColor(ui::Color::clear());
    scrollView_->setDelegate(this);
    root->addSubview(scrollView_);
    // The dots sit at the bottom of the page whatever its height.
    pageCtrl_ = std::make_shared<ui::PageControl>(
        ui::Rect(0, root->bounds().height() - kPageControlHeight, root->bounds().width(), kPageControlHeight));
    pageCtrl_->setAutoresizingMask(ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleWidth);
    pageCtrl_->setBackgroundColor(ui::Color::lightGray());
    pageCtrl_->addTarget(this, [this](ui::Control&, const ui::Event*) { pageAction(); },
                         ui::kControlEventTouchUpInside | ui::kControlEventTouchUpOutside | ui::kControlEventValueChanged);
    root->addSubview(pageCtrl_);
    // The "?" stands in the step shown (see placeHelpButton).
    helpButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect(kFormPageWidth - 32, 0, 30, 30));
    helpButton_->setBackgroundImage(EditorImage("Images/help push.png"), ui::kControlStateNormal);
    helpButton_->setBackgroundImage(EditorImage("Images/help.png"), ui::kControlStateHighlighted);
    helpButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { helpDisplay(); }, ui::kControlEventTouchUpInside);
}

// The "?" at the top right of the step shown, inside it: a step scrolled
// up takes it along, so it never stands over a field of the step.
void NewFormulaViewController::placeHelpButton() {
    if (!helpButton_ || !scrollView_ || !pageCtrl_) return;
    // The clamp keeps the tag on a step in use. With pageCount_ at 4, a current page of 5 left
    // from a higher count gives step 3, and an overscroll to -1 gives step 0.
    ui::View* page = scrollView_->viewWithTag(kForm1Tag + std::clamp(pageCtrl_->currentPage(), 0, pageCount_ - 1));
    if (!page) return;
    if (helpButton_->superview() != page) {
        auto keep = helpButton_;
        helpButton_->removeFromSuperview();
        page->addSubview(keep);
    }
    // The frame is in the step's own coordinates: 30 wide and starting 32 from the right edge
    // leaves a gap of 2. It is set again even when the parent stays, as the step may have been
    // laid out anew.
    helpButton_->setFrame(ui::Rect(page->frame().width() - 32, 0, 30, 30));
}

void NewFormulaViewController::initWizard() {
    // Adding a step raises pageCount_, so the count doubles as the index of the next step. frameAt
    // must therefore be called before place: with one step placed it gives the frame for index 1.
    auto place = [this](std::shared_ptr<ui::View> page, int tag) {
        page->setTag(tag);
        scrollView_->addSubview(std::move(page));
        ++pageCount_;
        scrollView_->setContentSize(contentSize());
    };
    auto frameAt = [this] { return pageFrame(pageCount_); };
    auto f1 = std::make_shared<Form1>(frameAt());
    // The three fixed steps get the address of the same formulaType_, so a type set through one of
    // them is seen by the others without copying.
    f1->setM_ref_nFormulaType(&formulaType_);
    f1->m_pSegCtrl()->addTarget(this, [this](ui::Control&, const ui::Event*) { formChanged(); },
                                ui::kControlEventValueChanged);
    // form1_, form2_ and form3_ are plain pointers; the scroll view's list of subviews keeps the
    // steps alive, so these must not be taken out of it while the wizard runs.
    form1_ = f1.get();
    place(f1, kForm1Tag);
    auto f2 = std::make_shared<Form2>(frameAt());
    f2->setM_nViewMode(viewMode_);
    f2->setM_ref_nFormulaType(&formulaType_);
    form2_ = f2.get();
    place(f2, kForm2Tag);
    auto f3 = std::make_shared<Form3>(frameAt());
    f3->setM_ref_nFormulaType(&formulaType_);
    f3->setM_nViewMode(viewMode_);
    form3_ = f3.get();
    place(f3, kForm3Tag);
    pageCtrl_->setNumberOfPages(pageCount_);
    pageCtrl_->setCurrentPage(0);
    layoutPages();
}

// Gives null for an index outside the pages in use, even when a hidden page still carries that
// tag. With pageCount_ at 5, indexes 0 and 1 are answered and 2 is not. Callers must check for
// null.
Form4* NewFormulaViewController::parameterPage(int index) const {
    // A page put away beyond the count is none of the wizard's pages now.
    if (!scrollView_ || index < 0 || index >= kMaxParameterPages || index >= pageCount_ - 3) return nullptr;
    return dynamic_cast<Form4*>(scrollView_->viewWithTag(kFirstParameterTag + index));
}

void NewFormulaViewController::viewWillAppear(bool animated) {
    navigationItem().setTitle(screenTitle());
    NavigatedPage::viewWillAppear(animated);
}

void NewFormulaViewController::viewDidAppear(bool animated) {
    // The title is set here as well as in viewWillAppear because helpDisplay replaces it with the
    // back text.
    navigationItem().setTitle(screenTitle());
    NavigatedPage::viewDidAppear(animated);
    // Taken once: a return from the help or the image picker is no new start.
    const bool first = !shownTextsTaken_;
    // The starting texts must be read before restoreDraft fills the boxes. Read afterwards, they
    // would equal the restored texts, and hasUnsavedWork would see nothing to ask about.
    if (first) shownTexts_ = TextBoxTexts(*view());
    shownTextsTaken_ = true;
    if (first) {
        // Typed before the program ended, it comes back after the texts the
        // screen opened with were taken: typed work the screen asks about
        // before it goes.
        restoreDraft();
        // keepsDraft_ is set only here, after the restore, so a change reported while the boxes
        // are being filled cannot overwrite or drop the draft half way.
        watchForDraft();
    }
    formChanged();  // back from the picture picker: a picture added or gone
}

void NewFormulaViewController::restoreDraft() {
    const std::optional<foundation::Dictionary> draft = ReadWizardDraft();
    if (!draft) return;
    showDraft(*draft);
    const LanguageManager& texts = LanguageManager::shared();
    auto alert = std::make_shared<ui::AlertView>(
        texts.getText("kMailDraftRestoredTitle", "More", "Draft Restored"),
        texts.getText("kFormulaDraftRestored", "Formula",
                      "What you typed into a new formula before the program ended was kept and is back here."),
        nullptr, texts.getText("kOK", "More", "OK"));
    alert->show();
}

// Compares the texts now with those of the first appearance, so typing something and deleting it
// again counts as no work. The texts alone decide: a switch, the type or a picture goes into the
// draft but does not by itself make the work unsaved. loadedView is used so that asking does not
// load the view.
bool NewFormulaViewController::hasUnsavedWork() const {
    return shownTextsTaken_ && loadedView() && TextBoxTexts(*loadedView()) != shownTexts_;
}

// Clearing keepsDraft_ stops a later formChanged from writing back the draft just dropped.
void NewFormulaViewController::discardUnsavedWork() {
    dropDraft();
    keepsDraft_ = false;
}

void NewFormulaViewController::watchForDraft() {
    keepsDraft_ = true;
    auto& centre = foundation::NotificationCenter::defaultCenter();
    // Every box of the steps tells of its typing; only this screen's count.
    auto onTyping = [this](const ui::View* box) {
        if (box && loadedView() && box->isDescendantOf(loadedView())) formChanged();
    };
    draftObservers_.push_back(centre.addObserver(this, ui::UITextFieldTextDidChangeNotification,
                                                 [onTyping](const foundation::Notification& n) {
                                                     // The object is cast to the class that goes with the
                                                     // notification's name and then converted to a View.
                                                     // The two observers therefore cannot share one cast.
                                                     onTyping(static_cast<const ui::TextField*>(n.object));
                                                 }));
    draftObservers_.push_back(centre.addObserver(this, ui::UITextViewTextDidChangeNotification,
                                                 [onTyping](const foundation::Notification& n) {
                                                     onTyping(static_cast<const ui::TextView*>(n.object));
                                                 }));
}

void NewFormulaViewController::formChanged() {
    if (keepsDraft_) keepDraft();
}

// Kept while something is typed, dropped when nothing is.
void NewFormulaViewController::keepDraft() {
    // The whole draft is written anew at each change. When the boxes are back to their first texts
    // the file goes, and the check for it spares a drop on changes that find no draft.
    if (hasUnsavedWork())
        KeepWizardDraft(draftOfSteps());
    else if (foundation::fileExists(WizardDraftFile()))
        DropWizardDraft();
}

void NewFormulaViewController::dropDraft() { DropWizardDraft(); }

namespace {

// draftOfSteps writes under these keys and showDraft reads them back. Renaming one makes a draft
// already on disk lose that value.
constexpr const char* kDraftName = "name";
constexpr const char* kDraftDescription = "description";
constexpr const char* kDraftTypeSegment = "typeSegment";
constexpr const char* kDraftTex = "tex";
constexpr const char* kDraftPictures = "pictures";
constexpr const char* kDraftCount = "count";
constexpr const char* kDraftParameters = "parameters";
constexpr const char* kDraftNameAndDescription = "nameAndDescription";
constexpr const char* kDraftAlias = "alias";
constexpr const char* kDraftUnit = "unit";
constexpr const char* kDraftCalculable = "calculable";
constexpr const char* kDraftFormula = "formula";

}  // namespace

foundation::Dictionary NewFormulaViewController::draftOfSteps() const {
    // The boxes as typed, untrimmed, so that the steps show them again
    // exactly; the parameter pages up to the count shown.
    foundation::Dictionary draft;
    draft.set(kDraftName, form1_->m_pEditFormulaName()->text());
    draft.set(kDraftDescription, form1_->m_pEditDescription()->text());
    // Widened to 64 bits because showDraft reads the value back through a pointer to std::int64_t.
    draft.set(kDraftTypeSegment, static_cast<std::int64_t>(form1_->m_pSegCtrl()->selectedSegmentIndex()));
    draft.set(kDraftTex, form2_->m_pTxtView()->text());
    foundation::Array pictures;
    for (const std::string& picture : form2_->m_arrIllustratedImage()) pictures.append(foundation::Value(picture));
    draft.set(kDraftPictures, pictures);
    draft.set(kDraftCount, form3_->m_pEditNumberParameter()->text());
    foundation::Array parameters;
    // Three of the pages are the fixed steps, so a pageCount_ of 5 writes parameters 0 and 1.
    // Pages put away beyond the count stay out of the draft.
    for (int i = 0; i < pageCount_ - 3; ++i) {
        const Form4* page = parameterPage(i);
        if (!page) continue;
        foundation::Dictionary parameter;
        parameter.set(kDraftNameAndDescription, page->m_pEditName_Description()->text());
        parameter.set(kDraftAlias, page->m_pEditAlias()->text());
        parameter.set(kDraftUnit, page->m_pEditUnit()->text());
        parameter.set(kDraftCalculable, page->m_pSwitchCalculable()->isOn());
        parameter.set(kDraftFormula, page->m_pCalcFormulaTxtView()->text());
        parameters.append(parameter);
    }
    draft.set(kDraftParameters, parameters);
    return draft;
}

// Reads a draft as data that may be incomplete: a missing or wrongly typed number, list or switch
// is passed over. The type goes in before the name step, and the pages are made before their texts
// are filled in.
void NewFormulaViewController::showDraft(const foundation::Dictionary& draft) {
    FORM2_INFO pictures;
    pictures.m_strMime = draft.getString(kDraftTex);
    if (const foundation::Array* list = draft.get(kDraftPictures).asArray())
        for (const foundation::Value& picture : *list)
            if (picture.asString()) pictures.m_vecImages.push_back(*picture.asString());
    form2_->setFormInfo(pictures);
    const std::int64_t* segment = draft.get(kDraftTypeSegment).asInt();
    // Only segments 0 to 2 are accepted; another number leaves the type as it stands.
    // segmentCtrlChanged is called by hand so that the step acts on the new segment, and it must
    // run before formulaType_ is read into named below.
    if (segment && *segment >= 0 && *segment < 3) {
        form1_->m_pSegCtrl()->setSelectedSegmentIndex(static_cast<int>(*segment));
        form1_->segmentCtrlChanged();
    }
    FORM1_INFO named;
    named.m_strName = draft.getString(kDraftName);
    named.m_strDescription = draft.getString(kDraftDescription);
    named.m_nType = formulaType_;
    form1_->setFormInfo(named);
    const std::string count = draft.getString(kDraftCount);
    form3_->m_pEditNumberParameter()->setText(count);
    const foundation::Array* parameters = draft.get(kDraftParameters).asArray();
    // The number of pages comes from the stored list, not from the count field's text, which may
    // be half typed. The pages must be in use before the loop, as parameterPage gives null beyond
    // the count.
    updatePages(parameters ? static_cast<int>(parameters->size()) : 0);
    for (int i = 0; parameters && i < static_cast<int>(parameters->size()); ++i) {
        const foundation::Dictionary* kept = parameters->at(static_cast<std::size_t>(i)).asDictionary();
        Form4* page = parameterPage(i);
        if (!kept || !page) continue;
        FORM4_INFO info;
        SplitNameAndDescription(kept->getString(kDraftNameAndDescription), info.m_strName, info.m_strDescription);
        info.m_strAlias = kept->getString(kDraftAlias);
        info.m_strUnit = kept->getString(kDraftUnit);
        const bool* calculable = kept->get(kDraftCalculable).asBool();
        info.m_bCalculable = calculable && *calculable;
        info.m_strFormula = kept->getString(kDraftFormula);
        page->setFormInfo(info);
        // As typed, blanks and all.
        page->m_pEditName_Description()->setText(kept->getString(kDraftNameAndDescription));
    }
}

void NewFormulaViewController::leaveAsking() {
    LeaveEditorScreen(*this, hasUnsavedWork(), [this] { closeSelf(); });
}

// Escape works in two stages: the first press ends editing in a text box of this screen, and the
// next asks to leave. With a modifier held, the key goes to the base class.
bool NewFormulaViewController::keyDown(const ui::KeyPress& key) {
    if (key.key == ui::Key::Escape && key.modifiers == 0) {
        if (!LeaveEditedTextBox(*this)) leaveAsking();
        return true;
    }
    return NavigatedPage::keyDown(key);
}

// Brings the parameter pages to the given count, reusing a page that exists and making one that
// does not. A count outside 0 to kMaxParameterPages is clamped, so -2 leaves just the three fixed
// steps.
void NewFormulaViewController::updatePages(int count) {
    if (!isViewLoaded()) view();
    count = std::clamp(count, 0, kMaxParameterPages);
    for (int i = 0; i < kMaxParameterPages; ++i) {
        ui::View* page = scrollView_->viewWithTag(kFirstParameterTag + i);
        // The index is counted from the three fixed steps rather than from pageCount_, which still
        // holds the old count during this loop.
        const ui::Rect frame = pageFrame(3 + i);
        if (i < count) {
            auto* form = dynamic_cast<Form4*>(page);
            if (form) {
                form->setFrame(frame);
                form->setHidden(false);
            } else {
                auto made = std::make_shared<Form4>(frame);
                form = made.get();
                made->m_pSwitchCalculable()->addTarget(this, [this](ui::Control&, const ui::Event*) { formChanged(); },
                                                       ui::kControlEventValueChanged);
                scrollView_->addSubview(made);
            }
            form->setParameterId(i);
            // The tag is how the next call finds this page again. Without it, a new page would be
            // made on top of the old one and the typed text would seem lost.
            form->setTag(kFirstParameterTag + i);
        } else if (page) {
            // A page beyond the count is put away, not thrown away: a type
            // changed to Theory and back, or a count lowered and raised,
            // finds what was typed on it until the screen saves or closes.
            page->setHidden(true);
        }
    }
    // Set before layoutPages, which lays out exactly this many steps and sizes the scrolled area
    // by it.
    pageCount_ = count + 3;
    pageCtrl_->setNumberOfPages(pageCount_);
    layoutPages();
}

// Each step takes a whole screen width, so a turned phone shows one step at
// a time, in the middle. A step reaches down to the page dots: on a low
// screen it scrolls up and down on its own, on a tall one the room above the
// dots is its own (step 4 shows its example there).
ui::Rect NewFormulaViewController::pageFrame(int index) const {
    const ui::Size shown = scrollView_->bounds().size;
    const double height = std::max(0.0, shown.height - kPageControlHeight);
    // The step is centred in its own screen width. Were a step 320 wide on a screen 480 wide,
    // index 2 would start at 480 * 2 + 80 = 1040. The floor keeps the margin a whole number.
    return {shown.width * index + std::floor((shown.width - kFormPageWidth) / 2), 0, kFormPageWidth, height};
}

ui::Size NewFormulaViewController::contentSize() const {
    // The height equals that of a step, so this view pages sideways while a step that is too tall
    // scrolls inside itself.
    return {scrollView_->bounds().width() * pageCount_, pageFrame(0).height()};
}

void NewFormulaViewController::layoutPages() {
    if (!scrollView_ || !pageCtrl_) return;
    for (int index = 0; index < pageCount_; ++index) {
        ui::View* page = scrollView_->viewWithTag(kForm1Tag + index);
        if (!page) continue;
        // Steps are found by kForm1Tag + index, parameter pages included, so the parameter tags
        // must follow directly on those of the three fixed steps.
        page->setFrame(pageFrame(index));
        if (auto* scrolling = dynamic_cast<ui::ScrollView*>(page)) {
            const ui::Size content = scrolling->contentSize();
            // The content is at least kFormPageHeight high, so a step on a low screen can be
            // scrolled to its end; a step whose content is already higher keeps its height.
            scrolling->setContentSize({kFormPageWidth, std::max(content.height, kFormPageHeight)});
        }
    }
    scrollView_->setContentSize(contentSize());
    // The step shown is taken from the page control, since the old offset belongs to the old
    // width. On step 2, turning from 320 to 480 wide moves the offset from 640 to 960.
    scrollView_->setContentOffset({scrollView_->bounds().width() * pageCtrl_->currentPage(), 0});
    placeHelpButton();
}

void NewFormulaViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (!pageCtrl_ || !doneButton_) return;
    const double w = scrollView.frame().width();
    const double x = scrollView.contentOffset().x;
    // Rounds to the nearest step, changing over at the half. With w at 320, an x of 150 gives
    // floor(-0.03) + 1 = 0, and an x of 170 gives floor(0.03) + 1 = 1.
    const int p = static_cast<int>(std::floor((x - w / 2) / w)) + 1;
    if (p != pageCtrl_->currentPage()) formChanged();  // a switch or a picture of the step left
    // Must come before placeHelpButton, which reads the current page to choose the step.
    pageCtrl_->setCurrentPage(p);
    placeHelpButton();
    // The parameter pages share step number 3, so p = 3 and p = 7 are both stored as 3.
    formulaModuleState().m_nWizardStep = std::min(p, 3);
    // The last step posts no notification. Of the others, step 1 posts the one for Form1 and a
    // parameter page the one for Form4.
    if (p == pageCount_ - 1) return;
    if (p == 1) foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateTextViewForm1, this);
    else if (p >= 3) foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateTextViewForm4, this);
}

void NewFormulaViewController::pageAction() {
    // The page control has already changed its page when this runs; the scroll view follows with
    // an animation.
    scrollView_->setContentOffset({scrollView_->bounds().width() * pageCtrl_->currentPage(), 0}, true);
}

void NewFormulaViewController::helpDisplay() {
    ui::NavigationController* nav = navigationController();
    if (!nav) return;
    // The title gives way to the back text while the help is on top; viewWillAppear sets the
    // screen's own title again on return.
    navigationItem().setTitle(LanguageManager::shared().getText("kFormulaBack", "Formula", " Back "));
    nav->pushViewController(help_, true);
}

// Copies the steps into records_. Ending the editing must come first, because the count posted
// then can change pageCount_, which the loop below relies on.
void NewFormulaViewController::collectPages() {
    // The count field posts its count when its editing ends, so the pages
    // match it before they are read.
    if (ui::Window* window = view()->window())
        if (ui::Responder* first = window->firstResponder()) first->resignFirstResponder();
    form1_->getFormInfo(records_.m_pFormInfo1);
    form2_->getFormInfo(records_.m_pFormInfo2);
    form3_->getFormInfo(records_.m_pFormInfo3);
    // Done can be pressed again after a failed check; without clearing, the parameters of the
    // earlier try would be kept and doubled.
    records_.m_arrFormInfo4.clear();
    for (int i = 0; i < pageCount_ - 3; ++i) {
        if (Form4* page = parameterPage(i)) {
            FORM4_INFO info;
            page->getFormInfo(info);
            records_.m_arrFormInfo4.push_back(std::move(info));
        }
    }
}

void NewFormulaViewController::onCreateNewFormulaDone() {
    collectPages();
    storeCollected();
}

// A failed check or a failed save shows its message and returns with the screen still open, so the
// typed texts and the draft stay. Only a successful save goes on to close.
void NewFormulaViewController::storeCollected() {
    std::string message;
    if (!checkFormulaInfo(records_, FormulaNameKind::Path, message)) {
        ShowEditorWarning(message);
        return;
    }
    const SaveResult saved = saveNewFormula2(records_);
    if (!saved.ok) {
        ShowEditorWarning(saved.message);
        return;
    }
    const auto parts = FormulaNameParts(records_.m_pFormInfo1.m_strName);
    // Closing may give up the last owner of this screen, and onSaved_ is a member read after that.
    // The extra owner keeps the object alive until the function returns.
    auto keep = std::static_pointer_cast<NewFormulaViewController>(shared_from_this());
    closeSelf();
    if (onSaved_) onSaved_(parts);
}

// A screen pushed above another is popped: with the list under the wizard, the list shows again. A
// screen at the bottom of its stack has nothing to return to, so it releases its navigation
// controller if it has one, else calls closeHandler, else closes the window page.
void CloseEditorScreen(NavigatedPage& screen, const std::function<void()>& closeHandler) {
    ui::NavigationController* nav = screen.navigationController();
    if (nav && nav->viewControllers().size() > 1 && nav->viewControllers().front().get() != &screen) {
        nav->popViewControllerAnimated(true);
        return;
    }
    // The steps below can drop the last owner of the screen while it is still in use here, so one
    // is held until the end.
    auto keep = screen.shared_from_this();
    if (screen.hasNavController()) screen.releaseNavController();
    else if (closeHandler) closeHandler();
    else if (nav) CloseWindowPage(*nav);
}

// Walks the views depth first in subview order, so an unchanged tree gives its texts in the same
// order and two results can be compared directly. Hidden views are walked too, so text on a
// parameter page put away still counts as typed.
std::vector<std::string> TextBoxTexts(const ui::View& root) {
    std::vector<std::string> texts;
    std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
        if (auto* field = dynamic_cast<const ui::TextField*>(&view)) texts.push_back(field->text());
        else if (auto* box = dynamic_cast<const ui::TextView*>(&view)) texts.push_back(box->text());
        for (const auto& sub : view.subviews()) walk(*sub);
    };
    walk(root);
    return texts;
}

// With nothing typed, close runs at once. Otherwise it is handed on with the question, along with
// a shared owner of the screen.
void LeaveEditorScreen(NavigatedPage& screen, bool typed, std::function<void()> close) {
    if (!typed) {
        close();
        return;
    }
    AskBeforeTypedWorkGoes(screen.shared_from_this(), std::move(close));
}

// Returns true when it ended editing in a text box of this screen, which tells keyDown that the
// key is used up. It returns false without a loaded view, a window or a first responder, or when
// the box belongs to another screen, and then changes nothing.
bool LeaveEditedTextBox(ui::ViewController& screen) {
    ui::View* root = screen.isViewLoaded() ? screen.view().get() : nullptr;
    ui::Window* window = root ? root->window() : nullptr;
    auto* box = window ? dynamic_cast<ui::View*>(window->firstResponder()) : nullptr;
    if (!box || !box->isDescendantOf(root)) return false;
    if (!dynamic_cast<ui::TextField*>(box) && !dynamic_cast<ui::TextView*>(box)) return false;
    box->resignFirstResponder();
    return true;
}

void NewFormulaViewController::closeSelf() {
    // Saved, or left with nothing typed or the typing discarded: no draft.
    if (keepsDraft_) dropDraft();
    keepsDraft_ = false;
    CloseEditorScreen(*this, closeHandler_);
}
