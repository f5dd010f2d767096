// ZorvexCore: the calculation engine. Every calculator view owns one engine
// (created with new; the object is large) and drives it from one thread:
//
//   engine->ClearError();
//   ComplexQ v = engine->EvaluateExpression("1+2", &status, nullptr, nullptr, 10);
//   if (engine->GetError() != 0) show ErrorText(engine->GetError());
//
// Errors are sticky negative codes (engine/errors.h), never exceptions; most
// entry points do nothing while an error is pending.
//
// The class is declared in sections, one per job; each section's members are
// defined in the source file named beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"
#include "engine/fraction.h"
#include "engine/function_of_x.h"
#include "engine/function_tables.h"
#include "engine/special_functions.h"
#include "engine/text_utils.h"
#include "engine/value_types.h"

// Display ids shared with the views.
enum DisplayId : int {
    kNotationNormal = 135,
    kNotationScientific = 136,
    kNotationFixed = 137,
    kNotationFraction = 138,
    kBaseHexadecimal = 147,
    kBaseDecimal = 148,
    kBaseOctal = 149,
    kBaseBinary = 150,
};

namespace engine_detail {
enum class WordOperation;  // the bitwise rows' operations (word_value.h)
}

enum AngleMode : int {
    kAngleDegrees = 0,
    kAngleRadians = 1,
    kAngleGrads = 2,
};

class ZorvexCore {
public:
    // ---- Engine object and registers (core_object.cpp) ---------------------
    ZorvexCore();
    virtual ~ZorvexCore();
    ZorvexCore(const ZorvexCore&) = delete;
    ZorvexCore& operator=(const ZorvexCore&) = delete;

    void SetAngleMode(int mode);

    // Depth counter of the special functions' argument splitters.
    void ResetParenDepth();
    void OpenParen();
    void CloseParen();  // error -8 at depth 0
    bool IsParenBalanced() const;

    static bool IsDigitInRadix(char c, int radix);
    // Value of an upper-case digit text; saturates at 4294967295.
    static std::uint32_t TextToNumberInRadix(const char* digits, int radix);
    // Value of a digit text as a 64-bit word: digits beyond 64 bits wrap, so
    // the low bits are kept exactly.
    static std::uint64_t TextToWordInRadix(const char* digits, int radix);
    // The low bits of value that the engine's word size keeps.
    std::uint64_t CutToWordSize(std::uint64_t value) const;

    // Index 0..29 of a register name (any case), or -1.
    static int FindRegisterByName(const char* name);
    static const char* const RegisterNames[kRegisterCount];

    static void DoubleToQ(const double* d, QNumber* out) { ::DoubleToQ(d, out); }
    static void QToDouble(const QNumber* q, double* out) { ::QToDouble(q, out); }

    // Empty the value stack and the pending operators; input state -1.
    void ResetStack();
    void ResetStackToValue(const ComplexQ* value);

    // Saved stacks of the undo and redo levels. They are large (16 stacks of
    // 1024 entries each) and rarely used, so they are allocated on first use.
    struct StackHistory {
        ComplexQ stacks[kUndoLevels][kStackCapacity];
        std::uint32_t counts[kUndoLevels];
        int inputStates[kUndoLevels];
    };
    StackHistory& UndoHistory();
    StackHistory& RedoHistory();
    // The copy of the stack taken before each RPN command (allocated on first use).
    ComplexQ* LastStack();
    // Work texts of the exact root formulas (allocated on first use).
    using ExactText = char[kWorkTextSize];
    ExactText* ExactTexts();
    // Whether the lazily allocated areas above exist (for memory checks).
    bool HasLazyStorage() const;

    // ---- Errors (errors.cpp) -----------------------------------------------
    // The engine's code when set; otherwise the kit's code k as k - 64; else 0.
    int GetError() const;
    // Clears the engine's code and the kit's process-wide code.
    void ClearError();

    // ---- Function tables (function_tables.cpp) -----------------------------
    // Exact, case-sensitive lookups; the first two record the found name in
    // m_szPendingFunction.
    const QFunctionEntry* FindQFunction(const char* name);
    const ComplexFunctionEntry* FindComplexFunction(const char* name);
    const MatrixOperatorEntry* FindMatrixOperator(const char* name) const;

    // Runs a row of QFunctionTable (the entry convention below) and then
    // sets to 0 each part of its result that is smaller than the rounding of
    // its operands can move it (residue_rule.cpp): sin(11 pi) is 0.
    int RunQEntry(const QFunctionEntry* entry, ComplexQ* operands, int* count, int first);

    // Entry convention of the tables: operands holds *count values; an entry
    // takes its operands from the top (a binary entry x = operands[*count - 2],
    // y = operands[*count - 1]), needs *count - first >= its arity (else error
    // -1 and nothing changes), and on success replaces them by its result.

