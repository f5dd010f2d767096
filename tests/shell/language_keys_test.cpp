// Every text the code looks up must be in the English pack: a screen must
// never show an empty label because a key was forgotten. The code writes
// its lookups with literals, getText("kKey", "Module") or
// LanguageText{"kKey", "Module"}; this test reads every source of the
// application for them and checks the pack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "foundation/property_list.h"
#include "source_tree.h"

namespace {

using Lookup = std::pair<std::string, std::string>;  // module, key

std::set<Lookup> lookupsIn(const std::string& source) {
    static const std::regex call(
        R"re((?:getText|LanguageText)\s*[({]\s*"((?:[^"\\]|\\.)*)"\s*,\s*"((?:[^"\\]|\\.)*)")re");
    std::set<Lookup> found;
    for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
        found.insert({(*it)[2].str(), (*it)[1].str()});
    return found;
}

std::filesystem::path sourceRoot() {
    return testing_support::SourceRoot();
}

std::set<Lookup> lookupsInApplicationSources() {
    std::set<Lookup> all;
    for (const char* folder : {"shell", "keyboard", "formula", "Classes"}) {
        const auto dir = sourceRoot() / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".mm")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (auto lookup : lookupsIn(text.str())) all.insert(lookup);
        }
    }
    return all;
}

TEST(LanguageKeys, TheScannerFindsBothForms) {
    const auto found = lookupsIn(
        "a = texts.getText(\"kOK\", \"More\", \"OK\");\n"
        "{kModuleTip, LanguageText{\"kTip\",\n   \"Tip\"}, nullptr},\n"
        "getText(key, module);  // not a literal: not checked\n");
    EXPECT_EQ(found, (std::set<Lookup>{{"More", "kOK"}, {"Tip", "kTip"}}));
}

TEST(LanguageKeys, EveryKeyTheCodeLooksUpIsInTheEnglishPack) {
    auto english = foundation::readDictionary(sourceRoot() / "resources/languages/English.plist");
    ASSERT_TRUE(english) << "resources/languages/English.plist is missing or damaged";
    const auto lookups = lookupsInApplicationSources();
    // The shell's own lookups are there, so the scan reached the sources.
    ASSERT_TRUE(lookups.count({"More", "kMailComposer"}));
    ASSERT_TRUE(lookups.count({"Scientific", "kScientific"}));
    for (const auto& [module, key] : lookups) {
        auto texts = english->getDictionary(module);
        const bool present = texts && texts->get(key).asString() && !texts->getString(key).empty();
        EXPECT_TRUE(present) << "English.plist lacks \"" << key << "\" in module \"" << module << "\"";
    }
}

// The packs of the bundle must read as module -> key -> text, and the list
// must name only packs that exist.
TEST(LanguageKeys, BundledPacksAreWellFormed) {
    const auto folder = sourceRoot() / "resources/languages";
    auto list = foundation::readArray(folder / "languages.plist");
    ASSERT_TRUE(list);
    ASSERT_GE(list->size(), 2u);
    auto config = foundation::readDictionary(folder / "languages_config.plist");
    ASSERT_TRUE(config);
    EXPECT_GE(config->getInt("version"), 1);
    for (const auto& entry : *list) {
        ASSERT_TRUE(entry.asDictionary());
        const std::string name = entry.asDictionary()->getString("name");
        auto pack = foundation::readDictionary(folder / (name + ".plist"));
        ASSERT_TRUE(pack) << name;
        for (const auto& [module, texts] : *pack) {
            ASSERT_TRUE(texts.asDictionary()) << name << " " << module;
            for (const auto& [key, text] : *texts.asDictionary())
                EXPECT_TRUE(text.asString()) << name << " " << module << " " << key;
        }
    }
}

}  // namespace
