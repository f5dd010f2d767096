// The statistics data set in its three forms: the editor's value texts, a
// one-column matrix in register 29 of the statistics page's engine (where
// the engine's statistics functions read it), and the file
// "zorvex-statistic-data.dat" in the documents folder, which keeps it
// between runs and which the LED toolbar mails.
//
//   CMatrixData data;
//   data.SetCore(&engine);
//   data.Resize(3, 1, kStatisticDataRegister);
//   data.SetAt(0, 0, 4.0);
//
// The file is a count line, then one line of values, each followed by a
// blank, lines ended by CR LF:  "3\r\n4 4.25 -1 \r\n". The values are the
// decimals as the user typed them, every digit kept: a double would turn
// 0.12345678901234567891 into 0.12345678901234568.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qlib/qlib.h"

class ZorvexCore;

// The engine register the statistics functions read.
inline constexpr int kStatisticDataRegister = 29;
// The register's row count is 16 bits wide.
inline constexpr int kMaxStatisticValues = 65535;
inline constexpr const char* kStatisticDataFileName = "zorvex-statistic-data.dat";

// A matrix register of an engine, owned while regIndex is 0 or more.
class CMatrixData {
public:
    CMatrixData() = default;
    virtual ~CMatrixData();
    CMatrixData(const CMatrixData&) = delete;
    CMatrixData& operator=(const CMatrixData&) = delete;

    void SetCore(ZorvexCore* core) { this->core = core; }
    // The register becomes a rows x cols matrix of zeros. Rows may be 0 (the
    // emptied data set); rows and cols above 65,535 are cut to it.
    void Resize(int rows, int cols, int registerIndex);
    // Gives the register back to the engine (freed and zeroed).
    void Clear();
    // Lets go of the register without touching the engine, which may be
    // gone already.
    void Detach() { regIndex = -1; }
    // The register becomes the engine's statistics list of these decimals
    // (their doubles in the matrix, the decimals kept for the statistics).
    void SetDecimals(const std::vector<QNumber>& values);
    int GetRowCount() const;
    double GetAt(int row, int col) const;
    void SetAt(int row, int col, double value);

    int regIndex = -1;
    ZorvexCore* core = nullptr;
};

// The shortest plain decimal that reads back to the same double: "5",
// "0.1", "0.000000001", "100000000000000000000". Never an exponent form,
// which the editor's pad cannot type and its paste could not read back.
std::string FormatStatisticValue(double value);
// A number written with an exponent ("1e-04", "-2.5E3") as a plain decimal
// ("0.0001", "-2500"), exactly, digit by digit; other texts as they are.
std::string PlainDecimalOfExponentForm(std::string_view number);
// The leading decimal number of a text, as StatisticValueOfText reads it,
// in the engine's extended precision: "0.2" is exactly two tenths.
QNumber StatisticDecimalOfText(std::string_view text);
// Whether the calculator holds the leading decimal number of a text as
// typed: false beyond the engine's range (1e5000), or so small that it would
// become 0 (1e-5000). A value with no digits yet is in range.
bool IsStatisticValueInRange(std::string_view text);
// The leading decimal number of a text (blanks before it skipped), 0 when
// there is none: "1,5" gives 1, "-" gives 0. Never depends on the locale.
double StatisticValueOfText(std::string_view text);

// True for a decimal number as the data set keeps it: an optional "-",
// digits with at most one point (".5" and "5." too), and an optional
// exponent with digits ("1e-3"). Nothing else: no blanks, "inf" or "nan".
bool IsStatisticValueText(std::string_view text);
// The value an item of the editor stands for: the item itself, less an
// exponent still being typed ("1e", "1e-"); empty when the item holds no
// number (a lone "-" or ".").
std::string StatisticValueTextOfItem(std::string_view item);

// The file's bytes for these value texts, written as they are; empty for
// no values.
std::string StatisticDataFileText(const std::vector<std::string>& values);
// The value texts a file holds. A 0-byte file is the emptied data set: an
// empty list. nullopt means the file is damaged and holds no data set to
// trust: a count below 1 or above 65,535, no second line, a count that does
// not match the values on it (a file cut short), or a value that is not a
// number.
std::optional<std::vector<std::string>> ParseStatisticDataFile(std::string_view bytes);

// A value of the file as the editor shows it. Older versions wrote every
// value that is not whole with exactly eight decimals ("1.50000000",
// "-0.00000000"); those lose their trailing zeros, then a trailing point
// ("1.5", "-0"), as those versions showed them. Any other text is the value
// as typed and stays as it is.
std::string StatisticItemOfFileValue(std::string_view value);

// Where the data file lives: the documents folder.
std::string StatisticDataFilePath();
