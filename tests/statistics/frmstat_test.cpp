// The statistics window over the demo register: its figures against a count
// made here from the table files, the choice of one school, printing a chart
// through the print job layer and saving it as PNG and PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <map>
#include <set>

#include "check_fixture.h"
#include "pdf_reader.h"
#include "statistics/frmstat.h"
#include "toolkit/preview_window.h"
#include "toolkit/widgets.h"

namespace {

namespace fs = std::filesystem;
using statstest::RegisterTest;
using windowtest::Stored;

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

    toolkit::Control control(const char* name) { return frmstat.window().control(name); }

    statistics::Frmstat frmstat{ws, surface};
};

// The count made here: from the live records of cadre, the code read digit by
// digit (century and sex from the first digit, then the birth date), with the
// control digit worked out apart; age and sex once per code.
struct Tally {
    long teachers = 0, people = 0;
    double hours = 0;
    std::map<std::string, double> degree, status, studies, age, sex, norm;
    std::map<double, std::pair<long, double>> schools;
};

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
        if (school && r.number("CODSC") != *school) continue;
        ++t.teachers;
        t.hours += r.number("TOTALORE");
        t.schools[r.number("CODSC")].first++;
        t.schools[r.number("CODSC")].second += r.number("TOTALORE");
        ++t.degree[orBlank(r.text("GRADDID"))];
        ++t.status[orBlank(r.text("MODINCAD"))];
        ++t.studies[orBlank(r.text("NIVELSTUD"))];
        const double over = r.number("TOTALORE") - r.number("NROREN");
        ++t.norm[std::fabs(over) < 0.005 ? "Norma acoperita" : over > 0 ? "Peste norma" : "Sub norma"];
        const std::string cnp = r.text("CNP");
        if (!cnp.empty() && !seen.insert(cnp).second) continue;
        ++t.people;
        if (!codeIsValid(cnp)) {
            ++t.age["Cod invalid"];
            ++t.sex["Cod invalid"];
        } else {
            const int first = cnp[0] - '0';
            const int year = (first <= 2 ? 1900 : 2000) + std::stoi(cnp.substr(1, 2));
            const int month = std::stoi(cnp.substr(3, 2)), day = std::stoi(cnp.substr(5, 2));
            // The fixture's today: 15 March 2024.
            const int age = 2024 - year - ((month > 3 || (month == 3 && day > 15)) ? 1 : 0);
            const char* band = age < 25 ? "sub 25" : age < 35 ? "25-34" : age < 45 ? "35-44" : age < 55 ? "45-54"
                             : age < 65 ? "55-64" : "65 si peste";
            ++t.age[band];
            ++t.sex[first % 2 == 1 ? "Barbati" : "Femei"];
        }
    }
    return t;
}

std::map<std::string, double> nonZero(const std::vector<statistics::Count>& counts)
{
    std::map<std::string, double> m;
    for (const auto& c : counts)
        if (c.value != 0) m[c.label] = c.value;
    return m;
}

void expectSame(const statistics::Frmstat& w, const Tally& t)
{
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
    EXPECT_FALSE(control("ChkTot").Value().logical());
    EXPECT_EQ(frmstat.scope(), "2524 GRADINITA CU PROGRAM PRELUNGIT NR. 1 VALDORA");
    expectSame(frmstat, tally(cadre, 2524.0));
    EXPECT_NE(frmstat.chart(1).title.find("2524 GRADINITA"), std::string::npos);

    control("ChkTot").SetValue(true);
    EXPECT_FALSE(frmstat.school());
    expectSame(frmstat, tally(cadre, std::nullopt));
}

TEST_F(StatisticsWindow, TheFiguresUnderAChartGiveCountsAndPercentages)
{
    const statistics::Figures& f = frmstat.figures();
    double total = 0;
    for (const auto& c : f.sex) total += c.value;
    const std::string under = control("LbCifre6").Value().text();
    for (const auto& c : f.sex)
        EXPECT_NE(under.find(c.label + ": " + statistics::countWithPercent(c.value, total)), std::string::npos)
            << under;
    EXPECT_NE(under.find("Total: " + std::to_string(f.people)), std::string::npos) << under;
    EXPECT_EQ(control("LbNumarare").Value().text(),
              "Varsta si sexul numara persoanele (un cod numeric personal o singura data); celelalte grafice numara "
              "posturile (inregistrarile).");

    const struct {
        double value, total;
        const char* text;
    } cases[] = {{1, 3, "1 (33.3%)"}, {2, 3, "2 (66.7%)"}, {0, 0, "0 (0.0%)"}, {41, 41, "41 (100.0%)"}};
    for (const auto& c : cases) EXPECT_EQ(statistics::countWithPercent(c.value, c.total), c.text);
}

TEST_F(StatisticsWindow, AChartPrintsOnAPageWithItsTitleAndTheDateAndSavesAsPngAndPdf)
{
    control("PgStat").SetValue(2);
    const fs::path pdf = folder / "grad.pdf";
    saveThePreview(pdf);
    frmstat.TIPSTAT();
    const printtest::PdfInfo info = printtest::pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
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

TEST_F(StatisticsWindow, APictureOfTheWindow)
{
    for (int page : {1, 2}) {
        control("PgStat").SetValue(page);
        QApplication::processEvents();
        const fs::path png = folder / ("frmstat-" + std::to_string(page) + ".png");
        grab(frmstat.window(), png);
        EXPECT_FALSE(QImage(QString::fromStdString(png.string())).isNull());
        printtest::keepForLooking(png);
    }
}

}  // namespace
