/*
 * Walks the library tree from the root through its books, categories and leaves, and gathers
 * everything wrong with it as lines of text instead of stopping at the first fault. One Checker
 * does one walk: run compares the books with the built-in list, children descends recursively and
 * hands each leaf to the cheat sheet or formula checks, and those pass TeX texts, parameter
 * expressions and check values on to smaller helpers. All of them write into the same report,
 * whose counters and problem list grow along the way. The set of UUIDs seen also lasts for the
 * whole walk, so duplicates are found across books.
 */
#include "library_checker.h"

#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>

#include "library/common.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "tex/tex.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

// Collects the letters after each backslash. In "\frac{a}{b}" the scan starts at index 0, j stops
// at 5, "frac" is stored, and the search goes on from index 5. A backslash followed by a
// non-letter, as in "\,", gives no entry, and repeated commands are listed each time.
std::vector<std::string> TexCommandsOf(const std::string& tex) {
    std::vector<std::string> commands;
    // Comparing i + 1 with the size keeps an empty text from wrapping around and leaves a lone
    // backslash at the end unread.
    for (std::size_t i = 0; i + 1 < tex.size(); ++i) {
        if (tex[i] != '\\') continue;
        std::size_t j = i + 1;
        while (j < tex.size() && std::isalpha(static_cast<unsigned char>(tex[j]))) ++j;
        if (j > i + 1) commands.push_back(tex.substr(i + 1, j - i - 1));
        i = j - 1;
    }
    return commands;
}

