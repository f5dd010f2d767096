// What a disk can hold where the program expects one of its files: the file
// cut short, random bytes, empty, a folder, a dangling link, a FIFO, a link
// to a file elsewhere; put in place, and the rule checked afterwards that
// the original is never written over or deleted, only kept or moved aside
// to "<file>.damaged".
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app_test_support.h"
#include "foundation/file_system.h"
#include "shell/user_files.h"

namespace file_damage {

enum class Damage { Cut, RandomBytes, Empty, Folder, DanglingLink, Fifo, LinkToFile };

struct DamageCase {
    Damage damage;
    const char* name;
};

inline const DamageCase kEveryDamage[] = {
    {Damage::Cut, "Cut"},       {Damage::RandomBytes, "RandomBytes"},   {Damage::Empty, "Empty"},
    {Damage::Folder, "Folder"}, {Damage::DanglingLink, "DanglingLink"}, {Damage::Fifo, "Fifo"},
    {Damage::LinkToFile, "LinkToFile"},
};

inline std::string caseName(const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; }

// The kind of what stands at `path` itself (a link is a link), 0 for nothing.
inline mode_t typeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

inline bool holdsBytes(Damage damage) {
    return damage == Damage::Cut || damage == Damage::RandomBytes || damage == Damage::Empty;
}

// What was put in a file's place: the bytes a damaged file (or the file a
// link leads to) holds, and the kind of thing that stands there.
struct Placed {
    std::string path;
    std::vector<std::uint8_t> bytes;
    mode_t type = 0;
    std::string linked;  // the file a LinkToFile leads to
};

// Replaces the file at `path`, which held `original`, by `damage`. A link to
// a file leads into `elsewhere`, a folder the program does not own.
inline Placed placeDamage(Damage damage, const std::string& path, std::vector<std::uint8_t> bytes,
                          std::mt19937& random, const std::string& elsewhere) {
    foundation::createDirectories(std::filesystem::path(path).parent_path());
    foundation::removeItem(path);
    Placed placed{path, {}, 0, {}};
    switch (damage) {
        case Damage::Cut: bytes.resize(bytes.size() / 2); break;
        case Damage::RandomBytes:
            // Four bytes of anything are a version stamp by its format:
            // what is random here is longer than any stamp.
            bytes.resize(std::max<std::size_t>(bytes.size(), 8));
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
            bytes.front() = 0xFF;  // not a digit, not the start of a property list
            break;
        case Damage::Empty: bytes.clear(); break;
        case Damage::Folder:
            EXPECT_TRUE(foundation::createDirectories(path));
            EXPECT_TRUE(foundation::writeFileAtomically(path + "/inside", std::string_view("kept")));
            break;
        case Damage::DanglingLink: EXPECT_EQ(::symlink((path + ".gone").c_str(), path.c_str()), 0); break;
        case Damage::Fifo: EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        case Damage::LinkToFile:
            placed.linked = elsewhere + "/" + std::filesystem::path(path).filename().string();
            EXPECT_TRUE(foundation::createDirectories(elsewhere));
            EXPECT_TRUE(foundation::writeFileAtomically(placed.linked, bytes));
            EXPECT_EQ(::symlink(placed.linked.c_str(), path.c_str()), 0);
            break;
    }
    if (holdsBytes(damage)) {
        EXPECT_TRUE(foundation::writeFileAtomically(path, bytes));
    }
    if (holdsBytes(damage) || damage == Damage::LinkToFile) placed.bytes = bytes;
    placed.type = typeOf(path);
    return placed;
}

// The one rule: a damaged file is still there or kept aside as it was; a
// folder or link is never deleted or written through, only left or moved
// aside whole.
inline void expectOriginalKept(const Placed& p) {
    SCOPED_TRACE(p.path);
    if (p.type == S_IFREG) {
        EXPECT_TRUE(foundation::readFileBytes(p.path) == p.bytes ||
                    foundation::readFileBytes(p.path + ".damaged") == p.bytes)
            << "no copy kept";
        return;
    }
    EXPECT_TRUE(typeOf(p.path) == p.type || typeOf(p.path + ".damaged") == p.type);
    if (p.type == S_IFDIR) {
        EXPECT_TRUE(foundation::readFileText(p.path + "/inside") == "kept" ||
                    foundation::readFileText(p.path + ".damaged/inside") == "kept");
    }
    EXPECT_FALSE(foundation::fileExists(p.path + ".gone"));
    if (!p.linked.empty()) {
        EXPECT_TRUE(foundation::readFileBytes(p.linked) == p.bytes) << "written through the link";
    }
}

// The real pages with every module on, each starting from the user-file
// rule's fresh state.
class EveryModuleAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        ResetUserFilesForTesting();
    }
    void TearDown() override {
        AppTest::TearDown();
        ResetUserFilesForTesting();
    }
    // Every module shown (so each reads its files), then the application
    // goes to the background (so each saves).
    void runEveryModule() {
        writeAllModulesOn();
        launch();
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) {
            pager().displayModule(id);
            host->advance(0.3);
        }
        host->enterBackground();
        host->advance(0.1);
    }
};

}  // namespace file_damage
