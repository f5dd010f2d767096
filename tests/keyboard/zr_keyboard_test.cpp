// The keyboard view: delivery after the touch, shift for one press, hold and
// repeat on the virtual clock, disabled keys, pictures and typed keys.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "foundation/image.h"
#include "ui/accessibility_name.h"
#include "ui/image_loading.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/strip_parts_cache.h"
#include "keyboard/zr_keyboard.h"
#include "keyboard_test_support.h"
#include "golden.h"
#include "shell/settings_store.h"

namespace {

class Recorder : public ZRKeyboardDelegate {
public:
    void didPressKey(ZRKeyboard* keyboard, int code) override {
        codes.push_back(code);
        shiftInside.push_back(keyboard->isShiftMode());
    }
    void keyboardDidLayoutUI(ZRKeyboard*) override { ++layouts; }
    std::vector<int> codes;
    std::vector<bool> shiftInside;
    int layouts = 0;
};

class ZRKeyboardTest : public KeyboardTest {
protected:
    // At `scale` pixels per point (1 keeps the pictures small; the app's 2
    // shows the @2x pictures pixel for pixel).
    void show(int record, double scale = 1) {
        keyboard.reset();
        root.reset();
        host.reset();  // one virtual clock at a time
        host = std::make_unique<host::HeadlessHost>(host::HeadlessOptions{ui::ScreenHeight::Phone480,
                                                                          ui::InterfaceOrientation::Portrait, scale, true});
        root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
        keyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, 134, 320, 346));
        keyboard->setDelegate(&recorder);
        keyboard->setKeys(&KeyboardTable[record]);
        keyboard->clearCachedImages();
        keyboard->layoutUI();
        root->addSubview(keyboard);
        host->window().addSubview(root);
    }
    ui::Point centerOf(int code) {
        auto keys = keyboard->keyViewHasKeyCode(code);
        EXPECT_FALSE(keys.empty()) << code;
        return keys.empty() ? ui::Point{} : keys.front()->convertPoint(keys.front()->bounds().center(), nullptr);
    }
    void tapCode(int code) { host->tap(centerOf(code)); }

    Recorder recorder;
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ZRKeyboard> keyboard;
};

}  // namespace

TEST_F(ZRKeyboardTest, ATapReachesTheDelegateInALaterTurnOfTheLoop) {
    show(0);
    const ui::Point seven = centerOf(7);
    host->touchDown(seven);
    host->touchUp(seven);
    // touchUp runs what is due; the press was queued from inside the touch.
    EXPECT_EQ(recorder.codes, std::vector<int>{7});
    tapCode(KeyCode::KeyPlus);
    EXPECT_EQ(recorder.codes, (std::vector<int>{7, KeyCode::KeyPlus}));
}

TEST_F(ZRKeyboardTest, ShiftLastsOnePressAndShowsTheSecondFunctions) {
    show(3);  // scientific, trigonometric page, tall
    auto* sinKey = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewHasKeyCode(KeyCode::KeySin).front());
    const ui::Image normalFace = sinKey->imageForState(ui::kControlStateNormal);
    auto* shiftKey = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewHasKeyCode(KeyCode::KeyShift).front());
    const ui::Image restingShift = shiftKey->backgroundImageForState(ui::kControlStateNormal);

    tapCode(KeyCode::KeyShift);
    EXPECT_TRUE(keyboard->isShiftMode());
    EXPECT_TRUE(recorder.codes.empty());  // shift never reaches the delegate
    EXPECT_TRUE(keyboard->keyViewHasKeyCode(KeyCode::KeySin).empty());
    auto* asinKey = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewHasKeyCode(KeyCode::KeyAsin).front());
    EXPECT_FALSE(asinKey->imageForState(ui::kControlStateNormal).sharesPixelsWith(normalFace));
    EXPECT_NE(asinKey->imageForState(ui::kControlStateNormal).pixel(0, 0) + 1, 0u);
    // The shift key looks held down.
    shiftKey = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewHasKeyCode(KeyCode::KeyShift).front());
    EXPECT_FALSE(shiftKey->backgroundImageForState(ui::kControlStateNormal).sharesPixelsWith(restingShift));

    tapCode(KeyCode::KeyAsin);
    EXPECT_EQ(recorder.codes, std::vector<int>{KeyCode::KeyAsin});
    EXPECT_EQ(recorder.shiftInside, std::vector<bool>{false});
    EXPECT_FALSE(keyboard->isShiftMode());

    // Twice: off again, nothing sent.
    tapCode(KeyCode::KeyShift);
    tapCode(KeyCode::KeyShift);
    EXPECT_FALSE(keyboard->isShiftMode());
    EXPECT_EQ(recorder.codes.size(), 1u);
}

