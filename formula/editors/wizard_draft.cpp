#include "editors/wizard_draft.h"

#include <system_error>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_file.h"

std::filesystem::path WizardDraftFile() {
    return std::filesystem::path(foundation::appDataPath()) / "newFormulaDraft.plist";
}

void KeepWizardDraft(const foundation::Dictionary& draft) {
    foundation::keepUserPropertyList(WizardDraftFile(), draft);
}

std::optional<foundation::Dictionary> ReadWizardDraft() {
    if (!foundation::fileExists(WizardDraftFile())) return std::nullopt;
    return foundation::readUserDictionary(WizardDraftFile());
}

void DropWizardDraft() {
    // A draft still on its way to the disk would come back after the removal.
    foundation::finishBackgroundSaves();
    std::error_code ignored;
    std::filesystem::remove(WizardDraftFile(), ignored);
}
