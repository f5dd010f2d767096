// The 36 keyboards of the program. Each family shares its grid, its strips
// and its rules for picture and background indexes; the rows below list the
// keys in fill order, "normal/shift" where a key has a second function.
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "keyboard/keyboard_info.h"
#include "keyboard/key_codes.h"

namespace {

// The one-argument constructor is implicit on purpose: a row list can hold a bare 170 beside K(34,
// 35), and the bare code then serves as both normal and shift. There is no default constructor, so
// a fixed-size row must be filled to its last place.
struct K {  // one key of a row list
    int normal;
    int shift;
    int w = 1;
    int h = 1;
    K(int code) : normal(code), shift(code) {}
    K(int n, int s, int w_ = 1, int h_ = 1) : normal(n), shift(s), w(w_), h(h_) {}
};
K sized(int code, int w, int h) { return K(code, code, w, h); }

// Clearing the whole strip first leaves its margin at 0, so StripRect places the cells of these
// strips edge to edge. A path longer than the field is cut and still terminated.
void setStrip(KeyImageStrip& strip, const char* path, int columns, float w, float h) {
    std::memset(&strip, 0, sizeof strip);
    std::snprintf(strip.path, sizeof strip.path, "%s", path);
    strip.numColumn = columns;
    strip.cellWidth = w;
    strip.cellHeight = h;
}

// Zeroing the record sets count to 0, which is where addKey starts to append, and leaves both
// separator lists empty. A family sets only what differs from that.
KeyboardInfo emptyRecord(int columns, float cellW, float cellH, float left, float top) {
    KeyboardInfo info;
    std::memset(&info, 0, sizeof info);
    info.layout = {columns, cellW, cellH, left, top, 0, 0};
    return info;
}

KeyInfo& addKey(KeyboardInfo& info, const K& k, int image, int background) {
    KeyInfo& key = info.keys[info.count++];
    key.normalCode = k.normal;
    key.shiftCode = k.shift;
    key.imageIdx = image;
    key.backgroundImageIdx = background;
    key.xBaseSize = k.w;
    key.yBaseSize = k.h;
    return key;
}

// ---- family A: the six-column keyboards of the LED pages ----
struct FamilyA {
    const char* strip;
    // A row that needs fewer than six entries is closed with X.
    std::array<std::array<K, 6>, 3> upper;
};

// The cell is only 5 points high, so that one grid serves both heights: a key of the upper rows
// spans 10 cells (50 points) when tall and 8 cells (40 points) otherwise. The number block keeps
// 10 cells in both.
KeyboardInfo familyA(const FamilyA& f, bool tall, bool rpn, bool graph) {
    KeyboardInfo info = emptyRecord(6, 53, 5, 1, 0);
    info.horizontalSeparators.count = 1;
    // Counted in cell rows. The number block starts at row 24 (3 x 8) or row 30 (3 x 10), while
    // the third upper row starts at 16 or 20, so this one index puts the gap above the number
    // block at both heights.
    info.horizontalSeparators.indexes[0] = 24;
    info.horizontalSeparators.spaces[0] = 1;
    char path[256];
    std::snprintf(path, sizeof path, "keyImages/%s.png", f.strip);
    setStrip(info.images, path, 6, 53, 5);
    setStrip(info.backgroundImages, "scientific_key_bgr.png", 8, 53, 5);
    setStrip(info.highlightedBackgroundImages, "scientific_key_bgr_press.png", 8, 53, 5);
    const int height = tall ? 10 : 8;
    for (int r = 0; r < 3; ++r) {
        int c = 0;
        for (const K& k : f.upper[r]) {
            if (k.normal < 0) break;
            K key = k;
            key.h = height * k.h;
            // One key row of the picture strip is ten cell rows of six, hence 60. The lower key
            // starts one cell row further down and so cuts its 40 points from the middle of the
            // 50: row 1, column 2 gives 60 + 2 + 6 = 68.
            int image = 60 * r + c + (tall ? 0 : 6);
            int background = tall ? (c == 0 && r == 0 ? 2 : 3) : (c == 0 && r == 0 ? 0 : 1);
            if (k.w == 2) background = tall ? 82 : 80;
            addKey(info, key, image, background);
            // The column advances by the key's width, so the key after a double one takes the
            // picture of its real column: after 217 at column 2, key 51 gets column 4.
            c += k.w;
        }
    }
    // Rows of the number block with their real columns (equals spans two rows).
    const int rows[4][6] = {{27, 7, 8, 9, 16, 17}, {201, 4, 5, 6, 18, 54}, {202, 1, 2, 3, 20, 25},
                            {21, 0, 22, 23, 24, -1}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 6; ++c) {
            int code = rows[r][c];
            if (code < 0) break;
            // The graph pages replace the first column and the equals code. This test comes first,
            // so rpn has no effect on a graph page.
            if (graph) {
                if (code == 27) code = 37;
                else if (code == 201) code = 48;
                else if (code == 202) code = 36;
                else if (code == 21) code = 47;
                else if (code == 25) code = 219;
            } else if (rpn && code == 25) {
                code = 197;
            }
            // Found by position and not by code, since the key here may be 25, 197 or 219. It is
            // 20 cells high and covers the sixth column of the last row, which is why that row
            // ends with -1.
            const bool equals = r == 2 && c == 5;
            K key(code, code, 1, equals ? 20 : 10);
            int background = c == 0 ? 4 : (c == 5 ? 6 : 5);
            if (equals) background = 7;
            addKey(info, key, 180 + 60 * r + c, background);
        }
    }
    return info;
}

