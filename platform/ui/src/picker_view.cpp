/*
 * Shows columns of rows as turning cylinders that can be dragged, flicked, tapped or turned with a
 * mouse wheel. PickerView makes one Wheel for each component the data source reports, sizes them
 * side by side and keeps an Overlay in front for shading and the selection bar. A wheel's position
 * is an offset along the cylinder's surface; refresh follows each change of it and places row
 * views, or leaves the titles to draw when the delegate gives no views. Touches and notches that
 * pick a row end in turnTo, whose completion stores the row and lets the picker tell the delegate.
 */
#include "ui/picker_view.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "graphics/text_metrics.h"
#include "ui/scroll_view.h"

namespace ui {

namespace {

// A drag shorter than this is a tap.
constexpr double kTapSlop = 4;
// How far a wheel coasts: the release speed times this many seconds.
constexpr double kCoastSeconds = 0.35;
// Release speed is measured over the last moves within this window.
constexpr double kVelocityWindow = 0.1;
constexpr double kTurnToRowSeconds = 0.3;
// A wheel notch (what the host counts as one) turns one row.
constexpr double kWheelRowStep = ScrollView::kWheelStep;
// Beyond the first and last rows a drag moves the wheel at this rate.
constexpr double kRubberBand = 0.5;
const Font kPickerTitleFont = Font::boldSystem(20);

}  // namespace

// ---- one wheel -------------------------------------------------------------

class PickerView::Wheel : public View {
public:
    Wheel(PickerView& picker, int component) : picker_(picker), component_(component) {
        setClipsToBounds(true);
        setOpaque(true);
    }

    int component() const { return component_; }
    int rows() const { return rows_; }
    double rowHeight() const { return rowHeight_; }
    int selected() const { return selected_; }
    bool spinning() const { return spinning_; }

    // Asks for everything again and rests the wheel on its selected row at once. A selection past
    // the new end moves to the last row (row 7 becomes row 4 when 5 rows remain). An empty wheel
    // holds -1, which a later reload with rows turns into row 0.
    void reload() {
        PickerViewDataSource* source = picker_.dataSource();
        PickerViewDelegate* delegate = picker_.delegate();
        rows_ = source ? std::max(0, source->numberOfRowsInComponent(picker_, component_)) : 0;
        auto height = delegate ? delegate->rowHeightForComponent(picker_, component_) : std::nullopt;
        // A height of zero or less falls back to the default, because the offset is divided by the
        // row height to find rows.
        rowHeight_ = height && *height > 0 ? *height : kDefaultRowHeight;
        // Every row is asked for again; the views become reusable.
        for (auto& [row, cell] : cells_) recycle(cell);
        cells_.clear();
        // Left at false, this would keep refresh from asking the delegate for views again.
        usesViews_ = std::nullopt;
        // A turn in progress aims at an offset worked out from the old row height, so it is made
        // stale.
        ++generation_;
        spinning_ = false;
        selected_ = rows_ == 0 ? -1 : std::clamp(selected_, 0, rows_ - 1);
        offset_ = std::max(selected_, 0) * rowHeight_;
        refresh();
    }

    // Rows out of range are ignored. selected_ changes at once even when the turn is animated, so
    // a caller reads the new row while the wheel still moves. The delegate is not told, since
    // byUser is false.
    void select(int row, bool animated) {
        if (row < 0 || row >= rows_) return;
        selected_ = row;
        if (animated) {
            turnTo(row, kTurnToRowSeconds, false);
        } else {
            // Without a new generation, a turn still running would move the wheel away again at
            // its next step.
            ++generation_;
            spinning_ = false;
            setOffset(row * rowHeight_);
        }
    }

    // Gives null for a row out of sight as well as for a wheel that draws titles, since cells
    // exist just for the rows in sight.
    View* viewForRow(int row) const {
        auto it = cells_.find(row);
        if (it == cells_.end() || it->second->subviews().empty()) return nullptr;
        return it->second->subviews().front().get();
    }

