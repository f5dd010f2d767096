// The settings as a start finds them and as the settings page shows them:
// the number format a fresh start takes from the system's locale, a
// settings file that lacks a key, one that cannot be read at all, and the
// server file that names the program's addresses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "file_damage.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/locale.h"
#include "foundation/property_list.h"
#include "foundation/user_defaults.h"
#include "shell/module_catalogue.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "shell/user_files.h"
#include "ui/segmented_control.h"
#include "ui/table_view_cell.h"

namespace {

using file_damage::Damage;
using file_damage::typeOf;

// The number formats as the settings page names them.
constexpr const char* kFormats = "\"Europa\\nUSA\\nFrance\"";

class SettingsFilesAppTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        ResetUserFilesForTesting();
    }
    void TearDown() override {
        AppTest::TearDown();
        ResetUserFilesForTesting();
        unsetenv("ZORVEX_SERVER_CONFIG");
    }
    // The program ended and started again as a new process finds its home:
    // nothing it kept read (the preferences) is kept.
    void restart() {
        if (host) quitApp();
        foundation::finishBackgroundSaves();
        TearDown();
        SetUp();
    }
    // The menu's Settings tile, as the user opens the settings page.
    void openSettingsPage() {
        openMenu();
        ASSERT_TRUE(tapLabelled("Settings")) << dumpText();
        host->finishAnimations();
        host->advance(0.5);
    }
    // The number format the settings page shows chosen ("Europa", "USA",
    // "France"); empty when the page shows none.
    std::string shownFormat() {
        const std::string dump = dumpText();
        const std::string key = std::string(kFormats) + " = \"";
        const size_t at = dump.find(key);
        if (at == std::string::npos) return {};
        const size_t from = at + key.size();
        return dump.substr(from, dump.find('"', from) - from);
    }
    // A tap on the first segment of the number formats, where it shows.
    void tapEuropa() {
        ui::View* control = findShownView(host->window(), [](ui::View& v) {
            auto* s = dynamic_cast<ui::SegmentedControl*>(&v);
            return s && s->accessibilityLabel().starts_with("Europa");
        });
        ASSERT_NE(control, nullptr) << dumpText();
        const ui::Rect r = control->convertRect(control->bounds(), nullptr);
        host->tap({r.x() + r.width() / 6, r.midY()});
        host->advance(0.3);
    }
    // The first alert shown whose message holds `text`, or null.
    const AlertRequest* alertSaying(const std::string& text) const {
        for (const AlertRequest& alert : alerts->shown())
            if (alert.message.find(text) != std::string::npos) return &alert;
        return nullptr;
    }
    static std::string settingsPath() {
        return foundation::appDataPath() + "/" + kSettingsFileName;
    }
    // The text of the shown row that has a check mark; empty when none has.
    std::string checkedRow() {
        host->window().renderFrame();
        ui::View* cell = findShownView(host->window(), [](ui::View& v) {
            auto* c = dynamic_cast<ui::TableViewCell*>(&v);
            return c && c->accessoryType() == ui::TableViewCellAccessoryType::Checkmark;
        });
        return cell ? static_cast<ui::TableViewCell*>(cell)->textLabel()->text() : std::string();
    }
};