// ---- family B: the basic page ----
KeyboardInfo familyB(int mode, bool tall) {
    // Only the layout cell grows on the tall page. The strips below keep their 54-point cells, so
    // both heights use the same pictures.
    KeyboardInfo info = emptyRecord(5, 64, tall ? 59 : 54, 0, 0);
    static const char* const strips[3] = {"keyImages/Basic_String.png", "keyImages/Basic_Standard.png",
                                          "keyImages/Basic_RPN.png"};
    setStrip(info.images, strips[mode], 5, 64, 54);
    setStrip(info.backgroundImages, "Big_key_bgr.png", 6, 64, 54);
    setStrip(info.highlightedBackgroundImages, "Big_key_bgr_press.png", 6, 64, 54);
    // The mode changes codes but never the number or order of keys, because each key's position is
    // also its picture index in the mode's strip. The last row has four keys: the one at the end
    // of the row above is two cells high.
    const std::initializer_list<K> keys = {
        170, 27, 201, 202, 21,
        37, mode == 1 ? 132 : 48, K(50, 244), mode == 2 ? 189 : 51, mode == 2 ? 188 : 52,
        7, 8, 9, 16, 17,
        4, 5, 6, 18, 54,
        1, 2, 3, 20, sized(mode == 2 ? 197 : 25, 1, 2),
        0, 22, 23, 24};
    int position = 0;
    for (const K& k : keys) {
        int background = 3;
        if (position == 0) background = 0;
        else if (position <= 4) background = 1;
        else if (position <= 9) background = 2;
        // These two tests come after the ones by position and override them. Key 17 at position
        // 14, for example, gets 4 instead of the 3 it started with.
        if (k.normal == 17 || k.normal == 54) background = 4;
        if (k.normal == 25 || k.normal == 197) background = 5;
        addKey(info, k, position, background);
        ++position;
    }
    return info;
}

// ---- family C: five-column number pads ----
int telephonePicture(int code) {
    // The indexes follow a strip of six columns: 1, 2, 3 lie at 6 to 8, the next row of digits at
    // 12 to 14. A code without a picture gives -1, so a pad must name the picture of such a key
    // itself.
    switch (code) {
        case 1: return 6; case 2: return 7; case 3: return 8;
        case 4: return 12; case 5: return 13; case 6: return 14;
        case 7: return 18; case 8: return 19; case 9: return 20;
        case 0: return 21; case 23: return 9; case 22: return 15;
        default: return -1;
    }
}

struct PadKey {
    K key;
    int image = -1;  // -1: the telephone pad's picture, background 0
    int background = 0;
};

