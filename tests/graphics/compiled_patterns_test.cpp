// The compiled hyphenation patterns the build writes break every word where
// libhyphen's own load of the pattern file breaks it, and a compiled file
// that is damaged or made from other patterns is passed over. English here
// (libhyphen loads its file in a moment); the German file's comparison, on
// every word of its compound list, is the hyphenation benchmark's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/compiled_patterns.h"
#include "graphics/hyphenation.h"

namespace {

// Words of the English dictionary of Debian's hunspell-en-us (the stem
// before its flags), lower and upper case as written there.
std::vector<std::string> englishWords() {
    std::ifstream in("/usr/share/hunspell/en_US.dic");
    std::vector<std::string> words;
    std::string line;
    std::getline(in, line);  // the count
    while (std::getline(in, line)) {
        const std::string word = line.substr(0, line.find('/'));
        if (word.size() >= 5 && word.find_first_of("0123456789'.") == std::string::npos) words.push_back(word);
    }
    return words;
}

std::vector<std::vector<size_t>> pointsOf(const std::vector<std::string>& words, const std::string& folder) {
    gfx::setCompiledPatternFolder(folder);
    gfx::forgetLoadedPatterns();
    gfx::setHyphenationLanguage("en");
    std::vector<std::vector<size_t>> out;
    out.reserve(words.size());
    for (const std::string& w : words) out.push_back(gfx::hyphenationPoints(w));
    return out;
}

// A private folder, removed with what it holds.
struct Folder {
    Folder() {
        std::string name = (std::filesystem::temp_directory_path() / "zorvex-patterns-XXXXXX").string();
        path_ = mkdtemp(name.data()) ? name : std::string();
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string path_;
};

class CompiledPatternsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
    void TearDown() override {
        gfx::setHyphenationLanguage("");
        gfx::setCompiledPatternFolder("");
        gfx::forgetLoadedPatterns();
    }
    Folder folder;
};

TEST_F(CompiledPatternsTest, EveryWordBreaksAsLibhyphensOwnLoadBreaksIt) {
    std::vector<std::string> words = englishWords();
    ASSERT_GT(words.size(), 20000u);
    // Words with a hyphen or an apostrophe, where the patterns' NOHYPHEN
    // sequences forbid a break beside them.
    for (const char* w : {"self-explanatory", "well-intentioned", "hyphen-separated", "user-friendly",
                          "rock'n'roll", "o'clock", "mother-in-law", "merry-go-round"})
        words.push_back(w);
    const std::vector<std::vector<size_t>> library = pointsOf(words, "");
    std::string error;
    ASSERT_TRUE(gfx::WriteCompiledPatterns("/usr/share/hyphen/hyph_en_US.dic", folder.path() + "/hyph_en_US.bin", error))
        << error;
    const std::vector<std::vector<size_t>> compiled = pointsOf(words, folder.path());
    size_t broken = 0;
    std::vector<std::string> differ;
    for (size_t i = 0; i < words.size(); ++i) {
        if (compiled[i] != library[i]) differ.push_back(words[i]);
        broken += library[i].empty() ? 0 : 1;
    }
    EXPECT_TRUE(differ.empty()) << differ.size() << " words break otherwise, the first " << differ.front();
    // Most words of five letters or more have a break: the machine was used.
    EXPECT_GT(broken, words.size() / 2);
}

// A compiled file cut short, or made from another language's patterns, is
// passed over: the installed pattern file is loaded, and breaks as before.
TEST_F(CompiledPatternsTest, ADamagedOrForeignCompiledFileIsPassedOver) {
    const std::vector<std::string> words = {"hyphenation", "calculator", "international", "conversion", "statistics"};
    const std::vector<std::vector<size_t>> library = pointsOf(words, "");
    const std::string target = folder.path() + "/hyph_en_US.bin";
    std::string error;
    ASSERT_TRUE(gfx::WriteCompiledPatterns("/usr/share/hyphen/hyph_en_US.dic", target, error)) << error;
    const auto whole = std::filesystem::file_size(target);
    std::filesystem::resize_file(target, whole / 2);
    EXPECT_EQ(pointsOf(words, folder.path()), library) << "cut short";
    // Made from a pattern file other than the one installed (here: one
    // that breaks before every l and t: "ca-lcu-la-tor", where the installed
    // patterns give "cal-cu-la-tor").
    const std::string other = folder.path() + "/other.dic";
    std::ofstream(other) << "UTF-8\n1l\n1t\n";
    ASSERT_TRUE(gfx::WriteCompiledPatterns(other, target, error)) << error;
    EXPECT_EQ(pointsOf(words, folder.path()), library) << "made from other patterns";
    EXPECT_FALSE(library[1].empty());
}

}  // namespace
