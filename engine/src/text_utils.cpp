/*
 * Converts text case and numbers in place or into caller-supplied buffers, and keeps a linked list
 * of heap-allocated text nodes. The integer writers all end in UInt64ToText, which does the digit
 * work. The list functions take the current head and return the new one, which the caller must
 * store.
 */
#include "engine/text_utils.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

void ToUpperCase(char* text) {
    if (text == nullptr) return;
    for (char* p = text; *p != '\0'; ++p) {
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
}

void ToLowerCase(char* text) {
    if (text == nullptr) return;
    for (char* p = text; *p != '\0'; ++p) {
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
}

// Digits come out lowest first and are then reversed: 26 in radix 16 yields A, then 1, written as
// "1A". Zero still yields one digit because the loop tests last. In radix 2, out may need 64
// digits plus the terminator.
char* UInt64ToText(std::uint64_t value, char* out, int radix) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (radix != 2 && radix != 8 && radix != 10 && radix != 16) radix = 10;
    char reversed[kUInt64TextSize];
    int length = 0;
    do {
        reversed[length++] = kDigits[value % static_cast<unsigned>(radix)];
        value /= static_cast<unsigned>(radix);
    } while (value != 0);
    for (int k = 0; k < length; ++k) out[k] = reversed[length - 1 - k];
    out[length] = '\0';
    return out;
}

char* UIntToText(unsigned value, char* out, int radix) { return UInt64ToText(value, out, radix); }

char* IntToText(int value, char* out, int radix) {
    if (radix == 10 && value < 0) {
        out[0] = '-';
        // Negate in 64 bits so that the most negative int is written too.
        UInt64ToText(static_cast<std::uint64_t>(-static_cast<long long>(value)), out + 1, 10);
        return out;
    }
    // Outside radix 10 a negative value shows its 32-bit pattern: -1 in radix 16 is "FFFFFFFF".
    return UInt64ToText(static_cast<std::uint32_t>(value), out, radix);
}

double Abs(long double x) { return static_cast<double>(std::fabs(x)); }

void DoubleToQ(const double* d, QNumber* out) { etoq(d, out); }

void QToDouble(const QNumber* q, double* out) { qtoe(q, out); }

stack* PushPendingNode(stack* head, const char* text) {
    stack* node = static_cast<stack*>(std::malloc(sizeof(stack)));
    // On failed allocation the list stays as it was, without the new text.
    if (node == nullptr) return head;
    node->text = text != nullptr ? strdup(text) : nullptr;
    node->next = head;
    return node;
}

stack* PopPendingNode(stack* head) {
    if (head == nullptr) return nullptr;
    // Read next before the node holding it is freed.
    stack* next = head->next;
    std::free(head->text);
    std::free(head);
    return next;
}

void FreePendingOperators(stack* head) {
    while (head != nullptr) head = PopPendingNode(head);
}
