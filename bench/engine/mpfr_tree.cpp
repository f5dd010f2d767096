/*
 * Turns the text of an expression into a tree of nodes and computes the value of such a tree with
 * MPFR and MPC. A recursive descent parser builds the tree and throws std::runtime_error on text
 * it cannot read. The evaluator then walks the tree with complex values, but takes MPFR's real
 * functions where the operands are real; real angles are in degrees. The word size and the list to
 * average come from the context at evaluation, not from the tree. Intermediate values sit in one
 * static set of work variables, so two evaluations must not overlap in time.
 */
#include "mpfr_tree.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace mpfr_tree {
namespace {

struct Word {
    const char* text;
    Op op;
};

// Prefix functions, bound tighter than any operator.
const Word kFunctions[] = {
    {"sqrt", Op::kSqrt}, {"sin", Op::kSin},     {"cos", Op::kCos},   {"tan", Op::kTan},   {"asin", Op::kAsin},
    {"acos", Op::kAcos}, {"atan", Op::kAtan},   {"sec", Op::kSec},   {"csc", Op::kCsc},   {"sinh", Op::kSinh},
    {"cosh", Op::kCosh}, {"tanh", Op::kTanh},   {"asinh", Op::kAsinh}, {"ln", Op::kLn},   {"lg", Op::kLg},
};
// Calls with arguments separated by ";".
const Word kCalls[] = {{"gcd", Op::kGcd}, {"ncr", Op::kNcr}, {"fib", Op::kFib}, {"RT", Op::kRootCall}, {"avg", Op::kAverage}};

// Recursive descent with at_ as the single read position, which never moves back. The text is held
// by reference and must outlive the parser.
class Parser {
public:
    Parser(const std::string& text, int radix) : text_(text), radix_(radix) {}

