// The formula editors' pictures: the wizard's backgrounds (a quiet blue-grey
// paper with faint ruled lines), its help button (a round "?" that darkens
// while pressed), the calculate tab icon, the three-piece frame of the
// wizard's text boxes (a white box with a grey rim, cut into a top with
// rounded corners, a body that stretches and a bottom).
#include "pictures.h"

namespace resgen {

namespace {
namespace formula_editor_pictures {

constexpr Color kPaperTop = Color::rgb255(232, 236, 242);
constexpr Color kPaperBottom = Color::rgb255(206, 212, 222);
constexpr Color kRule = Color::rgb255(190, 198, 210, 0.5);
constexpr Color kRim = Color::rgb255(128, 136, 150);
constexpr Color kHelpBlue = Color::rgb255(40, 110, 200);
constexpr Color kHelpBluePressed = Color::rgb255(20, 70, 140);

void paper(Context& ctx, Size s) {
    ctx.save();
    ctx.clipToRect({0, 0, s.width, s.height});
    ctx.drawLinearGradient(gfx::Gradient{{0, kPaperTop}, {1, kPaperBottom}}, {0, 0}, {0, s.height});
    ctx.restore();
    ctx.setFillColor(kRule);
    for (double y = 24; y < s.height; y += 24) ctx.fillRect({0, y, s.width, 1});
}

void helpButton(Context& ctx, Size s, bool pressed) {
    const Rect ring{2, 2, s.width - 4, s.height - 4};
    ctx.setFillColor(pressed ? kHelpBluePressed : kHelpBlue);
    ctx.fillEllipseInRect(ring);
    ctx.beginPath();
    ctx.addEllipseInRect(Rect{2.75, 2.75, s.width - 5.5, s.height - 5.5});
    strokeWith(ctx, Color::whiteColor(), 1.5);
    ctx.setFillColor(Color::whiteColor());
    centeredText(ctx, "?", {s.width / 2, s.height / 2}, Font::boldSystem(18));
}

void calculateIcon(Context& ctx, Size s) {
    const Rect body{6, 3, s.width - 12, s.height - 6};
    ctx.beginPath();
    ctx.addRoundedRect(body, 3);
    ctx.setFillColor(Color::rgb255(150, 156, 166));
    ctx.fillPath();
    ctx.setFillColor(Color::whiteColor());
    ctx.fillRect({body.x() + 3, body.y() + 3, body.width() - 6, 6});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            ctx.fillRect({body.x() + 3 + col * 5.5, body.y() + 12 + row * 4.5, 4, 3});
}

// The text box frame, whole, drawn into the piece's own height: `offset` is
// where the piece starts within a box of `boxHeight`.
void frameSlice(Context& ctx, Size s, double offset, double boxHeight) {
    ctx.save();
    ctx.clipToRect({0, 0, s.width, s.height});
    const Rect box{0.5, 0.5 - offset, s.width - 1, boxHeight - 1};
    ctx.beginPath();
    ctx.addRoundedRect(box, 6);
    ctx.setFillColor(Color::whiteColor());
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(box, 6);
    strokeWith(ctx, kRim, 1);
    ctx.restore();
}

}  // namespace formula_editor_pictures
}  // namespace

void writeFormulaEditorPictures(Output& out) {
    using namespace formula_editor_pictures;
    out.picture("Images/background.png", {320, 400}, paper);
    out.picture("fImages/background.png", {320, 480}, paper);
    out.picture("Images/help push.png", {30, 30}, [](Context& ctx, Size s) { helpButton(ctx, s, false); });
    out.picture("Images/help.png", {30, 30}, [](Context& ctx, Size s) { helpButton(ctx, s, true); });
    out.picture("Images/Calculate.png", {30, 30}, calculateIcon);
    constexpr double kBox = 40;
    out.picture("fImages/EditBkgr_Top.png", {310, 10}, [](Context& ctx, Size s) { frameSlice(ctx, s, 0, kBox); });
    out.picture("fImages/EditBkgr_Body.png", {310, 4}, [](Context& ctx, Size s) { frameSlice(ctx, s, 18, kBox); });
    out.picture("fImages/EditBkgr_Bottom.png", {310, 10}, [](Context& ctx, Size s) { frameSlice(ctx, s, kBox - 10, kBox); });
}

}  // namespace resgen