    // Lays the rows in sight on the turning cylinder.
    void refresh() {
        const double h = bounds().height();
        const double radius = h / 2;
        // Cells still in sight move from cells_ to this map. What is left in cells_ after the loop
        // has turned out of sight and is recycled.
        std::map<int, std::shared_ptr<View>> kept;
        // The comparison also holds while usesViews_ is unset, which lets the first pass call
        // makeCell and learn the answer.
        if (rows_ > 0 && radius > 0 && usesViews_ != false) {
            const auto [first, last] = rowsInSight(radius);
            for (int row = first; row <= last; ++row) {
                std::shared_ptr<View> cell;
                if (auto it = cells_.find(row); it != cells_.end()) {
                    cell = it->second;
                    cells_.erase(it);
                } else {
                    cell = makeCell(row);
                    if (!cell) break;  // the delegate draws titles, not views
                }
                place(*cell, row, radius);
                kept.emplace(row, std::move(cell));
            }
        }
        for (auto& [row, cell] : cells_) recycle(cell);
        cells_ = std::move(kept);
        setNeedsDisplay();
    }

    void draw(gfx::Context& ctx, const Rect&) override {
        const Rect b = bounds();
        ctx.setFillColor(Color::whiteColor());
        ctx.fillRect(b);
        PickerViewDelegate* delegate = picker_.delegate();
        // With row views in use the cells show the content, so no titles are asked for.
        if (!delegate || usesViews_ == true || rows_ == 0) return;
        const double radius = b.height() / 2;
        const auto [first, last] = rowsInSight(radius);
        const double lineHeight = gfx::defaultTextMetrics().fontMetrics(kPickerTitleFont).lineHeight;
        ctx.setFillColor(Color::black());
        for (int row = first; row <= last; ++row) {
            auto title = delegate->titleForRow(picker_, row, component_);
            if (!title || title->empty()) continue;
            const double angle = angleOf(row, radius);
            ctx.save();
            // The move comes before the squeeze, so the row is squeezed about its own centre line.
            // With a radius of 100 and an angle of 60 degrees it sits 86.6 points below the middle
            // at half its height.
            ctx.translate(0, b.height() / 2 + radius * std::sin(angle));
            ctx.scaleBy(1, std::cos(angle));
            ctx.drawText(*title, Rect(8, -lineHeight / 2, b.width() - 16, lineHeight), kPickerTitleFont,
                         LineBreakMode::TailTruncation, TextAlignment::Center);
            ctx.restore();
        }
    }

    // ---- touches ----
    void touchesBegan(const TouchList& touches, const Event&) override {
        const auto& touch = *touches.front();
        ++generation_;  // a coasting wheel stops under the finger
        // A notch after this touch must not count on from a turn that the touch has cut short.
        wheelRow_ = -1;
        spinning_ = true;
        dragged_ = false;
        startY_ = touch.locationInView(this).y;
        startOffset_ = offset_;
        samples_.clear();
        // The starting point counts as a sample, so a single move is enough to measure a speed.
        samples_.push_back({touch.timestamp(), offset_});
    }

    void touchesMoved(const TouchList& touches, const Event&) override {
        const auto& touch = *touches.front();
        const double dy = touch.locationInView(this).y - startY_;
        // The threshold applies until the first move that reaches it. After that small moves count
        // too, even back to where the finger started.
        if (!dragged_ && std::fabs(dy) < kTapSlop) return;
        dragged_ = true;
        // The offset is worked out from the start of the touch, not from the last move, so the
        // rubber band's slowing is applied once and does not pile up. Moving the finger down
        // lowers the offset and brings earlier rows to the middle.
        setOffset(rubberBanded(startOffset_ - dy));
        samples_.push_back({touch.timestamp(), offset_});
        // Two samples are kept however old they are, so a pair remains to measure between.
        while (samples_.size() > 2 && samples_.front().time < touch.timestamp() - kVelocityWindow)
            samples_.pop_front();
    }

