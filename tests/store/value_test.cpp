/*
 * Checks the store's value conversions: decimals and right-aligned number fields, reading the text
 * of N fields back, dates in stored and shown form, and the prefix rule for text. Most tests walk
 * a table of fixed cases and report the input that failed. One ParseNumber test also compares the
 * result bit for bit against std::from_chars, over fixed texts and 20000 random texts drawn from a
 * fixed seed so that any failing case comes back on the next run.
 */
#include "store/runtime_types.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace store;

TEST(FormatDecimal, RoundsHalfAwayFromZeroOnTheWrittenDecimal)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 2.675 and 1.005 have no exact binary form yet are expected to round up, so rounding follows
    // the written decimal text; -0.001 and -0.0 come out with no minus sign once they show as
    // zero.
    const Case cases[] = {
        {12.5, 0, "13"},     {0.125, 2, "0.13"},   {2.675, 2, "2.68"},   {-0.125, 2, "-0.13"},
        {1.005, 2, "1.01"},  {-2.5, 0, "-3"},      {9.995, 2, "10.00"},  {99.5, 0, "100"},
        {0.0, 2, "0.00"},    {-0.001, 2, "0.00"},  {7, 0, "7"},          {1e20, 0, "100000000000000000000"},
        {0.1, 3, "0.100"},   {123.456, 1, "123.5"}, {-0.0, 1, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDecimal(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
}

TEST(FormatNumberField, RightAlignsAndRefusesWhatDoesNotFit)
{
    // The width counts the sign and the point: " 12.50" fills 6 places, while 1234.5 would need
    // "1234.50", 7 places, and is refused.
    EXPECT_EQ(formatNumberField(12.5, 6, 2), std::optional<std::string>(" 12.50"));
    EXPECT_EQ(formatNumberField(-3, 4, 0), std::optional<std::string>("  -3"));
    EXPECT_EQ(formatNumberField(123.45, 6, 2), std::optional<std::string>("123.45"));
    EXPECT_EQ(formatNumberField(1234.5, 6, 2), std::nullopt);
    EXPECT_EQ(formatNumberField(99.995, 5, 2), std::nullopt);  // rounds to 100.00
    // Infinity and NaN have no field text and are refused like an overflow.
    EXPECT_EQ(formatNumberField(std::numeric_limits<double>::infinity(), 10, 0), std::nullopt);
    EXPECT_EQ(formatNumberField(std::nan(""), 10, 0), std::nullopt);
}

TEST(ParseNumber, ReadsFieldTextBlankAsZero)
{
    EXPECT_EQ(parseNumber("  12.50"), 12.5);
    EXPECT_EQ(parseNumber("   -3"), -3);
    // Text that is all blanks or all asterisks reads as 0.
    EXPECT_EQ(parseNumber("      "), 0);
    EXPECT_EQ(parseNumber("******"), 0);
    EXPECT_EQ(parseNumber(" +4"), 4);
}

// What other programs leave in N fields, read as the store has always read it:
// a plain number exactly, anything else as far as it reads as a number, and
// nothing readable as 0.
TEST(ParseNumber, ReadsEveryStoredForm)
{
    struct Case {
        std::string_view text;
        double value;
    };
    using namespace std::string_view_literals;
    // Traced cases: "+-5" gives -5, "12 34" stops at the space giving 12, "1,5" stops at the comma
    // giving 1, "1e999" is out of range and gives 0, a leading tab gives 0 though leading spaces
    // are skipped, and "5-" ignores the trailing sign.
    const Case cases[] = {
        {"      "sv, 0},       {""sv, 0},           {"  12.50"sv, 12.5},  {"-.5"sv, -0.5},
        {"  1."sv, 1},         {"."sv, 0},          {"-"sv, 0},           {"  -"sv, 0},
        {"******"sv, 0},       {"***.**"sv, 0},     {" +4"sv, 4},         {"+-5"sv, -5},
        {"12\0\0"sv, 12},      {"\0\0"sv, 0},       {"1.2.3"sv, 1.2},     {"12 34"sv, 12},
        {"1e3"sv, 1000},       {"1,5"sv, 1},        {" 0.00"sv, 0},       {"007"sv, 7},
        {"   -12.345"sv, -12.345}, {"1e999"sv, 0}, {"123456789012345"sv, 123456789012345.0},
        {"1234567890123456"sv, 1234567890123456.0}, {"12345678901234567890"sv, 12345678901234567890.0},
        {"- 5"sv, 0},          {"5-"sv, 5},         {"\t5"sv, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
    // EXPECT_EQ treats -0 and 0 as equal, so the sign of a read zero is checked apart: a minus
    // before zero digits gives negative zero.
    EXPECT_TRUE(std::signbit(parseNumber("  -0")));
    EXPECT_TRUE(std::signbit(parseNumber("-0.00")));
    EXPECT_FALSE(std::signbit(parseNumber("  0.00")));
}

TEST(ParseNumber, AgreesWithAFullDecimalReaderToTheLastBit)
{
    // from_chars leaves value untouched when nothing parses, so the reference reader also answers
    // 0 for unreadable text.
    const auto fullReader = [](std::string_view text) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    const char* const texts[] = {"0.1", "0.3", "2.675", "-0.125", "123456789012345", "1234567890123456",
                                 "99.99", "0.000000000000001", "-0", ".5", "5.", "8589934592.75"};
    for (const char* text : texts)
        EXPECT_EQ(parseNumber(text), fullReader(text)) << text;

    // Seed 7 is fixed so the 20000 texts are the same on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Widths of 1 to 15 digits with 0 to 3 decimals, within what a double holds exactly as a
        // decimal reading.
        const int width = 1 + static_cast<int>(random() % 15);
        const int decimals = static_cast<int>(random() % 4);
        // Two numbers joined give enough digits to cut to the width; a point goes in only when
        // digits stay before it, so "12345" with 2 decimals becomes "123.45" and a text no longer
        // than its decimals stays whole.
        std::string text = std::to_string(random() % 1000000000) + std::to_string(random() % 1000000);
        text = text.substr(0, static_cast<std::size_t>(width));
        if (decimals > 0 && static_cast<int>(text.size()) > decimals)
            text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
        // About half the texts become negative, so the sign path is compared too.
        if (random() % 2)
            text.insert(0, "-");
        EXPECT_EQ(parseNumber(text), fullReader(text)) << text;
    }
}

TEST(Dates, StoredFormShownFormAndBack)
{
    // An empty Date is stored as eight spaces and reads back empty.
    EXPECT_EQ(dateToStored(Date{2026, 3, 9}), "20260309");
    EXPECT_EQ(dateToStored(Date{}), "        ");
    // 29 February is accepted in 2024 and refused in 2023, which reads back as an empty date.
    EXPECT_EQ(dateFromStored("20240229"), (Date{2024, 2, 29}));
    EXPECT_TRUE(dateFromStored("        ").empty());
    EXPECT_TRUE(dateFromStored("20230229").empty());
    EXPECT_TRUE(dateFromStored("2023AB01").empty());

    EXPECT_EQ(formatDate(Date{2026, 3, 9}, "dd/mm/yyyy"), "09/03/2026");
    EXPECT_EQ(formatDate(Date{2026, 3, 9}, "mm/dd/yy"), "03/09/26");
    EXPECT_EQ(formatDate(Date{}, "dd/mm/yyyy"), "  /  /    ");

    EXPECT_EQ(parseDate("09/03/2026", "dd/mm/yyyy"), (Date{2026, 3, 9}));
    // Single-digit day and month are accepted for a two-place picture.
    EXPECT_EQ(parseDate("9/3/2026", "dd/mm/yyyy"), (Date{2026, 3, 9}));
    EXPECT_EQ(parseDate("03/09/26", "mm/dd/yy"), (Date{2026, 3, 9}));
    // With a two-digit year, 26 reads as 2026 and 86 as 1986.
    EXPECT_EQ(parseDate("03/09/86", "mm/dd/yy"), (Date{1986, 3, 9}));
    EXPECT_TRUE(parseDate("  /  /    ", "dd/mm/yyyy").empty());
    EXPECT_TRUE(parseDate("31/02/2026", "dd/mm/yyyy").empty());
    EXPECT_TRUE(parseDate("garbage", "dd/mm/yyyy").empty());
}

TEST(TextComparison, PrefixRuleWithExactOff)
{
    // Equal when the first text starts with the second; an empty second text matches anything, and
    // case counts.
    EXPECT_TRUE(textEqualsPrefix("POPESCU ION", "POP"));
    EXPECT_FALSE(textEqualsPrefix("POP", "POPESCU"));
    EXPECT_TRUE(textEqualsPrefix("ANY", ""));
    EXPECT_FALSE(textEqualsPrefix("pop", "POP"));
}
