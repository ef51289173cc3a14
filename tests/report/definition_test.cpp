// Reading report definitions: the text rules, the block, every keyword with
// its default, paper codes, both image forms, and the messages.
#include "report/definition_text.h"
#include "report/extreport.h"
#include "report/failures.h"
#include "report/paper_size.h"
#include "report_fixture.h"

#include <sstream>

namespace reporttest {
namespace {

// Fixture for reading definitions: each test has the base fixture plus a one-record staff table
// and a VSCOALA value, and read() turns definition text into a description that the cases search.
class DefinitionTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // One record with a 20-character NUME field; the nofields and nowidths definitions name
        // this table in WORKAREA and list NUME in FIELDS.
        table("staff", {{"NUME", 'C', 20}}, {{{"POPESCU ION"}}});
        // Read by the title case VSCOALA+'|2009', which must give 'Liceul Nr. 1|2009'.
        state.VSCOALA = "Liceul Nr. 1";
    }

    // Every value read from `text` (lines joined with `ending`), one "key=value" per line.
    std::string read(const std::string& text, const std::string& ending = "\r\n")
    {
        // Each '\n' of the test text becomes `ending`, except one right after '\x8d', which stays
        // so the split can remove the soft break. With the default CR LF the text divides into
        // lines, because in a text holding CR LF a bare line feed does not split.
        std::string bytes;
        for (const char c : text)  // a soft line break (141 10) stays as it is
            bytes += c == '\n' && (bytes.empty() || bytes.back() != '\x8d') ? ending : std::string(1, c);
        const report::DefinitionText def(report::splitDefinition(bytes));
        const auto v = report::readDefinitionText(def, services);
        // An empty result becomes the single word 'stopped', which holds none of the
        // '\nkey=value\n' lines a case looks for, so every expected line is reported missing.
        if (!v)
            return "stopped";
        std::ostringstream out;
        // Lists are wrapped as an Item so show() prints them with type tags, for example
        // A:{N:30,N:8,N:10}.
        const auto list = [](const report::Array& a) { return show(report::Item(a)); };
        // An absent number prints as 'none'; a present one is cut toward zero, so -12.5 prints as
        // -12.
        const auto number = [](const std::optional<double>& n) { return n ? std::to_string(static_cast<int>(*n)) : "none"; };
        // Each key sits on its own line between line feeds, so a case can find '\nlpp=60\n'
        // without matching inside another value. Flags print as 0 or 1, and the image prints as
        // file@row1,col1,row2,col2.
        out << "\ntitle=" << v->title << "\nupper=" << list(v->upperHeaders) << "\nlower=" << list(v->lowerHeaders)
            << "\nfields=" << list(v->fields) << "\nwidths=" << list(v->widths)
            << "\ntotals=" << (v->totals ? list(*v->totals) : "none")
            << "\npictures=" << (v->numberPictures ? list(*v->numberPictures) : "none")
            << "\nlpp=" << number(v->linesPerPage) << "\ncpl=" << number(v->charsPerLine)
            << "\nlmargin=" << number(v->leftMargin) << "\npaper=" << v->paperCode << "\nworkarea=" << v->workArea
            << "\ndosmode=" << v->dosMode << "\npreview=" << v->preview << "\nselect=" << v->selectPrinter
            << "\nmultiple=" << v->imageEveryPage << "\nlandscape=" << v->landscape << "\nimage=" << v->imageFile
            << "@" << v->imageRow1 << "," << v->imageCol1 << "," << v->imageRow2 << "," << v->imageCol2
            << "\ngroup=" << v->groupBy << "\nlabel=" << v->groupLabel << "\n";
        return out.str();
    }
};

// Uses each keyword once, in LF lines that read() turns into CR LF. The two HEADERS lists become
// the upper and lower header rows, and the title keeps its bar.
const char* const kExample = R"(DEFINE REPORT
   TITLE 'Weekly hours|by school' ;
   HEADERS {'', 'Weekly', ''}, {'Name', 'hours', 'Since'} ;
   FIELDS {'name', 'hours', 'since'} ;
   WIDTHS {30, 8, 10} ;
   TOTALS {.F., .T., .F.} ;
   NFORMATS {NIL, '9999.99', NIL} ;
   WORKAREA staff ;
   LPP 60 ;
   CPL 96 ;
   LMARGIN 4 ;
   PAPERSIZE DMPAPER_A4 ;
   GROUPED BY school ;
   HEADRGRP 'School' ;
   IMAGE {'crest.bmp', 1, 60, 4, 75} ;
   MULTIPLE ;
   PREVIEW ;
   LANDSCAPE
END REPORT
)";