TEST_F(ZRKeyboardTest, AHeldDigitRepeatsAndOtherKeysSendOnceOnRelease) {
    show(25);
    const ui::Point five = centerOf(5);
    host->touchDown(five);
    host->advance(0.39);
    EXPECT_TRUE(recorder.codes.empty());
    host->advance(0.02);
    EXPECT_EQ(recorder.codes.size(), 1u);  // at 0.4 s
    host->advance(0.59);                   // until 1.0 s: six more
    EXPECT_EQ(recorder.codes.size(), 7u);
    host->touchUp(five);
    host->advance(0.5);
    EXPECT_EQ(recorder.codes, std::vector<int>(7, 5));  // nothing at release

    recorder.codes.clear();
    const ui::Point times = centerOf(KeyCode::KeyMultiply);
    host->touchDown(times);
    host->advance(1.0);
    EXPECT_TRUE(recorder.codes.empty());
    host->touchUp(times);
    EXPECT_EQ(recorder.codes, std::vector<int>{KeyCode::KeyMultiply});
}

TEST_F(ZRKeyboardTest, ACancelledTouchSendsNothing) {
    show(25);
    const ui::Point five = centerOf(5);
    host->touchDown(five);
    host->advance(0.1);
    host->touchCancel();
    host->advance(1.0);
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(ZRKeyboardTest, TheConstantsKeyStaysInTheKeyboard) {
    show(0);
    tapCode(KeyCode::KeyConstants);
    host->advance(0.1);
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(ZRKeyboardTest, ADisabledKeyShowsItsFaceFadedAndTakesNoTouch) {
    show(25);
    auto* key = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewHasKeyCode(KeyCode::KeyPercent).front());
    const ui::Image face = key->imageForState(ui::kControlStateNormal);
    keyboard->disableKeyViewHasKeyCodes(KeyCode::KeyPercent);
    // Not a blank cap: the face stays, faded, so the key still says what it is.
    EXPECT_TRUE(key->imageForState(ui::kControlStateNormal).sharesPixelsWith(face));
    ASSERT_NE(key->imageView(), nullptr);
    EXPECT_LT(key->imageView()->alpha(), 0.5);
    EXPECT_GT(key->imageView()->alpha(), 0.2);
    EXPECT_EQ(ui::SpokenLabel(*key), "%");
    EXPECT_FALSE(key->backgroundImageForState(ui::kControlStateNormal).isNull());
    host->tap(key->convertPoint(key->bounds().center(), nullptr));
    EXPECT_TRUE(recorder.codes.empty());
    keyboard->enableAllKeyView();
    EXPECT_DOUBLE_EQ(key->imageView()->alpha(), 1.0);
    tapCode(KeyCode::KeyPercent);
    EXPECT_EQ(recorder.codes, std::vector<int>{KeyCode::KeyPercent});
}

TEST_F(ZRKeyboardTest, AMissingStripGivesKeysWithoutPictures) {
    KeyboardInfo info = KeyboardTable[25];
    std::snprintf(info.images.path, sizeof info.images.path, "keyImages/none.png");
    show(25);
    keyboard->setKeys(&info);
    keyboard->clearCachedImages();
    keyboard->layoutUI();
    auto* key = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewAtIndex(3));
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->imageForState(ui::kControlStateNormal).isNull());
    EXPECT_FALSE(key->backgroundImageForState(ui::kControlStateNormal).isNull());
}

TEST_F(ZRKeyboardTest, TallBasicKeysCutFiftyFourPointPictures) {
    show(26);
    auto* key = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewHasKeyCode(7).front());
    EXPECT_DOUBLE_EQ(key->frame().height(), 59);
    EXPECT_DOUBLE_EQ(key->imageForState(ui::kControlStateNormal).size().height, 54);
}

