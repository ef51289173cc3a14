// The statistics window over the demo register: its figures against a count
// made here from the table files, the choice of one school, printing a chart
// through the print job layer and saving it as PNG and PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>

#include "chart_check.h"
#include "check_fixture.h"
#include "counts.h"
#include "pdf_reader.h"
#include "statistics/frmstat.h"
#include "toolkit/chart_layout.h"
#include "toolkit/chart_numbers.h"
#include "toolkit/preview_window.h"
#include "toolkit/qtext.h"
#include "toolkit/widgets.h"

namespace {

namespace fs = std::filesystem;
using statstest::nonZero;
using statstest::RegisterTest;
using windowtest::Stored;

// Runs the statistics window over the demo register; the window is built and shown after the base
// setup and released before the base teardown.
class StatisticsWindow : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        useDemoRegister();
        frmstat.build();
        frmstat.window().Show();
    }
    void TearDown() override
    {
        frmstat.window().Release();
        RegisterTest::TearDown();
    }

    // Looks a control up by name in the window that SetUp built and showed.
    toolkit::Control control(const char* name) { return frmstat.window().control(name); }

    // Built when the fixture is constructed, before SetUp fills the register; build() in SetUp is
    // what reads the data.
    statistics::Frmstat frmstat{ws, surface};
};

// The count made here: from the live records of cadre, the code read digit by
// digit (century and sex from the first digit, then the birth date), with the
// control digit worked out apart; age and sex once per code.
struct Tally {
    long teachers = 0, people = 0;
    double hours = 0;
    std::map<std::string, double> degree, status, studies, age, sex, norm;
    // Keyed by school code; the pair holds the number of posts and the sum of TOTALORE.
    std::map<double, std::pair<long, double>> schools;
};

// Uses the weights 2,7,9,1,4,6,3,5,8,2,7,9 over the first 12 digits; a remainder of 10 maps to 1.
// For 1700315350015 the sum is 148, and 148 % 11 = 5 matches the last digit. For 1800202350031 the
// sum is 154, giving 0, so its final 1 fails.
bool codeIsValid(const std::string& cnp)
{
    if (cnp.size() != 13) return false;
    int sum = 0;
    const int weights[] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    for (int i = 0; i < 12; ++i) sum += (cnp[static_cast<std::size_t>(i)] - '0') * weights[i];
    return (sum % 11 == 10 ? 1 : sum % 11) == cnp[12] - '0';
}

Tally tally(const std::vector<Stored>& cadre, std::optional<double> school)
{
    const auto orBlank = [](const std::string& s) { return s.empty() ? std::string("(necompletat)") : s; };
    Tally t;
    std::set<std::string> seen;
    for (const Stored& r : cadre) {
        // With a school chosen, only its records count; std::nullopt counts the whole network.
        if (school && r.number("CODSC") != *school) continue;
        ++t.teachers;
        t.hours += r.number("TOTALORE");
        t.schools[r.number("CODSC")].first++;
        t.schools[r.number("CODSC")].second += r.number("TOTALORE");
        ++t.degree[orBlank(r.text("GRADDID"))];
        ++t.status[orBlank(r.text("MODINCAD"))];
        ++t.studies[orBlank(r.text("NIVELSTUD"))];
        const double over = r.number("TOTALORE") - r.number("NROREN");
        // A difference under half a cent counts as a covered norm, so rounding noise does not tip
        // a post over or under.
        ++t.norm[std::fabs(over) < 0.005 ? "Norma acoperita" : over > 0 ? "Peste norma" : "Sub norma"];
        const std::string cnp = r.text("CNP");
        // Posts and hours were counted above for every record. From here on, a repeated code is
        // skipped, while an empty code is never put in `seen`, so each empty code is its own
        // person.
        if (!cnp.empty() && !seen.insert(cnp).second) continue;
        ++t.people;
        if (!codeIsValid(cnp)) {
            ++t.age["Cod invalid"];
            ++t.sex["Cod invalid"];
        } else {
            const int first = cnp[0] - '0';
            // A first digit of 1 or 2 means the 1900s; any other digit is read as the 2000s.
            const int year = (first <= 2 ? 1900 : 2000) + std::stoi(cnp.substr(1, 2));
            const int month = std::stoi(cnp.substr(3, 2)), day = std::stoi(cnp.substr(5, 2));
            // The fixture's today: 15 March 2024.
            const int age = 2024 - year - ((month > 3 || (month == 3 && day > 15)) ? 1 : 0);
            const char* band = age < 25 ? "sub 25" : age < 35 ? "25-34" : age < 45 ? "35-44" : age < 55 ? "45-54"
                             : age < 65 ? "55-64" : "65 si peste";
            ++t.age[band];
            // An odd first digit counts as a man, an even one as a woman.
            ++t.sex[first % 2 == 1 ? "Barbati" : "Femei"];
        }
    }
    return t;
}

