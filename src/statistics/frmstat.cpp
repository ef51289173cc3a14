// The operations of frmStat: reading the register, drawing the charts for the
// whole network or one school, printing and saving a chart.
#include "statistics/frmstat.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "report/tprint.h"
#include "runtime/clock.h"
#include "runtime/counted.h"
#include "runtime/failure.h"
#include "runtime/value.h"
#include "toolkit/chart_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/prompter.h"

namespace statistics {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWholeNetwork = "Toata reteaua";
constexpr const char* kHeading = "INSPECTORATUL SCOLAR AL JUDETULUI VALDORA";
constexpr const char* kNotSaved = "Graficul nu a putut fi salvat in ";
constexpr const char* kTeachers = "Cadre didactice";
constexpr const char* kHours = "Ore saptamanale";
// The schools' chart shows this many schools, the most teachers first, and one bar for the others.
constexpr std::size_t kLargestSchools = 20;

// Builds a one-series chart named kTeachers whose categories are the labels of the counts in the
// order given, each with its count as the value.
toolkit::ChartData countChart(toolkit::ChartData::Style style, std::string title, const std::vector<Count>& counts)
{
    toolkit::ChartData chart;
    chart.style = style;
    chart.title = std::move(title);
    chart.series.push_back({kTeachers, {}, 0});
    for (const Count& c : counts) {
        chart.categories.push_back(c.label);
        chart.series.front().values.push_back(c.value);
    }
    return chart;
}

// Formats one number with a printf format; with "%.0f" a school code prints without decimals,
// 1234.0 giving "1234".
std::string number(double value, const char* format)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// "celelalte 380 de unitati".
std::string otherSchools(std::size_t count)
{
    return "celelalte " + toolkit::groupedNumber(static_cast<double>(count), 0) + " " +
           runtime::nounAfter(static_cast<long long>(count), runtime::nouns::kUnitati);
}

}  // namespace

// Fills the schools' bar chart first, then one chart per count list of the figures, every title
// ending in " - " and the scope.
std::array<toolkit::ChartData, kCharts> chartsOf(const Figures& f, const std::string& scope)
{
    using Style = toolkit::ChartData::Style;
    const std::string of = " - " + scope;
    std::array<toolkit::ChartData, kCharts> charts;
    toolkit::ChartData& schools = charts[0];
    // Teachers and hours each on an axis of its own, the schools' names beside the bars.
    schools.style = Style::HorizontalBars;
    schools.title = "Cadre didactice si ore saptamanale pe unitati" + of;
    schools.series = {{kTeachers, {}, 0}, {kHours, {}, 2}};
    for (const SchoolFigure& s : f.schools) {
        // A school's category is its code followed by its name when the register has one, so a
        // school without a name still has a label.
        schools.categories.push_back(number(s.codsc, "%.0f") + (s.name.empty() ? "" : " " + s.name));
        schools.series[0].values.push_back(static_cast<double>(s.teachers));
        schools.series[1].values.push_back(s.hours);
    }
    schools.largest = kLargestSchools;
    // The label for the bar of the others is set only when at least two schools are left over:
    // with 25 schools it names the 5 others, with 21 it stays unset.
    if (f.schools.size() > kLargestSchools + 1) schools.restLabel = otherSchools(f.schools.size() - kLargestSchools);
    charts[1] = countChart(Style::Pie, "Cadre didactice dupa gradul didactic" + of, f.degree);
    charts[2] = countChart(Style::Pie, "Cadre didactice dupa statutul cadrului" + of, f.status);
    charts[3] = countChart(Style::Pie, "Cadre didactice dupa nivelul studiilor" + of, f.studies);
    charts[4] = countChart(Style::Bars, "Cadre didactice dupa varsta (din codul numeric personal)" + of, f.ageBands);
    charts[5] = countChart(Style::Pie, "Cadre didactice dupa sex (din codul numeric personal)" + of, f.sex);
    charts[6] = countChart(Style::Pie, "Ore predate fata de norma" + of, f.againstNorm);
    return charts;
}

