// The formula dictionary file format: the root dictionary as a binary
// property list 1.0, every byte then XORed with the formula-file key. The
// library resource, the history and the favourites all use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Scrambles or unscrambles `data` in place (the same procedure both ways):
// the key index starts at size % key length and wraps at the key length.
void XORWithKey(std::vector<std::uint8_t>& data, const std::string& key);

// The formula-file key, an ASCII text of 16 to 32 characters assembled at run
// time; it is never stored whole in the program.
std::string QMEncryptKey();