TEST_F(ZRKeyboardTest, CopiedDescriptionsAreClampedAndReusedViewsKeepTheirPlace) {
    KeyboardInfo info = KeyboardTable[0];
    info.count = 500;
    info.horizontalSeparators.count = 99;
    show(0);
    keyboard->setKeys(&info);
    EXPECT_EQ(keyboard->keyboardInfo().count, kMaxKeys);
    EXPECT_EQ(keyboard->keyboardInfo().horizontalSeparators.count, kMaxSeparators);
    keyboard->setKeys(&KeyboardTable[0]);
    keyboard->layoutUI();
    EXPECT_EQ(keyboard->laidOutKeyCount(), KeyboardTable[0].count);
    EXPECT_EQ(keyboard->subviews().size(), static_cast<size_t>(KeyboardTable[0].count));
    EXPECT_TRUE(keyboard->keyViewHasKeyCode(12345).empty());
}

TEST_F(ZRKeyboardTest, TypedKeysArriveAsPresses) {
    show(29);  // basic RPN: Return is ENTER
    ASSERT_TRUE(keyboard->becomeFirstResponder());
    host->typeText("12+=");
    host->pressKey(ui::Key::Return);
    host->pressKey(ui::Key::Backspace);
    host->pressKey(ui::Key::Escape);
    host->pressKey(ui::Key::Left);
    host->pressKey(ui::Key::Right);
    EXPECT_EQ(recorder.codes, (std::vector<int>{1, 2, KeyCode::KeyPlus, KeyCode::KeyRpnEnter, KeyCode::KeyRpnEnter,
                                                KeyCode::KeyDelete, KeyCode::KeyClear, KeyCode::KeyCaretLeft,
                                                KeyCode::KeyCaretRight}));
}

TEST_F(ZRKeyboardTest, AKeyClickSoundsOnTouchDown) {
    KeySoundOn = true;
    show(25);
    sounds->clearEvents();
    host->touchDown(centerOf(5));
    host->runPending();
    EXPECT_FALSE(sounds->plays().empty());
    host->touchUp(centerOf(5));
}

TEST_F(ZRKeyboardTest, KeyboardPicturesMatchTheirGoldens) {
    for (auto [record, skin] : {std::pair{26, "Default"}, {1, "Black"}, {11, "Wood"}}) {
        useSkin(skin);
        show(record);
        host->runPending();
        testing_support::expectMatchesGolden(host->snapshot(*keyboard),
                                             std::string("keyboard_") + std::to_string(record) + "_" + skin);
    }
}

namespace {

// True when the two pictures have the same size and pixels.
bool samePixels(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

TEST_F(ZRKeyboardTest, KeysShareTheirCutPicturesAndAPressChangesOnlyTheKeyPressed) {
    show(25, 2);  // basic, standard input, as on the phone
    host->snapshot();
    auto key = [&](int code) { return dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewHasKeyCode(code).front()); };
    ZRKeyboardNormalKey* seven = key(7);
    ZRKeyboardNormalKey* eight = key(8);
    // The digits sit on one cut background, shown by each key without a copy of its own.
    EXPECT_TRUE(seven->showsSharedPicture());
    EXPECT_TRUE(eight->showsSharedPicture());
    EXPECT_TRUE(seven->backgroundImageForState(ui::kControlStateNormal)
                    .sharesPixelsWith(eight->backgroundImageForState(ui::kControlStateNormal)));
    const gfx::Image sevenBefore = host->snapshot(*seven);
    const gfx::Image eightBefore = host->snapshot(*eight);
    host->touchDown(centerOf(7));
    host->snapshot();
    EXPECT_FALSE(samePixels(host->snapshot(*seven), sevenBefore));
    EXPECT_TRUE(samePixels(host->snapshot(*eight), eightBefore));
    host->touchUp(centerOf(7));
    host->snapshot();
    EXPECT_TRUE(samePixels(host->snapshot(*seven), sevenBefore));
    EXPECT_TRUE(seven->showsSharedPicture());
}

// Every page builds its keyboard from the same strips: a second keyboard of
// the same page takes the first one's cut pictures, pixels shared, and a strip
// replaced on disk (a skin written anew) is cut again, never shown stale.
TEST_F(ZRKeyboardTest, KeyboardsOfOnePageShareTheirCutPicturesUntilTheStripChangesOnDisk) {
    namespace fs = std::filesystem;
    const KeyboardInfo& info = KeyboardTable[25];
    foundation::TemporaryFolder skin{"zorvex-strip-skin"};
    const fs::path strip = skin.path() / info.images.path;
    fs::create_directories(strip.parent_path());
    fs::copy_file(fs::path(ResourcePath) / "skins/Default" / info.images.path, strip);
    SkinDictionary->set(SKIN_PATH_KEY, skin.path().string());
    auto face = [&] {
        auto* key = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewHasKeyCode(7).front());
        return key->imageForState(ui::kControlStateNormal);
    };
    show(25);
    const gfx::Image first = face();
    ASSERT_FALSE(first.isNull());
    show(25);
    EXPECT_TRUE(face().sharesPixelsWith(first)) << "the second keyboard cut the strip again";

