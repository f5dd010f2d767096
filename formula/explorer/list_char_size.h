// The names of the module's lists (the formula list, favourites, history and
// the explorer's rows) as they are laid out: the size of one character in the
// module's list font, the walk that places a name's characters line by line,
// and the one row height every list takes from a name's measured height.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "ui/types.h"

// The start-up table's size for the frequent characters
// (kFormulaCharSizeAlphabet); any other is measured in the list font each
// time it is met.
ui::Size ListCharSize(char32_t c);

// Places the characters as they are drawn, wrapping at `wrapWidth`: a
// character that would end past the wrap width starts the next line (so a
// word wider than a whole line breaks inside, on as many lines as it needs),
// and after a blank, a word that would cross the line's end starts the next
// line. `place` gets each character's index and its box (x and y from the
// text's top left). Returns the number of lines, so a row's height is
// measured by the very walk that draws it.
int PlaceListCharacters(const std::u32string& chars, double wrapWidth,
                        const std::function<void(std::size_t, const ui::Rect&)>& place);

// The size of a name wrapped at `wrapWidth`: the widest line that was broken
// off at a blank, or the only line's width (whole points; the last line never
// counts towards the width); the lines the walk above draws times the height
// of the last character.
ui::Size ListTextSize(std::string_view text, double wrapWidth);

// Whether the measure above broke a line off at a blank (its width is then
// that of the widest such line).
bool ListTextWrapsAtBlank(std::string_view text, double wrapWidth);

// The height of a list row for a name of that measured height: at least 40,
// a taller name gets 20 more, so a second line's descenders keep clear of the
// row's separator. Whole points: a row that ended at a fraction would start
// every row below it between pixels, leaving faint seams.
double ListRowHeight(double textHeight);