// Mended: a French system started in the USA format: ICU gives French the
// narrow no-break space (U+202F) as the group mark, which counted as no
// space. Every space groups as the France format's space does. Each
// locale's mark from CLDR's number symbols: fr_FR U+202F, fr_CA, sv_SE,
// nb_NO, pl_PL, cs_CZ and ru_RU U+00A0 (France); de_DE, es_ES, it_IT and
// pt_BR "." (Europa); en_US, en_GB and ja_JP "," (USA).
TEST_F(SettingsFilesAppTest, AFreshStartTakesTheLocalesNumberFormat) {
    struct Case {
        const char* locale;
        const char* format;
    };
    const Case cases[] = {
        {"fr_FR", "France"}, {"fr_CA", "France"}, {"sv_SE", "France"}, {"nb_NO", "France"},
        {"pl_PL", "France"}, {"cs_CZ", "France"}, {"ru_RU", "France"}, {"de_DE", "Europa"},
        {"es_ES", "Europa"}, {"it_IT", "Europa"}, {"pt_BR", "Europa"}, {"en_US", "USA"},
        {"en_GB", "USA"},    {"ja_JP", "USA"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        if (!first) startOverInAnEmptyHome();
        first = false;
        foundation::ScopedCurrentLocale system{foundation::Locale(c.locale)};
        launch();
        openSettingsPage();
        EXPECT_EQ(shownFormat(), c.format);
        quitApp();
    }
}

// Mended: a settings file without a key sound or a skin showed a blank
// sound row, and neither list had a check mark. The first start's sound
// ("Sound 01") and the skin in force (the skin file's, else "Default")
// show, each ticked in its list.
TEST_F(SettingsFilesAppTest, ASettingsFileWithoutASoundOrSkinShowsTheOnesInForce) {
    for (const char* skinFileSays : {"", "Wood"}) {
        SCOPED_TRACE(*skinFileSays ? skinFileSays : "no skin file");
        startOverInAnEmptyHome();
        launch();
        quitApp();
        foundation::finishBackgroundSaves();
        auto stored = foundation::readDictionary(settingsPath());
        ASSERT_TRUE(stored);
        stored->remove(kSetting_SoundFileName);
        stored->remove(kSetting_Skin);
        ASSERT_TRUE(foundation::writePropertyList(settingsPath(), *stored));
        const std::string skinFile = foundation::appDataPath() + "/" + kSkinSettingsFileName;
        foundation::removeItem(skinFile);
        if (*skinFileSays) {
            ASSERT_TRUE(foundation::writePropertyList(
                skinFile, foundation::Dictionary{{"SKIN_KEY", skinFileSays}}));
        }
        const std::string skin = *skinFileSays ? skinFileSays : "Default";

        launch();
        openSettingsPage();
        // The sound row lies down the page.
        for (int turn = 0; turn < 12 && !viewLabelled("Sound 01"); ++turn) {
            host->wheel({160, 300}, 2);
            host->advance(0.3);
        }
        ASSERT_TRUE(tapLabelled("Sound 01")) << "no sound named on its row\n" << dumpText();
        host->finishAnimations();
        host->advance(0.5);
        EXPECT_EQ(checkedRow(), "Sound 01");
        host->pressKey(ui::Key::Escape);
        host->finishAnimations();
        host->advance(0.5);
        for (int turn = 0; turn < 12 && !viewLabelled(skin); ++turn) {
            host->wheel({160, 200}, -2);
            host->advance(0.3);
        }
        ASSERT_TRUE(tapLabelled(skin)) << dumpText();
        host->finishAnimations();
        host->advance(0.5);
        EXPECT_EQ(checkedRow(), skin);
        quitApp();
    }
}

// What a settings file can be that cannot be read: a folder (with a file of
// the user's inside) or a FIFO (which a blocking read would wait on for ever).
struct Unreadable {
    Damage damage;
    const char* name;
    mode_t type;
};
const Unreadable kUnreadable[] = {{Damage::Folder, "folder", S_IFDIR},
                                  {Damage::Fifo, "FIFO", S_IFIFO}};

// Mended: with settings.dat a folder or a FIFO the program started on the
// defaults without a word, and every change was gone at the next start (the
// number format back to USA). It is set aside (a copy's name in the alert,
// what stood there kept whole beside it), and the change is kept.
TEST_F(SettingsFilesAppTest, AnUnreadableSettingsFileIsSetAsideAndTheChangesAreKept) {
    for (const Unreadable& u : kUnreadable) {
        SCOPED_TRACE(u.name);
        startOverInAnEmptyHome();
        foundation::ScopedCurrentLocale system{foundation::Locale("en_US")};
        launch();
        restart();
        std::mt19937 random(7);
        file_damage::placeDamage(u.damage, settingsPath(), {}, random, home.str() + "/elsewhere");

        launch();  // a FIFO read that blocked would hang here
        EXPECT_NE(alertSaying(settingsPath() + ".damaged"), nullptr) << "no alert names the file";
        EXPECT_EQ(typeOf(settingsPath() + ".damaged"), u.type);
        if (u.damage == Damage::Folder) {
            EXPECT_EQ(foundation::readFileText(settingsPath() + ".damaged/inside"), "kept");
        }
        openSettingsPage();
        ASSERT_EQ(shownFormat(), "USA");
        tapEuropa();
        ASSERT_EQ(shownFormat(), "Europa");
        restart();
        launch();
        openSettingsPage();
        EXPECT_EQ(shownFormat(), "Europa") << "the change was lost";
        EXPECT_EQ(alertSaying(kSettingsFileName), nullptr) << "a second alert";
        quitApp();
    }
}

// Mended: a second damage wrote over the first kept copy: settings.dat
// damaged with bytes A kept A as "settings.dat.damaged"; damaged again with
// bytes B, the copy held B and A was gone, while the alert still said a copy
// was kept. Every copy is kept under a name of its own, and each start's
// alert names the one it made. The same for the calculation history.
TEST_F(SettingsFilesAppTest, EachDamageKeepsACopyOfItsOwnAndTheAlertNamesIt) {
    struct File {
        std::string path;
        std::string opens;  // the module whose page reads it ("" for the start)
    };
    const File files[] = {{settingsPath(), ""},
                          {foundation::appDataPath() + "/history_string.plist", "Scientific"}};
    for (const File& file : files) {
        SCOPED_TRACE(file.path);
        startOverInAnEmptyHome();
        launch();
        restart();
        const std::string copies[] = {file.path + ".damaged", file.path + ".damaged-2", file.path + ".damaged-3"};
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            const std::string bytes = "damage " + std::string(1, static_cast<char>('A' + round));
            ASSERT_TRUE(foundation::writeFileAtomically(file.path, std::string_view(bytes)));
            launch();
            if (!file.opens.empty()) {
                ASSERT_TRUE(tapLabelled("\u2630")) << dumpText();
                ASSERT_TRUE(tapLabelled(file.opens)) << dumpText();
                host->advance(1.0);
            }
            const AlertRequest* told = alertSaying(file.path + ".damaged");
            ASSERT_NE(told, nullptr) << "no alert names a copy";
            EXPECT_TRUE(told->message.ends_with(copies[round])) << told->message;
            for (int earlier = 0; earlier <= round; ++earlier)
                EXPECT_EQ(foundation::readFileText(copies[earlier]),
                          "damage " + std::string(1, static_cast<char>('A' + earlier)))
                    << "the copy " << copies[earlier] << " is not kept";
            restart();
        }
    }
}

