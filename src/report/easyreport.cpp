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

// A text in pieces of at most `width` characters, broken after the last blank
// that fits (inside a word longer than the width when there is none); trailing
// blanks do not count. An empty text is one empty piece.
std::vector<std::string> wrapped(const std::string& text, std::size_t width)
{
    std::string_view rest = runtime::trimmedRight(text);
    std::vector<std::string> parts;
    if (width == 0)
        return {std::string(rest.substr(0, 0))};
    while (rest.size() > width) {
        std::size_t cut = rest.find_last_of(' ', width);
        std::size_t next = cut + 1;
        if (cut == std::string_view::npos || cut == 0) {
            cut = width;
            next = width;
        }
        parts.emplace_back(runtime::trimmedRight(rest.substr(0, cut)));
        rest = rest.substr(next);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    parts.emplace_back(rest);
    return parts;
}

std::string pageWord(int page, int pageTotal)
{
    return "Pag. " + std::to_string(page) + " din " + std::to_string(pageTotal);
}

std::string rightAligned(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

// Shows a long job's progress for the life of the object.
class ProgressShown {
public:
    explicit ProgressShown(runtime::PrintSurface& surface) : surface_(surface) { surface_.beginProgress(); }
    ~ProgressShown() { end(); }
    void end()
    {
        if (shown_)
            surface_.endProgress();
        shown_ = false;
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    runtime::PrintSurface& surface_;
    bool shown_ = true;
};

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
        laidOut_.push_back({row_, text_.size(), text.size(), sizeExtra, bold, LineKind::Text, 0});
        text_ += text;
    }
    // One record's detail line, read ahead of its placing so that a line is
    // placed knowing whether its group ends under it.
    struct Pending {
        std::vector<std::string> lines;  // the detail line, then the lines its wrapped texts go on over
        Item group;
        bool startsGroup = false;
        std::vector<Number> values;  // the totalled columns' values, others 0
    };

    void drawPicture();
    // Prints the page header from `firstRow`; `group` is the group value its
    // group line shows (none: the line is left empty).
    double headers(double firstRow, const std::optional<Item>& group);
    std::string numberCell(const Number& n, std::size_t i) const;
    std::string cell(const Item& value, bool determined, std::size_t i) const;
    std::string sumLine(const std::vector<Number>& sums) const;
    void closeGroupLines();
    bool sameGroup(const Item& value) const;
    void newPage(bool withPicture, const std::optional<Item>& group);
    Pending readRecord();
    void place(const Pending& pending, bool endsGroup);
    double subtotalRows() const { return anyTotalled() ? 2 : 1; }

    // The job is laid out whole before anything is drawn, so that every
    // page can say how many there are and every expression is evaluated
    // once per record: the lines of all pages, their texts end to end in
    // text_, and where each page starts.
    enum class LineKind : unsigned char { Text, PageWord, Plain };
    struct LaidOutLine {
        double row;
        std::size_t at, size;  // the text in text_
        double sizeExtra;
        bool bold;
        LineKind kind;
        int page;  // a page word's page number
    };
    struct LaidOutPage {
        std::size_t firstLine;
        bool picture;
    };
    std::vector<LaidOutLine> laidOut_;
    std::vector<LaidOutPage> pages_;
    std::string text_;
    void startPage() { pages_.push_back({laidOut_.size(), false}); }
    void draw();

    const ReportValues& v_;
    ReportServices& s_;
    Env env_;
    bool savedClose_;
    std::unique_ptr<TPRINT> job_;

    Array totals_, pictures_;
    std::vector<Expression> columns_;
    std::optional<Expression> group_;
    std::optional<Expression> relationKey_;
    int relationArea_ = 0;
    // Seeks the related area for the current record's key (RELATION).
    void relate();
    double lpp_ = 58;
    double nlmargin_ = 0;
    double nfsize_ = 0;
    int npager_ = 0;
    double row_ = 1;
    std::vector<Number> grandTotals_, angrpby_;
    Item groupValue_;
    bool totalPrinted_ = false;
    int linesOnPage_ = 0;  // detail lines placed on the current page
    bool stopped_ = false;   // the user stopped the job

    // One pass over the records from the current one: lays out every page.
    void layOut(int area);
    bool going() const { return !stopped_; }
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
        pages_.back().picture = true;
    } else {
        s_.surface.messageBox(runtime::MessageKind::Stop, "graphic file not found", "error");
    }
}

