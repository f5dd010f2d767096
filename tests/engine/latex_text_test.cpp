// The LaTeX text of expressions: powers, fractions, special-function calls,
// placeholders, register values and delimiters, and the length limit of the
// views' buffers.
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

using namespace engine_test;

namespace {

// Sizing the test buffers from the engine's own constant keeps them equal to the limit at which
// the conversions cut their output, so the length checks below follow it if it changes.
constexpr std::size_t kBufferSize = ZorvexCore::kLatexTextSize;

// The conversions rewrite a char buffer in place. Each helper therefore copies its text into a
// fresh buffer, runs one or more steps on it and returns whatever stands before the first null.
class LatexText : public EngineTest {
protected:
    // Runs one conversion on an 8192-char buffer holding text.
    std::string Convert(void (ZorvexCore::*operation)(char*), const std::string& text) {
        // The zero fill supplies the terminator, and copying at most kBufferSize - 1 chars keeps
        // the last one in place. A longer input would be shortened here, before the conversion
        // sees it.
        std::vector<char> buffer(kBufferSize, '\0');
        std::memcpy(buffer.data(), text.data(), std::min(text.size(), kBufferSize - 1));
        (engine.get()->*operation)(buffer.data());
        EXPECT_LT(std::strlen(buffer.data()), kBufferSize);
        return buffer.data();
    }
    // Unlike Convert, this also requires a return value of 1, even for text that comes back
    // unchanged, such as "gcd(4;6)".
    std::string Special(const std::string& text) {
        std::vector<char> buffer(kBufferSize, '\0');
        std::memcpy(buffer.data(), text.data(), std::min(text.size(), kBufferSize - 1));
        EXPECT_EQ(engine->SpecialFunctionToLatex(buffer.data()), 1);
        return buffer.data();
    }
    // The views' road: all three steps on one buffer.
    std::string Display(const std::string& text) {
        std::vector<char> buffer(kBufferSize, '\0');
        std::memcpy(buffer.data(), text.data(), std::min(text.size(), kBufferSize - 1));
        // The order matters. Powers and fractions come first, so the arguments of a call are
        // already LaTeX when the call is rewritten. Delimiters come last, because the call step
        // emits its own "\left(" and the last step must leave those alone.
        engine->ExpressionToLatex(buffer.data());
        engine->SpecialFunctionToLatex(buffer.data());
        engine->AddLatexDelimiters(buffer.data());
        return buffer.data();
    }
};

// The expected text is compared char by char, so the spaces inside the delimiters count as well.
struct LatexCase {
    const char* text;
    const char* expected;
};

// A base reaches back to the nearest operator and an exponent forward to the next one: in
// "a*b^c*d" they are b and c, which gives "a*{b}^{c}*d". A bracketed group or a whole call such as
// sin(x) counts as one base. ExpressionToLatex converts fractions too, hence the \frac inside the
// exponent (1/2).
TEST_F(LatexText, Powers) {
    const LatexCase cases[] = {
        {"x^2", "{x}^{2}"},
        {"2^3^2", "{2}^{{3}}^{2}"},  // the second "^" takes the converted {3} as its base
        {"2^-1", "{2}^{}-1"},        // the exponent stops at "-" at once
        {"2^3+1", "{2}^{3}+1"},
        {"(1+x)^(1/2)", "{(1+x)}^{(\\frac{1}{2})}"},
        {"a*b^c*d", "a*{b}^{c}*d"},
        {"(1+x^2)^3", "{(1+{{x}}^{{2}})}^{3}"},  // the base is converted once more
        {"5!^2", "5!{}^{2}"},          // "!" binds like "^": the base is empty
        {"sin(x)^2", "{sin(x)}^{2}"},
        {"no powers", "no powers"},
        {"^", "{}^{}"},
    };
    for (const LatexCase& c : cases) EXPECT_EQ(Convert(&ZorvexCore::ExpressionToLatex, c.text), c.expected) << c.text;
}

// Division groups from the left: "1/2/3" first gives \frac{1}{2}, which then becomes the numerator
// over 3. A ";" ends an operand just as an operator does, so each argument of f gets its own
// fraction. An already converted power such as {2}^{3} is taken whole as the denominator.
TEST_F(LatexText, Fractions) {
    const LatexCase cases[] = {
        {"1+2/3", "1+\\frac{2}{3}"},
        {"1/{2}^{3}", "\\frac{1}{{2}^{3}}"},
        {"(a+b)/(c+d)", "\\frac{(a+b)}{(c+d)}"},
        {"1/2/3", "\\frac{\\frac{1}{2}}{3}"},
        {"1/2*3", "\\frac{1}{2}*3"},
        {"f(1/2;3/4)", "f(\\frac{1}{2};\\frac{3}{4})"},
        {"(1/(1/x))", "(\\frac{1}{(\\frac{1}{x})})"},
    };
    for (const LatexCase& c : cases) EXPECT_EQ(Convert(&ZorvexCore::FractionsToLatex, c.text), c.expected) << c.text;
}

// Arguments are separated by ";". For fnSum they are term, variable, lower and upper bound, and an
// optional fifth becomes the \Delta step. This step turns a "/" inside an argument into \frac but
// leaves "^" as it is, so k^2 stays k^2 here. An RT index of 2 is left out, while 3 is written.
TEST_F(LatexText, SpecialFunctionCalls) {
    const LatexCase cases[] = {
        {"RT(2;x)", "\\sqrt{x}"},
        {"RT(3;x)", "\\sqrt[3]{x}"},
        {"RT(3;1/x)", "\\sqrt[3]{\\frac{1}{x}}"},
        {"fnSum(k^2;k;1;10)", "\\displaystyle\\sum_{k=1}^{10}{\\left(k^2\\right)}"},
        {"fnSum(k^2;k;1;10;2)", "\\displaystyle\\sum_{k=1,\\Delta=2}^{10}{\\left(k^2\\right)}"},
        {"fnProduct(k;k;1;n)", "\\displaystyle\\prod_{k=1}^{n}{\\left(k\\right)}"},
        {"fnInt(x^2;x;0;1)", "\\int_{0}^{1}{\\left(x^2\\right)}\\hspace1dx"},
        {"fnDeriv(sin(x);x;0)", "\\left(sin(x)\\right)^{'}_{x=0}"},
        {"fnEval(x+1;x;2)", "\\left(x+1\\right)_{x=2}"},
        {"fnRoot(cos(x)-x;x;0;1)", "\\left(cos(x)-x=0\\right)_{0<=x<=1}"},
        {"ncr(5;2)", "C^{5}_2"},
        {"npr(10;3)", "P^{10}_3"},
        {"fnInt(RT(2;x);x;0;1)", "\\int_{0}^{1}{\\left(\\sqrt{x}\\right)}\\hspace1dx"},  // nested calls
        {"gcd(4;6)", "gcd(4;6)"},  // a placeholder but no notation
        {"1+fnSum(1/k;k;1;n)", "1+\\displaystyle\\sum_{k=1}^{n}{\\left(\\frac{1}{k}\\right)}"},
    };
    for (const LatexCase& c : cases) EXPECT_EQ(Special(c.text), c.expected) << c.text;
}

// A call without its closing bracket or enough arguments is replaced as a whole. Text before it
// stays, such as "3+", but arguments already typed are lost: "lcm(4" gives lcm\left(?\right)
// without the 4.
TEST_F(LatexText, Placeholders) {
    const LatexCase cases[] = {
        {"3+fnInt(", "3+\\int\\left(?\\right)"},
        {"3+fnInt(x;x;0", "3+\\int\\left(?\\right)"},
        {"RT(", "\\sqrt[\\left(?\\right)]{\\left(?\\right)}"},
        {"fnDeriv", "\\left(?\\right)^{'}"},
        {"2*fnEval(", "2*\\left(?\\right)"},
        {"fnRoot(", "\\left(?\\right)"},
        {"gcd(", "gcd\\left(?\\right)"},
        {"lcm(4", "lcm\\left(?\\right)"},
        {"fib(", "fib\\left(?\\right)"},
        {"ran(", "ran\\left(?\\right)"},
        {"fnSum(", "\\sum\\left(?\\right)"},
        {"fnProduct(", "\\prod\\left(?\\right)"},
        {"ncr(", "C\\left(?\\right)"},
        {"npr(", "P\\left(?\\right)"},
        {"1+NPV(", "1+"},  // no placeholder: the call is dropped
    };
    for (const LatexCase& c : cases) EXPECT_EQ(Special(c.text), c.expected) << c.text;
}

// The sum template shows a general formula over X[n], so the values 1, 2 and 3 do not appear in
// the result. Two calls in one text are both expanded, each with its own \displaystyle.
TEST_F(LatexText, ListTemplates) {
    const LatexCase cases[] = {
        {"sum(1;2;3)", "\\displaystyle\\sum_{n=1}^{N}{X[n]}"},  // the "N" in it is left alone
        {"ssq(X)", "\\displaystyle\\sum_{n=1}^{N}{X[n]^2}"},
        {"avg(X)", "\\displaystyle\\frac{\\sum_{n=1}^{N}{X[n]}}{N}"},
        {"sdv(X)",
         "\\displaystyle\\sqrt{\\frac{n*\\sum_{n=1}^{N}{X[n]^2}-\\left(\\sum_{n=1}^{N}{X[n]}\\right)^2}{n^2}}"},
        {"ssd(X)",
         "\\displaystyle\\sqrt{\\frac{n*\\sum_{n=1}^{N}{X[n]^2}-\\left(\\sum_{n=1}^{N}{X[n]}\\right)^2}{n*(n-1)}}"},
        {"min(X)", "\\displaystyle Min(X)"},
        {"max(X)", "\\displaystyle Max(X)"},
        {"avd(X)", "\\displaystyle\\frac{\\sum_{n=1}^{N}{\\left|X[n]-\\bar X\\right|}}{n}"},
        {"median(X)", "\\displaystyle Median(X)"},
        {"md(X)", "\\displaystyle Md(X)"},
        {"dsq(X)", "\\displaystyle\\sum_{n=1}^{N}{\\left(X[n]-\\bar X\\right)^2}"},
        {"gm(X)", "\\displaystyle\\sqrt[n]{\\prod_{n=1}^{N}{X[n]}}"},
        {"avg(X)+sum(X)", "\\displaystyle\\frac{\\sum_{n=1}^{N}{X[n]}}{N}+\\displaystyle\\sum_{n=1}^{N}{X[n]}"},
        {"\\sum_{k}", "\\sum_{k}"},  // a LaTeX command is no call
    };
    for (const LatexCase& c : cases) EXPECT_EQ(Special(c.text), c.expected) << c.text;
}

TEST_F(LatexText, RegistersAsValues) {
    const double matrix[] = {1, 2.5, 3, 4};
    // The values are read row by row, so this register holds the rows (1, 2.5) and (3, 4).
    engine->SetMatrixRegister(2, 2, 2, matrix);  // VA
    double three = 3;
    QNumber q;
    DoubleToQ(&three, &q);
    engine->m_registers[3].dblVal = q;  // VB = 3
    // Too small for the digits shown, this value is written as zero but keeps its sign, which
    // gives "-0" below.
    double tiny = -0.00001;
    DoubleToQ(&tiny, &engine->m_registers[4].dblVal);  // VC

    const std::string matrixText = "\\left[\\begin{matrix} 1 & 2.5 \\\\ 3 & 4 \\\\ \\end{matrix}\\right]";
    EXPECT_EQ(Special("[VA]"), matrixText);
    EXPECT_EQ(Special("2*[VA]+[VB]"), "2*" + matrixText + "+3");
    EXPECT_EQ(Special("[VC]"), "-0");
    EXPECT_EQ(Special("[VA]+gcd(4;6)"), matrixText + "+gcd(4;6)");
    EXPECT_EQ(Special("VB"), "3");  // no brackets: nothing else is dropped
    EXPECT_EQ(Special("[VN]+1"), "0+1");  // the N of VN is no list count

    char out[kBufferSize] = "x=";
    // The text is appended to what the buffer already holds, so "x=" has to survive.
    engine->RegisterToLatex(2, out);
    EXPECT_EQ(std::string(out), "x=" + matrixText);

    // The offset goes in as the place to start searching and comes back as the place of the name.
    // In "1+[VB]+[VA]" the V of VA is at 8, after its bracket at 7. VB stands earlier, at 3, but
    // the register table is searched in its own order.
    int offset = 0;
    EXPECT_EQ(ZorvexCore::FindRegisterNameInText("1+[VB]+[VA]", &offset), 2);  // table order: VA first
    EXPECT_EQ(offset, 8);
    // Starting one char past the V of VA leaves only "A]", which holds no register name.
    offset = 9;
    EXPECT_EQ(ZorvexCore::FindRegisterNameInText("1+[VB]+[VA]", &offset), -1);
}

// A closing bracket follows the choice made for its partner. In "sqrt((1+x))" the outer pair
// follows a t and stays plain, while the inner pair becomes \left( and \right). The bracket of
// "\left(" follows a t too, so text that is already delimited passes unchanged.
TEST_F(LatexText, Delimiters) {
    const LatexCase cases[] = {
        {"(1+2)", "\\left( 1+2 \\right)"},
        {"\\sqrt(x)", "\\sqrt(x)"},  // after the letter t: no delimiter, on either side
        {"sqrt((1+x))", "sqrt(\\left( 1+x \\right))"},
        {"\\left( sqrt(2) \\right)+1)", "\\left( sqrt(2) \\right)+1 \\right)"},  // a stray ")" as before
        {"((x))", "\\left( \\left( x \\right) \\right)"},
        {"f()", "f\\left(  \\right)"},
        {"\\left( x \\right)", "\\left( x \\right)"},  // already delimited
    };
    for (const LatexCase& c : cases) EXPECT_EQ(Convert(&ZorvexCore::AddLatexDelimiters, c.text), c.expected) << c.text;
}

TEST_F(LatexText, TheViewsRoad) {
    // The first step gives \frac{{(1+x)}^{2}}{3}, the second finds no call, and the third replaces
    // the brackets around 1+x.
    EXPECT_EQ(Display("(1+x)^2/3"), "\\frac{{\\left( 1+x \\right)}^{2}}{3}");
    EXPECT_EQ(Display("fnSum(k^2;k;1;10)"), "\\displaystyle\\sum_{k=1}^{10}{\\left({k}^{2}\\right)}");
}

TEST_F(LatexText, ConversionLeavesTheEngineAlone) {
    // An error is left pending on purpose: a conversion that cleared it or set another would show
    // in the check below.
    engine->m_nError = kErrDivision;
    Special("fnSum(k;k;1;" + std::string(5000, '1') + ")");
    EXPECT_EQ(engine->GetError(), kErrDivision);
}

TEST_F(LatexText, OverLongResultsAreCutValidly) {
    // Each "(" gains seven chars: 4000 of them would need 36000.
    const std::string brackets = std::string(4000, '(') + std::string(4000, ')');
    const std::string delimited = Convert(&ZorvexCore::AddLatexDelimiters, brackets);
    EXPECT_LT(delimited.size(), kBufferSize);
    // The cut must not come much too early either. With 8192 chars, 1170 whole "\left( " of seven
    // chars would fill 8190, well above this bound.
    EXPECT_GT(delimited.size(), kBufferSize - 16);
    EXPECT_EQ(delimited.back(), ' ');  // after a whole "\left( ", never inside one

    // A matrix register too large to write out whole.
    std::vector<double> values(100 * 100, 123456.125);
    // Ten thousand entries of at least six digits each need over 60000 chars, far more than the
    // buffer holds.
    engine->SetMatrixRegister(2, 100, 100, values.data());
    const std::string matrix = Special("[VA]");
    EXPECT_LT(matrix.size(), kBufferSize);
    int open = 0;
    for (std::size_t k = 0; k < matrix.size(); ++k) {
        if (matrix[k] == '\\') {
            // Skipping the char after a backslash keeps escaped braces out of the count, and takes
            // the "\\" between matrix rows as one unit.
            ++k;
        } else if (matrix[k] == '{') {
            ++open;
        } else if (matrix[k] == '}') {
            --open;
        }
    }
    EXPECT_EQ(open, 0);  // the braces the cut left open are closed

    // Multi-byte characters are never split.
    std::string signs;
    // 2729 signs of three bytes make 8187, and "/2" brings the input to 8189, which still fits.
    // The fraction adds "\frac{" and "}{2}", ten chars instead of two, so the result of 8197 has
    // to be cut.
    for (int k = 0; k < 2729; ++k) signs += "\xE2\x88\x86";  // the increment sign
    const std::string cut = Convert(&ZorvexCore::FractionsToLatex, signs + "/2");
    // These are ASSERTs because the last check relies on them: below seven chars, the unsigned
    // size - 7 would wrap around.
    ASSERT_LT(cut.size(), kBufferSize);
    ASSERT_EQ(cut.compare(0, 6, "\\frac{"), 0);
    ASSERT_EQ(cut.back(), '}');
    EXPECT_EQ((cut.size() - 7) % 3, 0u) << cut.size();  // whole signs between "\frac{" and "}"
}

TEST_F(LatexText, RendersWithTheLatexRasterizerShapes) {
    // The conversions keep braces balanced, as the rasterizer needs.
    for (const char* text : {"fnInt(x^2/2;x;0;RT(2;2))", "avg(X)/N", "(1+[VA])^(1/2)", "3+fnSum("}) {
        const std::string latex = Display(text);
        int depth = 0;
        for (std::size_t k = 0; k < latex.size(); ++k) {
            if (latex[k] == '\\') {
                ++k;
            } else if (latex[k] == '{') {
                ++depth;
            } else if (latex[k] == '}') {
                --depth;
                // The final sum alone would accept "}{", which closes before it opens, so the
                // depth is checked at every closing brace too.
                EXPECT_GE(depth, 0) << text;
            }
        }
        EXPECT_EQ(depth, 0) << text << " -> " << latex;
    }
}

}  // namespace
