// The statistics' figures over a register held in memory: posts for schools,
// hours and the stored values, people for age and sex.
#include <gtest/gtest.h>

#include <map>

#include "runtime/cnp.h"
#include "counts.h"
#include "statistics/figures.h"

namespace {

using statistics::Teacher;
using statstest::nonZero;

// Builds a 13-digit code: the sex-and-century digit, six birth digits, "35004", then the control
// digit computed over those 12.
std::string code(char first, const std::string& birth)
{
    std::string cnp = std::string(1, first) + birth + "35004";
    return cnp + std::to_string(runtime::cnpControlDigit(cnp));
}

Teacher post(double school, std::string cnp, std::string degree = "I")
{
    Teacher t;
    t.codsc = school;
    t.cnp = std::move(cnp);
    t.graddid = std::move(degree);
    t.nroren = 18;
    t.totalore = 18;
    return t;
}

TEST(Figures, AgeAndSexCountPeopleByTheirCodeAndTheRestCountPosts)
{
    // Against the date 2026-09-23, the man born 15/03/1980 is 46 (band 45-54). The woman, whose
    // first digit 6 puts her birth in 2000, is 26 (band 25-34).
    const std::string man = code('1', "800315"), woman = code('6', "000101");
    statistics::Register reg;
    reg.network = {{2304, "COLEGIUL A"}, {2414, "SCOALA B"}};
    reg.teachers = {post(2304, man),   post(2414, man),   post(2304, woman, "II"),
                    post(2304, "123"), post(2414, "123"), post(2414, ""),
                    post(2414, "")};
    // The people counts dedupe by code but count each empty code on its own. Over the network, the
    // codes man, woman and "123" plus the two empty codes give 5 people. Of these, "123" and the
    // two empties are the 3 invalid ones.
    const struct {
        std::optional<double> school;
        long posts, people;
        std::map<std::string, double> sex, age, degree, norm;
    } cases[] = {
        {std::nullopt, 7, 5, {{"Barbati", 1}, {"Femei", 1}, {"Cod invalid", 3}},
         {{"45-54", 1}, {"25-34", 1}, {"Cod invalid", 3}}, {{"I", 6}, {"II", 1}}, {{"Norma acoperita", 7}}},
        {2414.0, 4, 4, {{"Barbati", 1}, {"Cod invalid", 3}}, {{"45-54", 1}, {"Cod invalid", 3}}, {{"I", 4}},
         {{"Norma acoperita", 4}}},
    };
    for (const auto& c : cases) {
        const statistics::Figures f = statistics::countFigures(reg, c.school, {2026, 9, 23});
        const std::string what = c.school ? "2414" : "network";
        EXPECT_EQ(f.teachers, c.posts) << what;
        EXPECT_EQ(f.people, c.people) << what;
        EXPECT_EQ(nonZero(f.sex), c.sex) << what;
        EXPECT_EQ(nonZero(f.ageBands), c.age) << what;
        EXPECT_EQ(nonZero(f.degree), c.degree) << what;
        EXPECT_EQ(nonZero(f.againstNorm), c.norm) << what;
    }
    const statistics::Figures all = statistics::countFigures(reg, std::nullopt, {2026, 9, 23});
    // School 2304 with 3 posts comes before 2414 with 4, so this list follows the network's order,
    // not the size of each school.
    ASSERT_EQ(all.schools.size(), 2u);
    EXPECT_EQ(all.schools[0].teachers, 3);
    EXPECT_EQ(all.schools[1].teachers, 4);
}

}  // namespace
