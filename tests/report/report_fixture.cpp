/*
 * Sets up the report tests: a fixed clock, day-first dates and a failure answer that turns only
 * ZERODIV into 0. It also provides helpers that write tables and definitions into the working
 * folder, and a typed text form of items for comparing results.
 */
#include "report_fixture.h"

#include "runtime/value.h"

#include <fstream>

namespace reporttest {

ReportTest::ReportTest()
    : RecordingFolderTest("report", runtime::Moment{runtime::Date{2026, 3, 9}, runtime::TimeOfDay{10, 5, 7}})
{
    ws.SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
    answer = [](const runtime::Error& e) {
        if (e.genCode == runtime::gen::ZERODIV)
            return runtime::Reply{runtime::Answer::Substitute, 0};
        return runtime::Reply{runtime::Answer::Default};
    };
}

void ReportTest::table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows, bool open)
{
    const std::string bytes = storetest::makeDbf(cols, rows);
    // Written in binary so the table bytes go out unchanged; with open false the file only sits in
    // the folder, and a failed open ends only this helper, not the test.
    std::ofstream(folder / (name + ".dbf"), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (open) {
        ASSERT_TRUE(ws.DBUSEAREA(true, name));
    }
}

void ReportTest::definition(const std::string& name, const std::string& text)
{
    std::string bytes;
    // Every LF is turned, so a text that already holds CR LF would come out with CR CR LF.
    for (const char c : text) {
        if (c == '\n')
            bytes += "\r\n";
        else
            bytes += c;
    }
    std::ofstream(folder / (name + ".rpt"), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReportTest::show(const report::Item& item)
{
    switch (report::typeLetter(item)) {
    case 'C': return "C:" + item.text();
    case 'N': return "N:" + runtime::formatDecimal(item.value(), item.num().decimals);
    case 'D': return "D:" + runtime::dateToStored(item.date());
    case 'L': return std::string("L:") + (item.logical() ? "T" : "F");
    case 'A': {
        std::string out = "A:{";
        // Elements are shown recursively and joined by commas with no spaces, so an array of "a"
        // and "b" gives A:{C:a,C:b}.
        for (std::size_t i = 0; i < item.array().size(); ++i)
            out += (i ? "," : "") + show(item.array()[i]);
        return out + "}";
    }
    default: return "U:NIL";
    }
}

}  // namespace reporttest
