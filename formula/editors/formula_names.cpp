/*
 * Cuts a formula's path name into trimmed parts, builds the trace from them, and gives the message
 * that refuses a name the records cannot hold.
 */
#include "editors/formula_names.h"

#include "editors/form_records.h"
#include "library/string_helpers.h"
#include "store/formula_records.h"

int parseFormulaName(std::string name, std::vector<std::string>* parts) {
    if (!parts) return 0;
    // Every "/" separates two parts, at the ends too: "Cat/" and "/Top" have
    // an empty part, as "Cat//F" has, and are refused alike.
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        // For the last part `slash` is npos, and substr cuts the oversized length down to the rest
        // of the text.
        parts->push_back(TrimCopy(name.substr(start, slash - start), kFormTrimSet));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return static_cast<int>(parts->size());
}

std::vector<std::string> FormulaNameParts(const std::string& name) {
    std::vector<std::string> parts;
    parseFormulaName(name, &parts);
    return parts;
}

std::string TraceOfParts(const std::vector<std::string>& parts) {
    std::string trace = "/";
    // {"A", "B", "F"} gives "/A/B/". Writing i + 1 on the left keeps an empty list from wrapping
    // below zero; it gives "/".
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) trace += parts[i] + "/";
    return trace;
}

std::string CheckNameParts(const std::vector<std::string>& parts) {
    if (parts.empty()) return kMsgNameEmptyPart;
    for (const std::string& part : parts)
        if (part.empty()) return kMsgNameEmptyPart;
    // The size itself is refused too, which leaves a byte for the terminator.
    for (const std::string& part : parts)
        if (part.size() >= kNodeNameSize) return kMsgNameTooLong;
    if (TraceOfParts(parts).size() >= kTraceSize) return kMsgNamePathTooLong;
    return {};
}

std::string CheckPlainName(const std::string& name) {
    if (name.size() >= kNodeNameSize) return kMsgNameTooLong;
    if (name.find('/') != std::string::npos) return kMsgNameSlash;
    return {};
}
