#include "foundation/url_loader.h"


#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "foundation/file_system.h"
#include "foundation/worker.h"
#include "curl_library.h"

namespace foundation {

namespace {

// The opened library; only called once configure() has found it.
const curl::Api& curlLib() { return *curl::api(); }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Loopback is never sent through a proxy, whatever the environment says;
// other hosts follow the user's no_proxy list.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* env = std::getenv(name); env && *env) {
            list += ",";
            list += env;
            break;
        }
    }
    return list;
}

// One transfer's callbacks and collected response.
struct Transfer {
    HttpResponse response;
    std::function<bool(std::span<const std::uint8_t>)> onData;  // nullptr: collect
    const std::atomic<bool>* cancelled = nullptr;
    CURL* easy = nullptr;
    std::size_t maxBodySize = kDefaultMaxBodySize;
    std::size_t received = 0;  // decoded body bytes so far
    bool tooLarge = false;

    bool isCancelled() const { return (cancelled && cancelled->load()) || isShuttingDown(); }

    static size_t writeBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (self->isCancelled()) return 0;
        // Counted here, after libcurl's decoding, so a compressed body is
        // held to the same ceiling as a plain one.
        if (bytes > self->maxBodySize - self->received) {
            self->tooLarge = true;
            return 0;
        }
        self->received += bytes;
        std::span chunk(reinterpret_cast<const std::uint8_t*>(data), bytes);
        if (self->onData) return self->onData(chunk) ? bytes : 0;
        self->response.body.insert(self->response.body.end(), chunk.begin(), chunk.end());
        return bytes;
    }

    static size_t writeHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            self->response.headers.clear();  // a new response (after a redirect)
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            self->response.headers.emplace_back(std::string(line.substr(0, colon)),
                                                std::string(value));
        }
        return bytes;
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(user)->isCancelled() ? 1 : 0;
    }
};

struct EasyHandle {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    ~EasyHandle() {
        if (headers) curlLib().slist_free_all(headers);
        if (easy) curlLib().easy_cleanup(easy);
    }
};

bool configure(EasyHandle& handle, const UrlRequest& request, Transfer& transfer,
               const std::string& noProxy) {
    if (!curl::api()) return false;
    handle.easy = curlLib().easy_init();
    if (!handle.easy) return false;
    CURL* c = handle.easy;
    transfer.easy = c;
    transfer.maxBodySize = request.maxBodySize;
    double timeout = std::isfinite(request.timeout) && request.timeout > 0 ? request.timeout : 60;
    const long timeoutMs = static_cast<long>(std::min(timeout, 86400.0) * 1000);
    curlLib().easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curlLib().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curlLib().easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curlLib().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curlLib().easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curlLib().easy_setopt(c, CURLOPT_TIMEOUT_MS, std::max(timeoutMs, 1L));
    curlLib().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::max(timeoutMs, 1L));
    curlLib().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // time-outs must not use signals in threads
    curlLib().easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curlLib().easy_setopt(c, CURLOPT_USERAGENT, "Zorvex");
    curlLib().easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());
    curlLib().easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::writeBody);
    curlLib().easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curlLib().easy_setopt(c, CURLOPT_HEADERFUNCTION, &Transfer::writeHeader);
    curlLib().easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curlLib().easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
    curlLib().easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curlLib().easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    // A declared length past the ceiling is refused before any byte arrives;
    // the count in writeBody holds for bodies that declare none, or lie.
    curlLib().easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(request.maxBodySize, INT64_MAX)));
    if (request.cachePolicy == CachePolicy::IgnoreCachedData) {
        handle.headers = curlLib().slist_append(handle.headers, "Cache-Control: no-cache");
        handle.headers = curlLib().slist_append(handle.headers, "Pragma: no-cache");
        curlLib().easy_setopt(c, CURLOPT_HTTPHEADER, handle.headers);
    }
    return true;
}

