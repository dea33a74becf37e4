/*
 * Checks the number text functions. formatFixed rounds to a given count of decimals, formatGeneral
 * gives up to fifteen significant digits without trailing zeros, and parseDouble and parseInt32
 * accept only whole decimal text. parseDouble is compared bit for bit with std::from_chars over
 * fixed texts and 20000 random ones. formatGeneral and appendGeneral are compared with
 * std::to_chars at precision 15 over 200000 random values. A comma-decimal locale is set to show
 * that both output and input still use a point.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace merilon {
namespace {

TEST(FormatFixed, RoundsFifteenDigitsHalfAwayFromZero) {
  // The binary values of these lie just below the half; the program's forms round them up.
  EXPECT_EQ(formatFixed(112.345, 2), "112.35");
  // 0.125 is exact in binary yet still rounds up: halves go away from zero, not to even.
  EXPECT_EQ(formatFixed(0.125, 2), "0.13");
  EXPECT_EQ(formatFixed(2.675, 2), "2.68");
  EXPECT_EQ(formatFixed(-2.675, 2), "-2.68");
  EXPECT_EQ(formatFixed(1.0005, 3), "1.001");
  // Rounding can carry into a new digit: 9.995 becomes 10.00, and 999.9996 becomes 1000.000.
  EXPECT_EQ(formatFixed(9.995, 2), "10.00");
  EXPECT_EQ(formatFixed(999.9996, 3), "1000.000");
  EXPECT_EQ(formatFixed(5, 2), "5.00");
  EXPECT_EQ(formatFixed(-99999999, 2), "-99999999.00");
  EXPECT_EQ(formatFixed(7452101.23, 2), "7452101.23");
  EXPECT_EQ(formatFixed(5602345.5, 2), "5602345.50");
  EXPECT_EQ(formatFixed(0.00123, 2), "0.00");
  EXPECT_EQ(formatFixed(0.00523, 2), "0.01");
  // A negative value that rounds to zero is written without a minus sign.
  EXPECT_EQ(formatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(formatFixed(0, 0), "0");
  // With zero decimals no point is written, and 2.5 rounds up to 3.
  EXPECT_EQ(formatFixed(2.5, 0), "3");
  EXPECT_EQ(formatFixed(123456.789, 1), "123456.8");
  // Large values are written out in full, never in exponent form.
  EXPECT_EQ(formatFixed(1e20, 2), "100000000000000000000.00");
  EXPECT_EQ(formatFixed(1.5, 6), "1.500000");
}

TEST(FormatGeneral, FifteenSignificantDigitsWithoutTrailingZeros) {
  EXPECT_EQ(formatGeneral(5432.1), "5432.1");
  EXPECT_EQ(formatGeneral(100.0), "100");
  EXPECT_EQ(formatGeneral(-99999999.0), "-99999999");
  EXPECT_EQ(formatGeneral(0.125), "0.125");
  EXPECT_EQ(formatGeneral(112.345), "112.345");
  // 0.1 + 0.2 is 0.30000000000000004; at fifteen significant digits it prints as 0.3.
  EXPECT_EQ(formatGeneral(0.1 + 0.2), "0.3");
  EXPECT_EQ(formatGeneral(7452101.23), "7452101.23");
  EXPECT_EQ(formatGeneral(0), "0");
  EXPECT_EQ(formatGeneral(0.00001), "0.00001");
  // Below 10^-4 the exponent form is used, with a capital E and an unpadded exponent, as 1E15
  // shows at the upper end.
  EXPECT_EQ(formatGeneral(0.0000015), "1.5E-6");
  EXPECT_EQ(formatGeneral(1e15), "1E15");
  // Fifteen nines still fit in fifteen digits, so no exponent is used.
  EXPECT_EQ(formatGeneral(999999999999999.0), "999999999999999");
  EXPECT_EQ(formatGeneral(-1234567.125), "-1234567.125");
}

TEST(ParseNumbers, AcceptOnlyWholeDecimalText) {
  EXPECT_EQ(parseDouble(" 1.5 "), 1.5);
  EXPECT_EQ(parseDouble("-2e3"), -2000.0);
  EXPECT_EQ(parseDouble("+7"), 7.0);
  EXPECT_EQ(parseDouble(".5"), 0.5);
  // A comma is never taken as a decimal separator.
  EXPECT_FALSE(parseDouble("1,5"));
  EXPECT_FALSE(parseDouble("1 000"));
  EXPECT_FALSE(parseDouble(""));
  EXPECT_FALSE(parseDouble("   "));
  EXPECT_FALSE(parseDouble("X"));
  // nan, inf and the out-of-range 1e999 are refused, so only finite values come back.
  EXPECT_FALSE(parseDouble("nan"));
  EXPECT_FALSE(parseDouble("inf"));
  EXPECT_FALSE(parseDouble("1e999"));
  EXPECT_EQ(parseInt32(" 12 "), 12);
  EXPECT_EQ(parseInt32("-7"), -7);
  EXPECT_FALSE(parseInt32("12.5"));
  EXPECT_FALSE(parseInt32("a"));
  // A value beyond the 32-bit range is refused rather than wrapped.
  EXPECT_FALSE(parseInt32("99999999999"));
}

// Plain decimals take a shorter way than from_chars; the value must be the same bits, at 15
// digits (the longest the shorter way takes) and 16 (the first it leaves to from_chars).
TEST(ParseNumbers, PlainDecimalsReadAsFromCharsReadsThem) {
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "0.1",
                                    "-0.3",
                                    "007.50",
                                    "123456789012345",
                                    "1234567890123456",
                                    "99999999.999999",
                                    "0.000000000000001",
                                    "5602345.678",
                                    "1.",
                                    "-.5",
                                    "1..2",
                                    "1.2.3"};
  std::mt19937_64 rng(11);
  for (int k = 0; k < 20000; ++k) {
    // Random numbers below 10^15, so at most fifteen digits. A point is inserted at a random
    // place, or left out when that place would be either end.
    std::string digits = std::to_string(rng() % 1'000'000'000'000'000ULL);
    const std::size_t point = rng() % (digits.size() + 1);
    if (point < digits.size() && point > 0) digits.insert(point, ".");
    texts.push_back((rng() % 2 ? "-" : "") + digits);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    double expected = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), expected);
    // A text is valid only if from_chars consumes all of it without error; "1..2", for example,
    // stops at its second point and must be refused.
    const bool whole = res.ec == std::errc() && res.ptr == text.data() + text.size();
    const auto got = parseDouble(text);
    ASSERT_EQ(got.has_value(), whole);
    if (got) {
      // The sign bit is checked on its own because -0 and 0 compare equal.
      EXPECT_EQ(std::signbit(*got), std::signbit(expected));
      EXPECT_EQ(*got, expected);
    }
  }
}

TEST(NumberText, IgnoresACommaDecimalLocale) {
  // Both common spellings of each locale name are tried.
  const char* locales[] = {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8"};
  const char* set = nullptr;
  for (const char* l : locales) {
    if ((set = std::setlocale(LC_ALL, l)) != nullptr) break;
  }
  if (!set) GTEST_SKIP() << "no comma-decimal locale installed";
  EXPECT_EQ(formatFixed(1234.5, 2), "1234.50");
  EXPECT_EQ(formatGeneral(0.25), "0.25");
  EXPECT_EQ(parseDouble("3.75"), 3.75);
  EXPECT_FALSE(parseDouble("3,75"));
  // The C locale is restored so later tests run with it. A failed EXPECT above still reaches this
  // line.
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace merilon

namespace merilon {
namespace {

// The general form against the C library's "%.15g" where the two agree on the notation
// (10^-4 ≤ |v| < 10^15): survey values, whole values and values of 16 and 17 digits.
TEST(NumberText, GeneralFormIsTheValueToFifteenDigits) {
  std::mt19937_64 rng(15);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-4, 14);
  for (int n = 0; n < 200000; ++n) {
    // A mantissa in [1, 10) scaled by 10^-4 to 10^14. Two out of three values are rounded to two
    // or three decimals, and odd draws are negated.
    double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    if (n % 3 == 0) v = std::nearbyint(v * 100) / 100;    // a rounded coordinate
    if (n % 3 == 1) v = std::nearbyint(v * 1000) / 1000;  // a rounded height
    if (n % 2 == 1) v = -v;
    // Outside this range the two exponent forms differ ("1E15" against "1e+15"). The upper bound
    // stops just below values that round to 10^15 at fifteen digits.
    if (std::fabs(v) < 1e-4 || std::fabs(v) >= 9.99999999999999e14) continue;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    ASSERT_EQ(formatGeneral(v), std::string(buf, r.ptr)) << n;
    std::string appended;
    // Appending to an empty string must give the same text as formatGeneral.
    appendGeneral(appended, v);
    ASSERT_EQ(appended, std::string(buf, r.ptr)) << n;
  }
}

}  // namespace
}  // namespace merilon
