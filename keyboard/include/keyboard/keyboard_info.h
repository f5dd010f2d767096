// A keyboard is data: a fixed-size KeyboardInfo says how the grid is laid
// out, which skin strips hold the key pictures and which keys fill the grid
// in reading order. KeyboardTable holds every keyboard of the program;
// changing a keyboard means changing that data, not code.
//
//   keyboard->setKeys(&KeyboardTable[ScientificKeyboardRecord(mode, trig, tall)]);
//   keyboard->clearCachedImages();
//   keyboard->layoutUI();
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

inline constexpr int kMaxKeys = 70;
inline constexpr int kMaxSeparators = 10;
inline constexpr int kMaxOptions = 10;
inline constexpr int kKeyboardGridCells = 576;
inline constexpr int kKeyboardTableCount = 36;

struct KeyboardLayout {
    int32_t numColumn;
    float cellWidth;
    float cellHeight;
    float leftMargin;
    float topMargin;
    float columnSpace;
    float rowSpace;
};

struct KeySeparators {
    int32_t count;
    int32_t indexes[kMaxSeparators];
    float spaces[kMaxSeparators];
};

struct KeyImageStrip {
    char path[256];
    int32_t numColumn;
    float cellWidth;
    float cellHeight;
    float margin;
};

struct KeyInfo {
    int32_t normalCode;
    int32_t shiftCode;
    int32_t imageIdx;
    int32_t backgroundImageIdx;
    int32_t xBaseSize;
    int32_t yBaseSize;
    int32_t type;  // 0 normal key, 1 option key
    int32_t optionCount;
    int32_t options[kMaxOptions];
    int32_t optionImageIdx[kMaxOptions];
};

struct KeyboardInfo {
    KeyboardLayout layout;
    KeySeparators horizontalSeparators;
    KeySeparators verticalSeparators;
    KeyImageStrip images;
    KeyImageStrip backgroundImages;
    KeyImageStrip highlightedBackgroundImages;
    KeyImageStrip optionImages;
    char isSameSizeSingleLineKeyImageList;
    int32_t count;
    KeyInfo keys[kMaxKeys];
};

// Records 0 to 35, each made when first asked for.
class KeyboardRecords {
public:
    const KeyboardInfo& operator[](int record) const;
};
extern const KeyboardRecords KeyboardTable;

// ---- which record a page shows ----
// Scientific page: 4 x input mode + 2 on the trigonometric key page + 1 tall.
int ScientificKeyboardRecord(int inputMode, bool trigPage, bool tall);
// Basic page: 25 + 2 x input mode + 1 tall.
int BasicKeyboardRecord(int inputMode, bool tall);

// ---- geometry shared by the keyboard view and the strip generator ----
// The rectangle a strip cell index cuts for a key of w x h cells.
gfx::Rect StripRect(const KeyImageStrip& strip, int index, int w, int h);
// The key's frame in the keyboard for grid cell `cell` (separators added).
gfx::Rect KeyFrameForCell(const KeyboardInfo& info, int cell, int w, int h);

// Places the keys in order, each in the first free grid cell; calls
// place(keyIndex, cell) for every key that fits in the 576-cell grid and
// stops at the first that does not. A numColumn below 1 places nothing.
// Returns how many keys were placed.
template <class Place>
int PlaceKeysOnGrid(const KeyboardInfo& info, Place&& place) {
    const int columns = info.layout.numColumn;
    if (columns < 1) return 0;
    bool used[kKeyboardGridCells] = {};
    int cursor = 0;
    int placed = 0;
    const int count = info.count < 0 ? 0 : (info.count > kMaxKeys ? kMaxKeys : info.count);
    for (int k = 0; k < count; ++k) {
        const KeyInfo& key = info.keys[k];
        while (cursor < kKeyboardGridCells && used[cursor]) ++cursor;
        if (cursor >= kKeyboardGridCells) break;
        const int w = key.xBaseSize < 1 ? 1 : key.xBaseSize;
        const int h = key.yBaseSize < 1 ? 1 : key.yBaseSize;
        const int row = cursor / columns, column = cursor % columns;
        // A key reaching past the last column or the last grid row does not fit.
        if (column + w > columns || (row + h) * columns > kKeyboardGridCells) break;
        for (int b = 0; b < h; ++b)
            for (int a = 0; a < w; ++a) used[cursor + a + b * columns] = true;
        place(k, cursor);
        ++placed;
    }
    return placed;
}
