// A home keeps its language packs in its cache and takes the bundle's
// again only when the bundle's version is newer, so a text added or changed
// in the bundle under the old version never reaches a user who ran the
// program before: the new words show as missing, the changed ones as they
// were. The packs' bytes and the version that names them are recorded
// together; a change to either without the other fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>

#include "foundation/property_list.h"
#include "source_tree.h"

namespace {

const std::filesystem::path kPacks = testing_support::SourceRoot() / "resources/languages";
const std::filesystem::path kRecord = testing_support::SourceRoot() / "tests/shell/language_packs_version.txt";

// FNV-1a, 64 bits: stable on every compiler and library, which a standard
// hash is not promised to be.
void fold(std::uint64_t& hash, const std::string& bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of the packs but the version's own, in name order, each by
// its name and its bytes.
std::string fingerprint() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kPacks))
        if (entry.is_regular_file() && entry.path().filename() != "languages_config.plist")
            names.insert(entry.path().filename().string());
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::string& name : names) {
        fold(hash, name + '\0');
        fold(hash, readAll(kPacks / name));
        fold(hash, std::string(1, '\0'));
    }
    std::ostringstream hex;
    hex << std::hex << std::setw(16) << std::setfill('0') << hash;
    return hex.str();
}

int bundledVersion() {
    const auto config = foundation::readDictionary((kPacks / "languages_config.plist").string());
    return config ? static_cast<int>(config->getInt("version")) : -1;
}

TEST(LanguagePackVersion, ThePacksBytesAreTheOnesRecordedForTheirVersion) {
    std::istringstream record(readAll(kRecord));
    int version = 0;
    std::string recorded;
    record >> version >> recorded;
    ASSERT_FALSE(recorded.empty()) << kRecord;
    EXPECT_EQ(bundledVersion(), version)
        << "the bundle's version changed: write it and the packs' fingerprint " << fingerprint() << " into "
        << kRecord;
    EXPECT_EQ(fingerprint(), recorded)
        << "the packs changed under version " << version
        << ": raise the version in languages_config.plist, so caches take them, and record it with the "
           "new fingerprint in "
        << kRecord;
}

}  // namespace
