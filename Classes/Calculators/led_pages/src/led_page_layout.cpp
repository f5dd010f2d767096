/*
 * Shared helpers for the LED calculator pages: they place the display and keyboard, pass the menu
 * action up the responder chain, and open key lists beside the key that called them.
 */
#include "calculators/led_page_layout.h"

#include "foundation/image.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controller.h"
#include "shell/settings_store.h"

LEDPageFrames LEDPageLayout() {
    const bool tall = UILEDView::IsTallScreen();
    LEDPageFrames frames;
    frames.root = ui::Rect(0, 0, 320, foundation::screenMetrics().heightPoints - kStatusStripHeight);
    frames.led = ui::Rect(0, 0, 320, tall ? 190 : 134);
    // The keyboard starts just below the display: at 192 under a height of 190, or at 135 under
    // 134.
    frames.keyboard = ui::Rect(0, tall ? 192 : 135, 320, tall ? 350 : 325);
    return frames;
}

void SendMenuAction(ui::Responder* from) {
    for (ui::Responder* r = from; r; r = r->nextResponder())
        if (r->handleAction(kPressMenuAction, nullptr)) return;
}

// Gives a zero-size rect at the middle of the key's right edge, in the coordinates of `in`: a key
// at (64, 100) sized 60 by 40 gives (124, 120). Empty when no key has the code.
std::optional<ui::Rect> KeyPopoverAnchor(const ZRKeyboard& keyboard, int code, const ui::View& in) {
    const auto keys = keyboard.keyViewHasKeyCode(code);
    if (keys.empty()) return std::nullopt;
    const ui::Rect frame = keyboard.convertRect(keys.front()->frame(), &in);
    return ui::Rect(frame.x() + frame.width(), frame.y() + frame.height() / 2, 0, 0);
}

std::shared_ptr<ZRListController> MakeKeyList(ZRListControllerDelegate* owner, const FunctionList& rows) {
    auto list = std::make_shared<ZRListController>();
    list->setDelegate(owner);
    ApplyFunctionList(*list, rows);
    return list;
}

void PresentKeyList(ZRListController& list, const ZRKeyboard& keyboard, int code, ui::View& pageRoot) {
    ui::View* host = pageRoot.superview() ? pageRoot.superview() : &pageRoot;
    // A page that is not in a window shows no list.
    if (!host->window()) return;
    const auto anchor = KeyPopoverAnchor(keyboard, code, *host);
    if (!anchor) return;
    list.popoverController()->presentPopoverFromRect(*anchor, host, ui::kPopoverArrowDirectionLeft, true);
    list.fitWholeRows();
    // The pop-up may have come out narrower than asked: the rows take the
    // width they really have.
    list.reloadList();
}
