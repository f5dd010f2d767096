// What survives: mode switches, a new view after saveData and a reload of
// the settings, the history limit, old memory files, failed writes; and the
// copy and paste menu of each mode.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "keyboard_test_support.h"
#include "shell/settings_store.h"
#include "ui/pasteboard.h"

using namespace KeyCode;

namespace {

class LEDStateTest : public KeyboardTest {
protected:
    std::shared_ptr<UILEDView> make(int page = kLEDScientific) {
        return std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), page);
    }
    void keys(UILEDView& led, std::initializer_list<int> codes) {
        for (int c : codes) led.InputCommand(c);
        drainMainLoop();
    }
    std::string rows(UILEDView& led) {
        std::string text;
        for (const auto& row : led.rpnView()->visibleRows()) text += "[" + row + "]";
        return text;
    }
    std::string file(const std::string& name) { return foundation::appDataPath() + "/" + name; }
};

}  // namespace

TEST_F(LEDStateTest, EachModeKeepsItsStateAcrossSwitches) {
    auto led = make();
    keys(*led, {1, KeyPlus, 2});
    led->changeToInputMode(1);
    keys(*led, {7, KeyMemoryPlus});
    led->changeToInputMode(2);
    keys(*led, {3, KeyRpnEnter, 4});
    led->changeToInputMode(0);
    EXPECT_EQ(led->getCurExpressionString(), "1+2");
    led->changeToInputMode(1);
    EXPECT_EQ(led->standardView()->numberText(), "7");
    EXPECT_TRUE(led->memoryShowsValue());
    led->changeToInputMode(2);
    // ENTER doubled the 3 and the typed 4 replaced the copy; the 4 was
    // entered on leaving, and a new digit starts above it.
    EXPECT_EQ(rows(*led), "[][3][4]");
    keys(*led, {5});
    EXPECT_EQ(rows(*led), "[3][4][5]");
}

TEST_F(LEDStateTest, ANewViewAfterSaveAndReloadShowsTheSameState) {
    {
        auto led = make();
        keys(*led, {2, KeyMultiply, KeyOpenParen, 3});
        led->changeToInputMode(2);
        keys(*led, {6, KeyRpnEnter, 7, KeyRpnEnter, 8});
        led->changeToInputMode(1);
        keys(*led, {9, KeyMemoryPlus});
        led->saveData();
    }
    ResetSettingsForTesting();
    LoadSettings();
    auto led = make();
    EXPECT_EQ(led->_curInputMode(), 1);
    EXPECT_EQ(led->standardView()->numberText(), "9");
    EXPECT_TRUE(led->memoryShowsValue());
    led->changeToInputMode(2);
    EXPECT_EQ(rows(*led), "[6][7][8]");
    led->changeToInputMode(0);
    EXPECT_EQ(led->getCurExpressionString(), "2\xC3\x97(3");
}

TEST_F(LEDStateTest, ClearedBasicMemoryStaysClearedAcrossModes) {
    auto led = make(kLEDBasic);
    EXPECT_EQ(led->_curInputMode(), 1);  // the basic page starts in standard mode
    keys(*led, {5, KeyMemoryPlus});
    led->changeToInputMode(2);
    EXPECT_TRUE(led->memoryShowsValue());
    keys(*led, {KeyMemoryClear});
    led->changeToInputMode(1);
    EXPECT_FALSE(led->memoryShowsValue());
    led->changeToInputMode(2);
    EXPECT_FALSE(led->memoryShowsValue());
    EXPECT_FALSE(SettingsDictionary->contains("Setting_LEDMStandardBaseConversionBasic"));
}

TEST_F(LEDStateTest, AnOlderBasicRegisterKeyIsStillRead) {
    SettingsDictionary->set("Setting_LEDMStandardBaseConversionBasic",
                            foundation::Dictionary{{"DictM_Numbers", "42"}, {"DictM_Base", 10}});
    auto led = make(kLEDBasic);
    EXPECT_TRUE(led->memoryShowsValue());
    keys(*led, {KeyMemoryRecall});
    EXPECT_EQ(led->standardView()->numberText(), "42");
}

