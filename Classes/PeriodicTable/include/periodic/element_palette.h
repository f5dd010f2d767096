// The ten tile colours of the periodic table, by colour index: the category
// names in order (index 8, the noble gases, also stands for "n/a"). Light
// enough for black text, and far enough apart to tell neighbours in the
// grid. tools/resgen draws the tile and legend pictures from this table; the
// module paints a flat tile in the same colour when a picture is unreadable.
#pragma once

#include <array>
#include <cstdint>

struct ElementPaletteColor {
    std::uint8_t red, green, blue;
};

inline constexpr std::array<ElementPaletteColor, 10> kElementPalette{{
    {0xFF, 0x8F, 0x87},  // 0 Alkali Metal: coral
    {0xFF, 0xC0, 0x6A},  // 1 Alkali Earth Metal: apricot
    {0xF4, 0xA6, 0xD7},  // 2 Lanthanide: pink
    {0xC4, 0xA8, 0xF4},  // 3 Actinide: lavender
    {0xFF, 0xE6, 0x7A},  // 4 Transition Metal: butter yellow
    {0x9F, 0xC9, 0xF2},  // 5 Metal: sky blue
    {0x7E, 0xD8, 0xC8},  // 6 Metalloid: teal
    {0xC9, 0xEB, 0x6E},  // 7 Halogen: lime
    {0xCF, 0xD3, 0xDA},  // 8 Noble Gas and n/a: pale grey
    {0xE8, 0xC8, 0x9E},  // 9 Nonmetal: sand
}};
