// The text of one explorer row: a book or category name wrapped at 283
// points in the module's list font and colour. getSize measures a name by the
// walk that lays it out, so the explorer takes its row heights from it.
// Characters are UTF-8 code points; malformed bytes count as U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "ui/view.h"

class ItemContentView : public ui::View {
public:
    static constexpr int kTag = 72833;
    static constexpr double kWrapWidth = 283;

    explicit ItemContentView(const ui::Rect& frame);

    // Takes the text; a non-empty text sets the view's height by RowHeight
    // of its measured height. Always redraws.
    void setContent(std::string_view text);
    const std::string& content() const { return m_sContent; }
    // What the row shows, for the dump and a screen reader.
    std::string accessibilityValue() const override { return m_sContent; }
    // The name's lines as drawn, a hyphen where a word breaks.
    std::vector<std::string> shownLines() const override;

    // Width and height of the text wrapped as the view draws it, by the
    // formula list's own walk (ListTextSize): the explorer's rows and the
    // list's rows are measured alike.
    static ui::Size getSize(std::string_view text);
    // The list's row height for that measured height (ListRowHeight).
    static double RowHeight(double measuredHeight);

    // Where each character is drawn: its box, line by line (a hyphen drawn
    // where a word breaks among them).
    struct PlacedCharacter {
        char32_t character;
        ui::Rect box;
    };
    std::vector<PlacedCharacter> layoutCharacters() const;

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    std::string m_sContent;
};
