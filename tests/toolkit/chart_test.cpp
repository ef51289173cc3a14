// The charts drawn by the toolkit: the value axes' round ticks, numbers in
// the Romanian form, the largest bars and the rest, and charts laid out at
// the sizes the program draws them (the statistics window's control, a
// picture, a PDF page) checked for what makes a chart unreadable: texts on top
// of each other or cut, labels on the pie, grid lines away from their labels.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <cmath>
#include <numeric>

#include "chart_check.h"
#include "fixture.h"
#include "pdf_reader.h"
#include "toolkit/chart.h"
#include "toolkit/chart_fold.h"
#include "toolkit/chart_layout.h"
#include "toolkit/chart_numbers.h"
#include "toolkit/chart_ticks.h"
#include "toolkit/qtext.h"

namespace {

using namespace toolkit;
using Role = ChartScene::Role;
using charttest::expectGridAtTicks;
using charttest::expectReadable;
namespace fs = std::filesystem;

TEST(ChartTicks, RangesGiveRoundTicks)
{
    // `decimals` is the count of decimals needed to write every tick, e.g. 1 for 7.5 and 2 for
    // 0.25.
    const struct {
        double low, high;
        int maxIntervals;
        bool whole;
        std::vector<double> ticks;
        int decimals;
    } cases[] = {
        {0, 7, 10, true, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
        {0, 17, 5, true, {0, 5, 10, 15, 20}, 0},
        {0, 130000, 5, true, {0, 50000, 100000, 150000}, 0},
        {0, 100, 5, true, {0, 20, 40, 60, 80, 100}, 0},
        {0, 101, 5, true, {0, 25, 50, 75, 100, 125}, 0},
        {0, 9, 4, true, {0, 5, 10}, 0},        // 2.5 is no count
        {0, 9, 4, false, {0, 2.5, 5, 7.5, 10}, 1},
        {0, 3.2, 6, false, {0, 1, 2, 3, 4}, 0},
        {0, 1234.5, 6, false, {0, 250, 500, 750, 1000, 1250}, 0},
        {0, 0.03, 5, false, {0, 0.01, 0.02, 0.03}, 2},
        {0, 0.7, 3, false, {0, 0.25, 0.5, 0.75}, 2},
        {0, 1, 5, true, {0, 1}, 0},
        {0, 0, 5, true, {0, 1}, 0},            // nothing to show: 0 to 1
        {0, 2, 1, true, {0, 2}, 0},
        {0, 45, 8, true, {0, 10, 20, 30, 40, 50}, 0},
        {0, 2500000, 4, true, {0, 1000000, 2000000, 3000000}, 0},
        {-5, 12, 6, true, {-5, 0, 5, 10, 15}, 0},
        {0, std::nan(""), 4, true, {0, 1}, 0},
    };
    for (const auto& c : cases) {
        // `whole` rules out 2.5 steps. For 0..9 in 4, step 2.5 would fit in 4 gaps, but whole
        // ticks take step 5 and 0..10 in 2 gaps.
        const AxisTicks t = roundTicks(c.low, c.high, c.maxIntervals, c.whole);
        // Asserting the count first keeps the indexing below within the vector; the streamed range
        // names the failing case.
        ASSERT_EQ(t.values.size(), c.ticks.size()) << c.low << ".." << c.high << " in " << c.maxIntervals;
        for (std::size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_DOUBLE_EQ(t.values[i], c.ticks[i]) << c.low << ".." << c.high << " tick " << i;
        EXPECT_EQ(t.decimals, c.decimals) << c.low << ".." << c.high;
        // Every step is 1, 2, 2.5 or 5 times a power of ten.
        const double mantissa = t.step / std::pow(10.0, std::floor(std::log10(t.step)));
        // The 1e-9 tolerance absorbs the inexactness of pow and log10.
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 2.5) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
            << t.step;
    }
}

// groupedNumber puts '.' between thousands and ',' before exactly `decimals` digits. The trimmed
// form drops trailing zeros, and the comma too when nothing is left, so 18 at 2 decimals is "18".
// The value -0.001 rounds to zero and loses its minus sign. 0.125 rounds up to 0,13.
TEST(ChartNumbers, WrittenInTheRomanianFormOfThePrintedLists)
{
    const struct {
        double value;
        int decimals;
        const char* grouped;
        const char* trimmed;
    } cases[] = {
        {0, 0, "0", "0"},
        {999, 0, "999", "999"},
        {1000, 0, "1.000", "1.000"},
        {50000, 0, "50.000", "50.000"},
        {1234567, 0, "1.234.567", "1.234.567"},
        {2.5, 1, "2,5", "2,5"},
        {1234.5, 2, "1.234,50", "1.234,5"},
        {18, 2, "18,00", "18"},
        {-1234.5, 2, "-1.234,50", "-1.234,5"},
        {-0.001, 2, "0,00", "0"},
        {0.125, 2, "0,13", "0,13"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupedNumber(c.value, c.decimals), c.grouped) << c.value;
        EXPECT_EQ(groupedNumberTrimmed(c.value, c.decimals), c.trimmed) << c.value;
    }
    // One decimal of part over whole: 1 of 3 is 33.33%, written 33,3%.
    EXPECT_EQ(percentText(1, 3), "33,3%");
    EXPECT_EQ(percentText(2, 3), "66,7%");
    // A zero whole gives 0,0% rather than a division by zero.
    EXPECT_EQ(percentText(0, 0), "0,0%");
}

// `n` schools, school i with i + 1 teachers and twice as many hours and a half.
ChartData schools(std::size_t n, std::size_t largest)
{
    ChartData d;
    d.style = ChartData::Style::HorizontalBars;
    d.title = "Cadre didactice si ore saptamanale pe unitati - Toata reteaua";
    d.series = {{"Cadre didactice", {}, 0}, {"Ore saptamanale", {}, 2}};
    for (std::size_t i = 0; i < n; ++i) {
        // The code 1000 + i keeps every name different; index i is school i + 1.
        d.categories.push_back(std::to_string(1000 + i) + " SCOALA GIMNAZIALA NR. " + std::to_string(i + 1));
        // Teachers grow with the index, so sorting by the first series reverses the order, and the
        // last school comes first.
        d.series[0].values.push_back(static_cast<double>(i + 1));
        // Hours are 2(i + 1) + 0.5, e.g. 50.5 for i = 24.
        d.series[1].values.push_back(static_cast<double>(i + 1) * 2 + 0.5);
    }
    // With `largest` 0 the categories keep their order and none are summed, as the `all` case
    // below shows.
    d.largest = largest;
    d.restLabel = "celelalte";
    return d;
}

// 400 schools with 20 kept: they are sorted by the first series, most first, so school 400 (code
// 1399) leads and index 19 is school 381 (code 1380). Schools 1 to 380 fall into the one bar at
// index 20, where `rest` is set and reads 20.
TEST(ChartBars, TheLargestAreShownAndOneBarSumsTheRest)
{
    const ShownBars shown = shownBars(schools(400, 20));
    ASSERT_EQ(shown.data.categories.size(), 21u);
    ASSERT_TRUE(shown.rest);
    EXPECT_EQ(*shown.rest, 20u);
    EXPECT_EQ(shown.data.categories.front(), "1399 SCOALA GIMNAZIALA NR. 400");  // the most teachers first
    EXPECT_EQ(shown.data.categories[19], "1380 SCOALA GIMNAZIALA NR. 381");
    EXPECT_EQ(shown.data.categories[20], "celelalte");
    // The rest: schools 1 to 380, in both series.
    EXPECT_DOUBLE_EQ(shown.data.series[0].values[20], 380.0 * 381 / 2);
    EXPECT_DOUBLE_EQ(shown.data.series[1].values[20], 380.0 * 381 + 0.5 * 380);

    // 21 schools are drawn as they are, the largest first; without `largest`, in their order.
    const ShownBars few = shownBars(schools(21, 20));
    EXPECT_EQ(few.data.categories.size(), 21u);
    EXPECT_FALSE(few.rest);
    EXPECT_EQ(few.data.series[0].values.front(), 21);
    const ShownBars all = shownBars(schools(30, 0));
    EXPECT_EQ(all.data.categories.size(), 30u);
    EXPECT_EQ(all.data.series[0].values.front(), 1);
}

// One series, one category per slice, in the given order.
ChartData pie(std::vector<std::pair<std::string, double>> slices)
{
    ChartData d;
    d.style = ChartData::Style::Pie;
    d.title = "Cadre didactice dupa gradul didactic - 2524 GRADINITA CU PROGRAM PRELUNGIT NR. 1 VALDORA";
    d.series = {{"Cadre didactice", {}, 0}};
    for (auto& [label, value] : slices) {
        d.categories.push_back(label);
        d.series[0].values.push_back(value);
    }
    return d;
}

// The window control's size matches the chart control's rectangle in the last test.
const QSizeF kWindowControl(765, 320), kPicture(900, 525), kPdfPage(900, 560);

TEST(ChartPie, SmallSlicesLabelledBesideThePieWithoutOverlap)
{
    // The values total 1150: 412/1150 is 35.83%, written 35,8%, and 1/1150 is 0.09%, written 0,1%.
    // FARA GRAD at 0 is dropped, so "Cod invalid" is label 6 of 8.
    const ChartData d = pie({{"GRADUL I", 412}, {"DEFINITIVAT", 380}, {"GRADUL II", 290}, {"DEBUTANT", 61},
                             {"DOCTORAT", 3}, {"(necompletat)", 2}, {"Cod invalid", 1}, {"STAGIAR", 1},
                             {"FARA GRAD", 0}});
    for (const QSizeF size : {kWindowControl, kPicture, kPdfPage}) {
        const ChartScene scene = layOutChart(d, size);
        expectReadable(scene, "pie at " + std::to_string(size.width()));
        // These labels fit beside the pie, so no legend is used.
        EXPECT_FALSE(scene.legend);
        EXPECT_EQ(scene.slices.size(), 8u);  // an empty slice is left out
        const auto labels = scene.textsOf(Role::SliceLabel);
        ASSERT_EQ(labels.size(), 8u);
        EXPECT_EQ(detail::fromQt(labels[0]->text), "GRADUL I: 412 (35,8%)");
        EXPECT_EQ(detail::fromQt(labels[6]->text), "Cod invalid: 1 (0,1%)");
        // Each label has its leader line: from the pie's edge out, then to the label.
        EXPECT_EQ(scene.lines.size(), 2 * labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const QLineF toLabel = scene.lines[2 * i + 1].line;
            const QRectF label = labels[i]->rect;
            EXPECT_LT(std::fabs(toLabel.y2() - label.center().y()), 0.01);
            // Labels stand on either side of the pie, so the line may end at the label's left or
            // right edge, within 5.
            EXPECT_LT(std::min(std::fabs(toLabel.x2() - label.left()), std::fabs(toLabel.x2() - label.right())), 5);
        }
        // The slices make the whole circle.
        double turned = 0;
        for (const auto& s : scene.slices) turned += s.span;
        // Spans are in degrees; the dropped empty slice takes none of the circle.
        EXPECT_NEAR(turned, 360, 1e-9);
    }
}

TEST(ChartPie, LabelsThatCannotStandBesideThePieGoToALegend)
{
    std::vector<std::pair<std::string, double>> many;
    // 40 slices valued 40 down to 1, too many to label beside the pie at this size.
    for (int i = 0; i < 40; ++i) many.push_back({"CATEGORIA " + std::to_string(i + 1), 40.0 - i});
    const ChartScene scene = layOutChart(pie(many), kWindowControl);
    EXPECT_TRUE(scene.legend);
    EXPECT_EQ(scene.textsOf(Role::SliceLabel).size(), 40u);
    EXPECT_EQ(scene.boxes.size(), 40u);  // each label after its slice's colour
    expectReadable(scene, "legend");
    // Neighbouring slices never of one colour, the last beside the first included; the first 30 all different.
    for (std::size_t i = 0; i < scene.slices.size(); ++i)
        EXPECT_NE(scene.slices[i].fill, scene.slices[(i + 1) % scene.slices.size()].fill) << i;
    for (std::size_t i = 0; i < 30; ++i)
        for (std::size_t j = i + 1; j < 30; ++j) EXPECT_NE(scene.slices[i].fill, scene.slices[j].fill) << i << " " << j;
    // Equal slices in small counts, where the last slice borders the first.
    for (const std::size_t n : {2u, 11u, 21u}) {
        std::vector<std::pair<std::string, double>> slices(n, {"X", 1.0});
        const ChartScene s = layOutChart(pie(slices), kPicture);
        EXPECT_NE(s.slices.front().fill, s.slices.back().fill) << n;
    }
}

TEST(ChartBars, SchoolNamesWholeBesideTheirBarsAndTeachersAndHoursOnAxesOfTheirOwn)
{
    ChartData d = schools(25, 20);
    d.restLabel = "celelalte 5 unitati";
    // With 25 schools sorted by teachers, index 24 has the most and is drawn first, index 23
    // second. Both are given long names here to test wrapping.
    d.categories[24] = "2524 GRADINITA CU PROGRAM PRELUNGIT NR. 1 VALDORA SI STRUCTURA ARONDATA GRADINITA CU PROGRAM "
                       "NORMAL NR. 3 SAT VALEA LUNGA";
    d.categories[23] = "2304 COLEGIUL NATIONAL MIHAI EMINESCU VALDORA";
    for (const QSizeF size : {kWindowControl, kPicture, kPdfPage}) {
        const ChartScene scene = layOutChart(d, size);
        const std::string what = "schools at " + std::to_string(size.width());
        expectReadable(scene, what);
        expectGridAtTicks(scene);
        const auto names = scene.textsOf(Role::Category);
        // 20 kept schools plus the summing bar make 21 names.
        ASSERT_EQ(names.size(), 21u);
        EXPECT_EQ(detail::fromQt(names[0]->text), d.categories[24]);  // whole, wrapped
        // A name taller than one and a half lines has been wrapped onto more lines rather than
        // cut.
        EXPECT_GT(names[0]->rect.height(), 1.5 * QFontMetricsF(names[0]->font).height());
        EXPECT_EQ(detail::fromQt(names[1]->text), d.categories[23]);
        EXPECT_EQ(detail::fromQt(names[20]->text), "celelalte 5 unitati");
        // Two panels, one per series, each with its own caption and its own ticks.
        const auto captions = scene.textsOf(Role::Caption);
        ASSERT_EQ(captions.size(), 2u);
        EXPECT_EQ(captions[0]->text, "Cadre didactice");
        EXPECT_EQ(captions[1]->text, "Ore saptamanale");
        // The start values are passed by any bar, so the first bar of each series sets them.
        double teachersRight = 0, hoursLeft = 1e9;
        for (const ChartScene::Bar& b : scene.bars) {
            if (b.series == 0) teachersRight = std::max(teachersRight, b.rect.right());
            else hoursLeft = std::min(hoursLeft, b.rect.left());
        }
        // The teachers' panel ends before the hours' panel begins: each series has its own axis.
        EXPECT_LT(teachersRight, hoursLeft) << what;
        // Every bar to the right of every name.
        for (const ChartScene::Text* n : names)
            EXPECT_LT(n->rect.right(), hoursLeft);
        // The ticks at round values: every tick label reads back as a multiple of its axis' step.
        for (const ChartScene::Text* t : scene.textsOf(Role::Tick)) {
            QString digits = t->text;
            digits.remove('.').replace(',', '.');
            bool ok = false;
            const double v = digits.toDouble(&ok);
            EXPECT_TRUE(ok) << detail::fromQt(t->text);
            // Zero and negative values get a power of 1, since log10 is undefined for them.
            const double power = v > 0 ? std::pow(10.0, std::floor(std::log10(v))) : 1;
            const double m = v / power;
            // Tick values are multiples of a round step, so their leading part is a multiple of
            // 0.5 (150000 gives 1.5) or 2.5. This is looser than the step check in
            // RangesGiveRoundTicks.
            EXPECT_TRUE(v == 0 || std::fabs(m - std::round(m * 2) / 2) < 1e-9 || std::fabs(m - 2.5) < 1e-9)
                << detail::fromQt(t->text);
        }
    }
}

TEST(ChartBars, FourHundredSchoolsGiveTwentyOneBarsTheLastSummingTheRest)
{
    ChartData d = schools(400, 20);
    d.restLabel = "celelalte 380 de unitati";
    const ChartScene scene = layOutChart(d, kWindowControl);
    expectReadable(scene, "400 schools");
    std::vector<const ChartScene::Bar*> teachers;
    for (const ChartScene::Bar& b : scene.bars)
        if (b.series == 0) teachers.push_back(&b);
    ASSERT_EQ(teachers.size(), 21u);
    EXPECT_TRUE(teachers.back()->rest);
    // The summing bar holds schools 1..380: 380·381/2 = 72390 teachers.
    EXPECT_DOUBLE_EQ(teachers.back()->value, 380.0 * 381 / 2);
    // The rest is far longer than the largest school: its bar breaks at the axis' end, its value written whole.
    EXPECT_TRUE(teachers.back()->broken);
    const auto values = scene.textsOf(Role::Value);
    // 72390 written with the thousands dot.
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const ChartScene::Text* t) { return t->text == "72.390"; }));
    // The largest school's bar is not squeezed by the rest: it fills most of its axis.
    EXPECT_GT(teachers.front()->rect.width(), 0.6 * teachers.back()->rect.width());
    // The window's control scrolls for them rather than squeezing their names.
    EXPECT_GT(scene.size.height(), kWindowControl.height());
}

