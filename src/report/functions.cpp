// The functions an expression may call: the 64 core names (which also answer
// to abbreviations of at least four letters) and a few common extras.
#include "report/expression_node.h"

#include "report/dates.h"
#include "report/failures.h"
#include "report/number_picture.h"
#include "runtime/clock.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "store/workspace.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace report {

namespace {

// Longest text the functions build; sized(), pad(), REPLICATE and SPACE raise STROVERFLOW beyond
// it.
constexpr std::size_t kMaxText = 65535;

using Args = std::span<Item>;

// The function being called, for failure records.
thread_local const char* g_current = "";

// Reports under the name CurrentFunction set for the call in progress; fail() does not return.
[[noreturn]] void badArgument()
{
    fail(runtime::gen::ARG, 1099, g_current);
}

const std::string& text(const Args& a, std::size_t i)
{
    // text, num and date read argument i without a bounds check and raise an ARG failure on a
    // wrong type.
    if (!a[i].isText())
        badArgument();
    return a[i].text();
}

double num(const Args& a, std::size_t i)
{
    if (!a[i].isNumber())
        badArgument();
    return a[i].value();
}

runtime::Date date(const Args& a, std::size_t i)
{
    if (!a[i].isDate())
        badArgument();
    return a[i].date();
}

// A count argument as a whole number, negative counts as 0, huge ones capped.
std::size_t count(double n)
{
    // The negated test also turns NaN into 0: -3 gives 0, 2.7 gives 2 and 5e12 gives 1e9.
    if (!(n > 0))
        return 0;
    return n > 1e9 ? static_cast<std::size_t>(1e9) : static_cast<std::size_t>(n);
}

Item sized(std::string s)
{
    if (s.size() > kMaxText)
        fail(runtime::gen::STROVERFLOW, 1209, g_current);
    return Item(std::move(s));
}

Item whole(double v) { return Item::number(v); }

// Rounded half away from zero to `decimals` places (negative: tens, hundreds ...).
double roundTo(double v, int decimals)
{
    // Non-negative places go through decimal text, capped at 15; negative places scale instead:
    // roundTo(1234, -2) divides by 100, rounds 12.34 to 12 and gives 1200.
    if (decimals >= 0)
        return runtime::parseNumber(runtime::formatDecimal(v, std::min(decimals, 15)));
    const double scale = std::pow(10.0, -decimals);
    return std::round(v / scale) * scale;
}

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
// CDOW maps a day number d to kDays[d - 1], so 1 is Sunday and 0 gives empty text.
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Pads a value below 10 with one zero: 7 becomes "07".
std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// STR(n, len, dec): right-aligned in len; stars when it does not fit.
Item str(Env&, Args a)
{
    // Width and decimals start as the number's own; a given length resets decimals to 0 unless a
    // third argument follows. STR(3.14159, 8, 2) gives "    3.14" and STR(12345, 3) gives "***".
    const double v = num(a, 0);
    const Number& n = a[0].num();
    int width = n.width, decimals = n.decimals;
    if (a.size() > 1 && !a[1].isNil()) {
        width = static_cast<int>(std::clamp(num(a, 1), 0.0, 255.0));
        decimals = 0;
    }
    if (a.size() > 2 && !a[2].isNil())
        decimals = static_cast<int>(std::clamp(num(a, 2), 0.0, 15.0));
    if (width < 1)
        width = 10;
    // Too many decimals for the width leave room for a digit and the dot: width 3 with 5 decimals
    // becomes 1 decimal.
    if (decimals > 0 && decimals >= width)
        decimals = std::max(0, width - 2);
    std::string s = runtime::formatDecimal(v, decimals);
    if (s.size() > static_cast<std::size_t>(width))
        return Item(std::string(static_cast<std::size_t>(width), '*'));
    return Item(std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s);
}

Item substr(Env&, Args a)
{
    // Start is 1-based; a negative start counts from the end and 0 means the first character.
    // SUBSTR("ABCDE", -2) takes from index 3 and gives "DE"; a start past the end gives empty
    // text.
    const std::string& s = text(a, 0);
    double start = num(a, 1);
    const long size = static_cast<long>(s.size());
    long from = start > 0 ? static_cast<long>(std::min(start, 1e9)) - 1
                          : (start < 0 ? size + static_cast<long>(std::max(start, -1e9)) : 0);
    if (from < 0)
        from = 0;
    if (from >= size)
        return Item(std::string{});
    std::size_t n = s.size() - static_cast<std::size_t>(from);
    if (a.size() > 2 && !a[2].isNil())
        n = std::min(n, count(num(a, 2)));
    return Item(s.substr(static_cast<std::size_t>(from), n));
}

Item transform(Env& env, Args a)
{
    // Numbers with no picture give trimmed standard text, dates ignore the picture, and logicals
    // print Y or N when the picture holds 'Y', else T or F.
    const std::string picture = a[1].isNil() ? std::string{} : text(a, 1);
    const Item& v = a[0];
    if (v.isNumber())
        return picture.empty() ? Item(std::string(runtime::trimmed(standardText(v.num())))) : sized(formatPicture(v.value(), picture));
    if (v.isDate())
        return Item(dateText(env, v.date()));
    if (v.isLogical()) {
        const bool yesNo = picture.find('Y') != std::string::npos;
        return Item(std::string(1, v.logical() ? (yesNo ? 'Y' : 'T') : (yesNo ? 'N' : 'F')));
    }
    if (!v.isText())
        badArgument();
    std::string_view pic = picture;
    bool allUpper = false;
    // A leading @ function part runs to the first space; a '!' in it upper-cases the whole result,
    // and what follows the space is the template.
    if (!pic.empty() && pic.front() == '@') {
        const auto blank = pic.find(' ');
        allUpper = pic.substr(0, blank).find('!') != std::string_view::npos;
        pic = blank == std::string_view::npos ? std::string_view{} : pic.substr(blank + 1);
    }
    const std::string& s = v.text();
    if (pic.empty())
        return Item(allUpper ? runtime::upperCaseLetters(s) : s);
    std::string out;
    std::size_t next = 0;
    // Each template letter X 9 A N # L Y ! takes the next source character, or a space once the
    // source runs out; other characters are copied as they are and surplus source characters are
    // dropped. TRANSFORM("ab12", "@! XX-XX") gives "AB-12".
    for (const char c : pic) {
        if (c == 'X' || c == '9' || c == 'A' || c == 'N' || c == '#' || c == 'L' || c == 'Y' || c == '!') {
            char ch = next < s.size() ? s[next] : ' ';
            ++next;
            if (c == '!' || allUpper)
                ch = runtime::upperCaseLetter(ch);
            out += ch;
        } else {
            out += c;
        }
    }
    return Item(out);
}

bool isEmpty(const Item& v)
{
    // Text of only blanks, tabs and line breaks is empty, as are 0, false, an empty date or array,
    // and any other kind such as NIL.
    if (v.isText())
        return v.text().find_first_not_of(" \t\r\n") == std::string::npos;
    if (v.isNumber())
        return v.value() == 0;
    if (v.isLogical())
        return !v.logical();
    if (v.isDate())
        return v.date().empty();
    if (v.isArray())
        return v.array().empty();
    return true;
}

Item val(Env&, Args a)
{
    const std::string& s = text(a, 0);
    // Skips leading spaces, takes an optional sign, digits and up to 15 decimals, and stops at the
    // first other character; no digits gives 0. VAL("  12.50abc") gives 12.5 with width 13 and 2
    // decimals. At most 40 characters reach parseNumber.
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos)
        return whole(0);
    const std::size_t start = i;
    if (s[i] == '-' || s[i] == '+')
        ++i;
    std::size_t digitsStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    int decimals = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && decimals < 15) {
            ++i;
            ++decimals;
        }
    }
    if (i == digitsStart)
        return whole(0);
    const double v = runtime::parseNumber(std::string_view(s).substr(start, std::min<std::size_t>(i - start, 40)));
    return Item(Number{v, 10 + (decimals ? decimals + 1 : 0), decimals});
}

