#include "toolkit/numbers.h"

#include <gtest/gtest.h>

TEST(NumberValue, ReadsTheLeadingDecimalNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1000", 1000},  {"  250 ", 250}, {"-40", -40},   {"12.5", 12.5}, {"", 0},
        {"abc", 0},      {"7x", 7},       {" 0 12", 0},   {".5", 0.5},    {"-", 0},
        {"1000.5", 1000.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numberValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(NumberTexts, LabelsHaveNoBlankAndMessagesOneSignCharacter) {
    EXPECT_EQ(labelNumber(1000), "1000");
    EXPECT_EQ(labelNumber(-5), "-5");
    EXPECT_EQ(labelNumber(0), "0");
    EXPECT_EQ(labelNumber(-0.0), "0");
    EXPECT_EQ(labelNumber(1234.5), "1234.5");
    EXPECT_EQ(messageNumber(1000), " 1000");
    EXPECT_EQ(messageNumber(-5), "-5");
    EXPECT_EQ(messageNumber(12), " 12");
}

TEST(Rounding, TiesGoToTheEvenNeighbourAndRangeIsChecked) {
    EXPECT_EQ(roundToInt32(1000.5), 1000);
    EXPECT_EQ(roundToInt32(1001.5), 1002);
    EXPECT_EQ(roundToInt16(-0.5), 0);
    EXPECT_EQ(roundToInt16(32767.0), 32767);
    EXPECT_EQ(roundToInt16(32767.5), std::nullopt);
    EXPECT_EQ(roundToInt16(-32768.0), -32768);
    EXPECT_EQ(roundToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(roundToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(roundToInt32(1e300), std::nullopt);
}