std::string figureLines(const toolkit::ChartData& chart)
{
    // Numbers in the Romanian form, as the charts write them (toolkit/chart_numbers.h).
    using toolkit::groupedNumber;
    std::string lines;
    // Only the schools' chart from chartsOf has two series; every school is listed here, not just
    // the largest drawn as bars.
    if (chart.series.size() > 1) {
        // Teachers and hours per school, every school in code order.
        double teachers = 0, hours = 0;
        for (std::size_t i = 0; i < chart.categories.size(); ++i) {
            teachers += chart.series[0].values[i];
            hours += chart.series[1].values[i];
            lines += chart.categories[i] + ": " + groupedNumber(chart.series[0].values[i], 0) + " cadre didactice, " +
                     groupedNumber(chart.series[1].values[i], 2) + " ore\n";
        }
        return lines + "Total: " + groupedNumber(teachers, 0) + " cadre didactice, " + groupedNumber(hours, 2) + " ore";
    }
    double total = 0;
    for (const double v : chart.series.front().values) total += v;
    for (std::size_t i = 0; i < chart.categories.size(); ++i) {
        // Two categories share a line: ";   " goes before odd positions and a line break before
        // even ones, pairing 0 with 1, 2 with 3.
        if (i > 0) lines += (i % 2 == 0) ? "\n" : ";   ";
        const double value = chart.series.front().values[i];
        lines += chart.categories[i] + ": " + groupedNumber(value, 0) + " (" + toolkit::percentText(value, total) + ")";
    }
    return lines + "\nTotal: " + groupedNumber(total, 0);
}

Frmstat::Frmstat(store::Workspace& ws, runtime::PrintSurface& surface) : ws_(ws), surface_(surface) {}

toolkit::Action Frmstat::action(void (Frmstat::*operation)())
{
    return toolkit::blockAction("STATISTICI", this, operation);
}

void Frmstat::build()
{
    defineWindow();
    window_.Center();
}

void Frmstat::STATISTICI()
{
    toolkit::openModal("STATISTICI", window_, [this] { build(); });
}

void STATISTICI(store::Workspace& ws, runtime::PrintSurface& surface)
{
    Frmstat frmstat(ws, surface);
    frmstat.STATISTICI();
}

// The scope named in every title: the whole network, or the chosen school's code and name.
std::string Frmstat::scope() const
{
    if (!school_) return kWholeNetwork;
    const std::string name = register_.schoolName(*school_);
    return number(*school_, "%.0f") + (name.empty() ? "" : " " + name);
}

// The register is read afresh on each open; retea is opened so the school list can refresh from
// it, the list is emptied and the charts drawn at once.
void Frmstat::OPENSTAT()
{
    runtime::OperationFrame frame("OPENSTAT");
    register_ = {};
    read_ = readRegister(ws_, register_);
    ws_.DBUSEAREA(true, "retea");
    control("CboScoala").Refresh();
    control("CboScoala").SetValue(std::string());
    ARATA();
}

void Frmstat::ALEGE()
{
    runtime::OperationFrame frame("ALEGE");
    // A value of zero or less, as when no school is picked, is ignored and school_ kept.
    const double chosen = control("CboScoala").Value().number();
    if (chosen <= 0) return;
    school_ = chosen;
    // Unchecking ChkTot runs TOATE, which takes the chosen school and redraws, so ARATA is called
    // only once either way.
    if (control("ChkTot").Value().logical()) control("ChkTot").SetValue(false);  // runs TOATE
    else ARATA();
}

void Frmstat::TOATE()
{
    runtime::OperationFrame frame("TOATE");
    const double chosen = control("CboScoala").Value().number();
    // Checked means the whole network; unchecked takes the list's school when one is chosen,
    // otherwise the previous school_ stays.
    if (control("ChkTot").Value().logical()) school_.reset();
    else if (chosen > 0) school_ = chosen;
    ARATA();
}

void Frmstat::ARATA()
{
    runtime::OperationFrame frame("ARATA");
    // Every page is recounted and redrawn together: chart k goes to control Graf(k+1) and its
    // figures to LbCifre(k+1).
    figures_ = countFigures(register_, school_, runtime::Clock::today());
    charts_ = chartsOf(figures_, scope());
    for (int k = 0; k < kCharts; ++k) {
        const std::string n = std::to_string(k + 1);
        toolkit::SetChart(control(("Graf" + n).c_str()), charts_[static_cast<std::size_t>(k)]);
        control(("LbCifre" + n).c_str()).SetValue(figureLines(charts_[static_cast<std::size_t>(k)]));
    }
}

