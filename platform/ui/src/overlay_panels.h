// What alerts and action sheets share: the dimmed layer over the window
// that holds them (and keeps them alive while shown), and their glossy
// button pictures.
#pragma once

#include <memory>
#include <vector>

#include "ui/button.h"
#include "ui/view.h"

namespace ui::panels {

enum class ButtonKind { AlertNormal, AlertCancel, SheetNormal, SheetCancel, SheetDestructive };

// A stretchable picture for a panel button (43 or 44 points high).
Image buttonImage(ButtonKind kind, bool pressed);
// How far a panel button's title keeps from either end of its picture: the
// rounded ends and their border are no ground for letters.
inline constexpr double kTitleSideMargin = 8;
// The smallest a long title shrinks to before it is shortened.
inline constexpr double kSmallestTitleSize = 12;
// A button of that kind with its title.
// The font a button of this kind writes its title in.
Font titleFont(ButtonKind kind);
std::shared_ptr<Button> makeButton(ButtonKind kind, const std::string& title);

// Makes the buttons `entries` (each with a title and a button view) still
// lack, of the kind `kindOf(index)` gives, and adds them to `panel`; a tap
// on one is `panel.pressButtonAtIndex(index)`.
template <class Panel, class Entries, class KindOf>
void makeMissingButtons(Panel& panel, Entries& entries, KindOf kindOf) {
    std::weak_ptr<View> weak = panel.weak_from_this();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        auto& e = entries[i];
        if (e.view) continue;
        e.view = makeButton(kindOf(i), e.title);
        e.view->addTarget(&panel, [weak, i](Control&, const Event*) {
            if (auto self = std::dynamic_pointer_cast<Panel>(weak.lock())) self->pressButtonAtIndex(i);
        }, kControlEventTouchUpInside);
        panel.addSubview(e.view);
    }
}

// Panels on screen, oldest first.
using ShownPanels = std::vector<std::weak_ptr<View>>;

// Takes `panel`, and any panel gone meanwhile, off the list.
void forgetShown(ShownPanels& shown, const View* panel);

// The newest panel on the list that is in a window and `showing` says
// still shows, if any.
template <class Panel, class Showing>
Panel* frontmost(const ShownPanels& shown, Showing showing) {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (auto v = std::dynamic_pointer_cast<Panel>(it->lock()); v && showing(*v) && v->window()) return v.get();
    return nullptr;
}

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
