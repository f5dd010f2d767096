// The on-screen keyboard. While a text control is first responder a simple
// keyboard covers the bottom 216 points of the window (162 when the screen
// is turned), or the control's own input view does; the desktop's physical
// keys type into the control as well. The simple keyboard shows only when
// asked for: a tap or a click that starts the editing, before any key of
// the desktop's keyboard reached the window; the first such key sends it
// away, and it does not come back in that window.
//
// Before it slides in or out the default notification centre posts
// UIKeyboardWillShowNotification or UIKeyboardWillHideNotification with its
// frames (window coordinates) in the user info:
//
//   Rect end = ui::keyboardFrameFromUserInfo(n.userInfo, ui::UIKeyboardFrameEndUserInfoKey);
#pragma once

#include <functional>
#include <string>

#include "foundation/value.h"
#include "ui/text_input.h"
#include "ui/view.h"

namespace ui {

class Responder;

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

// A frame stored in a keyboard notification (a null rect when missing).
Rect keyboardFrameFromUserInfo(const foundation::Dictionary& userInfo, const char* key);

class Keyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr double kLandscapeHeight = 162;
    static constexpr double kAnimationDuration = 0.25;

    // A text control became first responder: the keyboard (or the control's
    // input view) shows in its window, or stays and changes its keys.
    static void inputDidBegin(Responder& owner, const TextInput& input);
    // It resigned: the keyboard leaves, unless another text control takes
    // over right away.
    static void inputDidEnd(Responder& owner);
    // A key of the desktop's own keyboard arrived at the window (the hosts
    // say so for every key and every typed text).
    static void desktopKeyTyped(Window& window);
    // Its text changed (the keyboard's automatic capitals follow it).
    static void inputDidChange(Responder& owner, const TextInput& input);

    // The words on the keys that carry one (the space bar, the return key's
    // title), given the English word: the shell answers in the user's
    // language. English until then; a keyboard shown takes the words at its
    // next layout.
    using KeyWords = std::function<std::string(const std::string& english)>;
    static void setKeyWords(KeyWords words);

    // What covers the bottom of the window now (the keyboard panel or an
    // input view), or null.
    static View* visibleView(const Window& window);
    static bool isVisible(const Window& window) { return visibleView(window) != nullptr; }
};

}  // namespace ui