void expectSame(const statistics::Frmstat& w, const Tally& t)
{
    // The window's lists may carry labels with zero, so both sides are compared through nonZero,
    // while the tally only holds labels it met.
    const statistics::Figures& f = w.figures();
    EXPECT_EQ(f.teachers, t.teachers);
    EXPECT_EQ(f.people, t.people);
    EXPECT_NEAR(f.hours, t.hours, 1e-9);
    EXPECT_EQ(nonZero(f.degree), t.degree);
    EXPECT_EQ(nonZero(f.status), t.status);
    EXPECT_EQ(nonZero(f.studies), t.studies);
    EXPECT_EQ(nonZero(f.ageBands), t.age);
    EXPECT_EQ(nonZero(f.sex), t.sex);
    EXPECT_EQ(nonZero(f.againstNorm), t.norm);
    // Sizes are checked first; at() then fails the test by throwing if the window has a school the
    // tally lacks.
    ASSERT_EQ(f.schools.size(), t.schools.size());
    for (const statistics::SchoolFigure& s : f.schools) {
        EXPECT_EQ(s.teachers, t.schools.at(s.codsc).first) << s.codsc;
        EXPECT_NEAR(s.hours, t.schools.at(s.codsc).second, 1e-9) << s.codsc;
    }
    // The charts show the same figures.
    const toolkit::ChartData& degrees = w.chart(1);
    ASSERT_EQ(degrees.categories.size(), f.degree.size());
    for (std::size_t i = 0; i < f.degree.size(); ++i) {
        EXPECT_EQ(degrees.categories[i], f.degree[i].label);
        EXPECT_EQ(degrees.series.front().values[i], f.degree[i].value);
    }
}

TEST_F(StatisticsWindow, FiguresAreThoseOfACountOfTheTablesForTheNetworkAndForOneSchool)
{
    const std::vector<Stored> cadre = live("cadre");
    EXPECT_EQ(frmstat.scope(), "Toata reteaua");
    expectSame(frmstat, tally(cadre, std::nullopt));
    // The demo register holds one wrong code on purpose: counted apart.
    EXPECT_EQ(nonZero(frmstat.figures().sex).at("Cod invalid"), 1);

    // The third school of the network, chosen in the list.
    control("CboScoala").SetValue(3);
    frmstat.ALEGE();
    ASSERT_TRUE(frmstat.school());
    EXPECT_EQ(*frmstat.school(), 2524);
    // Choosing one school clears the whole-network box.
    EXPECT_FALSE(control("ChkTot").Value().logical());
    EXPECT_EQ(frmstat.scope(), "2524 GRADINITA CU PROGRAM PRELUNGIT NR. 1 VALDORA");
    expectSame(frmstat, tally(cadre, 2524.0));
    EXPECT_NE(frmstat.chart(1).title.find("2524 GRADINITA"), std::string::npos);

    // Setting the box on is enough to drop the chosen school; no ALEGE call follows.
    control("ChkTot").SetValue(true);
    EXPECT_FALSE(frmstat.school());
    expectSame(frmstat, tally(cadre, std::nullopt));
}

TEST_F(StatisticsWindow, TheFiguresUnderAChartGiveCountsAndPercentages)
{
    const statistics::Figures& f = frmstat.figures();
    double total = 0;
    // The total is summed over all sex labels, invalid codes included, as the base of each
    // percentage.
    for (const auto& c : f.sex) total += c.value;
    // In the Romanian form the charts write numbers in: "Femei: 2.301 (60,5%)".
    const std::string under = control("LbCifre6").Value().text();
    for (const auto& c : f.sex)
        EXPECT_NE(under.find(c.label + ": " + toolkit::groupedNumber(c.value, 0) + " (" +
                             toolkit::percentText(c.value, total) + ")"),
                  std::string::npos)
            << under;
    EXPECT_NE(under.find("Total: " + toolkit::groupedNumber(static_cast<double>(f.people), 0)), std::string::npos)
        << under;
    EXPECT_EQ(control("LbNumarare").Value().text(),
              "Varsta si sexul numara persoanele (un cod numeric personal o singura data); celelalte grafice numara "
              "posturile (inregistrarile).");

    // countWithPercent writes a dot and one decimal, unlike the grouped form above. 0 out of 0
    // gives 0.0%, with no division by zero.
    const struct {
        double value, total;
        const char* text;
    } cases[] = {{1, 3, "1 (33.3%)"}, {2, 3, "2 (66.7%)"}, {0, 0, "0 (0.0%)"}, {41, 41, "41 (100.0%)"}};
    for (const auto& c : cases) EXPECT_EQ(statistics::countWithPercent(c.value, c.total), c.text);
}

