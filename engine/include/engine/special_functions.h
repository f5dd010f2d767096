// Special functions of expression texts: a keyword followed by an argument
// list in parentheses, arguments separated by ";", as in fnInt(x^2;x;0;1) or
// gcd(12;18;30). Before an expression is evaluated every such call is
// replaced by the text of its value (ZorvexCore::SubstituteSpecialFunctions).
#pragma once

// The keywords, in search priority: at each step the lowest id that occurs in
// the text is processed first (so "NPV" wins over the "N" inside it).
enum SpecialFunctionId : int {
    kSfRoot = 0,          // "RT": rewritten into the root operator
    kSfIntegral = 1,      // "fnInt"
    kSfDerivative = 2,    // "fnDeriv"
    kSfEvaluate = 3,      // "fnEval"
    kSfGcd = 4,
    kSfFindRoot = 5,      // "fnRoot"
    kSfLcm = 6,
    kSfModule = 7,
    kSfFibonacci = 8,
    kSfRandom = 9,
    kSfSum = 10,          // "fnSum"
    kSfProduct = 11,      // "fnProduct"
    kSfListSum = 12,      // "sum"
    kSfListSumOfSquares = 13,  // "ssq"
    kSfNpv = 14,
    kSfListMean = 15,     // "avg"
    kSfListPopulationDeviation = 16,  // "sdv"
    kSfListSampleDeviation = 17,      // "ssd"
    kSfListMin = 18,
    kSfListMax = 19,
    kSfListMeanAbsoluteDeviation = 20,  // "avd"
    kSfListMedian = 21,
    kSfListMode = 22,     // "md"
    kSfListSquaredDeviations = 23,  // "dsq"
    kSfListGeometricMean = 24,      // "gm"
    kSfCombinations = 25,  // "ncr"
    kSfPermutations = 26,  // "npr"
    kSfDecliningBalance = 27,  // "db"
    kSfSumOfYears = 28,        // "syd"
    kSfStraightLine = 29,      // "sln"
    kSfPresentValue = 30,      // "pv"
    kSfPeriods = 31,           // "nper"
    kSfRate = 32,
    kSfPayment = 33,           // "pmt"
    kSfFutureValue = 34,       // "fv"
    kSfNot = 35,
    kSfComplement = 36,        // "cpl"
    kSfListCount = 37,         // "N"
    kSfIrr = 38,
    kSfPoisson = 39,
    kSfBinomial = 40,
    kSfGamma = 41,
    kSfGeometric = 42,
    kSfRayleigh = 43,
    kSfGauss = 44,
    kSfAngleOfPoint = 45,  // "atan2"
};

constexpr int kSpecialFunctionCount = 46;

// The keywords indexed by id, compared byte for byte (case-sensitive).
extern const char* const SpecialFunctionNames[kSpecialFunctionCount];

// Register 29 ("LIST") holds the statistics data set as a one-column matrix.
constexpr int kStatisticsListRegister = 29;

// Argument lists of the list-shape ids hold at most this many values.
constexpr int kMaxSpecialArguments = 128;