// Mended: the same for the preferences file: the start-up reminder's "Don't
// show this again" was lost, and the reminder came at every start.
TEST_F(SettingsFilesAppTest, AnUnreadablePreferencesFileIsSetAsideAndTheChoiceIsKept) {
    const std::string reminder = "Modules Setting";
    for (const Unreadable& u : kUnreadable) {
        SCOPED_TRACE(u.name);
        startOverInAnEmptyHome();
        launch();
        restart();
        const std::string preferences = foundation::applicationPreferencesPath() + "/" +
                                        foundation::UserDefaults::kStandardFileName;
        std::mt19937 random(7);
        file_damage::placeDamage(u.damage, preferences, {}, random, home.str() + "/elsewhere");

        launch({}, /*dismissReminder=*/false);
        EXPECT_NE(alertSaying(preferences + ".damaged"), nullptr) << "no alert names the file";
        EXPECT_EQ(typeOf(preferences + ".damaged"), u.type);
        // "Don't show this again" on the reminder.
        const AlertRequest* shown = nullptr;
        for (const AlertRequest& alert : alerts->visible())
            if (alert.title == reminder) shown = &alert;
        ASSERT_NE(shown, nullptr) << "no reminder";
        while (!alerts->visible().empty() && alerts->visible().front().title != reminder)
            alerts->press(0);
        ASSERT_TRUE(alerts->press(2));
        host->advance(0.5);
        restart();
        launch({}, /*dismissReminder=*/false);
        for (const AlertRequest& alert : alerts->shown())
            EXPECT_NE(alert.title, reminder) << "the choice was lost";
        EXPECT_EQ(alertSaying(foundation::UserDefaults::kStandardFileName), nullptr)
            << "a second alert";
        quitApp();
    }
}

// Mended: a server file with one unescaped "&" (no property list then) was
// passed over whole, and every feature that uses the network went without
// a word. The start says which file could not be read; a sound file says
// nothing.
TEST_F(SettingsFilesAppTest, AnUnreadableServerFileIsNamedAtStart) {
    const std::string file = home.str() + "/servers.plist";
    struct Case {
        const char* name;
        const char* text;
        bool told;
    };
    const Case cases[] = {
        {"an unescaped ampersand",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
         "version=\"1.0\"><dict><key>StorePageURL</key>"
         "<string>https://store.example/?id=1&lang=en</string></dict></plist>\n",
         true},
        {"the ampersand escaped",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
         "version=\"1.0\"><dict><key>StorePageURL</key>"
         "<string>https://store.example/?id=1&amp;lang=en</string></dict></plist>\n",
         false},
        {"nothing at the path", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOverInAnEmptyHome();
        foundation::removeItem(file);
        if (c.text) {
            ASSERT_TRUE(foundation::writeFileAtomically(file, std::string_view(c.text)));
        }
        setenv("ZORVEX_SERVER_CONFIG", file.c_str(), 1);
        ServerConfig::reset();
        launch();
        EXPECT_EQ(alertSaying(file) != nullptr, c.told);
        if (!c.told) {
            EXPECT_EQ(ServerConfig::current().storePageURL, "https://store.example/?id=1&lang=en");
        }
        quitApp();
        unsetenv("ZORVEX_SERVER_CONFIG");
    }
}

}  // namespace