    // Text left over after the loosest level is an error: "2 3" reads the 2 and then throws
    // instead of dropping the 3.
    NodePtr Whole() {
        NodePtr n = Level(1);
        Skip();
        if (at_ != text_.size()) throw std::runtime_error("unread text: " + text_);
        return n;
    }

private:
    // Square brackets count as blanks and group nothing: "[1+2]*3" reads as 1+2*3.
    void Skip() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '[' || text_[at_] == ']')) ++at_;
    }
    // A failed match consumes nothing but blanks, so callers can try one word after another.
    bool Take(const char* word) {
        Skip();
        const std::size_t n = std::strlen(word);
        if (text_.compare(at_, n, word) != 0) return false;
        // A word operator must not run into a longer word.
        if (std::isalpha(static_cast<unsigned char>(word[0])) && at_ + n < text_.size() &&
            std::isalpha(static_cast<unsigned char>(text_[at_ + n]))) {
            // This keeps "e" from matching the start of "exp", while in "e^3" it matches, because
            // "^" is no letter.
            return false;
        }
        at_ += n;
        return true;
    }

    static NodePtr Make(Op op, NodePtr a, NodePtr b = nullptr) {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->args.push_back(std::move(a));
        if (b) n->args.push_back(std::move(b));
        return n;
    }

    // Binary levels, loosest first, each left-associative.
    NodePtr Level(int level) {
        // The index is the binding strength, and the empty entry 0 makes the levels start at 1.
        // mod binds looser than * but tighter than +, so "17 mod 5+100 mod 7" is 2+2.
        static const std::vector<std::vector<Word>> kLevels = {
            {},
            {{"and", Op::kAnd}, {"nand", Op::kNand}, {"or", Op::kOr}, {"xor", Op::kXor}},
            {{"+", Op::kAdd}, {"-", Op::kSubtract}, {"\xE2\x88\x86%", Op::kPercentChange}},
            {{"mod", Op::kMod}, {"shl", Op::kShiftLeft}, {"rtl", Op::kRotateLeft}},
            {{"*", Op::kMultiply}, {"/", Op::kDivide}},
            {{"^", Op::kPower}, {"root", Op::kRoot}},
            {{"exp", Op::kExp10}},
        };
        if (level >= static_cast<int>(kLevels.size())) return Postfix();
        NodePtr left;
        if (level == 2 && Take("-")) {
            // A leading minus covers the whole term, powers included: "-2^2" is -(2^2), -4. After
            // another operator a minus is not accepted, so "2*-3" must be written "2*(0-3)" or
            // "2*(-3)".
            left = Make(Op::kNegate, Level(3));
        } else {
            left = Level(level + 1);
        }
        for (;;) {
            bool found = false;
            for (const Word& w : kLevels[static_cast<std::size_t>(level)]) {
                if (Take(w.text)) {
                    // The right operand is read one level tighter, which leaves an equal operator
                    // to this loop: "3^3^2" is (3^3)^2, 729.
                    left = Make(w.op, std::move(left), Level(level + 1));
                    found = true;
                    break;
                }
            }
            if (!found) return left;
        }
    }

    // Postfix signs stack from left to right, so "3!!" is (3!)!, 720.
    NodePtr Postfix() {
        NodePtr n = Primary();
        for (;;) {
            if (Take("!")) {
                n = Make(Op::kFactorial, std::move(n));
            } else if (Take("%")) {
                n = Make(Op::kPercent, std::move(n));
            } else {
                return n;
            }
        }
    }

    NodePtr Primary() {
        Skip();
        if (Take("(")) {
            NodePtr n = Level(1);
            if (!Take(")")) throw std::runtime_error("no ): " + text_);
            return n;
        }
        for (const Word& w : kCalls) {
            // The parenthesis must follow the name directly. At the end of the text the index
            // reads the string's terminating null, so a bare name there is simply no call.
            if (text_.compare(at_, std::strlen(w.text), w.text) == 0 && text_[at_ + std::strlen(w.text)] == '(') {
                at_ += std::strlen(w.text) + 1;
                auto n = std::make_unique<Node>();
                n->op = w.op;
                if (w.op == Op::kAverage) {
                    while (at_ < text_.size() && text_[at_] != ')') ++at_;  // the list is the context's
                } else {
                    // Each argument is a full expression. The evaluator picks arguments by
                    // position: gcd, ncr and RT need two, fib one.
                    do n->args.push_back(Level(1));
                    while (Take(";"));
                }
                if (!Take(")")) throw std::runtime_error("no ) after call: " + text_);
                return n;
            }
        }
        // Longest function name first ("sinh" before "sin").
        const Word* best = nullptr;
        for (const Word& w : kFunctions) {
            const std::size_t n = std::strlen(w.text);
            if (text_.compare(at_, n, w.text) == 0 && (best == nullptr || n > std::strlen(best->text))) best = &w;
        }
        // Function names are looked up in radix 10 alone, since letters can be digits elsewhere:
        // the "c" of "cos" is one in radix 16.
        if (best != nullptr && radix_ == 10) {
            at_ += std::strlen(best->text);
            // The argument is a single primary, so "sin 37.5^2" squares the sine and "atan 1*4" is
            // 45*4, 180.
            return Make(best->op, Primary());
        }
        return Number();
    }

    NodePtr Number() {
        Skip();
        auto n = std::make_unique<Node>();
        const std::size_t start = at_;
        if (radix_ == 10) {
            if (Take("pi")) {
                mpfr_const_pi(mpc_realref(n->value), MPFR_RNDN);
                mpfr_set_zero(mpc_imagref(n->value), 1);
                return n;
            }
            if (Take("i")) {
                mpc_set_ui_ui(n->value, 0, 1, MPC_RNDNN);
                return n;
            }
            if (Take("e")) {
                // MPFR has no ready constant for e, so it is computed as exp(1).
                mpfr_set_ui(mpc_realref(n->value), 1, MPFR_RNDN);
                mpfr_exp(mpc_realref(n->value), mpc_realref(n->value), MPFR_RNDN);
                mpfr_set_zero(mpc_imagref(n->value), 1);
                return n;
            }
            while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) ++at_;
            // An exponent must touch its digits: "3.5e-4" is one number, whereas the blank in "5
            // exp 3" leaves exp to Level.
            if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
                ++at_;
                if (text_[at_] == '+' || text_[at_] == '-') ++at_;
                while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
            }
        } else {
            while (at_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        }
        // An absent operand, as in "2+", ends here, before an empty string could reach MPC.
        if (at_ == start) throw std::runtime_error("no number at " + std::to_string(start) + ": " + text_);
        const std::string digits = text_.substr(start, at_ - start);
        // MPC reads a complex number as "(real imaginary)", so 12.5 becomes "(12.5 0)". The exact
        // zero is what later lets IsReal choose the real functions.
        mpc_set_str(n->value, ("(" + digits + " 0)").c_str(), radix_, MPC_RNDNN);
        return n;
    }

    const std::string& text_;
    int radix_;
    std::size_t at_ = 0;
};

