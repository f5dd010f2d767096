// One fuzz input through the engine: the first byte picks radix, word size and
// angle mode, the rest is an expression text. Used by the libFuzzer target and
// by the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>

int ZorvexEngineFuzzOneInput(const std::uint8_t* data, std::size_t size);
