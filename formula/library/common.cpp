/*
 * Turns expression text into parameter letters and reads two small files in the documents folder.
 * Function names are raised to upper case first, so a scan for a..z finds just the parameters, and
 * are lowered again before the text goes out. The version text is packed into one 32-bit number,
 * which can be saved and later compared with the stored one; the precision is loaded into the
 * shared module state.
 */
#include "library/common.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_file.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "shell/app_info.h"

// The table is applied in order, each replacement hiding its letters from later keywords and
// scans: "sqrt(a)+pi" becomes "SQRT(a)+PI". The input must already be lower case, or the names
// would not match.
std::string ProtectFunctionNames(std::string_view lowerCaseExpression) {
    std::string text(lowerCaseExpression);
    for (const char* keyword : kFunctionKeywords) text = ReplaceAll(text, keyword, ToUpperString(keyword));
    return text;
}

std::string UnprotectFunctionNames(std::string_view expression) {
    std::string text(expression);
    for (const char* keyword : kFunctionKeywords) text = ReplaceAll(text, ToUpperString(keyword), keyword);
    return text;
}

std::string CCommon::getParametersFromExpression(std::string expression, std::string* testExpression,
                                                 std::u16string* placeholders) {
    const std::string text = ProtectFunctionNames(ToLowerString(expression));
    std::string letters;
    for (char c : text)
        if (c >= 'a' && c <= 'z' && letters.find(c) == std::string::npos) letters.push_back(c);

    if (testExpression) {
        std::string test;
        test.reserve(text.size() * 2);
        for (char c : text) {
            // The letter is in the list, which came from this same text, and there are at most 26
            // of them, so the index fits the table: "b*sin(a)" gives "ba" and "α*sin(β)".
            if (c >= 'a' && c <= 'z')
                test += kParameterPlaceholders[letters.find(c)];
            else
                test.push_back(c);
        }
        test = UnprotectFunctionNames(test);
        // Neighbouring brackets mean a product, so "(a)(b)" goes out as "(α)*(β)".
        if (!test.empty()) test = ReplaceAll(test, ")(", ")*(");
        *testExpression = std::move(test);
    }
    if (placeholders) {
        placeholders->clear();
        static constexpr char16_t kUnits[26] = {u'α', u'β', u'γ', u'δ', u'ε', u'ζ', u'η', u'θ', u'ι',
                                                u'κ', u'λ', u'μ', u'ν', u'ξ', u'ο', u'π', u'ρ', u'σ',
                                                u'ς', u'τ', u'υ', u'φ', u'χ', u'ψ', u'ω', u'Σ'};
        for (std::size_t k = 0; k < letters.size(); ++k) placeholders->push_back(kUnits[k]);
    }
    return letters;
}

namespace {

std::string libraryDocumentsFile(const char* name) { return foundation::applicationDocumentsPath() + "/" + name; }

}  // namespace

std::string CCommon::getAppVersion() {
    const std::string& version = AppInfo::getProductVersion();
    return version.size() > 9 ? std::string() : version;
}

std::uint32_t CCommon::packVersion(std::string version) {
    std::vector<std::string> parts;
    SplitString(version, ".", parts);
    std::uint32_t packed = 0;
    // Missing parts leave zero bytes and a part keeps its low eight bits: "2.1" packs to
    // 0x02010000, and a part of 256 becomes 0.
    for (std::size_t i = 0; i < 4; ++i) {
        packed <<= 8;
        if (i < parts.size()) packed |= static_cast<std::uint32_t>(std::atoi(parts[i].c_str())) & 0xFFu;
    }
    return packed;
}

std::uint32_t CCommon::getDataVersion() {
    auto bytes = foundation::readFileBytes(libraryDocumentsFile("FormulasVersion.ver"));
    if (!bytes || bytes->size() < 4) return 0;
    const auto& b = *bytes;
    // Least significant byte first, the order saveDataVersion writes, so the file does not depend
    // on the machine's byte order.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void CCommon::saveDataVersion() {
    std::uint32_t packed = packVersion(getAppVersion());
    std::uint8_t bytes[4] = {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                             static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 24)};
    foundation::writeFileAtomically(libraryDocumentsFile("FormulasVersion.ver"), std::span<const std::uint8_t>(bytes, 4));
}

int CCommon::compareDataVersionWithAppVersion() {
    const std::uint32_t app = packVersion(getAppVersion());
    const std::uint32_t stored = getDataVersion();
    // The first differing byte from the top decides. A missing file reads as 0 and so counts as
    // older than any nonzero application version.
    for (int shift = 24; shift >= 0; shift -= 8) {
        std::uint32_t s = (stored >> shift) & 0xFFu, a = (app >> shift) & 0xFFu;
        if (s < a) return -1;
        if (s > a) return 1;
    }
    return 0;
}

void LoadFormulaSettings() {
    int& precision = formulaModuleState().m_nDefaultPrecision;
    // Through the one reader: a FIFO, a folder or a dangling link in the
    // file's place is set aside whole and told (a blocking open would freeze
    // the page for good); any bytes at all are a setting.
    const foundation::UserFileBytes contents =
        foundation::readUserFile(libraryDocumentsFile("FormulasSettings.sav"), nullptr);
    if (contents.status != foundation::UserFileStatus::Read) {
        precision = 5;
        return;
    }
    // The stored int32 is read over the current value: a short file replaces
    // only the bytes it has.
    const std::uint8_t* bytes = contents.bytes.data();
    const std::size_t got = std::min<std::size_t>(contents.bytes.size(), 4);
    std::uint32_t value = static_cast<std::uint32_t>(precision);
    for (std::size_t i = 0; i < got; ++i)
        value = (value & ~(0xFFu << (8 * i))) | (static_cast<std::uint32_t>(bytes[i]) << (8 * i));
    // Clamped as a signed number: a stored 20 gives 15 and a negative value gives 0.
    precision = std::clamp(static_cast<int>(static_cast<std::int32_t>(value)), 0, kMaxResultPrecision);
}
