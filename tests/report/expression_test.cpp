// The expression language against real tables: values, operators, functions,
// names, and the failures it raises.
#include "report/expression.h"
#include "report/failures.h"
#include "report_fixture.h"

namespace reporttest {
namespace {

// Fixture for the expression language: two tables, with STAFF selected on its first record, and
// two program variables. eval() parses and evaluates one text at a time.
class ExpressionTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        table("staff", {{"NUME", 'C', 20}, {"TOTALORE", 'N', 6, 2}, {"NASCUT", 'D', 8}, {"CASAT", 'L', 1}, {"CODSC", 'N', 6}},
              {{{"POPESCU ION", " 18.50", "19800215", "T", "   101"}}, {{"BĂLAN ANA", "  4.00", "        ", "F", "   102"}}});
        table("scoli", {{"CODSC", 'N', 6}, {"DENSC", 'C', 30}}, {{{"   101", "LICEUL TEORETIC"}}});
        // The table was created as 'staff', yet selecting 'STAFF' works, as do STAFF-> and scoli->
        // in the cases.
        ws.DBSELECTAREA("STAFF");
        // VSCOALA and VCNP are program variables, reached bare or through M-> and MEMVAR->.
        state.VSCOALA = "Liceul Teoretic Nr. 1";
        state.VCNP = "1800215123456";
    }

    std::string eval(const std::string& text)
    {
        // A new Env over the work areas and state is built on each call. A failure throws
        // Abandoned out of eval, which the failure tests expect.
        report::Env env{ws, state};
        return show(report::Expression(text).evaluate(env));
    }
};

struct ValueCase {
    const char* expression;
    const char* expected;
};

