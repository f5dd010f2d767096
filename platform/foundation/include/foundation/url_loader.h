// HTTP GET over libcurl: synchronous, or asynchronous with callbacks on a run
// loop. No server address is built in: every URL comes from the caller's
// configuration.
//
//   // Blocking (worker threads only):
//   auto r = foundation::httpGet({.url = url, .timeout = 4});
//   if (r.ok()) use(r.body);                 // ok(): a 2xx response arrived
//
//   // Asynchronous: callbacks arrive on the main run loop, in this order:
//   // didReceiveResponse, didReceiveData (zero or more), didFinishLoading;
//   // or didFailWithError at any point instead of the rest.
//   class Client : public foundation::UrlConnectionDelegate { ... };
//   m_conn = std::make_unique<foundation::UrlConnection>(
//       foundation::UrlRequest{.url = url, .timeout = 15,
//                              .cachePolicy = foundation::CachePolicy::IgnoreCachedData},
//       client);
//   m_conn->cancel();   // or destroy it: no callback arrives afterwards
//
// A delegate may destroy the connection from inside any of its callbacks.
//
// Every request has a ceiling on its body, counted after any content decoding
// (a small gzip body can unpack to gigabytes). A body that grows past it ends
// the transfer as a failure with kBodyTooLargeError:
//   foundation::httpGet({.url = url, .timeout = 30, .maxBodySize = 64 << 20});
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/run_loop.h"

namespace foundation {

enum class CachePolicy {
    Default,           // let the server and any proxy cache answer
    IgnoreCachedData,  // ask for a fresh copy (no-cache request headers)
};

// The ceiling of a body when the caller names none: a few megabytes, far
// above any language pack or notice, far below what would strain the memory.
inline constexpr std::size_t kDefaultMaxBodySize = std::size_t{4} << 20;
// The error of a transfer stopped because its body passed the ceiling.
inline constexpr std::string_view kBodyTooLargeError = "body too large";

struct UrlRequest {
    std::string url;
    double timeout = 60;  // seconds for the whole request
    CachePolicy cachePolicy = CachePolicy::Default;
    // Most bytes of the body, after decoding, before the transfer is aborted.
    std::size_t maxBodySize = kDefaultMaxBodySize;
};

struct HttpResponse {
    int status = 0;  // HTTP status; 0 when no response arrived
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
    std::string error;  // why no response arrived (empty when one did)

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    std::string text() const { return std::string(body.begin(), body.end()); }
    // The first header of that name, compared without case; empty if absent.
    std::string header(std::string_view name) const;
};

// Blocks the calling thread for at most the request's time-out.
HttpResponse httpGet(const UrlRequest& request);

class UrlConnection;

class UrlConnectionDelegate {
public:
    virtual ~UrlConnectionDelegate() = default;
    virtual void didReceiveResponse(UrlConnection& connection, int status) {
        (void)connection, (void)status;
    }
    virtual void didReceiveData(UrlConnection& connection, std::span<const std::uint8_t> data) {
        (void)connection, (void)data;
    }
    virtual void didFinishLoading(UrlConnection& connection) { (void)connection; }
    virtual void didFailWithError(UrlConnection& connection, const std::string& error) {
        (void)connection, (void)error;
    }
};

class UrlConnection {
public:
    // Starts the request at once. The delegate must outlive the connection
    // (or the connection must be cancelled first).
    UrlConnection(UrlRequest request, UrlConnectionDelegate& delegate,
                  RunLoop& loop = RunLoop::main());
    ~UrlConnection();  // cancels
    UrlConnection(const UrlConnection&) = delete;
    UrlConnection& operator=(const UrlConnection&) = delete;

    // Stops the transfer; no callback is delivered after this returns.
    void cancel();
    const UrlRequest& request() const { return request_; }
    // The response's status once didReceiveResponse was delivered, else 0.
    int statusCode() const;

    struct State;  // shared with the transfer thread; defined in the source

private:
    UrlRequest request_;
    std::shared_ptr<State> state_;
};

// Percent-escaping of UTF-8 text for URLs, with upper-case hex digits.
// escapeUrl keeps the characters that give a URL its shape (":/?#[]@!$&'()*+,;="
// and the unreserved ones) and escapes the rest, "%" and spaces included.
std::string escapeUrl(std::string_view text);
// Escapes everything but letters, digits and "-._~": for one query value.
std::string escapeQueryValue(std::string_view text);
// Turns %XX sequences back into bytes; malformed sequences stay as they are.
std::string unescapeUrl(std::string_view text);

// Whether the system has a route to the internet at all (a default route on
// an interface other than loopback). It sends nothing over the network.
bool isInternetReachable();
// The same decision from the texts of /proc/net/route and /proc/net/ipv6_route.
bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);
// Test hook: replaces the check; an empty function restores it.
void setReachabilityForTesting(std::function<bool()> check);

}  // namespace foundation