double Layout::headers(double r, const std::optional<Item>& group)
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

    // The lines are drawn in a fixed-pitch font, a character 0.6 of its size
    // wide, the title one point larger: a title or subtitle that would touch
    // the page word, the date or the time on its row gets rows of its own
    // under the time, and the rest of the header moves down by as many rows.
    // The page count is known once the whole job is laid out; the title keeps
    // clear of a count of up to 9999 pages (of as many digits as this page's
    // number past that).
    const std::string pageText = pageWord(npager_, std::max(npager_, 9999));
    const double cell = nfsize_ * 0.6, titleCell = (nfsize_ + 1) * 0.6;
    const double dateAt = std::max(0.0, W + n - 11) * cell;
    const auto collides = [&](const std::string& text, double leftEnd) {
        if (text.empty())
            return false;
        const std::string placed = centred(text);
        const double start = static_cast<double>(placed.size() - text.size()) * titleCell;
        const double end = static_cast<double>(placed.size()) * titleCell;
        return start < leftEnd + cell || end > dateAt - cell;
    };
    const bool ownRows = collides(title, static_cast<double>(pageText.size()) * cell) ||
                         (subtitle && collides(*subtitle, -1e9));
    row_ = r;
    laidOut_.push_back({row_, 0, 0, 0, false, LineKind::PageWord, npager_});
    if (!ownRows)
        print(centred(title), true, 1);
    print(blanks(W + n - 11) + s_.ws.DTOC(now.date), false);
    row_ = r + 1;
    if (subtitle && !ownRows)
        print(centred(*subtitle), true, 1);
    print(blanks(W + n - 11) + time, false);
    if (ownRows) {
        row_ = r + 2;
        print(centred(title), true, 1);
        if (subtitle) {
            row_ = r + 3;
            print(centred(*subtitle), true, 1);
        }
        r += subtitle ? 2 : 1;
    }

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
        if (group) {
            if (!group->isText())
                fail(runtime::gen::ARG, 1099, "GROUPED BY");
            row_ = r + 8;
            print("** " + v_.groupLabel + " ** " + group->text(), true);
        }
        next = r + 9;
    }
    s_.surface.setClosePermission(savedClose_);
    return next;
}

void Layout::newPage(bool withPicture, const std::optional<Item>& group)
{
    row_ = 1;
    startPage();
    if (withPicture && v_.imageEveryPage)
        drawPicture();
    row_ = headers(1, group);
    linesOnPage_ = 0;
}

// The subtotal lines of the group that ends; the row after them is next.
void Layout::closeGroupLines()
{
    if (anyTotalled()) {
        print("** Subtotal **", true);
        ++row_;
    }
    print(sumLine(angrpby_), true);
    ++row_;
    for (Number& sum : angrpby_)
        sum.value = 0;
}

void Layout::relate()
{
    if (!relationKey_)
        return;
    const runtime::Value key = toValue(relationKey_->evaluate(env_));
    store::Workspace& ws = s_.ws;
    const int area = ws.currentArea();
    ws.DBSELECTAREA(relationArea_);
    if (ws.used())
        ws.DBSEEK(key);
    ws.DBSELECTAREA(area);
}

