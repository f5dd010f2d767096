// Typed work goes only when the user says so: the one question every
// screen that takes text asks before its text is lost, whether the screen
// is left (Escape, Back) or the window is closed over it.
//
//   if (screenHasTypedText) AskBeforeTypedWorkGoes(weak_from_this(), [this] { closeSelf(); });
#pragma once

#include <functional>
#include <memory>

namespace ui {
class ViewController;
class Window;
}  // namespace ui

// "Unsaved changes": "Keep editing" keeps the screen; "Discard" runs
// `discard`, unless `screen` is gone by then. While the question is on
// screen, asking again asks nothing: one question per close.
void AskBeforeTypedWorkGoes(std::weak_ptr<ui::ViewController> screen, std::function<void()> discard);

// A screen shown in the window whose typed work its close would lose, or
// null. Every view on screen is asked through its controller.
ui::ViewController* ScreenWithUnsavedWork(const ui::Window& window);
