/*
 * Decides whether a wizard's collected records may be saved as a formula, and words the first
 * problem found. Checks run from the name through the parameter count to each parameter in order,
 * and stop at the first failure. A parameter marked calculable also has its formula tried out:
 * placeholders are replaced by random numbers and the engine evaluates the result, up to fifty
 * times. The verdict on such a formula therefore rests on sampling, not on analysis of its text.
 */
#include "editors/formula_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "editors/editor_texts.h"
#include "editors/formula_names.h"
#include "engine/zorvex_core.h"
#include "foundation/utf8.h"
#include "library/common.h"
#include "library/string_helpers.h"
#include "qlib/qlib.h"

namespace {

std::string withNumber(const char* format, int k, int other = 0) { return EditorTextWithNumbers(format, k, other); }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

double drawUnit(ZorvexCore& core) {
    const ComplexQ v = core.RandomInRange(&kQZero, &kQOne);
    double out = 0;
    ZorvexCore::QToDouble(&v.r, &out);
    return out;
}

// The value of one placeholder in trial t; every band tries numbers of a
// different kind, so that a formula defined only somewhere still passes.
double trialValue(ZorvexCore& core, int t) {
    const double v = drawUnit(core);
    // With v = 0.2575, 257 % 50 is 7, so this band gives -7.2575, the next gives 7, and the same
    // draw in the third gives 0.2575 - 2 = -1.7425.
    if (t <= 10) return -(v + static_cast<double>(static_cast<long long>(1000 * v) % 50));
    if (t <= 20) return std::max(0.0, std::trunc(v + static_cast<double>(static_cast<long long>(1000 * v) % 50)));
    const double w = drawUnit(core);
    if (t <= 30) return w - static_cast<double>(static_cast<long long>(1000 * w) % 5);
    if (t <= 40) return w;
    return w * static_cast<double>(std::rand());
}

std::string utf8Of(char16_t unit) {
    return foundation::encodeUtf8(std::u32string(1, static_cast<char32_t>(unit)));
}

}  // namespace

// Counts UTF-16 units before the terminating zero, so a surrogate pair counts as two; null counts
// as 0.
int GetUnicharLength(const char16_t* units) {
    if (!units) return 0;
    int n = 0;
    while (units[n] != 0) ++n;
    return n;
}

bool IsFormulaCalculable(const std::string& testExpression, const std::u16string& placeholders) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    auto core = std::make_unique<ZorvexCore>();
    std::vector<std::string> marks;
    for (char16_t unit : placeholders) {
        if (unit == 0) break;
        marks.push_back(utf8Of(unit));
    }
    for (int t = 0; t < 50; ++t) {
        // Each trial starts again from the untouched text, since the previous one overwrote its
        // marks with numbers.
        std::string expression = testExpression;
        for (const std::string& mark : marks) {
            char value[64];
            // The parentheses keep a minus sign with its number: after a power or another minus, a
            // bare -7.3 could be read differently.
            std::snprintf(value, sizeof value, "(%.1lf)", trialValue(*core, t));
            expression = ReplaceAll(expression, mark, value);
        }
        // Only this trial is dropped; shorter numbers in another may still fit the limit.
        if (expression.size() > kTrialExpressionLimit) continue;
        // Without this, an error left by an earlier trial could hide a later success.
        core->ClearError();
        core->Calculate(expression.c_str(), 0, 10);
        if (core->GetError() == 0) return true;
    }
    return false;
}

// Writes message only when returning false; on success it keeps whatever the caller had in it.
bool checkFormulaInfo(const WizardRecords& records, FormulaNameKind kind, std::string& message,
                      std::int32_t keptTheoryCount) {
    const FORM1_INFO& info1 = records.m_pFormInfo1;
    if (info1.m_strName.empty()) {
        message = kMsgCheckEmptyName;
        return false;
    }
    const std::string nameProblem =
        kind == FormulaNameKind::Path ? CheckNameParts(FormulaNameParts(info1.m_strName)) : CheckPlainName(info1.m_strName);
    if (!nameProblem.empty()) {
        message = nameProblem;
        return false;
    }
    const std::int32_t count = records.m_pFormInfo3.m_nParamCount;
    if (info1.m_nType == 1) {
        // The unsigned cast folds both bounds into one test: 1 to 26 become 0 to 25 and pass,
        // while 0 wraps to 4294967295 and fails. More than 26 could not each have their own
        // letter.
        if (static_cast<std::uint32_t>(count - 1) >= 26u) {
            message = kMsgCheckCalculableCount;
            return false;
        }
    } else if (count != 0 && count != keptTheoryCount) {
        message = kMsgCheckTheoryCount;
        return false;
    }
    // Each parameter's slot and page go together: a count the pages do not
    // follow would store slots nobody filled.
    if (static_cast<std::size_t>(count) != records.m_arrFormInfo4.size()) {
        message = kMsgCheckPagesMismatch;
        return false;
    }
    const std::string aliases = ToLowerString(records.getAllAlias());
    for (std::size_t i = 0; i < records.m_arrFormInfo4.size(); ++i) {
        const FORM4_INFO& p = records.m_arrFormInfo4[i];
        const int k = static_cast<int>(i) + 1;
        if (p.m_strName.empty()) {
            message = withNumber(kMsgCheckParamName, k);
            return false;
        }
        if (p.m_strAlias.empty()) {
            message = withNumber(kMsgCheckParamAliasEmpty, k);
            return false;
        }
        // The size is in bytes, so an accented letter, being several bytes in UTF-8, is refused
        // here too.
        if (p.m_strAlias.size() > 1 || !isAsciiLetter(p.m_strAlias[0])) {
            message = withNumber(kMsgCheckParamAliasLetter, k);
            return false;
        }
        // One alias, one value: two parameters under one letter could never
        // be told apart in a formula.
        for (std::size_t j = 0; j < i; ++j) {
            // Case is ignored, so "A" clashes with "a"; the message gives the later parameter
            // first, then the earlier one.
            if (ToLowerString(records.m_arrFormInfo4[j].m_strAlias) == ToLowerString(p.m_strAlias)) {
                message = withNumber(kMsgCheckParamAliasUsed, k, static_cast<int>(j) + 1);
                return false;
            }
        }
        if (p.m_bCalculable) {
            if (p.m_strFormula.empty()) {
                message = withNumber(kMsgCheckFormulaEmpty, k);
                return false;
            }
            std::string test;
            std::u16string placeholders;
            CCommon::getParametersFromExpression(p.m_strFormula, &test, &placeholders);
            if (!IsFormulaCalculable(test, placeholders)) {
                message = withNumber(kMsgCheckFormulaIncalculable, k);
                return false;
            }
        }
        // This runs for parameters not marked calculable as well, so formula text left behind in
        // one must still use known aliases.
        const std::string letters = ToLowerString(CCommon::getParametersFromExpression(p.m_strFormula, nullptr, nullptr));
        const std::string own = ToLowerString(p.m_strAlias);
        // A parameter may not depend on itself. With aliases "abc" and own alias "a", the letters
        // "bc" pass, "ab" fails for containing "a", and "bd" fails because no parameter is called
        // "d".
        bool valid = letters.find(own) == std::string::npos;
        for (char letter : letters) valid = valid && aliases.find(letter) != std::string::npos;
        if (!valid) {
            message = withNumber(kMsgCheckFormulaInvalid, k);
            return false;
        }
    }
    return true;
}
