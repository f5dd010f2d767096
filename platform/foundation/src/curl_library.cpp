#include "curl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace foundation::curl {

namespace {

std::atomic<bool> opened{false};

template <class Function>
bool bind(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

// Kept open for the rest of the process: transfers may run on any thread.
const Api* open() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static Api api;
    const bool complete =
        bind(library, "curl_global_init", api.global_init) && bind(library, "curl_easy_init", api.easy_init) &&
        bind(library, "curl_easy_cleanup", api.easy_cleanup) && bind(library, "curl_easy_setopt", api.easy_setopt) &&
        bind(library, "curl_easy_getinfo", api.easy_getinfo) &&
        bind(library, "curl_easy_strerror", api.easy_strerror) &&
        bind(library, "curl_slist_append", api.slist_append) &&
        bind(library, "curl_slist_free_all", api.slist_free_all) && bind(library, "curl_multi_init", api.multi_init) &&
        bind(library, "curl_multi_cleanup", api.multi_cleanup) &&
        bind(library, "curl_multi_add_handle", api.multi_add_handle) &&
        bind(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
        bind(library, "curl_multi_perform", api.multi_perform) && bind(library, "curl_multi_poll", api.multi_poll) &&
        bind(library, "curl_multi_wakeup", api.multi_wakeup) &&
        bind(library, "curl_multi_info_read", api.multi_info_read);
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
