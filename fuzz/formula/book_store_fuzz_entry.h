// One fuzz input through the book store's readers of stored data. The first
// byte picks the input:
//   0 a book file (both modes)      1 a compiled tree file
//   2 a compiled index              3 the record readers at a position
//   4 a whole compiled book, opened and ensured
//   5 a raw text, compiled afresh and then appended
//   6 an old favourites file        7 a session file (both layouts)
//   8 a book file under the rewriters
// Oracles (aborting on a breach): an Ok parse re-serialises to an equal
// list; a Damaged one keeps only whole records; every file present before a
// call is byte-identical afterwards unless the call reported success.
#pragma once

#include <cstddef>
#include <cstdint>

void ZorvexBookStoreFuzzOneInput(const std::uint8_t* data, std::size_t size);
