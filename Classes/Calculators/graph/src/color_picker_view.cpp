/*
 * Lays sixteen colour buttons over a picture panel and turns a tap on one into a delegate call
 * with its red, green and blue. A button's tag is its index in kSwatches, so the table, the grid
 * and the lookup in pressButton share one order. Dismissal, by a stray touch or by Escape, only
 * takes the view off its parent; the delegate is not told.
 */
#include "graph/color_picker_view.h"

#include "foundation/image.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"

const std::array<GraphColor, 16> ColorPickerView::kSwatches = {
    GraphColor::rgb(255, 0, 0),     GraphColor::rgb(0, 255, 0),     GraphColor::rgb(0, 0, 255),
    GraphColor::rgb(255, 255, 0),   GraphColor::rgb(0, 255, 255),   GraphColor::rgb(77, 142, 33),
    GraphColor::rgb(229, 125, 120), GraphColor::rgb(255, 255, 255), GraphColor::rgb(126, 25, 0),
    GraphColor::rgb(255, 0, 255),   GraphColor::rgb(255, 127, 0),   GraphColor::rgb(127, 0, 127),
    GraphColor::rgb(153, 102, 51),  GraphColor::rgb(127, 255, 0),   GraphColor::rgb(0, 127, 255),
    GraphColor::rgb(120, 128, 138),
};

ColorPickerView::ColorPickerView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    setOpaque(false);
    initViews();
}

void ColorPickerView::initViews() {
    auto panel = std::make_shared<ui::ImageView>(
        ui::imageFrom(foundation::Image::resourceImageNamed("images/Graph/colour_picker.png")));
    panel->setFrame(ui::Rect(45, 0, 220, 194));
    addSubview(panel);
    auto content = std::make_shared<ui::View>(contentRect_);
    content->setBackgroundColor(ui::Color::clear());
    content->setOpaque(false);
    for (int i = 0; i < 16; ++i) {
        // Filled row by row in steps of 48 by 42, which leaves 6 points between swatches: index 6
        // is column 2, row 1, at (102, 48) within the content view.
        auto button = std::make_shared<ui::Button>(ui::Rect(48 * (i % 4) + 6, 42 * (i / 4) + 6, 42, 36));
        button->setBackgroundColor(kSwatches[static_cast<size_t>(i)].opaque());
        button->setTag(i);
        button->addTarget(this, [this](ui::Control& sender, const ui::Event*) {
            pressButton(static_cast<ui::Button&>(sender));
        }, ui::kControlEventTouchUpInside);
        content->addSubview(button);
        swatches_[static_cast<size_t>(i)] = button;
    }
    addSubview(content);
}

void ColorPickerView::pressButton(ui::Button& swatch) {
    int index = swatch.tag();
    // A tag outside the table would read past its end, so such a press is dropped, as is one with
    // no delegate set.
    if (delegate_ == nullptr || index < 0 || index >= 16) return;
    const GraphColor& c = kSwatches[static_cast<size_t>(index)];
    delegate_->didSelectColor(this, c.red, c.green, c.blue);
}

void ColorPickerView::touchesBegan(const ui::TouchList&, const ui::Event&) {
    // A touch that reaches the picker itself missed every swatch.
    auto keep = shared_from_this();
    removeFromSuperview();
}

bool ColorPickerView::keyDown(const ui::KeyPress& key) {
    if (key.key != ui::Key::Escape || key.modifiers != 0) return ui::View::keyDown(key);
    // The parent may hold the last reference; this one keeps the picker alive until the method
    // returns.
    auto keep = shared_from_this();
    removeFromSuperview();
    return true;
}
