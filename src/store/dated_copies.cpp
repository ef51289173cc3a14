/*
 * Keeps and restores dated copies of a register's tables in the working folder's Copii/. copyName
 * and parseCopyName are inverse forms of the file name, and minutesOf and newerFirst give the
 * order that listing and pruning rely on. writeCopy creates a copy under a temporary name, then
 * renames it into place, and makeDatedCopy prunes once that copy exists. restoreDatedCopy checks
 * the copy strictly against the table's layout and field names, keeps a dated copy of the current
 * table, and copies the bytes beside it. It then puts them in place either together with a grown
 * history table through replaceTogether, or alone through Table::adopt.
 */
#include "store/dated_copies.h"

#include "store/history.h"
#include "store/names.h"
#include "store/replace_together.h"

#include "store/file.h"
#include "store/strict_read.h"
#include "store/table.h"
#include "runtime/text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace store {

namespace {

// Only the last two decimal digits are used, so 7 gives "07" and 123 gives "23".
std::string twoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

std::string copyName(const std::string& table, const runtime::Moment& m, int sequence)
{
    std::string name = table + "-" + std::to_string(m.date.year) + "-" + twoDigits(m.date.month) + "-" +
                       twoDigits(m.date.day) + "-" + twoDigits(m.time.hour) + twoDigits(m.time.minute);
    // Sequence 1 has no suffix, and sequence 3 adds "-3" just before ".dbf", which is the form
    // parseCopyName reads back.
    if (sequence > 1)
        name += "-" + std::to_string(sequence);
    return name + ".dbf";
}

bool number(std::string_view text, std::size_t digits, int& out)
{
    // Requiring exactly `digits` ASCII digits means from_chars consumes all of them; a run too
    // long for int leaves `out` unchanged.
    if (text.size() != digits)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return true;
}

// "<table>-YYYY-MM-DD-HHMM[-N].dbf", the extension in any case.
bool parseCopyName(const std::string& name, DatedCopy& copy)
{
    // The extension is lower-cased first, so ".DBF" and ".Dbf" are accepted too.
    if (name.size() < 4 || runtime::lowerCase(name.substr(name.size() - 4)) != ".dbf")
        return false;
    std::string stem = name.substr(0, name.size() - 4);
    // Reset here so that a name without a "-N" suffix reports sequence 1, whatever `copy` held
    // before.
    copy.sequence = 1;
    // The stamp is the last 15 characters, or the 15 before "-N".
    auto stampAt = [&](std::size_t end) -> bool {
        // Sixteen characters of stamp plus at least one character of table name are needed.
        if (end < 17)
            return false;
        // The slice starts at the stamp's leading dash, so its dashes sit at positions 0, 5, 8 and
        // 11.
        const std::string_view s(stem.data() + end - 16, 16);  // "-YYYY-MM-DD-HHMM"
        runtime::Moment m;
        if (s[0] != '-' || s[5] != '-' || s[8] != '-' || s[11] != '-' || !number(s.substr(1, 4), 4, m.date.year) ||
            !number(s.substr(6, 2), 2, m.date.month) || !number(s.substr(9, 2), 2, m.date.day) ||
            !number(s.substr(12, 2), 2, m.time.hour) || !number(s.substr(14, 2), 2, m.time.minute))
            return false;
        copy.made = m;
        // Everything before the stamp is the table name, which may itself contain dashes.
        copy.table = stem.substr(0, end - 16);
        return !copy.table.empty();
    };
    // A stem that ends in a stamp is taken as sequence 1 before any trailing "-N" is considered.
    if (stampAt(stem.size()))
        return true;
    const auto dash = stem.rfind('-');
    if (dash == std::string::npos || dash + 1 >= stem.size())
        return false;
    int sequence = 0;
    // Sequence 1 is never written as a suffix, so "-0" and "-1" are rejected, as is a run too long
    // for int (it leaves `sequence` at 0).
    if (!number(std::string_view(stem).substr(dash + 1), stem.size() - dash - 1, sequence) || sequence < 2)
        return false;
    copy.sequence = sequence;
    return stampAt(dash);
}

long long minutesOf(const runtime::Moment& m)
{
    // Days from a fixed origin by the civil calendar, enough to order and age copies.
    int y = m.date.year;
    const int mo = m.date.month;
    // The year is counted from March, so February's leap day is last; January then has index
    // (153*10+2)/5 = 306 and March has index 0.
    y -= mo <= 2;
    // The era is the 400-year cycle of 146097 days, rounded down for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + m.date.day - 1;
    const long long days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (days * 24 + m.time.hour) * 60 + m.time.minute;
}

bool newerFirst(const DatedCopy& a, const DatedCopy& b)
{
    // Later minutes sort first, and within one minute the higher sequence (the later copy written
    // by writeCopy) sorts first.
    const long long ma = minutesOf(a.made), mb = minutesOf(b.made);
    if (ma != mb)
        return ma > mb;
    return a.sequence > b.sequence;
}

// Copies `write` into Copii/<name>: beside the final name first, synced, renamed.
bool writeCopy(const std::filesystem::path& folder, const std::string& table,
               const std::function<bool(fs::File&, int&)>& write, std::filesystem::path& made, int& osCode)
{
    std::error_code ec;
    // This is true only when the folder was newly created, and only then does its parent's entry
    // need syncing.
    const bool madeFolder = std::filesystem::create_directories(folder, ec);
    if (ec && !std::filesystem::is_directory(folder)) {
        // Any failure that leaves no folder is reported as ACCESS_DENIED, whatever the underlying
        // error was.
        osCode = fs::ACCESS_DENIED;
        return false;
    }
    // A new Copii/ is an entry of the working folder: durable before a copy in it is.
    if (madeFolder && !fs::syncFolder(folder.parent_path(), osCode))
        return false;
    const runtime::Moment now = runtime::Clock::now();
    std::filesystem::path target;
    // The first sequence whose name is free in this minute is taken, so a second copy within the
    // same minute gets "-2".
    for (int sequence = 1;; ++sequence) {
        target = folder / copyName(table, now, sequence);
        if (!std::filesystem::exists(target, ec))
            break;
    }
    std::filesystem::path temporary;
    fs::File out = fs::File::createBeside(target, temporary, osCode);
    if (!out.isOpen())
        return false;
    const bool written = write(out, osCode);
    // The file is closed before the rename, and on a failed write the temporary file is removed so
    // that no partial copy stays.
    out.close();
    if (!written) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The copy's name is synced into Copii/ before the table it keeps may be
    // replaced: a power cut after that replacement finds the copy.
    if (!fs::replaceFile(temporary, target, osCode)) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // `made` is set only once the copy is under its final name.
    made = target;
    return true;
}

std::string tableNameOf(const std::filesystem::path& tableFile)
{
    // For example, "CADRE.DBF" gives "cadre".
    return runtime::lowerCase(tableFile.stem().string());
}

}  // namespace

