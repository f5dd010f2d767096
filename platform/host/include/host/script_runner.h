// A scripted run of the headless application, for scenario tests and for
// pictures of any screen without writing C++:
//
//   tap X Y                       a finger down and up (window points)
//   drag X1 Y1 X2 Y2 SECONDS      a finger moved in steps over that time
//   hold X Y SECONDS              a finger kept down that long
//   key NAME                      a desktop key as the window maps it:
//                                 Escape, Return, Left, Ctrl+C, ...
//   type TEXT                     typed text (the rest of the line)
//   wait SECONDS                  the virtual clock moves on
//   rotate landscape|portrait     the phone turned
//   snapshot FILE.png             the window as a picture
//   dump FILE.txt                 the view tree: classes, frames, and what
//                                 each view shows (its accessibility label
//                                 and value)
//   press NAME                    a tap on the front-most shown view the
//                                 dump names NAME (the rest of the line)
//   layout                        a frame drawn (lists hold the rows it shows)
//   stay                          the process waits as it is until it is
//                                 ended from outside (a test's kill)
//   alerts FILE.txt               every alert that comes to the front from
//                                 then on is added to the file, its title
//                                 and message a line each (a step's keys
//                                 may answer it before a dump could show it)
//
// Blank lines and lines that start with # are skipped. A run stops at the
// first line that fails and says which line and why.
//
//   host::ScriptRunner runner(host);
//   std::ifstream in("menu.zs");
//   if (!runner.run(in, error)) ...
#pragma once

#include <istream>
#include <span>
#include <string>
#include <string_view>

#include "host/headless_host.h"
#include "ui/view.h"

namespace host {

// One step a script may take: its command, the words after it and what it
// does. The runner takes exactly these, and `zorvex --help` lists them.
struct ScriptStep {
    std::string_view command;
    std::string_view arguments;
    std::string_view meaning;
};
std::span<const ScriptStep> ScriptSteps();

class ScriptRunner {
public:
    explicit ScriptRunner(HeadlessHost& host) : host_(host) {}

    bool run(std::istream& script, std::string& error);
    // One step; false with the reason in `error` when it cannot be done.
    bool runLine(std::string_view line, std::string& error);

private:
    bool runStep(std::string_view line, std::string& error);
    // Adds the alert in front to the `alerts` file when it is a new one.
    void noteAlert();

    HeadlessHost& host_;
    std::string alertLog_;
    std::string lastAlert_;
};

// The view tree under `root`, one view a line, indented two spaces a level:
// the class, the frame in its superview ("x y width height"), "hidden" for
// hidden views, "scrolled" and the offset ("x y") of a view whose content is
// turned away from its start (a list, a pager: its subviews' frames are
// places in that content), "lines" and the lines in quotes (joined by "\n")
// for a view whose own text shows on more than one line, then what it shows:
// its accessibility label in quotes, and " = " with its accessibility value
// in quotes.
std::string DescribeViewTree(const ui::View& root);

// The front-most shown view whose accessibility name (as the dump gives
// it) is `name`; null when none shows.
ui::View* FrontMostNamed(ui::Window& window, const std::string& name);

// The view's class, demangled ("ui::Label").
std::string ViewClassName(const ui::View& view);

}  // namespace host