TEST_F(StatisticsWindow, AChartPrintsOnAPageWithItsTitleAndTheDateAndSavesAsPngAndPdf)
{
    // Pages count from 1 while chart() counts from 0, so page 2 shows the degree chart, i.e.
    // chart(1).
    control("PgStat").SetValue(2);
    const fs::path pdf = folder / "grad-tiparit.pdf";
    // The preview handler is set up before TIPSTAT, since printing opens the preview at once.
    saveThePreview(pdf);
    frmstat.TIPSTAT();
    const printtest::PdfInfo info = printtest::pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    // 842 pt is the long side of A4, so the page prints landscape.
    EXPECT_NEAR(info.widthPt, 842, 1);
    const std::string text = printtest::pdfText(pdf);
    for (const char* expected : {"INSPECTORATUL SCOLAR AL JUDETULUI VALDORA",
                                 "Cadre didactice dupa gradul didactic - Toata reteaua", "Data: 15/03/2024"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    printtest::keepForLooking(printtest::pdfFirstPagePng(pdf, 80));

    const fs::path png = folder / "grad.png";
    prompter->answerSaveFile(png);
    frmstat.SALVPNG();
    const QImage image(QString::fromStdString(png.string()));
    // The PNG width is fixed at 1200 pixels, whatever the window's size.
    EXPECT_EQ(image.width(), 1200);
    printtest::keepForLooking(png);

    const fs::path saved = folder / "grad-salvat.pdf";
    prompter->answerSaveFile(saved);
    frmstat.SALVPDF();
    const std::string savedText = printtest::pdfText(saved);
    EXPECT_NE(savedText.find("Cadre didactice dupa gradul didactic"), std::string::npos) << savedText;
    EXPECT_NE(savedText.find("Data: 15/03/2024"), std::string::npos) << savedText;
    EXPECT_NE(savedText.find("GRADUL"), std::string::npos) << "the slices' labels\n" << savedText;
}

TEST_F(StatisticsWindow, EveryChartIsReadableTeachersAndHoursOnAxesOfTheirOwnSchoolNamesWhole)
{
    for (int k = 1; k <= statistics::kCharts; ++k) {
        control("PgStat").SetValue(k);
        // Events are processed so that the chart of the newly chosen page is laid out before
        // shownChart reads it.
        QApplication::processEvents();
        const toolkit::ChartScene* scene = toolkit::shownChart(control(("Graf" + std::to_string(k)).c_str()));
        ASSERT_NE(scene, nullptr);
        charttest::expectReadable(*scene, statistics::kChartPages[k - 1]);
        EXPECT_TRUE(scene->textsOf(toolkit::ChartScene::Role::Note).empty()) << k;
    }
    const toolkit::ChartScene& schools = *toolkit::shownChart(control("Graf1"));
    charttest::expectGridAtTicks(schools);
    const auto captions = schools.textsOf(toolkit::ChartScene::Role::Caption);
    // One caption per value axis, because teachers and hours sit on axes of their own.
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0]->text, "Cadre didactice");
    EXPECT_EQ(captions[1]->text, "Ore saptamanale");
    // The schools' names whole, the most teachers first.
    const auto names = schools.textsOf(toolkit::ChartScene::Role::Category);
    ASSERT_EQ(names.size(), frmstat.figures().schools.size());
    // Starts at the largest long so the first name always passes. EXPECT_LE allows ties between
    // schools with equal counts.
    long previous = std::numeric_limits<long>::max();
    for (const auto* name : names) {
        const std::string text = toolkit::detail::fromQt(name->text);
        const auto school = std::find_if(frmstat.figures().schools.begin(), frmstat.figures().schools.end(),
                                         [&](const statistics::SchoolFigure& s) {
                                             return text == std::to_string(static_cast<long>(s.codsc)) + " " + s.name;
                                         });
        ASSERT_NE(school, frmstat.figures().schools.end()) << text;
        EXPECT_LE(school->teachers, previous) << text;
        previous = school->teachers;
    }
}

