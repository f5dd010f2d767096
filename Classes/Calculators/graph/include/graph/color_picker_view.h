// The graph page's colour picker: sixteen swatches in a 4 by 4 grid on a
// panel; a tap on a swatch reports its colour, a tap beside them closes the
// picker, and so does Escape. The picker does not close itself after a pick:
// its delegate does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graph/graph_color.h"
#include "ui/button.h"
#include "ui/view.h"

class ColorPickerView;

class ColorPickerViewDelegate {
public:
    virtual ~ColorPickerViewDelegate() = default;
    virtual void didSelectColor(ColorPickerView* picker, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        (void)picker, (void)red, (void)green, (void)blue;
    }
};

class ColorPickerView : public ui::View {
public:
    // The swatches' colours, by swatch index (the buttons' tags).
    static const std::array<GraphColor, 16> kSwatches;

    explicit ColorPickerView(const ui::Rect& frame);

    ColorPickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ColorPickerViewDelegate* delegate) { delegate_ = delegate; }
    ui::Rect contentRect() const { return contentRect_; }
    ui::Button* swatch(int index) const { return swatches_[static_cast<size_t>(index)].get(); }

    void pressButton(ui::Button& swatch);
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    // Escape closes the picker as a tap beside the swatches does.
    bool keyDown(const ui::KeyPress& key) override;

private:
    void initViews();

    ui::Rect contentRect_{57, 11, 190, 190};
    ColorPickerViewDelegate* delegate_ = nullptr;
    std::array<std::shared_ptr<ui::Button>, 16> swatches_;
};
