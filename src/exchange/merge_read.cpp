#include "exchange/merge_read.h"

#include "exchange/working_folder.h"
#include "runtime/clock.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "store/field_codec.h"
#include "store/names.h"
#include "store/strict_read.h"
#include "store/table.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

namespace exchange::merge {

namespace {

int indexOf(const std::vector<store::Field>& fields, std::string_view name)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The file of that name in `folder`, found without regard to case.
std::filesystem::path tableIn(const std::filesystem::path& folder, const char* name)
{
    return store::existingSpelling(folder / name);
}


std::string openProblem(const store::Table::OpenResult& opened, const std::string& file)
{
    switch (opened.status) {
    case store::Table::OpenStatus::Opened:
        return {};
    case store::Table::OpenStatus::OsError:
        if (opened.osCode == 32)
            return file + " este folosit de alt program";
        if (opened.osCode == 2 || opened.osCode == 3)
            return file + " lipseste";
        return file + " nu poate fi deschis (eroarea " + std::to_string(opened.osCode) + ")";
    case store::Table::OpenStatus::BadHeader:
    case store::Table::OpenStatus::BadFieldType:
        break;
    }
    return file + " nu este o tabela dBase sau este deteriorat";
}

bool layoutOf(const std::filesystem::path& path, const char* file, Layout& layout, std::string& reason)
{
    store::Table::OpenResult opened = store::Table::open(path, true, true);
    if (!opened.table) {
        reason = "Registrul nu poate fi citit: " + openProblem(opened, file) + ".";
        return false;
    }
    layout.fields = opened.table->fields();
    layout.recordLength = opened.table->recordLength();
    layout.cnp = indexOf(layout.fields, "CNP");
    layout.codsc = indexOf(layout.fields, "CODSC");
    layout.nume = indexOf(layout.fields, "NUME");
    if (layout.cnp < 0 || layout.codsc < 0 || layout.nume < 0 || layout.field(layout.codsc).type != 'N') {
        reason = std::string("Registrul nu poate fi citit: ") + file + " nu are campurile CNP, CODSC si NUME.";
        return false;
    }
    return true;
}

// The live records of a file set's table, read strictly into the register's
// layout; false with the reason.
bool readTable(const std::filesystem::path& path, const char* table, const Layout& layout, Records& records,
               std::int64_t& stamp, std::string& reason)
{
    const store::TableLayout target{layout.fields, layout.recordLength, table};
    store::StrictRecords read = store::readStrictRecords(path, target);
    if (!read.ok()) {
        reason = read.refusal;
        return false;
    }
    // Without its keys a record cannot be told to a school or a teacher.
    for (const char* key : {"CNP", "CODSC"})
        if (std::find(read.summary.fieldNames.begin(), read.summary.fieldNames.end(), key) ==
            read.summary.fieldNames.end()) {
            reason = "fisierul " + path.string() + " nu are campul " + key + ".";
            return false;
        }
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (!ec) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(written).time_since_epoch());
        stamp = std::max<std::int64_t>(stamp, seconds.count());
    }
    records.length = layout.recordLength;
    records.bytes = std::move(read.records);
    return true;
}

std::string dateText(std::int64_t stamp)
{
    const runtime::Moment local = runtime::localMoment(stamp);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", local.date.day, local.date.month,
                  local.date.year, local.time.hour, local.time.minute);
    return text;
}

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::string shownValue(const store::Field& field, const char* record)
{
    const std::string_view bytes(record + field.offset, static_cast<std::size_t>(field.width));
    switch (field.type) {
    case 'D': {
        const runtime::Date d = runtime::dateFromStored(bytes);
        return d.empty() ? std::string() : runtime::formatDate(d, "dd/mm/yyyy");
    }
    case 'L':
        return bytes == "T" || bytes == "t" || bytes == "Y" || bytes == "y" ? "Da" : "Nu";
    case 'N':
        return std::string(runtime::trimmed(bytes));
    default:
        return std::string(runtime::trimmedRight(bytes));
    }
}

long schoolOf(const Layout& layout, const char* record)
{
    const store::Field& f = layout.field(layout.codsc);
    return static_cast<long>(runtime::parseNumber(std::string_view(record + f.offset, static_cast<std::size_t>(f.width))));
}

std::string_view cnpOf(const Layout& layout, const char* record)
{
    const store::Field& f = layout.field(layout.cnp);
    return runtime::trimmed(std::string_view(record + f.offset, static_cast<std::size_t>(f.width)));
}

std::string nameOf(const Layout& layout, const char* record)
{
    const store::Field& f = layout.field(layout.nume);
    return std::string(runtime::trimmed(std::string_view(record + f.offset, static_cast<std::size_t>(f.width))));
}

