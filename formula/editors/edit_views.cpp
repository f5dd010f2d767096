/*
 * Supplies the drawn backgrounds, labels and warning box used by the editor screens. The text view
 * paints its background from three images obtained through a shared cache, while the rectangle
 * view paints either a rounded or a bordered shape according to a flag. The label helpers build on
 * each other, and the warning passes its text through EditorText before showing it.
 */
#include "editors/edit_views.h"

#include <map>

#include "editors/editor_texts.h"
#include "foundation/image.h"
#include "shell/language_manager.h"
#include "ui/alert_view.h"
#include "ui/image_loading.h"

// The path starts halfway up the left edge, so each of the four arcs has a straight run on both
// sides of its corner. Fill and stroke are both white, and the context keeps those colours
// afterwards.
void DrawRoundedRect(gfx::Context& ctx, const ui::Rect& rect, double radius) {
    ctx.setStrokeColor(ui::Color::whiteColor());
    ctx.setFillColor(ui::Color::whiteColor());
    const double minX = rect.x(), minY = rect.y(), maxX = rect.x() + rect.width(), maxY = rect.y() + rect.height();
    const double midX = minX + rect.width() / 2, midY = minY + rect.height() / 2;
    ctx.beginPath();
    ctx.moveTo({minX, midY});
    ctx.addArcToPoint({minX, minY}, {midX, minY}, radius);
    ctx.addArcToPoint({maxX, minY}, {maxX, midY}, radius);
    ctx.addArcToPoint({maxX, maxY}, {midX, maxY}, radius);
    ctx.addArcToPoint({minX, maxY}, {minX, midY}, radius);
    ctx.closePath();
    ctx.drawPath(gfx::PathDrawingMode::FillStroke);
}

// Only images that loaded are cached, so a missing one is looked up again on the next call.
// Entries stay until the program ends.
ui::Image EditorImage(const std::string& name) {
    static std::map<std::string, ui::Image> cache;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    ui::Image image = ui::imageFrom(foundation::Image::resourceImageNamed(name));
    if (!image.isNull()) cache.emplace(name, image);
    return image;
}

UIxTextView::UIxTextView(const ui::Rect& frame) : ui::TextView(frame) {}

// Top and bottom keep their own heights and the body is stretched over the rest: a height of 100
// with 12 for each end leaves 76. A missing end image counts as height 0, so the body fills its
// place.
void UIxTextView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    const ui::Image top = EditorImage("fImages/EditBkgr_Top.png");
    const ui::Image body = EditorImage("fImages/EditBkgr_Body.png");
    const ui::Image bottom = EditorImage("fImages/EditBkgr_Bottom.png");
    const double topHeight = top.isNull() ? 0 : top.size().height;
    const double bottomHeight = bottom.isNull() ? 0 : bottom.size().height;
    if (!top.isNull()) ctx.drawImage(top, ui::Rect(0, dirty.y(), dirty.width(), topHeight));
    const double bodyHeight = dirty.height() - topHeight - bottomHeight;
    if (!body.isNull() && bodyHeight > 0)
        ctx.drawImage(body, ui::Rect(0, dirty.y() + topHeight, dirty.width(), bodyHeight));
    if (!bottom.isNull())
        ctx.drawImage(bottom, ui::Rect(0, dirty.y() + dirty.height() - bottomHeight, dirty.width(), bottomHeight));
}

UIRoundRectView::UIRoundRectView(const ui::Rect& frame) : ui::View(frame) {
    // With a clear background, the area outside the rounded corners shows what lies behind the
    // view.
    setBackgroundColor(ui::Color::clear());
}

void UIRoundRectView::setRoundRect(bool round) {
    roundRect_ = round;
    // The flag is read only in draw, so a change needs a repaint to be seen.
    setNeedsDisplay();
}

void UIRoundRectView::draw(gfx::Context& ctx, const ui::Rect&) {
    const ui::Rect b = bounds();
    if (roundRect_) {
        DrawRoundedRect(ctx, b, 11);
        return;
    }
    // The square form is a black fill with a white one laid over it, inset by 1 on every side. In
    // a 100 by 40 view the white part is 98 by 38, leaving a black border 1 wide.
    ctx.setStrokeColor(ui::Color::black());
    ctx.setFillColor(ui::Color::black());
    ctx.fillRect(b);
    ctx.setStrokeColor(ui::Color::whiteColor());
    ctx.setFillColor(ui::Color::whiteColor());
    ctx.fillRect(ui::Rect(b.x() + 1, b.y() + 1, b.width() - 2, b.height() - 2));
}

std::shared_ptr<ui::Label> MakeFormLabel(const ui::Rect& frame, const std::string& text, const ui::Font& font,
                                         ui::Color color, int tag) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTag(tag);
    return label;
}

// The label spans a width of 320, so centring the text centres it within that width, not within
// whatever view it is added to.
std::shared_ptr<ui::Label> MakeStepTitle(const std::string& text, int tag) {
    auto label = MakeFormLabel(ui::Rect(0, 5, 320, 20), text, ui::Font::boldSystem(18), ui::Color::blue(), tag);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

void ShowEditorWarning(const std::string& message) {
    auto alert = std::make_shared<ui::AlertView>(LanguageManager::shared().getText("kFormulaWarning", "Formula", "Warning!"),
                                                 EditorText(message), nullptr, std::string("OK"));
    alert->show();
}
