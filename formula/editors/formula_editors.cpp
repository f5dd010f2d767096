/*
 * Fills the screens that change an existing formula or category from a copy of its record, and
 * turns Done into a checked save. For a formula, setFormInfoWithNode spreads the record over the
 * wizard's pages, and storeCollected later chooses between a save in place and a move by path.
 * Both routes check the form, ask about what the save would drop, and write after that; the
 * alert's answer re-enters the same route. The category screen has one name field and ends in
 * RenameCategory. Both screens tie their draft to the item, so the item must be set before the
 * draft is opened.
 */
#include "editors/formula_editors.h"

#include <algorithm>

#include "shell/language_manager.h"
#include "editors/formula_check.h"
#include "editors/formula_names.h"
#include "editors/formula_saves.h"
#include "library/module_state.h"
#include "library/shown_names.h"
#include "library/string_helpers.h"
#include "store/byte_cursor.h"
#include "ui/image_view.h"
#include "ui/navigation_bar.h"
#include "ui/navigation_controller.h"
#include "ui/table_view_cell.h"
#include "ui/window.h"

namespace {

std::string_view nameOf(const _fornode& r) { return FieldText(r.m_szNodeName, kNodeNameSize); }
std::string_view traceOf(const _fornode& r) { return FieldText(r.m_szTrace, kTraceSize); }

// `to` and `from` must be two different items: the records `to` holds are deleted before `from` is
// read. Emptying `to` next gives CopyNodeRecord null pointers to start from instead of the ones
// just deleted.
void copyItem(FORMULA_NODE_INFO& to, const FORMULA_NODE_INFO& from) {
    DeleteFormulaDes(&to.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&to.m_NodeInfo.pFormulasDet);
    to = FORMULA_NODE_INFO{};
    CopyNodeRecord(&to.m_NodeInfo, from.m_NodeInfo);
    std::copy(std::begin(from.m_szBook), std::end(from.m_szBook), std::begin(to.m_szBook));
}

void freeItem(FORMULA_NODE_INFO& item) {
    DeleteFormulaDes(&item.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&item.m_NodeInfo.pFormulasDet);
}

// "/A/B/" -> {"A", "B"}.
std::vector<std::string> traceParts(std::string_view trace) {
    std::vector<std::string> parts;
    std::string text(trace);
    SplitString(text, "/", parts);
    // One empty piece means no category. Left in, it would turn the path shown before the name
    // into "/" and make the part count in donePathChanged one too high.
    if (parts.size() == 1 && parts[0].empty()) parts.clear();
    return parts;
}

// The aliases the library item keeps for the parameters of form 0, slot by
// slot (as the record's slots were made from them: an entry that is no
// parameter takes none). The book file keeps every alias lower-cased, the
// library as the user typed it ("F", "A"): the editor shows the user's
// letter wherever it is the record's letter in another case.
std::vector<std::string> libraryAliases(const FORMULA_NODE_INFO& item) {
    std::vector<std::string> aliases;
    // Without a library item the list stays empty, and the pages then show the record's own
    // aliases. A parameter without an alias still adds "", so that later entries keep their slot
    // numbers.
    if (const auto library = LibraryItemOfRecord(item))
        for (const foundation::Value& value : library->formulaParameterArray().value_or(foundation::Array()))
            if (const foundation::Dictionary* d = value.asDictionary())
                aliases.push_back(FormulaParameterDictionary(*d).parameterAlias().value_or(""));
    return aliases;
}

// The draft's mark of the item an editor was opened on: its book, its trace,
// its name and its type, as its record is found (a name alone may repeat).
foundation::Dictionary editedItemKey(const FORMULA_NODE_INFO& item) {
    return {{"book", std::string(FieldText(item.m_szBook, kBookNameSize))},
            {"trace", std::string(traceOf(item.m_NodeInfo))},
            {"name", std::string(nameOf(item.m_NodeInfo))},
            {"type", static_cast<std::int64_t>(item.m_NodeInfo.m_uiNodeType)}};
}

}  // namespace

// ---- EditFormulaViewController ---------------------------------------------

EditFormulaViewController::EditFormulaViewController() : NewFormulaViewController(WizardViewMode::Edit) {}

// The two records hanging from editing_ belong to this editor since copyItem made them, so they go
// with it.
EditFormulaViewController::~EditFormulaViewController() { freeItem(editing_); }

bool EditFormulaViewController::isUserBook() const {
    return AsciiCaseEqual(FieldText(editing_.m_szBook, kBookNameSize), kUserDefineBook);
}

