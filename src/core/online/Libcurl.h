#pragma once

#include "online/CurlError.h"

#include <curl/curl.h>

#include <atomic>

namespace tesmi {

// The libcurl functions the clients use, resolved when first needed: libcurl and
// the two dozen libraries behind it are loaded with the first online operation
// rather than at start-up, which most runs of the program never reach.
struct Libcurl {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_reset) easy_reset;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// Loads libcurl on the first call. Throws CurlError when it cannot be loaded;
// the next call tries again.
const Libcurl &libcurl();

// A progress function that makes a transfer fail once the flag it is given (a
// std::atomic<bool>) is set.
int StopWhenCancelled(void *cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

} // namespace tesmi