    // ---- Extended-precision complex operations (complex_q.cpp) -------------
    // Each runs one kit operation and sets -56 when the kit's code is set
    // afterwards (also by an earlier, uncleared fault).
    ComplexQ ComplexAddQ(ComplexQ a, ComplexQ b);
    ComplexQ ComplexSubQ(ComplexQ a, ComplexQ b);  // a - b
    ComplexQ ComplexMulQ(ComplexQ a, ComplexQ b);
    ComplexQ ComplexDivQ(ComplexQ a, ComplexQ b);  // a / b
    ComplexQ ComplexPowQ(ComplexQ a, ComplexQ b);  // a ^ b
    ComplexQ ComplexReciprocalQ(ComplexQ z);
    // radicand ^ (1 / degree); a degree of 0 is the division error.
    ComplexQ RootQ(ComplexQ radicand, ComplexQ degree);
    ComplexQ ComplexLogQ(ComplexQ z);
    ComplexQ ComplexAbsQ(ComplexQ z);
    ComplexQ ComplexSinQ(ComplexQ z);
    ComplexQ ComplexCosQ(ComplexQ z);
    ComplexQ ComplexTanQ(ComplexQ z);
    ComplexQ ComplexSinhQ(ComplexQ z);
    ComplexQ ComplexCoshQ(ComplexQ z);
    ComplexQ ComplexTanhQ(ComplexQ z);
    ComplexQ ComplexAsinQ(ComplexQ z);
    ComplexQ ComplexAcosQ(ComplexQ z);
    ComplexQ ComplexAtanQ(ComplexQ z);
    // atan2(y; x): the angle of the point (x, y) from the positive x axis, in
    // the angle mode, between -180 and 180 degrees (the negative x axis gives
    // 180, the origin 0).
    ComplexQ AngleOfPointQ(const QNumber* y, const QNumber* x);
    ComplexQ ComplexAsinhQ(ComplexQ z);
    ComplexQ ComplexAcoshQ(ComplexQ z);
    ComplexQ ComplexAtanhQ(ComplexQ z);
    ComplexQ ComplexSecQ(ComplexQ z);
    ComplexQ ComplexCscQ(ComplexQ z);
    ComplexQ ComplexSechQ(ComplexQ z);
    ComplexQ ComplexCschQ(ComplexQ z);
    ComplexQ ComplexAsecQ(ComplexQ z);
    ComplexQ ComplexAcscQ(ComplexQ z);
    ComplexQ ComplexAsechQ(ComplexQ z);
    ComplexQ ComplexAcschQ(ComplexQ z);
    // Counting: floor(n)! (1 below 1), nPr and nCr. The loops run once per unit
    // of n, so n above kFactorialLimit is refused with -56 and out = 0.
    static constexpr int kFactorialLimit = 1500;
    void FactorialQ(ComplexQ* out, const QNumber* n);
    void PermutationsQ(ComplexQ* out, const QNumber* n, const QNumber* r);
    void CombinationsQ(ComplexQ* out, const QNumber* n, const QNumber* r);
    // The domain of nCr and nPr, the pad's keys and the functions alike:
    // n and k whole numbers a 32-bit integer holds (else -11), n >= k >= 0
    // (else -50). 0 when they are in it: C(n,0) = C(n,n) = 1, P(n,n) = n!.
    static bool IsCountingWhole(const QNumber& q);
    static int CountingDomainError(const QNumber& n, const QNumber& k);

    // ---- Arithmetic, powers and logarithms (arithmetic_q.cpp) --------------
    ComplexQ Log10Q(ComplexQ z);
    int EntryAdd(ComplexQ* operands, int* count, int first);
    int EntrySubtract(ComplexQ* operands, int* count, int first);  // also negation
    int EntryMultiply(ComplexQ* operands, int* count, int first);
    int EntryDivide(ComplexQ* operands, int* count, int first);
    int EntryPower(ComplexQ* operands, int* count, int first);
    int EntryRoot(ComplexQ* operands, int* count, int first);   // x root y = y^(1/x)
    int EntryIRoot(ComplexQ* operands, int* count, int first);  // x iroot y = x^(1/y)
    int EntryExp(ComplexQ* operands, int* count, int first);    // x * 10^y
    int EntryIExp(ComplexQ* operands, int* count, int first);
    int EntrySqrt(ComplexQ* operands, int* count, int first);
    int EntryLg(ComplexQ* operands, int* count, int first);
    int EntryLn(ComplexQ* operands, int* count, int first);
    int EntryAbs(ComplexQ* operands, int* count, int first);
    int EntryFactorial(ComplexQ* operands, int* count, int first);
    int EntryPercent(ComplexQ* operands, int* count, int first);
    int EntryPercentChange(ComplexQ* operands, int* count, int first);

    // ---- Trigonometric and hyperbolic functions (trigonometry_q.cpp) -------
    int EntrySin(ComplexQ* operands, int* count, int first);
    int EntryCos(ComplexQ* operands, int* count, int first);
    int EntryTan(ComplexQ* operands, int* count, int first);
    int EntrySec(ComplexQ* operands, int* count, int first);
    int EntryCsc(ComplexQ* operands, int* count, int first);
    int EntryAsin(ComplexQ* operands, int* count, int first);
    int EntryAcos(ComplexQ* operands, int* count, int first);
    int EntryAtan(ComplexQ* operands, int* count, int first);
    int EntryAsec(ComplexQ* operands, int* count, int first);
    int EntryAcsc(ComplexQ* operands, int* count, int first);
    int EntrySinh(ComplexQ* operands, int* count, int first);
    int EntryCosh(ComplexQ* operands, int* count, int first);
    int EntryTanh(ComplexQ* operands, int* count, int first);
    int EntrySech(ComplexQ* operands, int* count, int first);
    int EntryCsch(ComplexQ* operands, int* count, int first);
    int EntryAsinh(ComplexQ* operands, int* count, int first);
    int EntryAcosh(ComplexQ* operands, int* count, int first);
    int EntryAtanh(ComplexQ* operands, int* count, int first);
    int EntryAsech(ComplexQ* operands, int* count, int first);
    int EntryAcsch(ComplexQ* operands, int* count, int first);

    // ---- Integer and combinatorial operations (integer_ops.cpp) ------------
    std::int64_t IntegerMod(std::int64_t a, std::int64_t b);  // sign of b; b = 0: -5
    static std::int64_t Gcd(std::int64_t a, std::int64_t b);
    static double Lcm(std::int64_t a, std::int64_t b);         // Lcm(0, 0) = 0
    static double Fibonacci(double n);
    double ModChecked(double x, double y);
    ComplexQ RandomInRange(const QNumber* a, const QNumber* b);
    ComplexQ ModQ(const QNumber* a, const QNumber* b);
    ComplexQ LcmQ(const QNumber* a, const QNumber* b);
    ComplexQ GcdQ(const QNumber* a, const QNumber* b);
    ComplexQ FibonacciQ(const QNumber* n);
    static constexpr int kFibonacciLimit = 1024;
    int EntryNcr(ComplexQ* operands, int* count, int first);
    int EntryNpr(ComplexQ* operands, int* count, int first);
    int EntryRandom(ComplexQ* operands, int* count, int first);
    int EntryModAbsolute(ComplexQ* operands, int* count, int first);  // "MOD"
    int EntryLcm(ComplexQ* operands, int* count, int first);
    int EntryGcd(ComplexQ* operands, int* count, int first);
    int EntryMod(ComplexQ* operands, int* count, int first);          // "mod"

