// Small text, number-conversion and list helpers shared by the engine and its
// callers.
#pragma once

#include <cstdint>

#include "engine/value_types.h"

// In-place case conversion through the C library's mapping (bytes above 0x7F,
// such as the parts of UTF-8 signs, are left alone).
void ToUpperCase(char* text);
void ToLowerCase(char* text);

// Digits of value in radix 2, 8, 10 or 16, upper case. Radix 10 writes "-"
// before a negative value; the other radices write the two's-complement digits
// of the 32-bit pattern. out needs kIntTextSize chars.
constexpr int kIntTextSize = 34;
char* IntToText(int value, char* out, int radix);
// The same for an unsigned 32-bit value, no sign.
char* UIntToText(unsigned value, char* out, int radix);
// The same for an unsigned 64-bit value (up to 64 binary digits); out needs
// kUInt64TextSize chars.
constexpr int kUInt64TextSize = 66;
char* UInt64ToText(std::uint64_t value, char* out, int radix);

// |x| as a double.
double Abs(long double x);

// Conversions between doubles and the number kit's format. Every engine part
// converts through these.
void DoubleToQ(const double* d, QNumber* out);
void QToDouble(const QNumber* q, double* out);

// Pending-operator lists. PushPendingNode copies text (when not null) into a
// new node in front of head and returns the new head; PopPendingNode frees the
// head and returns the node below it (null for a null head).
stack* PushPendingNode(stack* head, const char* text);
stack* PopPendingNode(stack* head);
void FreePendingOperators(stack* head);
