// The command codes the keyboards send. One table for the whole program: a
// code means the same wherever it is understood, and a receiver ignores a
// code it does not handle. Codes 29 (shift) and 175 (constants list) are
// consumed by the keyboard and never reach a receiver.
#pragma once

namespace KeyCode {

// ---- digits and editing ----
inline constexpr int KeyDigit0 = 0;
inline constexpr int KeyDigit9 = 9;
inline constexpr int KeyHexA = 10;
inline constexpr int KeyHexF = 15;
inline constexpr int KeyClear = 17;
inline constexpr int KeyPoint = 22;
inline constexpr int KeyNegative = 23;
inline constexpr int KeyDelete = 54;
inline constexpr int KeyCaretLeft = 55;
inline constexpr int KeyCaretRight = 56;
inline constexpr int KeyCaretLeft10 = 158;
inline constexpr int KeyCaretRight10 = 159;
inline constexpr int KeyMinusSign = 160;
inline constexpr int KeySpace = 161;
inline constexpr int KeySlash = 162;
inline constexpr int KeyExponent = 246;

// ---- operators and brackets ----
inline constexpr int KeyDivide = 16;
inline constexpr int KeyMultiply = 18;
inline constexpr int KeyMinus = 20;
inline constexpr int KeyPlus = 24;
inline constexpr int KeyEquals = 25;
inline constexpr int KeyPower = 36;
inline constexpr int KeySquare = 37;
inline constexpr int KeyCube = 38;
inline constexpr int KeyFactorial = 39;
inline constexpr int KeyMod = 44;
inline constexpr int KeyTenPower = 45;
inline constexpr int KeyEPower = 46;
inline constexpr int KeyRoot = 47;
inline constexpr int KeySquareRoot = 48;
inline constexpr int KeyCubeRoot = 49;
inline constexpr int KeyPercent = 50;
inline constexpr int KeyOpenParen = 51;
inline constexpr int KeyCloseParen = 52;
inline constexpr int KeyReciprocal = 132;
inline constexpr int KeyPercentChange = 244;
inline constexpr int KeySemicolon = 245;

// ---- values, variables and functions ----
inline constexpr int KeyAnswer = 28;
inline constexpr int KeyImaginary = 31;
inline constexpr int KeyGcd = 32;
inline constexpr int KeyExp = 33;
inline constexpr int KeyLog10 = 34;
inline constexpr int KeyLn = 35;
inline constexpr int KeyVariableX = 40;
inline constexpr int KeyRandomNumber = 41;
inline constexpr int KeyRandom = 42;
inline constexpr int KeyLcm = 43;
inline constexpr int KeySinh = 58;
inline constexpr int KeyCosh = 59;
inline constexpr int KeyTanh = 60;
inline constexpr int KeySin = 61;
inline constexpr int KeyCos = 62;
inline constexpr int KeyTan = 63;
inline constexpr int KeyCsc = 64;
inline constexpr int KeySec = 65;
inline constexpr int KeyPi = 66;
inline constexpr int KeyAsinh = 67;
inline constexpr int KeyAcosh = 68;
inline constexpr int KeyAtanh = 69;
inline constexpr int KeyAsin = 70;
inline constexpr int KeyAcos = 71;
inline constexpr int KeyAtan = 72;
inline constexpr int KeyAcsc = 73;
inline constexpr int KeyAsec = 74;
inline constexpr int KeyAnd = 76;
inline constexpr int KeyOr = 77;
inline constexpr int KeyXor = 78;
inline constexpr int KeyNand = 79;
inline constexpr int KeyNor = 80;
inline constexpr int KeyShl = 81;
inline constexpr int KeyShr = 82;
inline constexpr int KeyRtl = 83;
inline constexpr int KeyRtr = 84;
inline constexpr int KeyNot = 85;
inline constexpr int KeyCpl = 86;
inline constexpr int KeyIntegral = 120;
inline constexpr int KeyDerivative = 121;
inline constexpr int KeyEvaluate = 122;
inline constexpr int KeyFnRoot = 123;
inline constexpr int KeyProduct = 124;
inline constexpr int KeySummation = 125;
inline constexpr int KeyFibonacci = 126;
inline constexpr int KeyAbs = 200;
inline constexpr int KeyHalfPi = 216;

// ---- statistics, finance and distributions ----
inline constexpr int KeyStatCount = 87;
inline constexpr int KeyNcr = 88;
inline constexpr int KeyStatSum = 89;
inline constexpr int KeyStatSdv = 90;
inline constexpr int KeyStatAvg = 91;
inline constexpr int KeyStatAvd = 92;
inline constexpr int KeyStatDsq = 93;
inline constexpr int KeyStatMin = 94;
inline constexpr int KeyNpr = 95;
inline constexpr int KeyStatSsq = 96;
inline constexpr int KeyStatSsd = 97;
inline constexpr int KeyStatMedian = 98;
inline constexpr int KeyStatMd = 99;
inline constexpr int KeyStatGm = 100;
inline constexpr int KeyStatMax = 101;
inline constexpr int KeySyd = 112;
inline constexpr int KeySln = 113;
inline constexpr int KeyFv = 114;
inline constexpr int KeyPv = 115;
inline constexpr int KeyNper = 116;
inline constexpr int KeyPmt = 117;
inline constexpr int KeyRate = 118;
inline constexpr int KeyDb = 119;
inline constexpr int KeyIrr = 198;
inline constexpr int KeyNpv = 199;
inline constexpr int KeyPoissonPdf = 205;
inline constexpr int KeyBinomialPdf = 206;
inline constexpr int KeyGammaPdf = 207;
inline constexpr int KeyGeoPdf = 208;
inline constexpr int KeyRayPdf = 209;
inline constexpr int KeyGausPdf = 210;

// ---- memory and constants ----
inline constexpr int KeyMemoryStore = 19;
inline constexpr int KeyMemoryRecall = 21;
inline constexpr int KeyMemoryClear = 27;
inline constexpr int KeyMemoryPlus = 201;
inline constexpr int KeyMemoryMinus = 202;
inline constexpr int KeyConstants = 175;
inline constexpr int KeyConstCoulomb = 176;
inline constexpr int KeyConstLight = 177;
inline constexpr int KeyConstPermittivity = 178;
inline constexpr int KeyConstGravity = 179;
inline constexpr int KeyConstE = 180;
inline constexpr int KeyConstPlanck = 181;
inline constexpr int KeyConstAvogadro = 182;
inline constexpr int KeyConstFaraday = 183;

// ---- modes and settings ----
inline constexpr int KeyNotationNormal = 135;
inline constexpr int KeyNotationScientific = 136;
inline constexpr int KeyNotationFixed = 137;
inline constexpr int KeyNotationFraction = 138;
inline constexpr int KeyWordSize8 = 140;
inline constexpr int KeyWordSize16 = 141;
inline constexpr int KeyWordSize32 = 142;
inline constexpr int KeyWordSize64 = 143;
inline constexpr int KeyAngleDegrees = 144;
inline constexpr int KeyAngleRadians = 145;
inline constexpr int KeyAngleGrads = 146;
inline constexpr int KeyRadixHex = 147;
inline constexpr int KeyRadixDec = 148;
inline constexpr int KeyRadixOct = 149;
inline constexpr int KeyRadixBin = 150;
inline constexpr int KeyInputMode = 217;
inline constexpr int KeyTrigPage = 235;
inline constexpr int KeyArithmeticPage = 236;
inline constexpr int KeyShift = 29;

// ---- RPN stack ----
inline constexpr int KeyRpnUndo = 186;
inline constexpr int KeyRpnRedo = 187;
inline constexpr int KeyRpnDrop = 188;
inline constexpr int KeyRpnSwap = 189;
inline constexpr int KeyRpnDepth = 190;
inline constexpr int KeyRpnOver = 191;
inline constexpr int KeyRpnRoll = 192;
inline constexpr int KeyRpnPick = 193;
inline constexpr int KeyRpnKeep = 194;
inline constexpr int KeyRpnLast = 195;
inline constexpr int KeyRpnClear = 196;
inline constexpr int KeyRpnEnter = 197;

// ---- base conversion in standard mode ----
inline constexpr int KeyByteFlip = 221;
inline constexpr int KeyWordFlip = 222;
inline constexpr int KeyOnesComplement = 223;
inline constexpr int KeyTwosComplement = 224;
inline constexpr int KeyDigits00 = 225;
inline constexpr int KeyDigitsFF = 226;

// ---- pages, lists and forms ----
inline constexpr int KeyFormulaFunctions = 30;
inline constexpr int KeySelectEquation = 57;
inline constexpr int KeyFormulaClearAll = 163;
inline constexpr int KeyStatData = 164;
inline constexpr int KeyTvmForm = 167;
inline constexpr int KeyMortgageForm = 168;
inline constexpr int KeyLoanForm = 169;
inline constexpr int KeyMenu = 170;
inline constexpr int KeyGotoAux = 211;
inline constexpr int KeyUnitEdit = 212;
inline constexpr int KeyUnitSelect = 213;
inline constexpr int KeyUnitSelectAll = 214;
inline constexpr int KeyUnitUnselectAll = 215;
inline constexpr int KeyHidePad = 218;
inline constexpr int KeyDrawGraph = 219;
inline constexpr int KeyStatNext = 220;
inline constexpr int KeyGotoPoint = 227;
inline constexpr int KeyFormulaHideKeyboard = 229;
inline constexpr int KeyFormCalculate = 231;
inline constexpr int KeyFunctionList = 233;
inline constexpr int KeyDistributionList = 234;
inline constexpr int KeyRpnList = 237;
inline constexpr int KeyFormulaPrevCell = 242;
inline constexpr int KeyFormulaNextCell = 243;

inline constexpr int kKeyCodeCount = 247;

// Digits and delete repeat while held; nothing else does.
constexpr bool repeatsWhileHeld(int code) { return (code >= KeyDigit0 && code <= KeyDigit9) || code == KeyDelete; }
// The keyboard keeps these for itself.
constexpr bool isConsumedByKeyboard(int code) { return code == KeyShift || code == KeyConstants; }

}  // namespace KeyCode