Item maxMin(Args a, bool max)
{
    // Both numbers or both dates are required; on a tie MAX returns the first argument and MIN the
    // second. Mixed kinds fail.
    if (a[0].isNumber() && a[1].isNumber()) {
        const Item& pick = (a[0].value() >= a[1].value()) == max ? a[0] : a[1];
        return pick;
    }
    if (a[0].isDate() && a[1].isDate())
        return (dayNumber(a[0].date()) >= dayNumber(a[1].date())) == max ? a[0] : a[1];
    badArgument();
}

Item pad(Args a, int where)
{
    std::string s;
    const Item& v = a[0];
    // Text pads as it is and a number as its trimmed standard text; NIL, logical and date values
    // pad from empty text.
    if (v.isText())
        s = v.text();
    else if (v.isNumber())
        s = std::string(runtime::trimmed(standardText(v.num())));
    else if (!v.isNil() && !v.isLogical() && !v.isDate())
        badArgument();
    const std::size_t n = count(num(a, 1));
    if (n > kMaxText)
        fail(runtime::gen::STROVERFLOW, 1209, g_current);
    // The fill is the first character of a non-empty third argument, otherwise a space.
    const char fill = a.size() > 2 && a[2].isText() && !a[2].text().empty() ? a[2].text()[0] : ' ';
    // A longer value is cut to n: PADL keeps the rightmost characters, PADR and PADC the leftmost.
    // For PADC an odd extra goes to the right: PADC("ab", 5, "*") gives "*ab**".
    if (s.size() >= n)
        return Item(where == 1 ? s.substr(s.size() - n) : s.substr(0, n));
    const std::size_t extra = n - s.size();
    if (where == 0)
        return Item(s + std::string(extra, fill));
    if (where == 1)
        return Item(std::string(extra, fill) + s);
    return Item(std::string(extra / 2, fill) + s + std::string(extra - extra / 2, fill));
}