TEST_F(LEDStateTest, ModeSwitchesWriteTheSettingsFileAtomically) {
    auto led = make();
    keys(*led, {1, KeyPlus});
    led->changeToInputMode(1);
    // The page hands its writes to the disk worker: each step waits for it,
    // so the failing rename below meets the mode switch's write and no other.
    foundation::finishBackgroundSaves();
    auto stored = foundation::readDictionary(file(kSettingsFileName));
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->getArray("Setting_LEDCurrentExpression"));
    EXPECT_EQ(stored->getArray("Setting_LEDCurrentExpression")->size(), 2u);
    // The 5 typed is on disk at once; the switch to RPN after it fails to
    // rename its file into place, and the file stays the one the 5 left, whole.
    keys(*led, {5});
    foundation::finishBackgroundSaves();
    const auto before = foundation::readFileBytes(file(kSettingsFileName));
    ASSERT_TRUE(before);
    std::atomic<int> refused{0};
    foundation::setAtomicRenameForTesting([&refused](const char*, const char*) { return ++refused, -1; });
    led->changeToInputMode(2);
    foundation::finishBackgroundSaves();
    foundation::setAtomicRenameForTesting(nullptr);
    EXPECT_GT(refused.load(), 0);  // the switch did try to write
    EXPECT_EQ(foundation::readFileBytes(file(kSettingsFileName)), before);
    stored = foundation::readDictionary(file(kSettingsFileName));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getString("Setting_LEDStandardInputNumbers"), "5");
    EXPECT_EQ(stored->getArray("Setting_LEDCurrentExpression")->size(), 2u);
}

TEST_F(LEDStateTest, TheHistoryKeeps135ItemsNewestFirstAndIsWrittenAfterTheKey) {
    auto led = make();
    for (int i = 0; i < 140; ++i) led->InputCommand(i % 10), led->InputCommand(KeyEquals);
    EXPECT_FALSE(foundation::fileExists(file("history_string.plist")));  // written after the key's turn
    drainMainLoop();
    foundation::finishBackgroundSaves();
    auto history = foundation::readArray(file("history_string.plist"));
    ASSERT_TRUE(history);
    EXPECT_EQ(history->size(), 135u);
    EXPECT_EQ(history->at(0).asDictionary()->getString("DictHistoryItem_Result"), "9");
    auto shown = led->getHistory();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->at(0).asDictionary()->getString("DictHistoryItem_Expression"), "9 =");
    // An error makes no entry.
    keys(*led, {1, KeyDivide, 0, KeyEquals});
    EXPECT_EQ(led->getHistory()->size(), 135u);
    EXPECT_EQ(led->getHistory()->at(0).asDictionary()->getString("DictHistoryItem_Result"), "9");
}

TEST_F(LEDStateTest, OldMemoryFilesOfBareArraysLoad) {
    foundation::createDirectories(foundation::appDataPath());
    // An array holding one array (not a copy of the inner one).
    foundation::Array old{foundation::Value(foundation::Array{"1", "+", "2"})};
    ASSERT_TRUE(foundation::writePropertyList(file("memory_string.plist"), old));
    auto led = make();
    auto memory = led->getMemory();
    ASSERT_EQ(memory.size(), 1u);
    EXPECT_EQ(memory.at(0).asDictionary()->getString("DictHistoryItem_Expression"), "1+2");
    led->insertMemoryWithIndex(0);
    EXPECT_EQ(led->getCurExpressionString(), "1+2");
    led->insertMemoryWithIndex(5);  // outside the list: nothing
    EXPECT_EQ(led->getCurExpressionString(), "1+2");
}

