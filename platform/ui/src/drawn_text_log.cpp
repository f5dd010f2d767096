#include "ui/drawn_text_log.h"

namespace ui {

namespace {
DrawnTextLog* openLog = nullptr;
}  // namespace

DrawnTextLog::DrawnTextLog() : previous_(openLog) { openLog = this; }

DrawnTextLog::~DrawnTextLog() {
    if (openLog == this) openLog = previous_;
}

DrawnTextLog* DrawnTextLog::current() { return openLog; }

const std::vector<gfx::DrawnText>& DrawnTextLog::textsOf(const View& view) const {
    static const std::vector<gfx::DrawnText> none;
    const auto it = texts_.find(&view);
    return it == texts_.end() ? none : it->second;
}

void DrawnTextLog::record(const View& view, std::vector<gfx::DrawnText> texts) {
    if (texts.empty())
        texts_.erase(&view);
    else
        texts_[&view] = std::move(texts);
}

}  // namespace ui
