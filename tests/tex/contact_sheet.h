// The contact sheet: every construct the rasterizer knows, typeset at
// \normalsize and \large side by side, as one black-and-white picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ContactSheetEntry {
    const char* label;
    const char* latex;  // without size directive
};

// The constructs on the sheet, one a row.
const std::vector<ContactSheetEntry>& ContactSheetEntries();

struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 0 white .. 255 black
};

// Lays out the sheet: a label column, then each entry at \normalsize and at
// \large. Entries that fail to typeset leave their cells empty.
GrayImage BuildContactSheet();

bool WriteGrayImagePng(const GrayImage& image, const std::string& path);
bool ReadGrayImagePng(const std::string& path, GrayImage& image);