    // ---- Bitwise operations by word size (bitwise_ops.cpp) -----------------
    double ShiftLeft(double x, double n);
    double ShiftRight(double x, double n);
    double RotateLeft(double x, double n);   // by n mod the word size
    double RotateRight(double x, double n);
    int EntryShiftLeft(ComplexQ* operands, int* count, int first);
    int EntryShiftRight(ComplexQ* operands, int* count, int first);
    int EntryRotateLeft(ComplexQ* operands, int* count, int first);
    int EntryRotateRight(ComplexQ* operands, int* count, int first);
    int EntryNot(ComplexQ* operands, int* count, int first);
    int EntryComplement(ComplexQ* operands, int* count, int first);  // "cpl"
    int EntryAnd(ComplexQ* operands, int* count, int first);
    int EntryOr(ComplexQ* operands, int* count, int first);
    int EntryXor(ComplexQ* operands, int* count, int first);
    int EntryNand(ComplexQ* operands, int* count, int first);
    int EntryNor(ComplexQ* operands, int* count, int first);
    // Rows of the complex double table: real parts only (imaginary exactly 0).
    int EntryModD(ComplexD* operands, int* count, int first);
    int EntryShiftLeftD(ComplexD* operands, int* count, int first);
    int EntryShiftRightD(ComplexD* operands, int* count, int first);
    int EntryRotateLeftD(ComplexD* operands, int* count, int first);
    int EntryRotateRightD(ComplexD* operands, int* count, int first);

    // ---- Expression evaluation (tokenizer.cpp, postfix.cpp, evaluator.cpp) -
    // Evaluates an infix text in radix 2, 8, 10 or 16. varName (may be null)
    // names a free variable whose value is *varValue. On success *status = 1;
    // on failure the error is set, *status is untouched and the result is 0.
    ComplexQ EvaluateExpression(const char* expr, int* status, const char* varName,
                                const ComplexQ* varValue, int radix);
    // Splits text (shorter than kWorkTextSize, in a buffer of kTokenTextSize
    // chars) into blank-separated lower
    // case tokens, numbers of radix 2, 8 and 16 rewritten in decimal. 1 or 0.
    int Tokenize(char* text, int radix, const char* varName);
    // Rewrites the tokens (a buffer of kTokenTextSize chars) into postfix order,
    // keeping the parentheses. 1 or 0 (error -1).
    int CheckSyntax(char* tokens);
    static int OperatorPriority(const char* token);

    // ---- Result formatting (format_register.cpp, stack_texts.cpp,
    //      radix_text.cpp) ---------------------------------------------------
    // Display text of a value split into mantissa and exponent ("E..." or "").
    // Both outputs hold at least kFormatTextSize chars and never receive more.
    // digits is clamped to 0..99 (scientific) or 1..99 (positional), fixDigits
    // to 0..99. bitWidthId is not used: the word size comes from m_nWordSize.
    void FormatRegister(char* mantissaOut, char* exponentOut, int baseId, int bitWidthId,
                        const QNumber* value, int notation, int digits, int fixDigits);
    // The same with the decimal branch always positional (no exponent).
    void FormatPositional(char* out, int baseId, int bitWidthId, const QNumber* value,
                          int notation, int digits, int fixDigits);
    // Integer digits of value in radix 2, 8 or 16, the word's last digits; a
    // negative value shows as its two's complement. out holds 65 chars.
    void FormatIntegerInRadix(char* out, double value, int radix, int wordSize);
    // The word the integer part of value occupies in wordSize bits: exact for
    // any magnitude below 2^64, negative values as two's complement,
    // magnitudes of 2^64 and above saturated.
    static std::uint64_t WordOfQ(const QNumber* value, int wordSize);
    // One new kFormatTextSize text per stack entry, bottom first, in a new
    // array; the caller frees each text and the array. 0 and null when empty.
    int GetStackTexts(char*** texts, int baseId, int bitWidthId, int fixDigits, int notation,
                      int fractionDenominator);
    // Every number of expr rewritten from one radix into another, cut to the
    // word size; a new text the caller frees, or null (error -40 when the
    // result is empty or too long, -1 for an over-long expr).
    char* ConvertRadixInText(const char* expr, int fromRadix, int toRadix);

    // ---- Fields ------------------------------------------------------------
    // Other subsystems read and write several of these directly.
    REG m_registers[kRegisterCount];
    // The decimals SetStatisticsList was given; used only while register 29
    // still holds exactly their doubles.
    std::vector<QNumber> m_statisticsDecimals;
    int m_nError;                         // EngineErrorCode, sticky
    int m_nWordSize;                      // 8, 16, 32 or 64 bits
    int m_nParenDepth;
    const char* m_pszCachedExpression;    // text whose postfix form m_szCompiledText holds
    const char* m_pszVariableName;        // not owned
    char m_szCompiledText[kTokenTextSize];
    int m_nStackCount;
    ComplexQ m_stack[kStackCapacity];     // entry 0 is the bottom
    std::uint32_t m_nUndoLevels;
    std::uint32_t m_nRedoLevels;
    stack* m_pPendingOperators;
    int m_nInputState;                    // -1 idle, 0 integer digits, 1 operator, 2 decimals, 3 constant
    double m_dFractionScale;              // decimals typed so far
    bool m_bValueCompleted;               // the last standard key ended a value ("=" then shows it)
    std::uint32_t m_nLastCount;
    int m_nLastInputState;
    ComplexQ m_lastOperands[2];
    int m_nAngleMode;                     // AngleMode
    ComplexQ m_lastResult;
    ComplexQ m_pendingOperand;
    char m_szPendingFunction[kFunctionNameSize];
    // Work fields of the time-value-of-money functions.
    double* npvFlows;
    double npvInitialFlow;
    int npvFlowCount;
    double tvmPayment;
    double tvmFutureValue;
    double tvmPresentValue;
    double tvmPeriods;
    double tvmPeriodsPerYear;
    char tvmPaymentAtBeginning;
    double tvmReserved;