void EditFormulaViewController::setFormInfoWithNode(const FORMULA_NODE_INFO& item) {
    // The copy comes first because everything below reads from editing_; the caller's item need
    // not outlive this call.
    copyItem(editing_, item);
    // The pages are filled further down in this same call, so the view has to be loaded by then.
    if (!isViewLoaded()) view();
    const _fornode& node = editing_.m_NodeInfo;
    // A missing part shows as an empty record.
    const _tag_formula_des des = node.pFormulasDes ? *node.pFormulasDes : _tag_formula_des{};
    // `det` is a reference, so the empty record has to outlive the conditional that picks it. It
    // also lets a present record be read without copying its whole parameter array.
    static const _tag_formula_detail kEmptyDetail{};
    const _tag_formula_detail& det = node.pFormulasDet ? *node.pFormulasDet : kEmptyDetail;

    // The category path comes from the item's own trace.
    std::string& path = formulaModuleState().m_strEditCategoryPath;
    // This string is shared module state, so it is cleared for the other books too, where it then
    // stays empty. In the user's book a trace "/Mechanics/Kinematics/" gives
    // "Mechanics/Kinematics/", and the formula Speed shows as "Mechanics/Kinematics/Speed", the
    // form donePathChanged later takes apart.
    path.clear();
    if (isUserBook())
        for (const std::string& part : traceParts(traceOf(node))) path += part + "/";

    FORM1_INFO info1;
    info1.m_strName = path + des.m_strName;
    info1.m_strDescription = des.m_strDescription;
    info1.m_nType = static_cast<std::int32_t>(node.m_uiNodeType);
    // Done's states and the count check follow the item's own type.
    setFormulaType(info1.m_nType);
    FORM2_INFO info2;
    info2.m_strMime = des.m_strMime;
    info2.m_vecImages = des.m_vecImages;
    // The stored count is capped, so that the loop below cannot index past the slots of
    // m_arrParameters whatever the record says.
    const int count = static_cast<int>(std::min<std::uint32_t>(det.m_nParamCount, kMaxFormulaParameters));
    FORM3_INFO info3;
    info3.m_nParamCount = count;
    // The parameter pages have to match the count before the loop asks parameterPage for them; a
    // page it does not get is skipped.
    updatePages(count);
    m_pForm1()->setFormInfo(info1);
    m_pForm2()->setFormInfo(info2);
    m_pForm3()->setFormInfo(info3);
    const std::vector<std::string> typedAliases = libraryAliases(editing_);
    for (int i = 0; i < count; ++i) {
        const _tag_formula_parameter& p = det.m_arrParameters[i];
        FORM4_INFO info4;
        info4.m_strName = p.m_strName;
        info4.m_strDescription = p.m_strDescription;
        info4.m_strAlias = p.m_strAlias;
        // With "f" in the record, a library alias "F" is shown as "F", while a library alias "G"
        // is ignored and "f" stays. The size test covers a library list shorter than the record's.
        if (static_cast<std::size_t>(i) < typedAliases.size() && AsciiCaseEqual(typedAliases[static_cast<std::size_t>(i)], p.m_strAlias))
            info4.m_strAlias = typedAliases[static_cast<std::size_t>(i)];
        info4.m_strUnit = p.m_strUnit;
        // The formula list may be shorter than the parameter count. An empty entry marks a
        // parameter that is not calculable, which is how FillFormulaRecords writes one.
        if (static_cast<std::size_t>(i) < det.m_vecFormulas.size()) {
            info4.m_strFormula = det.m_vecFormulas[static_cast<std::size_t>(i)];
            info4.m_bCalculable = !info4.m_strFormula.empty();
        }
        if (Form4* page = parameterPage(i)) page->setFormInfo(info4);
    }
}

void EditFormulaViewController::restoreDraft() {
    // The steps must already hold the item's values here, as they are handed to the draft together
    // with the item's key. A kept form then replaces them on the pages, and the user is told.
    if (const std::optional<foundation::Dictionary> kept = draft_.open(draftOfSteps(), editedItemKey(editing_))) {
        showDraft(*kept);
        TellDraftRestored();
    }
}

void EditFormulaViewController::keepDraft() { draft_.changed(draftOfSteps()); }

void EditFormulaViewController::dropDraft() { draft_.close(); }