TEST_F(DefinitionTest, ReadsEveryKindOfEntry)
{
    EXPECT_EQ(read(kExample),
              "\ntitle=Weekly hours|by school\n"
              "upper=A:{C:,C:Weekly,C:}\n"
              "lower=A:{C:Name,C:hours,C:Since}\n"
              "fields=A:{C:name,C:hours,C:since}\n"
              "widths=A:{N:30,N:8,N:10}\n"
              "totals=A:{L:F,L:T,L:F}\n"
              "pictures=A:{U:NIL,C:9999.99,U:NIL}\n"
              "lpp=60\ncpl=96\nlmargin=4\npaper=9\nworkarea=staff\n"
              "dosmode=0\npreview=1\nselect=0\nmultiple=1\nlandscape=1\n"
              "image=crest.bmp@1,60,4,75\n"
              "group=school\nlabel=School\n");
    // Nothing in the example raises a run-time failure, and reading alone makes no call on the
    // surface.
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(surface.calls.empty());
}

// One definition and the lines its description must contain. Keys that are not listed are not
// checked, so each case states only what it is about.
struct EntryCase {
    const char* name;
    std::string definition;
    std::vector<std::string> expected;  // lines of the description
};

TEST_F(DefinitionTest, ADefinitionSavedWithLineFeedsAloneReadsAsWithCrLf)
{
    const std::string withCrLf = read(kExample);
    // Guards the comparison below, since two 'stopped' results would also compare equal.
    EXPECT_NE(withCrLf.find("workarea=staff"), std::string::npos) << withCrLf;
    // The same text with bare line feeds. With no CR LF in it, line feeds split the lines, and the
    // description must come out the same.
    EXPECT_EQ(read(kExample, "\n"), withCrLf);
    // A soft line break (141 10) still goes, and a file of one line has no line end to find.
    EXPECT_EQ(report::splitDefinition("DEFINE REPORT\nLPP\x8d\n 60\nPREVIEW\n"),
              (std::vector<std::string>{"DEFINE REPORT", "LPP 60", "PREVIEW", ""}));
    EXPECT_EQ(report::splitDefinition("DEFINE REPORT"), std::vector<std::string>{"DEFINE REPORT"});
}

