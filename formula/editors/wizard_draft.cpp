/*
 * Ties the wizard's draft to one named EditorDraft: the path, keep, read and drop calls all go
 * through that object, and reading also hands over the shape the stored dictionary is to have.
 */
#include "editors/wizard_draft.h"

#include "shell/editor_draft.h"

namespace {

const EditorDraft& wizardDraft() {
    // Built at the first call and shared by every function below, so they cannot work on different
    // drafts.
    static const EditorDraft draft("newFormulaDraft");
    return draft;
}

}  // namespace

std::filesystem::path WizardDraftFile() { return wizardDraft().file(); }

void KeepWizardDraft(const foundation::Dictionary& draft) { wizardDraft().keep(draft); }

std::optional<foundation::Dictionary> ReadWizardDraft() {
    // The steps' boxes as typed, the pictures' names and the parameter pages.
    using Shape = foundation::PlistShape;
    // These keys and kinds must agree with the dictionary the wizard keeps; count is text because
    // it holds a box's content.
    static const Shape kDraft = Shape::dictionary(
        {{"name", Shape::text()},
         {"description", Shape::text()},
         {"typeSegment", Shape::number()},
         {"tex", Shape::text()},
         {"pictures", Shape::arrayOf(Shape::text())},
         {"count", Shape::text()},
         {"parameters", Shape::arrayOf(Shape::dictionary({{"nameAndDescription", Shape::text()},
                                                          {"alias", Shape::text()},
                                                          {"unit", Shape::text()},
                                                          {"calculable", Shape::flag()},
                                                          {"formula", Shape::text()}}))}});
    return wizardDraft().read(kDraft);
}

void DropWizardDraft() { wizardDraft().drop(); }
