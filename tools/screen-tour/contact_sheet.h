// A contact sheet: the screens of one variant side by side, each with its
// name under it, written as one PNG for a person to look over.
#pragma once

#include <string>
#include <vector>

#include "graphics/image.h"

namespace tour {

struct SheetTile {
    std::string caption;
    gfx::Image picture;
    bool flagged = false;  // has findings: the caption is red
};

bool WriteContactSheet(const std::vector<SheetTile>& tiles, const std::string& path);

}  // namespace tour