    void touchesEnded(const TouchList& touches, const Event&) override {
        const auto& touch = *touches.front();
        // With no rows the clamp further down would get an upper bound of -1 below its lower bound
        // of 0, which std::clamp does not allow.
        if (rows_ == 0) {
            spinning_ = false;
            return;
        }
        if (!dragged_) {
            const int row = rowAt(touch.locationInView(this).y);
            if (row >= 0 && row != selected_)
                turnTo(row, kTurnToRowSeconds, true);
            else
                spinning_ = false;
            return;
        }
        // The speed of the last moves (none if the finger rested).
        double velocity = 0;
        if (samples_.size() >= 2 && touch.timestamp() - samples_.back().time < kVelocityWindow) {
            const double dt = samples_.back().time - samples_.front().time;
            // Samples can share one timestamp, and then no speed can be worked out.
            if (dt > 0) velocity = (samples_.back().offset - samples_.front().offset) / dt;
        }
        // From offset 100 at 800 points a second the wheel would coast to 100 + 800 * 0.35 = 380.
        // With 44-point rows that is 8.6 rows, so it aims at row 9, offset 396. The clamp on the
        // row also brings a wheel dragged past its end back to the end row.
        const double coastTo = offset_ + velocity * kCoastSeconds;
        const int row = std::clamp(static_cast<int>(std::lround(coastTo / rowHeight_)), 0, rows_ - 1);
        const double distance = std::fabs(row * rowHeight_ - offset_);
        // The time grows with the distance: 296 points take 0.2 + 296 / 900, about 0.53 seconds,
        // and from 1170 points on it stays at 1.5.
        turnTo(row, std::clamp(0.2 + distance / 900, 0.2, 1.5), true);
    }

    void touchesCancelled(const TouchList&, const Event&) override {
        if (rows_ == 0 || !dragged_) {
            spinning_ = false;
            return;
        }
        // A cancelled drag settles on the nearest row without coasting, and still counts as the
        // user's choice.
        const int row = std::clamp(static_cast<int>(std::lround(offset_ / rowHeight_)), 0, rows_ - 1);
        turnTo(row, kTurnToRowSeconds, true);
    }

    // A wheel notch turns one row; a touchpad's finer steps add up to one.
    // Quick notches add to the row already being turned to.
    bool wheelTurned(Point, Point delta) override {
        if (rows_ == 0) return false;
        // selected_ changes when a turn finishes, so quick notches have to count from the row
        // being turned to. Three of them from row 2 aim at row 5; counted from selected_ they
        // would aim at row 3 three times.
        const int base = spinning_ && wheelRow_ >= 0 ? wheelRow_ : selected_;
        const int direction = delta.y > 0 ? 1 : delta.y < 0 ? -1 : 0;
        // At the first or last row the carried part is dropped, so turning back later starts from
        // nothing.
        if (direction == 0 || std::clamp(base + direction, 0, rows_ - 1) == base) {
            wheelCarry_ = 0;
            return false;
        }
        wheelCarry_ += delta.y;
        // The cast rounds towards zero, so both directions behave alike: a carry worth 2.5 rows
        // turns two and leaves half a row for the next call.
        const int steps = static_cast<int>(wheelCarry_ / kWheelRowStep);
        if (steps == 0) return true;
        wheelCarry_ -= steps * kWheelRowStep;
        wheelRow_ = std::clamp(base + steps, 0, rows_ - 1);
        turnTo(wheelRow_, kTurnToRowSeconds, true);
        return true;
    }

protected:
    // The offset is measured along the surface and does not depend on the size, so the row in the
    // middle stays there. The angles do depend on it and have to be worked out again.
    void boundsSizeDidChange(Size) override { refresh(); }

private:
    struct Sample {
        double time;
        double offset;
    };

