// The engine object: construction, registers, parenthesis depth, radix digits
// and the lazily allocated work areas.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/zorvex_core.h"

// Holds the engine's basic state and the helpers that set it up, reset it and release it. The
// position of a name in this table is the register's index, which FindRegisterByName returns, so
// table order and m_registers must stay in step. The pending operator list and the data of matrix
// registers are owned through raw pointers and released by hand, while the history and work areas
// are created by their accessors on first use. Both stack resets bring the input state back to the
// values the constructor gives it.
const char* const ZorvexCore::RegisterNames[kRegisterCount] = {
    "VVV", "VRE", "VA", "VB", "VC", "VD", "VE", "VF", "VG", "VH", "VI", "VJ", "VK", "V", "VM",
    "VN",  "VO",  "VP", "VQ", "VR", "VS", "VT", "VU", "VV", "VX", "VY", "VZ", "VW", "VLRE", "LIST",
};

ZorvexCore::ZorvexCore()
    : m_nError(kErrSyntax),  // owners must ClearError before the first computation
      m_nWordSize(8),
      m_nParenDepth(0),
      m_pszCachedExpression(nullptr),
      m_pszVariableName(nullptr),
      m_nStackCount(0),
      m_nUndoLevels(0),
      m_nRedoLevels(0),
      m_pPendingOperators(nullptr),
      m_nInputState(-1),
      m_dFractionScale(0),
      m_bValueCompleted(false),
      m_nLastCount(0),
      m_nLastInputState(0),
      m_nAngleMode(kAngleDegrees),
      npvFlows(nullptr),
      npvInitialFlow(0),
      npvFlowCount(0),
      tvmPayment(0),
      tvmFutureValue(0),
      tvmPresentValue(0),
      tvmPeriods(0),
      tvmPeriodsPerYear(0),
      tvmPaymentAtBeginning(0),
      tvmReserved(0) {
    // Registers start as real zeros so that freeing one is always safe. The
    // value stack is left untouched: only its first m_nStackCount entries count.
    std::memset(m_registers, 0, sizeof m_registers);
    m_szCompiledText[0] = '\0';
    std::memset(m_lastOperands, 0, sizeof m_lastOperands);
    std::memset(&m_lastResult, 0, sizeof m_lastResult);
    std::memset(&m_pendingOperand, 0, sizeof m_pendingOperand);
    std::memset(m_szPendingFunction, 0, sizeof m_szPendingFunction);
}

ZorvexCore::~ZorvexCore() {
    FreePendingOperators(m_pPendingOperators);
    for (REG& reg : m_registers) {
        // Only a matrix register has its pData released here, with free, so that block must come
        // from the malloc family.
        if (reg.nType == kValueMatrix) std::free(reg.nsVal.pData);
    }
}

void ZorvexCore::SetAngleMode(int mode) { m_nAngleMode = mode; }

void ZorvexCore::ResetParenDepth() { m_nParenDepth = 0; }

void ZorvexCore::OpenParen() { ++m_nParenDepth; }

// A surplus ")" leaves the depth at 0, so IsParenBalanced still answers true afterwards and only
// m_nError shows the mistake.
void ZorvexCore::CloseParen() {
    if (m_nParenDepth > 0) {
        --m_nParenDepth;
    } else {
        m_nError = kErrParenthesis;
        m_nParenDepth = 0;
    }
}

bool ZorvexCore::IsParenBalanced() const { return m_nParenDepth == 0; }

// Lowercase hex digits are refused here, and DigitValue counts them as 0, so hex text has to be
// uppercase.
bool ZorvexCore::IsDigitInRadix(char c, int radix) {
    switch (radix) {
        case 2: return c == '0' || c == '1';
        case 8: return c >= '0' && c <= '7';
        case 10: return c >= '0' && c <= '9';
        case 16: return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        default: return false;
    }
}

namespace {

bool IsSupportedRadix(int radix) { return radix == 2 || radix == 8 || radix == 10 || radix == 16; }

// Value of one character as a digit; characters that are no digit count 0.
unsigned DigitValue(char c) {
    // The digit is not compared with the radix: "19" read in radix 2 gives 1 * 2 + 9 = 11.
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return 0;
}

}  // namespace

