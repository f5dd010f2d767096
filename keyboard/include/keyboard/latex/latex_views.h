// Formulas as pictures. LaTeX math text is typeset by platform/tex into a
// 1-bit raster, and these views draw it:
//
//   MIMEView        takes LaTeX text from its owner and keeps an engine of
//                   its own (the equation solver computes with it);
//   UIFormulaView   takes an expression in engine syntax and has its owner's
//                   engine write the LaTeX first;
//   UILEDFormulaController
//                   a formula view in a small horizontal scroller, shown in a
//                   popover by the LED toolbar; it follows the typing through
//                   refreshFormula().
//
//   auto picture = std::make_shared<MIMEView>(ui::Rect(0, 0, 300, 60));
//   picture->renderExpression("\\frac{1}{2}", "\\Large");
//
// One raster pixel is one point on screen. A picture is drawn as one image:
// at scale 1 from the 1-bit raster, at scale 2 from the raster's smoothed
// coverage, in opaque black. Everything runs on the main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/zorvex_core.h"
#include "tex/tex.h"
#include "ui/scroll_view.h"
#include "ui/view.h"
#include "ui/view_controller.h"

// The working buffers of the formula views, as the engine's LaTeX calls
// expect them.
inline constexpr size_t kLatexBufferSize = ZorvexCore::kLatexTextSize;

// Copies `text` into `buffer` (of `size` bytes, NUL-terminated): at most
// size - 1 bytes, cut before a UTF-8 character that would not fit whole.
// Returns the bytes copied.
size_t CopyLatexText(char* buffer, size_t size, std::string_view text);

// The LaTeX an expression in engine syntax is drawn from: "Empty String!"
// for an empty one, then ExpressionToLatex, SpecialFunctionToLatex, the size
// directive and a blank before it, and AddLatexDelimiters.
std::string FormulaLatexText(ZorvexCore& core, std::string_view expression, std::string_view size);

// A typeset picture: owns the raster, and the image it is drawn from (made on
// first use for the scale of the screen).
class LatexPicture {
public:
    LatexPicture() = default;
    ~LatexPicture() { release(); }
    LatexPicture(const LatexPicture&) = delete;
    LatexPicture& operator=(const LatexPicture&) = delete;

    // Typesets `text`; the previous picture goes first. False (and no
    // picture) when nothing could be typeset.
    bool typeset(const char* text);
    void release();

    TexRaster* raster() const { return raster_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws the ink in opaque black with its top left at `topLeft`.
    void draw(gfx::Context& ctx, ui::Point topLeft) const;

private:
    TexRaster* raster_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string text_;  // the LaTeX it was typeset from
    mutable gfx::Image image1x_;
    mutable gfx::Image image2x_;
};

class MIMEView : public ui::View {
public:
    // Centred, ignores touches.
    explicit MIMEView(const ui::Rect& frame);
    // The given alignment as it comes; touches stay on.
    MIMEView(const ui::Rect& frame, int modeAlignment);

    // 0, 1 and 2 are taken (2 draws like 0); any other value is ignored.
    void setAlignment(int mode);
    int alignment() const { return m_iModeAlignment; }
    // The size directive, a blank and `latex`, brackets rewritten by the
    // engine, typeset; redraws.
    void renderExpression(const char* latex, const char* size);
    // `latex` typeset as it is; redraws.
    void renderExpression(const char* latex);
    void releaseData();

    int m_bmWidth() const { return picture_.width(); }
    int m_bmHeight() const { return picture_.height(); }
    TexRaster* m_pData() const { return picture_.raster(); }
    // The view's own engine; the equation solver computes with it.
    ZorvexCore* m_pCalcCore() const { return m_pCalcCore_.get(); }

    // Where the picture's top left goes in the view (whole points).
    ui::Point pictureOrigin() const;
    // The LaTeX the picture was typeset from.
    std::string accessibilityValue() const override { return latex_; }
    void renderingThread(gfx::Context& ctx);
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    LatexPicture picture_;
    std::string latex_;
    int m_iModeAlignment = 1;
    std::unique_ptr<ZorvexCore> m_pCalcCore_;
};

class UIFormulaView : public ui::View {
public:
    explicit UIFormulaView(const ui::Rect& frame);

    // The engine that writes the LaTeX; not owned.
    void setCalcCore(ZorvexCore* core) { calcCore_ = core; }
    // Writes `expression` (engine syntax) as LaTeX with the size directive and
    // typesets it. The file name is accepted and not used. No redraw.
    void createGifDataFromEq(const char* expression, const char* size, const char* fileName);
    void freeData() { picture_.release(); }
    // The picture with its left edge at `left`, centred vertically and moved
    // down by `top`.
    void drawMimeTex(gfx::Context& ctx, int left, int top);
    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

    int m_bmWidth() const { return picture_.width(); }
    int m_bmHeight() const { return picture_.height(); }
    TexRaster* m_pData() const { return picture_.raster(); }
    // The LaTeX of the last typesetting (what the picture shows).
    const std::string& latexText() const { return latex_; }
    std::string accessibilityValue() const override { return latex_; }

private:
    LatexPicture picture_;
    ZorvexCore* calcCore_ = nullptr;
    std::string latex_;
};

class UILEDFormulaController : public ui::ViewController {
public:
    static constexpr ui::Size kContentSize{320, 90};

    void setCalcCore(ZorvexCore* core) { calcCore_ = core; }
    // Builds the formula view in its scroller for `expression` (engine
    // syntax, UTF-8); the orientation is not used.
    void createGifFromString(const std::string& expression, int orientation);
    // Typesets `expression` again in the same views and scrolls to its end,
    // so the picture follows what is being typed.
    void refreshFormula(const std::string& expression);
    void viewDidLoad() override;
    // The size the popover gives the controller.
    ui::Size contentSizeForViewInPopover() const { return kContentSize; }

    UIFormulaView* formulaView() const { return m_pFormularView.get(); }
    ui::ScrollView* scrollView() const { return formularScrollView.get(); }

private:
    void typeset(const std::string& expression);

    std::shared_ptr<UIFormulaView> m_pFormularView;
    ZorvexCore* calcCore_ = nullptr;
    std::shared_ptr<ui::ScrollView> formularScrollView;
};
