// Objects that take part in event handling: views, view controllers and the
// window. Touches a view does not handle travel up the chain of next
// responders (view -> its controller -> superview ... -> window). Text and
// keys from the physical keyboard go to the window's first responder.
#pragma once

#include <string_view>

#include "ui/event.h"

namespace ui {

class Control;

class Responder {
public:
    Responder() = default;
    virtual ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    virtual Responder* nextResponder() const { return nullptr; }
    // The window this responder shows in, if any.
    virtual Window* responderWindow() const { return nullptr; }

    // Default: pass to the next responder.
    virtual void touchesBegan(const TouchList& touches, const Event& event);
    virtual void touchesMoved(const TouchList& touches, const Event& event);
    virtual void touchesEnded(const TouchList& touches, const Event& event);
    virtual void touchesCancelled(const TouchList& touches, const Event& event);

    // First responder: the object that receives typed text and keys.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Text input, sent to the first responder only.
    virtual void insertText(std::string_view text);
    virtual void deleteBackward() {}
    virtual bool hasText() const { return false; }
    // Other keys; default passes them up the chain. True when handled.
    virtual bool keyDown(const KeyPress& key);

    // An action sent "to whoever handles it": controls with a named action
    // and no target walk the chain from the first responder until one
    // answers true.
    virtual bool handleAction(std::string_view action, Control* sender);
};

}  // namespace ui
