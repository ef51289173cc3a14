/*
 * Builds the working folder for window tests and reads tables back from it. SetUp runs the base
 * setup first, so the folder already exists and is current. It then writes each supplied table as
 * a dbf file, copies the supplied pictures and sets the date format. records and useDemoRegister
 * rewrite table files from the table list kept in tables_. read and live open a file through a
 * separate workspace and turn each record into a Stored, whose accessors look up fields by name.
 */
#include "workfolder.h"

#include <fstream>

#include "tools/dbf_writer.h"
#include "tools/supplied_tables.h"

namespace windowtest {

namespace fs = std::filesystem;

namespace {

// Copied into the folder by SetUp; copy_file with default options throws if a source is missing or
// the target already exists.
const char* const kPictures[] = {"nuevo.bmp", "editar.bmp", "borrar.bmp", "buscar.bmp", "imprim.bmp",
                                 "Cerrar.bmp", "select.bmp", "torol.bmp", "readme.bmp", "Cadre.Ico"};

void writeTable(const fs::path& folder, const tools::Table& table)
{
    // The encoded file is stamped with the fixed test date, kToday.
    const std::string bytes = tools::encodeDbf(table, kToday);
    // trunc lets records and useDemoRegister overwrite a file that was written earlier for the
    // same table.
    std::ofstream out(folder / (table.name + ".dbf"), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Strips trailing spaces only, so a padded "5A  " gives "5A" while leading blanks stay.
std::string withoutTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

const runtime::Value& fieldOf(const Stored& record, const std::string& field)
{
    // An unknown field name gives this default-constructed value, so the accessors convert it
    // instead of throwing.
    static const runtime::Value none;
    const auto found = record.fields.find(field);
    return found == record.fields.end() ? none : found->second;
}

}  // namespace

std::string Stored::text(const std::string& field) const
{
    return withoutTrailingBlanks(runtime::textOf(fieldOf(*this, field)));
}

double Stored::number(const std::string& field) const { return runtime::numberOf(fieldOf(*this, field)); }
bool Stored::logical(const std::string& field) const { return runtime::boolOf(fieldOf(*this, field)); }
runtime::Date Stored::date(const std::string& field) const { return runtime::dateOf(fieldOf(*this, field)); }

void WorkFolderTest::SetUp()
{
    WindowTestBase::SetUp();
    // The false argument loads the records without the demo register; useDemoRegister loads them
    // again with true.
    tables_ = tools::loadSuppliedTables(TARVELIS_DATA_DIR, false);
    for (const tools::Table& table : tables_) writeTable(folder, table);
    for (const char* picture : kPictures) fs::copy_file(fs::path(TARVELIS_SUPPLIED_DIR) / picture, folder / picture);
    ws.SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
}

void WorkFolderTest::records(const std::string& name, const std::vector<Record>& rows)
{
    for (tools::Table& table : tables_) {
        if (table.name != name) continue;
        table.records.clear();
        for (const Record& row : rows) {
            // Each row starts as one blank string per field, so any field the record does not name
            // stays blank.
            std::vector<std::string> values(table.fields.size());
            for (const auto& [field, value] : row) {
                const int index = table.fieldIndex(field);
                // An unknown field throws before the table file is written, so the file keeps its
                // previous records.
                if (index < 0) throw std::runtime_error(name + " has no field " + field);
                values[static_cast<std::size_t>(index)] = value;
            }
            table.records.push_back(std::move(values));
        }
        // Gives one zero per record, so recordLines stays as long as records.
        table.recordLines.assign(table.records.size(), 0);
        writeTable(folder, table);
        return;
    }
    // Reached only when no supplied table has that name.
    throw std::runtime_error("no supplied table " + name);
}

void WorkFolderTest::useDemoRegister()
{
    tables_ = tools::loadSuppliedTables(TARVELIS_DATA_DIR, true);
    for (const tools::Table& table : tables_) writeTable(folder, table);
}

std::vector<Stored> WorkFolderTest::read(const std::string& table) const
{
    // A separate workspace reads the file, so the areas open in ws are neither moved nor closed.
    store::Workspace reader;
    std::vector<Stored> result;
    if (!reader.DBUSEAREA(true, table)) {
        ADD_FAILURE() << table << " could not be opened for reading";
        return result;
    }
    // Record numbers run from 1 to LASTREC and the record pointer goes straight to each one, so
    // deleted records are visited too and keep their mark.
    for (long recno = 1; recno <= reader.LASTREC(); ++recno) {
        reader.DBGOTO(recno);
        Stored record;
        record.deleted = reader.DELETED();
        for (const store::Field& field : reader.fields()) record.fields[field.name] = reader.FIELDGET(field.name);
        result.push_back(std::move(record));
    }
    return result;
}

std::vector<Stored> WorkFolderTest::live(const std::string& table) const
{
    std::vector<Stored> result;
    // Filters what read returns, so an unopenable table gives an empty list plus the failure that
    // read records.
    for (Stored& record : read(table))
        if (!record.deleted) result.push_back(std::move(record));
    return result;
}

}  // namespace windowtest
