// Readers of the unit converter's text tables: units, groups (categories),
// currencies with their rates, and clothing size systems.
//
//   CUnits tables;
//   tables.SetPath(dataFolder + "/units.dat");
//   std::vector<UnitRecord> units;
//   int count = 0;
//   if (!tables.ReadUnits("Length", units, count))
//       report(tables.errorLine);     // -1: unreadable file, else the line
//
// The format is line oriented. '#' lines are headers: "#Begin NAME [TYPE]"
// opens a section (sections nest), "#End" closes the innermost one, any other
// header is a comment. Tabs, ':' and line breaks read as blanks; '_' in a name
// or symbol stands for a blank. A unit line is: name symbol factor offset base,
// or name symbol ! for the section's base unit.
//
// Every reader respects its caller's capacity: the first line beyond it fails
// the read, with errorLine set and the records read so far kept.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "unitconverter/unit_convert.h"

struct UnitGroupRecord {
    std::string name;  // '_' already turned into blanks
    std::uint8_t isType1 = 0;
    std::uint8_t isType2 = 0;  // a clothing-size category
    int type = 0;
    int line = 0;  // the line of its "Begin" header
};

void InitGroupRecord(UnitGroupRecord& group);
void FreeGroupRecord(UnitGroupRecord& group);
void InitUnitRecords(std::vector<UnitRecord>& records);
void FreeUnitRecords(std::vector<UnitRecord>& records);
void InitGroupRecords(std::vector<UnitGroupRecord>& groups);
void FreeGroupRecords(std::vector<UnitGroupRecord>& groups);

// A top-level section of a table file, with the line that opens it.
struct UnitSectionInfo {
    std::string name;
    int line = 0;
};

class CUnits {
public:
    // What the callers' arrays hold.
    static constexpr int kSectionCapacity = 610;
    static constexpr int kGroupCapacity = 200;
    static constexpr int kClothingValueCapacity = 200;
    static constexpr int kLineBytes = 256;          // 255 characters per line
    static constexpr int kClothingLineBytes = 2048;  // 2047 characters per line

    CUnits() = default;
    virtual ~CUnits() = default;

    void SetPath(const std::string& path) { path_ = path; }
    const std::string& path() const { return path_; }

    bool ReadUnits(const std::string& sectionName, std::vector<UnitRecord>& records, int& count,
                   int capacity = kSectionCapacity);
    bool ReadGroups(std::vector<UnitGroupRecord>& groups, int& count,
                    const std::string& groupFilePath, int capacity = kGroupCapacity);
    bool ReadClothingSizes(const std::string& sectionName, std::vector<UnitRecord>& records,
                           int& count, int capacity = kSectionCapacity);
    // The names of the top-level sections of the file at `path`, in order.
    bool ListSections(std::vector<UnitSectionInfo>& sections);

    // The same readers over an open file (the fuzz target reads from memory).
    bool ReadUnitsFrom(std::FILE* file, const std::string& sectionName,
                       std::vector<UnitRecord>& records, int& count, int capacity);
    bool ReadGroupsFrom(std::FILE* file, std::vector<UnitGroupRecord>& groups, int& count,
                        int capacity);
    bool ReadClothingSizesFrom(std::FILE* file, const std::string& sectionName,
                               std::vector<UnitRecord>& records, int& count, int capacity);

    static void SetBaseUnit(UnitRecord& record, const std::string& baseUnitText);
    static bool SplitFirstWord(std::string& word, std::string& buffer);
    static void Trim(std::string& text);
    static void TrimLeft(std::string& text);
    static void TrimRight(std::string& text);
    static void ReplaceChar(std::string& text, char from, char to);

    int errorLine = 0;

private:
    std::string path_;
};
