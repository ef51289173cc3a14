// Counts with their nouns as Romanian says them.
#include "runtime/counted.h"

#include <gtest/gtest.h>

namespace {

using runtime::counted;
namespace nouns = runtime::nouns;

TEST(Counted, NumbersAgreeWithTheirNouns)
{
    // "de" appears when n is at least 20 and n mod 100 is 0 or at least 20. So 100 and 1000 take
    // it, 101–119 and 1001 do not, and 1 takes the singular noun.
    const struct {
        long long n;
        const char* scoli;
        const char* cadre;
    } cases[] = {
        {0, "0 scoli", "0 cadre"},
        {1, "1 scoala", "1 cadru"},
        {2, "2 scoli", "2 cadre"},
        {19, "19 scoli", "19 cadre"},
        {20, "20 de scoli", "20 de cadre"},
        {99, "99 de scoli", "99 de cadre"},
        {100, "100 de scoli", "100 de cadre"},
        {101, "101 scoli", "101 cadre"},
        {119, "119 scoli", "119 cadre"},
        {120, "120 de scoli", "120 de cadre"},
        {1000, "1000 de scoli", "1000 de cadre"},
        {1001, "1001 scoli", "1001 cadre"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(counted(c.n, nouns::kScoli), c.scoli);
        EXPECT_EQ(counted(c.n, nouns::kCadre), c.cadre);
    }
    EXPECT_EQ(counted(1, nouns::kDiscipline), "1 disciplina");
    EXPECT_EQ(counted(45, nouns::kPagini), "45 de pagini");
    // nounAfter returns only the noun part; 380 mod 100 is 80, so "de" is kept.
    EXPECT_EQ(runtime::nounAfter(380, nouns::kUnitati), "de unitati");
}

}  // namespace