long responseCode(CURL* easy) {
    long code = 0;
    curlLib().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

void finishResponse(Transfer& transfer, CURLcode result) {
    transfer.response.status = static_cast<int>(responseCode(transfer.easy));
    if (result != CURLE_OK) {
        transfer.response.error = curlLib().easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT) transfer.response.error = "timed out";
        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            transfer.response.error = kBodyTooLargeError;
            transfer.response.body.clear();
            transfer.response.body.shrink_to_fit();
        }
    } else if (transfer.response.status == 0) {
        transfer.response.error = "no HTTP response";
    }
}

// Runs one transfer on `multi` to its end. libcurl calls the progress
// callback only about once a second while a server is silent, so the loop
// looks at the cancel flags itself between short polls: a cancel, or the
// program's exit, stops the transfer at once instead of at the time-out.
CURLcode driveTransfer(CURLM* multi, Transfer& transfer) {
    constexpr int kPollMilliseconds = 100;
    int running = 1;
    while (running > 0 && !transfer.isCancelled()) {
        if (curlLib().multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0) curlLib().multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    if (running > 0) return transfer.isCancelled() ? CURLE_ABORTED_BY_CALLBACK : CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    int pending = 0;
    while (CURLMsg* msg = curlLib().multi_info_read(multi, &pending))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
    return result;
}

std::mutex reachabilityMutex;
std::function<bool()> reachabilityOverride;

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string escapeExcept(std::string_view text, std::string_view keep) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (equalsIgnoringCase(key, name)) return value;
    return {};
}

HttpResponse httpGet(const UrlRequest& request) {
    Transfer transfer;
    EasyHandle handle;
    const std::string noProxy = noProxyList();
    if (!configure(handle, request, transfer, noProxy)) {
        transfer.response.error = "cannot start a transfer";
        return transfer.response;
    }
    CURLM* multi = curlLib().multi_init();
    if (!multi) {
        transfer.response.error = "cannot start a transfer";
        return transfer.response;
    }
    curlLib().multi_add_handle(multi, handle.easy);
    const CURLcode result = driveTransfer(multi, transfer);
    curlLib().multi_remove_handle(multi, handle.easy);
    curlLib().multi_cleanup(multi);
    finishResponse(transfer, result);
    return std::move(transfer.response);
}

// ---- Asynchronous connection -----------------------------------------------

struct UrlConnection::State {
    std::atomic<bool> cancelled{false};
    UrlConnectionDelegate* delegate = nullptr;
    UrlConnection* owner = nullptr;  // valid while not cancelled
    RunLoop* loop = nullptr;
    int status = 0;  // loop thread only

    std::mutex multiMutex;
    CURLM* multi = nullptr;  // set while the transfer runs, so cancel can wake it

    // Queues a callback for the loop thread; it is dropped if the connection
    // is cancelled (or destroyed) before it runs.
    template <class F>
    void deliver(std::shared_ptr<State> self, F f) {
        // A cancelled connection's loop may be gone already (its owner ends
        // first, then the loop): nothing is posted to it any more.
        if (cancelled.load()) return;
        loop->post([self = std::move(self), f = std::move(f)]() mutable {
            if (self->cancelled.load()) return;
            f(*self);
        });
    }

    void wakeTransfer() {
        std::lock_guard lock(multiMutex);
        if (multi) curlLib().multi_wakeup(multi);
    }
};

namespace {

void runTransfer(const UrlRequest& request, const std::shared_ptr<UrlConnection::State>& state);

}  // namespace

UrlConnection::UrlConnection(UrlRequest request, UrlConnectionDelegate& delegate, RunLoop& loop)
    : request_(std::move(request)), state_(std::make_shared<State>()) {
    state_->delegate = &delegate;
    state_->owner = this;
    state_->loop = &loop;
    runInBackground([request = request_, state = state_] { runTransfer(request, state); });
}

UrlConnection::~UrlConnection() { cancel(); }

void UrlConnection::cancel() {
    if (state_->cancelled.exchange(true)) return;
    state_->wakeTransfer();
}

int UrlConnection::statusCode() const { return state_->status; }

