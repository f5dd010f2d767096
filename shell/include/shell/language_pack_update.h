// Refreshing the language packs from the server, on every activation.
//
//   StartLanguagePackUpdate(presenter);   // main thread; returns at once
//
// A worker thread downloads the server's languages_config.plist; when its
// version is higher than the working copy's, it fetches the server's list and
// every pack whose version differs from the local entry, then tells the main
// thread (LanguageUpdateDelegate) before and after. Rules that keep the
// working copy whole:
//   - nothing is replaced by a failed download, an HTTP error page or a file
//     that does not read back as a property list of the right kind;
//   - the local list is replaced only by a list that arrived, and records a
//     pack's new version only when that pack arrived;
//   - while any pack is missing, the local configuration keeps its version,
//     so the next activation tries those packs again;
//   - one update runs at a time: an activation during an update starts none;
//   - with no server configured nothing is requested at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Main-thread steps of an update.
class LanguageUpdateDelegate {
public:
    virtual ~LanguageUpdateDelegate() = default;
    // A newer set was found and its download starts.
    virtual void notifyNeedUpdateChannelListFromServer() = 0;
    // The download ended: result 1 when packs or the list were updated, 0
    // when nothing could be brought in.
    virtual void notifyFinishUpdateChannelListFromServer(int result) = 0;
};

// What one update did (for the caller and for tests).
struct LanguageUpdateReport {
    bool started = false;          // false: no server, or another update was running
    bool configObtained = false;   // the server's configuration arrived
    bool updateNeeded = false;     // its version was higher than the local one
    bool listObtained = false;     // the server's list arrived
    std::vector<std::string> fetched;  // packs that arrived, in list order
    std::vector<std::string> failed;   // packs that did not
};

// Runs one update on the calling thread (a worker thread: the downloads
// block). The delegate's steps are handed to the main run loop without
// waiting; `delegate` may be null.
LanguageUpdateReport UpdateLanguge(const std::string& baseURL,
                                   std::shared_ptr<LanguageUpdateDelegate> delegate);

// Starts UpdateLanguge on a new worker thread with the configured server.
// False, with nothing started, when no server is configured or an update is
// already running.
bool StartLanguagePackUpdate(std::shared_ptr<LanguageUpdateDelegate> delegate);

// True while an update runs.
bool IsLanguagePackUpdateRunning();
