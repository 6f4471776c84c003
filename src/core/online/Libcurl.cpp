/*
 * Loads the curl shared library at run time and fills a Libcurl table of function pointers.
 * libcurl() keeps the table in a function-local static, so loading, symbol lookup and
 * curl_global_init happen once and every later call shares the result. If the initializer throws,
 * the static stays uninitialized and the next call tries again. StopWhenCancelled is the progress
 * callback the clients install.
 */
#include "online/Libcurl.h"

#include <QLibrary>

namespace tesmi {

namespace {

template <typename Function> void resolve(QLibrary &library, const char *name, Function &function)
{
    // resolve gives null for a missing symbol; checking each one fails the load at once rather
    // than on a later call through a null pointer.
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        throw CurlError(std::string("libcurl lacks ") + name);
}

} // namespace

const Libcurl &libcurl()
{
    static const Libcurl loaded = [] {
        // The 4 picks the major version on platforms whose library file names carry one.
        QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load())
            throw CurlError(library.errorString().toStdString());
        // The pointers stay usable after library leaves scope, since destroying a QLibrary does
        // not unload it.
        Libcurl curl;
        resolve(library, "curl_easy_init", curl.easy_init);
        resolve(library, "curl_easy_cleanup", curl.easy_cleanup);
        resolve(library, "curl_easy_reset", curl.easy_reset);
        resolve(library, "curl_easy_setopt", curl.easy_setopt);
        resolve(library, "curl_easy_perform", curl.easy_perform);
        resolve(library, "curl_easy_getinfo", curl.easy_getinfo);
        resolve(library, "curl_easy_strerror", curl.easy_strerror);
        resolve(library, "curl_slist_append", curl.slist_append);
        resolve(library, "curl_slist_free_all", curl.slist_free_all);
        decltype(&curl_global_init) globalInit = nullptr;
        resolve(library, "curl_global_init", globalInit);
        // Global start-up runs once here, before any handle is made.
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw CurlError("cannot start libcurl");
        return curl;
    }();
    return loaded;
}

int StopWhenCancelled(void *cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes curl abort the transfer.
    return *static_cast<const std::atomic<bool> *>(cancelled) ? 1 : 0;
}

} // namespace tesmi
