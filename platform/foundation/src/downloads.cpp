/*
 * Fetches a URL into memory, or on into a named file in a folder. The file path settles the folder
 * and name first, skips the request when the file may stay, and checks the body before an atomic
 * write, so a failed download leaves an earlier file untouched.
 */
#include "foundation/downloads.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/file_system.h"
#include "foundation/url_loader.h"

namespace foundation {

namespace {

// The last path part of a URL, ignoring its query and fragment.
std::string lastPathComponent(std::string_view url) {
    // npos is the largest value, so min picks whichever mark comes first, or the whole URL when
    // there is neither.
    url = url.substr(0, std::min(url.find('?'), url.find('#')));
    if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
        auto slash = url.find('/');
        // The host is dropped so that a URL without a path gives an empty name, not the host's
        // name.
        url = slash == std::string_view::npos ? std::string_view() : url.substr(slash);
    }
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    auto slash = url.rfind('/');
    // Unescaping comes last, so an escaped slash does not split the path here; the caller checks
    // the resulting name for slashes.
    return unescapeUrl(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

bool isValidUtf8(const std::vector<std::uint8_t>& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t c = bytes[i];
        std::size_t extra;
        if (c < 0x80) extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) extra = 1;
        else if ((c & 0xF0) == 0xE0) extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        // The lead byte counts among the bytes left: at i = 8 of 10, two are left, so a three-byte
        // sequence (extra = 2) is refused before reading past the end.
        if (extra >= bytes.size() - i) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// The server's error page must never be stored in place of a file.
bool isNotFoundPage(const std::vector<std::uint8_t>& body) {
    // Binary data is never searched, so an image that happens to hold the phrase is kept. An empty
    // body passes as well.
    if (body.empty() || !isValidUtf8(body)) return false;
    static constexpr std::string_view kNeedle = "404 not found";
    auto it = std::search(body.begin(), body.end(), kNeedle.begin(), kNeedle.end(),
                          [](std::uint8_t a, char b) {
                              return std::tolower(a) == static_cast<unsigned char>(b);
                          });
    return it != body.end();
}

}  // namespace

std::optional<std::vector<std::uint8_t>> QMUtilities::downloadContentFromURL(std::string_view url,
                                                                               std::size_t maxBodySize) {
    HttpResponse response = httpGet(UrlRequest{.url = std::string(url),
                                               .timeout = kDownloadTimeout,
                                               .maxBodySize = maxBodySize});
    if (!response.ok()) return std::nullopt;
    // The body is a member, which return would otherwise copy.
    return std::move(response.body);
}

bool QMUtilities::downLoadFileFromURL(std::string_view url, std::string_view folder,
                                      std::string_view name, bool overwrite,
                                      std::size_t maxBodySize) {
    if (!createDirectories(std::filesystem::path(folder))) return false;
    std::string fileName = name.empty() ? lastPathComponent(url) : std::string(name);
    // The name must stay one entry directly inside the folder, whether it came from the caller or
    // the URL.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find('/') != std::string::npos)
        return false;
    const std::filesystem::path target = std::filesystem::path(folder) / fileName;
    // A file already there counts as success without any request.
    if (fileExists(target) && !overwrite) return true;
    auto body = downloadContentFromURL(url, maxBodySize);
    if (!body || isNotFoundPage(*body)) return false;
    return writeFileAtomically(target, *body);
}

bool QMUtilities::checkInternetConnection() { return isInternetReachable(); }

}  // namespace foundation
