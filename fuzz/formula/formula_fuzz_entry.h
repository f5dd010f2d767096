// One fuzz input through the readers of stored formula data. The first byte
// picks the reader: 0 the old favourites file (records until one is refused),
// 1 a scrambled formula file as stored, 2 a property list that is scrambled
// first and then read back (so the parser sees sound scrambling).
#pragma once

#include <cstddef>
#include <cstdint>

void ZorvexFormulaFuzzOneInput(const std::uint8_t* data, std::size_t size);
