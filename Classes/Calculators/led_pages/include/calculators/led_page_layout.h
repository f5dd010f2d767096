// What the LED pages (scientific, basic, base conversion, statistics) share:
// the page's frames by screen height, the menu key's way up to the pager,
// and where a pop-up opened by a key points.
#pragma once

#include <memory>
#include <optional>

#include "keyboard/lists/function_list_controller.h"
#include "keyboard/zr_keyboard.h"
#include "ui/view.h"

struct LEDPageFrames {
    ui::Rect root;      // 320 wide, the screen less the status strip
    ui::Rect led;       // the LED calculator at the top
    ui::Rect keyboard;  // the keyboard below it
};
LEDPageFrames LEDPageLayout();

// Sends the menu action up the responder chain from `from`; the pager
// answers it with the module menu.
void SendMenuAction(ui::Responder* from);

// The middle of the right edge of the first key carrying `code`, as a
// zero-size rectangle in `in`'s coordinates; nullopt without such a key.
std::optional<ui::Rect> KeyPopoverAnchor(const ZRKeyboard& keyboard, int code, const ui::View& in);

// A function list of a page's key: its rows, with the page as its delegate.
std::shared_ptr<ZRListController> MakeKeyList(ZRListControllerDelegate* owner, const FunctionList& rows);

// Presents a function list beside the key that opened it: anchored in the
// superview of the page's root view (the pager's page slot), so the pop-up
// may reach over the page's edge. Without a window or key it stays closed.
void PresentKeyList(ZRListController& list, const ZRKeyboard& keyboard, int code, ui::View& pageRoot);
