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

#include "engine/errors.h"
#include "engine/fraction.h"
#include "engine/function_tables.h"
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
    // Splits text (a buffer of kWorkTextSize chars) into blank-separated lower
    // case tokens, numbers of radix 2, 8 and 16 rewritten in decimal. 1 or 0.
    int Tokenize(char* text, int radix, const char* varName);
    // Rewrites the tokens (a buffer of kWorkTextSize chars) into postfix order,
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
    int m_nError;                         // EngineErrorCode, sticky
    int m_nWordSize;                      // 8, 16, 32 or 64 bits
    int m_nParenDepth;
    const char* m_pszCachedExpression;    // text whose postfix form m_szCompiledText holds
    const char* m_pszVariableName;        // not owned
    char m_szCompiledText[kWorkTextSize];
    int m_nStackCount;
    ComplexQ m_stack[kStackCapacity];     // entry 0 is the bottom
    std::uint32_t m_nUndoLevels;
    std::uint32_t m_nRedoLevels;
    stack* m_pPendingOperators;
    int m_nInputState;                    // -1 idle, 0 integer digits, 1 operator, 2 decimals, 3 constant
    double m_dFractionScale;              // decimals typed so far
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

private:
    // Too few operands in the group: error -1, nothing changed, false.
    bool HasOperands(const int* count, int first, int arity);
    // Shared steps of the circular functions and their inverses.
    int AngleArgumentEntry(ComplexQ* operands, int* count, int first,
                           ComplexQ (ZorvexCore::*function)(ComplexQ), bool isTangent);
    int AngleResultEntry(ComplexQ* operands, int* count, int first,
                         ComplexQ (ZorvexCore::*function)(ComplexQ));
    int HyperbolicEntry(ComplexQ* operands, int* count, int first,
                        ComplexQ (ZorvexCore::*function)(ComplexQ), bool inverse);
    // Shared steps of the binary arithmetic rows.
    enum class SavedOperand { kNone, kLeft, kRight };
    int BinaryQEntry(ComplexQ* operands, int* count, int first,
                     ComplexQ (ZorvexCore::*compute)(ComplexQ, ComplexQ), SavedOperand saved,
                     bool snapRealPart);
    int UnaryQEntry(ComplexQ* operands, int* count, int first,
                    ComplexQ (ZorvexCore::*compute)(ComplexQ));
    ComplexQ RootOf(ComplexQ radicand, ComplexQ degree);
    ComplexQ TimesTenToThe(ComplexQ x, ComplexQ y);
    ComplexQ SquareRootQ(ComplexQ z);
    // Shared steps of the integer and bitwise rows.
    enum class WholeTest { kNone, k32, k64 };
    int IntegerBinaryEntry(ComplexQ* operands, int* count, int first, WholeTest test,
                           double (ZorvexCore::*compute)(double, double));
    int IntegerBinaryEntryD(ComplexD* operands, int* count, int first,
                            double (ZorvexCore::*compute)(double, double));
    int WordUnaryEntry(ComplexQ* operands, int* count, int first, bool complement);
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
};