    // ---- Complex double kernels (complex_double_kernels.cpp) ---------------
    // Double-precision complex arithmetic and elementary functions. They read
    // and change nothing of the engine and set no error: a pole, a zero
    // divisor or an overflow shows as a NaN or infinite part.
    static ComplexD ComplexAddD(ComplexD a, ComplexD b);
    static ComplexD ComplexSubD(ComplexD a, ComplexD b);  // a - b
    static ComplexD ComplexMulD(ComplexD a, ComplexD b);
    static ComplexD ComplexReciprocalD(ComplexD z);       // unscaled: 1/0 is NaN
    static ComplexD ComplexDivD(ComplexD a, ComplexD b);  // a * (1/b)
    static ComplexD RelativeChangeD(ComplexD oldValue, ComplexD newValue);  // (new - old) / old
    static double ComplexAbsD(ComplexD z);
    static double ComplexArgD(ComplexD z);  // 0 for z = 0
    static double LogOnePlusD(double t);
    static double LogModulusD(ComplexD z);  // ln|z|; NaN for z = 0
    static ComplexD ComplexLogD(ComplexD z);
    static ComplexD ComplexLog10D(ComplexD z);
    static ComplexD ComplexExpD(ComplexD z);
    static ComplexD ComplexPowD(ComplexD base, ComplexD exponent);  // 0^b = 0
    static ComplexD ComplexSqrtD(ComplexD z);
    static ComplexD ComplexSinD(ComplexD z);
    static ComplexD ComplexCosD(ComplexD z);
    static ComplexD ComplexTanD(ComplexD z);
    static ComplexD ComplexCotD(ComplexD z);
    static ComplexD ComplexSecD(ComplexD z);
    static ComplexD ComplexCscD(ComplexD z);
    static ComplexD ComplexSinhD(ComplexD z);
    static ComplexD ComplexCoshD(ComplexD z);
    static ComplexD ComplexTanhD(ComplexD z);
    static ComplexD ComplexCothD(ComplexD z);
    static ComplexD ComplexSechD(ComplexD z);
    static ComplexD ComplexCschD(ComplexD z);
    static ComplexD ComplexAsinD(ComplexD z);
    static ComplexD ComplexAcosD(ComplexD z);
    static ComplexD ComplexAtanD(ComplexD z);
    static ComplexD ComplexAcotD(ComplexD z);   // atan(1/z); pi/2 at 0
    static ComplexD ComplexAsinhD(ComplexD z);
    static ComplexD ComplexAcoshD(ComplexD z);
    static ComplexD ComplexAtanhD(ComplexD z);
    static ComplexD ComplexAcothD(ComplexD z);  // atanh(1/z)
    static ComplexD ComplexAsecD(ComplexD z);
    static ComplexD ComplexAcscD(ComplexD z);
    static ComplexD ComplexAsechD(ComplexD z);
    static ComplexD ComplexAcschD(ComplexD z);
    // Parts below the rounding noise of the modulus become exact zeros.
    static ComplexD SnapTinyPartsD(ComplexD z);
    static int InfinitySign(double t);              // 1 for +inf, -1 for -inf, else 0
    static double SignTransfer(double p, double q);  // -p when q < 0, else p

    // ---- Complex double table entries (complex_double_entries.cpp) ---------
    // Rows of ComplexFunctionTable, with the table's entry convention. The
    // circular rows follow m_nAngleMode and read a complex value in radians
    // (the mode itself is left as it is); sin, cos, tan, sec, csc, ln and lg round their real part
    // to 12 decimals; tan, sec and csc refuse real arguments at their poles.
    int EntryPercentD(ComplexD* operands, int* count, int first);
    int EntryAddD(ComplexD* operands, int* count, int first);
    int EntryMultiplyD(ComplexD* operands, int* count, int first);
    int EntrySubtractD(ComplexD* operands, int* count, int first);  // also negation
    int EntryDivideD(ComplexD* operands, int* count, int first);
    int EntrySinD(ComplexD* operands, int* count, int first);
    int EntryAsinD(ComplexD* operands, int* count, int first);
    int EntryAcosD(ComplexD* operands, int* count, int first);
    int EntryCosD(ComplexD* operands, int* count, int first);
    int EntryTanD(ComplexD* operands, int* count, int first);
    int EntryAtanD(ComplexD* operands, int* count, int first);
    int EntryCotD(ComplexD* operands, int* count, int first);  // "ctan"
    int EntryAcotD(ComplexD* operands, int* count, int first);
    int EntrySqrtD(ComplexD* operands, int* count, int first);
    int EntryLnD(ComplexD* operands, int* count, int first);
    int EntryLgD(ComplexD* operands, int* count, int first);
    int EntryFactorialD(ComplexD* operands, int* count, int first);
    int EntryPowerD(ComplexD* operands, int* count, int first);  // through "root"
    int EntryExpD(ComplexD* operands, int* count, int first);
    int EntryAndD(ComplexD* operands, int* count, int first);
    int EntryOrD(ComplexD* operands, int* count, int first);
    int EntryNandD(ComplexD* operands, int* count, int first);
    int EntryNorD(ComplexD* operands, int* count, int first);
    int EntryXorD(ComplexD* operands, int* count, int first);
    int EntrySinhD(ComplexD* operands, int* count, int first);
    int EntryAsinhD(ComplexD* operands, int* count, int first);
    int EntryAcoshD(ComplexD* operands, int* count, int first);
    int EntryAtanhD(ComplexD* operands, int* count, int first);
    int EntryAcothD(ComplexD* operands, int* count, int first);
    int EntryCoshD(ComplexD* operands, int* count, int first);
    int EntryTanhD(ComplexD* operands, int* count, int first);
    int EntryCothD(ComplexD* operands, int* count, int first);  // "ctanh"
    int EntrySecD(ComplexD* operands, int* count, int first);
    int EntryCscD(ComplexD* operands, int* count, int first);
    int EntrySechD(ComplexD* operands, int* count, int first);
    int EntryCschD(ComplexD* operands, int* count, int first);
    int EntryAsecD(ComplexD* operands, int* count, int first);
    int EntryAcscD(ComplexD* operands, int* count, int first);
    int EntryAsechD(ComplexD* operands, int* count, int first);
    int EntryAcschD(ComplexD* operands, int* count, int first);
    int EntryRootD(ComplexD* operands, int* count, int first);   // degree root radicand
    int EntryNotD(ComplexD* operands, int* count, int first);
    int EntryComplementD(ComplexD* operands, int* count, int first);  // "cpl"
    int EntryIRootD(ComplexD* operands, int* count, int first);  // radicand iroot degree
    int EntryIExpD(ComplexD* operands, int* count, int first);   // x * 10^y
    int EntryAbsD(ComplexD* operands, int* count, int first);
    int EntryPercentChangeD(ComplexD* operands, int* count, int first);