// An exact test with no tolerance: a tiny imaginary part left by rounding already makes the value
// complex.
bool IsReal(mpc_srcptr z) { return mpfr_zero_p(mpc_imagref(z)) != 0; }

// Work variables of the evaluation: one set per depth, made once.
struct Work {
    // Two slots per depth, 0 and 1 for the root, so depth 31 is the deepest at which an operator
    // has its pair.
    mpc_t z[64];
    mpfr_t degree;  // pi / 180
    Work() {
        for (auto& v : z) mpc_init2(v, kPrecision);
        mpfr_init2(degree, kPrecision);
        mpfr_const_pi(degree, MPFR_RNDN);
        mpfr_div_ui(degree, degree, 180, MPFR_RNDN);
    }
    ~Work() {
        for (auto& v : z) mpc_clear(v);
        mpfr_clear(degree);
    }
};

// Built on the first call and kept until the program ends, which spares each evaluation the 64
// initialisations. The next evaluation overwrites the slots, so no result may be kept as a pointer
// into them.
Work& TheWork() {
    static Work work;
    return work;
}

// Shifting a 64-bit value by 64 is undefined, hence the separate case. For 8 bits the result is
// 256-1, FF.
std::uint64_t WordMask(int bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

void EvaluateAt(const Node& node, const Context& c, mpc_ptr out, int depth);

// Arguments into work variables of the next depths.
mpc_ptr Argument(const Node& node, std::size_t k, const Context& c, int depth) {
    // At depth 1 the slots are 2 and 3, and anything below uses 4 and up. The first argument
    // therefore survives the evaluation of the second, and it does not matter which of two
    // Argument calls in one statement runs first.
    mpc_ptr slot = TheWork().z[depth * 2 + static_cast<int>(k)];
    EvaluateAt(*node.args[k], c, slot, depth + 1);
    return slot;
}

// Tries the real function f for a real x and otherwise uses the complex g. x and out must be
// different variables, because a failed real attempt has already overwritten out.
void RealFunction(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), int (*g)(mpc_ptr, mpc_srcptr, mpc_rnd_t),
                  mpc_srcptr x, mpc_ptr out, bool domainCheck = false) {
    if (IsReal(x)) {
        f(mpc_realref(out), mpc_realref(x), MPFR_RNDN);
        // With domainCheck, NaN means that the real function has no value here: for sqrt(0-16)
        // mpfr_sqrt gives NaN, and mpc_sqrt then gives 4i.
        if (!domainCheck || !mpfr_nan_p(mpc_realref(out))) {
            mpfr_set_zero(mpc_imagref(out), 1);
            return;
        }
    }
    g(out, x, MPC_RNDNN);
}

// Takes a real angle in degrees; the imaginary part of x is not read. With reciprocal, "sec 60" is
// 1/cos 60, 2.
void Trig(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), mpc_srcptr x, mpc_ptr out, bool reciprocal = false) {
    mpfr_mul(mpc_realref(out), mpc_realref(x), TheWork().degree, MPFR_RNDN);
    f(mpc_realref(out), mpc_realref(out), MPFR_RNDN);
    if (reciprocal) mpfr_ui_div(mpc_realref(out), 1, mpc_realref(out), MPFR_RNDN);
    mpfr_set_zero(mpc_imagref(out), 1);
}

