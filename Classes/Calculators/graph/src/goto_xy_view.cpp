/*
 * Shows a sliding panel with two number fields over a keypad and moves the plot to the point typed
 * there. Keypad presses arrive in didPressKey, which either runs the jump or rewrites the title of
 * the focused field through GotoEditTitle. The button titles are the only store for the typed
 * numbers, and go() parses them back with GotoTitleValue. Desktop keys and typed text are routed
 * through the same keypad. The plot is held weakly, so the panel can outlast it.
 */
#include "graph/goto_xy_view.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "foundation/image.h"
#include "graph/draw_graph_view.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"

namespace {

constexpr int kGotoKeyboardRecord = 17;
constexpr double kSlideSeconds = 0.3;

double screenHeight() { return foundation::screenMetrics().heightPoints; }

bool isGoKey(int code) {
    // 211 is the wide key under the Y field, drawn as the go key beside it.
    return code == KeyCode::KeyHidePad || code == KeyCode::KeyGotoPoint || code == KeyCode::KeyGotoAux;
}

}  // namespace

// Each distinct size is drawn once and kept for the life of the process; a later call with the
// same width and height returns the stored image. The map has no lock, so calls must stay on one
// thread.
ui::Image InputFieldImage(ui::Size size) {
    static std::map<std::pair<double, double>, ui::Image> drawn;
    auto& image = drawn[{size.width, size.height}];
    if (image.isNull()) {
        gfx::Bitmap bitmap(size, 2);
        {
            gfx::Context ctx(bitmap);
            const ui::Rect field(2, 3, size.width - 4, size.height - 5);
            ctx.beginPath();
            ctx.addRoundedRect(field, 7);
            ctx.fillPathWithLinearGradient(
                gfx::Gradient::evenly({ui::Color::rgb255(255, 255, 255), ui::Color::rgb255(232, 234, 238)}),
                {0, field.y()}, {0, field.maxY()});
            ctx.beginPath();
            ctx.addRoundedRect(field.insetBy(0.5, 0.5), 7);
            ctx.setStrokeColor(ui::Color::rgb255(120, 124, 132));
            ctx.strokePath();
        }
        image = bitmap.image();
    }
    return image;
}

// strtod stops at the first character that cannot belong to a number, so "-2.5" gives -2.5, while
// the untouched label "X:", an empty title and a lone "-" all give 0.
double GotoTitleValue(const std::string& title) { return std::strtod(title.c_str(), nullptr); }

// Returns the title after one key. For example, "X:" then minus, 5, point, 2 runs "-", "-5",
// "-5.", "-5.2". Codes that edit nothing return the title unchanged, label included.
std::string GotoEditTitle(const std::string& title, int code) {
    const bool digit = code >= KeyCode::KeyDigit0 && code <= KeyCode::KeyDigit9;
    const bool edits = digit || code == KeyCode::KeyPoint || code == KeyCode::KeyNegative || code == KeyCode::KeyDelete;
    if (!edits) return title;
    std::string t = title;
    if (GotoTitleValue(t) == 0) {
        // A placeholder or a lone zero is replaced by the next key; a sign
        // typed first stays in front of it.
        const bool negative = !t.empty() && t[0] == '-';
        if (code == KeyCode::KeyPoint) return negative ? "-0." : "0.";
        if (negative && code == KeyCode::KeyNegative && t.size() == 1) return "0";
        // A zero that already has its point is being typed as a fraction and must survive: "0.0"
        // and then 5 becomes "0.05", whereas "0" and then 5 becomes "5".
        if (t.find('.') == std::string::npos) t = negative ? "-" : "";
    }
    if (digit) {
        // Relies on the digit key codes being equal to the digits themselves, 0 to 9.
        t += static_cast<char>('0' + code);
    } else if (code == KeyCode::KeyPoint) {
        if (t.find('.') == std::string::npos) t += '.';
    } else if (code == KeyCode::KeyNegative) {
        if (t == "0") return t;
        if (!t.empty() && t[0] == '-')
            t.erase(0, 1);
        else
            t.insert(0, "-");
    } else if (code == KeyCode::KeyDelete) {
        // Deleting the last character leaves "0", not an empty title; a label was already emptied
        // above, so "X:" also becomes "0".
        if (t.size() < 2) return "0";
        t.pop_back();
        // "-5" loses its digit and would leave a bare sign, so it falls back to "0".
        if (t == "-") t = "0";
    }
    return t;
}

GotoXYView::GotoXYView(const ui::Rect& frame, std::weak_ptr<DrawGraphView> view)
    : ui::View(frame), view_(std::move(view)) {
    setUserInteractionEnabled(true);
    setOpaque(false);
    initViews();
}

