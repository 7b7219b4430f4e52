/*
 * Checks that ConvertWholeField accepts a field exactly when sscanf's "%lf" converts it and
 * consumes every character, and that an accepted field then gives the very bits sscanf gives. A
 * fixed list covers signs, partial exponents, hexadecimal forms, NaN and infinity spellings,
 * overflow, underflow and rounding boundaries. A seeded generator adds 20000 random decimal
 * fields. HasOnlyNumberChars is checked separately on a few strings.
 */
#include "core/io/NumberField.h"
#include "support/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace vantrel {
namespace {

// What "%lf" makes of the field, and how many characters it uses; -1 when nothing converts.
int Scanf(const std::string& field, const char* format, double& value) {
    // Stays -1 when the %n is never reached.
    int used = -1;
    // sscanf returns the count of conversions, which %n does not add to; an empty field gives EOF,
    // so only 1 means a number was read.
    if (std::sscanf(field.c_str(), format, &value, &used) != 1) return -1;
    return used;
}

void ExpectAsScanf(const std::string& field) {
    NumberScratch scratch;
    double scanned = 0.0;
    const int used = Scanf(field, "%lf%n", scanned);
    // Any start value works: whole is compared only when the conversion succeeds.
    double whole = -7.0;
    const bool converted = ConvertWholeField(field, whole, scratch);
    // "%lf" skips leading white space, so " 1" uses both characters and must be accepted, while "1
    // " uses 1 of 2 and must be refused.
    EXPECT_EQ(used >= 0 && used == static_cast<int>(field.size()), converted) << '"' << field << '"';
    if (converted) {
        // Compares bits, so a zero's sign and a NaN's payload must match too.
        EXPECT_TRUE(test::SameBits(scanned, whole)) << field;
    }
}

TEST(NumberField, AgreesWithScanfOnOddFields) {
    for (const char* field : {"0",
                              "-0",
                              "1",
                              "+1",
                              "-1.5",
                              ".5",
                              "5.",
                              "-.5e3",
                              "1e",
                              "1e+",
                              "1E-",
                              "1e5",
                              "1e-5",
                              "+-1",
                              "-+1",
                              "--1",
                              "1-2",
                              "1.2.3",
                              "e5",
                              "e",
                              ".",
                              "-",
                              "+",
                              "0x",
                              "0x1p3",
                              "0X1P-2",
                              "0x1p",
                              "0x.8",
                              "nan",
                              "-nan",
                              "NaN",
                              "nan(1)",
                              "inf",
                              "-Infinity",
                              "infinity",
                              "infin",
                              "1e309",
                              "-1e309",
                              "1e-400",
                              "4.9e-324",
                              "2.4e-324",
                              "2.5e-324",
                              "1.7976931348623157e308",
                              "1.7976931348623158e308",
                              "3.4028235e38",
                              "3.4028236e38",
                              "1e39",
                              "1e-46",
                              "16777217",
                              "0.1",
                              "9007199254740993",
                              "00000000000000000000000000001.5",
                              "1x",
                              "x1",
                              "1 ",
                              " 1",
                              ""}) {
        ExpectAsScanf(field);
    }
}

TEST(NumberField, AgreesWithScanfOnRandomDecimals) {
    // A fixed seed gives the same fields on every run.
    std::mt19937_64 random(20261217);
    // coin is 0 one time in four; exponents from -330 to 330 reach past the double range at both
    // ends.
    std::uniform_int_distribution<int> digit(0, 9), length(1, 25), exponent(-330, 330), coin(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string field = coin(random) == 0 ? "-" : "";
        const int digits = length(random);
        // -1 places no decimal point; otherwise the point goes before digit number point.
        const int point = coin(random) == 0 ? -1 : std::uniform_int_distribution<int>(0, digits)(random);
        for (int d = 0; d < digits; ++d) {
            if (d == point) field += '.';
            field += static_cast<char>('0' + digit(random));
        }
        // Three fields in four get an exponent.
        if (coin(random) != 0) field += "e" + std::to_string(exponent(random));
        ExpectAsScanf(field);
    }
}

TEST(NumberField, OnlyNumberChars) {
    // Signs, point, exponent letters and digits are accepted; a comma, the letters of "nan" and a
    // space are not.
    EXPECT_TRUE(HasOnlyNumberChars("+-.eE0123456789"));
    EXPECT_FALSE(HasOnlyNumberChars("1,5"));
    EXPECT_FALSE(HasOnlyNumberChars("nan"));
    EXPECT_FALSE(HasOnlyNumberChars("1 2"));
}

}  // namespace
}  // namespace vantrel
