/*
 * Runs URL requests side by side, each under its own id, and reports each outcome to a completion.
 * start files a Request in requests_ and makes it the delegate of its connection; the callbacks
 * fill it until finish or cancel removes it. A request is live only while it is in that map, so
 * its completion runs at most once and not after a cancel.
 */
#include "shell/notice_transport.h"

#include <vector>

#include "foundation/url_loader.h"

struct UrlConnectionTransport::Request : foundation::UrlConnectionDelegate {
    UrlConnectionTransport* owner = nullptr;
    RequestId id = 0;
    Completion done;
    std::vector<std::uint8_t> body;  // this request's own buffer
    int status = 0;
    std::unique_ptr<foundation::UrlConnection> connection;

    void didReceiveResponse(foundation::UrlConnection&, int code) override {
        status = code;
        // A new response discards the bytes gathered before it.
        body.clear();
    }
    void didReceiveData(foundation::UrlConnection&, std::span<const std::uint8_t> data) override {
        body.insert(body.end(), data.begin(), data.end());
    }
    void didFinishLoading(foundation::UrlConnection&) override {
        // Without a response the status is still 0, which counts as a failure.
        owner->finish(id, status >= 200 && status < 300);
    }
    void didFailWithError(foundation::UrlConnection&, const std::string&) override {
        owner->finish(id, false);
    }
};

UrlConnectionTransport::UrlConnectionTransport() = default;
UrlConnectionTransport::~UrlConnectionTransport() = default;

NoticeTransport::RequestId UrlConnectionTransport::start(const std::string& url, double timeout,
                                                         Completion done) {
    const RequestId id = nextId_++;
    auto request = std::make_unique<Request>();
    request->owner = this;
    request->id = id;
    request->done = std::move(done);
    // Moving the unique_ptr into the map leaves the object where it is, so this reference stays
    // good.
    Request& r = *request;
    requests_[id] = std::move(request);
    r.connection = std::make_unique<foundation::UrlConnection>(
        foundation::UrlRequest{.url = url,
                               .timeout = timeout,
                               .cachePolicy = foundation::CachePolicy::IgnoreCachedData},
        r);
    return id;
}

void UrlConnectionTransport::cancel(RequestId id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    it->second->connection->cancel();
    requests_.erase(it);
}

void UrlConnectionTransport::finish(RequestId id, bool ok) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    // Take what the completion needs, then drop the request (and its
    // connection, which allows that from inside its own callback).
    Completion done = std::move(it->second->done);
    std::string body(it->second->body.begin(), it->second->body.end());
    requests_.erase(it);
    // The body is passed on even when `ok` is false, with whatever had arrived.
    if (done) done(ok, std::move(body));
}