void GotoXYView::initViews() {
    const double h = screenHeight();
    auto dim = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    dim->setBackgroundColor(ui::Color::white(0.3, 0.7));
    addSubview(dim);
    m_pKeyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, h - 190, 320, 190));
    m_pKeyboard->setBackgroundColor(ui::Color::black());
    m_pKeyboard->setDelegate(this);
    dim->addSubview(m_pKeyboard);
    refreshKeyboard();
    auto field = [&](double x, const char* title, ui::Color color) {
        // Both fields share the keyboard's top edge and are added after it, so they cover its
        // upper left part: x from 4 to 129 and from 130 to 255.
        auto b = std::make_shared<ui::Button>(ui::Rect(x, h - 190, 125, 46));
        b->setTitle(std::string(title), ui::kControlStateNormal);
        b->setTitleColor(color, ui::kControlStateNormal);
        b->titleLabel()->setFont(gfx::Font::system(17));
        b->setContentEdgeInsets(ui::EdgeInsets{1, 1, 1, 1});
        b->titleLabel()->setLineBreakMode(ui::LineBreakMode::TailTruncation);
        // An opaque field over the wide key beneath it, which would show
        // through with its own face otherwise.
        b->setBackgroundImage(InputFieldImage({125, 46}), ui::kControlStateNormal);
        b->addTarget(this, [this](ui::Control& sender, const ui::Event*) {
            focusInputText(static_cast<ui::Button&>(sender));
        }, ui::kControlEventTouchUpInside);
        dim->addSubview(b);
        return b;
    };
    xInput_ = field(4, "X:", ui::Color::red());
    yInput_ = field(130, "Y:", ui::Color::black());
    // A plain pointer that owns nothing; xInput_ and yInput_ keep the buttons alive. It must agree
    // with the red title set above.
    focusInput_ = xInput_.get();
}

void GotoXYView::refreshKeyboard() {
    m_pKeyboard->setKeys(&KeyboardTable[kGotoKeyboardRecord]);
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void GotoXYView::focusInputText(ui::Button& field) {
    if (&field == focusInput_) return;
    focusInput_ = &field;
    xInput_->setTitleColor(focusInput_ == xInput_.get() ? ui::Color::red() : ui::Color::black(), ui::kControlStateNormal);
    yInput_->setTitleColor(focusInput_ == yInput_.get() ? ui::Color::red() : ui::Color::black(), ui::kControlStateNormal);
}

// A field never typed in still holds its label and counts as 0, so going with only X set to 3
// moves to (3, 0). If the plot is gone, the panel just closes.
void GotoXYView::go() {
    hideMyself();
    double x = GotoTitleValue(xInput_->titleForState(ui::kControlStateNormal));
    double y = GotoTitleValue(yInput_->titleForState(ui::kControlStateNormal));
    if (auto view = view_.lock()) view->MoveToXY(x, y);
}

void GotoXYView::didPressKey(ZRKeyboard*, int code) {
    if (isGoKey(code)) {
        go();
        return;
    }
    std::string title = focusInput_->titleForState(ui::kControlStateNormal);
    focusInput_->setTitle(GotoEditTitle(title, code), ui::kControlStateNormal);
}

// Takes the panel's centre in screen heights: with a height of 480, 0.5 puts it at 240, filling
// the screen, and 1.5 at 720, wholly below it for a panel one screen tall.
void GotoXYView::slideTo(double screens) {
    // The panel takes no touches while it slides; the animation may outlive it.
    setUserInteractionEnabled(false);
    // shared_from_this needs a shared_ptr owner already in place, so no slide can start from the
    // constructor or initViews.
    std::weak_ptr<ui::View> self = shared_from_this();
    ui::View::animate(kSlideSeconds, [this, screens] { setCenter({160, screenHeight() * screens}); },
                      [self](bool) {
                          if (auto view = self.lock()) view->setUserInteractionEnabled(true);
                      });
}

void GotoXYView::showMyself() {
    slideTo(0.5);
    becomeFirstResponder();
}

void GotoXYView::hideMyself() {
    slideTo(1.5);
    // The plot under the panel has the keys back (Escape closes it).
    if (isFirstResponder()) {
        // Focus passes to the plot only while it is in a window; otherwise the panel simply gives
        // it up. A panel without focus leaves the current holder alone.
        if (auto view = view_.lock(); view && view->window()) view->becomeFirstResponder();
        else resignFirstResponder();
    }
}

void GotoXYView::insertText(std::string_view text) {
    if (!m_pKeyboard || !isUp()) return;
    // The pad has no minus: its sign key takes a typed one.
    for (const char& c : text) {
        if (c == '-') m_pKeyboard->pressCode(KeyCode::KeyNegative);
        else m_pKeyboard->insertText(std::string_view(&c, 1));
    }
}

bool GotoXYView::keyDown(const ui::KeyPress& key) {
    // While the panel is not up, keys take the default path, so a hidden panel does not swallow
    // Escape or Return.
    if (!m_pKeyboard || !isUp()) return ui::View::keyDown(key);
    if (key.modifiers == 0 && key.key == ui::Key::Escape) {
        hideMyself();
        return true;
    }
    if (key.modifiers == 0 && key.key == ui::Key::Return) {
        // Return presses a code that isGoKey accepts, so it takes the same route as the pad's own
        // key.
        m_pKeyboard->pressCode(KeyCode::KeyGotoPoint);
        return true;
    }
    return m_pKeyboard->pressDesktopKey(key) || ui::View::keyDown(key);
}

void GotoXYView::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    for (const auto& touch : touches)
        if (touch->locationInView(this).y > 0) {
            // One touch below the panel's top edge is enough; returning at once keeps several
            // fingers from starting the slide again.
            hideMyself();
            return;
        }
}
