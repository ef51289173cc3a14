// What the program requires of the supplied tables and of the demo register:
// the fields it names, equal widths where values pass from one table to
// another, the lookup lists, the master list of schools, the record sheet,
// and a demo register whose totals and references hold together.
#include "system_fields.h"
#include "tools/supplied_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace tools {
namespace {

using tools_test::systemFields;
using tools_test::tableNames;

// Loads each variant once and keeps it in a static cache keyed by the demo flag, shared by every
// test in this file; a variant that loads no tables stays empty and is loaded again on the next
// call.
const std::map<std::string, Table>& load(bool demo)
{
    static std::map<bool, std::map<std::string, Table>> cache;
    auto& tables = cache[demo];
    if (tables.empty())
        for (Table& table : loadSuppliedTables(TARVELIS_DATA_DIR, demo)) {
            // Copies the name first, so the map key does not depend on reading a table that is
            // being moved from.
            std::string name = table.name;
            tables.emplace(std::move(name), std::move(table));
        }
    return tables;
}

// Looks up the table with at(), which throws std::out_of_range for a name the loaded set lacks;
// demo defaults to the supplied tables.
const Table& table(const std::string& name, bool demo = false)
{
    return load(demo).at(name);
}

// Supplied tables only; the throw names the table and the missing field, where the caller would
// otherwise dereference a null pointer.
const FieldSpec& field(const std::string& tableName, const std::string& fieldName)
{
    const FieldSpec* f = table(tableName).field(fieldName);
    if (!f)
        throw std::runtime_error(tableName + " lacks " + fieldName);
    return *f;
}

// Hundredths of a source number ("" is 0), exact for the two-decimal fields.
long cents(const std::string& text)
{
    // Rounding to the nearest hundredth absorbs binary error: "12.5" gives 1250 and "0.07" gives
    // 7, not 6.
    return text.empty() ? 0 : std::lround(std::stod(text) * 100);
}

// Gathers one field's text from every record, in record order.
std::vector<std::string> column(const Table& t, const std::string& name)
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i < t.records.size(); ++i)
        values.push_back(t.value(i, name));
    return values;
}

TEST(SuppliedTables, AreTheTablesOfTheProgram)
{
    for (const bool demo : {false, true}) {
        std::vector<std::string> names;
        // The map yields its keys in sorted order, so tableNames() must list the same names in
        // alphabetical order for the vectors to compare equal.
        for (const auto& [name, t] : load(demo))
            names.push_back(name);
        EXPECT_EQ(names, std::vector<std::string>(tableNames().begin(), tableNames().end()));
    }
}

TEST(SuppliedTables, HoldEveryFieldTheProgramNamesWithItsTypeAndWidth)
{
    for (const auto& need : systemFields()) {
        SCOPED_TRACE(std::string(need.table) + "." + need.field);
        const FieldSpec* f = table(need.table).field(need.field);
        ASSERT_NE(f, nullptr);
        // A '?' type leaves the field's type free, as for BUGET.
        if (need.type != '?') {
            EXPECT_EQ(f->type, need.type);
        }
        // A minimum width of 0 still requires a width of at least 1.
        EXPECT_GE(f->width, std::max(need.minWidth, 1));
        if (need.exactWidth) {
            EXPECT_EQ(f->width, need.exactWidth);
        }
        if (need.decimals >= 0) {
            EXPECT_EQ(f->decimals, need.decimals);
        }
    }
}

TEST(SuppliedTables, HaveOnlyFieldsThatLiveInTheTableFile)
{
    for (const auto& [name, t] : load(false))
        for (const FieldSpec& f : t.fields)
            EXPECT_NE(std::string("CNLD").find(f.type), std::string::npos) << name << "." << f.name;
}

struct SameWidth {
    const char* table;
    const char* field;
    const char* sourceTable;
    const char* sourceField;
};