// SECONDS() agrees with the expected TIME(): 10*3600 + 5*60 + 7 = 36307. Dates count in days:
// NASCUT minus the first day of its year is 31 + 14 = 45. CTOD reads the day before the month, so
// adding 1 to the 28th of February of a leap year gives the 29th.
TEST_F(ExpressionTest, EvaluatesLiteralsNamesOperatorsAndFunctions)
{
    // (1, 2, 3) gives its last value. '=' is true when the right text starts the left, so an empty
    // right side always matches. '==' compares exactly, while '!=' and '#' negate '='. .AND. and
    // .OR. stop once the left side decides, so NOSUCH is never looked up there. A number too wide
    // for STR's width becomes asterisks.
    const ValueCase cases[] = {
        // literals and lists
        {"'abc'", "C:abc"}, {"\"x'y\"", "C:x'y"}, {"[br]", "C:br"}, {"12", "N:12"}, {"12.50", "N:12.50"},
        {".5", "N:0.5"}, {".T.", "L:T"}, {".f.", "L:F"}, {".y.", "L:T"}, {"NIL", "U:NIL"}, {"{}", "A:{}"},
        {"{1, 'a', {.T.}}", "A:{N:1,C:a,A:{L:T}}"}, {"{,}", "A:{U:NIL,U:NIL}"}, {"(1, 2, 3)", "N:3"},
        // fields, alias->field, program variables
        {"NUME", "C:POPESCU ION         "}, {"nume", "C:POPESCU ION         "}, {"TOTALORE", "N:18.50"},
        {"CODSC", "N:101"}, {"NASCUT", "D:19800215"}, {"CASAT", "L:T"}, {"FIELD->NUME", "C:POPESCU ION         "},
        {"scoli->DENSC", "C:LICEUL TEORETIC               "}, {"STAFF->CODSC", "N:101"},
        {"VSCOALA", "C:Liceul Teoretic Nr. 1"}, {"M->VCNP", "C:1800215123456"}, {"MEMVAR->vscoala", "C:Liceul Teoretic Nr. 1"},
        // the benchmark's expression
        {"TRIM(NUME)+\" \"+STR(TOTALORE,6,2)", "C:POPESCU ION  18.50"},
        // arithmetic, dates
        {"TOTALORE * 2", "N:37.00"}, {"10 / 4", "N:2.50"}, {"7 % 3", "N:1"}, {"2 ** 3", "N:8.00"}, {"2 ^ 3", "N:8.00"},
        {"-TOTALORE", "N:-18.50"}, {"1 + 2 * 3", "N:7"}, {"(1 + 2) * 3", "N:9"}, {"--1", "N:1"},
        {"NASCUT + 10", "D:19800225"}, {"10 + NASCUT", "D:19800225"}, {"NASCUT - 15", "D:19800131"},
        {"NASCUT - CTOD('01/01/1980')", "N:45"}, {"CTOD('28/02/2024') + 1", "D:20240229"},
        // texts
        {"'ab  ' - 'cd'", "C:abcd  "}, {"'a' $ 'cab'", "L:T"}, {"'z' $ 'cab'", "L:F"},
        // comparisons: = is the prefix rule, == exact, != and # negate =
        {"'POPESCU ION' = 'POP'", "L:T"}, {"'POP' = 'POPESCU'", "L:F"}, {"'abc' = ''", "L:T"},
        {"'POP' == 'POP '", "L:F"}, {"'POP' == 'POP'", "L:T"}, {"'ab' != 'a'", "L:F"}, {"'ab' # 'b'", "L:T"},
        {"'ab' <> 'b'", "L:T"}, {"'a' < 'b'", "L:T"}, {"'ab' <= 'a'", "L:T"}, {"'a' > 'ab'", "L:F"},
        {"2 >= 3", "L:F"}, {"NASCUT < DATE()", "L:T"}, {".F. < .T.", "L:T"}, {"NIL == NIL", "L:T"},
        // logic
        {"CASAT .AND. TOTALORE > 18", "L:T"}, {".NOT. CASAT .OR. .F.", "L:F"}, {"!CASAT", "L:F"},
        {".F. .AND. NOSUCH", "L:F"}, {".T. .OR. NOSUCH", "L:T"},
        // core functions
        {"UPPER('abc')", "C:ABC"}, {"LOWER('ABC')", "C:abc"}, {"TRIM('a  ')", "C:a"}, {"RTRIM('a  ')", "C:a"},
        {"LTRIM('  a ')", "C:a "}, {"SUBSTR('abcdef', 2, 3)", "C:bcd"}, {"SUBSTR('abcdef', -2)", "C:ef"},
        {"SUBSTR('abc', 9)", "C:"}, {"LEFT('abc', 2)", "C:ab"}, {"LEN('abc')", "N:3"}, {"LEN({1,2})", "N:2"},
        {"VAL('12.5')", "N:12.5"}, {"VAL(' -3')", "N:-3"}, {"VAL('x')", "N:0"}, {"ROUND(2.345, 2)", "N:2.35"},
        {"ROUND(-2.5, 0)", "N:-3"}, {"INT(-2.7)", "N:-2"}, {"ABS(-3)", "N:3"}, {"MAX(1, 2)", "N:2"},
        {"MIN(NASCUT, DATE())", "D:19800215"}, {"EMPTY('  ')", "L:T"}, {"EMPTY(0)", "L:T"}, {"EMPTY(NASCUT)", "L:F"},
        {"EMPTY(NIL)", "L:T"}, {"STR(18.5)", "C:        18.5"}, {"STR(TOTALORE)", "C: 18.50"}, {"STR(1234.5, 3)", "C:***"}, {"STR(1, -(10 ** 300))", "C:         1"},
        {"STR(-1.5, 5, 1)", "C: -1.5"}, {"TRANSFORM(1234.5, '9,999.99')", "C:1,234.50"},
        {"TRANSFORM(5, '999')", "C:  5"}, {"TRANSFORM('abc', '@!')", "C:ABC"}, {"TRANSFORM(NASCUT, '')", "C:15/02/1980"},
        {"REPLICATE('ab', 3)", "C:ababab"}, {"SPACE(3)", "C:   "}, {"DATE()", "D:20260309"}, {"TIME()", "C:10:05:07"},
        {"SECONDS()", "N:36307.00"}, {"RECNO()", "N:1"}, {"LASTREC()", "N:2"}, {"RECCOUNT()", "N:2"},
        {"DELETED()", "L:F"}, {"EOF()", "L:F"}, {"BOF()", "L:F"}, {"FOUND()", "L:F"}, {"FCOUNT()", "N:5"},
        {"FIELDNAME(2)", "C:TOTALORE"}, {"SELECT()", "N:1"}, {"SELECT('SCOLI')", "N:2"},
        {"VALTYPE(NASCUT)", "C:D"}, {"VALTYPE({})", "C:A"}, {"TYPE('NUME')", "C:C"}, {"TYPE('NOSUCH')", "C:U"},
        {"TYPE('1 +')", "C:UE"}, {"TYPE('1/0')", "C:N"}, {"DTOC(NASCUT)", "C:15/02/1980"}, {"DTOS(NASCUT)", "C:19800215"},
        {"DTOC(CTOD(''))", "C:  /  /    "}, {"DTOS(CTOD('x'))", "C:        "}, {"CMONTH(NASCUT)", "C:February"},
        {"CDOW(DATE())", "C:Monday"}, {"DOW(DATE())", "N:2"}, {"DAY(NASCUT)", "N:15"}, {"MONTH(NASCUT)", "N:2"},
        {"AT('b', 'abc')", "N:2"}, {"AT('', 'abc')", "N:0"}, {"CHR(65)", "C:A"}, {"ASC('A')", "N:65"},
        {"SQRT(16)", "N:4.00"}, {"INKEY()", "N:0"}, {"ROW()", "N:0"}, {"RLOCK()", "L:T"}, {"AADD({}, 3)", "N:3"},
        // abbreviations of at least four letters stand for core functions
        {"SUBS('abcdef', 2, 2)", "C:bc"}, {"TRAN(5, '99')", "C: 5"}, {"REPL('-', 3)", "C:---"}, {"RECN()", "N:1"},
        // extras, by their full names
        {"ALLTRIM('  a  ')", "C:a"}, {"RIGHT('abc', 2)", "C:bc"}, {"YEAR(NASCUT)", "N:1980"},
        {"IIF(CASAT, 'da', 'nu')", "C:da"}, {"IIF(.F., NOSUCH, 1)", "N:1"}, {"PADL('7', 3, '0')", "C:007"},
        {"PADR('ab', 4) + '|'", "C:ab  |"}, {"PADC('ab', 6, '*')", "C:**ab**"}, {"STRZERO(7, 3)", "C:007"},
    };
    // SCOPED_TRACE names the expression in any failing check of the case.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(eval(c.expression), c.expected);
    }
    // The streamed message is built only when the check fails, so failures.front() is reached only
    // with a non-empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " failure(s), first: " << failures.front().operation;
}

