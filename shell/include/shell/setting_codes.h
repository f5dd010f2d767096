// The values the display settings store. The keyboard's mode keys double as
// these values, so a stored setting and the key that chooses it are one code.
#pragma once

namespace SettingCode {

// "Setting_Notation", "Setting_NotationBasic" (the engine's notation ids).
inline constexpr int kNotationNormal = 135;
inline constexpr int kNotationScientific = 136;
inline constexpr int kNotationFixed = 137;
inline constexpr int kNotationFraction = 138;

// "Setting_BitWidth": word sizes of 8, 16, 32 and 64 bits.
inline constexpr int kWordSize8 = 140;
inline constexpr int kWordSize16 = 141;
inline constexpr int kWordSize32 = 142;
inline constexpr int kWordSize64 = 143;

// "Setting_ModeTrigonom", "Setting_ModeTrigonomBasic".
inline constexpr int kAngleDegrees = 144;
inline constexpr int kAngleRadians = 145;
inline constexpr int kAngleGrads = 146;

// "Setting_Base" (the engine's radix ids).
inline constexpr int kBaseHexadecimal = 147;
inline constexpr int kBaseDecimal = 148;
inline constexpr int kBaseOctal = 149;
inline constexpr int kBaseBinary = 150;

// "Setting_InputMode", "Setting_InputModeBasic", "Setting_InputModeBaseConversion".
inline constexpr int kInputExpression = 0;
inline constexpr int kInputStandard = 1;
inline constexpr int kInputRPN = 2;

// Bits of a word-size code (0 for a code that names none).
constexpr int wordSizeBits(int code) {
    switch (code) {
        case kWordSize8: return 8;
        case kWordSize16: return 16;
        case kWordSize32: return 32;
        case kWordSize64: return 64;
        default: return 0;
    }
}

}  // namespace SettingCode
