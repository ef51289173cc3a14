/*
 * Checks a typed CNP in a fixed order and stops at the first fault. The order is: trimmed,
 * non-empty, digits only, 13 long, then the first digit, the birth date, the date not in the
 * future, the county, the serial and last the control digit. Each failure comes back through
 * refused with a Romanian reason. A passing code also yields its birth date and sex.
 * cnpControlDigit and ageOn also stand alone for callers.
 */
#include "runtime/cnp.h"

#include <array>

#include "runtime/text.h"

namespace runtime {

namespace {

constexpr std::array<int, 12> kWeights = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};

// Assumes the byte is a digit; checkCnp checks every byte first.
int digit(std::string_view code, std::size_t at) { return code[at] - '0'; }

int twoDigits(std::string_view code, std::size_t at) { return digit(code, at) * 10 + digit(code, at + 1); }

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// The counties 01 to 40, the sectors of Bucharest 41 to 48 (7 and 8 as they
// once were), Calarasi 51, Giurgiu 52, and 70, given where the place of
// residence does not decide.
bool knownCounty(int county)
{
    return (county >= 1 && county <= 48) || county == 51 || county == 52 || county == 70;
}

bool earlier(Date a, Date b)
{
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

CnpCheck refused(std::string why)
{
    CnpCheck check;
    check.why = std::move(why);
    return check;
}

}  // namespace

int cnpControlDigit(std::string_view code)
{
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i) sum += digit(code, i) * kWeights[i];
    const int rest = sum % 11;
    // A weighted sum of 230 leaves 10 modulo 11, which counts as 1.
    return rest == 10 ? 1 : rest;
}

CnpCheck checkCnp(std::string_view typed, Date today)
{
    const std::string_view code = trimmed(typed);
    if (code.empty()) return refused("lipseste");
    // Digits are checked before the length, so "12a" reports stray characters rather than a wrong
    // count.
    for (const char c : code)
        if (c < '0' || c > '9') return refused("contine si alte caractere decat cifre");
    if (code.size() != 13) return refused("are " + std::to_string(code.size()) + " cifre in loc de 13");

    const int first = digit(code, 0);
    int century = 0;
    Sex sex = Sex::Unknown;
    switch (first) {
    case 1: case 2: century = 1900; break;
    case 3: case 4: century = 1800; break;
    case 5: case 6: century = 2000; break;
    // Residents and foreigners: the code does not say the century; the
    // nearest one that puts the birth date in the past is taken.
    case 7: case 8: case 9: century = 0; break;
    // Every byte is already a digit, so only 0 reaches this case.
    default: return refused("prima cifra nu poate fi 0");
    }
    // A first digit of 9 leaves the sex Unknown; among the others an odd digit is male and an even
    // one female.
    if (first != 9) sex = first % 2 == 1 ? Sex::Male : Sex::Female;

    const int yy = twoDigits(code, 1), month = twoDigits(code, 3), day = twoDigits(code, 5);
    // With yy 30, the year 2030 is taken when it is not after today's year, else 1930. An empty
    // today has year 0, so it always gives 1900.
    if (century == 0) century = (2000 + yy <= today.year) ? 2000 : 1900;
    const Date birth{century + yy, month, day};
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(birth.year, month))
        return refused("data nasterii nu exista");
    // An empty today skips the future check.
    if (!today.empty() && earlier(today, birth)) return refused("data nasterii este in viitor");
    if (!knownCounty(twoDigits(code, 7))) return refused("codul judetului nu exista");
    if (code.substr(9, 3) == "000") return refused("numarul de ordine nu poate fi 000");
    const int control = cnpControlDigit(code);
    if (digit(code, 12) != control)
        return refused("cifra de control trebuie sa fie " + std::to_string(control));

    CnpCheck check;
    check.valid = true;
    check.birth = birth;
    check.sex = sex;
    return check;
}

// Someone born on month 5 day 20 is 13, not 14, on month 5 day 19 fourteen years later.
int ageOn(Date birth, Date on)
{
    int age = on.year - birth.year;
    if (on.month < birth.month || (on.month == birth.month && on.day < birth.day)) --age;
    return age;
}

}  // namespace runtime
