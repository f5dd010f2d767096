/*
 * Turns formula text into a typeset picture and draws it in two kinds of view. The text is copied
 * into a buffer of fixed size, where the calculator core rewrites it in place, and LatexPicture
 * then has it rasterized. The raster is kept, and the images for normal and double scale are made
 * from it at the first draw that needs them. Both views drop the old picture before they typeset a
 * new one, so a failure shows nothing rather than an outdated formula. The controller typesets
 * before it sets any frame, because the picture's width decides how far the panel scrolls.
 */
#include "keyboard/latex/latex_views.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kEmptyFormula = "Empty String!";
// The rasterizer's file name argument; nothing is written.
constexpr const char* kRasterFileName = "tmp.gif";

// Premultiplied black with the given coverage, as Cairo's ARGB32 words.
gfx::Image inkImage(const unsigned char* coverage, int width, int height, double scale) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The coverage goes to the top byte, the alpha, and the colour bytes stay 0, which is black at
    // any alpha: coverage 128 becomes 0x80000000.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(coverage[i]) << 24;
    return gfx::Image::fromARGB32(width, height, width * 4, reinterpret_cast<const uint8_t*>(pixels.data()), scale);
}

}  // namespace

// Returns the number of bytes copied, without the terminator. A buffer of size 0 is left
// untouched, since there is no room even for that.
size_t CopyLatexText(char* buffer, size_t size, std::string_view text) {
    if (size == 0) return 0;
    // One byte is kept for the terminator. With size 3, "a" followed by a two-byte character gives
    // n = 2; the byte at 2 is a continuation byte, so n falls to 1 and only "a" is copied.
    size_t n = std::min(text.size(), size - 1);
    if (n < text.size()) {
        // Step back over continuation bytes to the start of the character
        // that was cut, and leave that character out whole.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// The order matters: the expression is translated first, then the size command is put in front,
// and the delimiters are added last so that they enclose both.
std::string FormulaLatexText(ZorvexCore& core, std::string_view expression, std::string_view size) {
    std::vector<char> work(kLatexBufferSize, '\0');
    CopyLatexText(work.data(), work.size(), expression.empty() ? std::string_view(kEmptyFormula) : expression);
    core.ExpressionToLatex(work.data());
    core.SpecialFunctionToLatex(work.data());
    std::string sized(size);
    sized += ' ';
    sized += work.data();
    std::vector<char> text(kLatexBufferSize, '\0');
    // The text can have grown by the size command, so it is cut to the buffer a second time.
    CopyLatexText(text.data(), text.size(), sized);
    core.AddLatexDelimiters(text.data());
    return text.data();
}

// ---- LatexPicture ----

bool LatexPicture::typeset(const char* text) {
    // Releasing first means that a failed call leaves an empty picture. It also clears text_, so
    // the argument must not point into it.
    release();
    int w = 0, h = 0;
    TexRaster* raster = nullptr;
    if (RasterizeLatex(text, kRasterFileName, &w, &h, &raster) != kTexOk || !raster) return false;
    raster_ = raster;
    width_ = w;
    height_ = h;
    text_ = text;
    return true;
}

void LatexPicture::release() {
    FreeRaster(raster_);
    raster_ = nullptr;
    width_ = height_ = 0;
    text_.clear();
    // Both images are made from the raster and must go with it, or draw would go on showing the
    // previous formula.
    image1x_ = {};
    image2x_ = {};
}

void LatexPicture::draw(gfx::Context& ctx, ui::Point topLeft) const {
    if (!raster_ || height_ < 1 || width_ < 1) return;
    // The smooth raster has twice the pixels each way and is marked with scale 2, so it covers the
    // same area in points as the plain one. Where it cannot be had, drawing falls through to the
    // plain picture.
    if (ctx.scale() >= 2) {
        if (image2x_.isNull()) {
            if (const unsigned char* smooth = RasterSmoothPixels(raster_))
                image2x_ = inkImage(smooth, 2 * width_, 2 * height_, 2);
        }
        if (!image2x_.isNull()) {
            ctx.drawTextPicture(image2x_, topLeft, text_);
            return;
        }
    }
    if (image1x_.isNull()) {
        // Each row is width / 8 bytes, the leftmost pixel in the lowest bit.
        const unsigned char* bits = RasterPixels(raster_);
        const int rowBytes = width_ / 8;
        std::vector<unsigned char> coverage(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
        for (int r = 0; r < height_; ++r)
            for (int b = 0; b < rowBytes; ++b) {
                const unsigned char byte = bits[static_cast<size_t>(r) * rowBytes + b];
                // Bit j of byte b is column 8b + j: the value 5 in byte 1 inks columns 8 and 10.
                for (int j = 0; j < 8; ++j)
                    if (byte & (1u << j)) coverage[static_cast<size_t>(r) * width_ + 8 * b + j] = 255;
            }
        image1x_ = inkImage(coverage.data(), width_, height_, 1);
    }
    ctx.drawTextPicture(image1x_, topLeft, text_);
}

// ---- MIMEView ----

MIMEView::MIMEView(const ui::Rect& frame) : ui::View(frame), m_pCalcCore_(std::make_unique<ZorvexCore>()) {
    setUserInteractionEnabled(false);
    setBackgroundColor(ui::Color::clear());
    setOpaque(false);
}

MIMEView::MIMEView(const ui::Rect& frame, int modeAlignment) : MIMEView(frame) {
    // The constructor delegated to has just switched interaction off, so it is switched on again
    // here.
    setUserInteractionEnabled(true);
    m_iModeAlignment = modeAlignment;
}

void MIMEView::setAlignment(int mode) {
    // A value outside 0 to 2 is ignored and the former alignment stays.
    if (mode >= 0 && mode <= 2) m_iModeAlignment = mode;
}

void MIMEView::renderExpression(const char* latex, const char* size) {
    try {
        std::string text(size ? size : "");
        text += ' ';
        text += latex ? latex : "";
        std::vector<char> work(kLatexBufferSize, '\0');
        CopyLatexText(work.data(), work.size(), text);
        m_pCalcCore_->AddLatexDelimiters(work.data());
        // The new text is ready before the old picture goes, so an exception in the steps above
        // leaves the previous formula on view.
        releaseData();
        latex_ = latex ? latex : "";
        picture_.typeset(work.data());
    } catch (...) {
        // A failed typesetting leaves the view as far as it got.
    }
    setNeedsDisplay();
}

// Here the text is typeset as it stands: no size command and no delimiters are added, so the
// caller must supply what it needs.
void MIMEView::renderExpression(const char* latex) {
    try {
        releaseData();
        latex_ = latex ? latex : "";
        std::vector<char> work(kLatexBufferSize, '\0');
        CopyLatexText(work.data(), work.size(), latex ? latex : "");
        picture_.typeset(work.data());
    } catch (...) {
    }
    setNeedsDisplay();
}

void MIMEView::releaseData() {
    picture_.release();
    latex_.clear();
}

ui::Point MIMEView::pictureOrigin() const {
    const ui::Rect f = frame();
    const int top = static_cast<int>((f.size.height - picture_.height()) * 0.5);
    // Only mode 1 centres; the other modes start 10 points from the left. A picture larger than
    // the view gets a negative origin and is cut at both sides.
    const int left = m_iModeAlignment == 1 ? static_cast<int>((f.size.width - picture_.width()) * 0.5) : 10;
    return {static_cast<double>(left), static_cast<double>(top)};
}

void MIMEView::renderingThread(gfx::Context& ctx) {
    if (!picture_.raster()) return;
    ctx.setStrokeColor(ui::Color::black());
    picture_.draw(ctx, pictureOrigin());
}

void MIMEView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    (void)dirty;
    renderingThread(ctx);
}

// ---- UIFormulaView ----

UIFormulaView::UIFormulaView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::white(1));
}