    // The angle on the cylinder of a row's centre (0 on the centre line).
    double angleOf(int row, double radius) const { return (row * rowHeight_ - offset_) / radius; }

    std::pair<int, int> rowsInSight(double radius) const {
        // Rows whose centre is within a quarter turn of the centre line.
        const double reach = radius * std::numbers::pi / 2;
        // Rounding inwards keeps to rows within reach. With a height of 216 the radius is 108 and
        // the reach 169.6, so at offset 0 44-point rows 0 to 3 are in sight. With no rows, last is
        // -1 and loops over the range do nothing.
        const int first = std::max(0, static_cast<int>(std::ceil((offset_ - reach) / rowHeight_)));
        const int last = std::min(rows_ - 1, static_cast<int>(std::floor((offset_ + reach) / rowHeight_)));
        return {first, last};
    }

    // Undoes the sine that place and draw use, going from a height on screen back to a distance
    // along the surface. With a radius of 100, a tap 50 points below the middle is asin(0.5) * 100
    // = 52.4 points along, which at offset 0 with 44-point rows is row 1. Gives -1 where there is
    // no row.
    int rowAt(double y) const {
        const double radius = bounds().height() / 2;
        if (radius <= 0) return -1;
        // A touch can end outside the wheel, where asin would have no result without the clamp.
        const double s = std::clamp((y - radius) / radius, -1.0, 1.0);
        const double along = std::asin(s) * radius;
        const int row = static_cast<int>(std::lround((offset_ + along) / rowHeight_));
        return row >= 0 && row < rows_ ? row : -1;
    }

    // Offsets between the first and last rows pass unchanged. A drag 40 points past the last row
    // moves the wheel 20 points past it.
    double rubberBanded(double raw) const {
        const double last = std::max(0, rows_ - 1) * rowHeight_;
        if (raw < 0) return raw * kRubberBand;
        if (raw > last) return last + (raw - last) * kRubberBand;
        return raw;
    }

    void setOffset(double offset) {
        offset_ = offset;
        refresh();
    }

    // Turns the wheel to a row over the given time. Each call takes a new generation that both
    // callbacks compare, so a later touch, reload or turn makes this one stop without a report.
    // spinning_ and selected_ are then left to whatever took over.
    void turnTo(int row, double seconds, bool byUser) {
        const unsigned generation = ++generation_;
        const double from = offset_;
        const double to = row * rowHeight_;
        spinning_ = true;
        // reloadAllComponents can drop this wheel while the animator still holds the callbacks, so
        // they check the weak pointer before they touch a member.
        std::weak_ptr<View> weak = weak_from_this();
        Animator::shared().addCustom(
            this, seconds, AnimationCurve::EaseOut,
            [this, weak, generation, from, to](double p) {
                if (weak.expired() || generation != generation_) return;
                setOffset(from + (to - from) * p);
            },
            [this, weak, generation, row, byUser](bool finished) {
                if (!finished || weak.expired() || generation != generation_) return;
                // The state is settled before the picker is told, so a delegate that asks for the
                // selected row or for isSpinning gets the final answer for this wheel.
                spinning_ = false;
                wheelRow_ = -1;
                selected_ = row;
                picker_.wheelDidSettle(*this, byUser);
            });
    }

