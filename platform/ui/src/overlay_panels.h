// What alerts and action sheets share: the dimmed layer over the window
// that holds them (and keeps them alive while shown), and their glossy
// button pictures.
#pragma once

#include <memory>

#include "ui/button.h"
#include "ui/view.h"

namespace ui::panels {

enum class ButtonKind { AlertNormal, AlertCancel, SheetNormal, SheetCancel, SheetDestructive };

// A stretchable picture for a panel button (43 or 44 points high).
Image buttonImage(ButtonKind kind, bool pressed);
// A button of that kind with its title.
std::shared_ptr<Button> makeButton(ButtonKind kind, const std::string& title);

// Covers the window, dims what lies under it and takes every touch, so the
// screen below cannot be used while a panel shows.
class DimmingView : public View {
public:
    enum class Look { Spotlight, Flat };
    DimmingView(const Rect& frame, Look look);
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    void touchesBegan(const TouchList&, const Event&) override {}
    void touchesMoved(const TouchList&, const Event&) override {}
    void touchesEnded(const TouchList&, const Event&) override {}
    void touchesCancelled(const TouchList&, const Event&) override {}

private:
    Look look_;
};

}  // namespace ui::panels
