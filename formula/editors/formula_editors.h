// The editors of existing items: the formula editor (the wizard in edit
// mode, filled from the item) and the category editor (one name field).
// Both save through the store, leave the item's new version in the module
// state's m_SelectedItemInfo and post "updateFormulaListAfterEdit" (an edit
// in place), or reload the open user book (a formula moved by its path).
//
// What is typed or chosen in either is kept as a draft of that item
// (shell/editor_draft.h) until it saves or the typing is discarded: after a
// kill or a quit the item's editor shows it again, and says so.
//
// The list makes them with OpenNewFormulaWizard / OpenItemEditor and shows
// them on a page of its own, giving each a close handler (an editor that
// has saved closes through it); or ShowNewFormulaWizard / ShowItemEditor
// show them as full-window pages, each with its own navigation bar.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/new_formula_view_controller.h"
#include "library/module_state.h"
#include "shell/editor_draft.h"
#include "store/formula_records.h"
#include "ui/table_view.h"
#include "ui/text_field.h"

class EditFormulaViewController : public NewFormulaViewController, public ui::AlertViewDelegate {
public:
    EditFormulaViewController();
    ~EditFormulaViewController() override;

    // Keeps its own copy of the item and fills the pages from it.
    void setFormInfoWithNode(const FORMULA_NODE_INFO& item);
    const FORMULA_NODE_INFO& m_EditingFormulaInfo() const { return editing_; }
    // Whether Done will move the formula (its path changed) or save it in place.
    bool donePathChanged() const;

    void editNormal(const std::string& name, bool lossesAccepted = false);
    // Moves the formula to the place its new path name spells.
    void editSpecial(bool lossesAccepted = false);
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    // Where the editor keeps its draft.
    std::filesystem::path draftFile() const { return draft_.file().file(); }

protected:
    void storeCollected() override;
    // The item's own draft: what was typed into its steps before the program
    // ended comes back when this item's editor shows again, and no other's.
    void restoreDraft() override;
    void keepDraft() override;
    void dropDraft() override;

private:
    bool isUserBook() const;
    // The number of parameters a theory may keep: those the edited record
    // was stored with when it is a theory (a built-in theory describes its
    // symbols as parameters); none for a formula turned into a theory.
    std::int32_t keptTheoryParameterCount() const;
    // Shows what a save would drop and waits for the answer (true), or
    // returns false when nothing would be lost.
    bool askBeforeLoss(const std::string& name, bool moving);

    FORMULA_NODE_INFO editing_{};
    std::string pendingName_;
    bool pendingMove_ = false;
    std::shared_ptr<ui::AlertView> lossAlert_;
    FormDraft draft_{"formulaEditDraft"};
};

class EditDirFormulaViewController : public NavigatedPage,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::TextFieldDelegate {
public:
    EditDirFormulaViewController();

    void setFormInfoWithNode(const FORMULA_NODE_INFO& item);
    const FORMULA_NODE_INFO& m_EditingFormulaInfo() const { return editing_; }
    void onDone();
    void closeSelf();
    // The back control and Escape: closes the screen, first asking when the
    // name was changed since it showed.
    void leaveAsking();
    bool hasUnsavedWork() const override;
    // The window's close was told to let the typed name go.
    void discardUnsavedWork() override;
    // Who closes the page the editor is the root of, when that page is not
    // its own.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool keyDown(const ui::KeyPress& key) override;

    int numberOfSectionsInTableView(ui::TableView& table) override { (void)table; return 1; }
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    ui::TextField* m_pEditFormulaName() const { return nameField_.get(); }
    ui::TableView* m_tableView() const { return table_.get(); }
    // Where the editor keeps its draft.
    std::filesystem::path draftFile() const { return draft_.file().file(); }

private:
    // The category's name as the list shows it.
    std::string shownName() const;
    // The name as typed, the category's draft.
    foundation::Dictionary form() const;

    FORMULA_NODE_INFO editing_{};
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::TextField> nameField_;
    std::function<void()> closeHandler_;
    FormDraft draft_{"categoryEditDraft"};
    foundation::ObserverToken typingObserver_;
};

// The wizard on the user's book (new formulas go nowhere else), not shown.
std::shared_ptr<ui::ViewController> OpenNewFormulaWizard(const std::string& book = kUserDefineBook);
// The category editor for a category, the formula editor for any other
// item, filled from a copy of the item, not shown.
std::shared_ptr<ui::ViewController> OpenItemEditor(const FORMULA_NODE_INFO& item);

// The same, shown as full-window pages; `onSaved` gets the parts of the
// stored formula's name.
std::shared_ptr<NewFormulaViewController> ShowNewFormulaWizard(
    std::function<void(const std::vector<std::string>&)> onSaved = {});
std::shared_ptr<NavigatedPage> ShowItemEditor(const FORMULA_NODE_INFO& item);