std::filesystem::path copiesFolder(const std::filesystem::path& workingFolder)
{
    return workingFolder / kCopiesFolder;
}

bool makeDatedCopy(Table& table, std::filesystem::path& made, int& osCode)
{
    const std::filesystem::path working = table.path().parent_path();
    const std::string name = tableNameOf(table.path());
    if (!writeCopy(copiesFolder(working), name, [&](fs::File& out, int& err) { return table.copyFileTo(out, err); },
                   made, osCode))
        return false;
    // Pruning runs only after the new copy exists, and its failures do not change the result.
    pruneDatedCopies(working, name);
    return true;
}

std::vector<DatedCopy> listDatedCopies(const std::filesystem::path& workingFolder, const std::string& table)
{
    std::vector<DatedCopy> copies;
    std::error_code ec;
    // Iteration stops at the first error, so a missing Copii/ folder gives an empty list.
    for (std::filesystem::directory_iterator it(copiesFolder(workingFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        DatedCopy copy;
        if (!it->is_regular_file(ec) || !parseCopyName(it->path().filename().string(), copy))
            continue;
        // An empty `table` lists the copies of every table.
        if (!table.empty() && !runtime::sameIgnoringCase(copy.table, table))
            continue;
        copy.path = it->path();
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), newerFirst);
    return copies;
}

void pruneDatedCopies(const std::filesystem::path& workingFolder, const std::string& table)
{
    const std::filesystem::path folder = copiesFolder(workingFolder);
    // Leftovers of interrupted copies are removed before the retention is applied.
    fs::removeLeftovers(folder);
    const long long now = minutesOf(runtime::Clock::now());
    const std::vector<DatedCopy> copies = listDatedCopies(workingFolder, table);
    // The newest kKeptCopies copies are never removed. Of 25 copies, indexes 20 to 24 go only when
    // they are at least 30*24*60 = 43200 minutes old.
    for (std::size_t i = kKeptCopies; i < copies.size(); ++i) {
        if (now - minutesOf(copies[i].made) < static_cast<long long>(kKeptDays) * 24 * 60)
            continue;
        std::error_code ec;
        std::filesystem::remove(copies[i].path, ec);
    }
}

long liveRecordsOf(const std::filesystem::path& copy)
{
    Table::OpenResult opened = Table::open(copy, true, true);
    if (opened.status != Table::OpenStatus::Opened)
        return -1;
    Table& t = *opened.table;
    SourceSummary summary;
    // The callback accepts every record, since only the live count in the summary is needed.
    const ImportCheck check =
        readStrict(copy, layoutOf(t, tableNameOf(copy)), [](const char*, long) { return true; }, summary);
    return check.ok() ? summary.live : -1;
}

bool restoreDatedCopy(const std::filesystem::path& copy, const std::filesystem::path& tableFile,
                      std::string& refusal, const std::vector<HistoryEntry>& history)
{
    const std::string name = tableNameOf(tableFile);
    const std::string head = "Copia " + copy.filename().string() + " nu s-a restaurat: ";
    Table::OpenResult opened = Table::open(tableFile, false, false);
    if (opened.status != Table::OpenStatus::Opened) {
        // A sharing violation means another program holds the table; any other failure gets the
        // general message.
        refusal = head + (opened.osCode == fs::SHARING_VIOLATION
                              ? "tabela " + name + ".dbf este folosita de alt program."
                              : "tabela " + name + ".dbf nu poate fi deschisa.");
        return false;
    }
    Table& table = *opened.table;

    SourceSummary summary;
    // The copy is read strictly against this table's own layout, so a copy that does not read as a
    // whole table is refused here.
    const ImportCheck check =
        readStrict(copy, layoutOf(table, name), [](const char*, long) { return true; }, summary);
    if (!check.ok()) {
        refusal = head + refusalReason(check, copy.string(), name);
        return false;
    }
    // The copy must be of this table's structure, field for field.
    bool same = summary.fieldNames.size() == table.fields().size();
    for (std::size_t i = 0; same && i < table.fields().size(); ++i)
        same = summary.fieldNames[i] == table.fields()[i].name;
    if (!same) {
        refusal = head + "copia nu are structura tabelei " + name + ".dbf.";
        return false;
    }

    int osCode = 0;
    std::filesystem::path kept;
    // If the current table cannot be kept as a dated copy, the restore stops before anything is
    // written.
    if (!makeDatedCopy(table, kept, osCode)) {
        refusal = head + (osCode == fs::DISK_FULL ? "discul este plin; " : "eroare la scriere; ") +
                  "copia tabelei " + name + ".dbf nu a putut fi facuta. Tabela nu s-a schimbat.";
        return false;
    }

    std::filesystem::path prepared;
    fs::File out = fs::File::createBeside(table.path(), prepared, osCode);
    bool written = out.isOpen();
    if (written) {
        fs::File in = fs::File::open(copy, fs::Access::Read, fs::Share::Shared, osCode);
        written = in.isOpen();
        std::vector<char> block(1 << 20);
        // The copy is moved raw in 1 MiB blocks; a negative read fails the restore and a zero read
        // ends it.
        for (std::uint64_t at = 0; written;) {
            const long long got = in.readAt(at, block.data(), block.size(), osCode);
            if (got <= 0) {
                written = got == 0;
                break;
            }
            written = out.writeAt(at, block.data(), static_cast<std::size_t>(got), osCode);
            at += static_cast<std::uint64_t>(got);
        }
    }
    out.close();
    if (written && !history.empty()) {
        // The table and the history grown by `history` go in place together.
        const std::filesystem::path grown = prepareHistory(tableFile.parent_path(), history, Clock::now(), osCode);
        written = !grown.empty();
        if (written) {
            // The table's handle is released before the two files are replaced together.
            opened.table.reset();
            const std::filesystem::path target = existingSpelling(tableFile.parent_path() / (std::string(kHistoryTable) + ".dbf"));
            if (replaceTogether({{prepared, tableFile}, {grown, target}}, osCode))
                return true;
            refusal = head + (osCode == fs::DISK_FULL ? "discul este plin." : "eroare la scriere.") + " Tabela " +
                      name + ".dbf nu s-a schimbat.";
            return false;
        }
    }
    // This path is taken without history, or when the grown history could not be prepared; on
    // failure the prepared file is removed, so the table is left as it was.
    if (!written || !table.adopt(prepared, osCode)) {
        std::error_code ec;
        if (!prepared.empty())
            std::filesystem::remove(prepared, ec);
        refusal = head + (osCode == fs::DISK_FULL ? "discul este plin." : "eroare la scriere.") +
                  " Tabela " + name + ".dbf nu s-a schimbat.";
        return false;
    }
    return true;
}

}  // namespace store
