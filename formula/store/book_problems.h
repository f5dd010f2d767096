// What the user is told when a change is refused because of a book.
#pragma once

#include <string>

#include "store/byte_cursor.h"

// What a refused change says of its book: that it is damaged or could not
// be read, by name, and that nothing was changed ("" for a sound book).
std::string BookProblemMessage(const std::string& book, ReadStatus status);