// The cell height moves only the layout; pictures and backgrounds are always cut from 63 x 47
// cells. The picture strip has six columns although the pad has five, so the picture indexes do
// not follow the key positions.
KeyboardInfo numberPad(float cellH, float left, float top, std::initializer_list<PadKey> keys) {
    KeyboardInfo info = emptyRecord(5, 63, cellH, left, top);
    setStrip(info.images, "keyImages/number_keyboard.png", 6, 63, 47);
    setStrip(info.backgroundImages, "5_col_key_bgr.png", 5, 63, 47);
    setStrip(info.highlightedBackgroundImages, "5_col_key_bgr_press.png", 5, 63, 47);
    for (const PadKey& p : keys) {
        // Picture 0 is a real picture, so only a negative index asks for the telephone one. In
        // that case the background given in the list is not used.
        if (p.image < 0) addKey(info, p.key, telephonePicture(p.key.normal), 0);
        else addKey(info, p.key, p.image, p.background);
    }
    return info;
}

KeyboardInfo unitConverterPad() {
    KeyboardInfo info = emptyRecord(5, 63, 45, 3, 0);
    setStrip(info.images, "keyImages/Number_keyboard_Unitconverter.png", 5, 63, 47);
    setStrip(info.backgroundImages, "5_col_key_bgr.png", 4, 63, 47);
    setStrip(info.highlightedBackgroundImages, "5_col_key_bgr_press.png", 4, 63, 47);
    // Four full rows of five single keys, so the index in this list is at once the position and
    // the picture.
    const int codes[20] = {7, 8, 9, 16, 17, 4, 5, 6, 18, 54, 1, 2, 3, 20, 45, 0, 22, 23, 24, 25};
    for (int i = 0; i < 20; ++i) {
        const int code = codes[i];
        int background = 0;
        if (code == 17 || code == 54) background = 1;
        if (code == 45 || code == 25) background = 2;
        addKey(info, K(code), i, background);
    }
    return info;
}

// ---- family D: six-column pads with 53 x 50 cells ----
struct DKey {
    K key;
    int image;
    int background;
};

// The list may be empty: the formula pads take the strips and grid from here and add their keys
// afterwards. Pictures are given by hand because a key that spans several cells also covers
// several pictures.
KeyboardInfo familyD(const char* strip, std::initializer_list<DKey> keys) {
    KeyboardInfo info = emptyRecord(6, 53, 50, 1, 0);
    setStrip(info.images, strip, 6, 53, 50);
    setStrip(info.backgroundImages, "scientific_key_bgr.png", 8, 53, 50);
    setStrip(info.highlightedBackgroundImages, "scientific_key_bgr_press.png", 8, 53, 50);
    for (const DKey& d : keys) addKey(info, d.key, d.image, d.background);
    return info;
}

KeyboardInfo formulaFunctionPad() {
    const int codes[24] = {61, 62, 63, 58, 59, 60, 70, 71, 72, 67, 68, 69,
                           34, 35, 36, 37, 66, 216, 45, 46, 47, 48, 132, 233};
    KeyboardInfo info = familyD("keyImages/formula_fx_key_images.png", {});
    // The function cap of the scientific pads (3), made for the function
    // faces' light labels: on the light digit cap they could not be read.
    for (int i = 0; i < 24; ++i) addKey(info, K(codes[i]), i, 3);
    return info;
}

// It must be defined above the families that use it, because objects in one file are initialised
// in the order they are written.
const K X = K(-1);  // ends a short row

const FamilyA kScientificString = {
    "SCIENTIFIC_STRING_ARTHMETIC",
    {{{170, 235, 29, 31, 39, K(50, 244)},
      {K(34, 35), K(45, 46), K(36, 47), K(37, 48), K(41, 42), K(28, 132)},
      {175, 233, 40, 245, 51, 52}}}};
const FamilyA kScientificStringTrig = {
    "SCIENTIFIC_STRING_Trig",
    {{{170, 236, 29, K(58, 67), K(59, 68), K(60, 69)},
      {K(61, 70), K(62, 71), K(63, 72), K(64, 73), K(65, 74), K(66, 132)},
      {175, 233, 40, 245, 51, 52}}}};
