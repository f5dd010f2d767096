#include "editors/formula_names.h"

#include "editors/form_records.h"
#include "library/string_helpers.h"
#include "store/formula_records.h"

int parseFormulaName(std::string name, std::vector<std::string>* parts) {
    if (!parts) return 0;
    std::vector<std::string> pieces;
    SplitString(name, "/", pieces);
    for (std::string& piece : pieces) parts->push_back(TrimCopy(std::move(piece), kFormTrimSet));
    return static_cast<int>(parts->size());
}

std::vector<std::string> FormulaNameParts(const std::string& name) {
    std::vector<std::string> parts;
    parseFormulaName(name, &parts);
    return parts;
}

std::string TraceOfParts(const std::vector<std::string>& parts) {
    std::string trace = "/";
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) trace += parts[i] + "/";
    return trace;
}

std::string CheckNameParts(const std::vector<std::string>& parts) {
    if (parts.empty()) return kMsgNameEmptyPart;
    for (const std::string& part : parts)
        if (part.empty()) return kMsgNameEmptyPart;
    if (parts.back().size() >= kNodeNameSize || TraceOfParts(parts).size() >= kTraceSize) return kMsgNameTooLong;
    for (const std::string& part : parts)
        if (part.size() >= kNodeNameSize) return kMsgNameTooLong;
    return {};
}

std::string CheckPlainName(const std::string& name) {
    if (name.size() >= kNodeNameSize) return kMsgNameTooLong;
    if (name.find('/') != std::string::npos) return kMsgNameSlash;
    return {};
}