std::int32_t EditFormulaViewController::keptTheoryParameterCount() const {
    const _tag_formula_detail* det = editing_.m_NodeInfo.pFormulasDet;
    if (editing_.m_NodeInfo.m_uiNodeType != kFormulaNodeUncalculable) return 0;
    // The cap is the one setFormInfoWithNode uses for the pages, so an untouched theory passes the
    // count check with exactly the parameters it shows.
    return det ? static_cast<std::int32_t>(std::min<std::uint32_t>(det->m_nParamCount, kMaxFormulaParameters)) : 0;
}

// Compares the categories and leaves the formula's own name out, so a plain rename is no move. For
// a formula under "/Mechanics/", "mechanics/Velocity" gives false, since letter case does not
// count, while "Velocity" alone gives true: no categories against one. It reads records_, which
// must have been collected from the pages before.
bool EditFormulaViewController::donePathChanged() const {
    if (!isUserBook()) return false;
    auto parts = FormulaNameParts(records_.m_pFormInfo1.m_strName);
    // Needs no test for an empty list: FormulaNameParts gives at least one part, even for an empty
    // name.
    parts.pop_back();
    const auto old = traceParts(traceOf(editing_.m_NodeInfo));
    if (parts.size() != old.size()) return true;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!AsciiCaseEqual(parts[i], old[i])) return true;
    return false;
}

// Takes the collected form to its save. Outside the user's book the name goes on whole, and a "/"
// in it is refused by CheckPlainName. A path that differs from the old one just in letter case
// counts as unchanged, so the formula stays under its trace as stored.
void EditFormulaViewController::storeCollected() {
    if (!isUserBook()) {
        editNormal(records_.m_pFormInfo1.m_strName);
        return;
    }
    if (donePathChanged()) {
        editSpecial();
        return;
    }
    // In place: the name loses its (unchanged) path.
    editNormal(FormulaNameParts(records_.m_pFormInfo1.m_strName).back());
}

// `name` is the bare name to store, while the check reads the full text in records_; `kind` tells
// it whether a "/" there separates categories. The order matters: the loss question is asked about
// a form that passed the check, and nothing is written until it is answered.
void EditFormulaViewController::editNormal(const std::string& name, bool lossesAccepted) {
    std::string message;
    const FormulaNameKind kind = isUserBook() ? FormulaNameKind::Path : FormulaNameKind::Plain;
    if (!checkFormulaInfo(records_, kind, message, keptTheoryParameterCount())) {
        ShowEditorWarning(message);
        return;
    }
    if (!lossesAccepted && askBeforeLoss(name, false)) return;
    const SaveResult saved = SaveEditedFormula(editing_, records_, name);
    if (!saved.ok) {
        ShowEditorWarning(saved.message);
        return;
    }
    // Holds the editor through the post and closeSelf, either of which may let go of its last
    // owner. The post follows the save because SaveEditedFormula has by then put the new version
    // in m_SelectedItemInfo for the observers.
    auto keep = shared_from_this();
    foundation::NotificationCenter::defaultCenter().post(kNotifyFormulaListAfterEdit, this);
    closeSelf();
}

bool EditFormulaViewController::askBeforeLoss(const std::string& name, bool moving) {
    const std::string lost = LostExtrasMessage(editing_, records_);
    if (lost.empty()) return false;
    // The answer arrives later in clickedButtonAtIndex, so what is needed to resume is kept here.
    // A move passes an empty name, since MoveUserFormula takes the path from records_.
    pendingName_ = name;
    pendingMove_ = moving;
    lossAlert_ = std::make_shared<ui::AlertView>(
        LanguageManager::shared().getText("kFormulaWarning", "Formula", "Warning!"), lost, this,
        LanguageManager::shared().getText("kCancel", "More", "Cancel"),
        std::vector<std::string>{LanguageManager::shared().getText("kSave", "More", "Save")});
    lossAlert_->show();
    return true;
}

void EditFormulaViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (&alert != lossAlert_.get()) return;
    // The button is read before the reset below, which may destroy the alert that `alert` refers
    // to.
    const bool save = index == alert.firstOtherButtonIndex();
    lossAlert_.reset();
    // On Cancel nothing has been written, and the editor stays open with the form as typed.
    if (!save) return;
    // Passing true skips the question this time; without it the same alert would come up again
    // after every Save.
    if (pendingMove_) editSpecial(true);
    else editNormal(pendingName_, true);
}