    // ---- Function-of-x evaluator (function_of_x.cpp) -----------------------
    // f(x) for the variable named by m_pszVariableName, in radix 10. A null or
    // empty expr gives 0 and changes nothing. A result whose imaginary part
    // exceeds 1e-8 gives error -54 and 0; a failed evaluation gives 0 with the
    // error set. The compiled form is reused while the same text (compared by
    // contents), variable name and radix come again: only the first of many
    // calls tokenizes.
    double EvaluateAt(double x, const char* expr);
    // The same for the text m_pszCachedExpression points at, with the bound
    // 1e-16 (the numeric calculus' callback).
    double EvaluateStored(double x);
    // The evaluator behind both: *status = 1 on success. A NaN operand (as
    // from a NaN x) gives -7; a token that is no operand (registers included)
    // gives -1.
    ComplexD EvaluateComplexAt(const char* expr, int* status, const char* varName, double x, int radix);

    // ---- Standard command engine (standard_commands.cpp) -------------------
    // One key word of an algebraic keyboard; returns the value to display.
    // baseId (kBaseHexadecimal .. kBaseBinary) decides how digits are read.
    // The owner calls ClearError before and GetError after each word; a failed
    // word empties the stack and the pending operators and returns 0.
    ComplexQ RunStandardCommand(const char* command, int baseId);

    // ---- RPN command engine and value stack (rpn_commands.cpp) -------------
    // One key word of an RPN keyboard; returns the top entry (0 when the stack
    // is empty). A failed word leaves the stack and the input state exactly
    // as they were and returns 0.
    ComplexQ RunRpnCommand(const char* command, int baseId);
    // A new calloc'ed copy of the stack, bottom first, that the caller frees;
    // the entry count. Null and 0 when the stack is empty.
    int CopyStack(ComplexQ** out);
    // Stack primitives: true on success; on failure nothing changes. Counts
    // name entries from the top, 1 being the top itself.
    bool Drop();
    void Clear();
    bool Roll(int n);  // entry n moves to the top
    bool Pick(int n);  // a copy of entry n is pushed
    bool Swap();
    bool Keep(int n);  // only the top n entries stay
    // Restore the newest undo (redo) level, saving the current stack as a
    // redo (undo) level. Nothing records levels, so both usually do nothing.
    void Undo();
    void Redo();

    // ---- Matrix registers and algebra (matrix_registers.cpp,
    //      matrix_algebra.cpp, matrix_eigen.cpp) -----------------------------
    // Matrix arithmetic is IEEE double. A matrix register owns its row-major
    // array (C allocator); every result is a new array.
    // Releases a matrix's array; the register becomes the real value 0. Safe
    // on any register.
    static void FreeRegister(REG* reg);
    void FreeRegisterAt(int index);  // index 0..29; others are ignored
    // The statistics data list (register 29) from the decimals the user
    // typed: the register becomes a one-column matrix of their doubles, as
    // the rest of the engine reads it, and the statistics functions compute
    // with the decimals themselves, so that 1 and 0.2 have the mean 0.6 and
    // not its binary neighbour. An empty list is a matrix of 0 rows.
    void SetStatisticsList(const std::vector<QNumber>& values);
    // Register index becomes a rows x cols copy of values (zeros for null).
    // Dimensions of 1 to 65535 and at most 2^24 entries; otherwise, or for
    // an index outside 0..29, error -7 and the register is 0.
    void SetMatrixRegister(int index, int rows, int cols, const double* values);
    // -44 for a non-square matrix, or a pivot lost before the last one; then 0.
    double Determinant(const REG* a);
    // 1 when a was replaced by its inverse; 0 (a unchanged, or partly
    // transformed after an exact zero pivot) when it cannot be inverted. Its
    // only error is the -44 of the determinant it starts with.
    int InvertMatrix(REG* a);
    // out = a * b as a new matrix (out may be a or b, or hold an earlier
    // result). -38, with out the real value 0, for shapes that do not chain.
    void MultiplyMatrices(const REG* a, const REG* b, REG* out);
    static int IsSymmetricMatrix(const REG* a);  // exact comparison
    // One step of the row-echelon reduction: zero a[row][col] against the
    // first usable row above, or move the row up one place.
    static void EliminateEntry(REG* a, int row, int col);
    // Bottom-up row-echelon reduction in place; rows are not normalised.
    static void RowEchelonReduce(REG* a);
    static int CountNonZeroRows(const REG* a);
    static int CountNonZeroColumns(const REG* a);
    static int FindFirstZeroRow(const REG* a);  // -1 when none
    // Of a reduced matrix: left = the r x r pivot block above the first zero
    // row r, right = the free columns of the same rows (the real value 0 when
    // there are none). 0 when r is 0, or the block would need more columns.
    static int SplitAtFirstZeroRow(const REG* a, REG* left, REG* right);
    // The n eigenvalues of the n x n row-major a, in diagonal order, after 300
    // steps of orthogonal iteration.
    static void EigenValues(const double* a, double* values, int n);
    // The columns become an orthonormal basis of their span, in order; -48
    // (a unchanged) when they are dependent or a is no matrix.
    void OrthonormalizeColumns(REG* a);

    // ---- Matrix-mode evaluator and matrix operators (matrix_mode.cpp,
    //      matrix_operators.cpp) ---------------------------------------------
    // EvaluateMatrixExpression (declared with Calculate) runs a matrix
    // expression: numbers and register names ([VA]) as operands, the
    // operators of MatrixOperatorTable, "solve(A;B)" as inv(A)*(B). The value
    // is built in register 0 and then moves out to the caller, who owns its
    // array; register 0 is left the real value 0.
    // Each "solve(" A ";" B ")" of text (a buffer of kWorkTextSize chars)
    // becomes "inv(" A ")*(" B ")"; -1 (text unchanged) for a call without
    // its ";" or its closing ")".
    void RewriteSolveCalls(char* text);
    // Register index becomes the real value *value.
    void SetScalarRegister(int index, const QNumber* value);
    // Matrix-mode stack of kStackCapacity entries. PushRegister copies value
    // (a matrix with a new array, any other value its real part) onto the
    // top; a full stack gives -1 and false.
    bool PushRegister(REG* stack, int* count, const REG* value);
    bool PushScalar(REG* stack, int* count, double value);
    void FreeRegisterStack(REG* stack, int* count);  // frees every entry, top first
    // Rows of MatrixOperatorTable; the convention of the other tables, on a
    // stack of registers. Results are built in register 0.
    int MatrixEntryAdd(REG* stack, int* count, int first);          // "+": -10
    int MatrixEntrySubtract(REG* stack, int* count, int first);     // "-", also negation: -46
    int MatrixEntryMultiply(REG* stack, int* count, int first);     // "*": -38
    int MatrixEntryDivide(REG* stack, int* count, int first);       // "/": left * inv(right)
    int MatrixEntryInvert(REG* stack, int* count, int first);       // "inv": -39, -5 for 0
    int MatrixEntryTranspose(REG* stack, int* count, int first);    // "trans": -45
    int MatrixEntryDeterminant(REG* stack, int* count, int first);  // "det": -44
    int MatrixEntryEigenvalues(REG* stack, int* count, int first);  // "eigl": -47
    int MatrixEntryEigenvectors(REG* stack, int* count, int first); // "eigv": -47, -48
    int MatrixEntryRank(REG* stack, int* count, int first);         // "rank": -43
    int MatrixEntryDiagonalize(REG* stack, int* count, int first);  // "diag": -42
    int MatrixEntryOrthonormalize(REG* stack, int* count, int first);  // "orth": -48
    int MatrixEntryTriangular(REG* stack, int* count, int first);   // "tri": -43

