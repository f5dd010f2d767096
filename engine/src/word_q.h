// Whole numbers of the bit operations read from and written to the number
// kit exactly: a 64-bit word is never rounded through a double.
#pragma once

#include "engine/value_types.h"
#include "word_value.h"

namespace engine_detail {

// v as a whole number of [-2^63, 2^64); false for a fraction or a number
// outside that range.
bool WordIntOfQ(const QNumber& v, WordInt* out);

QNumber QFromWordInt(WordInt v);

}  // namespace engine_detail