TEST(ChartBars, VerticalBarsOfTheAgeBands)
{
    ChartData d;
    d.style = ChartData::Style::Bars;
    d.title = "Cadre didactice dupa varsta (din codul numeric personal) - Toata reteaua";
    d.categories = {"sub 25", "25-34", "35-44", "45-54", "55-64", "65 si peste", "Cod invalid"};
    d.series = {{"Cadre didactice", {12, 340, 1210, 980, 401, 3, 1}, 0}};
    for (const QSizeF size : {kWindowControl, kPicture}) {
        const ChartScene scene = layOutChart(d, size);
        expectReadable(scene, "ages");
        expectGridAtTicks(scene);
        EXPECT_EQ(scene.textsOf(Role::Category).size(), 7u);
        EXPECT_EQ(scene.textsOf(Role::Value).size(), 7u);
        EXPECT_EQ(scene.bars.size(), 7u);
        // Seven short labels fit within the given height, so nothing scrolls.
        EXPECT_EQ(scene.size.height(), size.height());
    }
    // Labels that cannot stand under their bars: the bars are laid down.
    for (int i = 0; i < 30; ++i) d.categories.push_back("CATEGORIA-FARA-SPATII-NR-" + std::to_string(i));
    // The new categories get 5 each, and the first seven keep their values.
    d.series[0].values.resize(d.categories.size(), 5);
    const ChartScene crowded = layOutChart(d, kWindowControl);
    expectReadable(crowded, "crowded");
    // Laid down: every bar starts at the same axis, beside its label.
    for (const ChartScene::Bar& b : crowded.bars) EXPECT_DOUBLE_EQ(b.rect.left(), crowded.bars.front().rect.left());
    for (const ChartScene::Text* label : crowded.textsOf(Role::Category))
        EXPECT_LT(label->rect.right(), crowded.bars.front().rect.left());
}