// A value passed from one field into another must come back byte for byte:
// lookup values are mapped back by exact comparison, codes compared as numbers.
TEST(SuppliedTables, FieldsFedFromAnotherFieldHaveItsExactWidth)
{
    // Each entry pairs a receiving field with the field it is fed from; both must agree in type,
    // width and decimals.
    const SameWidth pairs[] = {
        {"cadre", "POSTUL", "profil", "POST"},          {"cadre", "NATIONALIT", "nat", "NATIONALIT"},
        {"cadre", "NIVELSTUD", "stud", "STUDII"},       {"cadre", "MODINCAD", "incad", "INCADRAT"},
        {"cadre", "GRADDID", "grad", "GRADUL"},         {"cadre", "CALIFICATI", "calif", "CALIFICATI"},
        {"cadre", "DEGREVAT", "degr", "DEG"},           {"cadre", "ALTERNATIV", "alternat", "TIPAL"},
        {"cadre", "CULTE", "avculte", "TIPCULT"},       {"retea", "CODSC", "scoli", "CODSC"},
        {"cadre", "CODSC", "retea", "CODSC"},           {"discipline", "CODSC", "cadre", "CODSC"},
        {"retea", "BUGET", "scoli", "BUGET"},           {"retea", "DENSC", "scoli", "DENSC"},
        {"discipline", "CNP", "cadre", "CNP"},
    };
    for (const SameWidth& p : pairs) {
        SCOPED_TRACE(std::string(p.table) + "." + p.field + " from " + p.sourceTable + "." + p.sourceField);
        const FieldSpec& target = field(p.table, p.field);
        const FieldSpec& source = field(p.sourceTable, p.sourceField);
        EXPECT_EQ(target.type, source.type);
        EXPECT_EQ(target.width, source.width);
        EXPECT_EQ(target.decimals, source.decimals);
    }
}

TEST(SuppliedTables, FieldsThatReceiveAnotherFieldAreWideEnoughForIt)
{
    // Here the receiving field may be wider than its source but not narrower; NROREPN is checked
    // against TOTALORE of the same table.
    const SameWidth pairs[] = {
        {"cadre", "DENS", "retea", "DENSC"},
        {"discipline", "DISCIPLINA", "specialit", "DENSP"},
        {"discipline", "SECTIA", "lbpred", "LIMBA"},
        {"discipline", "NUME", "cadre", "NUME"},
        {"cadre", "NROREPN", "cadre", "TOTALORE"},
    };
    for (const SameWidth& p : pairs)
        EXPECT_GE(field(p.table, p.field).width, field(p.sourceTable, p.sourceField).width)
            << p.table << "." << p.field << " receives " << p.sourceTable << "." << p.sourceField;
}

TEST(SuppliedTables, RecordSheetLineIsWideEnoughForEveryTextOnTheSheet)
{
    // F2 of the record sheet must hold each of the register's text fields listed below without
    // cutting it.
    const int f2 = field("tempca", "F2").width;
    for (const char* text : {"POSTUL", "ALTERNATIV", "CULTE", "NUME", "CNP", "NATIONALIT", "LOCULNAST",
                             "NIVELSTUD", "MODINCAD", "NRINCADR", "GRADDID", "SPECCURS", "CALIFICATI",
                             "LIMBISTR", "ADRESA", "TELEFON", "LOCSOT", "OBS"})
        EXPECT_GE(f2, field("cadre", text).width) << text;
    // Numbers: the widest number field on the sheet, and the signed difference of line 25.
    EXPECT_GE(f2, field("cadre", "TOTALORE").width + 1);
    // Record 22's caption (index 21) is a line of 42 dashes, checked in the next test.
    EXPECT_GE(f2, 42);  // the separator line
}

TEST(SuppliedTables, RecordSheetHasItsTwentySixCaptionedLines)
{
    const Table& tempca = table("tempca");
    ASSERT_EQ(tempca.records.size(), 26u);
    for (std::size_t i = 0; i < 26; ++i) {
        // NR holds the line number as text, 1 to 26, and each caption F1 is filled while every F2
        // is left blank in the supplied sheet.
        EXPECT_EQ(tempca.value(i, "NR"), std::to_string(i + 1));
        EXPECT_FALSE(tempca.value(i, "F1").empty()) << "line " << i + 1;
        EXPECT_TRUE(tempca.value(i, "F2").empty()) << "line " << i + 1;
    }
    EXPECT_EQ(tempca.value(21, "F1"), std::string(42, '-'));
}

