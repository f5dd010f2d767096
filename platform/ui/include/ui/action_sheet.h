// A list of choices that slides up from the bottom of the screen over a
// dimmed view; show() returns at once and the sheet keeps itself alive
// until a button is tapped.
//
//   auto sheet = std::make_shared<ui::ActionSheet>("", this, "Cancel", std::nullopt,
//                                                  std::vector<std::string>{"Tell Friend", "Facebook"});
//   sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
//   sheet->showInView(*menuView);
//
// Buttons are numbered as made: the destructive one first, then the others
// in order, then cancel; buttons added later with addButtonWithTitle come
// after those (so a sheet made with only a cancel button numbers it 0).
// However numbered, the cancel button shows at the bottom. A sheet never
// grows past its window: when its buttons do not fit one under the other,
// they stand in two columns (a wide window) or shrink; when even that is too
// tall, the choices scroll between the title and the cancel button.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

class ActionSheet;
class Button;
class Label;
class ScrollView;

class ActionSheetDelegate {
public:
    // A delegate that goes away is forgotten by every sheet that knew it.
    virtual ~ActionSheetDelegate();
    virtual void clickedButtonAtIndex(ActionSheet& sheet, int index) { (void)sheet, (void)index; }
    virtual void willDismissWithButtonIndex(ActionSheet& sheet, int index) { (void)sheet, (void)index; }
    virtual void didDismissWithButtonIndex(ActionSheet& sheet, int index) { (void)sheet, (void)index; }
};

enum class ActionSheetStyle { Automatic = -1, Default = 0, BlackOpaque = 1, BlackTranslucent = 2 };

class ActionSheet : public View {
public:
    static constexpr double kButtonHeight = 44;
    static constexpr double kSlideDuration = 0.3;

    ActionSheet(std::string title, ActionSheetDelegate* delegate, std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ~ActionSheet() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    ActionSheetDelegate* delegate() const { return delegate_; }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle style);

    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    int firstOtherButtonIndex() const;

    // Slides up over the window `view` shows in; nothing happens when it is
    // in no window or the sheet already shows.
    void showInView(View& view);
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int index, bool animated);

    // ---- for tests and hosts ----
    static ActionSheet* visibleSheet();
    bool pressButtonAtIndex(int index);
    View* buttonView(int index) const;

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    Size sizeThatFits(Size size) const override;

private:
    struct Entry {
        std::string title;
        std::shared_ptr<Button> view;
    };
    // How the buttons stand in a sheet of this width that may be at most
    // `limit` high: one column at full size when that fits; else, on a wide
    // screen, the choices in two columns; else buttons and gaps shrink (to
    // a floor that a finger still hits); else the choices scroll.
    struct Plan {
        int columns = 1;
        double buttonHeight = kButtonHeight;
        double gap = 0;
        double cancelGap = 0;
        double titleHeight = 0;
        double height = 0;
        // The choices' list: its height on the sheet and that of its content.
        double listHeight = 0;
        double listContentHeight = 0;
        // From the list's bottom to the cancel button's bottom (0 without one).
        double cancelBlock = 0;
        bool scrolls = false;
    };
    Plan plan(double width, double limit) const;
    bool choicesFitColumnsOf(double width, int columns) const;
    void buildButtons();
    std::vector<int> displayOrder() const;
    // The cancel button that stands apart, under the choices.
    bool isSeparateCancel(int index) const;
    void dismiss(int index, bool animated, bool clicked);
    void finishDismiss(int index);

    std::string title_;
    ActionSheetDelegate* delegate_ = nullptr;
    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    std::vector<Entry> buttons_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ScrollView> list_;
    // The dimming layer that holds this panel while shown; the window owns it.
    std::weak_ptr<View> overlay_;
    bool visible_ = false;
    bool dismissing_ = false;
    // The height of the window the sheet shows in: it never grows past it.
    double heightLimit_ = 1e9;

    friend class ActionSheetDelegate;
};

}  // namespace ui
