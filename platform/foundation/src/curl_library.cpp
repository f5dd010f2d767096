#include "curl_library.h"

#include <atomic>

#include "foundation/shared_library.h"

namespace foundation::curl {

namespace {

std::atomic<bool> opened{false};

// Kept open for the rest of the process: transfers may run on any thread.
const Api* open() {
    void* library = openSharedLibrary("libcurl.so.4");
    if (!library) return nullptr;
    static Api api;
    const bool complete =
        bindFunction(library, "curl_global_init", api.global_init) &&
        bindFunction(library, "curl_easy_init", api.easy_init) &&
        bindFunction(library, "curl_easy_cleanup", api.easy_cleanup) &&
        bindFunction(library, "curl_easy_setopt", api.easy_setopt) &&
        bindFunction(library, "curl_easy_getinfo", api.easy_getinfo) &&
        bindFunction(library, "curl_easy_strerror", api.easy_strerror) &&
        bindFunction(library, "curl_slist_append", api.slist_append) &&
        bindFunction(library, "curl_slist_free_all", api.slist_free_all) &&
        bindFunction(library, "curl_multi_init", api.multi_init) &&
        bindFunction(library, "curl_multi_cleanup", api.multi_cleanup) &&
        bindFunction(library, "curl_multi_add_handle", api.multi_add_handle) &&
        bindFunction(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
        bindFunction(library, "curl_multi_perform", api.multi_perform) &&
        bindFunction(library, "curl_multi_poll", api.multi_poll) &&
        bindFunction(library, "curl_multi_wakeup", api.multi_wakeup) &&
        bindFunction(library, "curl_multi_info_read", api.multi_info_read);
    if (!complete || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    opened = true;
    return &api;
}

}  // namespace

const Api* api() {
    static const Api* const table = open();
    return table;
}

bool loaded() { return opened.load(); }

}  // namespace foundation::curl
