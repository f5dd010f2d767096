// What the screen tour does and checks as a user: it finds a control by
// the words it shows or is named by (its accessibility label, as the dump
// lists it) and taps its middle; it leaves a screen by its back or close
// control and by Escape and checks that the screen it came from is in front
// again; and it reads the words of a screen for English left in German.
//
//   ui::View* settings = tour::FindLabelled(host.window(), tour::Words("Settings"));
//   host.tap(tour::Middle(*settings));
//   auto left = tour::CheckLeaving(host, settle, reopen, before);
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "screen_checks.h"
#include "ui/view.h"

namespace tour {

// The text in every language the application has: the English text itself
// and each pack's text for every key whose English text it is ("Settings",
// "Einstellungen"), so one step serves every language.
std::vector<std::string> Words(const std::string& english);

// The view on top whose accessibility label is one of `labels`: shown,
// on screen, taking touches, and the one a finger on its middle reaches
// (itself, a part of it, or the row or control it lies in). Null when none.
ui::View* FindLabelled(ui::View& root, const std::vector<std::string>& labels);

// The middle of the view's visible part, in window points.
ui::Point Middle(const ui::View& view);

// What identifies the screens in front, from the view tree: the views the
// screens' controllers own, in paint order, and the navigation bars'
// titles (digits masked: a clock that ticked is the same screen).
std::string ScreenSignature(const ui::View& root);

// The words that take a user back from a screen, in every language: Back,
// Close, Hide Menu, Done, Cancel, and a dialog's OK. Leaving takes the first
// of Back, Close, Hide Menu, Cancel, Done, OK the screen shows.
const std::vector<std::string>& LeavingWords();

// Leaves the screen in front by its back or close control, then brings it
// back with `reopen` and leaves it by Escape; after each, the screen `from`
// (a ScreenSignature) must be in front again. `settle` lets transitions end.
// `control` false: the screen is a pop-up with no back control of its own
// (a list picked from), left by Escape only.
// `earlier`: the screens the user passed on the way; one of them in front
// again is a way back too (a menu that closed as its item opened).
std::vector<Finding> CheckLeaving(host::HeadlessHost& host, const std::function<void()>& settle,
                                  const std::function<bool()>& reopen, const std::string& from, bool control = true,
                                  const std::vector<std::string>& earlier = {});

// A finger on the reorder grip of the first row on screen that shows one,
// dragged slowly down past the next such row, must move the row: the rows
// then read in the new order. Found when they read as before, or when the
// screen shows fewer than two rows with grips.
std::vector<Finding> CheckReorder(host::HeadlessHost& host, const std::function<void()>& settle);

// A slow drag across the middle of `area` (window points) must move what it
// shows (a graph panned): found when its pixels stay the same.
std::vector<Finding> CheckPan(host::HeadlessHost& host, const std::function<void()>& settle, const ui::Rect& area);

// What the user cannot see, as the dump gives it, by the view that heads
// each part: every subtree outside the screen in front (in the window's top
// layer that shows, the view of its front-most view controller, or the layer
// itself when it has none: a form, a sheet or a pop-over laid on the window)
// and every hidden subtree inside it.
std::map<const ui::View*, std::string> UnseenParts(const ui::View& root);

// The keys that check what is in front: digits, a letter, an operator and
// a point, one key event each.
const std::vector<std::string>& FrontCheckKeys();

// Keys typed while a screen covers a page reach only what is in front: the
// FrontCheckKeys typed one by one, then Return, must leave each of the UnseenParts that
// stays unseen as it was. A part that changes by itself (a clock beneath)
// is found by a second look before the keys and left out. Found: the first
// line the keys changed.
std::vector<Finding> CheckKeysInFront(host::HeadlessHost& host, const std::function<void()>& settle);

// The texts on screen that are English where German has its own words:
// a label, title or drawn text equal to an English text of the packs whose
// German text differs. `except`: texts a fresh German start shows as well
// (a name both languages share).
std::vector<Finding> EnglishLeft(const ui::View& root, const std::set<std::string>& except = {});

// Every text the views under `root` show (labels, titles, drawn texts),
// with digits masked.
std::set<std::string> ShownTexts(const ui::View& root);

}  // namespace tour