    // Wraps the delegate's view for a row in a new cell, offering it a recycled view first. A null
    // result also sets usesViews_ to false, which stops refresh from asking again until the next
    // reload.
    std::shared_ptr<View> makeCell(int row) {
        PickerViewDelegate* delegate = picker_.delegate();
        if (!delegate) {
            usesViews_ = false;
            return nullptr;
        }
        std::shared_ptr<View> reuse;
        if (!reusable_.empty()) {
            reuse = std::move(reusable_.back());
            reusable_.pop_back();
        }
        auto view = delegate->viewForRow(picker_, row, component_, reuse);
        if (!view) {
            usesViews_ = false;
            return nullptr;
        }
        usesViews_ = true;
        // The row's view sits in a cell of ours, so the cylinder's squeeze
        // does not overwrite the view's own transform.
        const Size size = picker_.rowSizeForComponent(component_);
        auto cell = std::make_shared<View>(Rect(0, 0, size.width, size.height));
        cell->setBackgroundColor(std::nullopt);
        cell->setOpaque(false);
        // Touches are meant for the wheel, so that a drag begun on a row turns it.
        cell->setUserInteractionEnabled(false);
        view->removeFromSuperview();
        cell->addSubview(view);
        addSubview(cell);
        return cell;
    }

    // Keeps the delegate's view for reuse and lets the cell go, since makeCell builds a new cell
    // each time.
    void recycle(const std::shared_ptr<View>& cell) {
        if (!cell->subviews().empty()) {
            // This copy keeps the view alive while its parent lets go of it.
            auto view = cell->subviews().front();
            view->removeFromSuperview();
            reusable_.push_back(std::move(view));
        }
        cell->removeFromSuperview();
    }

    void place(View& cell, int row, double radius) {
        const double angle = angleOf(row, radius);
        cell.setCenter(Point(bounds().width() / 2, bounds().height() / 2 + radius * std::sin(angle)));
        // The cosine reaches 0 at a quarter turn. The lower limit keeps the scale from becoming
        // zero, which could not be inverted.
        cell.setTransform(AffineTransform::scaling(1, std::max(0.01, std::cos(angle))));
    }

    PickerView& picker_;
    int component_;
    int rows_ = 0;
    double rowHeight_ = kDefaultRowHeight;
    // -1 while there are no rows. During a turn by the user it still holds the earlier row.
    int selected_ = 0;
    int wheelRow_ = -1;       // where wheel notches are turning to
    double wheelCarry_ = 0;   // touchpad steps not yet a row
    double offset_ = 0;  // from row 0's centre to the centre line, in points along the surface
    bool spinning_ = false;
    unsigned generation_ = 0;  // a turn that is no longer the latest does nothing

    bool dragged_ = false;
    double startY_ = 0;
    double startOffset_ = 0;
    std::deque<Sample> samples_;

    std::optional<bool> usesViews_;  // learnt from the delegate's first answer
    std::map<int, std::shared_ptr<View>> cells_;
    std::vector<std::shared_ptr<View>> reusable_;
};

// ---- shading and selection bar over the wheels ----------------------------

class PickerView::Overlay : public View {
public:
    // The overlay covers all the wheels, so it has to leave touches to them.
    explicit Overlay(PickerView& picker) : picker_(picker) {
        setUserInteractionEnabled(false);
        setOpaque(false);
        setBackgroundColor(std::nullopt);
    }

