// The size of one character in the module's list font, as the explorer's
// item text and the list's formula text lay out their words.
#pragma once

#include "ui/types.h"

// The start-up table's size for the frequent characters
// (kFormulaCharSizeAlphabet); any other is measured in the list font each
// time it is met.
ui::Size ListCharSize(char32_t c);
