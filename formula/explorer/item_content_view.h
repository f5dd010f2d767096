// The text of one explorer row: a book or category name wrapped at 283
// points in the module's list font and colour. getSize measures a name the
// way the view lays it out, so the explorer takes its row heights from it.
// Characters are UTF-8 code points; malformed bytes count as U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "ui/view.h"

class ItemContentView : public ui::View {
public:
    static constexpr int kTag = 72833;
    static constexpr double kWrapWidth = 283;
    static constexpr double kMinimumHeight = 40;
    static constexpr double kExtraHeight = 10;

    explicit ItemContentView(const ui::Rect& frame);

    // Takes the text; a non-empty text sets the view's height by RowHeight
    // of its measured height. Always redraws.
    void setContent(std::string_view text);
    const std::string& content() const { return m_sContent; }

    // Width and height of the text wrapped as the view draws it: a word
    // travels with the blank after it; a word that would pass the wrap width
    // opens a new line, even on an empty line. Widths are kept in whole
    // points. After a wrap the width is that of the widest wrapped line.
    static ui::Size getSize(std::string_view text);
    // 40 below a measured 40, else the measure plus 10.
    static double RowHeight(double measuredHeight);

    // Where each character is drawn: its box, line by line.
    struct PlacedCharacter {
        char32_t character;
        ui::Rect box;
    };
    std::vector<PlacedCharacter> layoutCharacters() const;

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    std::string m_sContent;
};
