#include "app/share_sheet.h"

#include "ui/action_sheet.h"

namespace {

// Reports the button the sheet was dismissed with, once.
class SheetRelay : public ui::ActionSheetDelegate {
public:
    explicit SheetRelay(std::function<void(int)> onButton) : onButton_(std::move(onButton)) {}
    void didDismissWithButtonIndex(ui::ActionSheet&, int index) override {
        if (auto report = std::move(onButton_)) report(index);
    }

private:
    std::function<void(int)> onButton_;
};

// The sheet owns its relay: the window keeps the sheet while it shows, and
// when the sheet goes (dismissed, or the window closed with the sheet still
// up) the relay goes with it. A relay that held itself until a button was
// pressed was never freed when the program quit with the sheet open.
class RelayedActionSheet : public ui::ActionSheet {
public:
    RelayedActionSheet(std::unique_ptr<SheetRelay> relay, ShareSheet& sheet)
        : ui::ActionSheet(sheet.title, relay.get(), cancelOf(sheet), std::nullopt, sheet.otherButtons),
          relay_(std::move(relay)) {}

private:
    static std::optional<std::string> cancelOf(const ShareSheet& sheet) {
        if (sheet.cancelButton.empty()) return std::nullopt;
        return sheet.cancelButton;
    }
    std::unique_ptr<SheetRelay> relay_;
};

class ActionSheetPresenter : public SheetPresenter {
public:
    void showSheet(ui::View& in, ShareSheet sheet) override {
        auto relay = std::make_unique<SheetRelay>(std::move(sheet.onButton));
        auto view = std::make_shared<RelayedActionSheet>(std::move(relay), sheet);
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
