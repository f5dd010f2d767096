// The compact expression editor's scroll arrows: a soft blue disc with a
// white chevron, pointing to the side where more of the expression hides.
#include "pictures.h"

namespace resgen {

namespace {
namespace editor_pictures {

void arrow(Context& ctx, Size s, bool left) {
    const double d = std::min(s.width, s.height) - 2;
    const Rect disc((s.width - d) / 2, (s.height - d) / 2, d, d);
    ctx.save();
    ctx.setShadow({0, 1}, 1.5, Color(0, 0, 0, 0.35));
    ctx.beginPath();
    ctx.addEllipseInRect(disc);
    ctx.fillPathWithLinearGradient(gfx::Gradient::evenly({Color::rgb255(110, 160, 235), Color::rgb255(32, 86, 178)}),
                                   {0, disc.y()}, {0, disc.maxY()});
    ctx.restore();
    const double cx = s.width / 2 + (left ? -1 : 1), cy = s.height / 2, arm = d * 0.22;
    ctx.beginPath();
    ctx.moveTo({cx + (left ? arm : -arm) * 0.6, cy - arm});
    ctx.lineTo({cx + (left ? -arm : arm) * 0.6, cy});
    ctx.lineTo({cx + (left ? arm : -arm) * 0.6, cy + arm});
    ctx.setLineCap(gfx::LineCap::Round);
    strokeWith(ctx, Color::white(1), 2);
}

}  // namespace editor_pictures
}  // namespace

void writeEditorPictures(Output& out) {
    using namespace editor_pictures;
    out.picture("images/arrow_left.png", {18, 28}, [](Context& ctx, Size s) { arrow(ctx, s, true); });
    out.picture("images/arrow_right.png", {18, 28}, [](Context& ctx, Size s) { arrow(ctx, s, false); });
}

}  // namespace resgen
