#include "host/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace host {

namespace {

constexpr char kRaiseRequest[] = "raise\n";

// The socket's address; false when the path does not fit one.
bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

InstanceLock::InstanceLock(std::string folder) : folder_(std::move(folder)) {}

InstanceLock::~InstanceLock() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath().c_str());
    }
    // The lock goes with the descriptor; the file stays for the next start.
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool InstanceLock::acquire() {
    if (held()) return true;
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    const int fd = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    // A socket left by a start that crashed is stale now that we hold the lock.
    sockaddr_un address;
    if (!socketAddress(socketPath(), address)) return true;  // runs alone, just cannot be raised
    ::unlink(socketPath().c_str());
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return true;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(s, 4) != 0) {
        ::close(s);
        return true;
    }
    listenFd_ = s;
    return true;
}

bool InstanceLock::askRunningToRaise() const {
    sockaddr_un address;
    if (!socketAddress(socketPath(), address)) return false;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    bool sent = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                ::send(s, kRaiseRequest, sizeof(kRaiseRequest) - 1, MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(sizeof(kRaiseRequest) - 1);
    ::close(s);
    return sent;
}

bool InstanceLock::takeRaiseRequest() {
    if (listenFd_ < 0) return false;
    bool asked = false;
    for (int c; (c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        // Whatever was sent, a connection is a request; nothing else is spoken.
        asked = true;
        ::close(c);
    }
    return asked;
}

}  // namespace host