TEST(StatisticsCharts, FourHundredSchoolsShowTheTwentyLargestAndOneBarForTheOthersTheFiguresListEveryOne)
{
    statistics::Figures f;
    for (int i = 0; i < 400; ++i) {
        statistics::SchoolFigure s;
        s.codsc = 1000 + i;
        s.name = "SCOALA GIMNAZIALA NR. " + std::to_string(i + 1) + " VALDORA";
        // 37 and 90 share no factor, so the counts 1 to 90 come scattered and repeated over the
        // 400 schools.
        s.teachers = 1 + (i * 37) % 90;  // no order to them
        s.hours = static_cast<double>(s.teachers) * 18.5;
        f.teachers += s.teachers;
        f.hours += s.hours;
        f.schools.push_back(s);
    }
    const auto charts = statistics::chartsOf(f, "Toata reteaua");
    const toolkit::ChartData& schools = charts[0];
    EXPECT_EQ(schools.style, toolkit::ChartData::Style::HorizontalBars);
    // The 20 largest schools are shown, and the other 400 - 20 = 380 share one bar.
    EXPECT_EQ(schools.restLabel, "celelalte 380 de unitati");

    // As the window's control lays it out.
    const toolkit::ChartScene scene = toolkit::layOutChart(schools, QSizeF(765, 320));
    charttest::expectReadable(scene, "400 schools");
    std::vector<long> sorted;
    for (const auto& s : f.schools) sorted.push_back(s.teachers);
    // Reverse iterators sort the counts largest first, matching the bar order.
    std::sort(sorted.rbegin(), sorted.rend());
    // The sum of every school from the 21st onward, which is what the rest bar must show.
    const double rest = std::accumulate(sorted.begin() + 20, sorted.end(), 0.0);
    for (int series : {0, 1}) {
        std::vector<const toolkit::ChartScene::Bar*> bars;
        for (const auto& b : scene.bars)
            if (b.series == series) bars.push_back(&b);
        // 21 bars in each series: 20 schools plus the rest bar.
        ASSERT_EQ(bars.size(), 21u);
        // The hours series is 18.5 times the teachers, as each school's hours were set above.
        EXPECT_EQ(bars.front()->value, series == 0 ? sorted.front() : sorted.front() * 18.5);
        EXPECT_TRUE(bars.back()->rest);
        EXPECT_DOUBLE_EQ(bars.back()->value, series == 0 ? rest : rest * 18.5);
    }
    const auto names = scene.textsOf(toolkit::ChartScene::Role::Category);
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names.back()->text, "celelalte 380 de unitati");

    // The figures beside the chart list every school.
    const std::string lines = statistics::figureLines(schools);
    // The figures list every school rather than the 21 bars, so the newline count matches the 400
    // schools.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 400);
    // The last school has code 1000 + 399 = 1399 and number 400.
    EXPECT_NE(lines.find("1399 SCOALA GIMNAZIALA NR. 400 VALDORA: "), std::string::npos);
    EXPECT_NE(lines.find("Total: " + toolkit::groupedNumber(static_cast<double>(f.teachers), 0) + " cadre didactice, " +
                         toolkit::groupedNumber(f.hours, 2) + " ore"),
              std::string::npos);

    // 21 schools are all shown; "celelalte" only for more.
    f.schools.resize(21);
    // With 21 schools all are drawn: a rest bar of a single school is not made.
    EXPECT_TRUE(statistics::chartsOf(f, "Toata reteaua")[0].restLabel.empty());
    f.schools.resize(23);
    // With 23 schools the rest label names 3 units, written without the "de" used for 380.
    EXPECT_EQ(statistics::chartsOf(f, "Toata reteaua")[0].restLabel, "celelalte 3 unitati");
}

TEST_F(StatisticsWindow, APictureOfTheWindow)
{
    for (int page = 1; page <= statistics::kCharts; ++page) {
        control("PgStat").SetValue(page);
        // Events are processed so the page is drawn before the window is grabbed.
        QApplication::processEvents();
        const fs::path png = folder / ("frmstat-" + std::to_string(page) + ".png");
        grab(frmstat.window(), png);
        EXPECT_FALSE(QImage(QString::fromStdString(png.string())).isNull());
        printtest::keepForLooking(png);
    }
}

}  // namespace