const FamilyA kScientificStandard = {
    "SCIENTIFIC_Standard_ARTHMETIC",
    {{{170, 235, 29, 132, 39, K(50, 244)},
      {K(34, 35), K(45, 46), K(36, 47), K(37, 48), K(41, 42), 200},
      {175, 44, K(88, 95), K(32, 43), 51, 52}}}};
// Code 200 sits on the shift of 44 here, since the place it has on the arithmetic page is taken by
// K(66, 132).
const FamilyA kScientificStandardTrig = {
    "SCIENTIFIC_Standard_Trig",
    {{{170, 236, 29, K(58, 67), K(59, 68), K(60, 69)},
      {K(61, 70), K(62, 71), K(63, 72), K(64, 73), K(65, 74), K(66, 132)},
      {175, K(44, 200), K(88, 95), K(32, 43), 51, 52}}}};
// The first two rows match kScientificStandard and only the last differs. The equals code is
// exchanged by familyA through its rpn argument.
const FamilyA kScientificRpn = {
    "SCIENTIFIC_RPN_ARTHMETIC",
    {{{170, 235, 29, 132, 39, K(50, 244)},
      {K(34, 35), K(45, 46), K(36, 47), K(37, 48), K(41, 42), 200},
      {175, 233, 237, 192, 189, 188}}}};
const FamilyA kScientificRpnTrig = {
    "SCIENTIFIC_RPN_Trig",
    {{{170, 236, 29, K(58, 67), K(59, 68), K(60, 69)},
      {K(61, 70), K(62, 71), K(63, 72), K(64, 73), K(65, 74), K(66, 132)},
      {175, 233, 237, 192, 189, 188}}}};
const FamilyA kStatistics = {
    "Statistics",
    {{{170, 29, 164, 87, 39, 45},
      {K(89, 96), K(90, 97), K(91, 98), K(92, 99), K(93, 100), 28},
      {K(94, 101), K(88, 95), 234, 245, 51, 52}}}};
// The codes 36, 37, 47 and 48 are absent from these rows because familyA puts them in the first
// column of the number block when graph is set.
const FamilyA kGraph = {
    "Graph",
    {{{170, 29, 132, K(58, 67), K(59, 68), K(60, 69)},
      {K(61, 70), K(62, 71), K(63, 72), K(64, 73), K(65, 74), K(66, 216)},
      {K(34, 35), 46, 40, 245, 51, 52}}}};
// Key 217 is two columns wide, so five entries fill the six columns and X ends the row.
const FamilyA kBaseConversion = {
    "BaseConversion",
    {{{170, 29, K(217, 217, 2, 1), 51, 52, X},
      {K(76, 79), K(77, 80), K(85, 78), K(44, 86), K(83, 84), K(81, 82)},
      {10, 11, 12, 13, 14, 15}}}};
// The same keys as kBaseConversion, but codes 10 to 15 also carry a shift function.
const FamilyA kBaseConversionStandard = {
    "BaseConversion_Standard",
    {{{170, 29, K(217, 217, 2, 1), 51, 52, X},
      {K(76, 79), K(77, 80), K(85, 78), K(44, 86), K(83, 84), K(81, 82)},
      {K(10, 223), K(11, 223), K(12, 221), K(13, 222), K(14, 226), K(15, 225)}}}};
const FamilyA kFinance = {
    "Finance",
    {{{170, 167, 168, 169, 112, 113}, {114, 115, 116, 117, 118, 198}, {199, 119, 50, 245, 51, 52}}}};

