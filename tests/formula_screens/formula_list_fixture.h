// The formula list over a small library of our own: the generator builds it
// from tests/formula_screens/fixtures/list_library into a private bundle
// that otherwise shows the real resources, so the books are served as
// bundled compiled files until their first change.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formula_screen_support.h"
#include "screens/formula_view_controller.h"

namespace ui {
class TableViewCell;
}
struct FormulaSource;

class FormulaListTest : public FormulaScreenTest {
public:
    void SetUp() override;
    void TearDown() override;
    // Changes the library read from the fixture's text before the bundle is
    // written from it: a test may give it what the text cannot hold, such
    // as a name saved by an older version.
    virtual void shapeLibrary(FormulaSource&) {}

    FormulaViewController& showList();
    FormulaViewController& list() const { return *controller->formulaViewController(); }
    // Taps the rows of these names, one level after the other.
    void browse(const std::vector<std::string>& names);
    // The row showing that name, or -1.
    int rowOf(const std::string& name) const;
    std::vector<std::string> rowNames() const;
    // Shows the list with the favourites holding both Area twins of "Math"
    // and Ohm's law, and the history the Square's Area and "Focal length".
    void showSeededList();
    // Taps a row on its name.
    void tapListRow(int row);
    // Taps the icon of a row.
    void tapIcon(int row);
    // Every record of the book as "trace|name", sorted.
    static std::vector<std::string> BookKeys(const std::string& book);
    static std::string Documents(const std::string& name);
    // The bytes of every file in the documents folder, by name; without the
    // last-session files when withLastSession is false.
    static std::map<std::string, std::vector<std::uint8_t>> DocumentsSnapshot(bool withLastSession = true);
    // Adds the library items of these "Book/Category/.../Name" paths to the
    // favourites (or the history) and saves them.
    void seed(const std::vector<std::string>& paths, bool favourites);
    // The names of the favourites or the history.
    static std::vector<std::string> NamesOf(bool favourites);
    static std::optional<QMFormulaDictionary> ItemAt(const std::string& path);

    // The cell of a row, scrolled into view and laid out; null when none.
    ui::TableViewCell* visibleCell(int row) const;

    foundation::TemporaryFolder bundle{"formula-list-bundle"};
};
