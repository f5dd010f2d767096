// The way a desktop key takes through the responders. Responder::keyDown
// passes a key up the chain; a view may hand a key down to a subview (a form
// to its pad), and when that subview passes it up again the key would come
// back to the form and round forever. So a key that reaches a responder it
// already passed up goes no further.
#pragma once

#include <vector>

namespace ui {

class Responder;

// A fresh key press sent while another is in hand (the window sends each
// desktop key in one): the responders the outer key passed do not hold back
// the new one.
class KeyDispatchScope {
public:
    KeyDispatchScope();
    ~KeyDispatchScope();
    KeyDispatchScope(const KeyDispatchScope&) = delete;
    KeyDispatchScope& operator=(const KeyDispatchScope&) = delete;

private:
    std::vector<const Responder*>* saved_;
};

}  // namespace ui
