// libcurl, opened on the first transfer rather than linked: it brings some
// twenty TLS, Kerberos and LDAP libraries with it, and loading them at every
// start cost time and memory before the first frame, while most sessions
// never download anything.
//
//   if (CURL* easy = foundation::curl::easyInit()) { ... }
//
// Every call is safe when the library cannot be opened: the handles come back
// null and the transfer reports that it cannot start.
#pragma once

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace foundation::curl {

struct Api {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
};

// The library's entry points, opened and initialised once (thread-safe);
// null when the library or one of its functions is missing.
const Api* api();

// True once api() has opened the library in this process.
bool loaded();

}  // namespace foundation::curl