std::uint64_t recordHash(const char* record, int length)
{
    // Eight bytes at a time, each word mixed in with a multiply and a turn;
    // the last bytes as one short word; then the whole mixed once more.
    constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(length);
    const char* at = record + 1;
    std::size_t left = length > 1 ? static_cast<std::size_t>(length - 1) : 0;
    for (; left >= 8; left -= 8, at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        h = (h ^ word) * kPrime;
        h = (h << 29) | (h >> 35);
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, left);
        h = (h ^ word ^ (static_cast<std::uint64_t>(left) << 59)) * kPrime;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

bool readLayout(const std::filesystem::path& workdir, RegisterLayout& layout, std::string& reason)
{
    return layoutOf(tableIn(workdir, "cadre.dbf"), "cadre.dbf", layout.cadre, reason) &&
           layoutOf(tableIn(workdir, "discipline.dbf"), "discipline.dbf", layout.discipline, reason);
}

std::vector<std::filesystem::path> fileSetFolders(const std::filesystem::path& folder)
{
    auto holdsBoth = [](const std::filesystem::path& f) {
        return holdsFile(f, "cadre.dbf") && holdsFile(f, "discipline.dbf");
    };
    if (holdsBoth(folder))
        return {folder};
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && holdsBoth(it->path()))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

FileSet readFileSet(const std::filesystem::path& folder, const RegisterLayout& layout)
{
    FileSet set;
    set.folder = folder;
    if (!readTable(tableIn(folder, "cadre.dbf"), "cadre", layout.cadre, set.cadre, set.stamp, set.refusal) ||
        !readTable(tableIn(folder, "discipline.dbf"), "discipline", layout.discipline, set.discipline, set.stamp,
                   set.refusal)) {
        set.cadre = {};
        set.discipline = {};
    }
    set.date = dateText(set.stamp);
    return set;
}

std::vector<FileSet> readFileSets(const std::vector<std::filesystem::path>& folders,
                                  const std::filesystem::path& workdir, const RegisterLayout& layout)
{
    std::vector<FileSet> sets;
    for (const std::filesystem::path& folder : folders) {
        const std::vector<std::filesystem::path> found = fileSetFolders(folder);
        if (found.empty()) {
            FileSet refused;
            refused.folder = folder;
            refused.refusal = "nu contine cadre.dbf si discipline.dbf.";
            sets.push_back(std::move(refused));
        }
        for (const std::filesystem::path& f : found) {
            if (sameFolder(f, workdir)) {
                FileSet refused;
                refused.folder = f;
                refused.refusal = "este chiar dosarul de lucru al programului.";
                sets.push_back(std::move(refused));
            } else {
                sets.push_back(readFileSet(f, layout));
            }
        }
    }
    return sets;
}

bool readRegister(const std::filesystem::path& workdir, const std::vector<FileSet>& sets, RegisterView& view,
                  std::string& reason)
{
    if (!readLayout(workdir, view.layout, reason))
        return false;
    const Layout& cadre = view.layout.cadre;
    const Layout& discipline = view.layout.discipline;

    // Each school's teachers coming in, as a guess of how many the register holds.
    std::map<long, std::size_t> brought;
    std::size_t teachersIn = 0;
    for (const FileSet& set : sets)
        if (set.accepted())
            teachersIn += set.cadre.size();
    view.holders.reserve(teachersIn);
    for (const FileSet& set : sets) {
        if (!set.accepted())
            continue;
        for (std::size_t i = 0; i < set.cadre.size(); ++i) {
            ++brought[schoolOf(cadre, set.cadre.at(i))];
            view.holders.try_emplace(std::string(cnpOf(cadre, set.cadre.at(i))));
        }
        for (std::size_t i = 0; i < set.discipline.size(); ++i)
            brought.try_emplace(schoolOf(discipline, set.discipline.at(i)), 0);
    }
    for (const auto& [code, teachers] : brought) {
        view.cadreOf[code].length = cadre.recordLength;
        view.cadreOf[code].bytes.reserve((teachers + teachers / 8) * static_cast<std::size_t>(cadre.recordLength));
        view.subjectsNow[code] = 0;
        view.subjectSum[code] = 0;
    }

    auto walk = [&](const char* file, const auto& each) {
        store::Table::OpenResult opened = store::Table::open(tableIn(workdir, file), true, true);
        if (!opened.table) {
            reason = "Registrul nu poate fi citit: " + openProblem(opened, file) + ".";
            return false;
        }
        for (long r = 1; r <= opened.table->recordCount(); ++r) {
            int osCode = 0;
            const char* record = opened.table->view(r, osCode);
            if (!record) {
                reason = std::string("Registrul nu poate fi citit: ") + file + " nu poate fi citit in intregime.";
                return false;
            }
            if (record[0] != '*')
                each(record);
        }
        return true;
    };

    const bool read =
        walk("cadre.dbf",
             [&](const char* record) {
                 const long code = schoolOf(cadre, record);
                 ++view.teachersTotal;
                 if (auto it = view.cadreOf.find(code); it != view.cadreOf.end())
                     it->second.add(record);
                 if (auto it = view.holders.find(std::string(cnpOf(cadre, record))); it != view.holders.end())
                     it->second.push_back({code, nameOf(cadre, record)});
             }) &&
        walk("discipline.dbf", [&](const char* record) {
            const long code = schoolOf(discipline, record);
            ++view.subjectsTotal;
            if (auto it = view.subjectsNow.find(code); it != view.subjectsNow.end()) {
                ++it->second;
                view.subjectSum[code] += recordHash(record, discipline.recordLength);
            }
        });
    if (!read)
        return false;

    // The network and the master list; a register without them merges all the same.
    auto schools = [&](const char* file, auto&& each) {
        store::Table::OpenResult opened = store::Table::open(tableIn(workdir, file), true, true);
        if (!opened.table)
            return;
        const auto& fields = opened.table->fields();
        const int code = indexOf(fields, "CODSC"), name = indexOf(fields, "DENSC");
        if (code < 0 || name < 0)
            return;
        for (long r = 1; r <= opened.table->recordCount(); ++r) {
            int osCode = 0;
            const char* record = opened.table->view(r, osCode);
            if (!record)
                return;
            if (record[0] == '*')
                continue;
            each(static_cast<long>(runtime::numberOf(store::fieldValue(fields[static_cast<std::size_t>(code)], record))),
                 shownValue(fields[static_cast<std::size_t>(name)], record));
        }
    };
    schools("retea.dbf", [&](long code, std::string name) {
        view.network.insert(code);
        view.networkNames.emplace(code, std::move(name));
    });
    schools("scoli.dbf", [&](long code, std::string name) { view.master.emplace(code, std::move(name)); });
    return true;
}

}  // namespace exchange::merge
