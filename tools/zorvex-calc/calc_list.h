// The statistics data list of zorvex-calc's --list option.
#pragma once

#include <string>
#include <vector>

#include "engine/zorvex_core.h"

// Reads "v1;v2;..." (decimal numbers; an empty text is an empty list).
// False, with a message in *error, for a value that is no number.
bool ParseDataList(const std::string& text, std::vector<double>* values, std::string* error);

// Puts the values into register 29 ("LIST") as a one-column matrix, as the
// statistics page keeps its data set.
void LoadDataList(ZorvexCore& engine, const std::vector<double>& values);
