// A damaged unit database met where the user meets it: a user with two
// favourite categories and the units update of version 2 installed finds
// unitConverter.db cut in half, filled with random bytes, empty, or a folder,
// a FIFO or a dangling link in its place. Opening the converter tells of it in an alert that names the
// copy kept beside it, keeps that copy, and forgets the installed version
// (Documents/version.txt), so that the next check fetches the update again
// instead of trusting a version that no longer matches the units. The
// expected texts are the English pack's, read by hand; the paths are the
// home's own.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "file_damage.h"
#include "shell/module_catalogue.h"
#include "shell/shell_services.h"
#include "shell/user_files.h"
#include "shell_ui/alert_view_presenter.h"
#include "ui/alert_view.h"
#include "ui/label.h"
#include "unitconverter/unit_converter_db.h"

namespace {

using file_damage::Damage;
using file_damage::DamageCase;

const DamageCase kUnitDatabaseDamages[] = {
    {Damage::Cut, "CutInHalf"},
    {Damage::RandomBytes, "RandomBytes"},
    {Damage::Empty, "Empty"},
    {Damage::Folder, "Folder"},
    {Damage::Fifo, "Fifo"},
    // Mended: a dangling link gave a converter with no categories, no hint
    // and no alert.
    {Damage::DanglingLink, "DanglingLink"},
};

class UnitDatabaseDamageAppTest : public file_damage::EveryModuleAppTest,
                                  public ::testing::WithParamInterface<DamageCase> {
protected:
    std::string databasePath() const { return UnitConverterDB::workingPath(); }
    std::string versionPath() const { return foundation::applicationDocumentsPath() + "/version.txt"; }

    // What a user of the converter leaves: the working database with two
    // favourite categories, and the installed update's version 2.
    void installedUpdateWithFavourites() {
        foundation::createDirectories(foundation::appDataPath());
        foundation::createDirectories(foundation::applicationDocumentsPath());
        {
            UnitConverterDB db(databasePath(), UnitConverterDB::bundlePath());
            ASSERT_TRUE(db.isOpen());
            const foundation::Array categories = db.getCategories();
            ASSERT_GE(categories.size(), 2u);
            for (std::size_t i = 0; i < 2; ++i)
                ASSERT_TRUE(db.addFavoriteCategory(categories.at(i).asDictionary()->getInt("id")));
            db.commitTransaction();
            ASSERT_EQ(db.getFavoriteCategories().size(), 2u);
        }
        ASSERT_TRUE(foundation::writeFileAtomically(versionPath(), std::string_view("2\n")));
        ResetUserFilesForTesting();
    }

    // The alert on screen, as the window shows it; null when none.
    static ui::Label* alertMessageLabel(ui::AlertView& alert) {
        for (const auto& sub : alert.subviews())
            if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->text() == alert.message())
                return label;
        return nullptr;
    }
};

}  // namespace

TEST_P(UnitDatabaseDamageAppTest, OpeningTheConverterTellsOfItKeepsTheCopyAndFetchesTheUpdateAgain) {
    installedUpdateWithFavourites();
    const std::vector<std::uint8_t> sound = foundation::readFileBytes(databasePath()).value_or(std::vector<std::uint8_t>());
    ASSERT_FALSE(sound.empty());
    std::mt19937 random(65);
    const file_damage::Placed placed =
        file_damage::placeDamage(GetParam().damage, databasePath(), sound, random, home.str() + "/elsewhere");

    writeOrder({{kModuleUnitConverter, true}, {kModuleScientific, true}});
    setAlertPresenter(std::make_shared<AlertViewPresenter>());
    launch();
    showModule(kModuleUnitConverter);
    host->finishAnimations();

    // The alert, read off the screen: what happened, and where the copy is.
    const std::string kept = databasePath() + kDamagedFileSuffix;
    const std::string dump = dumpText();
    EXPECT_NE(dump.find("This file was damaged and has been reset. A copy was kept beside it:"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find(kept), std::string::npos) << "the kept copy is not named\n" << dump;
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    // The path shown is the copy's, not the file that was reset.
    const std::string message = alert->message();
    ASSERT_GE(message.size(), kept.size());
    EXPECT_EQ(message.substr(message.size() - kept.size()), kept);

    // The path breaks only between its parts, never inside a word, and no
    // hyphen is put into it: the lines shown put together give it back.
    ui::Label* label = alertMessageLabel(*alert);
    ASSERT_NE(label, nullptr);
    const std::vector<std::string> lines = label->displayLayout().block.lines;
    std::string shown;
    for (const std::string& line : lines) shown += line;
    const std::size_t at = shown.find(kept);
    ASSERT_NE(at, std::string::npos) << "the path is not shown whole";
    std::size_t end = 0;
    for (const std::string& line : lines) {
        end += line.size();
        if (end <= at || end >= at + kept.size()) continue;
        // A break inside the path falls at a part's edge: after a slash, or
        // before a slash or a dot.
        const char before = shown[end - 1], next = shown[end];
        EXPECT_TRUE(before == '/' || next == '/' || next == '.')
            << "the path breaks inside a word: \"" << line << "\"";
    }

    // The copy is kept as it was, and the converter has its units again.
    file_damage::expectOriginalKept(placed);
    EXPECT_EQ(file_damage::typeOf(kept), placed.type);
    EXPECT_EQ(file_damage::typeOf(databasePath()), S_IFREG);
    // The installed version went with the database: the next check fetches
    // the update again.
    EXPECT_FALSE(foundation::fileExists(versionPath()));

    // OK closes the alert (the start-up reminder may follow it).
    ASSERT_TRUE(tapLabelled("OK"));
    host->finishAnimations();
    EXPECT_EQ(dumpText().find("This file was damaged"), std::string::npos);
    EXPECT_NE(dumpText().find("\"Acceleration\""), std::string::npos) << "the converter lists no categories";
}

INSTANTIATE_TEST_SUITE_P(Damages, UnitDatabaseDamageAppTest, ::testing::ValuesIn(kUnitDatabaseDamages),
                         file_damage::caseName);
