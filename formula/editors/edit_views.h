// The small views the wizard's pages share: the framed text box, the white
// panel behind previews and formulas, and the rounded-rectangle painter;
// with the label and picture helpers the pages are built from, and the
// editors' warning alert.
#pragma once

#include <memory>
#include <string>

#include "graphics/context.h"
#include "ui/label.h"
#include "ui/text_view.h"
#include "ui/types.h"
#include "ui/view.h"

// Fills and strokes, in opaque white, a rectangle whose corners are arcs of
// `radius`, with the context's line width.
void DrawRoundedRect(gfx::Context& ctx, const ui::Rect& rect, double radius);

// A multi-line text box on a three-piece frame: top, stretched body and
// bottom, drawn from the redrawn rectangle's top and bottom.
class UIxTextView : public ui::TextView {
public:
    explicit UIxTextView(const ui::Rect& frame);
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
};

// A white panel: rounded (radius 11) or square with a one-point black rim.
class UIRoundRectView : public ui::View {
public:
    explicit UIRoundRectView(const ui::Rect& frame);
    bool m_bRoundRect() const { return roundRect_; }
    void setRoundRect(bool round);
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    bool roundRect_ = true;
};

// A picture of the bundle's resources by name ("fImages/EditBkgr_Top.png");
// the null image when it is missing.
ui::Image EditorImage(const std::string& name);

// The pages' labels: clear background, black text unless told.
std::shared_ptr<ui::Label> MakeFormLabel(const ui::Rect& frame, const std::string& text, const ui::Font& font,
                                         ui::Color color = ui::Color::black(), int tag = 0);
// The blue, bold, centred step title.
std::shared_ptr<ui::Label> MakeStepTitle(const std::string& text, int tag = 0);
// The green of the example lines: dark enough to read at 4.5:1 on the
// editor's background picture, whose grey reaches 4.4:1 against a lighter green.
inline constexpr ui::Color kExampleGreen{0, 0.40, 0, 1};

// The editors' "Warning!" alert, with OK alone.
void ShowEditorWarning(const std::string& message);