    void draw(gfx::Context& ctx, const Rect&) override {
        const Rect b = bounds();
        // The tallest row of all the wheels sets the bar's height, so the bar spans the middle row
        // of each one.
        double barHeight = 0;
        for (const auto& wheel : picker_.wheels_) {
            const Rect w = wheel->frame();
            barHeight = std::max(barHeight, wheel->rowHeight());
            // The wheels curve away: darker towards their top and bottom.
            ctx.save();
            ctx.clipToRect(w);
            const Color edge = Color::rgb255(20, 22, 30, 0.62);
            const Color none = edge.withAlpha(0);
            // The shade takes 36 percent of the height at each end and leaves the middle 28
            // percent clear.
            const double fade = w.height() * 0.36;
            ctx.drawLinearGradient(gfx::Gradient{{0, edge}, {1, none}}, {0, w.minY()}, {0, w.minY() + fade},
                                   false, false);
            ctx.drawLinearGradient(gfx::Gradient{{0, none}, {1, edge}}, {0, w.maxY() - fade}, {0, w.maxY()},
                                   false, false);
            ctx.restore();
            ctx.setStrokeColor(Color::rgb255(40, 42, 52, 0.8));
            ctx.setLineWidth(1);
            ctx.strokeLine({w.minX() + 0.5, w.minY()}, {w.minX() + 0.5, w.maxY()});
            ctx.strokeLine({w.maxX() - 0.5, w.minY()}, {w.maxX() - 0.5, w.maxY()});
        }
        if (!picker_.showsSelectionIndicator() || picker_.wheels_.empty()) return;
        // A glassy bar across every wheel on the centre line.
        const Rect bar(kFrameInsetX - 4, b.midY() - barHeight / 2, b.width() - 2 * (kFrameInsetX - 4), barHeight);
        ctx.save();
        ctx.beginPath();
        ctx.addRoundedRect(bar, 3);
        ctx.clip();
        // The stops at 0.5 and 0.51 almost meet, which makes a sharp edge across the middle of the
        // bar like a reflection.
        ctx.drawLinearGradient(gfx::Gradient{{0, Color::rgb255(215, 220, 245, 0.55)},
                                             {0.5, Color::rgb255(160, 170, 215, 0.45)},
                                             {0.51, Color::rgb255(120, 132, 190, 0.45)},
                                             {1, Color::rgb255(140, 150, 205, 0.5)}},
                               {0, bar.minY()}, {0, bar.maxY()});
        ctx.restore();
        ctx.beginPath();
        ctx.addRoundedRect(bar.insetBy(0.5, 0.5), 3);
        ctx.setStrokeColor(Color::rgb255(70, 78, 120, 0.85));
        ctx.setLineWidth(1);
        ctx.strokePath();
    }

private:
    PickerView& picker_;
};

// ---- the picker ------------------------------------------------------------

PickerView::PickerView(const Rect& frame) : View(frame) {
    setOpaque(true);
    setClipsToBounds(true);
    overlay_ = std::make_shared<Overlay>(*this);
    overlay_->setFrame(bounds());
    overlay_->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    addSubview(overlay_);
}

PickerView::~PickerView() = default;

// The source is held by plain pointer and not owned. Setting null removes all the wheels.
void PickerView::setDataSource(PickerViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
    delegate_ = delegate;
    reloadAllComponents();
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    if (shows == showsSelectionIndicator_) return;
    showsSelectionIndicator_ = shows;
    overlay_->setNeedsDisplay();
}

// Wheels are added and removed at the end of the row, so the others keep their selection through
// the reload as far as their rows allow.
void PickerView::reloadAllComponents() {
    const int count = dataSource_ ? std::max(0, dataSource_->numberOfComponentsInPickerView(*this)) : 0;
    while (static_cast<int>(wheels_.size()) > count) {
        wheels_.back()->removeFromSuperview();
        wheels_.pop_back();
    }
    while (static_cast<int>(wheels_.size()) < count) {
        auto wheel = std::make_shared<Wheel>(*this, static_cast<int>(wheels_.size()));
        insertSubviewBelow(wheel, overlay_.get());
        wheels_.push_back(std::move(wheel));
    }
    // The layout comes first because reload makes cells that take their width from the wheel.
    layoutWheels();
    for (auto& wheel : wheels_) wheel->reload();
    overlay_->setNeedsDisplay();
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return;
    // A new width for one wheel can shift or resize the others, so all are laid out.
    layoutWheels();
    wheels_[static_cast<size_t>(component)]->reload();
    overlay_->setNeedsDisplay();
}

int PickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return wheels_[static_cast<size_t>(component)]->rows();
}

Size PickerView::rowSizeForComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return {};
    const auto& wheel = wheels_[static_cast<size_t>(component)];
    return {wheel->bounds().width(), wheel->rowHeight()};
}

