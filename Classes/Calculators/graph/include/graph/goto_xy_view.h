// The go-to-point panel of the plot: a dimmed screen that slides up with an
// X field, a Y field and a number keyboard; its go keys centre the plot on
// the point typed (whole units). A touch on the dimmed area hides it.
#pragma once

#include <memory>
#include <string>

#include "keyboard/zr_keyboard.h"
#include "ui/types.h"
#include "ui/button.h"
#include "ui/view.h"

class DrawGraphView;

// What one key does to a field's text: digits, the point, the sign and
// delete; the placeholder ("X:"), a lone "0" or "-" is replaced by the next
// key. Codes that edit nothing leave the text as it is.
std::string GotoEditTitle(const std::string& title, int keyCode);
// A light rounded input field of that size (drawn once per size).
ui::Image InputFieldImage(ui::Size size);
// The number a field's text stands for ("X:" and "-" give 0).
double GotoTitleValue(const std::string& title);

class GotoXYView : public ui::View, public ZRKeyboardDelegate {
public:
    // `view` is the plot to move; the panel does not keep it alive, and a go
    // after it has gone does nothing.
    GotoXYView(const ui::Rect& frame, std::weak_ptr<DrawGraphView> view);

    ui::Button* xInput() const { return xInput_.get(); }
    ui::Button* yInput() const { return yInput_.get(); }
    ui::Button* focusInput() const { return focusInput_; }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }

    void refreshKeyboard();
    void focusInputText(ui::Button& field);
    void showMyself();
    void hideMyself();

    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;

    // ---- desktop keys while the panel is up: typed keys go to its pad (the
    // minus is the pad's sign key), Return is the go key, Escape hides the
    // panel ----
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view text) override;
    bool keyDown(const ui::KeyPress& key) override;

private:
    void initViews();
    void go();
    void slideTo(double screens);
    bool isUp() const { return window() && frame().y() < 1; }

    std::weak_ptr<DrawGraphView> view_;
    std::shared_ptr<ui::Button> xInput_;
    std::shared_ptr<ui::Button> yInput_;
    ui::Button* focusInput_ = nullptr;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
};
