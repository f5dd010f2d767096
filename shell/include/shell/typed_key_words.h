// The words every page says about a typed key it did not take, in the
// language in force: one text for one reason, whichever page says it.
#pragma once

#include <string>

// How to go on after a refused key.
std::string TypedKeyGoOnWords();
// Why a digit changed nothing where a box holds all the digits it takes.
std::string FullBoxWords();
// Why a digit changed nothing where it would put a box over the largest
// value it takes (`largest`, as the box shows it): the limit, named.
std::string BoxLimitWords(const std::string& largest);