    // ---- Quadratic roots and exact root texts (quadratic_roots.cpp,
    //      exact_root_text.cpp) ----------------------------------------------
    // A coefficient text lists the coefficients from the highest power down,
    // separated by blanks, each an expression EvaluateAt reads (a token of
    // more than 125 chars is refused).
    // Roots (-b +- sqrt(D))/(2a) of exactly three coefficients, in extended
    // precision: 1; 0 (roots untouched) for another count, an evaluation
    // error, a zero leading coefficient or a negative discriminant. A
    // discriminant that is zero but for the rounding of decimal coefficients
    // (below 1e-80 of b^2 and 4ac) counts as zero: a double root. Where
    // texts are asked for, each root is also written with 40 significant
    // digits as " 6.50630640973339...E2" / "-1.5E-7" (sign or blank, a digit,
    // the point, 39 digits, E and the exponent), past a double's 16.
    int SolveQuadratic(const char* coefficients, double* root1, double* root2, std::string* text1 = nullptr,
                       std::string* text2 = nullptr);
    // The exact text of a root of a x + b = 0 (two coefficients) or of
    // a x^2 + b x + c = 0 (three; rootIndex 1 takes +sqrt(D), any other
    // -sqrt(D)), such as "(1+sqrt(3))/(2)" or "-1/3", in a new 8192-char text
    // the caller frees. Null when there is no exact form (or a coefficient
    // fails); an empty text for any other count. *coefficientCount is the
    // number of coefficients, less one when a quadratic's leading one is 0.
    char* GetExactText(const char* coefficients, int rootIndex, int* coefficientCount);
    // fraction (a CFraction text "w n/d", "n/d" or "n" in a buffer of
    // kWorkTextSize chars) is rewritten so that sqrt(old text) =
    // outerNumerator/outerDenominator * new text, the new text "sqrt(r)" of a
    // square-free r, or "0".
    void SimplifySquareRoot(char* fraction, int* outerNumerator, int* outerDenominator);
    // Trial division of *n: primes[k]^exponents[k] for k < *count (arrays of
    // 1024), *n left holding the cofactor (1, or a prime above the bound).
    static void FactorizeInteger(unsigned* n, int* exponents, int* primes, int* count);
    // (p + q*t)/s with every sign shown once, a factor or denominator of 1
    // left out and a denominator of -1 folded into the signs.
    static std::string ExactRootText(int p, int q, int s, const char* t);

    // ---- Closed-form cubic and quartic roots (cubic_quartic_roots.cpp) -----
    // The real roots of a x^3 + b x^2 + c x + d (4 coefficients; more are
    // ignored) or a x^4 + ... + e (5): a mask with bit k - 1 set when root k
    // is real, whose text (at least kFormatTextSize chars) then holds its
    // real part with 10 decimals. 0 for a zero leading coefficient, too few
    // coefficients, a formula too long to evaluate, or no real root. Errors
    // met inside the formulas are cleared, never reported.
    int SolveCubic(const char* coefficients, char* root1, char* root2, char* root3);
    int SolveQuartic(const char* coefficients, char* root1, char* root2, char* root3, char* root4);
    // text evaluated in complex extended precision (radix 10, the variable at
    // 0), parts below 1e-64 set to 0. False (and *out 0) when it failed.
    bool EvaluateClamped(const char* text, ComplexQ* out);
    // Every pattern in text replaced, left to right; false, with text left as
    // it was, when the result would not fit capacity chars (NUL included).
    static bool ReplaceAllInPlace(char* text, std::size_t capacity, const char* pattern, const char* replacement);

    // ---- LaTeX text of expressions (latex_text.cpp) -------------------------
    // The formula views draw an expression as ExpressionToLatex, then
    // SpecialFunctionToLatex, then AddLatexDelimiters of one buffer. Each
    // rewrites text, a buffer of kLatexTextSize chars, in place; a result too
    // long for it is cut where the rest still typesets. None of them changes
    // the engine's error.
    static constexpr int kLatexTextSize = 8192;
    // Every "^" becomes {base}^{exponent}.
    void ExpressionToLatex(char* text);
    // Every "/" becomes \frac{numerator}{denominator}.
    void FractionsToLatex(char* text);
    // FractionsToLatex, then special-function calls in their notation (an
    // unclosed call becomes a placeholder with "?"), then register names
    // ([VA]) as their values. Returns 1.
    int SpecialFunctionToLatex(char* text);
    // arguments (kLatexTextSize chars) holds the text between the parentheses
    // of one call of special function id; 1 when it now holds the call's
    // LaTeX, 0 (unchanged) for an id without a notation.
    int SpecialFunctionCallToLatex(int id, char* arguments);
    // The first of RegisterNames, in table order, occurring as a whole name
    // (no letter or digit on either side) at or after text[*offset]: its
    // index, *offset set to where it occurs; else -1.
    static int FindRegisterNameInText(const char* text, int* offset);
    // Appends the value of register index: a matrix as
    // \left[\begin{matrix} 1 & 2 \\ 3 & 4 \\ \end{matrix}\right], a number with up
    // to 4 decimals.
    void RegisterToLatex(int index, char* out);
    // "\left( " before every "(" and " \right)" before every ")", except
    // after a "t" (a bracket that has one already, or follows \sqrt).
    void AddLatexDelimiters(char* text);

