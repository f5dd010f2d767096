// The keyboard table as data, and the skin strips the generator drew from it:
// every record lays out inside its frame without overlaps, every cut lies
// inside its strip, and every face and cap is really there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/image.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard_test_support.h"
#include "shell/settings_store.h"

namespace {

const char* const kSkins[] = {"Default", "Black", "Leather", "Wood"};

struct Placed {
    int key;
    gfx::Rect frame;
};

std::vector<Placed> place(const KeyboardInfo& info) {
    std::vector<Placed> out;
    PlaceKeysOnGrid(info, [&](int k, int cell) {
        out.push_back({k, KeyFrameForCell(info, cell, info.keys[k].xBaseSize, info.keys[k].yBaseSize)});
    });
    return out;
}

foundation::Image load(const std::string& skin, const std::string& path) {
    static std::map<std::string, foundation::Image> decoded;  // the strips are large; decode each once
    const std::string key = skin + "/" + path;
    if (auto it = decoded.find(key); it != decoded.end()) return it->second;
    auto image = foundation::Image::imageImmediateLoadWithContentsOfFile(
        ResourcePath + "/skins/" + skin + "/" + path, foundation::ScreenMetrics{});
    EXPECT_TRUE(image) << skin << "/" << path;
    if (image) decoded[key] = *image;
    return image ? *image : foundation::Image();
}

foundation::Rect fr(const gfx::Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

int inkPixels(const foundation::Image& image) {
    int n = 0;
    for (auto p : image.pixels())
        if ((p >> 24) > 40) ++n;
    return n;
}

}  // namespace

TEST(KeyboardTable, RecordChoiceFollowsModePageAndScreen) {
    EXPECT_EQ(ScientificKeyboardRecord(2, true, true), 11);
    EXPECT_EQ(ScientificKeyboardRecord(0, false, false), 0);
    EXPECT_EQ(BasicKeyboardRecord(1, false), 27);
    EXPECT_EQ(BasicKeyboardRecord(2, true), 30);
    // The RPN keyboards evaluate with ENTER, the graph's with its draw key.
    auto hasCode = [](int record, int code) {
        const KeyboardInfo& info = KeyboardTable[record];
        for (int k = 0; k < info.count; ++k)
            if (info.keys[k].normalCode == code) return true;
        return false;
    };
    for (int r : {8, 9, 10, 11, 29, 30}) {
        EXPECT_TRUE(hasCode(r, KeyCode::KeyRpnEnter)) << r;
        EXPECT_FALSE(hasCode(r, KeyCode::KeyEquals)) << r;
    }
    EXPECT_TRUE(hasCode(15, KeyCode::KeyDrawGraph));
    EXPECT_TRUE(hasCode(11, KeyCode::KeyShift));
}

TEST(KeyboardTable, EveryRecordLaysOutWithoutOverlapsInsideItsFrame) {
    for (int r = 0; r < kKeyboardTableCount; ++r) {
        const KeyboardInfo& info = KeyboardTable[r];
        const auto placed = place(info);
        ASSERT_EQ(static_cast<int>(placed.size()), info.count) << "record " << r;
        EXPECT_LE(info.count, kMaxKeys);
        for (size_t a = 0; a < placed.size(); ++a) {
            // Every keyboard fits the 320-point screen width and the height
            // under the LED display (at most 568 - 20 - 190 points).
            EXPECT_GE(placed[a].frame.x(), 0) << r;
            EXPECT_LE(placed[a].frame.maxX(), 320.5) << "record " << r << " key " << a;
            EXPECT_LE(placed[a].frame.maxY(), 358) << "record " << r << " key " << a;
            for (size_t b = a + 1; b < placed.size(); ++b)
                EXPECT_FALSE(placed[a].frame.intersects(placed[b].frame)) << "record " << r << " keys " << a << ", " << b;
        }
    }
}

TEST(KeyboardTable, NumberBlockStartsUnderTheSeparator) {
    for (auto [record, y] : {std::pair{0, 121.0}, {1, 151.0}, {9, 151.0}, {12, 121.0}}) {
        const auto placed = place(KeyboardTable[record]);
        ASSERT_GT(placed.size(), 18u);
        EXPECT_DOUBLE_EQ(placed[18].frame.y(), y) << record;  // the first key of the number block
    }
    // A wide key pushes the next key two columns on; a tall equals key makes
    // the next row skip its column.
    const auto basic = place(KeyboardTable[25]);
    EXPECT_DOUBLE_EQ(basic[24].frame.height(), 108);
    EXPECT_DOUBLE_EQ(basic[28].frame.x(), 192);  // "+" in column 3 of the last row
    const auto base = place(KeyboardTable[18]);
    EXPECT_DOUBLE_EQ(base[3].frame.x(), 1 + 4 * 53);  // "(" after the two-cell mode key
}

TEST(KeyboardGrid, RefusesAGridWithoutColumnsAndKeepsOnlyWhatFits) {
    KeyboardInfo info = KeyboardTable[25];
    info.layout.numColumn = 0;
    EXPECT_EQ(PlaceKeysOnGrid(info, [](int, int) {}), 0);
    // 70 keys of 1 x 10 cells in 6 columns need 120 rows of cells: more
    // than the 576-cell grid holds, so the layout stops at the last full row.
    KeyboardInfo tall = KeyboardTable[0];
    tall.count = 200;  // clamped to 70
    for (int k = 0; k < kMaxKeys; ++k) tall.keys[k] = {5, 5, 0, 0, 1, 10, 0, 0, {}, {}};
    int last = -1;
    const int placed = PlaceKeysOnGrid(tall, [&](int, int cell) { last = cell; });
    EXPECT_EQ(placed, 54);  // 9 bands of 6 keys, 10 rows each, in 96 rows
    EXPECT_LT(last, kKeyboardGridCells);
}

class KeyStripTest : public KeyboardTest {};

TEST_F(KeyStripTest, EveryCutLiesInsideItsStripInEverySkin) {
    for (const char* skin : kSkins) {
        std::map<std::string, foundation::Image> strips;
        for (int r = 0; r < kKeyboardTableCount; ++r) {
            const KeyboardInfo& info = KeyboardTable[r];
            for (const KeyImageStrip* strip : {&info.images, &info.backgroundImages, &info.highlightedBackgroundImages}) {
                if (!strips.count(strip->path)) strips[strip->path] = load(skin, strip->path);
            }
            const foundation::Image& pictures = strips[info.images.path];
            const foundation::Image& caps = strips[info.backgroundImages.path];
            for (const Placed& p : place(info)) {
                const KeyInfo& key = info.keys[p.key];
                const gfx::Rect face = StripRect(info.images, key.imageIdx, key.xBaseSize, key.yBaseSize);
                EXPECT_LE(face.maxX(), pictures.pointWidth()) << skin << " record " << r;
                EXPECT_LE(face.maxY(), pictures.pointHeight() / 2) << skin << " record " << r;
                const gfx::Rect cap = StripRect(info.backgroundImages, key.backgroundImageIdx, key.xBaseSize, key.yBaseSize);
                EXPECT_LE(cap.maxX(), caps.pointWidth()) << skin << " record " << r;
                EXPECT_LE(cap.maxY(), caps.pointHeight()) << skin << " record " << r;
            }
        }
    }
}

// Every face has ink in each of its cuts (short and tall records both), no
// ink lies outside the cells the records cut, different codes look
// different, and the shift half repeats a face exactly where the codes agree.
TEST_F(KeyStripTest, FacesSitInTheirCutsAndTellTheCodesApart) {
    for (const char* skin : kSkins) {
        std::map<std::string, foundation::Image> strips;
        std::map<std::string, std::vector<gfx::Rect>> cutsOfStrip;
        std::map<int, std::vector<uint32_t>> faceOfCode;  // tall or pad cut, normal half
        for (int r = 0; r < kKeyboardTableCount; ++r) {
            const KeyboardInfo& info = KeyboardTable[r];
            if (!strips.count(info.images.path)) strips[info.images.path] = load(skin, info.images.path);
            const foundation::Image& strip = strips[info.images.path];
            const double half = strip.pointHeight() / 2;
            for (const Placed& p : place(info)) {
                const KeyInfo& key = info.keys[p.key];
                const gfx::Rect rect = StripRect(info.images, key.imageIdx, key.xBaseSize, key.yBaseSize);
                cutsOfStrip[info.images.path].push_back(rect);
                cutsOfStrip[info.images.path].push_back(rect.offsetBy(0, half));
                auto normal = strip.croppedImage(fr(rect));
                auto shift = strip.croppedImage(fr(rect.offsetBy(0, half)));
                ASSERT_TRUE(normal && shift);
                EXPECT_GT(inkPixels(*normal), 8) << skin << " record " << r << " code " << key.normalCode;
                EXPECT_GT(inkPixels(*shift), 8) << skin << " record " << r << " shift " << key.shiftCode;
                if (key.shiftCode == key.normalCode)
                    EXPECT_EQ(normal->pixels(), shift->pixels()) << skin << " record " << r << " code " << key.normalCode;
                else
                    EXPECT_NE(normal->pixels(), shift->pixels()) << skin << " record " << r << " code " << key.normalCode;
                // Compare faces of the same cut size: the 53 x 50 and pad cells.
                if (key.xBaseSize == 1 && (rect.height() == 50 || (r >= 25 && r <= 30 && key.yBaseSize == 1)))
                    faceOfCode.try_emplace(key.normalCode + 1000 * (r >= 25 && r <= 30), normal->pixels());
            }
        }
        std::set<std::vector<uint32_t>> seen;
        for (const auto& [code, pixels] : faceOfCode)
            EXPECT_TRUE(seen.insert(pixels).second) << skin << ": code " << code % 1000 << " repeats another face";
        // Nothing is drawn outside the cut cells.
        for (const auto& [path, strip] : strips) {
            const auto& cuts = cutsOfStrip[path];
            const double s = strip.scale();
            const int w = strip.pixelWidth(), h = strip.pixelHeight();
            std::vector<char> inside(static_cast<size_t>(w) * h, 0);
            for (const auto& c : cuts)
                for (int y = std::max(0, int(c.y() * s)); y < std::min(h, int(c.maxY() * s)); ++y)
                    for (int x = std::max(0, int(c.x() * s)); x < std::min(w, int(c.maxX() * s)); ++x)
                        inside[static_cast<size_t>(y) * w + x] = 1;
            int stray = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (!inside[static_cast<size_t>(y) * w + x] && (strip.pixel(x, y) >> 24) != 0) ++stray;
            EXPECT_EQ(stray, 0) << skin << "/" << path;
        }
    }
}

TEST_F(KeyStripTest, EveryBackgroundCutIsAShadedCapWithAPressedLook) {
    for (const char* skin : kSkins) {
        for (int r = 0; r < kKeyboardTableCount; ++r) {
            const KeyboardInfo& info = KeyboardTable[r];
            const foundation::Image up = load(skin, info.backgroundImages.path);
            const foundation::Image down = load(skin, info.highlightedBackgroundImages.path);
            std::map<int, gfx::Rect> fixed;
            for (const Placed& p : place(info)) {
                const KeyInfo& key = info.keys[p.key];
                fixed.try_emplace(key.backgroundImageIdx,
                                  StripRect(info.backgroundImages, key.backgroundImageIdx, key.xBaseSize, key.yBaseSize));
            }
            for (const auto& [index, rect] : fixed) {
                auto cap = up.croppedImage(fr(rect));
                auto pressed = down.croppedImage(fr(rect));
                ASSERT_TRUE(cap && pressed);
                const int w = cap->pixelWidth(), hgt = cap->pixelHeight();
                EXPECT_NE(cap->pixel(0, 0), cap->pixel(w / 2, hgt / 2)) << skin << " record " << r << " index " << index;
                EXPECT_GT(cap->pixel(w / 2, hgt / 2) >> 24, 200u) << skin << " record " << r << " index " << index;
                EXPECT_NE(cap->pixels(), pressed->pixels()) << skin << " record " << r << " index " << index;
            }
        }
    }
}
