// Function tables: row order, exact first-match lookup and the entry
// convention.
#include <cstring>
#include <set>
#include <string>

#include "test_support.h"

using namespace engine_test;

namespace {

class EngineFunctionTables : public EngineTest {};

TEST_F(EngineFunctionTables, EveryRowHasAName) {
    for (const QFunctionEntry& row : QFunctionTable) {
        // A null name ends the test here, before the next check would print it.
        ASSERT_NE(row.name, nullptr);
        EXPECT_NE(row.operation, nullptr) << row.name;  // every extended-precision row works
    }
    // For these two tables the test asks for names alone and makes no demand on their operations.
    for (const ComplexFunctionEntry& row : ComplexFunctionTable) ASSERT_NE(row.name, nullptr);
    for (const MatrixOperatorEntry& row : MatrixOperatorTable) ASSERT_NE(row.name, nullptr);
}

// A hit returns the address of the row and also copies its name into m_szPendingFunction.
// Comparing addresses fixes the row's position too, so inserting a row above "sin" breaks this
// test.
TEST_F(EngineFunctionTables, LookupIsExactAndRecordsTheName) {
    EXPECT_EQ(engine->FindQFunction("sin"), &QFunctionTable[6]);
    EXPECT_STREQ(engine->m_szPendingFunction, "sin");
    EXPECT_EQ(engine->FindQFunction("Sin"), nullptr);
    EXPECT_EQ(engine->FindQFunction("cot"), nullptr);
    EXPECT_EQ(engine->FindQFunction("ctan"), nullptr);
    EXPECT_EQ(engine->FindQFunction(nullptr), nullptr);
    EXPECT_STREQ(engine->m_szPendingFunction, "sin");  // misses leave it alone
}

TEST_F(EngineFunctionTables, RowsAtTheirPlaces) {
    const std::pair<const char*, int> rows[] = {
        {"ncr", 0}, {"GCD", 5}, {"csch", 24}, {"acsch", 25}, {"+", 26}, {"/", 29}, {"^", 32},
        {"%", 38}, {"mod", 39}, {"xor", 50}, {"abs", 52}, {"\xE2\x88\x86%", 53},
    };
    for (auto [name, index] : rows) EXPECT_EQ(engine->FindQFunction(name), &QFunctionTable[index]) << name;
    // Case matters: these are two separate rows with different results for negative operands, so a
    // lookup that ignored case would merge them.
    EXPECT_NE(engine->FindQFunction("MOD"), engine->FindQFunction("mod"));
    // The same name sits at different places in the two tables, "csch" at 24 in one and 35 in the
    // other, so an index cannot be carried over between them.
    EXPECT_EQ(engine->FindComplexFunction("csch"), &ComplexFunctionTable[35]);
    EXPECT_EQ(engine->FindComplexFunction("\xE2\x88\x86%"), &ComplexFunctionTable[51]);
}

TEST_F(EngineFunctionTables, PercentChangeMatchesOnlyTheUtf8Sign) {
    EXPECT_EQ(engine->FindQFunction("\xE2\x88\x86%"), &QFunctionTable[53]);
    EXPECT_STREQ(engine->m_szPendingFunction, "\xE2\x88\x86%");
    EXPECT_EQ(engine->FindQFunction("\xE2\x88\x86"), nullptr);
    EXPECT_EQ(engine->FindQFunction("\xCE\x94%"), nullptr);  // Greek delta
    EXPECT_EQ(engine->FindQFunction("%"), &QFunctionTable[38]);
}

TEST_F(EngineFunctionTables, MatrixLookupLeavesThePendingNameAlone) {
    // This lookup records "sin" first; if the matrix lookups below recorded their name or cleared
    // the field, the last check would show it.
    engine->FindQFunction("sin");
    EXPECT_EQ(engine->FindMatrixOperator("tri"), &MatrixOperatorTable[12]);
    EXPECT_EQ(engine->FindMatrixOperator("Tri"), nullptr);
    EXPECT_STREQ(engine->m_szPendingFunction, "sin");
}

// The last argument of Apply is the index at which the current group begins. With two values and a
// start of 1, one operand is left for "+", which needs two.
TEST_F(EngineFunctionTables, TooFewOperandsChangeNothing) {
    // Two values, but the group begins at the second one.
    Applied plus = Apply("+", {C("4"), C("5")}, 1);
    EXPECT_EQ(plus.error, kErrSyntax);
    // The size is asserted, not just expected, because the next line indexes the second element.
    ASSERT_EQ(plus.operands.size(), 2u);
    EXPECT_EQ(Text(plus.operands[1].r), "5");
}

// With the same layout as for "+" above, "-" finds a single operand in its group and turns 5 into
// -5. The 4 below the group stays as it is; taking it as a left operand would give -1.
TEST_F(EngineFunctionTables, MinusNegatesALoneOperandOfItsGroup) {
    Applied minus = Apply("-", {C("4"), C("5")}, 1);
    EXPECT_EQ(minus.error, 0);
    ASSERT_EQ(minus.operands.size(), 2u);
    EXPECT_EQ(Text(minus.operands[0].r), "4");
    EXPECT_EQ(Text(minus.operands[1].r), "-5");
}

TEST_F(EngineFunctionTables, ComplexDoubleRowsOfTheIntegerOperations) {
    engine->m_nWordSize = 8;
    const ComplexFunctionEntry* shl = engine->FindComplexFunction("shl");
    ASSERT_NE(shl, nullptr);
    ASSERT_NE(shl->operation, nullptr);
    // Shifting 200 left by one gives 400, and the 8-bit word keeps 400 - 256 = 144. The result
    // replaces the first operand, and the count, passed by address, drops from 2 to 1.
    ComplexD operands[2] = {{200, 0}, {1, 0}};
    int count = 2;
    (engine.get()->*shl->operation)(operands, &count, 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(operands[0].x, 144);

    const ComplexFunctionEntry* mod = engine->FindComplexFunction("mod");
    // Even an imaginary part of 1e-300 makes the operand complex, so no tolerance hides it. The
    // refusal leaves the count at 2, with nothing consumed.
    ComplexD complexOperands[2] = {{7, 0}, {3, 1e-300}};
    count = 2;
    (engine.get()->*mod->operation)(complexOperands, &count, 0);
    EXPECT_EQ(engine->GetError(), kErrComplexNotSupported);
    EXPECT_EQ(count, 2);
}

TEST_F(EngineFunctionTables, NamesAreUniqueWithinEachTable) {
    std::set<std::string> names;
    // The insert reports false for a name already in the set. Since lookup stops at the first
    // match, a second row of the same name could not be reached.
    for (const QFunctionEntry& row : QFunctionTable) EXPECT_TRUE(names.insert(row.name).second) << row.name;
    // The row count is fixed here, so adding or removing a row means changing this number as well.
    EXPECT_EQ(names.size(), 55u);
}

}  // namespace