namespace {

void runTransfer(const UrlRequest& request, const std::shared_ptr<UrlConnection::State>& state) {
    using State = UrlConnection::State;
    Transfer transfer;
    transfer.cancelled = &state->cancelled;
    bool responded = false;
    auto deliverResponse = [&] {
        if (responded) return;
        responded = true;
        const int status = static_cast<int>(responseCode(transfer.easy));
        state->deliver(state, [status](State& s) {
            s.status = status;
            s.delegate->didReceiveResponse(*s.owner, status);
        });
    };
    transfer.onData = [&](std::span<const std::uint8_t> chunk) {
        deliverResponse();
        state->deliver(state, [data = std::vector<std::uint8_t>(chunk.begin(), chunk.end())](
                                  State& s) { s.delegate->didReceiveData(*s.owner, data); });
        return true;
    };

    EasyHandle handle;
    const std::string noProxy = noProxyList();
    CURLM* multi = nullptr;
    if (configure(handle, request, transfer, noProxy)) multi = curlLib().multi_init();
    if (!multi) {
        state->deliver(state, [](State& s) {
            s.delegate->didFailWithError(*s.owner, "cannot start a transfer");
        });
        return;
    }
    curlLib().multi_add_handle(multi, handle.easy);
    {
        std::lock_guard lock(state->multiMutex);
        state->multi = multi;
    }
    const CURLcode result = driveTransfer(multi, transfer);
    {
        std::lock_guard lock(state->multiMutex);
        state->multi = nullptr;
    }
    curlLib().multi_remove_handle(multi, handle.easy);
    curlLib().multi_cleanup(multi);
    if (state->cancelled.load()) return;

    finishResponse(transfer, result);
    if (!transfer.response.error.empty()) {
        state->deliver(state, [error = transfer.response.error](State& s) {
            s.delegate->didFailWithError(*s.owner, error);
        });
        return;
    }
    deliverResponse();
    state->deliver(state, [](State& s) { s.delegate->didFinishLoading(*s.owner); });
}

}  // namespace

// ---- Escaping ----------------------------------------------------------------

std::string escapeUrl(std::string_view text) {
    return escapeExcept(text, "-._~:/?#[]@!$&'()*+,;=");
}

std::string escapeQueryValue(std::string_view text) { return escapeExcept(text, "-._~"); }

std::string unescapeUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- Reachability ------------------------------------------------------------

bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    constexpr unsigned kRouteUp = 0x0001;
    constexpr unsigned kRouteReject = 0x0200;
    {
        // Iface Destination Gateway Flags ... (hex, first line is a header)
        std::istringstream lines{std::string(ipv4Routes)};
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string iface, destination, gateway, flags;
            if (!(fields >> iface >> destination >> gateway >> flags)) continue;
            unsigned f = static_cast<unsigned>(std::strtoul(flags.c_str(), nullptr, 16));
            if (iface != "lo" && destination == "00000000" && (f & kRouteUp) && !(f & kRouteReject))
                return true;
        }
    }
    {
        // dest prefixlen src srcprefixlen nexthop metric refcnt use flags iface
        std::istringstream lines{std::string(ipv6Routes)};
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string dest, prefix, src, srcPrefix, hop, metric, ref, use, flags, iface;
            if (!(fields >> dest >> prefix >> src >> srcPrefix >> hop >> metric >> ref >> use >>
                  flags >> iface))
                continue;
            unsigned f = static_cast<unsigned>(std::strtoul(flags.c_str(), nullptr, 16));
            if (iface != "lo" && prefix == "00" &&
                dest == std::string(32, '0') && (f & kRouteUp) && !(f & kRouteReject))
                return true;
        }
    }
    return false;
}

bool isInternetReachable() {
    std::function<bool()> check;
    {
        std::lock_guard lock(reachabilityMutex);
        check = reachabilityOverride;
    }
    if (check) return check();
    auto v4 = readFileText("/proc/net/route");
    auto v6 = readFileText("/proc/net/ipv6_route");
    return hasDefaultRoute(v4.value_or(""), v6.value_or(""));
}

void setReachabilityForTesting(std::function<bool()> check) {
    std::lock_guard lock(reachabilityMutex);
    reachabilityOverride = std::move(check);
}

}  // namespace foundation
