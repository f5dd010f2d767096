// A formula name of the user's own book carries its category path:
// "Mechanics/Kinematics/Speed" is the formula Speed in the category
// Kinematics inside Mechanics.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kMsgNameTooLong =
    "Formula's name is too long: it may hold 255 characters, each letter beyond A to Z counting as 2 to 4.";
inline constexpr const char* kMsgNamePathTooLong =
    "The categories of the formula's name are too long together: they may hold 4,095 characters with their "
    "\"/\", each letter beyond A to Z counting as 2 to 4.";
inline constexpr const char* kMsgNameEmptyPart = "Formula's name has an empty part.";
inline constexpr const char* kMsgNameSlash = "Formula's name must not contain \"/\": it separates categories.";

// Appends the parts of the name to `parts` and returns how many there are
// now: the name is cut at each "/" (one at an end leaves an empty part
// there), and every part loses its blanks, tabs and line ends at both ends.
// There is always at least one part ("" gives one empty part, "/" two).
int parseFormulaName(std::string name, std::vector<std::string>* parts);
std::vector<std::string> FormulaNameParts(const std::string& name);

// "/" followed by each category name and "/": the trace an item with these
// parts lands under (the last part, the item itself, is left out).
std::string TraceOfParts(const std::vector<std::string>& parts);

// Empty when the parts make a reachable name that fits the records, else
// the message that refuses it: an empty part, a part over 255 bytes, or a
// trace over 4,095 (each message says its limit).
std::string CheckNameParts(const std::vector<std::string>& parts);
// The same for a name without a path, as the other books keep it: there a
// "/" would read as a category when the item is found or moved.
std::string CheckPlainName(const std::string& name);