// A default ChartData has no categories, so only the note is drawn.
TEST(ChartBars, NothingToShowIsSaid)
{
    ChartData d;
    d.title = "Gol";
    const ChartScene scene = layOutChart(d, kWindowControl);
    ASSERT_EQ(scene.textsOf(Role::Note).size(), 1u);
    EXPECT_EQ(scene.textsOf(Role::Note)[0]->text, "Nu sunt date de aratat");
    // A pie whose only slice is zero is left with no slice, and also gets the note.
    d.style = ChartData::Style::Pie;
    d.categories = {"A"};
    d.series = {{"", {0}, 0}};
    EXPECT_EQ(layOutChart(d, kWindowControl).textsOf(Role::Note).size(), 1u);
}

class ChartFiles : public toolkittest::ToolkitTest {};

TEST_F(ChartFiles, APictureAndAPdfPageOfTheSameDrawing)
{
    ChartData d = schools(25, 20);
    d.restLabel = "celelalte 5 unitati";
    d.categories[24] = "2304 COLEGIUL NATIONAL MIHAI EMINESCU VALDORA";
    const fs::path png = folder / "unitati.png";
    ASSERT_TRUE(SaveChartPicture(d, png, 1200, 700));
    const QImage image(QString::fromStdString(png.string()));
    EXPECT_EQ(image.width(), 1200);
    EXPECT_EQ(image.height(), 700);
    printtest::keepForLooking(png);

    const fs::path pdf = folder / "unitati-pagina.pdf";
    // The title and date given here are looked for in the page's text below.
    ASSERT_TRUE(SaveChartPdf(d, pdf, "INSPECTORATUL SCOLAR - " + d.title, "Data: 15/03/2024"));
    const printtest::PdfInfo info = printtest::pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    // 842 points is the width of an A4 page laid on its side.
    EXPECT_NEAR(info.widthPt, 842, 1);
    const std::string text = printtest::pdfText(pdf);
    for (const char* expected : {"Data: 15/03/2024", "Cadre didactice si ore saptamanale pe unitati",
                                 "2304 COLEGIUL NATIONAL MIHAI EMINESCU VALDORA", "Ore saptamanale", "celelalte 5 unitati",
                                 "50,5" /* the hours of the largest school but one */})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    printtest::keepForLooking(printtest::pdfFirstPagePng(pdf, 80));

    // Pies as the window shows them, for a look: tiny slices, and a legend.
    const ChartData tiny = pie({{"GRADUL I", 412}, {"DEFINITIVAT", 380}, {"GRADUL II", 290}, {"DEBUTANT", 61},
                                {"DOCTORAT", 3}, {"(necompletat)", 2}, {"Cod invalid", 1}, {"STAGIAR", 1}});
    // The same size as the window's chart control.
    ASSERT_TRUE(SaveChartPicture(tiny, folder / "felii-mici.png", 765, 320));
    printtest::keepForLooking(folder / "felii-mici.png");
    std::vector<std::pair<std::string, double>> many;
    for (int i = 0; i < 30; ++i) many.push_back({"CATEGORIA " + std::to_string(i + 1), 40.0 - i});
    ASSERT_TRUE(SaveChartPicture(pie(many), folder / "felii-multe.png", 1200, 700));
    printtest::keepForLooking(folder / "felii-multe.png");
    // Growing to 40 slices at the control's size gives the legend checked in
    // LabelsThatCannotStandBesideThePieGoToALegend.
    for (int i = 30; i < 40; ++i) many.push_back({"CATEGORIA " + std::to_string(i + 1), 40.0 - i});
    ASSERT_TRUE(SaveChartPicture(pie(many), folder / "legenda.png", 765, 320));
    printtest::keepForLooking(folder / "legenda.png");

    const ChartData p = pie({{"GRADUL I", 412}, {"DEFINITIVAT", 380}, {"Cod invalid", 1}});
    const fs::path piePdf = folder / "grad.pdf";
    ASSERT_TRUE(SaveChartPdf(p, piePdf, "INSPECTORATUL SCOLAR", "Data: 15/03/2024"));
    const std::string pieText = printtest::pdfText(piePdf);
    // The slices total 793: 412/793 is 51.95%, written 52,0%, and 1/793 is 0.13%, written 0,1%.
    for (const char* expected : {"GRADUL I: 412 (52,0%)", "Cod invalid: 1 (0,1%)"})
        EXPECT_NE(pieText.find(expected), std::string::npos) << expected << "\n" << pieText;
}

