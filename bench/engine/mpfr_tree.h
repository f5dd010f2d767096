// A reference for the engine's speed: an expression parsed once into a tree
// and evaluated straight from it with MPC at the engine's 336 bits, with no
// text, no token and no packed number on the way. Only what the comparison
// corpus uses is supported; the parser throws on anything else.
#pragma once

#include <mpc.h>
#include <mpfr.h>

#include <memory>
#include <string>
#include <vector>

namespace mpfr_tree {

constexpr mpfr_prec_t kPrecision = 336;

struct Node;
using NodePtr = std::unique_ptr<Node>;

enum class Op {
    kNumber, kAdd, kSubtract, kMultiply, kDivide, kPower, kNegate, kPercent, kFactorial, kPercentChange,
    kMod, kRoot, kExp10, kAnd, kOr, kXor, kNand, kShiftLeft, kRotateLeft,
    kSqrt, kSin, kCos, kTan, kAsin, kAcos, kAtan, kSec, kCsc, kSinh, kCosh, kTanh, kAsinh, kLn, kLg,
    kGcd, kNcr, kFib, kRootCall, kAverage,
};

struct Node {
    Op op = Op::kNumber;
    mpc_t value;  // numbers only
    std::vector<NodePtr> args;
    Node() { mpc_init2(value, kPrecision); }
    ~Node() { mpc_clear(value); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

// The tree of text in radix 10, 2, 8 or 16.
NodePtr Parse(const std::string& text, int radix);

// Evaluation context: angles in degrees, integer words of wordSize bits, the
// statistics list for "avg".
struct Context {
    int wordSize = 64;
    std::vector<double> list;
};

// Evaluates node into out (initialised by the caller at kPrecision).
void Evaluate(const Node& node, const Context& context, mpc_ptr out);

}  // namespace mpfr_tree
