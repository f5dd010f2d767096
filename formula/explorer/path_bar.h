// The explorer's path bar: a grey strip along the bottom of the explorer that
// shows the chosen book and the levels opened below it, "Book/a/b". The book
// and the names live in the module state (PathBarBook, PathBarNodes), not in
// the bar, so every bar shows the same path and the explorer's "Choose" can
// read it after the bar is gone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/font.h"
#include "graphics/text_metrics.h"
#include "ui/view.h"

class StatusbarView : public ui::View {
public:
    static constexpr double kHeight = 30;
    static constexpr double kTextInset = 3;
    static constexpr double kFontSize = 13;

    // Starts with no book chosen; the shared names stay as they are.
    explicit StatusbarView(const ui::Rect& frame);
    ~StatusbarView() override;

    // A new path: this book and no names below it; redraws.
    void setBook(std::string_view book);
    // Empties the names; the book stays. No redraw.
    void resetPath();
    // Puts the name in front of the others. No redraw.
    void addText(std::string_view name);
    // Replaces the deepest name (or adds the only one); redraws.
    void editText(std::string_view name);
    // Drops the deepest name; redraws. Nothing to drop does nothing.
    void removeText();

    // The chosen book, "" when none; valid until the book changes.
    const char* getBook() const;
    // A copy of the names, topmost first.
    std::vector<std::string> getArrPathNode() const;
    // The names joined by "/", without the book: "a/b".
    std::string getPathNode() const;
    // Empties the names; the book stays.
    void releaseBuf();

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;
    // The path as the bar shows it, for the dump and a screen reader.
    std::string accessibilityValue() const override;

    // What the bar shows at `width`: book and names joined by "/"; when that
    // is not narrower than the bar, the book, "/.../" and the deepest name,
    // that shortened to end in "…" when it is still too wide, or, without
    // names, the book shortened so. Invalid UTF-8 shows as U+FFFD.
    static std::string DisplayText(std::string_view book, const std::vector<std::string>& nodes, double width,
                                   const gfx::TextMetrics& metrics, const gfx::Font& font);
    static gfx::Font TextFont() { return gfx::Font::system(kFontSize); }
};

// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
