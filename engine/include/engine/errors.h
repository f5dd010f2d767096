// Engine error codes and their message texts. A failing engine operation
// stores one of these negative codes in the engine's error field; 0 means no
// error. The number kit's own codes 1 to 6 show through GetError as k - 64.
#pragma once

enum EngineErrorCode : int {
    kErrNone = 0,
    kErrSyntax = -1,
    kErrArccos = -2,
    kErrArcsin = -3,
    kErrSquareRoot = -4,
    kErrDivision = -5,
    kErrLogarithm = -6,
    kErrOutOfRange = -7,
    kErrParenthesis = -8,  // shown as "Syntax error"
    kErrIntegration = -9,
    kErrMatrixAddition = -10,
    kErrInvalidType = -11,
    kErrRootNotFound = -12,
    kErrArcsinh = -13,
    kErrArccosh = -14,
    kErrArctanh = -15,
    kErrArccoth = -16,
    kErrArctan = -17,
    kErrArccot = -18,
    kErrSin = -19,
    kErrCos = -20,
    kErrTan = -21,
    kErrCotan = -22,
    kErrSinh = -23,
    kErrCosh = -24,
    kErrTanh = -25,
    kErrCotanh = -26,
    kErrSec = -27,
    kErrCsc = -28,
    kErrSech = -29,
    kErrCsch = -30,
    kErrArcSec = -31,
    kErrArcCsc = -32,
    kErrArcSech = -33,
    kErrArcCsch = -34,
    kErrLcm = -35,
    kErrMod = -36,
    kErrFibonacciIndex = -37,
    kErrMatrixMultiplication = -38,
    kErrMatrixInversion = -39,
    kErrRadixConversion = -40,
    kErrSummationStep = -41,
    kErrNonSymmetricMatrix = -42,
    kErrRank = -43,
    kErrDeterminant = -44,
    kErrMatrixTransformation = -45,
    kErrMatrixSubtraction = -46,
    kErrEigenvector = -47,
    kErrLinearIndependence = -48,
    kErrNoList = -49,
    kErrInvalidArguments = -50,      // "Invalid parameters" (counting functions)
    kErrInvalidFinanceArguments = -51,  // "Invalid parameters" (finance functions)
    kErrInvalidMacro = -52,
    kErrNotWholeNumber = -53,        // "Invalid type error" (integer operations)
    kErrComplexNotSupported = -54,
    kErrInfiniteResult = -55,
    kErrInvalidParameter = -56,
    kErrAbsolute = -57,
    kErrPartialLoss = -58,
    kErrTotalLoss = -59,
    kErrUnderflow = -60,
    kErrOverflow = -61,
    kErrSingularity = -62,
    kErrDomain = -63,
    kErrUnknown = -64,
    // Codes past the table of the calculator's first messages.
    kErrEmptyDataSet = -65,  // a statistic that needs values, of a data set with none
};

constexpr int kErrorMessageCount = 64;

// Message texts indexed by code + 64 (entry 0 belongs to -64, entry 63 to -1).
extern const char* const ErrorMessageTable[kErrorMessageCount];

// The text a view shows for a code: the table's text for -64..-1, the texts
// of the codes past it ("The data set is empty" for -65), "Unknown error" for
// any other non-zero code, and "" for 0.
const char* ErrorText(int code);
