/*
 * Tests checkCnp against a fixed today: each code is either valid, with its birth date and sex, or
 * refused with its exact reason text. The table covers each first digit, leap days, counties,
 * blanks around the code, wrong control digits, impossible or future dates, and wrong lengths or
 * characters. ageOn is checked for counting whole years only.
 */
#include "runtime/cnp.h"

#include <gtest/gtest.h>

namespace {

using runtime::Date;
using runtime::Sex;

// A fixed today keeps the future-date case and the ages stable.
const Date kToday{2026, 12, 16};

struct Case {
    const char* code;
    bool valid;
    // The reason is compared for every case, so a valid code must give the empty reason.
    const char* why;  // for a refused code
    Date birth;       // for a valid code
    Sex sex;
};

class CnpRule : public ::testing::TestWithParam<Case> {};

TEST_P(CnpRule, TellsValidCodesAndWhyOthersAreNot)
{
    const Case& c = GetParam();
    const runtime::CnpCheck check = runtime::checkCnp(c.code, kToday);
    EXPECT_EQ(check.valid, c.valid) << c.code;
    EXPECT_EQ(check.why, c.why) << c.code;
    // Birth and sex are compared only for a valid code; a refused case leaves them unchecked.
    if (c.valid) {
        EXPECT_EQ(check.birth, c.birth) << c.code;
        EXPECT_EQ(check.sex, c.sex) << c.code;
    }
}

// The first digit picks sex and century, and the next six give YYMMDD, so 1800101… is a man born
// 1980-01-01. 5301010… would be born 2030-10-10, after kToday, so it is refused.
INSTANTIATE_TEST_SUITE_P(Codes, CnpRule, ::testing::Values(
    // Valid codes of each century digit.
    Case{"1800101221144", true, "", {1980, 1, 1}, Sex::Male},
    Case{"2751218130052", true, "", {1975, 12, 18}, Sex::Female},
    Case{"5000229040011", true, "", {2000, 2, 29}, Sex::Male},          // 2000 is a leap year
    Case{"6000229400125", true, "", {2000, 2, 29}, Sex::Female},
    Case{"1960229123452", true, "", {1996, 2, 29}, Sex::Male},
    Case{"1900101400081", true, "", {1990, 1, 1}, Sex::Male},          // sum modulo 11 is 10: control 1
    Case{"1800101521148", true, "", {1980, 1, 1}, Sex::Male},          // Giurgiu
    Case{"1800101701142", true, "", {1980, 1, 1}, Sex::Male},          // any county
    Case{"7600320123454", true, "", {1960, 3, 20}, Sex::Male},         // resident: century not stated
    Case{"9001010123454", true, "", {2000, 10, 10}, Sex::Unknown},     // foreigner: no sex
    Case{"  1800101221144 ", true, "", {1980, 1, 1}, Sex::Male},       // blanks around do not count
    // A wrong control digit.
    Case{"1800101221145", false, "cifra de control trebuie sa fie 4", {}, Sex::Unknown},
    Case{"1900101400080", false, "cifra de control trebuie sa fie 1", {}, Sex::Unknown},
    // Impossible dates.
    Case{"2970230123453", false, "data nasterii nu exista", {}, Sex::Unknown},
    Case{"1970229123452", false, "data nasterii nu exista", {}, Sex::Unknown},   // 1997 is not leap
    Case{"1801301221145", false, "data nasterii nu exista", {}, Sex::Unknown},
    Case{"1800100221146", false, "data nasterii nu exista", {}, Sex::Unknown},
    Case{"5301010221148", false, "data nasterii este in viitor", {}, Sex::Unknown},
    // Wrong counties and serial number.
    Case{"1800101491144", false, "codul judetului nu exista", {}, Sex::Unknown},
    Case{"1800101000149", false, "codul judetului nu exista", {}, Sex::Unknown},
    Case{"1800101120009", false, "numarul de ordine nu poate fi 000", {}, Sex::Unknown},
    // Not 13 digits.
    Case{"0800101221144", false, "prima cifra nu poate fi 0", {}, Sex::Unknown},
    Case{"18001012211A4", false, "contine si alte caractere decat cifre", {}, Sex::Unknown},
    Case{"1800 101221144", false, "contine si alte caractere decat cifre", {}, Sex::Unknown},
    Case{"180010122114", false, "are 12 cifre in loc de 13", {}, Sex::Unknown},
    Case{"18001012211440", false, "are 14 cifre in loc de 13", {}, Sex::Unknown},
    Case{"             ", false, "lipseste", {}, Sex::Unknown}));

TEST(CnpAge, CountsFullYearsUpToTheBirthday)
{
    // A year counts on the birthday itself and not the day before. A 29 February birth turns a
    // year older only on 1 March in a year without that day.
    EXPECT_EQ(runtime::ageOn({1980, 12, 16}, kToday), 46);
    EXPECT_EQ(runtime::ageOn({1980, 12, 17}, kToday), 45);
    EXPECT_EQ(runtime::ageOn({2000, 2, 29}, {2027, 2, 28}), 26);
    EXPECT_EQ(runtime::ageOn({2000, 2, 29}, {2027, 3, 1}), 27);
}

}  // namespace