std::uint32_t ZorvexCore::TextToNumberInRadix(const char* digits, int radix) {
    if (digits == nullptr || !IsSupportedRadix(radix)) return 0;
    constexpr std::uint64_t kMax = 4294967295u;
    std::uint64_t value = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        value = value * static_cast<unsigned>(radix) + DigitValue(*p);
        // Testing after every digit keeps value below 2^32 before the next multiplication, so the
        // 64-bit product cannot overflow. Hex "100000000" is 2^32 and comes back as 4294967295;
        // digits after that point are not read.
        if (value > kMax) return static_cast<std::uint32_t>(kMax);
    }
    return static_cast<std::uint32_t>(value);
}

std::uint64_t ZorvexCore::TextToWordInRadix(const char* digits, int radix) {
    if (digits == nullptr || !IsSupportedRadix(radix)) return 0;
    std::uint64_t value = 0;  // wraps modulo 2^64: the low bits stay exact
    for (const char* p = digits; *p != '\0'; ++p) {
        // A hex text of 1, fifteen zeros and F is 2^64 + 15 and yields 15, where
        // TextToNumberInRadix would stop at its maximum.
        value = value * static_cast<unsigned>(radix) + DigitValue(*p);
    }
    return value;
}

// Keeps the low m_nWordSize bits: with size 8, 300 becomes 300 & 255 = 44. A size other than 8, 16
// or 32 returns the value uncut.
std::uint64_t ZorvexCore::CutToWordSize(std::uint64_t value) const {
    switch (m_nWordSize) {
        case 8: return value & 0xFFu;
        case 16: return value & 0xFFFFu;
        case 32: return value & 0xFFFFFFFFu;
        default: return value;
    }
}

int ZorvexCore::FindRegisterByName(const char* name) {
    if (name == nullptr) return -1;
    char upper[8];
    std::size_t length = std::strlen(name);
    if (length >= sizeof upper) return -1;  // longer than every register name
    // The loop runs to k == length so that the terminator is copied too. The cast to unsigned char
    // is needed because toupper is undefined for negative values other than EOF.
    for (std::size_t k = 0; k <= length; ++k) {
        upper[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
    }
    for (int index = 0; index < kRegisterCount; ++index) {
        // The whole name must match, so "v" finds index 13 and not "VVV" at index 0.
        if (std::strcmp(upper, RegisterNames[index]) == 0) return index;
    }
    return -1;
}

void ZorvexCore::ResetStack() {
    FreePendingOperators(m_pPendingOperators);
    // Without this the destructor or the next reset would free the same list again.
    m_pPendingOperators = nullptr;
    m_nStackCount = 0;
    m_nInputState = -1;
    m_bValueCompleted = false;
}

void ZorvexCore::ResetStackToValue(const ComplexQ* value) {
    FreePendingOperators(m_pPendingOperators);
    m_pPendingOperators = nullptr;
    // The value is copied in as the only entry that counts; the pointer is read without a null
    // check.
    m_stack[0] = *value;
    m_nStackCount = 1;
    m_nInputState = -1;
    m_bValueCompleted = false;
}

ZorvexCore::StackHistory& ZorvexCore::UndoHistory() {
    if (!m_pUndoHistory) m_pUndoHistory = std::make_unique<StackHistory>();
    return *m_pUndoHistory;
}

ZorvexCore::StackHistory& ZorvexCore::RedoHistory() {
    if (!m_pRedoHistory) m_pRedoHistory = std::make_unique<StackHistory>();
    return *m_pRedoHistory;
}

ComplexQ* ZorvexCore::LastStack() {
    // The array form of make_unique value-initializes the entries. The caller gets a borrowed
    // pointer and must not free it.
    if (!m_pLastStack) m_pLastStack = std::make_unique<ComplexQ[]>(kStackCapacity);
    return m_pLastStack.get();
}

ZorvexCore::ExactText* ZorvexCore::ExactTexts() {
    if (!m_pExactTexts) m_pExactTexts = std::make_unique<ExactText[]>(kExactTextCount);
    return m_pExactTexts.get();
}

// Looks at the pointers directly, because calling the accessors would allocate the very areas
// being asked about.
bool ZorvexCore::HasLazyStorage() const {
    return m_pUndoHistory || m_pRedoHistory || m_pLastStack || m_pExactTexts;
}
