// A button in a navigation bar or a toolbar: a bordered or plain title, a
// "done" button, a system item (Done, Cancel, Edit, Save), a custom view,
// or a flexible or fixed space between the others.
//
//   auto done = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done,
//                                                   [this](ui::BarButtonItem&) { onDone(); });
//   navigationItem().setRightBarButtonItem(done);
//
// The bar that shows an item makes its button; changing the item's title
// or enabled state later updates that button.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/view.h"

namespace ui {

class BarButtonView;

enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem { Done, Cancel, Edit, Save, FlexibleSpace, FixedSpace };
// 0 default (blue-grey), 1 black; the platform's numbers.
enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem(std::string title, BarButtonItemStyle style, Action action = {});
    BarButtonItem(BarButtonSystemItem item, Action action = {});
    // The view shows as it is, at its own size; it handles its own touches.
    explicit BarButtonItem(std::shared_ptr<View> customView);
    ~BarButtonItem();
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    static std::shared_ptr<BarButtonItem> flexibleSpace();
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    bool isSpace() const;
    // Width of a fixed space, or of a button (0: sized to its title).
    double width() const { return width_; }
    void setWidth(double width);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    void setAction(Action action) { action_ = std::move(action); }
    // The item is its screen's way back: its button leads back (see
    // Control::leadsBack), for the desktop's back key to press.
    void setLeadsBack(bool leads);

    // What a tap on the item does (the bar's button calls it).
    void performAction();

    // ---- used by bars ----
    // The item's view in a bar of that style and tint: the custom view, or
    // a button made (once) for the item. Null for spaces.
    std::shared_ptr<View> viewForBar(BarStyle style, std::optional<Color> tint, bool inToolbar);
    // Called when something the bar lays out changed (title, width, view).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void refreshButton();

    std::string title_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<BarButtonSystemItem> systemItem_;
    double width_ = 0;
    bool enabled_ = true;
    bool leadsBack_ = false;
    int tag_ = 0;
    std::shared_ptr<View> customView_;
    std::shared_ptr<BarButtonView> button_;
    Action action_;
    std::function<void()> changed_;
};

}  // namespace ui
