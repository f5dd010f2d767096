// Small helpers shared by the number kit tests.
#pragma once

#include <string>

#include "qlib/qlib.h"

// Widens the double as it is, so Q(0.1) keeps the double's error of about 5.6e-18; Qs("0.1") reads
// the decimal at the kit's own precision.
inline QNumber Q(double d) {
    QNumber q;
    etoq(&d, &q);
    return q;
}

inline QNumber Qs(const char* text) {
    QNumber q;
    asctoq(text, &q);
    return q;
}

inline double D(const QNumber& q) {
    double d;
    qtoe(&q, &d);
    return d;
}

inline ComplexQ C(double re, double im) { return ComplexQ{Q(re), Q(im)}; }

inline std::string Text(const QNumber& q, int digits = 20) {
    char buf[128];
    qtoasc(&q, buf, digits);
    return buf;
}
