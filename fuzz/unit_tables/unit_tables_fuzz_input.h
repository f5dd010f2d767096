// One fuzz input through the three unit table readers (units, groups,
// clothing sizes) and, for what they read, through the conversion core.
#pragma once

#include <cstddef>
#include <cstdint>

void FuzzUnitTables(const std::uint8_t* data, std::size_t size);
