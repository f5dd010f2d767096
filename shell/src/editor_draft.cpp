/*
 * Keeps what was typed into a form in a property list in the application data folder, so it can
 * return after the program ended with the form still open. FormDraft::open offers a kept draft
 * that fits the form, changed rewrites or removes it as the fields leave or regain their opening
 * values, and close removes it. They share kept_, which is true while this form has a draft of its
 * own.
 */
#include "shell/editor_draft.h"

#include <system_error>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_file.h"
#include "shell/language_manager.h"
#include "shell/shell_services.h"

std::filesystem::path EditorDraft::file() const {
    return std::filesystem::path(foundation::appDataPath()) / (name_ + ".plist");
}

void EditorDraft::keep(const foundation::Dictionary& draft) const { foundation::keepUserPropertyList(file(), draft); }

std::optional<foundation::Dictionary> EditorDraft::read(const foundation::PlistShape& shape) const {
    if (!foundation::fileExists(file())) return std::nullopt;
    return foundation::readUserDictionary(file(), shape);
}

void EditorDraft::drop() const {
    // A draft still on its way to the disk would come back after the removal.
    foundation::finishBackgroundSaves();
    // With an error code passed in, a missing file or a failed removal throws nothing.
    std::error_code ignored;
    std::filesystem::remove(file(), ignored);
}

namespace {

constexpr const char* kForm = "form";
constexpr const char* kItem = "item";

}  // namespace

std::optional<foundation::Dictionary> FormDraft::open(const foundation::Dictionary& opened,
                                                      std::optional<foundation::Dictionary> item) {
    // A form filled afresh over one still open (a refresh from code) drops
    // what that one kept: it offers no draft of its own to itself.
    if (open_ && kept_) draft_.drop();
    // The opening values stay the baseline even when a draft is returned, so undoing the restored
    // text later drops the draft.
    opened_ = opened;
    item_ = std::move(item);
    open_ = true;
    kept_ = false;
    // The form kept holds the fields the form opened with, of their kinds.
    using Shape = foundation::PlistShape;
    const std::optional<foundation::Dictionary> draft = draft_.read(
        Shape::dictionary({{kForm, Shape::like(foundation::Value(opened)), Shape::kRequired},
                           {kItem, Shape::dictionary({})}}));
    if (!draft) return std::nullopt;
    const foundation::Dictionary* form = draft->get(kForm).asDictionary();
    const foundation::Dictionary* keptItem = draft->get(kItem).asDictionary();
    // A draft made for one item never fills the form of another: the stored item must equal item_,
    // and a form opened without an item takes only a draft stored without one. On a mismatch the
    // file stays and kept_ remains false, so close leaves it alone.
    const bool sameItem = item_ ? keptItem && *keptItem == *item_ : keptItem == nullptr;
    if (!form || !sameItem) return std::nullopt;
    kept_ = true;
    return *form;
}

void FormDraft::changed(const foundation::Dictionary& form) {
    if (!open_) return;
    // Typing a letter keeps a draft; deleting it again makes the form equal opened_ and drops that
    // draft.
    if (form != opened_) {
        foundation::Dictionary draft{{kForm, form}};
        if (item_) draft.set(kItem, *item_);
        draft_.keep(draft);
        kept_ = true;
    } else if (kept_) {
        draft_.drop();
        kept_ = false;
    }
}

void FormDraft::sayRestored(bool formInFront) {
    // A form still covered has its message held until inFront, which tells it once.
    sayWhenInFront_ = !formInFront;
    if (formInFront) TellDraftRestored();
}

void FormDraft::inFront() {
    if (sayWhenInFront_) TellDraftRestored();
    sayWhenInFront_ = false;
}

void FormDraft::close() {
    if (open_ && kept_) draft_.drop();
    open_ = kept_ = sayWhenInFront_ = false;
}

void TellDraftRestored() {
    LanguageManager& texts = LanguageManager::shared();
    alertPresenter().showAlert(AlertRequest::simple(
        texts.getText("kMailDraftRestoredTitle", "More", "Draft Restored"),
        texts.getText("kMailDraftRestoredAfterEnd", "More",
                      "What you typed here before the program ended was kept and is back in this form."),
        texts.getText("kOK", "More", "OK")));
}
