// The words every page says about a typed key it did not take, in the
// language in force: one text for one reason, whichever page says it.
#pragma once

#include <string>

// How to go on after a refused key.
std::string TypedKeyGoOnWords();
// Why a digit changed nothing where a box holds all the digits it takes.
std::string FullBoxWords();
