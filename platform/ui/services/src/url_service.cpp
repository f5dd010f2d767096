/*
 * Decides whether a URL can be opened, hands it to an opener, and builds mailto URLs. UrlService
 * turns away malformed text first, then asks currentUrlOpener, which picks an installed opener, a
 * recorder under a virtual clock, or the desktop's xdg-open. That choice is shared by the whole
 * process under one mutex, while the scheme caches and the recorder's lists are guarded by their
 * opener's own. Whether a URL really opened is told through the done callback, apart from the
 * returned bool.
 */
#include "services/url_service.h"

#include <algorithm>
#include <cctype>

#include "foundation/clock.h"
#include "foundation/run_loop.h"
#include "foundation/url_loader.h"
#include "process.h"

namespace services {

namespace {

std::mutex& urlSelectionMutex() {
    static std::mutex mutex;
    return mutex;
}

// Null means nothing is installed and the default choice applies. Hold urlSelectionMutex for as
// long as the reference is used.
std::shared_ptr<UrlOpener>& installedUrlOpener() {
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

bool wellFormed(std::string_view url) {
    if (urlScheme(url).empty()) return false;
    // Spaces and control characters belong escaped; a raw one means the text
    // was never meant as a URL (or is trying to smuggle something in).
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Bytes of 0x80 and above must compare as large numbers; where char is signed they would
        // be negative and be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

std::string urlScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    if (colon + 1 >= url.size()) return {};  // "http:" alone names nothing
    return scheme;
}

// ---- desktop -----------------------------------------------------------

bool DesktopUrlOpener::open(const std::string& url, std::function<void(bool opened)> done) {
    return detail::spawnProgram({"xdg-open", url}, std::move(done));
}

bool DesktopUrlOpener::handlesScheme(std::string_view scheme) {
    if (scheme == "file") return detail::findProgram("xdg-open").has_value();
    {
        // The lock covers the lookup but not the programs run below, so a slow query does not hold
        // up other threads; two of them may then ask about the same scheme at once.
        std::lock_guard lock(mutex_);
        if (known_.contains(scheme)) return true;
        if (unknown_.contains(scheme)) return false;
    }
    bool handled = false;
    if (detail::findProgram("xdg-open")) {
        auto answer = detail::captureOutput(
            {"xdg-mime", "query", "default", "x-scheme-handler/" + std::string(scheme)});
        // xdg-mime prints the name of the handler's .desktop file, and nothing when the scheme has
        // none.
        handled = answer && answer->find(".desktop") != std::string::npos;
        // Without xdg-mime, assume the everyday schemes are taken care of.
        if (!answer && !detail::findProgram("xdg-mime"))
            handled = scheme == "http" || scheme == "https" || scheme == "mailto";
    }
    std::lock_guard lock(mutex_);
    (handled ? known_ : unknown_).emplace(scheme);
    return handled;
}

// ---- recorder ----------------------------------------------------------

bool RecordingUrlOpener::open(const std::string& url, std::function<void(bool opened)> done) {
    bool opens;
    {
        std::lock_guard lock(mutex_);
        urls_.push_back(url);
        // The answer is fixed at the time of the call; a later setOpensUrls does not change one
        // already posted.
        opens = opens_;
    }
    // The answer comes later, as the desktop's would.
    if (done) foundation::RunLoop::main().post([done = std::move(done), opens] { done(opens); });
    // True even when opens is false, because the refusal then comes through done.
    return true;
}

bool RecordingUrlOpener::handlesScheme(std::string_view scheme) {
    std::lock_guard lock(mutex_);
    return schemes_.contains(scheme);
}

std::vector<std::string> RecordingUrlOpener::urls() const {
    std::lock_guard lock(mutex_);
    return urls_;
}

void RecordingUrlOpener::clear() {
    std::lock_guard lock(mutex_);
    urls_.clear();
}

void RecordingUrlOpener::setOpensUrls(bool opens) {
    std::lock_guard lock(mutex_);
    opens_ = opens;
}

void RecordingUrlOpener::setHandledSchemes(std::set<std::string, std::less<>> schemes) {
    std::lock_guard lock(mutex_);
    schemes_ = std::move(schemes);
}

// ---- choice ------------------------------------------------------------

std::shared_ptr<UrlOpener> currentUrlOpener() {
    std::lock_guard lock(urlSelectionMutex());
    if (installedUrlOpener()) return installedUrlOpener();
    if (foundation::currentClock().isVirtual()) {
        // Held through a pointer that is not deleted, so the opener outlives the destruction of
        // statics at exit.
        static auto* recorder = new std::shared_ptr<UrlOpener>(std::make_shared<RecordingUrlOpener>());
        return *recorder;
    }
    static auto* desktop = new std::shared_ptr<UrlOpener>(std::make_shared<DesktopUrlOpener>());
    return *desktop;
}

// Null brings back the default choice.
void setUrlOpener(std::shared_ptr<UrlOpener> opener) {
    std::lock_guard lock(urlSelectionMutex());
    installedUrlOpener() = std::move(opener);
}

ScopedUrlOpener::ScopedUrlOpener(std::shared_ptr<UrlOpener> opener) {
    std::lock_guard lock(urlSelectionMutex());
    previous_ = installedUrlOpener();
    installedUrlOpener() = std::move(opener);
}

// Nested scopes must end in the reverse order of their start, since each puts back what it found
// on entry.
ScopedUrlOpener::~ScopedUrlOpener() {
    std::lock_guard lock(urlSelectionMutex());
    installedUrlOpener() = std::move(previous_);
}

// ---- service -------------------------------------------------------------

bool UrlService::canOpenURL(std::string_view url) {
    return wellFormed(url) && currentUrlOpener()->handlesScheme(urlScheme(url));
}

bool UrlService::openURL(std::string_view url, std::function<void(bool opened)> done) {
    // After this return done is dropped without being called.
    if (!wellFormed(url)) return false;
    return currentUrlOpener()->open(std::string(url), std::move(done));
}

std::string mailtoUrl(const std::vector<std::string>& to, std::string_view subject,
                      std::string_view body) {
    std::string url = "mailto:";
    for (std::size_t i = 0; i < to.size(); ++i) {
        if (i) url += ',';
        // '@' is safe in the address part and reads better unescaped.
        const std::string escaped = foundation::escapeQueryValue(to[i]);
        for (std::size_t k = 0; k < escaped.size(); ++k) {
            if (escaped.compare(k, 3, "%40") == 0) {
                url += '@';
                k += 2;
            } else {
                url += escaped[k];
            }
        }
    }
    char separator = '?';
    auto add = [&](std::string_view key, std::string_view value) {
        // An empty value leaves the separator alone, so a body without a subject still starts with
        // ?.
        if (value.empty()) return;
        url += separator;
        url += key;
        url += '=';
        url += foundation::escapeQueryValue(value);
        separator = '&';
    };
    add("subject", subject);
    // Line breaks in a mailto body are CR LF.
    std::string crlfBody;
    for (char c : body) {
        // Text that already has CR LF is not doubled, as the carriage return is added just where
        // none stands before the line feed.
        if (c == '\n' && (crlfBody.empty() || crlfBody.back() != '\r')) crlfBody += '\r';
        crlfBody += c;
    }
    add("body", crlfBody);
    return url;
}

}  // namespace services
