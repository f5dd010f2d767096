// What a change of the books leaves, as the user sees it and as the disk
// holds it: an edit that changes nothing writes nothing, and a category a
// move emptied says it is empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "book_file_reader.h"
#include "foundation/background_saves.h"
#include "formula_books_fixture.h"

namespace {

using book_file::Record;
using book_file::categoryRecord;
using book_file::theoryRecord;


class FormulaBookChangesAppTest : public FormulaBooksAppTest {
protected:
    // Every file of the documents folder with its bytes, what the disk
    // worker was handed written first.
    static std::map<std::string, std::vector<std::uint8_t>> documentsFiles() {
        foundation::finishBackgroundSaves();
        std::map<std::string, std::vector<std::uint8_t>> files;
        const std::filesystem::path folder = foundation::applicationDocumentsPath();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), folder).string()] =
                    foundation::readFileBytes(entry.path().string()).value_or(std::vector<std::uint8_t>{});
        return files;
    }
    // The files added, gone or rewritten with other bytes since `before`.
    static std::vector<std::string> changedSince(const std::map<std::string, std::vector<std::uint8_t>>& before) {
        const auto now = documentsFiles();
        std::vector<std::string> changed;
        for (const auto& [name, bytes] : now)
            if (auto was = before.find(name); was == before.end() || was->second != bytes) changed.push_back(name);
        for (const auto& [name, bytes] : before)
            if (!now.count(name)) changed.push_back(name + " (gone)");
        return changed;
    }
    void writeUserBook(const std::vector<Record>& records) {
        foundation::createDirectories(foundation::applicationDocumentsPath());
        ASSERT_TRUE(foundation::writeFileAtomically(documents("User Define_formula.dat"), book_file::bytesOf(records)));
    }
};

// A category renamed to its own stored name (a bundled book's, never
// written yet, and the user's), and a formula of the user's left by Done
// untouched: no file of the documents folder is written, none is added.
TEST_F(FormulaBookChangesAppTest, AnEditThatChangesNothingWritesNothing) {
    writeUserBook({categoryRecord(1, "Shapes"), theoryRecord(2, "Circle", 1)});
    launch();
    showPage();
    const auto before = documentsFiles();

    browse({"Math"});
    ASSERT_NE(openCategoryNameOf("Geometry"), nullptr);
    typeByKeys("Geometry");
    ASSERT_TRUE(tapLabel("Done"));
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(list().editorPage(), nullptr) << "Done did not close the editor";
    EXPECT_EQ(changedSince(before), std::vector<std::string>{}) << "the bundled book's category";

    upToTheBooks();
    browse({"User Define"});
    ASSERT_NE(openCategoryNameOf("Shapes"), nullptr);
    typeByKeys("Shapes");
    ASSERT_TRUE(tapLabel("Done"));
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(changedSince(before), std::vector<std::string>{}) << "the user's category";

    browse({"Shapes"});
    ASSERT_NE(openEditorOf("Circle"), nullptr);
    tapDone();
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(list().editorPage(), nullptr);
    EXPECT_EQ(changedSince(before), std::vector<std::string>{}) << "the user's formula";

    // A change that does change something is still written.
    ASSERT_NE(openEditorOf("Circle"), nullptr);
    ASSERT_TRUE(host->tap(editor()->m_pForm1()->m_pEditDescription()));
    typeByKeys("Round");
    tapDone();
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_FALSE(changedSince(before).empty());
}

// The one formula of a category moved to the top of its book: the category
// shows that it is empty rather than a blank page; a category with rows and
// the books show no such note. In German too.
TEST_F(FormulaBookChangesAppTest, ACategoryAMoveEmptiedSaysItIsEmpty) {
    const struct {
        const char* language;
        const char* move;
        const char* choose;
        const char* empty;
    } variants[] = {
        {"English", "Move", "Choose", "This category is empty."},
        {"German", "Verschieben", "Ausw\u00E4hlen", "Diese Kategorie ist leer."},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.language);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(v.language);
        writeUserBook({categoryRecord(1, "Shapes"), theoryRecord(2, "Circle", 1), theoryRecord(1, "Notes", 2)});
        launch();
        showPage();
        EXPECT_EQ(labelled(v.empty), nullptr) << "at the books";
        browse({"User Define"});
        EXPECT_EQ(labelled(v.empty), nullptr) << "in a book with rows";
        browse({"Shapes"});
        EXPECT_EQ(labelled(v.empty), nullptr) << "in a category with a row";
        ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Circle", {"User Define"}, v.move, v.choose));
        ASSERT_EQ(list().tableView()->numberOfRowsInSection(0), 0);
        ui::View* note = labelled(v.empty);
        ASSERT_NE(note, nullptr) << "an emptied category shows nothing: " << shownLabels();
        // The note stands whole in the list's room, under the strip.
        const ui::Rect shown = note->convertRect(note->bounds(), nullptr);
        const ui::Rect room = list().tableView()->convertRect(list().tableView()->bounds(), nullptr);
        EXPECT_TRUE(room.contains(shown)) << shown.y() << " in " << room.y();
        writeSnapshotFile(std::string("formula-empty-category-") + v.language + ".png");
        upToTheBooks();
        EXPECT_EQ(labelled(v.empty), nullptr) << "back at the books";
    }
}

}  // namespace
