// One running window per user, so two windows never overwrite each other's
// files. The first start holds a lock on a file in the user's data folder
// and listens on a socket beside it; a later start finds the lock taken,
// asks the running one to bring its window to the front, and ends.
//
//   host::InstanceLock instance(foundation::appDataPath());
//   if (!instance.acquire()) return instance.askRunningToRaise() ? 0 : 1;
//   ... later, in the running one:
//   if (instance.takeRaiseRequest()) window.raise();
#pragma once

#include <string>

namespace host {

class InstanceLock {
public:
    explicit InstanceLock(std::string folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process is now the one instance. False while another
    // holds the lock (or the folder cannot take the lock file).
    bool acquire();
    bool held() const { return lockFd_ >= 0; }
    // Asks the instance holding the lock to show its window; false when it
    // cannot be reached.
    bool askRunningToRaise() const;
    // True when another start asked since the last call (never blocks).
    bool takeRaiseRequest();

    std::string lockPath() const { return folder_ + "/zorvex.lock"; }
    std::string socketPath() const { return folder_ + "/zorvex.socket"; }

private:
    std::string folder_;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

}  // namespace host
