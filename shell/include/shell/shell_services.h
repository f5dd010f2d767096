// What the shell's services ask of the screen and the system: alerts and
// opening URLs (web pages, store pages, mailto links). The application
// installs an alert presenter over its window; tests install the recording
// ones, which show nothing and let a test read what would be on screen and
// press a button.
//
//   alertPresenter().showAlert(AlertRequest::simple("Update languages pack",
//                                                "Your languages pack has been updated.", "Ok"));
//   urlOpener().openURL("mailto:?subject=Zorvex%20Pro");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AlertRequest {
    std::string title;
    std::string message;
    std::string cancelButton;               // button index 0 (may be empty: no cancel button)
    std::vector<std::string> otherButtons;  // indexes 1, 2, ... (0, 1, ... without cancel)
    int tag = 0;
    // Runs once, with the index of the button that dismissed the alert.
    std::function<void(int buttonIndex)> onDismiss;

    // An alert with a message and one button.
    static AlertRequest simple(std::string title, std::string message, std::string button);
    // The buttons in index order.
    std::vector<std::string> buttons() const;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the alert without waiting for it; the alert keeps itself alive
    // until a button dismisses it.
    virtual void showAlert(AlertRequest alert) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the URL to the system (browser, mail program); false when
    // nothing could take it.
    virtual bool openURL(const std::string& url) = 0;
    // The same, telling `done` whether the URL opened, perhaps later: the
    // desktop's program answers when it exits.
    virtual void openURL(const std::string& url, std::function<void(bool opened)> done) { done(openURL(url)); }
};

// Hands URLs to the desktop's URL service (browser, mail program); in
// headless runs that service records them instead.
class PlatformUrlOpener : public UrlOpener {
public:
    bool openURL(const std::string& url) override;
    void openURL(const std::string& url, std::function<void(bool opened)> done) override;
};

// Keeps the alerts that are "on screen" until a button is pressed.
class RecordingAlertPresenter : public AlertPresenter {
public:
    void showAlert(AlertRequest alert) override;
    const std::vector<AlertRequest>& visible() const { return visible_; }
    // Every alert ever shown, in order (titles and messages only matter).
    const std::vector<AlertRequest>& shown() const { return shown_; }
    // Dismisses the oldest visible alert with that button; false when no
    // alert is visible or the index names no button.
    bool press(int buttonIndex);
    void clear();

private:
    std::vector<AlertRequest> visible_;
    std::vector<AlertRequest> shown_;
};

class RecordingUrlOpener : public UrlOpener {
public:
    using UrlOpener::openURL;
    bool openURL(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    void setAnswer(bool answer) { answer_ = answer; }
    void clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
    bool answer_ = true;
};

// The installed services: PlatformUrlOpener, and a recording alert
// presenter until the application installs the one of its window. Main
// thread only.
AlertPresenter& alertPresenter();
void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter);
UrlOpener& urlOpener();
void setUrlOpener(std::shared_ptr<UrlOpener> opener);

// Opens a page the user asked for ("Rate it"); when there is no address, or
// nothing on this computer opens it (no xdg-open, or it fails), an alert
// says so instead of the button doing nothing.
void OpenURLOrSayWhy(const std::string& url);
