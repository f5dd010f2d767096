// Relative references against a base URL, and file URLs to paths and back.
//
//   services::resolveUrl("file:///res/help/Help.html", "../images/a.png")
//       == "file:///res/images/a.png"
//   services::filePathFromUrl("file:///res/My%20Book.html") == "/res/My Book.html"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// `reference` resolved against `base` (an absolute URL, or an absolute file
// path which counts as a file URL). A reference with its own scheme is
// returned as it is; "//host/x" keeps the base's scheme; "/x" keeps its
// authority; "#x" and "?x" replace the fragment or the query; anything else
// is taken relative to the base's folder, with "." and ".." segments
// removed (never above the root).
std::string resolveUrl(std::string_view base, std::string_view reference);

// "file:///a/b%20c" or "file://localhost/a/b" -> "/a/b c"; nullopt for
// other URLs and for file URLs naming another host. An absolute path is
// returned as it is.
std::optional<std::string> filePathFromUrl(std::string_view url);
// "/a/b c" -> "file:///a/b%20c".
std::string fileUrlFromPath(std::string_view absolutePath);

}  // namespace services
