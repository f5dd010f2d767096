// Storing what the wizard and the editors collected. Every save reads the
// book whole, changes a tree or a record list of its own and hands the
// book's new content to CommitBookChanges once; a refused or failed save
// writes nothing and tells why.
//
//   saveNewFormula2        a new formula into "User Define", under the
//                          categories its name spells (missing ones made);
//   SaveEditedFormula      an edited formula in its place, in any book;
//   MoveUserFormula        a formula of "User Define" to the categories its
//                          new name spells, keeping its UUID, favourite and
//                          history through a relocation;
//   RenameCategory         a category of any book, keeping its children.
//
// The edit and the rename leave the item's new version in the module
// state's m_SelectedItemInfo (with copies of its description and detail)
// for the list's "updateFormulaListAfterEdit" handler, which frees them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editors/form_records.h"
#include "library/formula_dictionary.h"
#include "store/book_problems.h"
#include "store/byte_cursor.h"
#include "store/formula_records.h"

class CTreeDataFormula;

inline constexpr const char* kMsgSaveFormulaFailed = "Failed to save the formula!";
inline constexpr const char* kMsgSaveCategoryFailed = "Failed to save the category!";
inline constexpr const char* kMsgFormulaNameTaken =
    "There is an existing formula with the same name. Please rename this formula before pressing Done.";
inline constexpr const char* kMsgCategoryEmpty = "Category name must not be empty.";
inline constexpr const char* kMsgCategorySlash = "Category name must not contain \"/\".";
inline constexpr const char* kMsgCategoryTaken = "A category of that name already exists.";
inline constexpr const char* kMsgCategoryTooLong = "Category name is too long.";
inline constexpr const char* kNotifyFormulaListAfterEdit = "updateFormulaListAfterEdit";

struct SaveResult {
    bool ok = false;
    std::string message;  // what to show when not ok
    static SaveResult saved() { return {true, {}}; }
    static SaveResult refused(std::string text) { return {false, std::move(text)}; }
};

// New description and detail records from the collected pages, named
// `name`: parameters in slot order, values empty, one formula per parameter.
void FillFormulaRecords(const WizardRecords& records, const std::string& name, _tag_formula_des& des,
                        _tag_formula_detail& det);

// 1 + the greatest description or detail id of the tree (1 for an empty one).
std::uint32_t NextFormulaId(const CTreeDataFormula& tree);

// The formulas compiled into the user's book: the leading count of its index
// file, 0 without one.
int getUserDefineFormulaCount();

// The new formula of the collected records (checked before) into the user's
// book. Refuses a name its category already holds for its type, and an
// unreadable book (whose file then stays as it was).
SaveResult saveNewFormula2(const WizardRecords& records);

// The edited formula `editing` in its place with the collected records,
// named `name` (without a path). A new name another item of its type in
// its category has is refused, unless only its letter case changed.
SaveResult SaveEditedFormula(const FORMULA_NODE_INFO& editing, const WizardRecords& records, const std::string& name);

// The edited formula of the user's book to the place its new path name
// (the step-1 name) spells.
SaveResult MoveUserFormula(const FORMULA_NODE_INFO& editing, const WizardRecords& records);

// The category `editing` renamed to `name` (trimmed here).
SaveResult RenameCategory(const FORMULA_NODE_INFO& editing, const std::string& name);

// What a save of the edited formula would drop of its library item: the
// value lists, check boxes and precisions of form-0 parameters that no
// collected parameter keeps (same alias, name and unit), as one sentence
// ("These will be lost: the value list of ρ, the precision of A.", the
// parameters' TeX names read as plain text); empty
// when nothing would be lost.
std::string LostExtrasMessage(const FORMULA_NODE_INFO& editing, const WizardRecords& records);


// The library item of a book record, found by book, trace, name and type
// (names compared without regard to ASCII case); none when the library
// holds no such item.
std::optional<QMFormulaDictionary> LibraryItemOfRecord(const FORMULA_NODE_INFO& info);

// Frees the copies m_SelectedItemInfo holds and empties it.
void ClearEditedItemInfo();