// Record r of the table, made from its family's rows.
KeyboardInfo buildRecord(int r) {
    // The order must agree with ScientificKeyboardRecord: input mode first, then arithmetic before
    // trigonometric page. Each entry serves two records, the odd one being tall: record 7 is entry
    // 3, kScientificStandardTrig, tall.
    static const FamilyA* const scientific[6] = {&kScientificString, &kScientificStringTrig, &kScientificStandard,
                                                 &kScientificStandardTrig, &kScientificRpn, &kScientificRpnTrig};
    if (r < 12) return familyA(*scientific[r / 2], r % 2 == 1, r >= 8, false);
    // The inverse of BasicKeyboardRecord: record 28 gives (28 - 25) / 2 = 1 as the mode, and the
    // odd remainder makes it tall.
    if (r >= 25 && r <= 30) return familyB((r - 25) / 2, (r - 25) % 2 == 1);
    switch (r) {
        case 12: return familyA(kStatistics, false, false, false);
        case 13: return familyA(kStatistics, true, false, false);
        case 14:
            return numberPad(47, 0, 0,
                             {{K(161), 26, 5}, {K(218), 100, 5}, {sized(220, 2, 1), 2, 6}, {sized(17, 1, 2), 16, 4},
                              {K(1)}, {K(2)}, {K(3)}, {K(23)},
                              {K(4)}, {K(5)}, {K(6)}, {K(22)}, {sized(54, 1, 2), 4, 4},
                              {K(7)}, {K(8)}, {K(9)}, {K(0)}});
        case 15: return familyA(kGraph, false, false, true);
        case 16: return familyA(kGraph, true, false, true);
        case 17:
            return numberPad(47, 3, 2,
                             {{sized(227, 2, 1), 50, 11}, {sized(211, 2, 1), 50, 11}, {sized(54, 1, 2), 4, 4},
                              {K(1)}, {K(2)}, {K(3)}, {K(23)},
                              {K(4)}, {K(5)}, {K(6)}, {K(22)}, {sized(218, 1, 2), 17, 4},
                              {K(7)}, {K(8)}, {K(9)}, {K(0)}});
        case 18: return familyA(kBaseConversion, false, false, false);
        case 19: return familyA(kBaseConversion, true, false, false);
        case 20: return familyA(kBaseConversionStandard, false, false, false);
        case 21: return familyA(kBaseConversionStandard, true, false, false);
        case 22: return familyA(kFinance, false, false, false);
        case 23: return familyA(kFinance, true, false, false);
        case 24:
            return numberPad(46, 0, 0,
                             {{K(1)}, {K(2)}, {K(3)}, {K(23)}, {K(17), 27, 10},
                              {K(4)}, {K(5)}, {K(6)}, {K(22)}, {sized(231, 1, 2), 5, 4},
                              {K(7)}, {K(8)}, {K(9)}, {K(0)}});
        case 31:
            // Picture indexes skip the cells that larger keys cover. The double key at 4 is
            // followed by 6, and the last row starts at 19 because 18 is the lower half of the
            // two-high key at 12.
            return familyD("keyImages/Equation_Solver_text.png",
                           {{K(170), 0, 2}, {K(7), 1, 5}, {K(8), 2, 5}, {K(9), 3, 5}, {sized(161, 2, 1), 4, 17},
                            {K(16), 6, 5}, {K(4), 7, 5}, {K(5), 8, 5}, {K(6), 9, 5}, {sized(17, 2, 1), 10, 17},
                            {sized(57, 1, 2), 12, 16}, {K(1), 13, 5}, {K(2), 14, 5}, {K(3), 15, 5},
                            {sized(54, 2, 1), 16, 17},
                            {K(0), 19, 5}, {K(22), 20, 5}, {K(23), 21, 5}, {sized(25, 2, 1), 22, 19}});
        case 32:
            return numberPad(47, 3, 2,
                             {{K(1)}, {K(2)}, {K(3)}, {K(55), 0, 0}, {K(17), 27, 10},
                              {K(4)}, {K(5)}, {K(6)}, {K(56), 1, 0}, {K(54), 28, 10},
                              {K(7)}, {K(8)}, {K(9)}, {K(0)}, {K(218), 24, 10}});
        case 33: return unitConverterPad();
        case 34: {
            // Formula calculator, number keys: pictures 0 to 16 in order, then 18 to 23.
            const int codes[23] = {7, 8, 9, 30, 54, 17, 4, 5, 6, 51, 52, 25, 1, 2, 3, 20, 18,
                                   0, 22, 23, 24, 16, 229};
            KeyboardInfo info = familyD("keyImages/formula_key_images.png", {});
            for (int i = 0; i < 23; ++i) {
                const int code = codes[i];
                int background = 5;
                if (code == 30 || code == 54 || code == 17) background = 13;
                if (code == 25) background = 7;
                if (code == 229) background = 4;
                // Key 25 is two cells high at position 11, the end of the second row, and its
                // lower half covers picture 17. From position 17 on, each key therefore takes the
                // picture one further.
                addKey(info, code == 25 ? sized(25, 1, 2) : K(code), i < 17 ? i : i + 1, background);
            }
            return info;
        }
        case 35: return formulaFunctionPad();
    }
    // Reached only by a number outside 0 to 35: a record with no columns and no keys.
    return emptyRecord(0, 0, 0, 0, 0);
}

