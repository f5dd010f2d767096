// The names of the module's lists (the formula list, favourites, history and
// the explorer's rows) as they are laid out: the size of one character in the
// module's list font, the walk that places a name's characters line by line,
// and the one row height every list takes from a name's measured height.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/types.h"

// The start-up table's size for the frequent characters
// (kFormulaCharSizeAlphabet); any other is measured in the list font each
// time it is met.
ui::Size ListCharSize(char32_t c);

// One line of a name as the list lays it out: the characters [begin, end),
// and whether a hyphen is drawn after them (the line ends inside a word).
struct ListLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool hyphen = false;
};

// The lines of a name wrapped at `wrapWidth`. A character that would end
// past the wrap width starts the next line, and after a blank, a word that
// would cross the line's end starts the next line. A word wider than what
// is left of its line breaks as the screens' other texts break one: after a
// hyphen it holds (adding nothing), else at the last hyphenation point of the
// interface language whose part fits with a hyphen after it, else after as
// many characters as fit with a hyphen (two at least); a hyphen is drawn
// where the word breaks.
std::vector<ListLine> ListLines(const std::u32string& chars, double wrapWidth);

// Places the characters as they are drawn, line by line as ListLines breaks
// them. `place` gets each character's index and its box (x and y from the
// text's top left); `placeHyphen`, when given, the box of each hyphen drawn
// at a line's end. Returns the number of lines, so a row's height is
// measured by the very walk that draws it.
int PlaceListCharacters(const std::u32string& chars, double wrapWidth,
                        const std::function<void(std::size_t, const ui::Rect&)>& place,
                        const std::function<void(const ui::Rect&)>& placeHyphen = {});

// The name's lines as they show, a hyphen after a line that ends inside a
// word: what the row's dump reports.
std::vector<std::string> ListTextLines(std::string_view text, double wrapWidth);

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