// Dividing by pi/180 turns the radians of MPFR into degrees: "asin 0.5" gives 30.
void Inverse(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), mpc_srcptr x, mpc_ptr out) {
    f(mpc_realref(out), mpc_realref(x), MPFR_RNDN);
    mpfr_div(mpc_realref(out), mpc_realref(out), TheWork().degree, MPFR_RNDN);
    mpfr_set_zero(mpc_imagref(out), 1);
}

void IntegerOp(Op op, mpc_srcptr a, mpc_srcptr b, const Context& c, mpc_ptr out) {
    const std::uint64_t mask = WordMask(c.wordSize);
    // Fractions are cut toward zero, and a negative value becomes its two's complement within the
    // word: -1 in 8 bits is FF.
    const std::uint64_t x = static_cast<std::uint64_t>(mpfr_get_sj(mpc_realref(a), MPFR_RNDZ)) & mask;
    const std::uint64_t y = static_cast<std::uint64_t>(mpfr_get_sj(mpc_realref(b), MPFR_RNDZ));
    std::uint64_t r = 0;
    switch (op) {
        case Op::kAnd: r = x & y; break;
        case Op::kOr: r = x | y; break;
        case Op::kXor: r = x ^ y; break;
        // The complement sets the bits above the word too, so the mask must follow it: 12 nand 10
        // in 8 bits is ~8 & FF, 247.
        case Op::kNand: r = ~(x & y) & mask; break;
        case Op::kShiftLeft: r = (x << y) & mask; break;
        // Bits pushed out at the top come back at the bottom: hex 80 rtl 4 in 8 bits is (800 | 08)
        // & FF, 08.
        case Op::kRotateLeft: r = ((x << y) | (x >> (c.wordSize - y))) & mask; break;
        default: break;
    }
    mpc_set_ui(out, 0, MPC_RNDNN);
    mpfr_set_uj(mpc_realref(out), r, MPFR_RNDN);
}