// A record is made the first time it is asked for: the whole table is some
// 330 KB, and a start shows one keyboard. Until then the storage is zero
// pages the process never touches.
struct Record {
    std::once_flag made;
    // Filled inside call_once, so it must be read only through KeyboardRecords::operator[].
    KeyboardInfo info;
};
std::array<Record, kKeyboardTableCount> records;

}  // namespace

// A negative number turns into a huge index, so at() throws for it just as for one past the end.
// The returned reference stays valid, since the records live in static storage and are not
// rebuilt.
const KeyboardInfo& KeyboardRecords::operator[](int record) const {
    Record& r = records.at(static_cast<size_t>(record));
    // Threads that ask for the same record together wait for a single build. Should the build
    // throw, the flag stays unset and the next request tries again.
    std::call_once(r.made, [&] { r.info = buildRecord(record); });
    return r.info;
}

const KeyboardRecords KeyboardTable;

// Four records per input mode, in the order buildRecord expects: mode 2, trigonometric and tall
// gives 8 + 2 + 1 = 11.
int ScientificKeyboardRecord(int inputMode, bool trigPage, bool tall) {
    return 4 * inputMode + (trigPage ? 2 : 0) + (tall ? 1 : 0);
}

int BasicKeyboardRecord(int inputMode, bool tall) { return 25 + 2 * inputMode + (tall ? 1 : 0); }

// Each cell has the margin on both sides, so cells repeat at cellWidth + 2m, and an area of
// several cells includes the margins between them but not the outer ones. With six columns of 53 x
// 5 and no margin, index 68 starts at column 2, row 11: x 106, y 55.
gfx::Rect StripRect(const KeyImageStrip& strip, int index, int w, int h) {
    const int columns = strip.numColumn < 1 ? 1 : strip.numColumn;
    const double m = strip.margin;
    const double x = m + (index % columns) * (strip.cellWidth + 2 * m);
    const double y = m + (index / columns) * (strip.cellHeight + 2 * m);
    return gfx::Rect(x, y, w * strip.cellWidth + (2 * w - 2) * m, h * strip.cellHeight + (2 * h - 2) * m);
}

gfx::Rect KeyFrameForCell(const KeyboardInfo& info, int cell, int w, int h) {
    const KeyboardLayout& l = info.layout;
    // A record without columns is treated as having one, which keeps the division below valid.
    const int columns = l.numColumn < 1 ? 1 : l.numColumn;
    const int r = cell / columns, c = cell % columns;
    double x = l.leftMargin + l.columnSpace + c * (l.cellWidth + 2 * l.columnSpace);
    double y = l.topMargin + l.rowSpace + r * (l.cellHeight + 2 * l.rowSpace);
    const KeySeparators& hs = info.horizontalSeparators;
    // The loop stops at the first separator beyond the cell, so the indexes must ascend. The
    // spaces add up: on a low family A keyboard, cell 144 is row 24 and starts at 24 x 5 + 1 =
    // 121.
    for (int i = 0; i < hs.count && i < kMaxSeparators && r >= hs.indexes[i]; ++i) y += hs.spaces[i];
    const KeySeparators& vs = info.verticalSeparators;
    for (int i = 0; i < vs.count && i < kMaxSeparators && c >= vs.indexes[i]; ++i) x += vs.spaces[i];
    // The size counts cells and the spaces between them only. A separator moves a key that starts
    // at or after it but does not enlarge one that spans it.
    return gfx::Rect(x, y, w * l.cellWidth + (2 * w - 2) * l.columnSpace,
                     h * l.cellHeight + (2 * h - 2) * l.rowSpace);
}