void UIFormulaView::createGifDataFromEq(const char* expression, const char* size, const char* fileName) {
    (void)fileName;
    freeData();
    // Without a core the view stays empty, so setCalcCore has to come before this call. Repainting
    // is left to the caller.
    if (!calcCore_) return;
    try {
        latex_ = FormulaLatexText(*calcCore_, expression ? expression : "", size ? size : "");
        picture_.typeset(latex_.c_str());
    } catch (...) {
    }
}

void UIFormulaView::drawMimeTex(gfx::Context& ctx, int left, int top) {
    if (!picture_.raster()) return;
    ctx.setStrokeColor(ui::Color::black());
    // `top` is an offset from the vertically centred position, not from the view's upper edge.
    const int y = static_cast<int>((frame().size.height - picture_.height()) * 0.5) + top;
    picture_.draw(ctx, {static_cast<double>(left), static_cast<double>(y)});
}

void UIFormulaView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    (void)dirty;
    drawMimeTex(ctx, 20, 0);
}

// ---- UILEDFormulaController ----

void UILEDFormulaController::viewDidLoad() { view()->setBackgroundColor(ui::Color::white(1)); }

void UILEDFormulaController::typeset(const std::string& expression) {
    m_pFormularView->setCalcCore(calcCore_);
    m_pFormularView->createGifDataFromEq(expression.c_str(), "\\normalsize", kRasterFileName);
    // As tall as the room the popover gives (less than the content size on
    // the short screen, where the panel keeps clear of the status strip);
    // only the width scrolls.
    const double width = m_pFormularView->m_bmWidth() + 50;
    m_pFormularView->setFrame({0, 0, width, formularScrollView->bounds().height()});
    formularScrollView->setContentSize({width, 0});
    m_pFormularView->setNeedsDisplay();
}

void UILEDFormulaController::createGifFromString(const std::string& expression, int orientation) {
    (void)orientation;
    if (formularScrollView) formularScrollView->removeFromSuperview();
    m_pFormularView = std::make_shared<UIFormulaView>(ui::Rect());
    // Before the view has a size its height is 0, and the content size stands in for it.
    const double height = view()->bounds().height() > 0 ? view()->bounds().height() : kContentSize.height;
    formularScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 305, height));
    formularScrollView->setBackgroundColor(ui::Color::white(1));
    formularScrollView->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
    // Needs both views to exist already: it reads the scroll view's height for the formula's
    // frame.
    typeset(expression);
    m_pFormularView->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
    formularScrollView->addSubview(m_pFormularView);
    view()->addSubview(formularScrollView);
}

void UILEDFormulaController::refreshFormula(const std::string& expression) {
    if (!m_pFormularView) {
        createGifFromString(expression, 1);
    } else {
        typeset(expression);
    }
    // Scrolls to the end of the formula: a content width of 400 in 305 points gives an offset of
    // 95. A formula that fits gives a negative value, which becomes 0.
    const double overflow = formularScrollView->contentSize().width - formularScrollView->bounds().size.width;
    formularScrollView->setContentOffset({std::max(0.0, overflow), 0});
}