TEST_F(ChartFiles, TheChartControlShowsItsChartAndScrollsForMoreRows)
{
    Window w = Window::define({.name = "frmGraf", .title = "Grafic", .rect = {0, 0, 800, 400}, .workspace = &ws});
    const Control chart = w.chart("Graf1", {10, 10, 765, 320}, {});
    w.Show();
    ASSERT_NE(shownChart(chart), nullptr);
    // Before SetChart the control shows the "nothing to show" note.
    EXPECT_EQ(shownChart(chart)->textsOf(Role::Note).size(), 1u);  // nothing given yet

    ChartData d = schools(400, 20);
    d.restLabel = "celelalte 380 de unitati";
    SetChart(chart, d);
    const ChartScene* scene = shownChart(chart);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->textsOf(Role::Category).size(), 21u);
    EXPECT_GT(scene->size.height(), 320);  // it scrolls
    // Narrower than the control so the drawing stands beside the vertical scroll bar.
    EXPECT_LT(scene->size.width(), 765);   // beside its scroll bar
    expectReadable(*scene, "control");
    const fs::path png = folder / "control.png";
    grab(w, png);
    printtest::keepForLooking(png);

    SetChart(chart, pie({{"Barbati", 120}, {"Femei", 301}, {"Cod invalid", 1}}));
    EXPECT_EQ(shownChart(chart)->slices.size(), 3u);
    // A pie is drawn within the control's height however long its labels.
    EXPECT_LE(shownChart(chart)->size.height(), 320);  // a pie fits: no scrolling
}

}  // namespace
