/*
 * Keeps pending file writes in one shared queue, emptied by a single background task at a time, so
 * writes go out one after another. A caller queues its bytes and, when no drain is running, starts
 * one. The drain takes saves from the front until none is left, then clears the writing flag and
 * wakes those waiting in finishBackgroundSaves. The queue and the flag are touched only under the
 * mutex, while the writing itself runs outside it.
 */
#include "foundation/background_saves.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#ifdef ZORVEX_DISK_WORKER_LATE
#include <chrono>
#include <thread>
#endif

#include "foundation/file_system.h"
#include "foundation/worker.h"

namespace foundation {

namespace {

struct PendingSave {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    BackgroundWriter write;
};

struct SaveQueue {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<PendingSave> waiting;
    bool writing = false;  // a worker is draining the queue
};

// Never destroyed: the worker may still be writing while the program's
// statics are torn down (the worker registry joins it at exit).
SaveQueue& queue() {
    static SaveQueue* q = new SaveQueue;
    return *q;
}

void drain() {
    SaveQueue& q = queue();
    for (;;) {
        PendingSave save;
        {
            std::lock_guard lock(q.mutex);
            if (q.waiting.empty()) {
                q.writing = false;
                q.idle.notify_all();
                return;
            }
            save = std::move(q.waiting.front());
            q.waiting.pop_front();
        }
#ifdef ZORVEX_DISK_WORKER_LATE
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
#endif
        if (save.write) {
            save.write(save.path, save.bytes);
        } else {
            createDirectories(save.path.parent_path());
            writeFileAtomically(save.path, save.bytes);
        }
    }
}

}  // namespace

void saveFileInBackground(const std::filesystem::path& path, std::vector<std::uint8_t> bytes, BackgroundWriter write) {
    SaveQueue& q = queue();
    std::unique_lock lock(q.mutex);
    bool replaced = false;
    // Only saves still waiting can be replaced: the one being written has already left the queue,
    // so a newer change to that file queues behind it and lands last.
    for (PendingSave& save : q.waiting) {
        if (save.path == path) {
            save.bytes = std::move(bytes);
            save.write = std::move(write);
            replaced = true;
            break;
        }
    }
    if (!replaced) q.waiting.push_back(PendingSave{path, std::move(bytes), std::move(write)});
    // The drain clears this flag under the same lock that finds the queue empty, so a new save is
    // either picked up by it or starts another.
    if (!q.writing) {
        q.writing = true;
        runInBackground(drain);
    }
#ifdef ZORVEX_DISK_WORKER_EAGER
    q.idle.wait(lock, [&] { return !q.writing && q.waiting.empty(); });
#endif
}

void finishBackgroundSaves() {
    SaveQueue& q = queue();
    std::unique_lock lock(q.mutex);
    q.idle.wait(lock, [&] { return !q.writing && q.waiting.empty(); });
}

}  // namespace foundation