// The move's counterpart of editNormal. The name is checked as a path, because storeCollected
// comes here just for the user's book. No notification is posted: MoveUserFormula reloads the open
// book itself after its commit.
void EditFormulaViewController::editSpecial(bool lossesAccepted) {
    std::string message;
    if (!checkFormulaInfo(records_, FormulaNameKind::Path, message, keptTheoryParameterCount())) {
        ShowEditorWarning(message);
        return;
    }
    // A move converts the record anew, as an edit in place does: what the
    // record cannot hold is named before anything is written.
    if (!lossesAccepted && askBeforeLoss({}, true)) return;
    const SaveResult saved = MoveUserFormula(editing_, records_);
    if (!saved.ok) {
        ShowEditorWarning(saved.message);
        return;
    }
    closeSelf();
}

// ---- EditDirFormulaViewController ------------------------------------------

EditDirFormulaViewController::EditDirFormulaViewController() {
    setTitle(LanguageManager::shared().getText("kFormulaEditCategory", "Formula", "Edit Category"));
    // Loads the view at once, because setFormInfoWithNode and form() use nameField_ without
    // testing it.
    view();
}

void EditDirFormulaViewController::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(ui::Color::rgb255(214, 218, 224));
    auto background = std::make_shared<ui::ImageView>(root->bounds());
    background->setAutoresizingMask(ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleWidth);
    background->setImage(EditorImage("fImages/background.png"));
    root->addSubview(background);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        LanguageManager::shared().getText("kDone", "More", "Done"), ui::BarButtonItemStyle::Done, [this](ui::BarButtonItem&) { onDone(); }));
    navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([this] { leaveAsking(); }));
    // The list and its name field take the screen's width, turned or not.
    table_ = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
    table_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setRowHeight(40);
    table_->setDelegate(this);
    table_->setDataSource(this);
    root->addSubview(table_);
    // The field is made here but put on screen by cellForRowAtIndexPath. Its frame fits the 40
    // point row: it starts at 2 and is 36 high, which leaves 2 below.
    nameField_ = std::make_shared<ui::TextField>(ui::Rect(15, 2, 295, 36));
    nameField_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
    nameField_->setBackgroundColor(ui::Color::clear());
    nameField_->setFont(ui::Font::system(19));
    nameField_->setTextColor(ui::Color::black());
    nameField_->setAutocorrectionType(ui::TextAutocorrectionType::No);
    nameField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    nameField_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    nameField_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    nameField_->setReturnKeyType(ui::ReturnKeyType::Done);
    nameField_->setDelegate(this);
    // Each key the name takes is kept in the key's own turn.
    typingObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, ui::UITextFieldTextDidChangeNotification, [this](const foundation::Notification&) { draft_.changed(form()); },
        nameField_.get());
}

void EditDirFormulaViewController::viewWillAppear(bool animated) {
    navigationItem().setTitle(LanguageManager::shared().getText("kFormulaEditCategory", "Formula", "Edit Category"));
    NavigatedPage::viewWillAppear(animated);
}

void EditDirFormulaViewController::viewDidAppear(bool animated) {
    navigationItem().setTitle(LanguageManager::shared().getText("kFormulaEditCategory", "Formula", "Edit Category"));
    NavigatedPage::viewDidAppear(animated);
    // Goes with sayRestored in setFormInfoWithNode, which is told whether the screen has appeared
    // yet; for a screen filled before it shows, the draft learns of the appearance here.
    draft_.inFront();
}

// Compares with the shown name and not the stored one, or a translated category would count as
// changed as soon as it opened. The text is not trimmed, so an added blank counts as unsaved work.
bool EditDirFormulaViewController::hasUnsavedWork() const { return nameField_ && nameField_->text() != shownName(); }

void EditDirFormulaViewController::discardUnsavedWork() { draft_.close(); }

foundation::Dictionary EditDirFormulaViewController::form() const { return {{"name", nameField_->text()}}; }

void EditDirFormulaViewController::leaveAsking() {
    LeaveEditorScreen(*this, hasUnsavedWork(), [this] { closeSelf(); });
}

bool EditDirFormulaViewController::keyDown(const ui::KeyPress& key) {
    if (key.key == ui::Key::Escape && key.modifiers == 0) {
        // The first Escape may just leave the text box being edited; when there is none to leave,
        // it starts closing the screen. Escape with a modifier goes to the base class.
        if (!LeaveEditedTextBox(*this)) leaveAsking();
        return true;
    }
    return NavigatedPage::keyDown(key);
}

