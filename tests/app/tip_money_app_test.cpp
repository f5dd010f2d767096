// The tip page's money as a class: random bills, percents, people and tax
// rates (a third of them landing on an exact half cent somewhere) made by
// tip_money_check.py from a fixed seed, shown on the page as a user sets
// them, and every amount checked against Python's decimal, half up to the
// cent. The report counts each branch; one with no case fails.
#include "tip_money_driver.h"

#include <iostream>

TEST_F(TipMoneyAppTest, RandomBillsAreRightToTheCent) {
    const std::string report = typedAndChecked(20261214, 40);
    std::cout << report;
    EXPECT_NE(report.find("checked 40 disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}