TEST_F(DefinitionTest, EntriesAndTheirDefaults)
{
    // This line is 521 characters, more than the 500 a line may hold, so the split moves ' LPP 33'
    // to a later line, where LPP is still found.
    const std::string longLine = "   " + std::string(480, 'x') + " " + std::string(30, 'y') + " LPP 33";
    // 'REPORT ' opens the block as DEFINE REPORT does. Keywords are searched only from the opening
    // line to the first blank one, except for two. HEADERS is case-sensitive and searched
    // everywhere, and the IMAGE position form is found after a blank line. In 'IMAGE data.bmp AT',
    // the 'at' inside the name ends the name, so the name is 'd' and the first row reads 0. A bare
    // or user PAPERSIZE gives -999.
    const EntryCase cases[] = {
        {"nothing but the block", "DEFINE REPORT\nWIDTHS {}\n",
         {"title=", "upper=A:{}", "fields=A:{}", "totals=none", "pictures=none", "lpp=none", "cpl=0", "lmargin=0",
          "paper=1", "workarea=", "preview=0", "image=@0,0,0,0", "group=", "label="}},
        {"no FIELDS line: no columns, no message", "REPORT \nWIDTHS {1}\n", {"fields=A:{}", "widths=A:{N:1}"}},
        {"title holding REPORT is skipped", "DEFINE REPORT\nTITLE 'Report of hours'\nWIDTHS {}\n", {"title="}},
        {"title with variable and bar", "DEFINE REPORT\nTITLE VSCOALA+'|2009'\nWIDTHS {}\n", {"title=Liceul Nr. 1|2009"}},
        {"keyword twice: the first wins", "DEFINE REPORT\nLPP 10\nLPP 20\nWIDTHS {}\n", {"lpp=10"}},
        {"after the first blank line: not found", "DEFINE REPORT\nWIDTHS {}\n   \nLPP 20\nPREVIEW\n", {"lpp=none", "preview=0"}},
        {"before the opening line: not found", "LPP 20\nPREVIEW\nDEFINE REPORT\nWIDTHS {}\n", {"lpp=none", "preview=0"}},
        {"numbers: blank and ; dropped, text gives 0", "DEFINE REPORT\nLPP 50 ;\nLMARGIN abc\nCPL -12.5x\nWIDTHS {}\n",
         {"lpp=50", "lmargin=0", "cpl=-12"}},
        {"keyword found in any case, value keeps its case", "define report\n  workarea Cadre ;\nWIDTHS {}\n", {"workarea=Cadre"}},
        {"keyword at the end of a line counts", "DEFINE REPORT\nWIDTHS {}\n   PREVIEW\n  select\n", {"preview=1", "select=1"}},
        {"a keyword inside a word of another line", "DEFINE REPORT\nWIDTHS {}\nNOPREVIEWS here\n", {"preview=0"}},
        {"dosmode flag", "DEFINE REPORT\nWIDTHS {}\nDOSMODE ;\n", {"dosmode=1"}},
        {"HEADERS in lower case is not found", "DEFINE REPORT\nheaders {'a'}, {'b'}\nWIDTHS {}\n", {"upper=A:{}", "lower=A:{}"}},
        {"HEADERS anywhere in the file, one list for both rows", "HEADERS {'a', 'b'}\n\nDEFINE REPORT\nWIDTHS {}\n",
         {"upper=A:{C:a,C:b}", "lower=A:{C:a,C:b}"}},
        {"paper by prefix: A4", "REPORT \nWIDTHS {}\nPAPERSIZE DMPAPER_A4\n", {"paper=9"}},
        {"paper by prefix: the first beginning with A", "REPORT \nWIDTHS {}\nPAPERSIZE DMPAPER_A\n", {"paper=8"}},
        {"paper is case-sensitive", "REPORT \nWIDTHS {}\nPAPERSIZE dmpaper_a4\n", {"paper=1"}},
        {"paper reserved 49", "REPORT \nWIDTHS {}\nPAPERSIZE DMPAPER_RESERVED_49\n", {"paper=49"}},
        {"paper last name", "REPORT \nWIDTHS {}\nPAPERSIZE DMPAPER_PENV_10_ROTATED\n", {"paper=118"}},
        {"bare PAPERSIZE keeps the printer's paper", "REPORT \nWIDTHS {}\nPAPERSIZE\n", {"paper=-999"}},
        {"a user paper size keeps the printer's paper", "REPORT \nWIDTHS {}\nPAPERSIZE DMPAPER_USER\n", {"paper=-999"}},
        {"group label loses its quotes", "REPORT \nWIDTHS {}\nGROUPED BY CODSC\nHEADRGRP \"Scoala\" 'x'\n",
         {"group=CODSC", "label=Scoala x"}},
        {"image position form", "REPORT \nWIDTHS {}\n\nIMAGE 'crest.bmp' AT 2,60 TO 5,75\n", {"image=crest.bmp@2,60,5,75"}},
        {"image position form: at inside the name", "REPORT \nWIDTHS {}\n\nIMAGE data.bmp AT 1,2 TO 3,4\n",
         {"image=d@0,2,3,4"}},
        {"image array form decides", "DEFINE REPORT\nWIDTHS {}\nIMAGE {'a.bmp', 1, 2, 3, 4}\n", {"image=a.bmp@1,2,3,4"}},
        {"long line: its tail is a line of its own", "REPORT \nWIDTHS {}\n" + longLine + "\n", {"lpp=33"}},
        {"tabs count to the next multiple of 4", "REPORT \n\tWIDTHS\t{2}\n", {"widths=A:{N:2}"}},
        {"soft line break removed, Ctrl-Z dropped", "REPORT \nWIDTHS {3\x8d\n}\n\x1a", {"widths=A:{N:3}"}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string description;
        // EXPECT_NO_THROW lets the loop go on after a case that throws. That case's description
        // stays empty, so each of its expected lines is reported missing as well.
        EXPECT_NO_THROW(description = read(c.definition));
        for (const std::string& line : c.expected)
            EXPECT_NE(description.find("\n" + line + "\n"), std::string::npos) << line << "\n" << description;
    }
    // Texts given to number keywords, such as 'abc' for LMARGIN, read as 0 without recording a
    // failure.
    EXPECT_TRUE(failures.empty());
}

TEST_F(DefinitionTest, TextIsSplitAtCrLfWithTabsAndLongLines)
{
    const std::string tail(30, 'z');
    // Tabs expand to the next multiple of 4, so 'a\tb' gets three blanks and 'ab\tc' gets two. The
    // '\x8d\n' is removed, and the bare line feed between x and y stays inside a line. The
    // trailing '\x1a' is dropped, which leaves no empty last line.
    const auto lines = report::splitDefinition("a\tb\r\nab\tc\r\n\x8d\nx\ny\r\n" + std::string(499, 'q') + " " + tail + "\x1a");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "a   b");
    EXPECT_EQ(lines[1], "ab  c");
    EXPECT_EQ(lines[2], "x\ny");  // a bare line feed does not split
    // The 499 q's and the blank fill the first 500 characters, and the 30 z's after them form the
    // next line.
    EXPECT_EQ(lines[3], std::string(499, 'q') + " ");
    EXPECT_EQ(lines[4], tail);
    // With no blank to break at, 1200 characters are cut into pieces of 500, 500 and 200.
    const auto noBlank = report::splitDefinition(std::string(1200, 'w'));
    ASSERT_EQ(noBlank.size(), 3u);
    EXPECT_EQ(noBlank[0].size(), 500u);
    EXPECT_EQ(noBlank[2].size(), 200u);
}

