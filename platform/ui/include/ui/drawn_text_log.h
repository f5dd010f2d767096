// The texts each view drew in its last draw(), kept while a log is open: a
// check that reads the screen asks which texts a custom view drew, where,
// and whether they fit. With no log open the renderer keeps nothing.
//
//   ui::DrawnTextLog log;            // open from here to the end of the scope
//   window.renderFrame();
//   for (const gfx::DrawnText& t : log.textsOf(view)) ...  // in view's bounds
//
// While a log is open every redraw covers the view's whole bounds, so the
// log holds all it shows.
#pragma once

#include <unordered_map>
#include <vector>

#include "graphics/drawn_text.h"

namespace ui {

class View;

class DrawnTextLog {
public:
    // Opens the log; one is open at a time (the last opened).
    DrawnTextLog();
    ~DrawnTextLog();
    DrawnTextLog(const DrawnTextLog&) = delete;
    DrawnTextLog& operator=(const DrawnTextLog&) = delete;

    // The open log, or nullptr.
    static DrawnTextLog* current();

    // What `view` drew in its last draw(), in its bounds' coordinates.
    const std::vector<gfx::DrawnText>& textsOf(const View& view) const;

private:
    friend class Renderer;
    friend class View;
    void record(const View& view, std::vector<gfx::DrawnText> texts);
    void forget(const View& view) { texts_.erase(&view); }

    std::unordered_map<const View*, std::vector<gfx::DrawnText>> texts_;
    DrawnTextLog* previous_ = nullptr;
};

}  // namespace ui