    // ---- Special-function keywords and substitution (special_keywords.cpp) -
    // Keywords and ids: engine/special_functions.h. A keyword counts only
    // where no letter or digit stands before it (the "N" of [VN] is no call),
    // keywords after a backslash are LaTeX commands, and "sum_" is skipped
    // except at *offset itself.
    // The id of the next keyword at or after text[*offset], *offset set to
    // where it starts; -1 when there is none.
    int FindSpecialFunction(const char* text, int* offset);
    // The text strictly inside the first "(" at or after text[*pos] and its
    // matching ")" into out (kWorkTextSize chars), *pos one past the ")": 1.
    // No "(" or no closing ")": 0, out empty, *pos at the end of the text.
    int GetParenthesizedText(const char* text, char* out, int* pos);
    // The next ";"-separated argument (taken as written) into out
    // (kWorkTextSize chars), *pos past it and its ";": 1; an empty argument
    // or the end of the text: 0.
    int NextArgument(const char* text, char* out, int* pos);
    // Replaces every special-function call of expr (a buffer of kWorkTextSize
    // chars) by the text of its value, written in radix 2, 8, 10 or 16: 1.
    // On an error 0, with the calls not yet reached left as written; a text
    // that would outgrow the buffer gives -1.
    int SubstituteSpecialFunctions(char* expr, int radix);

    // ---- Special-function evaluator (special_functions.cpp,
    //      list_statistics.cpp, distributions.cpp) ---------------------------
    // The value of one call: id and the text between its parentheses. 0 with
    // the error set on any failure; every non-finite result is -55.
    ComplexQ EvaluateSpecialFunction(int id, const char* argumentText, int radix);

    // ---- Calculate entry point (calculate.cpp) -----------------------------
    // Evaluates a whole expression text into register 0 and returns a copy of
    // it. mode 0: special functions first, then the infix evaluator in radix
    // 2, 8, 10 or 16; mode 1: EvaluateMatrixExpression; any other mode leaves
    // register 0 zero. Does nothing while an error is pending. A text of
    // kWorkTextSize chars or more gives -1.
    REG Calculate(const char* expr, int mode, int radix);
    // The matrix-mode evaluator behind Calculate mode 1 (matrix_mode.cpp).
    // Returns the result register; a matrix result's array is newly
    // allocated (C allocator) and passes to register 0.
    REG EvaluateMatrixExpression(const char* expr);

    // ---- Numeric calculus (numeric_calculus.cpp, root_finder.cpp,
    //      derivative.cpp, special_calculus.cpp) -----------------------------
    // The calculus ids point m_pszCachedExpression and m_pszVariableName at
    // the call's work texts; these routines read them. Integration and
    // differentiation evaluate in radians and leave the angle mode as they
    // found it.
    // The integral of integrand in the variable between the bounds, by the
    // tanh-sinh rule to the kit's precision; a value whose estimated error
    // leaves only some digits sure is rounded to them, and -9 when fewer
    // than three are sure or the work budget runs out.
    ComplexQ Integrate(const QNumber* lower, const QNumber* upper, char* integrand);
    // Neville's polynomial extrapolation to x over xa[1..n], ya[1..n]: the
    // estimate *y and its error *dy.
    static void NevilleExtrapolate(const double* xa, const double* ya, int n, double x, double* y,
                                   double* dy);
    // "fnRoot": a zero of the stored expression between x1 and x2, found by
    // Brent's method in the kit's precision and rounded to the digits the
    // last bracket leaves sure; -12 when the ends do not bracket a sign
    // change, the change is a pole or jump, or the work budget runs out.
    ComplexQ FindRoot(const QNumber* x1, const QNumber* x2);
    // The stored expression at the real value x, in extended precision; an
    // imaginary part above 1e-64 gives -54.
    ComplexQ EvaluateAtValue(const QNumber* x);
    // Ridders' extrapolation of central differences in the kit's precision
    // (one-sided where the function cannot be evaluated on one side),
    // rounded to the digits its error estimate leaves sure; -55 when the
    // differences do not settle (an infinite slope or a kink).
    ComplexQ NumericDerivative(const QNumber* x);
    // d/dvariable of text at x, by the sum, product, quotient, root and power
    // rules down to numeric differences. text may lose enclosing parentheses.
    ComplexQ Derivative(char* text, const char* variable, const QNumber* x);

    // ---- Time value of money, depreciation, NPV and IRR (finance.cpp,
    //      depreciation.cpp, cash_flows.cpp) -------------------------------
    // Doubles in and out. rate is annual in percent, periodsPerYear the
    // payments a year, type 1 for payments at the beginning of each period.
    // The rate, the number of periods and the internal rate of return are
    // worked in the kit's precision from the decimals the doubles stand for.
    // On an error the code is set and 0 returned: -51 for invalid inputs, -12
    // when no rate is found, -55 for a result that is not finite.
    double TvmPresentValue(double rate, double nper, double pmt, double fv, double periodsPerYear,
                           char type);
    double TvmFutureValue(double rate, double nper, double pmt, double pv, double periodsPerYear,
                          char type);
    double TvmPayment(double rate, double nper, double pv, double fv, double periodsPerYear, char type);
    double TvmPeriods(double rate, double pmt, double pv, double fv, double periodsPerYear, char type);
    double TvmRate(double nper, double pmt, double pv, double fv, double periodsPerYear, char type);
    double StraightLineDepreciation(double cost, double salvage, double life);
    double SumOfYearsDepreciation(double cost, double salvage, double life, double period);
    double DecliningBalanceDepreciation(double cost, double salvage, double life, double period,
                                        double month);
    static double DiscountFlow(double value, double base, double rate, int periods);
    // initial + sum of flows[j] / (1 + flows[0]/100)^j for j = 1..count-1.
    static double NetPresentValue(double initial, const double* flows, int count);
    // The rate (a fraction: 0.1 for 10 %) at which the flows' value is 0.
    double InternalRateOfReturn(double initialFlow, const double* flows, int count);
    // value rounded to decimals places, halves away from zero.
    static double RoundTo(double value, int decimals);

private:
    // Too few operands in the group: error -1, nothing changed, false.
    bool HasOperands(const int* count, int first, int arity);
    // Shared steps of the circular functions and their inverses.
    enum class Circular { kSin, kCos, kTan, kSec, kCsc };
    int AngleArgumentEntry(ComplexQ* operands, int* count, int first, Circular kind);
    int AngleResultEntry(ComplexQ* operands, int* count, int first,
                         ComplexQ (ZorvexCore::*function)(ComplexQ));
    int HyperbolicEntry(ComplexQ* operands, int* count, int first,
                        ComplexQ (ZorvexCore::*function)(ComplexQ), bool inverse);
    // Shared steps of the arithmetic rows; compute gets the left and right
    // operands (or the single one).
    enum class SavedOperand { kNone, kLeft, kRight };
    using BinaryCompute = ComplexQ (*)(ZorvexCore& engine, const ComplexQ& x, const ComplexQ& y);
    using UnaryCompute = ComplexQ (*)(ZorvexCore& engine, const ComplexQ& z);
    int BinaryQEntry(ComplexQ* operands, int* count, int first, BinaryCompute compute,
                     SavedOperand saved);
    int UnaryQEntry(ComplexQ* operands, int* count, int first, UnaryCompute compute);
    // Shared steps of the integer and bitwise rows.
    enum class WholeTest { kNone, k32, k64 };
    int IntegerBinaryEntry(ComplexQ* operands, int* count, int first, WholeTest test,
                           double (ZorvexCore::*compute)(double, double));
    int IntegerBinaryEntryD(ComplexD* operands, int* count, int first,
                            double (ZorvexCore::*compute)(double, double));
    int WordUnaryEntry(ComplexQ* operands, int* count, int first, bool complement);
    // The exact bitwise rows: two whole numbers of [-2^63, 2^64).
    int WordBinaryEntry(ComplexQ* operands, int* count, int first, engine_detail::WordOperation op);
    double AndD(double x, double y);
    double OrD(double x, double y);
    double XorD(double x, double y);
    double NandD(double x, double y);
    double NorD(double x, double y);
    // Fixed-notation rounding and typed-decimals padding of FormatRegister.
    void FormatDecimal(char* mantissaOut, char* exponentOut, const QNumber* value, int notation,
                       int digits, int fixDigits, bool allowScientific);

