// The three function tables and their lookups.
#include "engine/function_tables.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/zorvex_core.h"

using Z = ZorvexCore;

// Binds the names found in expressions to the engine members that carry them out, in separate
// tables for extended-precision, complex double and matrix evaluation. A lookup returns the row,
// and the evaluator calls its operation. Names match exactly, case included: MOD and mod are
// different functions here. Each table is hashed on its first lookup, and the function lookups
// also note the found name in m_szPendingFunction, while the matrix lookup leaves it alone.
const QFunctionEntry QFunctionTable[kQFunctionRows] = {
    {"ncr", &Z::EntryNcr},
    {"npr", &Z::EntryNpr},
    {"RAN", &Z::EntryRandom},
    {"MOD", &Z::EntryModAbsolute},
    {"LCM", &Z::EntryLcm},
    {"GCD", &Z::EntryGcd},
    {"sin", &Z::EntrySin},
    {"sinh", &Z::EntrySinh},
    {"asin", &Z::EntryAsin},
    {"asinh", &Z::EntryAsinh},
    {"cos", &Z::EntryCos},
    {"cosh", &Z::EntryCosh},
    {"acos", &Z::EntryAcos},
    {"acosh", &Z::EntryAcosh},
    {"tan", &Z::EntryTan},
    {"tanh", &Z::EntryTanh},
    {"atan", &Z::EntryAtan},
    {"atanh", &Z::EntryAtanh},
    {"sec", &Z::EntrySec},
    {"asec", &Z::EntryAsec},
    {"sech", &Z::EntrySech},
    {"asech", &Z::EntryAsech},
    {"csc", &Z::EntryCsc},
    {"acsc", &Z::EntryAcsc},
    {"csch", &Z::EntryCsch},
    {"acsch", &Z::EntryAcsch},
    {"+", &Z::EntryAdd},
    {"-", &Z::EntrySubtract},
    {"*", &Z::EntryMultiply},
    {"/", &Z::EntryDivide},
    {"lg", &Z::EntryLg},
    {"ln", &Z::EntryLn},
    {"^", &Z::EntryPower},
    {"root", &Z::EntryRoot},
    {"iroot", &Z::EntryIRoot},
    {"exp", &Z::EntryExp},
    {"sqrt", &Z::EntrySqrt},
    {"!", &Z::EntryFactorial},
    {"%", &Z::EntryPercent},
    {"mod", &Z::EntryMod},
    {"shl", &Z::EntryShiftLeft},
    {"shr", &Z::EntryShiftRight},
    {"rtl", &Z::EntryRotateLeft},
    {"rtr", &Z::EntryRotateRight},
    {"not", &Z::EntryNot},
    {"cpl", &Z::EntryComplement},
    {"and", &Z::EntryAnd},
    {"or", &Z::EntryOr},
    {"nand", &Z::EntryNand},
    {"nor", &Z::EntryNor},
    {"xor", &Z::EntryXor},
    {"iexp", &Z::EntryIExp},
    {"abs", &Z::EntryAbs},
    {kPercentChangeName, &Z::EntryPercentChange},
    {"log", &Z::EntryLg},  // the name typed and pasted for the base-10 logarithm "lg"
};

// FindComplexFunctionQuietly scans these rows with strcmp, so kComplexFunctionRows must equal the
// number of rows: a spare one would hand it a null name. The names differ from the table above:
// ctan and acoth exist only here, ncr and GCD only there.
const ComplexFunctionEntry ComplexFunctionTable[kComplexFunctionRows] = {
    {"%", &Z::EntryPercentD},
    {"+", &Z::EntryAddD},
    {"*", &Z::EntryMultiplyD},
    {"-", &Z::EntrySubtractD},
    {"/", &Z::EntryDivideD},
    {"sin", &Z::EntrySinD},
    {"asin", &Z::EntryAsinD},
    {"acos", &Z::EntryAcosD},
    {"cos", &Z::EntryCosD},
    {"tan", &Z::EntryTanD},
    {"atan", &Z::EntryAtanD},
    {"ctan", &Z::EntryCotD},
    {"acot", &Z::EntryAcotD},
    {"sqrt", &Z::EntrySqrtD},
    {"ln", &Z::EntryLnD},
    {"lg", &Z::EntryLgD},
    {"!", &Z::EntryFactorialD},
    {"^", &Z::EntryPowerD},
    {"exp", &Z::EntryExpD},
    {"and", &Z::EntryAndD},
    {"or", &Z::EntryOrD},
    {"nand", &Z::EntryNandD},
    {"nor", &Z::EntryNorD},
    {"xor", &Z::EntryXorD},
    {"sinh", &Z::EntrySinhD},
    {"asinh", &Z::EntryAsinhD},
    {"acosh", &Z::EntryAcoshD},
    {"atanh", &Z::EntryAtanhD},
    {"acoth", &Z::EntryAcothD},
    {"cosh", &Z::EntryCoshD},
    {"tanh", &Z::EntryTanhD},
    {"ctanh", &Z::EntryCothD},
    {"sec", &Z::EntrySecD},
    {"csc", &Z::EntryCscD},
    {"sech", &Z::EntrySechD},
    {"csch", &Z::EntryCschD},
    {"asec", &Z::EntryAsecD},
    {"acsc", &Z::EntryAcscD},
    {"asech", &Z::EntryAsechD},
    {"acsch", &Z::EntryAcschD},
    {"root", &Z::EntryRootD},
    {"mod", &Z::EntryModD},
    {"shl", &Z::EntryShiftLeftD},
    {"shr", &Z::EntryShiftRightD},
    {"rtl", &Z::EntryRotateLeftD},
    {"rtr", &Z::EntryRotateRightD},
    {"not", &Z::EntryNotD},
    {"cpl", &Z::EntryComplementD},
    {"iroot", &Z::EntryIRootD},
    {"iexp", &Z::EntryIExpD},
    {"abs", &Z::EntryAbsD},
    {kPercentChangeName, &Z::EntryPercentChangeD},
    {"log", &Z::EntryLgD},
};