void PickerView::selectRow(int row, int component, bool animated) {
    if (component < 0 || component >= numberOfComponents()) return;
    wheels_[static_cast<size_t>(component)]->select(row, animated);
}

// -1 means either that there is no such component or that its wheel is empty.
int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return wheels_[static_cast<size_t>(component)]->selected();
}

View* PickerView::viewForRow(int row, int component) const {
    if (component < 0 || component >= numberOfComponents()) return nullptr;
    return wheels_[static_cast<size_t>(component)]->viewForRow(row);
}

View* PickerView::wheelView(int component) const {
    if (component < 0 || component >= numberOfComponents()) return nullptr;
    return wheels_[static_cast<size_t>(component)].get();
}

bool PickerView::isSpinning() const {
    return std::any_of(wheels_.begin(), wheels_.end(), [](const auto& w) { return w->spinning(); });
}

void PickerView::layoutSubviews() { layoutWheels(); }

void PickerView::layoutWheels() {
    if (wheels_.empty()) return;
    const Rect b = bounds();
    const double available = std::max(0.0, b.width() - 2 * kFrameInsetX);
    const double gaps = kWheelGap * static_cast<double>(wheels_.size() - 1);
    // -1 marks a wheel without a width from the delegate. With 300 points available, 4 of them
    // gaps, and one of three wheels asking for 100, the other two get (300 - 4 - 100) / 2 = 98
    // each.
    std::vector<double> widths;
    double asked = 0;
    int unanswered = 0;
    for (const auto& wheel : wheels_) {
        auto w = delegate_ ? delegate_->widthForComponent(*this, wheel->component()) : std::nullopt;
        widths.push_back(w && *w > 0 ? *w : -1);
        if (w && *w > 0)
            asked += *w;
        else
            ++unanswered;
    }
    // Wheels without a width share what the others leave.
    const double share = unanswered ? std::max(0.0, available - gaps - asked) / unanswered : 0;
    double total = gaps;
    for (double& w : widths) {
        if (w < 0) w = share;
        total += w;
    }
    // Too wide for the picker: every wheel gives up its part.
    if (total > available && total > gaps) {
        // The gaps keep their size and the widths shrink in proportion. Two wheels of 200 with a
        // gap of 4 in 300 points get the factor 296 / 400 = 0.74, so 148 each.
        const double k = std::max(0.0, available - gaps) / (total - gaps);
        for (double& w : widths) w *= k;
        total = available;
    }
    double x = b.minX() + (b.width() - total) / 2;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        // Frames are rounded to whole points, but x advances by the exact widths, so rounding
        // errors do not add up across the wheels.
        wheels_[i]->setFrame(Rect(std::round(x), b.minY() + kFrameInsetY, std::round(widths[i]),
                                  std::max(0.0, b.height() - 2 * kFrameInsetY)));
        x += widths[i] + kWheelGap;
    }
    overlay_->setFrame(b);
    overlay_->setNeedsDisplay();
}

// Turns made by selectRow are not reported, so a delegate can call it from didSelectRow without
// setting off another report.
void PickerView::wheelDidSettle(Wheel& wheel, bool byUser) {
    if (byUser && delegate_) delegate_->didSelectRow(*this, wheel.selected(), wheel.component());
}

void PickerView::draw(gfx::Context& ctx, const Rect&) {
    const Rect b = bounds();
    // A dark, slightly blue frame around the wheels.
    ctx.drawLinearGradient(gfx::Gradient{{0, Color::rgb255(92, 96, 112)},
                                         {0.5, Color::rgb255(52, 55, 66)},
                                         {1, Color::rgb255(30, 32, 40)}},
                           {0, b.minY()}, {0, b.maxY()});
    ctx.setStrokeColor(Color::rgb255(15, 16, 22));
    ctx.setLineWidth(1);
    ctx.strokeLine({b.minX(), b.minY() + 0.5}, {b.maxX(), b.minY() + 0.5});
}

}  // namespace ui
