// Keys typed on a screen of boxes (a form: the new formula's steps, an
// editor, a mail form) while no box is chosen have nowhere to go: each is
// refused with a word that says to choose a box first, laid where it
// covers no box and no caption. The window applies the rule to all typed
// text that no responder takes, so it holds for every form alike.
//
//   ui::FormKeys::setWords([] { return words in the user's language; });
//   if (!responder) return ui::FormKeys::refuse(window, frontScreen);
#pragma once

#include <functional>
#include <string>

namespace ui {

class TypingNote;
class View;
class Window;

class FormKeys {
public:
    static constexpr const char* kEnglishWords = "No box is chosen: click a box first";

    // The refusal's words in the user's language (the shell sets them).
    static void setWords(std::function<std::string()> words);
    // Whether `screen` shows a box a click or a tap could type into.
    static bool showsBox(const Window& window, const View& screen);
    // Text reached `screen` with no box chosen: when it shows a box, the
    // refusal shows over it (true); otherwise nothing happens (false).
    static bool refuse(Window& window, View& screen);
    // What a box refused of what was typed or pasted into it, said the same
    // way over the screen it stands on (until the next key).
    static void say(View& box, const std::string& words);
    // A key arrives: a refusal still showing goes.
    static void endRefusal(Window& window);
    // The refusal showing in the window, or null.
    static TypingNote* shownRefusal(const Window& window);
};

}  // namespace ui
