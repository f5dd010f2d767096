// Reads the constants list's two text files: the group file (the top-level
// groups) and the data file (sub-groups and constants).
//
//   CConstant reader;
//   reader.SetPaths(ResourcePath + "/data/const.dat", ResourcePath + "/data/groupconst.dat");
//   std::vector<ConstantGroupEntry> groups;
//   reader.ReadRootGroups(groups);          // "Physical Constants", with sub-groups
//   std::vector<ConstantPair> constants;
//   reader.ReadConstants("Universal", constants);
//
// Files are UTF-8 lines. "#Begin NAME N" opens a section (N non-zero when it
// holds sub-sections; letter case and a blank after "#" do not matter),
// "#End" closes the innermost one, any other "#" line is a comment, and a
// data line is "NAME VALUE". An underscore in a name or value reads as a
// blank. Nothing is cached; every call reads its file again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ConstantGroupEntry {
    std::string name;
    bool hasSubGroups = false;
};

struct ConstantPair {
    std::string name;
    std::string value;
};

// The most a level lists: groups of one level, constants of one group.
inline constexpr std::size_t kMaxConstantGroups = 150;
inline constexpr std::size_t kMaxConstantsPerGroup = 100;

class CConstant {
public:
    virtual ~CConstant() = default;

    void SetPaths(std::string dataPath, std::string groupPath);
    const std::string& dataPath() const { return dataPath_; }
    const std::string& groupPath() const { return groupPath_; }

    // Each fills `out` (emptied first, at most the level's limit) and answers
    // true when the file was read to its end, or to the end of the section
    // asked for. On false, errorLine() is -1 for a file that cannot be
    // opened, else the line (from 1) that stopped the read; the entries
    // read before it stay in `out`.
    bool ReadRootGroups(std::vector<ConstantGroupEntry>& out);
    bool ReadSubGroups(const std::string& group, std::vector<ConstantGroupEntry>& out);
    bool ReadConstants(const std::string& group, std::vector<ConstantPair>& out);
    int errorLine() const { return errorLine_; }

    static std::size_t ReplaceChar(std::string& text, char from, char to);
    static void TrimLeft(std::string& text);
    static void TrimRight(std::string& text);
    static void Trim(std::string& text);
    // Moves the first word of the trimmed buffer into `word`; the buffer keeps
    // the rest from the blank on. True when the word is not empty.
    static bool SplitFirstWord(std::string& word, std::string& buffer);

private:
    std::string dataPath_;
    std::string groupPath_;
    int errorLine_ = 0;
};