// Texts compare in the program's Romanian alphabetical order (each capital
// beside its small letter, the Romanian letters after their plain ones, other
// accented letters right after theirs, blanks and digits before letters), and
// UPPER() and LOWER() change every Windows-1250 letter.
TEST_F(ExpressionTest, TextsCompareAndChangeCaseInTheRomanianAlphabet)
{
    // These cases check only the order and the = and == rules for letters above 127. UPPE is a
    // four-letter abbreviation of UPPER. TRANSFORM's '!X!' picture changes case only at the '!'
    // positions, where '@!' changes every letter.
    const ValueCase cases[] = {
        {"'a' < 'B'", "L:T"}, {"'Z' > 'a'", "L:T"}, {"'A' < 'a'", "L:T"},
        {"'\xC3' < 'B'", "L:T"}, {"'\xC3' > 'a'", "L:T"}, {"'\xE3' < '\xC2'", "L:T"},   // Ă after a, before Â
        {"'\xCE' < 'J'", "L:T"}, {"'\xEE' > 'i'", "L:T"},                              // Î between I and J
        {"'\xAA' < 'T'", "L:T"}, {"'\xAA' > 's'", "L:T"}, {"'\xDE' < 'U'", "L:T"},     // Ş, Ţ
        {"'\xE1' > 'a'", "L:T"}, {"'\xE1' < 'b'", "L:T"}, {"'\x8A' < 'T'", "L:T"},     // á, Š
        {"' ' < '0'", "L:T"}, {"'9' < 'A'", "L:T"}, {"'.' < 'a'", "L:T"},
        {"'B\xC3LAN' < 'BALTA'", "L:F"}, {"'BALAN' < 'B\xC3LAN'", "L:T"}, {"'\xAATEFAN' > 'SZABO'", "L:T"},
        {"'\xC3' = '\xE3'", "L:F"}, {"'\xC3' == 'A'", "L:F"}, {"'\xC3LAN' = '\xC3'", "L:T"},
        {"'\xC3LAN' != '\xC3'", "L:F"}, {"'\xC3' >= '\xC3'", "L:T"},
        {"UPPER('\xE3\xE2\xEE\xBA\xFE abc1')", "C:\xC3\xC2\xCE\xAA\xDE ABC1"},
        {"UPPER('\xE1\xF6\xE8\x9A\xB3\x9E\xB9')", "C:\xC1\xD6\xC8\x8A\xA3\x8E\xA5"},
        {"UPPER('\xDF\xF7\xFF')", "C:\xDF\xF7\xFF"},  // ß has no capital; ÷ and ˙ are no letters
        {"LOWER('\xC3\xC2\xCE\xAA\xDE ABC1')", "C:\xE3\xE2\xEE\xBA\xFE abc1"},
        {"LOWER('\xD7\xC1\x8A')", "C:\xD7\xE1\x9A"},  // × is no letter
        {"UPPE('\xE3')", "C:\xC3"},
        {"TRANSFORM('\xE3" "b\xFE', '@!')", "C:\xC3" "B\xDE"}, {"TRANSFORM('\xE3" "b\xFE', '!X!')", "C:\xC3" "b\xDE"},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
    EXPECT_TRUE(failures.empty());
}

TEST_F(ExpressionTest, ParsedOnceReadsEachRecordAndTheEndPosition)
{
    report::Env env{ws, state};
    // Parsed once; each evaluate reads the fields of whatever record is current.
    const report::Expression e("TRIM(NUME) + '/' + STR(TOTALORE, 5, 1) + '/' + DTOC(NASCUT)");
    EXPECT_EQ(show(e.evaluate(env)), "C:POPESCU ION/ 18.5/15/02/1980");
    ws.DBSKIP(1);
    // The second record's blank date shows through DTOC as '  /  /    '.
    EXPECT_EQ(show(e.evaluate(env)), "C:BĂLAN ANA/  4.0/  /  /    ");
    // Skipping past the last record leaves every field empty: NUME trims to nothing, and TOTALORE
    // reads 0, printed as '  0.0' in width 5.
    ws.DBSKIP(1);
    EXPECT_EQ(show(e.evaluate(env)), "C:/  0.0/  /  /    ");
    // The same parsed form against another area with a field of that name.
    ws.DBSELECTAREA("SCOLI");
    // Parsed with SCOLI selected and evaluated again after STAFF is selected and moved to its top.
    // Both first records hold 101, so the name resolves in either area.
    const report::Expression code("CODSC");
    EXPECT_EQ(show(code.evaluate(env)), "N:101");
    ws.DBSELECTAREA("STAFF");
    ws.DBGOTOP();
    EXPECT_EQ(show(code.evaluate(env)), "N:101");
}

TEST_F(ExpressionTest, DivisionByZeroGivesZeroThroughTheHandler)
{
    // The zero-divisor failure is recorded and 0 is substituted, so evaluation goes on and nothing
    // throws. In the second case '% 0 + 1' gives 0 + 1 = 1.
    EXPECT_EQ(eval("10 / 0"), "N:0");
    EXPECT_EQ(eval("TOTALORE % 0 + 1"), "N:1");
    // One failure is recorded for each division, and neither one abandons the evaluation.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].genCode, runtime::gen::ZERODIV);
    EXPECT_EQ(failures[0].description, "Zero divisor");
    EXPECT_TRUE(failures[0].canSubstitute);
}

// An expression with the generic code and operation its single failure must carry; nullptr leaves
// the operation unchecked.
struct FailureCase {
    const char* expression;
    int genCode;
    const char* operation;
};

TEST_F(ExpressionTest, WhatCannotBeEvaluatedIsARunTimeFailure)
{
    // 300 nested parentheses must fail as COMPLEXITY; no operation is checked for it.
    const std::string deep = std::string(300, '(') + "1" + std::string(300, ')');
    // 3001 ones joined by '+' must fail as COMPLEXITY too, showing that length alone, without
    // nesting, is limited.
    std::string chain = "1";
    for (int i = 0; i < 3000; ++i)
        chain += "+1";
    // M->NUME fails although NUME is a field, because M-> looks only at variables, and it reports
    // the bare name. FIELD-> likewise finds no variable. TRI and ALLT fail because only core
    // functions take abbreviations, and only from four letters. RUN, FILE and MEMOREAD are not
    // functions here. Type mismatches name their operator, and wrong argument counts name their
    // function.
    const FailureCase cases[] = {
        {"1 +", runtime::gen::SYNTAX, "1 +"},
        {"'unterminated", runtime::gen::SYNTAX, "'unterminated"},
        {"NUME := 'x'", runtime::gen::SYNTAX, "NUME := 'x'"},
        {"&cmd", runtime::gen::SYNTAX, "&cmd"},
        {"{1, 2", runtime::gen::SYNTAX, "{1, 2"},
        {"()", runtime::gen::SYNTAX, "()"},
        {".X.", runtime::gen::SYNTAX, ".X."},
        {deep.c_str(), runtime::gen::COMPLEXITY, nullptr},
        {chain.c_str(), runtime::gen::COMPLEXITY, nullptr},
        {"NOSUCH", runtime::gen::NOVAR, "NOSUCH"},
        {"FIELD->VSCOALA", runtime::gen::NOVAR, "FIELD->VSCOALA"},
        {"M->NUME", runtime::gen::NOVAR, "NUME"},
        {"NOALIAS->X", runtime::gen::NOALIAS, "NOALIAS"},
        {"SCOLI->NOFIELD", runtime::gen::NOVAR, "SCOLI->NOFIELD"},
        {"FOO(1)", runtime::gen::NOFUNC, "FOO"},
        {"TRI(NUME)", runtime::gen::NOFUNC, "TRI"},
        {"ALLT(NUME)", runtime::gen::NOFUNC, "ALLT"},
        {"RUN('ls')", runtime::gen::NOFUNC, "RUN"},
        {"FILE('/etc/passwd')", runtime::gen::NOFUNC, "FILE"},
        {"MEMOREAD('/etc/passwd')", runtime::gen::NOFUNC, "MEMOREAD"},
        {"'a' + 1", runtime::gen::ARG, "+"},
        {"NASCUT + NASCUT", runtime::gen::ARG, "+"},
        {"'a' * 2", runtime::gen::ARG, "*"},
        {"1 = 'a'", runtime::gen::ARG, "="},
        {"1 .AND. .T.", runtime::gen::ARG, ".AND."},
        {".NOT. 1", runtime::gen::ARG, ".NOT."},
        {"-'a'", runtime::gen::ARG, "-"},
        {"SUBSTR(1, 2)", runtime::gen::ARG, "SUBSTR"},
        {"TRIM()", runtime::gen::ARG, "TRIM"},
        {"LEFT('a', 1, 2)", runtime::gen::ARG, "LEFT"},
        {"IIF(1, 2, 3)", runtime::gen::ARG, "IIF"},
        {"IIF(.T.)", runtime::gen::ARG, "IIF"},
        {"IIF()", runtime::gen::ARG, "IIF"},
        {"REPLICATE('x', 100000)", runtime::gen::STROVERFLOW, "REPLICATE"},
        {"SPACE(70000)", runtime::gen::STROVERFLOW, "SPACE"},
        {"LOG(0)", runtime::gen::NUMERR, "LOG"},
        {"10 ** 400", runtime::gen::NUMOVERFLOW, nullptr},
        {"BREAK()", runtime::gen::UNSUPPORTED, "BREAK"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.expression);
        // Cleared for each case, so exactly one failure belongs to this expression.
        failures.clear();
        EXPECT_THROW(eval(c.expression), report::Abandoned);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].genCode, c.genCode);
        // Every failure here comes from the BASE subsystem with severity 2, whatever its code.
        EXPECT_EQ(failures[0].subsystem, "BASE");
        EXPECT_EQ(failures[0].severity, 2);
        if (c.operation) {
            EXPECT_EQ(failures[0].operation, c.operation);
        }
    }
}

// True while every called function is core or a core abbreviation. Any extra, even when nested
// like RIGHT inside UPPER, or an unknown name makes it false. '1 +' gives true: constructing it
// does not throw, and its syntax failure comes only when it is evaluated.
TEST_F(ExpressionTest, OnlyCoreFunctionsKeepAColumnDetermined)
{
    const std::pair<const char*, bool> cases[] = {
        {"NUME", true}, {"TRIM(NUME) + STR(CODSC)", true}, {"SUBS(NUME, 1, 3)", true}, {"DTOC(NASCUT)", true},
        {"ALLTRIM(NUME)", false}, {"IIF(CASAT, 'x', 'y')", false}, {"UPPER(RIGHT(NUME, 2))", false},
        {"NOSUCHFN(1)", false}, {"1 +", true},
    };
    for (const auto& [text, core] : cases)
        EXPECT_EQ(report::Expression(text).callsOnlyCoreFunctions(), core) << text;
}

}  // namespace
}  // namespace reporttest
