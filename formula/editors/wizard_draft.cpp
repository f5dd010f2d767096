#include "editors/wizard_draft.h"

#include "shell/editor_draft.h"

namespace {

const EditorDraft& wizardDraft() {
    static const EditorDraft draft("newFormulaDraft");
    return draft;
}

}  // namespace

std::filesystem::path WizardDraftFile() { return wizardDraft().file(); }

void KeepWizardDraft(const foundation::Dictionary& draft) { wizardDraft().keep(draft); }

std::optional<foundation::Dictionary> ReadWizardDraft() { return wizardDraft().read(); }

void DropWizardDraft() { wizardDraft().drop(); }
