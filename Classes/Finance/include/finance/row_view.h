// One row of a schedule table, and its header: five centred text columns
// with grid lines at their edges. Texts get the output mode's separators.
// Columns 3 to 5 share a font that shrinks from 13 points until the longer
// of columns 3 and 5 fits, but never below about 9 points; a word in
// columns 1 and 2 shrinks the same way to fit its own column.
#pragma once

#include <array>
#include <string>

#include "ui/view.h"

class RowView : public ui::View {
public:
    using Texts = std::array<std::string, 5>;
    using Widths = std::array<double, 5>;

    RowView(const ui::Rect& frame, const Texts& texts, const Widths& widths, ui::Color text, ui::Color background);

    // New texts and colours; the widths stay.
    void setData(const Texts& texts, ui::Color text, ui::Color background);
    const Texts& texts() const { return texts_; }
    // The five columns as drawn, left to right, a tab between.
    std::string accessibilityValue() const override;
    ui::Color backgroundFill() const { return background_; }

    // The size columns 3 to 5 are drawn in.
    double numberFontSize() const;

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    Texts texts_;
    Widths widths_;
    ui::Color text_;
    ui::Color background_;
};
