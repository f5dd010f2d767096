// The one edit menu: a dark strip of commands (Cut, Copy, Paste, and the
// program's own items) shown over a rectangle of a view.
//
//   // In a long-press handler of an editor that can become first responder:
//   becomeFirstResponder();
//   auto& menu = ui::MenuController::sharedMenuController();
//   menu.setMenuItems({{"Copy", "copySelection"}, {"Paste", "pasteToSelection"}});
//   menu.setTargetRect(bounds(), this);
//   menu.setMenuVisible(true, true);
//
// Which commands show is asked of the first responder and the responders
// after it: the first one that is an EditActionTarget and answers
// canPerformAction(action) with true shows the command, and performs it
// through handleAction(action, the command's button) when it is tapped. A
// touch anywhere else closes the menu and still goes where it was going.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/view.h"

namespace ui {

class Button;

// The standard commands, shown before the program's own items.
inline constexpr std::string_view kActionCut = "cut";
inline constexpr std::string_view kActionCopy = "copy";
inline constexpr std::string_view kActionSelect = "select";
inline constexpr std::string_view kActionSelectAll = "selectAll";
inline constexpr std::string_view kActionPaste = "paste";

struct MenuItem {
    std::string title;
    std::string action;  // sent through Responder::handleAction
    bool operator==(const MenuItem&) const = default;
};

// Responders that say which edit commands apply to them now.
class EditActionTarget {
public:
    virtual ~EditActionTarget() = default;
    virtual bool canPerformAction(std::string_view action, const void* sender) const = 0;
};

class MenuController {
public:
    static constexpr double kHeight = 38;
    static constexpr double kArrowLength = 10;
    static constexpr double kFadeSeconds = 0.15;

    static MenuController& sharedMenuController();

    const std::vector<MenuItem>& menuItems() const { return items_; }
    void setMenuItems(std::vector<MenuItem> items);

    // The rectangle the menu points at, in `view`'s coordinates.
    void setTargetRect(const Rect& rect, View* view);

    bool isMenuVisible() const { return visible_; }
    // Shows the commands that apply now (nothing shows when none does), or
    // hides the menu.
    void setMenuVisible(bool visible, bool animated);
    // Asks the responders again and redraws a shown menu.
    void update();

    // The commands on screen, in order; the frame of the strip (arrow
    // included) in window points; and the button of a command (for tests).
    std::vector<MenuItem> visibleItems() const;
    Rect menuFrame() const;
    Button* buttonForAction(std::string_view action) const;
    // True when the arrow points down at the target (the strip is above it).
    bool arrowPointsDown() const { return arrowDown_; }

    ~MenuController();

private:
    MenuController();
    class Strip;
    class Watcher;

    struct Command {
        MenuItem item;
        Responder* performer;
    };
    std::vector<Command> availableCommands() const;
    void build(const std::vector<Command>& commands);
    void hide(bool animated);
    void perform(const std::string& action, Control& sender);

    std::vector<MenuItem> items_;
    std::weak_ptr<View> targetView_;
    Rect targetRect_;
    bool visible_ = false;
    bool arrowDown_ = true;
    std::vector<Command> shown_;
    std::shared_ptr<Strip> strip_;
    std::shared_ptr<Watcher> watcher_;
    std::weak_ptr<View> watchedWindow_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace ui
