// A sheet of choices sliding up over a screen (the menu's share sheet).
// The application shows it as an action sheet; tests install the recording
// presenter, which shows nothing and lets them press a button.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class View;
}

struct ShareSheet {
    std::string title;
    std::string cancelButton;               // the last index
    std::vector<std::string> otherButtons;  // indexes 0, 1, ...
    std::function<void(int buttonIndex)> onButton;
};

class SheetPresenter {
public:
    virtual ~SheetPresenter() = default;
    virtual void showSheet(ui::View& in, ShareSheet sheet) = 0;
};

class RecordingSheetPresenter : public SheetPresenter {
public:
    void showSheet(ui::View& in, ShareSheet sheet) override;
    const std::vector<ShareSheet>& visible() const { return visible_; }
    // Presses a button of the oldest sheet; false when there is none.
    bool press(int buttonIndex);

private:
    std::vector<ShareSheet> visible_;
};

// The installed presenter: the action sheet until another is set.
SheetPresenter& sheetPresenter();
void setSheetPresenter(std::shared_ptr<SheetPresenter> presenter);
void showShareSheetIn(ui::View& in, ShareSheet sheet);