Item selectArea(Env& env, Args a)
{
    // No argument or NIL gives the current area; otherwise the trimmed alias is looked up.
    if (a.empty() || a[0].isNil())
        return whole(env.ws.currentArea());
    return whole(env.ws.areaOf(std::string(runtime::trimmed(text(a, 0)))));
}

Item type(Env& env, Args a)
{
    const std::string& s = text(a, 0);
    // Nested TYPE calls four deep answer "U" without evaluating. A text that fails to parse gives
    // "UE"; otherwise it is evaluated under QuietFailures, so any failure comes back as Abandoned
    // and gives "U", while a division by zero yields 0. env.depth is lowered again on both paths.
    if (env.depth >= 4)
        return Item("U");
    Expression e(s);
    if (!e.parsed())
        return Item("UE");
    ++env.depth;
    try {
        QuietFailures quiet;
        const Item v = e.evaluate(env);
        --env.depth;
        return Item(std::string(1, typeLetter(v)));
    } catch (const Abandoned&) {
        --env.depth;
        return Item("U");
    }
}

// Shared bodies for table entries that always answer NIL, true or 0.
Item nil(Env&, Args) { return Item(); }
Item yes(Env&, Args) { return Item(true); }
Item zero(Env&, Args) { return whole(0); }

// Wraps a statement body in a captureless lambda of the call signature; the void casts silence
// unused-parameter warnings.
#define F(body) [](Env & env, Args a) -> Item { (void)env; (void)a; body }

