// A row of segments showing titles or images; one (or none) is selected.
// Touching a segment selects it at once and sends "value changed". A
// momentary control only lights the touched segment while the finger is down.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

enum class SegmentedControlStyle { Plain, Bordered, Bar, Bezeled };

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const std::vector<std::string>& titles = {});

    int numberOfSegments() const { return static_cast<int>(segments_.size()); }
    void insertSegment(const std::string& title, int index, bool animated = false);
    void insertSegment(const Image& image, int index, bool animated = false);
    void removeSegment(int index, bool animated = false);
    void removeAllSegments();
    void setTitle(const std::string& title, int segment);
    std::string titleForSegment(int segment) const;
    void setImage(const Image& image, int segment);
    Image imageForSegment(int segment) const;
    // The whole control, as any control; the other one sets one segment.
    using Control::setEnabled;
    void setEnabled(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const;
    // 0 = share the width with the other automatic segments.
    void setWidth(double width, int segment);
    double widthForSegment(int segment) const;

    int selectedSegmentIndex() const { return selected_; }
    // The segments' titles, one a line; the value is the selected one's.
    std::string accessibilityLabel() const override;
    std::string accessibilityValue() const override;
    // Programmatic selection sends no event.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }
    SegmentedControlStyle style() const { return style_; }
    void setStyle(SegmentedControlStyle style);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> color);

    // The segment rectangles, left to right (for layout and tests).
    std::vector<Rect> segmentRects() const;
    int segmentAt(Point p) const;

    Size sizeThatFits(Size size) const override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    bool beginTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event& event) override;
    void cancelTracking(const Event& event) override;

private:
    struct Segment {
        std::string title;
        Image image;
        bool enabled = true;
        double width = 0;
    };
    bool valid(int i) const { return i >= 0 && i < numberOfSegments(); }

    std::vector<Segment> segments_;
    int selected_ = kNoSegment;
    int pressed_ = kNoSegment;  // the lit segment of a momentary control
    bool momentary_ = false;
    SegmentedControlStyle style_ = SegmentedControlStyle::Plain;
    std::optional<Color> tint_;
};

}  // namespace ui