TEST_F(DefinitionTest, PositionFormPiecesAndClean)
{
    const report::DefinitionText def({"x", "IMAGE \"logo.bmp\"  at 12 ,  7 to 15 , 40", "image other"});
    EXPECT_EQ(def.leaimage(""), "logo.bmp");
    // learowi takes the text after AT up to and including its comma, and leacoli takes the text
    // from that comma up to TO. The second corner does the same after TO, up to the line's end,
    // with the blanks kept.
    EXPECT_EQ(def.learowi(1), "12 ,");
    EXPECT_EQ(def.leacoli(1), "  7 ");
    EXPECT_EQ(def.learowi(2), "15 ,");
    EXPECT_EQ(def.leacoli(2), " 40");
    // leadingNumber reads the number at the start and ignores the ' ,' after it.
    EXPECT_EQ(report::leadingNumber(def.learowi(1)), 12);
    const report::DefinitionText none({"no picture here"});
    // Without an IMAGE line, every piece is '0' and the name is the default passed in.
    EXPECT_EQ(none.learowi(1), "0");
    EXPECT_EQ(none.leacoli(2), "0");
    EXPECT_EQ(none.leaimage("dflt"), "dflt");
    // Both kinds of quote are removed wherever they stand, not only at the ends.
    EXPECT_EQ(report::clean("'a\"b'c"), "abc");
    // paperCode matches by prefix: 'DMPAPER_A4_' gives 53 where 'DMPAPER_A4' gives 9. A text
    // without the DMPAPER_ prefix gives 1, as the bare prefix does.
    EXPECT_EQ(report::paperCode("DMPAPER_"), 1);
    EXPECT_EQ(report::paperCode("DMPAPER_A4_"), 53);
    EXPECT_EQ(report::paperCode("LETTER"), 1);
}

TEST_F(DefinitionTest, MissingFileAndMissingListsAreToldInAnInformationBox)
{
    // A FIELDS line without a list and a WIDTHS line holding only ';' each stop the report with
    // their own message.
    definition("nofields", "DEFINE REPORT\nFIELDS\nWIDTHS {1}\nWORKAREA staff\n");
    definition("nowidths", "DEFINE REPORT\nFIELDS {'NUME'}\nWIDTHS ;\nWORKAREA staff\n");
    for (const char* name : {"absent", "nofields", "nowidths"})
        report::EXTREPORT(name, services);
    const auto boxes = surface.named("messageBox");
    ASSERT_EQ(boxes.size(), 3u);
    // The missing file is named with its .rpt ending, in parentheses before the text.
    EXPECT_EQ(boxes[0].text, "(absent.rpt)  File not found");
    EXPECT_EQ(boxes[1].text, "Fields not defined");
    EXPECT_EQ(boxes[2].text, "Widths not defined");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.title, "Information");
        EXPECT_EQ(box.kind, runtime::MessageKind::Info);
    }
    // The three boxes are all the surface calls, so no report is printed or shown.
    EXPECT_EQ(surface.calls.size(), 3u) << "nothing is printed";
    EXPECT_TRUE(failures.empty());
}

TEST_F(DefinitionTest, ValuesThatCannotBeEvaluatedAreRunTimeFailures)
{
    // Each case must record exactly one failure and abandon the read. TITLE 12 is not text, FIELDS
    // needs a list of texts, the IMAGE array needs more than three entries, and NOSUCH is an
    // unknown name. A nullptr leaves the operation unchecked.
    const std::pair<const char*, const char*> cases[] = {
        {"DEFINE REPORT\nTITLE 12\n", "TITLE"},
        {"DEFINE REPORT\nFIELDS 'NUME'\n", "FIELDS"},
        {"DEFINE REPORT\nFIELDS {1}\n", "FIELDS"},
        {"DEFINE REPORT\nWIDTHS {}\nIMAGE 'logo.bmp' AT 1,1 TO 2,2\n", nullptr},
        {"DEFINE REPORT\nWIDTHS {}\nIMAGE {'a.bmp', 1, 2}\n", "IMAGE"},
        {"DEFINE REPORT\nWIDTHS {NOSUCH}\n", "NOSUCH"},
    };
    for (const auto& [text, operation] : cases) {
        SCOPED_TRACE(text);
        // Cleared for each case, so the count of one belongs to this definition alone.
        failures.clear();
        // A failure abandons the read by throwing, instead of returning 'stopped'.
        EXPECT_THROW(read(text), report::Abandoned);
        ASSERT_EQ(failures.size(), 1u);
        if (operation) {
            EXPECT_EQ(failures[0].operation, operation);
        }
    }
}

}  // namespace
}  // namespace reporttest
