#include "keyboard/lists/constant_reader.h"

#include <strings.h>

#include <functional>
#include <optional>
#include <sstream>

#include "foundation/file_system.h"

namespace {

constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// One line of either file, prepared the same way for all three readers.
struct Line {
    enum Kind { Empty, Open, Close, Comment, Data } kind = Empty;
    std::string rest;  // after the marker word, or the whole data line
};

Line classify(std::string text) {
    CConstant::ReplaceChar(text, '\t', ' ');
    CConstant::ReplaceChar(text, ':', ' ');
    CConstant::ReplaceChar(text, '\r', ' ');
    CConstant::ReplaceChar(text, '\n', ' ');
    CConstant::Trim(text);
    if (text.empty()) return {};
    if (text[0] != '#') return {Line::Data, text};
    CConstant::ReplaceChar(text, '#', ' ');
    std::string word;
    CConstant::SplitFirstWord(word, text);
    if (word.size() >= 5 && strncasecmp(word.c_str(), "begin", 5) == 0) return {Line::Open, text};
    if (word.size() >= 3 && strncasecmp(word.c_str(), "end", 3) == 0) return {Line::Close, text};
    return {Line::Comment, text};
}

std::string spaced(std::string word) {
    CConstant::ReplaceChar(word, '_', ' ');
    return word;
}

// Walks a file line by line. `step` gets each prepared line with its
// number and the section depth before the line; it returns Continue, Stop
// (read enough) or Fail.
enum class Step { Continue, Stop, Fail };

bool walk(const std::string& path, int& errorLine, const std::function<Step(const Line&, int depth)>& step) {
    // Through the guarded reader: regular files only, never a blocking open.
    const std::optional<std::string> bytes = foundation::readFileText(path);
    if (!bytes) {
        errorLine = -1;
        return false;
    }
    std::istringstream in(*bytes);
    errorLine = 0;
    std::string text;
    int number = 0, depth = 0;
    // Whole lines, however long: a long line is one line, never two.
    while (std::getline(in, text)) {
        ++number;
        const Line line = classify(std::move(text));
        const Step s = step(line, depth);
        if (s == Step::Fail) {
            errorLine = number;
            return false;
        }
        if (s == Step::Stop) return true;
        if (line.kind == Line::Open) ++depth;
        else if (line.kind == Line::Close && depth > 0) --depth;
    }
    return true;
}

// The name and the has-sub-groups number of an opening line. False when
// the name is missing; `number` is false when the number is missing.
bool openingName(std::string rest, std::string& name, bool* number = nullptr, bool* hasSub = nullptr) {
    std::string word;
    if (!CConstant::SplitFirstWord(word, rest)) return false;
    name = spaced(word);
    if (number) {
        std::string digits;
        *number = CConstant::SplitFirstWord(digits, rest);
        if (hasSub) *hasSub = *number && std::atoi(digits.c_str()) != 0;
    }
    return true;
}

}  // namespace

void CConstant::SetPaths(std::string dataPath, std::string groupPath) {
    dataPath_ = std::move(dataPath);
    groupPath_ = std::move(groupPath);
}

std::size_t CConstant::ReplaceChar(std::string& text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text.size();
}

void CConstant::TrimLeft(std::string& text) { text.erase(0, text.find_first_not_of(kWhiteSpace)); }

void CConstant::TrimRight(std::string& text) {
    const auto last = text.find_last_not_of(kWhiteSpace);
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void CConstant::Trim(std::string& text) {
    TrimRight(text);
    TrimLeft(text);
}

bool CConstant::SplitFirstWord(std::string& word, std::string& buffer) {
    Trim(buffer);
    const auto end = buffer.find_first_of(kWhiteSpace);
    word = buffer.substr(0, end);
    buffer.erase(0, end == std::string::npos ? buffer.size() : end);
    return !word.empty();
}

bool CConstant::ReadRootGroups(std::vector<ConstantGroupEntry>& out) {
    out.clear();
    ConstantGroupEntry open;
    return walk(groupPath_, errorLine_, [&](const Line& line, int depth) {
        if (line.kind == Line::Open) {
            std::string name;
            if (!openingName(line.rest, name)) return Step::Fail;
            if (depth == 0) {
                bool number = false, sub = false;
                openingName(line.rest, name, &number, &sub);
                if (!number) return Step::Fail;
                open = {name, sub};
            }
        } else if (line.kind == Line::Close && depth == 1 && out.size() < kMaxConstantGroups) {
            out.push_back(open);
        }
        return Step::Continue;
    });
}

bool CConstant::ReadSubGroups(const std::string& group, std::vector<ConstantGroupEntry>& out) {
    out.clear();
    int target = -1;  // the depth inside the named section, while in it
    ConstantGroupEntry open;
    return walk(dataPath_, errorLine_, [&](const Line& line, int depth) {
        if (line.kind == Line::Open) {
            std::string name;
            if (!openingName(line.rest, name)) return Step::Fail;
            if (target < 0 && name == group) {
                target = depth + 1;
            } else if (depth == target) {
                bool number = false, sub = false;
                openingName(line.rest, name, &number, &sub);
                if (!number) return Step::Fail;
                open = {name, sub};
            }
        } else if (line.kind == Line::Close && target >= 0) {
            if (depth == target + 1 && out.size() < kMaxConstantGroups) out.push_back(open);
            // A later section of the same name adds its sub-groups too.
            if (depth == target) target = -1;
        }
        return Step::Continue;
    });
}

bool CConstant::ReadConstants(const std::string& group, std::vector<ConstantPair>& out) {
    out.clear();
    int target = -1;
    return walk(dataPath_, errorLine_, [&](const Line& line, int depth) {
        if (line.kind == Line::Open) {
            std::string name;
            if (!openingName(line.rest, name)) return Step::Fail;
            if (target < 0 && name == group) target = depth + 1;
        } else if (line.kind == Line::Close) {
            if (target >= 0 && depth == target) return Step::Stop;
        } else if (line.kind == Line::Data && target >= 0) {
            std::string rest = line.rest, name, value;
            SplitFirstWord(name, rest);
            if (!SplitFirstWord(value, rest)) return Step::Fail;
            if (out.size() < kMaxConstantsPerGroup) out.push_back({spaced(name), spaced(value)});
        }
        return Step::Continue;
    });
}
