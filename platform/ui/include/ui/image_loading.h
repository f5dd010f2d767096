// Pictures decoded by the foundation image loaders (PNG and JPEG, screen
// variants chosen), turned into drawable images with the same scale.
//
//   ui::Image key = ui::imageFrom(foundation::Image::resourceImageNamed("images/back_btn.png"));
#pragma once

#include <optional>

#include "foundation/image.h"
#include "ui/types.h"

namespace ui {

// The same pixels, shared without a copy (a picture just decoded or cut, or
// one the decoded pictures keep).
Image imageFrom(const foundation::Image& image);
// The null image when nothing loaded.
Image imageFrom(const std::optional<foundation::Image>& image);

}  // namespace ui