// Each entry gives the name, the core flag that allows abbreviations, two numbers and the body.
// Order matters, since findFunction returns the first core name an abbreviation matches. AT is
// 1-based and gives 0 for an empty or missing needle; CHR takes the magnitude modulo 256; STRZERO
// turns STR's blanks and minus into zeros and puts the sign first, so STRZERO(-5, 4) gives "-005".
const std::array kFunctions = {
    // ---- core
    FunctionDef{"AADD", true, 2, 2, F(return a[1];)},
    FunctionDef{"ABS", true, 1, 1, F(return Item(Number{std::fabs(num(a, 0)), a[0].num().width, a[0].num().decimals});)},
    FunctionDef{"ASC", true, 1, 1, F(const std::string& s = text(a, 0); return whole(s.empty() ? 0 : static_cast<unsigned char>(s[0]));)},
    FunctionDef{"AT", true, 2, 2, F(const std::string& n = text(a, 0); const std::string& h = text(a, 1);
                                    if (n.empty()) return whole(0); const auto p = h.find(n);
                                    return whole(p == std::string::npos ? 0 : static_cast<double>(p + 1));)},
    FunctionDef{"BOF", true, 0, 0, F(return Item(env.ws.BOF());)},
    FunctionDef{"BREAK", true, 0, 1, F(fail(runtime::gen::UNSUPPORTED, 1099, "BREAK");)},
    FunctionDef{"CDOW", true, 1, 1, F(const int d = dayOfWeek(date(a, 0)); return Item(d ? kDays[d - 1] : "");)},
    FunctionDef{"CHR", true, 1, 1, F(const double n = num(a, 0);
                                     return Item(std::string(1, static_cast<char>(static_cast<long>(std::fmod(std::fabs(n), 256.0)))));)},
    FunctionDef{"CMONTH", true, 1, 1, F(const runtime::Date d = date(a, 0); return Item(d.empty() ? "" : kMonths[d.month - 1]);)},
    FunctionDef{"COL", true, 0, 0, zero},
    FunctionDef{"CTOD", true, 1, 1, F(return Item(env.ws.CTOD(text(a, 0)));)},
    FunctionDef{"DATE", true, 0, 0, F(return Item(runtime::Clock::today());)},
    FunctionDef{"DAY", true, 1, 1, F(return whole(date(a, 0).day);)},
    FunctionDef{"DELETED", true, 0, 0, F(return Item(env.ws.DELETED());)},
    FunctionDef{"DEVPOS", true, 0, 2, nil},
    FunctionDef{"DOW", true, 1, 1, F(return whole(dayOfWeek(date(a, 0)));)},
    FunctionDef{"DTOC", true, 1, 1, F(return Item(dateText(env, date(a, 0)));)},
    FunctionDef{"DTOS", true, 1, 1, F(return Item(runtime::dateToStored(date(a, 0)));)},
    FunctionDef{"EMPTY", true, 1, 1, F(return Item(isEmpty(a[0]));)},
    FunctionDef{"EOF", true, 0, 0, F(return Item(env.ws.EOF_());)},
    FunctionDef{"EXP", true, 1, 1, F(const double v = std::exp(num(a, 0));
                                     if (!std::isfinite(v)) fail(runtime::gen::NUMOVERFLOW, 1096, "EXP");
                                     return Item(Number{v, 10, 2});)},
    FunctionDef{"FCOUNT", true, 0, 0, F(return whole(static_cast<double>(env.ws.fields().size()));)},
    FunctionDef{"FIELDNAME", true, 1, 1, F(const double n = num(a, 0); const auto& f = env.ws.fields();
                                           return Item(n >= 1 && n <= static_cast<double>(f.size()) ? f[static_cast<std::size_t>(n) - 1].name : std::string{});)},
    FunctionDef{"FLOCK", true, 0, 0, yes},
    FunctionDef{"FOUND", true, 0, 0, F(return Item(env.ws.FOUND());)},
    FunctionDef{"INKEY", true, 0, 1, zero},
    FunctionDef{"INT", true, 1, 1, F(return whole(std::trunc(num(a, 0)));)},
    FunctionDef{"LASTREC", true, 0, 0, F(return whole(static_cast<double>(env.ws.LASTREC()));)},
    FunctionDef{"LEFT", true, 2, 2, F(const std::string& s = text(a, 0); return Item(s.substr(0, std::min(s.size(), count(num(a, 1)))));)},
    FunctionDef{"LEN", true, 1, 1, F(if (a[0].isArray()) return whole(static_cast<double>(a[0].array().size()));
                                     return whole(static_cast<double>(text(a, 0).size()));)},
    FunctionDef{"LOCK", true, 0, 0, yes},
    FunctionDef{"LOG", true, 1, 1, F(const double v = num(a, 0);
                                     if (!(v > 0)) fail(runtime::gen::NUMERR, 1095, "LOG");
                                     return Item(Number{std::log(v), 10, 2});)},
    FunctionDef{"LOWER", true, 1, 1, F(std::string s = text(a, 0); for (char& c : s) c = runtime::lowerCaseLetter(c);
                                       return Item(std::move(s));)},
    FunctionDef{"LTRIM", true, 1, 1, F(return Item(std::string(runtime::trimmedLeft(text(a, 0))));)},
    FunctionDef{"MAX", true, 2, 2, F(return maxMin(a, true);)},
    FunctionDef{"MIN", true, 2, 2, F(return maxMin(a, false);)},
    FunctionDef{"MONTH", true, 1, 1, F(return whole(date(a, 0).month);)},
    FunctionDef{"PCOL", true, 0, 0, zero},
    FunctionDef{"PCOUNT", true, 0, 0, zero},
    FunctionDef{"PROW", true, 0, 0, zero},
    FunctionDef{"QSELF", true, 0, 0, nil},
    FunctionDef{"RECCOUNT", true, 0, 0, F(return whole(static_cast<double>(env.ws.RECCOUNT()));)},
    FunctionDef{"RECNO", true, 0, 0, F(return whole(static_cast<double>(env.ws.RECNO()));)},
    FunctionDef{"REPLICATE", true, 2, 2, F(const std::string& s = text(a, 0); const std::size_t n = count(num(a, 1));
                                           if (!s.empty() && n > kMaxText / s.size()) fail(runtime::gen::STROVERFLOW, 1209, "REPLICATE");
                                           std::string out; out.reserve(s.size() * n); for (std::size_t i = 0; i < n; ++i) out += s;
                                           return Item(std::move(out));)},
    FunctionDef{"RLOCK", true, 0, 0, yes},
    FunctionDef{"ROUND", true, 2, 2, F(const int d = static_cast<int>(std::clamp(num(a, 1), -15.0, 15.0));
                                       return Item(Number{roundTo(num(a, 0), d), a[0].num().width, std::max(d, 0)});)},
    FunctionDef{"ROW", true, 0, 0, zero},
    FunctionDef{"RTRIM", true, 1, 1, F(return Item(std::string(runtime::trimmedRight(text(a, 0))));)},
    FunctionDef{"SECONDS", true, 0, 0, F(const runtime::TimeOfDay t = runtime::Clock::now().time;
                                         return Item(Number{t.hour * 3600.0 + t.minute * 60.0 + t.second, 10, 2});)},
    FunctionDef{"SELECT", true, 0, 1, selectArea},
    FunctionDef{"SETPOS", true, 0, 2, nil},
    FunctionDef{"SETPOSBS", true, 0, 0, nil},
    FunctionDef{"SPACE", true, 1, 1, F(return sized(std::string(count(num(a, 0)) > kMaxText ? kMaxText + 1 : count(num(a, 0)), ' '));)},
    FunctionDef{"SQRT", true, 1, 1, F(const double v = num(a, 0); return Item(Number{v > 0 ? std::sqrt(v) : 0, 10, 2});)},
    FunctionDef{"STR", true, 1, 3, str},
    FunctionDef{"SUBSTR", true, 2, 3, substr},
    FunctionDef{"TIME", true, 0, 0, F(const runtime::TimeOfDay t = runtime::Clock::now().time;
                                      return Item(two(t.hour) + ":" + two(t.minute) + ":" + two(t.second));)},
    FunctionDef{"TRANSFORM", true, 2, 2, transform},
    FunctionDef{"TRIM", true, 1, 1, F(return Item(std::string(runtime::trimmedRight(text(a, 0))));)},
    FunctionDef{"TYPE", true, 1, 1, type},
    FunctionDef{"UPPER", true, 1, 1, F(return Item(runtime::upperCaseLetters(text(a, 0)));)},
    FunctionDef{"VAL", true, 1, 1, val},
    FunctionDef{"VALTYPE", true, 1, 1, F(return Item(std::string(1, typeLetter(a[0])));)},
    FunctionDef{"WORD", true, 1, 1, F(return whole(std::trunc(num(a, 0)));)},
    // ---- extras, called by their full names only
    FunctionDef{"ALLTRIM", false, 1, 1, F(return Item(std::string(runtime::trimmed(text(a, 0))));)},
    FunctionDef{"IIF", false, 3, 3, nullptr},
    FunctionDef{"IF", false, 3, 3, nullptr},
    FunctionDef{"PADC", false, 2, 3, F(return pad(a, 2);)},
    FunctionDef{"PADL", false, 2, 3, F(return pad(a, 1);)},
    FunctionDef{"PADR", false, 2, 3, F(return pad(a, 0);)},
    FunctionDef{"RIGHT", false, 2, 2, F(const std::string& s = text(a, 0); const std::size_t n = std::min(s.size(), count(num(a, 1)));
                                        return Item(s.substr(s.size() - n));)},
    FunctionDef{"STRZERO", false, 1, 3, F(Item s = str(env, a); std::string& t = s.text();
                                          const bool neg = t.find('-') != std::string::npos;
                                          for (char& c : t) if (c == ' ' || c == '-') c = '0';
                                          if (neg) t[0] = '-';
                                          return s;)},
    FunctionDef{"YEAR", false, 1, 1, F(return whole(date(a, 0).year);)},
};

#undef F

}  // namespace

const FunctionDef* findFunction(std::string_view upperName)
{
    // An exact match is looked up over the whole table first, extras included; only then may four
    // or more letters abbreviate a core name, the first in table order winning: "TRAN" finds
    // TRANSFORM and "SETP" finds SETPOS, while "ALLT" finds nothing. The name must already be
    // upper-case.
    for (const FunctionDef& f : kFunctions)
        if (upperName == f.name)
            return &f;
    if (upperName.size() >= 4)
        for (const FunctionDef& f : kFunctions)
            if (f.core && std::string_view(f.name).starts_with(upperName))
                return &f;
    return nullptr;
}

// Functions report failures under their own name.
struct CurrentFunction {
    // Saves the outer name so that a nested call, such as one inside TYPE's text, restores it on
    // return or unwinding.
    explicit CurrentFunction(const char* name) : previous(g_current) { g_current = name; }
    ~CurrentFunction() { g_current = previous; }
    const char* previous;
};

Item callFunction(const FunctionDef& f, Env& env, std::span<Item> args)
{
    // Failures raised inside the body are named after f.
    CurrentFunction current(f.name);
    return f.call(env, args);
}

}  // namespace report