    // The strip written anew, one colour all over: the key shows it.
    const foundation::Image old = *foundation::Image::decodeFile(strip);
    const gfx::Image plain = gfx::Image::adoptPixels(
        std::vector<uint32_t>(static_cast<std::size_t>(old.pixelWidth()) * old.pixelHeight(), 0xFF204080u),
        old.pixelWidth(), old.pixelHeight());
    ASSERT_TRUE(plain.writePng(strip.string()));
    show(25);
    EXPECT_FALSE(face().sharesPixelsWith(first));
    EXPECT_EQ(face().pixel(1, 1), 0xFF204080u) << "the key still shows the strip as it was before it changed";
    SkinDictionary->set(SKIN_PATH_KEY, std::string());
}

// Every key of every keyboard of the table shows the same pictures whether
// its page had the strips cut ahead on a worker or the layout cut them, and
// the layout takes every cut begun ahead (a cut ahead under another key than
// the layout asks for would be done twice and left unclaimed).
TEST_F(ZRKeyboardTest, PicturesCutAheadAreTheOnesTheLayoutCutsAndAllAreTaken) {
    auto pictures = [&](int record) {
        std::vector<std::tuple<int, int, std::vector<uint8_t>>> shown;
        for (int k = 0; k < KeyboardTable[record].count; ++k) {
            auto* key = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewAtIndex(k));
            if (!key) continue;
            for (const ui::Image& image : {key->imageForState(ui::kControlStateNormal),
                                           key->backgroundImageForState(ui::kControlStateNormal)}) {
                std::vector<uint8_t> pixels;
                if (cairo_surface_t* surface = image.cairoSurface()) {
                    cairo_surface_flush(surface);
                    const uint8_t* data = cairo_image_surface_get_data(surface);
                    const int stride = cairo_image_surface_get_stride(surface);
                    for (int y = 0; y < image.pixelHeight(); ++y)
                        pixels.insert(pixels.end(), data + static_cast<std::size_t>(y) * stride,
                                      data + static_cast<std::size_t>(y) * stride + image.pixelWidth() * 4);
                }
                shown.emplace_back(image.pixelWidth(), image.pixelHeight(), std::move(pixels));
            }
        }
        return shown;
    };
    int recordsCutAhead = 0, picturesCompared = 0;
    for (int record = 0; record < kKeyboardTableCount; ++record) {
        SCOPED_TRACE(record);
        StripPartsCache::shared().clear();
        show(record, 2);
        const auto cutByLayout = pictures(record);

        StripPartsCache::shared().clear();
        keyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, 134, 320, 346));
        keyboard->setKeys(&KeyboardTable[record]);
        keyboard->cutAheadForLayout();
        if (StripPartsCache::shared().cutsUnderWay() > 0) ++recordsCutAhead;
        keyboard->clearCachedImages();
        keyboard->layoutUI();
        EXPECT_EQ(StripPartsCache::shared().cutsUnderWay(), 0u) << "a cut begun ahead was not the one the layout took";
        const auto cutAhead = pictures(record);
        ASSERT_EQ(cutAhead.size(), cutByLayout.size());
        for (std::size_t i = 0; i < cutAhead.size(); ++i) EXPECT_EQ(cutAhead[i], cutByLayout[i]) << "picture " << i;
        picturesCompared += static_cast<int>(cutAhead.size());
    }
    std::cout << "records cut ahead: " << recordsCutAhead << " of " << kKeyboardTableCount
              << ", pictures compared: " << picturesCompared << "\n";
    EXPECT_EQ(recordsCutAhead, kKeyboardTableCount) << "a keyboard had nothing to cut ahead";
    EXPECT_GT(picturesCompared, 0);
}

