/*
 * Checks the conversions between kit numbers and decimal text. qtoasc writes scientific form,
 * qtodecimal writes plain digits, and asctoq reads text back; the table values pass through asctoq
 * first, so a fault in reading can also show up as a writing failure. The two writers count digits
 * differently, and both settle ties towards the even digit. The sized form of qtodecimal reports
 * whether the text fitted, while asctoq turns text it cannot read into zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qtest_util.h"

namespace {

// digits counts the places after the point, so 2 gives three significant digits. A positive number
// starts with a space where the minus would stand, and the point stays even when no digits follow
// it.
TEST(QText, QtoascTable) {
    struct Case {
        const char* value;
        int digits;
        const char* expected;
    } cases[] = {
        {"12", 32, " 1.20000000000000000000000000000000E1"},
        {"-1.5", 3, "-1.500E0"},
        {"0", 4, " 0.0000E0"},
        {"0.00001", 2, " 1.00E-5"},
        {"0.125", 1, " 1.2E-1"},   // tie to even, down
        {"0.375", 1, " 3.8E-1"},   // tie to even, up
        {"2.5", 0, " 2.E0"},       // no further digits
        {"3.5", 0, " 4.E0"},
        {"9.9999", 2, " 1.00E1"},  // carry out of the first digit
        {"-9.96", 1, "-1.0E1"},
        {"1e-4000", 2, " 1.00E-4000"},
        {"1e4000", 2, " 1.00E4000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(Qs(c.value), c.digits), c.expected) << c.value;
}

TEST(QText, QtoascClampsDigits) {
    char buf[160];
    const QNumber third = [] {
        QNumber one = kQOne, three = Q(3), r;
        qdiv(&three, &one, &r);
        return r;
    }();
    qtoasc(&third, buf, 250);
    EXPECT_EQ(std::strlen(buf), 1 + 1 + 1 + 99 + 3u);  // sign, digit, ".", 99 digits, "E-1"
    // A negative request is clamped to 0, which leaves the first digit and the point.
    qtoasc(&third, buf, -5);
    EXPECT_STREQ(buf, " 3.E-1");
}

// Here digits counts significant digits: 123456.789 at 4 becomes 123500, with zeros filling the
// integer part, and the leading zeros of 0.00015 do not count. Trailing zeros after the point are
// dropped, so 9.99996 at 5 rounds to 10. A request of 0 still yields one digit. The long integers
// lie around 2^63 and 2^64, where 64-bit arithmetic would run out.
TEST(QText, QtodecimalTable) {
    struct Case {
        const char* value;
        int digits;
        const char* expected;
    } cases[] = {
        {"12.5", 10, "12.5"},
        {"100", 10, "100"},
        {"-2.50", 12, "-2.5"},
        {"0.00015", 5, "0.00015"},
        {"0.333333333", 5, "0.33333"},
        {"0.666666666", 5, "0.66667"},
        {"1e20", 12, "100000000000000000000"},
        {"123456.789", 4, "123500"},
        {"9.99996", 5, "10"},
        {"0", 7, "0"},
        {"0.5", 0, "0.5"},
        {"1.25", 2, "1.2"},  // tie to even
        {"1024", 3, "1020"},
        {"-380", 10, "-380"},
        {"9223372036854775808", 19, "9223372036854775808"},
        {"18446744073709551615", 20, "18446744073709551615"},
        {"18446744073709551615", 19, "18446744073709551620"},
        {"18446744073709551616", 25, "18446744073709551616"},
    };
    for (const auto& c : cases) {
        char buf[kQDecimalTextMax];
        const QNumber q = Qs(c.value);
        qtodecimal(&q, buf, c.digits);
        EXPECT_STREQ(buf, c.expected) << c.value;
    }
}

// Short numbers are read by a quicker path than long ones; an exponent sends
// the same number down the general one, and both must give the same bits.
TEST(QText, ShortNumbersReadTheSameAsTheGeneralPath) {
    // The lengths straddle 19 and 20 digits, and the values reach 2^64 - 1 = 18446744073709551615
    // and go beyond it. Signs, leading zeros and a bare trailing point are mixed in.
    const char* texts[] = {"1", "-7", "42", "9999999999999999999", "10000000000000000000",
                           "0.1", "12.5", "-0.0003", "1234567.891", "5.", "000123.4500",
                           "0.0000000000000000001", "0.00000000000000000001", "3.14159265358979323846",
                           "-18446744073709551615", "99999999999999999999"};
    for (const char* text : texts) {
        QNumber quick, general;
        asctoq(text, &quick);
        asctoq((std::string(text) + "e0").c_str(), &general);
        EXPECT_EQ(std::memcmp(&quick, &general, sizeof quick), 0) << text;
    }
}

TEST(QText, QtodecimalNeverOverrunsItsBuffer) {
    const QNumber big = Qs("1e200"), tiny = Qs("-1e-200"), small = Qs("-12.5");
    char buf[64];
    // The filler makes a stray write visible in the check on buf[1].
    std::memset(buf, 'x', sizeof buf);
    EXPECT_FALSE(qtodecimal(&big, buf, 32, 10));
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(buf[1], 'x');  // nothing written past the empty text
    EXPECT_FALSE(qtodecimal(&tiny, buf, 32, 10));
    EXPECT_TRUE(qtodecimal(&small, buf, 6, 10));  // "-12.5" and its terminator fit exactly
    EXPECT_STREQ(buf, "-12.5");
    // One byte less leaves no room for the terminator, so the call must refuse. The integer below
    // meets the same limit: "-1234" also needs 6 bytes.
    EXPECT_FALSE(qtodecimal(&small, buf, 5, 10));
    const QNumber integer = Qs("-1234");
    EXPECT_FALSE(qtodecimal(&integer, buf, 5, 10));
    // A refused call leaves an empty text, not a shortened number that could be mistaken for the
    // value.
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(qtodecimal(&integer, buf, 6, 10));
    EXPECT_STREQ(buf, "-1234");
    // The unsized form handles the widest values of the range.
    std::string wide(kQDecimalTextMax, 'x');
    qtodecimal(&kQLargest, wide.data(), 12);
    // The largest number is just under 2^16128, about 1.03e4855, which has 4856 digits. strlen
    // stops at the terminator the kit wrote, whereas the string's own size would count the filler
    // too.
    EXPECT_EQ(std::strlen(wide.c_str()), 4856u);
}

// Spaces around the number are accepted, and the last row is text in the form qtoasc writes, so
// its output can be read back.
TEST(QText, AsctoqAcceptsTheDecimalForm) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12", 12},      {"-1.5e3", -1500}, {"+.5", 0.5},   {"5.", 5},
        {" 7 ", 7},      {"1E+2", 100},     {"2.5e-1", 0.25}, {"-0", 0},
        {"000123", 123}, {" 1.20000000000000000000000000000000E1", 12},
    };
    for (const auto& c : cases) {
        qclearerror();
        EXPECT_EQ(D(Qs(c.text)), c.expected) << c.text;
        EXPECT_EQ(qerrorflag(), 0) << c.text;
    }
}

TEST(QText, AsctoqRejectsOtherTextsAsZero) {
    const char* texts[] = {"", "abc", "1.2.3", "1e", "--1", "0x10", "inf", "nan", "1 2", "1e5x", ".",
                           "e5", "1,5"};
    for (const char* t : texts) {
        // Starting from one proves that asctoq itself writes the zero.
        QNumber q = kQOne;
        asctoq(t, &q);
        EXPECT_EQ(qiszero(&q), 1) << '"' << t << '"';
    }
    QNumber q = kQOne;
    asctoq(nullptr, &q);
    EXPECT_EQ(qiszero(&q), 1);
}

}  // namespace
