/*
 * Checks the toolkit's number texts. numberValue reads the leading decimal number of a string.
 * labelNumber writes a double with no blank and no exponent, and messageNumber writes it with one
 * sign character. roundToInt16 and roundToInt32 round ties to the even neighbour and give nullopt
 * out of range. The round-trip test ties labelNumber to numberValue: each label text must read
 * back as its exact double.
 */
#include "toolkit/numbers.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NumberValue, ReadsTheLeadingDecimalNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1000", 1000}, {"  250 ", 250}, {"-40", -40},       {"12.5", 12.5},
        {"", 0},        {"abc", 0},      {"7x", 7},          {" 0 12", 0},
        {".5", 0.5},    {"-", 0},        {"1000.5", 1000.5},
    };
    // Leading blanks are skipped and reading stops at the first character that can't continue the
    // number, so "7x" gives 7 and " 0 12" gives 0; text with no number, such as "" or "-", gives
    // 0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numberValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(NumberTexts, LabelsHaveNoBlankAndMessagesOneSignCharacter) {
    EXPECT_EQ(labelNumber(1000), "1000");
    EXPECT_EQ(labelNumber(-5), "-5");
    EXPECT_EQ(labelNumber(0), "0");
    EXPECT_EQ(labelNumber(-0.0), "0");
    EXPECT_EQ(labelNumber(1234.5), "1234.5");
    // A non-negative number gets a blank where a negative one has its minus sign.
    EXPECT_EQ(messageNumber(1000), " 1000");
    EXPECT_EQ(messageNumber(-5), "-5");
    EXPECT_EQ(messageNumber(12), " 12");
}

// Whatever a label shows reads back as the very double it was written from: every digit of a
// whole number, past 2^53 as well, and a fraction in decimal notation, never with an exponent.
TEST(NumberTexts, LabelNumbersReadBackAsTheirVeryValue) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {9007199254740992.0, "9007199254740992"}, // 2^53
        {9007199254740994.0, "9007199254740994"},
        {999999999999999488.0 + 1000, "1000000000000000512"},
        {1e30, "1000000000000000019884624838656"},
        {0.00001, "0.00001"},
        {1000000000000010.5, "1000000000000010.5"},
        {0.1, "0.1"},
        {-12.25, "-12.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(labelNumber(c.value), c.text);
        EXPECT_EQ(numberValue(labelNumber(c.value)), c.value) << c.text;
    }
    for (const double value :
         {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
          std::numeric_limits<double>::denorm_min(), 1.0 / 3.0}) {
        const QString text = labelNumber(value);
        EXPECT_FALSE(text.contains(u'e')) << text.toStdString();
        EXPECT_EQ(numberValue(text), value) << text.toStdString();
    }
}

TEST(Rounding, TiesGoToTheEvenNeighbourAndRangeIsChecked) {
    EXPECT_EQ(roundToInt32(1000.5), 1000);
    EXPECT_EQ(roundToInt32(1001.5), 1002);
    EXPECT_EQ(roundToInt16(-0.5), 0);
    EXPECT_EQ(roundToInt16(32767.0), 32767);
    // 32767.5 ties to 32768, one past the int16 maximum, so no value comes back.
    EXPECT_EQ(roundToInt16(32767.5), std::nullopt);
    EXPECT_EQ(roundToInt16(-32768.0), -32768);
    EXPECT_EQ(roundToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(roundToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(roundToInt32(1e300), std::nullopt);
}
