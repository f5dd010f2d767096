// Whole turns taken off an angle read as the decimal it stands for. The
// remainders by hand (10^k mod 360 = 280 for k >= 3, 10^k mod 400 = 0 for
// k >= 4) or from Python's mpmath at 2000 bits (17000 for 1E4800):
//   v = mpf(x); r = v - 2*pi*floor(v/(2*pi))
#include <gtest/gtest.h>

#include "qtest_util.h"

namespace {

struct DecimalCase {
    const char* x;
    unsigned long turn;
    const char* remainder;
};

TEST(QTurns, DegreesAndGradsAreReducedExactlyAsTyped) {
    const DecimalCase cases[] = {
        {"1E150", 360, "280"},
        {"1E100", 360, "280"},
        {"1E4850", 360, "280"},
        {"-1E150", 360, "80"},  // floored: -280 + 360
        {"1E150", 400, "0"},
        {"1E3", 400, "200"},
        {"12345.678", 360, "105.678"},  // 12345.678 - 34 * 360
        {"-0.5", 360, "359.5"},
        {"7.25E20", 360, "320"},  // 725 * 10^18 and 10^18 = 280 (mod 360): 725 * 280 = 203000 = 320 (mod 360)
        // 50 nines and 50 ones, times 10^20: 320 by Python's integers.
        {"99999999999999999999999999999999999999999999999999"
         "11111111111111111111111111111111111111111111111111E20",
         360, "320"},
        {"0", 360, "0"},
    };
    for (const DecimalCase& c : cases) {
        const QNumber x = Qs(c.x);
        QNumber r;
        qclearerror();
        qdecimalremainder(&x, c.turn, &r);
        EXPECT_EQ(Text(r, 40), Text(Qs(c.remainder), 40)) << c.x << " mod " << c.turn;
        EXPECT_EQ(qerrorcode(), 0) << c.x;
    }
}

struct RadianCase {
    const char* x;
    const char* remainder;  // mpmath, 40 digits
};

TEST(QTurns, RadiansAreReducedWithEnoughBitsOfPi) {
    const RadianCase cases[] = {
        {"1E150", "4.397219562548446699887818653765719553149"},
        {"1E100", "3.523160615525573419592122595711683768493"},
        {"-1E150", "1.885965744631139777037468112793286215245"},
        {"1E4800", "4.985240183994171745044765215878285672169"},
        {"123456789012345678901234567890E30", "0.5563476248761679169189962803277191178412"},
        // 2 pi 10^30 to 35 digits: a remainder 1E-35 of the argument, with
        // every digit of it right all the same.
        {"6283185307179586476925286766559.0058", "0.00003160566120124978835805011081538436718743"},
    };
    for (const RadianCase& c : cases) {
        const QNumber x = Qs(c.x);
        QNumber r;
        qradianremainder(&x, &r);
        EXPECT_EQ(Text(r, 35), Text(Qs(c.remainder), 35)) << c.x;
    }
}

}  // namespace
