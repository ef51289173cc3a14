#include "report/easyreport.h"

#include "report/expression.h"
#include "report/expression_node.h"
#include "report/failures.h"
#include "report/number_picture.h"
#include "report/tprint.h"
#include "runtime/clock.h"
#include "runtime/failure.h"
#include "runtime/text.h"

#include <cmath>
#include <filesystem>

namespace report {

namespace {

std::string blanks(double count)
{
    return count > 0 ? std::string(static_cast<std::size_t>(std::min(count, 65535.0)), ' ') : std::string{};
}

// Text cut or filled with blanks to `width`.
std::string fitted(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

std::string rightAligned(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

// Saves the close permission, switches it on for the layout and puts the
// saved setting back when the layout ends (_LISTREPORT).
class ClosePermissionForLayout {
public:
    explicit ClosePermissionForLayout(runtime::PrintSurface& surface)
        : surface_(surface), saved_(surface.closePermission())
    {
        surface_.setClosePermission(true);
    }
    ~ClosePermissionForLayout() { surface_.setClosePermission(saved_); }
    bool saved() const { return saved_; }

private:
    runtime::PrintSurface& surface_;
    bool saved_;
};

// One layout run: the report object's layout side (_XKT_REPORT).
class Layout {
public:
    Layout(const ReportValues& values, ReportServices& services, bool savedClosePermission)
        : v_(values), s_(services), env_{services.ws, services.state}, savedClose_(savedClosePermission)
    {
    }

    void easyreport1();

private:
    std::size_t columns() const { return v_.fields.size(); }
    const Item& entry(const Array& list, std::size_t i, const char* name) const
    {
        if (i >= list.size())
            fail(runtime::gen::BOUND, 1132, name);
        return list[i];
    }
    std::size_t width(std::size_t i) const
    {
        const Item& w = entry(v_.widths, i, "WIDTHS");
        if (!w.isNumber())
            fail(runtime::gen::ARG, 1099, "WIDTHS");
        return w.value() > 0 ? static_cast<std::size_t>(std::min(w.value(), 65535.0)) : 0;
    }
    bool totalled(std::size_t i) const
    {
        const Item& t = entry(totals_, i, "TOTALS");
        return t.isLogical() && t.logical();
    }
    bool anyTotalled() const
    {
        for (std::size_t i = 0; i < columns(); ++i)
            if (totalled(i))
                return true;
        return false;
    }

    void print(const std::string& text, bool bold, double sizeExtra = 0)
    {
        job_->printdata(row_, nlmargin_, Item(text), std::nullopt, nfsize_ + sizeExtra, bold);
    }
    void drawPicture();
    double headers(double firstRow);
    std::string numberCell(const Number& n, std::size_t i) const;
    std::string cell(const Item& value, bool determined, std::size_t i) const;
    std::string sumLine(const std::vector<Number>& sums) const;
    void closeGroupLines();
    bool sameGroup(const Item& value) const;
    void newPage(bool withPicture);

    const ReportValues& v_;
    ReportServices& s_;
    Env env_;
    bool savedClose_;
    std::unique_ptr<TPRINT> job_;

    Array totals_, pictures_;
    std::vector<Expression> columns_;
    std::optional<Expression> group_;
    double lpp_ = 58;
    double nlmargin_ = 0;
    double nfsize_ = 0;
    int npager_ = 0;
    double row_ = 1;
    std::vector<Number> grandTotals_, angrpby_;
    Item groupValue_;
    bool totalPrinted_ = false;
};

bool Layout::sameGroup(const Item& value) const
{
    if (value.isText() && groupValue_.isText()) {
        const std::string& r = groupValue_.text();
        return r.empty() || value.text().compare(0, r.size(), r) == 0;
    }
    if (value.v.index() != groupValue_.v.index())
        return false;
    if (value.isNumber())
        return value.value() == groupValue_.value();
    if (value.isDate())
        return value.date() == groupValue_.date();
    if (value.isLogical())
        return value.logical() == groupValue_.logical();
    return value.isNil();
}

std::string Layout::numberCell(const Number& n, std::size_t i) const
{
    const std::size_t w = width(i);
    const Item& picture = entry(pictures_, i, "NFORMATS");
    if (picture.isText() && picture.text().empty())
        return rightAligned(standardText(n), w);
    if (picture.isText())
        return rightAligned(formatPicture(n.value, picture.text()), w);
    const std::string whole = runtime::formatDecimal(n.value, 0);
    if (whole.empty() || whole.size() > w)
        return std::string(w, '*');
    return rightAligned(whole, w);
}

std::string Layout::cell(const Item& value, bool determined, std::size_t i) const
{
    const std::size_t w = width(i);
    if (!determined)
        return std::string(w, '_');
    if (value.isText())
        return fitted(value.text(), w);
    if (value.isNumber())
        return numberCell(value.num(), i);
    if (value.isDate())
        return fitted(s_.ws.DTOC(value.date()), w);
    if (value.isLogical())
        return value.logical() ? ".T." : ".F.";
    return std::string(w, '_');
}

std::string Layout::sumLine(const std::vector<Number>& sums) const
{
    std::string line;
    for (std::size_t i = 0; i < columns(); ++i)
        line += (totalled(i) ? numberCell(sums[i], i) : std::string(width(i), ' ')) + ' ';
    return line;
}

void Layout::drawPicture()
{
    if (v_.imageFile.empty())
        return;
    std::error_code ec;
    if (std::filesystem::exists(v_.imageFile, ec)) {
        job_->printimage(v_.imageRow1, v_.imageCol1 + nlmargin_, v_.imageRow2, v_.imageCol2 + nlmargin_, v_.imageFile);
    } else {
        s_.surface.messageBox(runtime::MessageKind::Stop, "graphic file not found", "error");
    }
}

double Layout::headers(double r)
{
    double W = 0, n = 0;
    for (std::size_t i = 0; i < v_.widths.size(); ++i) {
        W += static_cast<double>(width(i));
        ++n;
    }
    const auto bar = v_.title.find('|');
    const std::string title = std::string(runtime::trimmedRight(v_.title.substr(0, bar)));
    const std::optional<std::string> subtitle =
        bar == std::string::npos ? std::nullopt : std::optional(std::string(runtime::trimmedRight(v_.title.substr(bar + 1))));
    ++npager_;

    const auto centred = [&](const std::string& text) {
        return blanks(std::floor((W - static_cast<double>(text.size())) / 2 - 1)) + text;
    };
    const runtime::Moment now = runtime::Clock::now();
    const auto two = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    const std::string time = two(now.time.hour) + ":" + two(now.time.minute) + ":" + two(now.time.second);

    row_ = r;
    print(fitted("Pag.", 6) + rightAligned(std::to_string(npager_), 4), false);
    print(centred(title), true, 1);
    print(blanks(W + n - 11) + s_.ws.DTOC(now.date), false);
    row_ = r + 1;
    if (subtitle)
        print(centred(*subtitle), true, 1);
    print(blanks(W + n - 11) + time, false);

    std::string dashes;
    for (std::size_t i = 0; i < v_.widths.size(); ++i)
        dashes += std::string(width(i), '-') + ' ';
    const auto headerRow = [&](const Array& texts, const char* name) {
        std::string line;
        for (std::size_t i = 0; i < v_.widths.size(); ++i) {
            const Item& h = entry(texts, i, name);
            if (!h.isText())
                fail(runtime::gen::ARG, 1099, name);
            line += fitted(h.text(), width(i)) + ' ';
        }
        return line;
    };
    row_ = r + 3;
    print(dashes, false);
    row_ = r + 4;
    print(headerRow(v_.upperHeaders, "HEADERS"), true);
    row_ = r + 5;
    print(headerRow(v_.lowerHeaders, "HEADERS"), true);
    row_ = r + 6;
    print(dashes, false);

    double next = r + 8;
    if (group_) {
        const Item value = group_->evaluate(env_);
        if (!value.isText())
            fail(runtime::gen::ARG, 1099, "GROUPED BY");
        row_ = r + 8;
        print("** " + v_.groupLabel + " ** " + value.text(), true);
        next = r + 9;
    }
    s_.surface.setClosePermission(savedClose_);
    return next;
}

void Layout::newPage(bool withPicture)
{
    row_ = 1;
    job_->endpage();
    job_->beginpage();
    if (withPicture && v_.imageEveryPage)
        drawPicture();
    row_ = headers(1);
}

void Layout::closeGroupLines()
{
    if (anyTotalled()) {
        print("** Subtotal **", true);
        ++row_;
    }
    print(sumLine(angrpby_), true);
    for (Number& sum : angrpby_)
        sum.value = 0;
}

void Layout::easyreport1()
{
    store::Workspace& ws = s_.ws;
    nlmargin_ = v_.leftMargin.value_or(0);
    pictures_ = v_.numberPictures.value_or(Array(columns()));
    totals_ = v_.totals.value_or(Array(columns(), Item(false)));
    npager_ = 0;
    grandTotals_.assign(columns(), Number{0, 10, 0});
    angrpby_ = grandTotals_;
    lpp_ = v_.linesPerPage.value_or(58);

    for (const Item& column : v_.fields)
        columns_.emplace_back(runtime::upperCase(column.isText() ? column.text() : std::string{}));
    if (!v_.groupBy.empty())
        group_.emplace(runtime::upperCase(v_.groupBy));

    const std::string alias = std::string(runtime::trimmed(v_.workArea));
    if (alias.empty())
        fail(runtime::gen::NOALIAS, 1002, alias);
    ws.DBSELECTAREA(alias);
    const bool byNumberOrLetter = alias.size() == 1 || alias.find_first_not_of("0123456789") == std::string::npos;
    if (!byNumberOrLetter && ws.areaOf(alias) == 0)
        throw Abandoned{};
    const int area = ws.currentArea();

    job_ = std::make_unique<TPRINT>(s_.surface, ws.dateFormat());
    nfsize_ = fontSizeForLine(v_.charsPerLine.value_or(80));
    job_->NORMALDOS();
    job_->init("");
    job_->selprinter(v_.selectPrinter, v_.preview, v_.landscape,
                     v_.paperCode == runtime::keepPrinterSetting ? std::nullopt : std::optional(v_.paperCode));
    if (job_->lprerror) {
        job_->release();
        return;
    }
    job_->begindoc();
    job_->beginpage();

    row_ = 1;
    drawPicture();
    row_ = headers(1);
    if (group_)
        groupValue_ = group_->evaluate(env_);

    while (!ws.EOF_()) {
        s_.surface.processMessages();
        // Whatever ran meanwhile, the report reads its own work area; one
        // that has been closed ends the records.
        if (ws.currentArea() != area)
            ws.DBSELECTAREA(area);
        if (!ws.used() || ws.EOF_())
            break;

        if (group_) {
            Item value = group_->evaluate(env_);
            if (!sameGroup(value)) {
                closeGroupLines();
                groupValue_ = std::move(value);
                ++row_;
                print("** " + v_.groupLabel + " ** " + (groupValue_.isText() ? groupValue_.text() : std::string{}), true);
                ++row_;
            }
        }

        std::string line;
        for (std::size_t i = 0; i < columns(); ++i) {
            const Item value = columns_[i].evaluate(env_);
            line += cell(value, columns_[i].callsOnlyCoreFunctions(), i) + ' ';
            if (totalled(i)) {
                if (!value.isNumber())
                    fail(runtime::gen::ARG, 1081, "+");
                grandTotals_[i].value += value.value();
                grandTotals_[i].width = value.num().width;
                grandTotals_[i].decimals = value.num().decimals;
                totalPrinted_ = true;
                if (group_) {
                    angrpby_[i].value += value.value();
                    angrpby_[i].width = value.num().width;
                    angrpby_[i].decimals = value.num().decimals;
                }
            }
        }
        print(line, false);
        ++row_;
        if (row_ > lpp_)
            newPage(true);
        ws.DBSKIP(1);
    }

    if (totalPrinted_) {
        if (group_) {
            const Item atEnd = group_->evaluate(env_);
            const bool same = atEnd.isText() && groupValue_.isText() ? atEnd.text() == groupValue_.text()
                                                                      : sameGroup(atEnd);
            if (!same) {
                closeGroupLines();
                groupValue_ = atEnd;
            }
        }
        ++row_;
        if (row_ > lpp_)
            newPage(false);
        print("*** Total ***", true);
        ++row_;
        print(sumLine(grandTotals_), true);
        ++row_;
        job_->printdata(row_, nlmargin_, Item(" "));
    }
    job_->endpage();
    job_->enddoc();
    job_->release();
}

}  // namespace

double fontSizeForLine(double charsPerLine)
{
    if (charsPerLine == 96)
        return 10;
    if (charsPerLine == 120)
        return 8;
    if (charsPerLine == 140)
        return 7;
    if (charsPerLine == 160)
        return 6;
    return 12;
}

void EASYREPORT(const ReportValues& values, ReportServices& services)
{
    runtime::OperationFrame frame("EASYREPORT");
    ClosePermissionForLayout permission(services.surface);
    Layout layout(values, services, permission.saved());
    layout.easyreport1();
}

}  // namespace report
