// The statistics data list of zorvex-calc's --list option.
#pragma once

#include <string>
#include <vector>

#include "engine/zorvex_core.h"

// Reads "v1;v2;..." (decimal numbers; an empty text is an empty list) as
// the decimals written, in the engine's extended precision. False, with a
// message in *error, for a value that is no number.
bool ParseDataList(const std::string& text, std::vector<QNumber>* values, std::string* error);

// Puts the values into register 29 ("LIST"), as the statistics page keeps
// its data set: the statistics see the decimals themselves.
void LoadDataList(ZorvexCore& engine, const std::vector<QNumber>& values);
