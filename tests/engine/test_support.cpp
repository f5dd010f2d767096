#include "test_support.h"

namespace engine_test {

QNumber Q(const char* decimal) {
    QNumber q;
    asctoq(decimal, &q);
    return q;
}

QNumber Q(double value) {
    QNumber q;
    DoubleToQ(&value, &q);
    return q;
}

ComplexQ C(const char* re, const char* im) { return ComplexQ{Q(re), Q(im)}; }

double ToDouble(const QNumber& q) {
    double d = 0;
    QToDouble(&q, &d);
    return d;
}

std::string Text(const QNumber& q, int digits) {
    char text[kQDecimalTextMax];
    qtodecimal(&q, text, digits);
    std::string s(text);
    const std::size_t begin = s.find_first_not_of(' ');
    return begin == std::string::npos ? s : s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    if (o.error != 0) return os << "error " << o.error;
    return os << o.re << " + " << o.im << "i";
}

Outcome Value(const std::string& re, const std::string& im) { return Outcome{0, re, im}; }

Outcome Error(int code) { return Outcome{code, "", ""}; }

void EngineTest::SetUp() {
    engine = std::make_unique<ZorvexCore>();
    engine->ClearError();
}

void EngineTest::TearDown() {
    // The kit's code is process-wide: leave it clean for the next test.
    engine->ClearError();
}

Outcome EngineTest::Eval(const std::string& expr, int radix, int digits) {
    engine->ClearError();
    int status = 0;
    ComplexQ v = engine->EvaluateExpression(expr.c_str(), &status, nullptr, nullptr, radix);
    if (int code = engine->GetError(); code != 0) return Error(code);
    EXPECT_EQ(status, 1) << expr;
    return Value(Text(v.r, digits), Text(v.i, digits));
}

EngineTest::Applied EngineTest::Apply(const char* row, std::vector<ComplexQ> operands, int first) {
    const QFunctionEntry* entry = engine->FindQFunction(row);
    EXPECT_NE(entry, nullptr) << row;
    Applied applied;
    if (entry == nullptr) return applied;
    int count = static_cast<int>(operands.size());
    operands.resize(operands.size() + 1);  // room the caller would have
    (engine.get()->*entry->operation)(operands.data(), &count, first);
    applied.error = engine->GetError();
    operands.resize(static_cast<std::size_t>(count));
    applied.operands = operands;
    return applied;
}

}  // namespace engine_test