    std::unique_ptr<StackHistory> m_pUndoHistory;
    std::unique_ptr<StackHistory> m_pRedoHistory;
    std::unique_ptr<ComplexQ[]> m_pLastStack;
    std::unique_ptr<ExactText[]> m_pExactTexts;

    // ---- Key engines and function-of-x: helpers and state ------------------
    // (standard_commands.cpp, rpn_commands.cpp, complex_double_entries.cpp,
    // function_of_x.cpp)
    static bool IsOneOperandFunctionWord(std::string_view word);
    ComplexQ TopOrZero() const;
    // Pushes onto the value stack; a full stack sets fullError instead.
    bool PushStackValue(const ComplexQ& value, int fullError);
    void ApplyFunctionToStack(const char* name);
    void ApplyPendingHead();
    void NegateStackTop();
    bool PercentOfLeftOperand();
    void EnterDigit(const char* command, int baseId);
    void EnterDecimalPoint(int baseId);
    bool EnterPi();
    ComplexQ FinishStandardCommand();
    ComplexQ RepeatLastOperation();
    void ClearRepeatFields(bool wholeLastResult);
    ComplexQ ClearKey(bool wholeLastResult);
    void SaveRollbackState();
    void RestoreRollbackState();
    unsigned TopAsCount() const;
    bool RunStackWord(std::string_view word);
    void ExchangeLevel(bool undo);
    int BitwiseEntryD(ComplexD* operands, int* count, int first, bool wholeTest64,
                      double (ZorvexCore::*compute)(double, double));
    static const ComplexFunctionEntry* FindComplexFunctionQuietly(const char* name);
    bool IsCompiledFor(const char* expr, const char* varName, int radix) const;
    bool CompileFunction(const char* expr, const char* varName, int radix);
    ComplexD RunCompiledFunction(int* status, double x);
    double EvaluateWithBound(const char* expr, double x, double imaginaryBound);

    double m_dLastFractionScale = 0;       // fraction scale of the RPN rollback copy
    CompiledFunction m_compiledFunction;   // the function-of-x evaluator's cache

    // ---- Matrix mode: helpers (matrix_mode.cpp, matrix_operators.cpp) ------
    // Evaluates into register 0; true when the end was reached without error.
    bool RunMatrixExpression(const char* expr);
    bool HasMatrixOperands(const int* count, int first, int arity);  // else -1
    // Frees the top arity entries and pushes a copy of result.
    bool ReplaceMatrixOperands(REG* stack, int* count, int arity, const REG* result);
    // The eigenvector columns of the square a into out, not yet orthonormal.
    bool EigenvectorColumns(const REG* a, REG* out);
    int FailMatrix(int code) {
        m_nError = code;
        return 0;
    }

    // ---- Polynomial roots: helpers (quadratic_roots.cpp,
    //      cubic_quartic_roots.cpp) ------------------------------------------
    // A coefficient text at 0 after ClearError.
    double EvaluateCoefficient(const std::string& text);
    char* LinearRootText(const std::vector<std::string>& slots);
    // The exact text of one root, or "" when there is no exact form.
    std::string QuadraticRootText(const std::vector<std::string>& slots, int rootIndex);
    // A formula's value, whether it could be evaluated, its parts'
    // magnitudes and its text for pasting into later formulas.
    struct FormulaResult {
        bool ok = false;
        ComplexQ value{};
        double re = 0;
        double im = 0;
        std::string text = "((0)+(0)*i)";
        bool NearZero(double t) const { return ok && re < t && im < t; }
        bool RealAt(double t) const { return ok && im < t; }
    };
    // False only when text is too long to evaluate.
    bool EvaluateFormula(const std::string& text, FormulaResult* result);
    void WriteRootText(char* out, const ComplexQ& root);
    int SolveCubicFlags(const char* coefficients, char* root1, char* root2, char* root3);
    int SolveQuarticFlags(const char* coefficients, char* root1, char* root2, char* root3, char* root4);
    // The closed-form roots checked against the polynomial: wrong ones are
    // dropped, missing real ones added; returns the new mask.
    int CheckRealRoots(const char* coefficients, int degree, char* const* texts, int flags);

    // ---- LaTeX text: helpers (latex_text.cpp) -------------------------------
    void PowersToLatex(std::string* text);
    void DivisionsToLatex(std::string* text);
    void SpecialFunctionsToLatex(std::string* text);
    bool CallToLatex(int id, std::string* call);
    void AppendRegisterLatex(int index, std::string* out);
};
