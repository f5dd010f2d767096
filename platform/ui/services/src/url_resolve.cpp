/*
 * Resolves links against a base address and converts between file paths and file URLs. resolveUrl
 * splits the base into parts, lays the parts that the reference supplies over them, cleans the
 * dots out of the path and joins the result. Splitting relies on a scheme being there, so the
 * callers check for one first. No state is kept between calls.
 */
#include "services/url_resolve.h"

#include <vector>

#include "foundation/url_loader.h"
#include "services/url_service.h"

namespace services {

namespace {

struct Parts {
    std::string scheme;     // "file", "https"
    std::string authority;  // "host:port", possibly empty
    std::string path;       // "/a/b.html"
    std::string query;      // with its "?", or empty
    std::string fragment;   // with its "#", or empty
    bool hasAuthority = false;
};

// The url must have a scheme, since the rest is found by skipping the scheme's length and the
// colon.
Parts split(std::string_view url) {
    Parts p;
    p.scheme = urlScheme(url);
    std::string_view rest = url.substr(p.scheme.size() + 1);
    // The fragment goes first because a ? after the # belongs to it: in /a?x#y?z the query is ?x
    // and the fragment #y?z.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        p.fragment = rest.substr(hash);
        rest = rest.substr(0, hash);
    }
    if (const auto q = rest.find('?'); q != std::string_view::npos) {
        p.query = rest.substr(q);
        rest = rest.substr(0, q);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        p.authority = rest.substr(0, slash);
        p.hasAuthority = true;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    p.path = rest;
    return p;
}

std::string joinParts(const Parts& p) {
    std::string url = p.scheme + ":";
    if (p.hasAuthority) url += "//" + p.authority;
    return url + p.path + p.query + p.fragment;
}

// Removes "." and ".." segments; ".." never climbs above the root.
std::string removeDotSegments(std::string_view path) {
    const bool absolute = path.starts_with('/');
    if (absolute) path.remove_prefix(1);
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        // Without another slash find gives npos, which min turns into the end of the path.
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == "..") {
            if (!out.empty()) out.pop_back();
        } else if (segment != ".") {
            out.push_back(segment);
        }
        // A path ending in "." or ".." names a folder.
        if (last && (segment == "." || segment == "..")) out.push_back({});
        if (last) break;
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < out.size(); ++i) {
        if (i) result += '/';
        result += out[i];
    }
    return result;
}

}  // namespace

std::string resolveUrl(std::string_view base, std::string_view reference) {
    if (!urlScheme(reference).empty()) return std::string(reference);
    std::string baseUrl(base);
    if (base.starts_with('/')) baseUrl = fileUrlFromPath(base);
    if (urlScheme(baseUrl).empty()) return std::string(reference);  // nothing to resolve against

    Parts b = split(baseUrl);
    if (reference.empty()) {
        b.fragment.clear();
        return joinParts(b);
    }
    if (reference.starts_with("//")) return b.scheme + ":" + std::string(reference);
    if (reference.starts_with('#')) {
        b.fragment = reference;
        return joinParts(b);
    }
    // The base's scheme is put in front so that split can take the reference apart. References
    // with // returned above, so no authority turns up here and the base's is copied in.
    Parts r = split(b.scheme + ":" + std::string(reference));
    r.hasAuthority = b.hasAuthority;
    r.authority = b.authority;
    if (reference.starts_with('?')) {
        r.path = b.path;
    } else if (!r.path.starts_with('/')) {
        const auto slash = b.path.rfind('/');
        const std::string folder = slash == std::string::npos ? "/" : b.path.substr(0, slash + 1);
        r.path = folder + r.path;
    }
    r.path = removeDotSegments(r.path);
    return joinParts(r);
}

std::optional<std::string> filePathFromUrl(std::string_view url) {
    if (url.starts_with('/')) return std::string(url);
    if (urlScheme(url) != "file") return std::nullopt;
    const Parts p = split(url);
    if (p.hasAuthority && !p.authority.empty() && p.authority != "localhost") return std::nullopt;
    if (!p.path.starts_with('/')) return std::nullopt;
    return foundation::unescapeUrl(p.path);
}

std::string fileUrlFromPath(std::string_view absolutePath) {
    std::string escaped;
    for (char c : absolutePath) {
        const auto u = static_cast<unsigned char>(c);
        // The characters ?, # and % are not kept, so in a file name they come back from
        // filePathFromUrl instead of being read as query, fragment or escape.
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                          std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
        if (keep) {
            escaped += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            escaped += '%';
            escaped += kHex[u >> 4];
            escaped += kHex[u & 15];
        }
    }
    return "file://" + escaped;
}

}  // namespace services