// Signs such as + and * are also in the other tables; the table the caller searches decides which
// operation it gets.
const MatrixOperatorEntry MatrixOperatorTable[kMatrixOperatorRows] = {
    {"+", &Z::MatrixEntryAdd},
    {"-", &Z::MatrixEntrySubtract},
    {"*", &Z::MatrixEntryMultiply},
    {"/", &Z::MatrixEntryDivide},
    {"inv", &Z::MatrixEntryInvert},
    {"trans", &Z::MatrixEntryTranspose},
    {"det", &Z::MatrixEntryDeterminant},
    {"eigl", &Z::MatrixEntryEigenvalues},
    {"eigv", &Z::MatrixEntryEigenvectors},
    {"rank", &Z::MatrixEntryRank},
    {"diag", &Z::MatrixEntryDiagonalize},
    {"orth", &Z::MatrixEntryOrthonormalize},
    {"tri", &Z::MatrixEntryTriangular},
};

namespace {

// Every token of every evaluation is looked up, so each table gets a hash
// index once; the first row of a name wins, as a scan from the top would.
template <typename Entry, int Rows>
class RowIndex {
public:
    // Keeps pointers to the rows and views of their names, so the table must outlive the index;
    // the static tables do.
    explicit RowIndex(const Entry (&table)[Rows]) {
        for (const Entry& row : table) {
            if (row.name == nullptr) continue;
            // emplace leaves an existing key untouched, which makes the first row win; the null
            // test on singles_ does the same for one-character names.
            rows_.emplace(row.name, &row);
            const auto first = static_cast<unsigned char>(row.name[0]);
            if (row.name[0] != '\0' && row.name[1] == '\0' && singles_[first] == nullptr) singles_[first] = &row;
        }
    }
    const Entry* Find(const char* name) const {
        // Operators are one character, and numbers start with no name's
        // first character: both are answered without hashing.
        const char c = name[0];
        // Final for one-character names, found or not: a variable such as x gets null here without
        // reaching the map.
        if (c != '\0' && name[1] == '\0') return singles_[static_cast<unsigned char>(c)];
        // A table name that began with a digit or a point could therefore never be found.
        if ((c >= '0' && c <= '9') || c == '.') return nullptr;
        const auto it = rows_.find(name);
        return it == rows_.end() ? nullptr : it->second;
    }

private:
    // Keyed by views, so names compare by content and a lookup builds no string.
    std::unordered_map<std::string_view, const Entry*> rows_;
    const Entry* singles_[256] = {};
};

template <typename Entry, int Rows>
const Entry* FindRow(const Entry (&table)[Rows], const char* name) {
    if (name == nullptr) return nullptr;
    // There is one index for each pair of Entry and Rows, built from the table of the first call.
    // A second table with the same entry type and row count would be answered from the first one's
    // rows.
    static const RowIndex<Entry, Rows> index(table);
    return index.Find(name);
}

void RecordName(char (&field)[kFunctionNameSize], const char* name) {
    // Clears the field before copying, so name must not point into it; the callers pass the row's
    // own name rather than the searched text. Longer names are cut, and the last byte stays zero.
    std::memset(field, 0, sizeof field);
    std::strncpy(field, name, sizeof field - 1);
}

}  // namespace

const QFunctionEntry* ZorvexCore::FindQFunction(const char* name) {
    const QFunctionEntry* row = FindRow(QFunctionTable, name);
    // A miss keeps the earlier pending name.
    if (row != nullptr) RecordName(m_szPendingFunction, row->name);
    return row;
}

const ComplexFunctionEntry* ZorvexCore::FindComplexFunction(const char* name) {
    const ComplexFunctionEntry* row = FindRow(ComplexFunctionTable, name);
    if (row != nullptr) RecordName(m_szPendingFunction, row->name);
    return row;
}

const MatrixOperatorEntry* ZorvexCore::FindMatrixOperator(const char* name) const {
    // Being const, this lookup records no pending name.
    return FindRow(MatrixOperatorTable, name);
}

bool ZorvexCore::HasOperands(const int* count, int first, int arity) {
    // Only operands from index first on count. With 5 operands and first at 3, two are available:
    // arity 2 passes, while first at 4 leaves one and sets the syntax error.
    if (*count - first < arity) {
        m_nError = kErrSyntax;
        return false;
    }
    return true;
}
