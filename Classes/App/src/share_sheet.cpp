#include "app/share_sheet.h"

#include "ui/action_sheet.h"

namespace {

// Keeps itself alive while its sheet shows, then reports the button.
class SheetRelay : public ui::ActionSheetDelegate, public std::enable_shared_from_this<SheetRelay> {
public:
    explicit SheetRelay(std::function<void(int)> onButton) : onButton_(std::move(onButton)) {}
    void hold() { self_ = shared_from_this(); }
    void didDismissWithButtonIndex(ui::ActionSheet&, int index) override {
        auto keep = std::move(self_);
        if (auto report = std::move(onButton_)) report(index);
    }

private:
    std::function<void(int)> onButton_;
    std::shared_ptr<SheetRelay> self_;
};

class ActionSheetPresenter : public SheetPresenter {
public:
    void showSheet(ui::View& in, ShareSheet sheet) override {
        auto relay = std::make_shared<SheetRelay>(std::move(sheet.onButton));
        relay->hold();
        std::optional<std::string> cancel;
        if (!sheet.cancelButton.empty()) cancel = sheet.cancelButton;
        auto view = std::make_shared<ui::ActionSheet>(sheet.title, relay.get(), cancel, std::nullopt,
                                                      sheet.otherButtons);
        view->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
        view->showInView(in);
    }
};

std::shared_ptr<SheetPresenter>& installed() {
    static std::shared_ptr<SheetPresenter> presenter;
    return presenter;
}

}  // namespace

void RecordingSheetPresenter::showSheet(ui::View&, ShareSheet sheet) { visible_.push_back(std::move(sheet)); }

bool RecordingSheetPresenter::press(int buttonIndex) {
    if (visible_.empty()) return false;
    ShareSheet sheet = std::move(visible_.front());
    const int buttons = static_cast<int>(sheet.otherButtons.size()) + (sheet.cancelButton.empty() ? 0 : 1);
    if (buttonIndex < 0 || buttonIndex >= buttons) {
        visible_.front() = std::move(sheet);
        return false;
    }
    visible_.erase(visible_.begin());
    if (sheet.onButton) sheet.onButton(buttonIndex);
    return true;
}

SheetPresenter& sheetPresenter() {
    if (!installed()) installed() = std::make_shared<ActionSheetPresenter>();
    return *installed();
}

void setSheetPresenter(std::shared_ptr<SheetPresenter> presenter) { installed() = std::move(presenter); }

void showShareSheetIn(ui::View& in, ShareSheet sheet) { sheetPresenter().showSheet(in, std::move(sheet)); }
