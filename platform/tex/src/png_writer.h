// Writes rasterizer output as PNG files through Cairo.
#pragma once

#include <string>

// Writes the 1-bit bitmap (width / 8 bytes a row, leftmost pixel in the least
// significant bit) black on white, each pixel as a zoom x zoom square. The
// file is written under a temporary name and renamed into place.
bool WriteMonoPng(const unsigned char* bits, int width, int height, int zoom, const std::string& path);

// Writes 8-bit coverage (one byte a pixel) black on white.
bool WriteGrayPng(const unsigned char* coverage, int width, int height, const std::string& path);
