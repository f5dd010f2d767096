/*
 * Shows help pages from the bundled resources in a web view, switched by a two-segment control.
 * The controller turns the selected segment into a content id, the view skips an id it already
 * holds, and ContextHelpPage turns the id into a path. The wizard step in the shared module state
 * decides which step page that is.
 */
#include "editors/context_help.h"

#include <cstdio>

#include "shell/language_manager.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "library/module_state.h"
#include "services/web_view.h"
#include "ui/navigation_bar.h"

std::string ContextHelpPage(int contentId) {
    // The step pages and the TeX tutorial are written in each language the
    // texts come in; the language's texts name their folder.
    const std::string folder = LanguageManager::shared().getText("kFormulaHelpFolder", "Formula", "Help");
    // The unsigned cast turns a negative id into a large one, so -1 gives the tutorial just as 4
    // does.
    if (static_cast<unsigned>(contentId) > 3) return folder + "/source_mimetextutorial.htm";
    // The id itself does not pick the step. The module state does, counted from 0 while the files
    // count from 1: step 2 gives Step3_Help.htm.
    return folder + "/Step" + std::to_string(formulaModuleState().m_nWizardStep + 1) + "_Help.htm";
}

ContextHelpView::ContextHelpView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    webView_ = std::make_shared<services::WebView>(ui::Rect(0, 0, 320, 415));
    foundation::RunLoop::main().performAfterDelay(kLoadDelay, [this] { loadHelp(); }, this, "loadHelp");
    addSubview(webView_);
}

// The delayed load captures this, so it must be cancelled before the view goes away.
ContextHelpView::~ContextHelpView() { foundation::RunLoop::main().cancelPerforms(this); }

void ContextHelpView::load(const std::string& page) {
    webView_->loadRequest("file://" + foundation::resourcePath() + "/" + page);
}

void ContextHelpView::loadHelp() { load(ContextHelpPage(0)); }

void ContextHelpView::reloadContent(int contentId) {
    // contentId_ starts at 0, so asking for id 0 first loads nothing here; the delayed loadHelp
    // brings that page.
    if (contentId == contentId_) return;
    contentId_ = contentId;
    load(ContextHelpPage(contentId));
}

void ContextHelpViewController::loadView() {
    helpView_ = std::make_shared<ContextHelpView>(ui::Rect(0, 0, 320, 440));
    setView(helpView_);
    segments_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{LanguageManager::shared().getText("kFormulaHelp", "Formula", "Help"),
                                 LanguageManager::shared().getText("kFormulaTexTutorial", "Formula", "TeX Tuto")});
    segments_->setMomentary(false);
    segments_->setStyle(ui::SegmentedControlStyle::Bar);
    segments_->setFrame(ui::Rect(0, 0, 150, 30));
    segments_->addTarget(this, [this](ui::Control&, const ui::Event*) { segmentAction(); }, ui::kControlEventValueChanged);
    segments_->setSelectedSegmentIndex(0);
    navigationItem().setTitleView(segments_);
}

void ContextHelpViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The step may have changed since the last showing. With the tutorial selected, the page is
    // left alone.
    if (segments_ && segments_->selectedSegmentIndex() == 0) helpView_->reloadContent(formulaModuleState().m_nWizardStep);
}

void ContextHelpViewController::viewWillDisappear(bool animated) {
    if (helpView_) helpView_->_webView()->stopLoading();
    ui::ViewController::viewWillDisappear(animated);
}

// Id 4 is the smallest that ContextHelpPage maps to the tutorial.
void ContextHelpViewController::segmentAction() {
    const int segment = segments_->selectedSegmentIndex();
    if (segment == 1) helpView_->reloadContent(4);
    else if (segment == 0) helpView_->reloadContent(formulaModuleState().m_nWizardStep);
}
