// The geometry, colour, font and image types of the drawing layer, under the
// names the views use.
#pragma once

#include "graphics/color.h"
#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/geometry.h"
#include "graphics/image.h"
#include "graphics/text_layout.h"
#include "graphics/transform.h"

namespace ui {

using gfx::AffineTransform;
using gfx::Color;
using gfx::EdgeInsets;
using gfx::Font;
using gfx::Gradient;
using gfx::Image;
using gfx::LineBreakMode;
using gfx::Point;
using gfx::Rect;
using gfx::Size;
using gfx::TextAlignment;

}  // namespace ui
