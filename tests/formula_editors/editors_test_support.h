// The editors' tests: the formula module's screen fixture (a private home,
// the headless window on the virtual clock, the bundled library started),
// with the one image picker, helpers to type into a view and to read the
// books, and the editors' snapshots.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/form_records.h"
#include "editors/image_picker.h"
#include "formula_screen_support.h"
#include "library/formula_dictionary.h"
#include "store/formula_records.h"

class EditorsTest : public FormulaScreenTest {
public:
    // Records of a formula: name, type, TeX, then "name, alias, formula" per
    // parameter (no formula: not calculable).
    static WizardRecords Records(const std::string& name, int type, const std::string& tex,
                                 const std::vector<std::vector<std::string>>& parameters);
    // The speed formula "v = d/t" (type 1), each parameter solved from the
    // other two.
    static WizardRecords SpeedRecords(const std::string& name);

protected:
    void SetUp() override;
    void TearDown() override;

    // The view becomes first responder and the text is typed into it.
    void typeInto(ui::View& view, const std::string& text);
    void pressReturn();
    void snapshot(const std::string& name);

    static std::string Documents(const std::string& name);
    // The bytes of a file ("" when it is missing).
    static std::string FileBytes(const std::string& path);
    // Every record of the book as "trace|name|type", in file order.
    static std::vector<std::string> BookKeys(const std::string& book);
    // The record of the book at the trace with that name and type, with its
    // own copies of its description and detail (free with FreeItem).
    static FORMULA_NODE_INFO ItemOf(const std::string& book, const std::string& trace, const std::string& name,
                                    std::uint32_t type);
    static void FreeItem(FORMULA_NODE_INFO& item);
    // The library item at the path of names from the root (book first), if any.
    static std::optional<QMFormulaDictionary> LibraryItem(const std::vector<std::string>& path);
    // The library item's UUID at book/trace/name ("" when missing).
    static std::string LibraryUUID(const std::string& book, const std::vector<std::string>& path);

    std::unique_ptr<ZRImagePicker> imagePicker;
};