Layout::Pending Layout::readRecord()
{
    Pending p;
    relate();
    if (group_)
        p.group = group_->evaluate(env_);
    p.values.assign(columns(), Number{0, 10, 0});
    p.lines.assign(1, std::string{});
    for (std::size_t i = 0; i < columns(); ++i) {
        const Item value = columns_[i].evaluate(env_);
        const bool determined = columns_[i].callsOnlyCoreFunctions();
        if (v_.wrapText && determined && value.isText()) {
            const std::vector<std::string> parts = wrapped(value.text(), width(i));
            const std::size_t at = p.lines.front().size();
            for (std::size_t k = 0; k < parts.size(); ++k) {
                if (k == p.lines.size())
                    p.lines.emplace_back();
                p.lines[k].resize(at, ' ');
                p.lines[k] += fitted(parts[k], width(i)) + ' ';
            }
            p.lines.front().resize(at + width(i) + 1, ' ');
        } else {
            p.lines.front() += cell(value, determined, i) + ' ';
        }
        if (totalled(i)) {
            if (!value.isNumber())
                fail(runtime::gen::ARG, 1081, "+");
            p.values[i] = value.num();
        }
    }
    return p;
}

// A detail line goes on the current page only with what must stand beside it:
// the group line above it when it starts a group, the subtotal lines under it
// when its group ends there. What does not fit within the lines per page opens
// a new page, whose header names the line's group. A page without detail lines
// takes the line whatever its length.
void Layout::place(const Pending& p, bool endsGroup)
{
    const bool groupLine = p.startsGroup && linesOnPage_ > 0;
    const double detail = static_cast<double>(p.lines.size());
    const double need = (groupLine ? 1 : 0) + detail + (endsGroup ? subtotalRows() : 0);
    if (linesOnPage_ > 0 && row_ + need - 1 > lpp_)
        newPage(true, p.group);
    if (p.startsGroup && linesOnPage_ > 0) {
        print("** " + v_.groupLabel + " ** " + (p.group.isText() ? p.group.text() : std::string{}), true);
        ++row_;
    }
    for (const std::string& line : p.lines) {
        print(line, false);
        ++row_;
    }
    ++linesOnPage_;
    if (endsGroup)
        closeGroupLines();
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
        columns_.emplace_back(runtime::upperCaseLetters(column.isText() ? column.text() : std::string{}));
    if (!v_.groupBy.empty())
        group_.emplace(runtime::upperCaseLetters(v_.groupBy));

    const std::string alias = std::string(runtime::trimmed(v_.workArea));
    if (alias.empty())
        fail(runtime::gen::NOALIAS, 1002, alias);
    ws.DBSELECTAREA(alias);
    const bool byNumberOrLetter = alias.size() == 1 || alias.find_first_not_of("0123456789") == std::string::npos;
    if (!byNumberOrLetter && ws.areaOf(alias) == 0)
        throw Abandoned{};
    const int area = ws.currentArea();
    if (!v_.relationInto.empty()) {
        relationArea_ = ws.areaOf(v_.relationInto);
        if (relationArea_ == 0)
            fail(runtime::gen::NOALIAS, 1002, v_.relationInto);
        if (ws.in(v_.relationInto, [&ws] { return ws.INDEXORD(); }) == 0)
            fail(runtime::gen::NOORDER, 1201, "RELATION " + v_.relationInto);
        relationKey_.emplace(runtime::upperCaseLetters(v_.relationKey));
    }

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
    // The whole job is laid out first, so that every page can say how many
    // there are; the laid-out pages are then drawn.
    ProgressShown progressShown(s_.surface);
    layOut(area);
    if (!stopped_) {
        job_->begindoc();
        job_->beginpage();
        draw();
        // The pages are drawn: their lines are not kept while the preview is open.
        laidOut_ = {};
        pages_ = {};
        text_ = {};
        if (stopped_)
            job_->cancel();
        job_->endpage();
        progressShown.end();  // the preview comes next
        job_->enddoc();
    }
    job_->release();
}