TEST_F(LEDStateTest, StandardAndRPNMemoryListsAreWrittenPerPage) {
    auto led = make(kLEDBasic);
    keys(*led, {4, 2});
    led->storeMemory();
    EXPECT_TRUE(led->saveMemory());
    auto list = foundation::readArray(file("memory_standardRPN_Basic.plist"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->at(0).asDictionary()->getString("DictM_Numbers"), "42");
    // A failed write keeps the old file whole.
    keys(*led, {7});
    led->storeMemory();
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    EXPECT_FALSE(led->saveMemory());
    foundation::setAtomicRenameForTesting(nullptr);
    EXPECT_EQ(foundation::readArray(file("memory_standardRPN_Basic.plist"))->size(), 1u);
}

TEST_F(LEDStateTest, MemoryRegisterRules) {
    auto led = make();
    led->changeToInputMode(1);
    keys(*led, {KeyMemoryRecall});  // an empty register enters 0
    EXPECT_EQ(led->standardView()->numberText(), "0");
    keys(*led, {3, KeyMemoryMinus});  // M- on an empty register stores 0 - 3
    EXPECT_EQ(led->memoryRegister().getString("DictM_Numbers"), "-3");
    keys(*led, {0, KeyMemoryPlus});  // adding 0 changes nothing
    EXPECT_EQ(led->memoryRegister().getString("DictM_Numbers"), "-3");
    keys(*led, {KeyMemoryClear});
    EXPECT_FALSE(led->memoryShowsValue());
    EXPECT_TRUE(led->memoryRegister().empty());
}

// Standard and RPN input hold one number: an entered expression enters its
// value (12-3 = 9, 1*2 = 2), never a silent 0.
TEST_F(LEDStateTest, EnteredExpressionsEnterTheirValue) {
    auto led = make();
    led->changeToInputMode(1);
    clearSounds();
    led->insertNumbers("12-3");
    EXPECT_EQ(errorSounds(), 0);
    EXPECT_EQ(led->standardView()->numberText(), "9");
    led->insertNumbers("-12.5");
    EXPECT_EQ(led->standardView()->numberText(), "-12.5");
    led->changeToInputMode(2);
    led->insertNumbers("1*2");
    EXPECT_EQ(errorSounds(), 0);
    EXPECT_EQ(rows(*led), "[][][2]");
    led->insertNumbers("-7");
    EXPECT_EQ(rows(*led), "[][][-7]");
    led->insertNumbers("");  // nothing
    EXPECT_EQ(rows(*led), "[][][-7]");
}

TEST_F(LEDStateTest, CopyAndPasteInEachMode) {
    ui::Pasteboard::general().setString("untouched");
    auto led = make();
    EXPECT_EQ(ui::Pasteboard::general().string(), "untouched");  // creating a view leaves it alone
    keys(*led, {2, KeyPlus, 3, KeyEquals});
    led->modeTableSelectionChanged(0);
    EXPECT_EQ(ui::Pasteboard::general().string(), "2+3");
    led->modeTableSelectionChanged(1);
    EXPECT_EQ(ui::Pasteboard::general().string(), "5");
    ui::Pasteboard::general().setString("4*2");
    keys(*led, {KeyClear});
    led->modeTableSelectionChanged(2);
    EXPECT_EQ(led->getCurExpressionString(), "4\xC3\x97" "2");
    // An overlong paste is refused with the error tone.
    ui::Pasteboard::general().setString(std::string(5000, '1'));
    clearSounds();
    led->modeTableSelectionChanged(2);
    EXPECT_EQ(errorSounds(), 1);
    EXPECT_EQ(led->getCurExpressionString(), "4\xC3\x97" "2");

    led->changeToInputMode(1);
    keys(*led, {6, KeyMultiply, 7, KeyEquals});
    led->modeTableSelectionChanged(0);
    EXPECT_EQ(ui::Pasteboard::general().string(), "42");
    ui::Pasteboard::general().setString("-1.5");
    led->modeTableSelectionChanged(1);
    EXPECT_EQ(led->standardView()->numberText(), "-1.5");

    led->changeToInputMode(2);
    keys(*led, {9, KeyRpnEnter});
    led->modeTableSelectionChanged(0);
    EXPECT_EQ(ui::Pasteboard::general().string(), "9");
    ui::Pasteboard::general().setString("11");
    led->modeTableSelectionChanged(1);
    EXPECT_EQ(rows(*led), "[][9][11]");  // the pasted value replaces the doubled 9
}

TEST_F(LEDStateTest, OnlyTheHeldPagesViewOpensItsMenu) {
    auto scientific = make(kLEDScientific);
    auto basic = make(kLEDBasic);
    CurrentModuleId = kLEDBasic;
    PostTapAndHoldLED();
    EXPECT_TRUE(scientific->menuItems().empty());
    EXPECT_EQ(basic->menuItems().size(), 2u);  // standard mode: copy, paste
}

TEST_F(LEDStateTest, AMemoryWarningKeepsWhatWasStored) {
    auto led = make();
    keys(*led, {1, KeyPlus, 1});
    led->storeMemory();
    led->changeToInputMode(1);
    led->didReceiveMemoryWarning();
    EXPECT_EQ(led->expressionView(), nullptr);
    led->changeToInputMode(0);
    EXPECT_EQ(led->getMemory().size(), 1u);
    EXPECT_EQ(led->getCurExpressionString(), "1+1");
}

TEST_F(LEDStateTest, ASettingsChangeRedisplaysAtOnce) {
    auto led = make();
    keys(*led, {1, 2, 3, 4, KeyEquals});
    EXPECT_EQ(led->expressionView()->resultText(), "= 1,234");
    SettingsDictionary->set(kSetting_OutputMode, 0);
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateLEDSettingChanged);
    EXPECT_EQ(led->expressionView()->resultText(), "= 1.234");
    led->changeToInputMode(1);
    keys(*led, {2, KeyDivide, 3, KeyEquals});
    SettingsDictionary->set(kSetting_DecimalDigitsInFix, 2);
    led->InputCommand(KeyNotationFixed);
    EXPECT_EQ(led->standardView()->numberText(), "0,67");
}