// The first switch holds the operators that fetch their own arguments; the rest reach its default
// and share the single argument fetched below it. out can hold intermediate values, so it must not
// be one of the argument slots.
void EvaluateAt(const Node& node, const Context& c, mpc_ptr out, int depth) {
    if (node.op == Op::kNumber) {
        mpc_set(out, node.value, MPC_RNDNN);
        return;
    }
    switch (node.op) {
        case Op::kAdd: mpc_add(out, Argument(node, 0, c, depth), Argument(node, 1, c, depth), MPC_RNDNN); return;
        case Op::kSubtract: mpc_sub(out, Argument(node, 0, c, depth), Argument(node, 1, c, depth), MPC_RNDNN); return;
        case Op::kMultiply: mpc_mul(out, Argument(node, 0, c, depth), Argument(node, 1, c, depth), MPC_RNDNN); return;
        case Op::kDivide: mpc_div(out, Argument(node, 0, c, depth), Argument(node, 1, c, depth), MPC_RNDNN); return;
        case Op::kPercentChange: {
            mpc_ptr a = Argument(node, 0, c, depth);
            mpc_ptr b = Argument(node, 1, c, depth);
            // The change is relative to the first operand and stays a ratio: 2 to 3 gives 0.5, not
            // 50.
            mpc_sub(out, b, a, MPC_RNDNN);
            mpc_div(out, out, a, MPC_RNDNN);
            return;
        }
        case Op::kPower: {
            mpc_ptr a = Argument(node, 0, c, depth);
            mpc_ptr b = Argument(node, 1, c, depth);
            if (IsReal(a) && IsReal(b) && mpfr_sgn(mpc_realref(a)) >= 0) {
                mpfr_pow(mpc_realref(out), mpc_realref(a), mpc_realref(b), MPFR_RNDN);
                mpfr_set_zero(mpc_imagref(out), 1);
            } else if (IsReal(a) && IsReal(b)) {
                // A negative real base: the real odd root where there is one.
                mpfr_ui_div(mpc_realref(out), 1, mpc_realref(b), MPFR_RNDN);
                // The reciprocal of a stored 1/3 is not exactly 3, so it is rounded to the nearest
                // whole number: (0-8)^(1/3) takes the cube root of -8, -2.
                const long n = mpfr_get_si(mpc_realref(out), MPFR_RNDN);
                mpfr_rootn_ui(mpc_realref(out), mpc_realref(a), static_cast<unsigned long>(n), MPFR_RNDN);
                mpfr_set_zero(mpc_imagref(out), 1);
            } else {
                mpc_pow(out, a, b, MPC_RNDNN);
            }
            return;
        }
        case Op::kRoot: {  // a root b: the a-th root of b
            mpc_ptr a = Argument(node, 0, c, depth);
            mpc_ptr b = Argument(node, 1, c, depth);
            mpfr_rootn_ui(mpc_realref(out), mpc_realref(b), mpfr_get_ui(mpc_realref(a), MPFR_RNDN), MPFR_RNDN);
            mpfr_set_zero(mpc_imagref(out), 1);
            return;
        }
        case Op::kExp10: {
            mpc_ptr a = Argument(node, 0, c, depth);
            mpc_ptr b = Argument(node, 1, c, depth);
            mpfr_exp10(mpc_realref(out), mpc_realref(b), MPFR_RNDN);
            mpfr_mul(mpc_realref(out), mpc_realref(out), mpc_realref(a), MPFR_RNDN);
            mpfr_set_zero(mpc_imagref(out), 1);
            return;
        }
        case Op::kMod: {
            mpc_ptr a = Argument(node, 0, c, depth);
            mpc_ptr b = Argument(node, 1, c, depth);
            // The remainder takes the sign of the dividend: (0-7) mod 3 is -1.
            mpfr_fmod(mpc_realref(out), mpc_realref(a), mpc_realref(b), MPFR_RNDN);
            mpfr_set_zero(mpc_imagref(out), 1);
            return;
        }
        case Op::kAnd:
        case Op::kOr:
        case Op::kXor:
        case Op::kNand:
        case Op::kShiftLeft:
        case Op::kRotateLeft:
            IntegerOp(node.op, Argument(node, 0, c, depth), Argument(node, 1, c, depth), c, out);
            return;
        case Op::kGcd: {
            mpc_ptr a = Argument(node, 0, c, depth);
            mpc_ptr b = Argument(node, 1, c, depth);
            unsigned long x = mpfr_get_ui(mpc_realref(a), MPFR_RNDN);
            unsigned long y = mpfr_get_ui(mpc_realref(b), MPFR_RNDN);
            // Euclid's algorithm; when x is the smaller, the first pass just swaps the two:
            // (12,18), (18,12), (12,6), (6,0) gives 6.
            while (y != 0) {
                const unsigned long r = x % y;
                x = y;
                y = r;
            }
            mpc_set_ui(out, x, MPC_RNDNN);
            return;
        }
        case Op::kNcr: {
            mpc_ptr a = Argument(node, 0, c, depth);
            mpc_ptr b = Argument(node, 1, c, depth);
            const unsigned long n = mpfr_get_ui(mpc_realref(a), MPFR_RNDN);
            const unsigned long k = mpfr_get_ui(mpc_realref(b), MPFR_RNDN);
            mpfr_set_ui(mpc_realref(out), 1, MPFR_RNDN);
            for (unsigned long j = 1; j <= k; ++j) {
                // After step j the value is the binomial of n-k+j over j, a whole number, so
                // multiplying before dividing keeps the steps free of fractions: 5 over 2 goes 4,
                // then 4*5/2 = 10.
                mpfr_mul_ui(mpc_realref(out), mpc_realref(out), n - k + j, MPFR_RNDN);
                mpfr_div_ui(mpc_realref(out), mpc_realref(out), j, MPFR_RNDN);
            }
            mpfr_set_zero(mpc_imagref(out), 1);
            return;
        }
        case Op::kFib: {
            mpc_ptr a = Argument(node, 0, c, depth);
            const unsigned long n = mpfr_get_ui(mpc_realref(a), MPFR_RNDN);
            unsigned long long p = 0, q = 1;
            // q holds the j-th Fibonacci number as the loop goes, so n = 6 ends with 8; zero needs
            // its own case below because q starts at 1. The 93rd is the last that fits 64 bits.
            for (unsigned long j = 1; j < n; ++j) {
                const unsigned long long next = p + q;
                p = q;
                q = next;
            }
            mpc_set_ui(out, 0, MPC_RNDNN);
            mpfr_set_uj(mpc_realref(out), n == 0 ? 0 : q, MPFR_RNDN);
            return;
        }
        case Op::kRootCall: {
            mpc_ptr a = Argument(node, 0, c, depth);
            mpc_ptr b = Argument(node, 1, c, depth);
            mpfr_rootn_ui(mpc_realref(out), mpc_realref(b), mpfr_get_ui(mpc_realref(a), MPFR_RNDN), MPFR_RNDN);
            mpfr_set_zero(mpc_imagref(out), 1);
            return;
        }
        case Op::kAverage: {
            mpc_set_ui(out, 0, MPC_RNDNN);
            for (double v : c.list) mpfr_add_d(mpc_realref(out), mpc_realref(out), v, MPFR_RNDN);
            // An empty list divides zero by zero and yields NaN.
            mpfr_div_ui(mpc_realref(out), mpc_realref(out), c.list.size(), MPFR_RNDN);
            return;
        }
        default: break;
    }
    mpc_ptr x = Argument(node, 0, c, depth);
    switch (node.op) {
        case Op::kNegate: mpc_neg(out, x, MPC_RNDNN); return;
        case Op::kPercent: mpc_div_ui(out, x, 100, MPC_RNDNN); return;
        case Op::kFactorial:
            mpfr_fac_ui(mpc_realref(out), mpfr_get_ui(mpc_realref(x), MPFR_RNDN), MPFR_RNDN);
            mpfr_set_zero(mpc_imagref(out), 1);
            return;
        case Op::kSqrt: RealFunction(mpfr_sqrt, mpc_sqrt, x, out, true); return;
        case Op::kLn: RealFunction(mpfr_log, mpc_log, x, out, true); return;
        case Op::kLg: RealFunction(mpfr_log10, mpc_log10, x, out, true); return;
        // These four are defined for every real number, so they need no domain check.
        case Op::kSinh: RealFunction(mpfr_sinh, mpc_sinh, x, out); return;
        case Op::kCosh: RealFunction(mpfr_cosh, mpc_cosh, x, out); return;
        case Op::kTanh: RealFunction(mpfr_tanh, mpc_tanh, x, out); return;
        case Op::kAsinh: RealFunction(mpfr_asinh, mpc_asinh, x, out); return;
        case Op::kSin:
            // A complex argument goes to mpc_sin unscaled, that is, in radians.
            if (IsReal(x)) return Trig(mpfr_sin, x, out);
            mpc_sin(out, x, MPC_RNDNN);
            return;
        case Op::kCos: return Trig(mpfr_cos, x, out);
        case Op::kTan: return Trig(mpfr_tan, x, out);
        case Op::kSec: return Trig(mpfr_cos, x, out, true);
        case Op::kCsc: return Trig(mpfr_sin, x, out, true);
        case Op::kAsin: return Inverse(mpfr_asin, x, out);
        case Op::kAcos: return Inverse(mpfr_acos, x, out);
        case Op::kAtan: return Inverse(mpfr_atan, x, out);
        default: throw std::runtime_error("unknown node");
    }
}

}  // namespace

// The returned tree owns its nodes and keeps no reference to the text.
NodePtr Parse(const std::string& text, int radix) { return Parser(text, radix).Whole(); }

// The caller must have initialised out. Some operators use it for intermediate steps, so its
// precision also affects the accuracy of the last operation.
void Evaluate(const Node& node, const Context& context, mpc_ptr out) { EvaluateAt(node, context, out, 0); }

}  // namespace mpfr_tree