void Layout::draw()
{
    const int pageTotal = static_cast<int>(pages_.size());
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        s_.surface.processMessages();
        if (!s_.surface.progress(static_cast<int>(p) + 1, false)) {
            stopped_ = true;
            return;
        }
        if (p > 0) {
            job_->endpage();
            job_->beginpage();
        }
        if (job_->failed())
            return;
        if (pages_[p].picture)
            job_->printimage(v_.imageRow1, v_.imageCol1 + nlmargin_, v_.imageRow2, v_.imageCol2 + nlmargin_, v_.imageFile);
        const std::size_t end = p + 1 < pages_.size() ? pages_[p + 1].firstLine : laidOut_.size();
        for (std::size_t i = pages_[p].firstLine; i < end; ++i) {
            const LaidOutLine& line = laidOut_[i];
            switch (line.kind) {
            case LineKind::Text:
                job_->printdata(line.row, nlmargin_, Item(text_.substr(line.at, line.size)), std::nullopt,
                                nfsize_ + line.sizeExtra, line.bold);
                break;
            case LineKind::PageWord:
                job_->printdata(line.row, nlmargin_, Item(pageWord(line.page, pageTotal)), std::nullopt, nfsize_, false);
                break;
            case LineKind::Plain:
                job_->printdata(line.row, nlmargin_, Item(" "));
                break;
            }
        }
    }
}

void Layout::layOut(int area)
{
    store::Workspace& ws = s_.ws;
    row_ = 1;
    startPage();
    drawPicture();
    // The first record is read before the first page header, which names its
    // group: every record's expressions are evaluated once.
    std::optional<Pending> first;
    if (!ws.EOF_()) {
        first = readRecord();
        groupValue_ = first->group;
    } else if (group_) {
        relate();
        groupValue_ = group_->evaluate(env_);
    }
    row_ = headers(1, group_ ? std::optional(groupValue_) : std::nullopt);
    linesOnPage_ = 0;

    std::optional<Pending> pending;
    while (!ws.EOF_() && going()) {
        s_.surface.processMessages();
        if (!s_.surface.progress(npager_, true)) {
            stopped_ = true;
            break;
        }
        // Whatever ran meanwhile, the report reads its own work area; one
        // that has been closed ends the records.
        if (ws.currentArea() != area)
            ws.DBSELECTAREA(area);
        if (!ws.used() || ws.EOF_())
            break;

        Pending next = first ? std::move(*first) : readRecord();
        first.reset();
        next.startsGroup = group_ && pending && !sameGroup(next.group);
        if (pending)
            place(*pending, next.startsGroup);
        if (next.startsGroup)
            groupValue_ = next.group;
        for (std::size_t i = 0; i < columns(); ++i) {
            if (!totalled(i))
                continue;
            const Number& value = next.values[i];
            grandTotals_[i].value += value.value;
            grandTotals_[i].width = value.width;
            grandTotals_[i].decimals = value.decimals;
            totalPrinted_ = true;
            if (group_) {
                angrpby_[i].value += value.value;
                angrpby_[i].width = value.width;
                angrpby_[i].decimals = value.decimals;
            }
        }
        pending = std::move(next);
        ws.DBSKIP(1);
    }

    if (pending && going()) {
        // The last group closes under its last line when its value differs
        // from the value at the end of the area.
        bool endsGroup = false;
        if (totalPrinted_ && group_) {
            relate();
            const Item atEnd = group_->evaluate(env_);
            endsGroup = !(atEnd.isText() && groupValue_.isText() ? atEnd.text() == groupValue_.text()
                                                                  : sameGroup(atEnd));
        }
        place(*pending, endsGroup);
    }
    if (!pending && !v_.noRecords.empty() && going()) {
        print(v_.noRecords, false);
        ++row_;
    }
    if (totalPrinted_ && going()) {
        // A blank row, then the total's label, its line and a closing blank,
        // all within the lines per page.
        ++row_;
        if (linesOnPage_ > 0 && row_ + 2 > lpp_)
            newPage(false, std::nullopt);
        print("*** Total ***", true);
        ++row_;
        print(sumLine(grandTotals_), true);
        ++row_;
        laidOut_.push_back({row_, 0, 0, 0, false, LineKind::Plain, 0});
    }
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
