// UIVisualFunctionHelpView: the small pop-up under the caret of the
// expression display that shows the syntax of the function call the caret
// stands in, such as "ncr(n; k)", with the parameter being typed in bold.
// The display hands it the text up to the caret item and the point under
// that item; it finds the innermost call of a known function that is still
// open, places itself and draws itself, or hides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/view.h"

// The pop-up's text family (regular and bold).
inline constexpr const char* kFunctionHelpFontFamily = "DejaVu Sans";

class UIVisualFunctionHelpView : public ui::View {
public:
    // The right edge the pop-up never passes, and its leftmost x.
    static constexpr double kRightEdge = 304;
    static constexpr double kLeftMost = 8;
    static constexpr double kHeight = 28;

    explicit UIVisualFunctionHelpView(const ui::Rect& frame = ui::Rect());

    // The syntax table, in the order calls are matched.
    static const std::vector<std::string>& syntaxTable();

    // Finds the open call in `text` (UTF-8) and shows the pop-up under
    // `caretPoint` (the display's coordinates), or hides it.
    void show(std::string_view text, ui::Point caretPoint);
    void hide();
    // Places and shows the pop-up for the matched entry.
    void CreateHelp();

    // What was matched: the name through its "(", the whole entry, and the
    // index of the parameter the caret is in. Empty when nothing matched.
    const std::string& m_sCurFuncName() const { return curFuncName_; }
    const std::string& m_sCurFuncDetail() const { return curFuncDetail_; }
    int m_iParameterInd() const { return parameterIndex_; }
    // The entry split for drawing: before, current (bold), after.
    std::vector<std::string> parts() const;

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    void DrawBk(gfx::Context& ctx, const ui::Rect& rect);
    void DrawText(gfx::Context& ctx, const ui::Rect& rect);

    std::string curFuncName_;
    std::string curFuncDetail_;
    std::string stringInput_;
    int parameterIndex_ = 0;
    ui::Point caretPoint_;
    ui::Font fontText_;
    ui::Font fontTextBold_;
};
