// A new formula being typed outlives the program's end, as a mail being
// written does: the wizard keeps what its steps hold as the user types it,
// through the one path for user files, and lets it go when it closes (saved,
// or left and the typing discarded). A wizard opened later, after a kill or
// a power cut, finds it, shows it and says so (the editors' one draft path,
// shell/editor_draft.h).
//
//   KeepWizardDraft(draft);                       // at each change
//   if (auto draft = ReadWizardDraft()) ...;      // a wizard opening
//   DropWizardDraft();                            // the wizard closed
#pragma once

#include <filesystem>
#include <optional>

#include "foundation/value.h"

// <AppData>/newFormulaDraft.plist
std::filesystem::path WizardDraftFile();
void KeepWizardDraft(const foundation::Dictionary& draft);
// The kept draft; none when nothing was kept or the file does not read.
std::optional<foundation::Dictionary> ReadWizardDraft();
void DropWizardDraft();