void EditDirFormulaViewController::setFormInfoWithNode(const FORMULA_NODE_INFO& item) {
    // A plain member copy, so for a moment it shares the caller's records. With both pointers
    // nulled below, this class has nothing to delete and needs no destructor like the formula
    // editor's.
    editing_ = item;
    // The editor reads only the node fields; the records stay the caller's.
    editing_.m_NodeInfo.pFormulasDes = nullptr;
    editing_.m_NodeInfo.pFormulasDet = nullptr;
    // Set before the draft is opened, so that form() hands it the name as shown, with nothing
    // typed yet.
    nameField_->setText(shownName());
    // A name typed for this category before the program ended comes back,
    // as typed work the editor asks about before it goes.
    if (const std::optional<foundation::Dictionary> kept = draft_.open(form(), editedItemKey(editing_))) {
        nameField_->setText(kept->getString("name"));
        draft_.sayRestored(isAppeared());
    }
}

std::string EditDirFormulaViewController::shownName() const {
    // A bundled book's top-level category shows by the name its list row
    // shows in the chosen language.
    const std::string stored(nameOf(editing_.m_NodeInfo));
    // Nested categories, with a trace such as "/Mechanics/", show their stored name.
    if (traceOf(editing_.m_NodeInfo) != "/") return stored;
    return ShownCategoryName(FieldText(editing_.m_szBook, kBookNameSize), stored);
}

int EditDirFormulaViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::optional<std::string> EditDirFormulaViewController::titleForHeaderInSection(ui::TableView&, int) {
    return LanguageManager::shared().getText("kFormulaCategoryName", "Formula", std::string("Category Name"));
}

std::shared_ptr<ui::TableViewCell> EditDirFormulaViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath&) {
    // A reused cell already holds nameField_ and is returned as it is. This works because the
    // table has a single row: the one field cannot sit in two cells.
    if (auto cell = table.dequeueReusableCellWithIdentifier("any-cell")) return cell;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "any-cell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->contentView()->addSubview(nameField_);
    return cell;
}

bool EditDirFormulaViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    onDone();
    return true;
}

void EditDirFormulaViewController::onDone() {
    // The shown name left as it was keeps the stored one: a category is not
    // renamed into the interface language by a Done.
    const std::string typed = nameField_->text();
    const std::string stored(nameOf(editing_.m_NodeInfo));
    // With "Mechanics" stored and "Mechanik" shown, Done on an untouched field passes "Mechanics"
    // on. Blanks around the shown name make no difference either. Any other text goes on
    // untrimmed, as RenameCategory trims it itself.
    const SaveResult saved = RenameCategory(editing_, TrimCopy(typed, kFormTrimSet) == shownName() ? stored : typed);
    if (!saved.ok) {
        ShowEditorWarning(saved.message);
        return;
    }
    // As in editNormal, the screen is held until closeSelf returns, and observers hear of the
    // change after RenameCategory has filled m_SelectedItemInfo.
    auto keep = shared_from_this();
    foundation::NotificationCenter::defaultCenter().post(kNotifyFormulaListAfterEdit, this);
    closeSelf();
}

void EditDirFormulaViewController::closeSelf() {
    // Saved, or left with the name as shown or the typing discarded.
    draft_.close();
    // Comes after the draft is closed, since closing the screen may release this object and draft_
    // with it.
    CloseEditorScreen(*this, closeHandler_);
}

// ---- Entry points ----------------------------------------------------------

std::shared_ptr<ui::ViewController> OpenNewFormulaWizard(const std::string&) {
    return std::make_shared<NewFormulaViewController>();
}

std::shared_ptr<ui::ViewController> OpenItemEditor(const FORMULA_NODE_INFO& item) {
    if (item.m_NodeInfo.m_uiNodeType == kFormulaNodeCategory) {
        auto editor = std::make_shared<EditDirFormulaViewController>();
        editor->setFormInfoWithNode(item);
        return editor;
    }
    auto editor = std::make_shared<EditFormulaViewController>();
    editor->setFormInfoWithNode(item);
    return editor;
}

std::shared_ptr<NewFormulaViewController> ShowNewFormulaWizard(std::function<void(const std::vector<std::string>&)> onSaved) {
    auto wizard = std::make_shared<NewFormulaViewController>();
    wizard->setOnSaved(std::move(onSaved));
    ShowWindowPage(*wizard->navController());
    return wizard;
}

std::shared_ptr<NavigatedPage> ShowItemEditor(const FORMULA_NODE_INFO& item) {
    // The result is used without a test, so whatever editor OpenItemEditor returns has to be a
    // NavigatedPage.
    auto editor = std::dynamic_pointer_cast<NavigatedPage>(OpenItemEditor(item));
    ShowWindowPage(*editor->navController());
    return editor;
}