namespace {

// Levels count from 1 for the direct entries of a book, so an entry at level 4 is the first one
// reported.
constexpr int kMaxDepth = 3;
constexpr std::size_t kMaxSiblings = 255;

// Accepts 8, 4, 4, 4 and 12 digits with four hyphens, 36 characters in all; lower-case digits are
// refused. The pattern is static because building a regex for each item would be slow.
bool isUuid(const std::string& text) {
    static const std::regex pattern("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return std::regex_match(text, pattern);
}

// True only when the whole text is a number: "2.5 m" stops at the blank and fails. The value is
// overwritten even then, so callers may use it only after a true result.
bool parsesAsNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Keeps references to the source and the report, so both must outlive it. Use a new one for each
// run, since the UUIDs seen are never cleared.
class Checker {
public:
    Checker(const FormulaSource& source, LibraryReport& report) : source_(source), report_(report) {}

    void run() {
        const QMFormulaDictionary& root = source_.root;
        identify(root, "library");
        auto books = root.formulaChildArray().value_or(Array());
        report_.books = static_cast<int>(books.size());
        // Books are compared by position, leaving out the last entry of the built-in list. A book
        // missing at the end is reported by its number here and again by the count check below.
        for (std::size_t i = 0; i < kBuiltInBookList.size() - 1; ++i) {
            auto book = i < books.size() ? FormulaItemFromValue(books.at(i)) : std::nullopt;
            if (!book || book->formulaName() != std::string(kBuiltInBookList[i]))
                problem("library", std::string("book ") + std::to_string(i + 1) + " must be " + kBuiltInBookList[i]);
        }
        if (books.size() != kBuiltInBookList.size() - 1) problem("library", "the library must hold the seven books");
        for (const Value& v : books) {
            auto book = FormulaItemFromValue(v);
            if (!book) continue;
            const std::string name = book->formulaName().value_or("");
            identify(*book, name);
            // The counters run on over all books, so a book's share is the difference. If they add
            // up to 40 before and 65 after, its line says 25 items. Categories are not counted as
            // items.
            int before = report_.calculable + report_.uncalculable + report_.cheatsheets;
            int calculableBefore = report_.calculable;
            children(*book, name, name, ".", 1);
            report_.bookLines.push_back(name + ": " +
                                        std::to_string(report_.calculable + report_.uncalculable +
                                                       report_.cheatsheets - before) +
                                        " items, " + std::to_string(report_.calculable - calculableBefore) +
                                        " calculable");
        }
    }

private:
    void problem(const std::string& where, const std::string& what) { report_.problems.push_back(where + ": " + what); }

    void identify(const QMFormulaDictionary& item, const std::string& where) {
        const std::string uuid = item.formulaUUID().value_or("");
        // Returning here keeps items without a UUID out of the set; otherwise the second of them
        // would also be reported as a duplicate.
        if (uuid.empty()) return problem(where, "no UUID");
        if (!isUuid(uuid)) problem(where, "UUID " + uuid + " is not 36 upper-case hexadecimal characters and hyphens");
        // A badly formed UUID is still entered, so its repetition is found as well. The first
        // holder passes and the later one is reported.
        if (!uuids_.insert(uuid).second) problem(where, "UUID " + uuid + " is given twice");
    }

    void tex(const std::string& text, const std::string& where) {
        for (const std::string& command : TexCommandsOf(text))
            if (!TexKnowsCommand(command.c_str())) problem(where, "TeX command \\" + command + " is unknown");
    }

    // Checks one category's entries and calls itself for nested categories. The id grows with the
    // path: the second entry of a book is ".2" and the third entry inside it is ".2.3". It is
    // needed here only for the length check, while where carries the readable path for messages.
    void children(const QMFormulaDictionary& category, const std::string& book, const std::string& where,
                  const std::string& idPrefix, int level) {
        auto items = category.formulaChildArray().value_or(Array());
        if (items.size() > kMaxSiblings) problem(where, "more than 255 entries");
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto item = FormulaItemFromValue(items.at(i));
            // A skipped entry still uses up its number, just as in writeNodes, so the ids of the
            // entries after it agree in both walks.
            if (!item) continue;
            const std::string name = item->formulaName().value_or("");
            const std::string here = where + " / " + name;
            const std::string id = idPrefix + std::to_string(i + 1);
            identify(*item, here);
            if (name.empty()) problem(here, "no name");
            // The slash separates names in the problem paths here and in the trace that writeNodes
            // builds, so a name holding one would read as two levels.
            if (name.find('/') != std::string::npos) problem(here, "a name must not hold \"/\"");
            // The tree line "<id> =<name>= <type>\r\n" must fit 255 bytes.
            if (name.size() > 255 || id.size() + name.size() + 8 > 255) problem(here, "name too long");
            // The entry is reported but still checked and descended into, so faults further down
            // show up in the same run.
            if (level > kMaxDepth) problem(here, "deeper than three levels");
            const std::string type = item->formulaType().value_or("");
            if (type == kFormulaTypeList) {
                children(*item, book, here, id + ".", level + 1);
            } else if (type == kFormulaTypeCheatsheetLeaf) {
                ++report_.cheatsheets;
                cheatsheet(*item, here);
            } else {
                // Any type other than a category or a cheat sheet ends up here, and whatever is
                // not marked calculable counts as uncalculable.
                type == kFormulaTypeCalculableLeaf ? ++report_.calculable : ++report_.uncalculable;
                formula(*item, type == kFormulaTypeCalculableLeaf, book, here);
            }
        }
    }

    void cheatsheet(const QMFormulaDictionary& item, const std::string& where) {
        std::string mime = item.formulaMime().value_or("");
        if (mime.size() < 2) problem(where, "a cheat sheet needs snippets");
        tex(mime, where);
    }

    // Checks a formula with all its forms. Texts and expressions are checked for both kinds of
    // formula; choices, reasons and check values only for calculable ones.
    void formula(const QMFormulaDictionary& item, bool calculable, const std::string& book, const std::string& where) {
        (void)book;
        const std::string uuid = item.formulaUUID().value_or("");
        if (item.formulaDescription().value_or("").empty()) problem(where, "no description");
        auto forms = item.formulaFormArray().value_or(Array());
        if (forms.empty()) problem(where, "no form");
        const auto checkIt = source_.notes.checks.find(uuid);
        const auto reasonsIt = source_.notes.noFormulaReasons.find(uuid);
        // Both of these span all forms: a parameter that lacks a formula in several forms is
        // reported once, and a single formula in any form is enough for the test at the end.
        std::set<std::string> reported;
        bool anyFormula = false;
        for (std::uint32_t f = 0; f < forms.size(); ++f) {
            const std::string mime = item.formulaMimeForForm(f).value_or("");
            if (mime.empty()) problem(where, "form " + std::to_string(f + 1) + " has no TeX text");
            tex(mime, where);
            // A name is demanded only where there are several forms to tell apart.
            if (forms.size() > 1 && FormulaStringForKey(*forms.at(f).asDictionary(), "Name").value_or("").empty())
                problem(where, "form " + std::to_string(f + 1) + " has no name");
            // Entries ending in ".png" are taken as picture files; any other text is checked as
            // TeX.
            for (const Value& image : item.formulaImageArrayForForm(f).value_or(Array()))
                if (const std::string* text = image.asString(); text && !text->ends_with(".png")) tex(*text, where);
            auto parameters = item.formulaParameterArrayForForm(f).value_or(Array());
            if (parameters.size() > kMaxFormulaParameters) problem(where, "more than 26 parameters");
            // The aliases of the form are collected in a pass of their own, because a formula may
            // use a parameter that is listed after it.
            std::string aliases;
            for (const Value& v : parameters) {
                FormulaParameterDictionary p(*v.asDictionary());
                const std::string alias = p.parameterAlias().value_or("");
                // The letter e is refused because formulas write the exponential as e^(, so it
                // could not be told from a parameter.
                if (alias.size() != 1 || alias[0] < 'a' || alias[0] > 'z' || alias == "e")
                    problem(where, "alias \"" + alias + "\" is not one lower-case letter other than e");
                else if (aliases.find(alias) != std::string::npos)
                    problem(where, "alias " + alias + " is given twice");
                aliases += alias;
            }
            for (const Value& v : parameters) {
                FormulaParameterDictionary p(*v.asDictionary());
                const std::string alias = p.parameterAlias().value_or("");
                const std::string pwhere = where + " / " + p.parameterName().value_or("");
                tex(p.parameterName().value_or(""), pwhere);
                tex(p.parameterUnit().value_or(""), pwhere);
                if (p.parameterDescription().value_or("").empty()) problem(pwhere, "no description");
                const std::string formula = p.parameterFormula().value_or("");
                if (!formula.empty()) {
                    anyFormula = true;
                    expression(formula, aliases, pwhere);
                }
                if (!calculable) continue;
                const auto type = p.parameterType().value_or("");
                if (type == kParameterTypeValueList && p.parameterValueArray().value_or(Array()).empty())
                    problem(pwhere, "a value list needs entries");
                if (type == kParameterTypeCheckBox &&
                    (!p.parameterValueForCheckedState() || !p.parameterValueForUncheckedState()))
                    problem(pwhere, "a check box needs a Yes and a No entry");
                // A missing formula is allowed when the notes give a reason for this alias. The
                // reason then goes into the exceptions, which do not fail the check; without one
                // it is a problem.
                if (formula.empty() && !reported.count(alias)) {
                    reported.insert(alias);
                    std::string reason;
                    if (reasonsIt != source_.notes.noFormulaReasons.end()) {
                        auto r = reasonsIt->second.find(alias);
                        if (r != reasonsIt->second.end()) reason = r->second;
                    }
                    if (reason.empty())
                        problem(pwhere, "no formula and no reason why");
                    else
                        report_.exceptions.push_back(pwhere + ": " + reason);
                }
                checkValue(p, alias, checkIt, pwhere);
            }
        }
        if (calculable && !anyFormula) problem(where, "a calculable formula needs at least one parameter formula");
    }

    // The value has to be given for the alias, be a number, and agree with the parameter's choices
    // or its fixed value. The iterator must come from source_.notes.checks, as it is compared with
    // that map's end.
    void checkValue(const FormulaParameterDictionary& p, const std::string& alias,
                    std::map<std::string, std::map<std::string, std::string>>::const_iterator checks,
                    const std::string& where) {
        if (checks == source_.notes.checks.end()) return problem(where, "the formula has no check values");
        auto entry = checks->second.find(alias);
        double value = 0;
        if (entry == checks->second.end() || !parsesAsNumber(entry->second, value))
            return problem(where, "no numeric check value for " + alias);
        const auto type = p.parameterType().value_or("");
        if (type == kParameterTypeValueList || type == kParameterTypeCheckBox) {
            bool found = false;
            for (const Value& v : p.parameterValueArray().value_or(Array())) {
                // Choices are compared as numbers, not as text, so "0.50" matches a check value of
                // "0.5". The comparison is exact: "0.33" does not match "0.3333".
                double option = 0;
                if (parsesAsNumber(FormulaStringForKey(*v.asDictionary(), "Value").value_or(""), option) &&
                    option == value)
                    found = true;
            }
            if (!found) problem(where, "the check value is none of the choices");
        }
        // A fixed value that is zero or no number counts as not set. With 9.81 fixed, a check
        // value of 9.8 is a problem; with 0 fixed, any number passes.
        double fixed = 0;
        if (parsesAsNumber(p.parameterValue().value_or(""), fixed) && fixed != 0 && type != kParameterTypeValueList &&
            type != kParameterTypeCheckBox && fixed != value)
            problem(where, "the check value differs from the fixed value");
    }

    // Checks the names used in a formula without evaluating it. Everything works on the lower-case
    // copy, so the case of the source does not matter.
    void expression(const std::string& formula, const std::string& aliases, const std::string& where) {
        const std::string lower = ToLowerString(formula);
        if (lower.find("exp") != std::string::npos) problem(where, "write e^( instead of exp");
        // Finds each run of letters before a bracket. In "2*sin(a)+b(c)" it yields "sin(", which
        // must be a keyword, and "b(", whose length of 2 marks it as a single letter.
        static const std::regex call("([a-z]+)\\(");
        for (auto it = std::sregex_iterator(lower.begin(), lower.end(), call); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1].str() + "(";
            bool known = false;
            for (const char* keyword : kFunctionKeywords)
                if (name == keyword) known = true;
            // A single letter before "(" is a parameter times a bracket.
            if (!known && name.size() > 2) problem(where, "function " + name + " is not one of the protected names");
        }
        // The scan below takes every lower-case letter left in this text for an alias, so it
        // relies on ProtectFunctionNames having turned function names into something outside a to
        // z.
        const std::string protectedText = ProtectFunctionNames(lower);
        for (std::size_t i = 0; i < protectedText.size(); ++i) {
            char c = protectedText[i];
            if (c < 'a' || c > 'z') continue;
            if (aliases.find(c) == std::string::npos)
                problem(where, std::string("letter ") + c + " in " + formula + " is no alias of the form");
            // A product needs its sign: with aliases a and b, "a*b" passes, while "ab" is reported
            // although both letters are known.
            if (i + 1 < protectedText.size() && protectedText[i + 1] >= 'a' && protectedText[i + 1] <= 'z')
                problem(where, "letters side by side in " + formula);
        }
    }

    const FormulaSource& source_;
    LibraryReport& report_;
    std::set<std::string> uuids_;
};

}  // namespace

// The report starts with the problems found while reading, so an empty problem list means that
// both reading and checking found nothing.
LibraryReport CheckLibrary(const FormulaSource& source) {
    LibraryReport report;
    report.problems = source.problems;
    Checker(source, report).run();
    return report;
}