int Frmstat::currentChart() const
{
    // A page number outside 1 to kCharts falls back to the first chart.
    const int page = static_cast<int>(control("PgStat").Value().number());
    return page >= 1 && page <= kCharts ? page - 1 : 0;
}

std::string Frmstat::suggestedName() const
{
    // The page's name follows "statistici_" with spaces turned into underscores, so the suggested
    // file name has none.
    std::string name = std::string("statistici_") + kChartPages[currentChart()];
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

void Frmstat::TIPSTAT()
{
    runtime::OperationFrame frame("TIPSTAT");
    const toolkit::ChartData& chart = charts_[static_cast<std::size_t>(currentChart())];
    // A new picture file for every printout: the print layer keeps the last picture it read by name.
    static int printed = 0;
    std::error_code error;
    const fs::path picture = fs::temp_directory_path(error) /
                             ("tarvelis_grafic_" + std::to_string(runtime::Clock::now().time.hour * 3600 +
                                                                  runtime::Clock::now().time.minute * 60 +
                                                                  runtime::Clock::now().time.second) +
                              "_" + std::to_string(++printed) + ".png");
    // The picture for printing is drawn at 1600 by 900; when it cannot be saved a message is shown
    // and no print job starts.
    if (!toolkit::SaveChartPicture(chart, picture, 1600, 900)) {
        toolkit::MsgStop(kNotSaved + picture.string(), "Atentie !");
        return;
    }
    report::TPRINT job(surface_, ws_.dateFormat());
    job.init();
    job.selprinter(false, true, true, 9);  // the default printer, previewed, A4 landscape
    // Pages are printed only when selprinter left no error; the job is released and the picture
    // removed in either case.
    if (!job.lprerror) {
        job.begindoc("Statistici");
        job.beginpage();
        job.printdata(1, 2, std::string(kHeading), std::nullopt, 11, true);
        job.printdata(2, 2, chart.title, std::nullopt, 11, true);
        job.printdata(3, 2, "Data: " + ws_.DTOC(runtime::Clock::today()), std::nullopt, 10, false);
        job.printimage(5, 2, 44, 130, picture.string());
        job.endpage();
        job.enddoc();
    }
    job.release();
    // The error_code form is used, so a picture that cannot be removed raises nothing.
    fs::remove(picture, error);
}

void Frmstat::SALVPNG()
{
    runtime::OperationFrame frame("SALVPNG");
    const fs::path file = toolkit::prompter().saveFile({{"Imagine PNG", "*.png"}}, "Salvare grafic",
                                                       fs::current_path() / (suggestedName() + ".png"));
    // An empty path ends the save with nothing written.
    if (file.empty()) return;
    // The saved picture is 1200 by 700, smaller than the printed one.
    if (!toolkit::SaveChartPicture(charts_[static_cast<std::size_t>(currentChart())], file, 1200, 700))
        toolkit::MsgStop(kNotSaved + file.string(), "Atentie !");
}

void Frmstat::SALVPDF()
{
    runtime::OperationFrame frame("SALVPDF");
    const fs::path file = toolkit::prompter().saveFile({{"Document PDF", "*.pdf"}}, "Salvare grafic",
                                                       fs::current_path() / (suggestedName() + ".pdf"));
    if (file.empty()) return;
    const toolkit::ChartData& chart = charts_[static_cast<std::size_t>(currentChart())];
    // The PDF carries the heading and chart title as its title and today's date as its second
    // text.
    if (!toolkit::SaveChartPdf(chart, file, std::string(kHeading) + " - " + chart.title,
                               "Data: " + ws_.DTOC(runtime::Clock::today())))
        toolkit::MsgStop(kNotSaved + file.string(), "Atentie !");
}

void Frmstat::IESIRE()
{
    runtime::OperationFrame frame("IESIRE");
    window_.Release();
}

void Frmstat::CLOSESTAT()
{
    runtime::OperationFrame frame("CLOSESTAT");
    // Every area opened for the statistics is closed and area "1" is selected again.
    ws_.DBCLOSEALL();
    ws_.DBSELECTAREA("1");
}

}  // namespace statistics
