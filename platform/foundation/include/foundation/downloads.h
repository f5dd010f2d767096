// Download helpers of the shell: fetch a URL's content, fetch it into a file,
// and ask whether the internet is reachable at all.
//
//   if (QMUtilities::checkInternetConnection())
//       QMUtilities::downLoadFileFromURL(base + "/languages.plist", packFolder,
//                                        "languages_sever.plist", true);
//
// Both downloads block the calling thread (at most the 4-second time-out) and
// are meant for worker threads. A response outside 2xx counts as a failure,
// and so does a body larger than `maxBodySize` (counted after decoding; the
// default suits language packs, a caller expecting more names its ceiling).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/url_loader.h"

namespace foundation {

class QMUtilities {
public:
    static constexpr double kDownloadTimeout = 4.0;

    // The body of a successful GET, or nullopt (malformed URL, no answer,
    // time-out, status outside 2xx).
    static std::optional<std::vector<std::uint8_t>> downloadContentFromURL(
        std::string_view url, std::size_t maxBodySize = kDefaultMaxBodySize);
    // Fetches `url` into folder/name (name empty: the URL's last path part).
    // With overwrite false and the file present, answers true without a
    // request. A failure, or an error page reading "404 Not Found", answers
    // false and leaves any existing file as it was.
    static bool downLoadFileFromURL(std::string_view url, std::string_view folder,
                                    std::string_view name, bool overwrite,
                                    std::size_t maxBodySize = kDefaultMaxBodySize);
    // True when the system has a route to the internet (see url_loader.h).
    static bool checkInternetConnection();
};

}  // namespace foundation