// The kept pictures stay within their budget, the ones used longest ago going first.
TEST(StripPartsCacheTest, KeepsWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    StripPartsCache cache;
    // A quarter of the budget each: 1024 x (budget / 16 KiB) pixels of 4 bytes.
    const int rows = static_cast<int>(StripPartsCache::kBudgetBytes / 4 / 1024 / 4);
    auto part = [&] { return std::vector<ui::Image>{gfx::Image::adoptPixels(std::vector<uint32_t>(1024u * rows), 1024, rows)}; };
    for (const char* key : {"a", "b", "c", "d"}) cache.store(key, part());
    EXPECT_EQ(cache.bytes(), StripPartsCache::kBudgetBytes);
    ASSERT_TRUE(cache.find("a"));  // now the most recent
    cache.store("e", part());
    EXPECT_TRUE(cache.find("a"));
    EXPECT_FALSE(cache.find("b")) << "the least recently used should have gone";
    EXPECT_TRUE(cache.find("e"));
    EXPECT_LE(cache.bytes(), StripPartsCache::kBudgetBytes);
}

// A cut begun ahead from files that do not load leaves nothing kept, and one
// dropped by a clear is waited for, not left running.
TEST(StripPartsCacheTest, ACutAheadOfMissingFilesFindsNothingAndAClearWaitsForCuts) {
    StripPartsCache cache;
    const std::vector<std::string> files{"/nonexistent/strip.png"};
    const std::vector<gfx::Rect> rects{gfx::Rect(0, 0, 10, 10)};
    cache.cutAhead("missing", files, rects);
    EXPECT_EQ(cache.cutsUnderWay(), 1u);
    EXPECT_FALSE(cache.find("missing"));
    EXPECT_EQ(cache.cutsUnderWay(), 0u);
    cache.cutAhead("dropped", files, rects);
    cache.clear();
    EXPECT_EQ(cache.cutsUnderWay(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

// A pressed key shows its own cell of the skin's pressed strip, cut by the
// test from the strip file itself, for every key of every keyboard of the
// table that the window shows (the pressed pictures are cut at the first
// press, not at layout).
TEST_F(ZRKeyboardTest, APressedKeyShowsItsCellOfThePressedStrip) {
    const auto stripFile = [](const char* path) -> std::optional<foundation::Image> {
        if (auto skin = foundation::Image::imageImmediateLoadWithContentsOfFile(ResourcePath + "/skins/Default/" + path))
            return skin;
        return foundation::Image::imageImmediateLoadWithContentsOfFile(ResourcePath + "/" + path);
    };
    int checked = 0;
    for (int record = 0; record < kKeyboardTableCount; ++record) {
        SCOPED_TRACE(record);
        show(record);
        host->runPending();
        const KeyboardInfo& info = KeyboardTable[record];
        const std::optional<foundation::Image> strip = stripFile(info.highlightedBackgroundImages.path);
        ASSERT_TRUE(strip) << info.highlightedBackgroundImages.path;
        int pressedHere = 0;
        for (int k = 0; k < info.count; ++k) {
            auto* key = dynamic_cast<ZRKeyboardNormalKey*>(keyboard->keyViewAtIndex(k));
            if (!key) continue;  // an option key, or one the grid leaves out
            const ui::Point middle = key->convertPoint(key->bounds().center(), nullptr);
            if (!host->window().bounds().contains(middle)) continue;
            host->touchDown(middle);
            host->advance(0.01);
            ASSERT_TRUE(key->isHighlighted()) << k;
            const gfx::Rect cell = StripRect(info.highlightedBackgroundImages, info.keys[k].backgroundImageIdx,
                                             info.keys[k].xBaseSize, info.keys[k].yBaseSize);
            const std::optional<foundation::Image> expected =
                strip->croppedImage(foundation::Rect{cell.x(), cell.y(), cell.width(), cell.height()});
            ASSERT_TRUE(expected) << k;
            EXPECT_TRUE(samePixels(key->backgroundImageForState(ui::kControlStateHighlighted), ui::imageFrom(*expected)))
                << "key " << k;
            host->touchCancel();
            host->advance(0.01);
            ++pressedHere;
        }
        EXPECT_GT(pressedHere, 0) << "no key of the record pressed";
        checked += pressedHere;
    }
    std::cout << "pressed keys checked: " << checked << "\n";
}

}  // namespace