struct Lookup {
    const char* table;
    const char* field;
    std::size_t places;  // 0: every record is listed
    const char* preset;  // record 1, or record 2 for grad; nullptr: any real value
};

// Each lookup list with its number of places and its preset; grad's preset sits in its second
// record, every other preset in its first.
const Lookup kLookups[] = {
    {"calif", "CALIFICATI", 5, nullptr},   {"grad", "GRADUL", 6, "DEBUTANT"},
    {"incad", "INCADRAT", 7, "TITULAR"},   {"stud", "STUDII", 5, nullptr},
    {"nat", "NATIONALIT", 4, "ROMANA"},    {"profil", "POST", 160, "PROFESOR"},
    {"alternat", "TIPAL", 10, nullptr},    {"degr", "DEG", 5, "FARA DEGREVARE"},
    {"avculte", "TIPCULT", 10, nullptr},   {"specialit", "DENSP", 0, nullptr},
    {"lbpred", "LIMBA", 0, "ROMANA"},
};

// The staff window maps a stored value back to the first of its N places that
// equals it, so every place needs a value of its own: a blank or repeated value
// would show the wrong entry, and a record after the N-th would never be found.
TEST(SuppliedTables, LookupListsFillTheirPlacesWithDistinctValues)
{
    for (const Lookup& l : kLookups) {
        SCOPED_TRACE(l.table);
        const std::vector<std::string> values = column(table(l.table), l.field);
        // A list of fixed places must fill exactly that many; an open list (places 0) needs at
        // least five values.
        if (l.places) {
            EXPECT_EQ(values.size(), l.places);
        }
        else
            EXPECT_GE(values.size(), 5u);
        // No blank values and no repeats: a set built from the values must be as large as the
        // list.
        EXPECT_EQ(std::count(values.begin(), values.end(), ""), 0);
        EXPECT_EQ(std::set<std::string>(values.begin(), values.end()).size(), values.size());
        const std::size_t presetRecord = std::string(l.table) == "grad" ? 1 : 0;
        // The size guard keeps a short list from being indexed past its end, since the count check
        // above does not stop the test.
        if (l.preset && values.size() > presetRecord) {
            EXPECT_EQ(values[presetRecord], l.preset);
        }
    }
}

TEST(SuppliedTables, MasterListHoldsTheSchoolsWithDistinctCodes)
{
    const Table& scoli = table("scoli");
    // Between 60 and 400 schools, each with a name, a budget value and a code, and no two sharing
    // a name or a code.
    EXPECT_GE(scoli.records.size(), 60u);
    EXPECT_LE(scoli.records.size(), 400u);  // the staff window's school list has 400 places
    std::set<std::string> names, codes;
    for (std::size_t i = 0; i < scoli.records.size(); ++i) {
        SCOPED_TRACE(scoli.where(i));
        EXPECT_FALSE(scoli.value(i, "DENSC").empty());
        EXPECT_FALSE(scoli.value(i, "BUGET").empty());
        // cents() scales by 100, so a code must be at least 1: "0.5" gives 50 and fails.
        EXPECT_GE(cents(scoli.value(i, "CODSC")), 100);  // a code below 1 means "no school"
        names.insert(scoli.value(i, "DENSC"));
        codes.insert(scoli.value(i, "CODSC"));
    }
    EXPECT_EQ(names.size(), scoli.records.size());
    EXPECT_EQ(codes.size(), scoli.records.size());
}

TEST(SuppliedTables, RegisterAndNetworkAreSuppliedEmpty)
{
    for (const char* name : {"cadre", "discipline", "retea"})
        EXPECT_TRUE(table(name).records.empty()) << name;
}

// ---- the demo register

