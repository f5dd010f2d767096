/*
 * Default behaviour of a responder: touches and keys go to the next responder until one overrides
 * the handler or the chain ends. First-responder status lives in the window, so gaining, giving up
 * and testing it all go through responderWindow(). Key presses also share a per-thread list of the
 * responders already passed.
 */
#include "ui/responder.h"

#include <algorithm>

#include "key_passage.h"
#include "ui/window.h"

namespace ui {

namespace {

// The responders that have passed the key in hand up the chain (see
// key_passage.h).
thread_local std::vector<const Responder*>* keyPassage = nullptr;

}  // namespace

Responder::~Responder() { Window::responderDestroyed(this); }

void Responder::touchesBegan(const TouchList& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchList& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchList& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchList& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder() {
    Window* w = responderWindow();
    if (!w || !canBecomeFirstResponder()) return false;
    Responder* current = w->firstResponder();
    if (current == this) return true;
    // A refusal here leaves the current first responder in place.
    if (current && !current->resignFirstResponder()) return false;
    w->setFirstResponder(this);
    return true;
}

bool Responder::resignFirstResponder() {
    if (!canResignFirstResponder()) return false;
    Window* w = responderWindow();
    if (w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    return true;
}

bool Responder::isFirstResponder() const {
    Window* w = responderWindow();
    return w && w->firstResponder() == this;
}

void Responder::insertText(std::string_view) {}

bool Responder::keyDown(const KeyPress& key) {
    std::vector<const Responder*> passage;
    const bool outermost = keyPassage == nullptr;
    if (outermost) keyPassage = &passage;
    // Declared after the list, so it clears the pointer before the list dies, also when a handler
    // throws.
    struct EndOfPassage {
        bool outermost;
        ~EndOfPassage() {
            if (outermost) keyPassage = nullptr;
        }
    } end{outermost};
    // Ends a loop in the chain: with A to B to A, the second visit to A returns false, unhandled.
    if (std::find(keyPassage->begin(), keyPassage->end(), this) != keyPassage->end()) return false;
    keyPassage->push_back(this);
    Responder* next = nextResponder();
    return next ? next->keyDown(key) : false;
}

// A key dispatched inside this scope starts an empty list, so responders already passed by the
// outer key can receive it. Scopes must end in reverse order.
KeyDispatchScope::KeyDispatchScope() : saved_(keyPassage) { keyPassage = nullptr; }

KeyDispatchScope::~KeyDispatchScope() { keyPassage = saved_; }

bool Responder::handleAction(std::string_view, Control*) { return false; }

}  // namespace ui
