// HTTP GET requests of the remote notices client, asynchronous on the main
// run loop. Each request has its own receive buffer, so overlapping
// requests (a click report while the notices arrive) never mix their bodies.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class NoticeTransport {
public:
    // ok: a 2xx response arrived whole; body: its bytes as text.
    using Completion = std::function<void(bool ok, std::string body)>;
    using RequestId = std::uint64_t;

    virtual ~NoticeTransport() = default;
    // Starts the request; `done` runs later on the main run loop, never
    // inside start(). Ids are never 0.
    virtual RequestId start(const std::string& url, double timeout, Completion done) = 0;
    // After this, the request's completion never runs.
    virtual void cancel(RequestId id) = 0;
};

// Over the foundation's URL connections, ignoring cached data.
class UrlConnectionTransport : public NoticeTransport {
public:
    UrlConnectionTransport();
    ~UrlConnectionTransport() override;
    RequestId start(const std::string& url, double timeout, Completion done) override;
    void cancel(RequestId id) override;

    struct Request;

private:
    friend struct Request;
    void finish(RequestId id, bool ok);
    std::map<RequestId, std::unique_ptr<Request>> requests_;
    RequestId nextId_ = 1;
};