// Romanian personal numeric code: sex/century digit, birth date, county, serial, check digit.
bool validPersonalCode(const std::string& cnp)
{
    // Exactly 13 characters, all digits; this check runs before stoi, so stoi never sees a
    // non-digit.
    if (cnp.size() != 13 || !std::all_of(cnp.begin(), cnp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Digits 4 and 5 are read as the month and digits 6 and 7 as the day; the first digit must be
    // 1 to 8.
    const int month = std::stoi(cnp.substr(3, 2)), day = std::stoi(cnp.substr(5, 2));
    if (cnp[0] < '1' || cnp[0] > '8' || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // Each of the first 12 digits is multiplied by the weight at the same position, and the
    // products are summed.
    const char* weights = "279146358279";
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (cnp[static_cast<std::size_t>(i)] - '0') * (weights[i] - '0');
    // The check digit is the sum modulo 11, with a remainder of 10 giving 1: a sum of 57 leaves 2,
    // so the last digit must be 2.
    const int check = sum % 11 == 10 ? 1 : sum % 11;
    return cnp[12] - '0' == check;
}

TEST(DemoRegister, NetworkSchoolsAreCopiesOfMasterListSchools)
{
    const Table& retea = table("retea", true);
    const Table& scoli = table("scoli", true);
    EXPECT_GE(retea.records.size(), 3u);
    // Each network record must equal some master-list record field for field, not just share its
    // code.
    for (const auto& school : retea.records)
        EXPECT_NE(std::find(scoli.records.begin(), scoli.records.end(), school), scoli.records.end())
            << school[0];
}

// The demo register's problems left in on purpose (data/demo/cadre.table says which).
constexpr const char* kWrongCodeOnPurpose = "6020814352892";
// The names of the two deliberate faults below, kept out of the general checks.
constexpr const char* kWrongTotalOnPurpose = "MARIN O. LIVIU";

TEST(DemoRegister, TeachersAreDistinctAndTheirFieldsHoldValuesTheWindowsCanShow)
{
    const Table& cadre = table("cadre", true);
    const Table& retea = table("retea", true);
    EXPECT_GE(cadre.records.size(), 35u);

    // Maps each network school code to its name, so every teacher's DENS can be checked against
    // the school it is filed under.
    std::map<std::string, std::string> schoolNames;  // code -> name
    for (std::size_t i = 0; i < retea.records.size(); ++i)
        schoolNames[retea.value(i, "CODSC")] = retea.value(i, "DENSC");

    std::set<std::pair<std::string, std::string>> teachers;
    for (std::size_t i = 0; i < cadre.records.size(); ++i) {
        SCOPED_TRACE(cadre.where(i));
        const std::string& cnp = cadre.value(i, "CNP");
        const std::string& code = cadre.value(i, "CODSC");
        // One code is wrong on purpose, for the register check to find.
        EXPECT_EQ(validPersonalCode(cnp), cnp != kWrongCodeOnPurpose) << cnp;
        // The key is the pair of code and school, so one person may appear at several schools but
        // only once at each.
        EXPECT_TRUE(teachers.insert({cnp, code}).second) << "a second record for " << cnp << " at " << code;
        // ASSERT ends the test here, since the operator[] below would otherwise add an empty entry
        // for the unknown code.
        ASSERT_TRUE(schoolNames.count(code)) << "school " << code << " is not in the network";
        EXPECT_EQ(cadre.value(i, "DENS"), schoolNames[code]);

        const std::string& name = cadre.value(i, "NUME");
        EXPECT_FALSE(name.empty());
        // Names may hold no lowercase ASCII letters.
        EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << name;
        EXPECT_FALSE(cadre.value(i, "NRINCADR").empty());
        EXPECT_GT(cents(cadre.value(i, "NROREN")), 0);

        for (const Lookup& l : kLookups) {
            // Open lists (specialit, lbpred) are skipped; the map below has no entry for them, and
            // at() would throw.
            if (!l.places)
                continue;
            // Picks the register field that stores a value from this lookup table.
            const std::string target = std::map<std::string, std::string>{
                {"calif", "CALIFICATI"}, {"grad", "GRADDID"},    {"incad", "MODINCAD"},
                {"stud", "NIVELSTUD"},   {"nat", "NATIONALIT"},  {"profil", "POSTUL"},
                {"alternat", "ALTERNATIV"}, {"degr", "DEGREVAT"}, {"avculte", "CULTE"}}.at(l.table);
            const std::vector<std::string> values = column(table(l.table), l.field);
            EXPECT_NE(std::find(values.begin(), values.begin() + static_cast<long>(std::min(values.size(), l.places)),
                                cadre.value(i, target)),
                      values.end())
                << target << " '" << cadre.value(i, target) << "' is not among the first " << l.places << " of "
                << l.table;
        }
    }
}

TEST(DemoRegister, TotalsAndHoursAboveTheNormAgreeWithTheSubjects)
{
    // Sums each teacher's subject hours in hundredths, keyed by code and school, then checks the
    // register's totals against the sums.
    const Table& cadre = table("cadre", true);
    const Table& discipline = table("discipline", true);
    std::map<std::pair<std::string, std::string>, long> hours;
    std::map<std::pair<std::string, std::string>, std::string> names;
    for (std::size_t i = 0; i < cadre.records.size(); ++i) {
        const auto teacher = std::make_pair(cadre.value(i, "CNP"), cadre.value(i, "CODSC"));
        // Every teacher starts at zero, so a teacher without subjects must show a total of zero.
        hours[teacher] = 0;
        names[teacher] = cadre.value(i, "NUME");
    }
    for (std::size_t i = 0; i < discipline.records.size(); ++i) {
        SCOPED_TRACE(discipline.where(i));
        const auto teacher = std::make_pair(discipline.value(i, "CNP"), discipline.value(i, "CODSC"));
        // Every subject record must belong to a teacher in the register, under the same name.
        ASSERT_TRUE(hours.count(teacher)) << "no teacher " << teacher.first << " at " << teacher.second;
        EXPECT_EQ(discipline.value(i, "NUME"), names[teacher]);
        // Each subject carries at least 0.50 hours (50 hundredths).
        EXPECT_GE(cents(discipline.value(i, "NRORE")), 50);
        hours[teacher] += cents(discipline.value(i, "NRORE"));
    }
    for (std::size_t i = 0; i < cadre.records.size(); ++i) {
        SCOPED_TRACE(cadre.where(i));
        const long total = cents(cadre.value(i, "TOTALORE"));
        const auto teacher = std::make_pair(cadre.value(i, "CNP"), cadre.value(i, "CODSC"));
        // One total differs on purpose, for the register check to find.
        if (cadre.value(i, "NUME") == kWrongTotalOnPurpose) EXPECT_EQ(total, hours[teacher] + 200);
        else EXPECT_EQ(total, hours[teacher]);
        // Hours above the norm are the total less NROREN, never below zero: 2000 against 1800
        // gives 200, while 1500 against 1800 gives 0.
        const long above = std::max(0L, total - cents(cadre.value(i, "NROREN")));
        EXPECT_EQ(cents(cadre.value(i, "NROREPN")), above);
    }
}

TEST(DemoRegister, SubjectsAndLanguagesComeFromTheirLists)
{
    const Table& discipline = table("discipline", true);
    // The lists come from the supplied tables; a later test checks that the demo lookup tables
    // hold the same records.
    const std::vector<std::string> subjects = column(table("specialit"), "DENSP");
    const std::vector<std::string> languages = column(table("lbpred"), "LIMBA");
    for (std::size_t i = 0; i < discipline.records.size(); ++i) {
        SCOPED_TRACE(discipline.where(i));
        EXPECT_NE(std::find(subjects.begin(), subjects.end(), discipline.value(i, "DISCIPLINA")), subjects.end());
        EXPECT_NE(std::find(languages.begin(), languages.end(), discipline.value(i, "SECTIA")), languages.end());
        const std::string& klass = discipline.value(i, "CLASA");
        EXPECT_FALSE(klass.empty());
        // Class names, like teacher names, hold no lowercase ASCII letters.
        EXPECT_TRUE(std::none_of(klass.begin(), klass.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    }
}

TEST(DemoRegister, SharesTheStructureAndLookupsOfTheSuppliedTables)
{
    for (const auto& [name, demoTable] : load(true)) {
        const Table& supplied = table(name);
        // Both variants must have the same field names in the same order.
        ASSERT_EQ(demoTable.fields.size(), supplied.fields.size()) << name;
        for (std::size_t f = 0; f < supplied.fields.size(); ++f)
            EXPECT_EQ(demoTable.fields[f].name, supplied.fields[f].name);
        // Only the register, its subjects and the network may differ; every other demo table must
        // match its supplied table record for record.
        if (name != "cadre" && name != "discipline" && name != "retea") {
            EXPECT_EQ(demoTable.records, supplied.records) << name;
        }
    }
}

}  // namespace
}  // namespace tools
