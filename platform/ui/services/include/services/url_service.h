// Opening URLs outside the program: web pages in the desktop's browser,
// mailto links in its mail program, through xdg-open. Headless runs (and any
// run on a virtual clock) record the URLs instead of opening them.
//
//   if (!services::UrlService::openURL("https://example.org/help",
//                                      [](bool opened) { if (!opened) tellUser(); }))
//       tellUser();   // not even handed over: a malformed URL or no xdg-open
//
// Tests read what would have opened:
//
//   auto recorder = std::make_shared<services::RecordingUrlOpener>();
//   services::ScopedUrlOpener use(recorder);
//   ... recorder->urls() ...
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Whatever hands URLs to the desktop.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands `url` over; false when it could not be. `done`, when given,
    // later learns on the main thread whether the desktop opened it.
    virtual bool open(const std::string& url, std::function<void(bool opened)> done) = 0;
    // Whether the desktop has a program for URLs of this (lower-case) scheme.
    virtual bool handlesScheme(std::string_view scheme) = 0;
};

// xdg-open, and xdg-mime to ask which schemes have a handler.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url, std::function<void(bool opened)> done) override;
    bool handlesScheme(std::string_view scheme) override;

private:
    std::mutex mutex_;
    std::set<std::string, std::less<>> known_, unknown_;  // answers of xdg-mime, kept
};

// Keeps the URLs. Opens everything it is given unless told otherwise.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url, std::function<void(bool opened)> done) override;
    bool handlesScheme(std::string_view scheme) override;

    std::vector<std::string> urls() const;
    void clear();
    // false: hands over but reports the URL as not opened, as a desktop
    // without a browser would.
    void setOpensUrls(bool opens);
    // The schemes it claims handlers for; by default http, https, file and mailto.
    void setHandledSchemes(std::set<std::string, std::less<>> schemes);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> urls_;
    bool opens_ = true;
    std::set<std::string, std::less<>> schemes_{"file", "http", "https", "mailto"};
};

// The opener in use: the one installed, else a shared recorder while the
// program's clock is virtual, else the desktop's.
std::shared_ptr<UrlOpener> currentUrlOpener();
void setUrlOpener(std::shared_ptr<UrlOpener> opener);  // nullptr: the default

class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(std::shared_ptr<UrlOpener> opener);
    ~ScopedUrlOpener();
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

private:
    std::shared_ptr<UrlOpener> previous_;
};

// The scheme of an absolute URL in lower case ("HTTPS://x" -> "https"), or
// empty when the text is not one.
std::string urlScheme(std::string_view url);

class UrlService {
public:
    // A well-formed absolute URL (no spaces or control characters) whose
    // scheme has a handler.
    static bool canOpenURL(std::string_view url);
    // Hands a well-formed URL to the opener in use; false when malformed or
    // when it could not be handed over.
    static bool openURL(std::string_view url, std::function<void(bool opened)> done = {});
};

// "mailto:a@b.org,c@d.org?subject=...&body=..." with every part escaped.
std::string mailtoUrl(const std::vector<std::string>& to, std::string_view subject,
                      std::string_view body);

}  // namespace services
