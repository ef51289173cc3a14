#include "store/replace_together.h"

#include "store/table.h"

#include <string_view>
#include <system_error>

namespace store {

namespace {

constexpr const char* kJournalHead = "TARVELIS INLOCUIRE";
constexpr const char* kJournalEnd = "GATA";
constexpr std::size_t kBatchBytes = 256 * 1024;

void removeQuietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// A plain file name of the folder: no folder part, nothing special.
bool plainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:|\r\n") == std::string_view::npos;
}

std::string journalText(const std::vector<Replacement>& replacements)
{
    std::string text = std::string(kJournalHead) + "\n";
    for (const Replacement& r : replacements)
        text += r.prepared.filename().string() + "|" + r.target.filename().string() + "\n";
    return text + kJournalEnd + "\n";
}

// The pairs of a whole journal; false for anything else.
bool parseJournal(const std::string& text, const std::filesystem::path& folder,
                  std::vector<Replacement>& replacements)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return false;  // every line ends, the last one too
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 3 || lines.front() != kJournalHead || lines.back() != kJournalEnd)
        return false;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::size_t bar = lines[i].find('|');
        if (bar == std::string::npos)
            return false;
        const std::string prepared = lines[i].substr(0, bar), target = lines[i].substr(bar + 1);
        if (!plainName(prepared) || !plainName(target))
            return false;
        replacements.push_back({folder / prepared, folder / target});
    }
    return true;
}

bool readWhole(const std::filesystem::path& path, std::string& text, int& osCode)
{
    fs::File file = fs::File::open(path, fs::Access::Read, fs::Share::Exclusive, osCode);
    std::uint64_t size = 0;
    if (!file.isOpen() || !file.size(size, osCode))
        return false;
    if (size > 1024 * 1024)
        return true;  // no journal of ours: left to be refused as unreadable
    text.resize(static_cast<std::size_t>(size));
    return file.readAt(0, text.data(), text.size(), osCode) == static_cast<long long>(text.size());
}

// The journal written beside its final name and renamed into place, so that
// it is there whole or not at all.
bool writeJournal(const std::filesystem::path& journal, const std::string& text, int& osCode)
{
    std::filesystem::path temp;
    fs::File file = fs::File::createBeside(journal, temp, osCode);
    if (!file.isOpen())
        return false;
    const bool written = file.writeAt(0, text.data(), text.size(), osCode) && file.sync(osCode);
    file.close();
    if (!written || !fs::replaceFile(temp, journal, osCode)) {
        removeQuietly(temp);
        return false;
    }
    return true;
}

// The renames a journal names, each only while its new table is still there:
// a rename done before a kill is not done again. The old tables those renames
// replace go first, so that the folder holds the old set, the new set or, for
// a moment, an incomplete one, never old and new tables side by side.
bool carryOut(const std::vector<Replacement>& replacements, int& osCode, const ReplaceStep& step)
{
    bool removed = false;
    for (const Replacement& r : replacements) {
        std::error_code ec;
        if (!std::filesystem::exists(r.prepared, ec) || !std::filesystem::exists(r.target, ec))
            continue;
        if (!fs::removeFile(r.target, osCode))
            return false;
        removed = true;
    }
    if (removed && !fs::syncFolder(replacements.front().target.parent_path(), osCode))
        return false;
    int number = 1;
    for (const Replacement& r : replacements) {
        std::error_code ec;
        if (std::filesystem::exists(r.prepared, ec) && !fs::replaceFile(r.prepared, r.target, osCode))
            return false;
        if (step)
            step(++number);
    }
    return true;
}

bool removeJournal(const std::filesystem::path& journal, int& osCode)
{
    std::error_code ec;
    std::filesystem::remove(journal, ec);
    if (ec) {
        osCode = fs::ACCESS_DENIED;
        return false;
    }
    return fs::syncFolder(journal.parent_path(), osCode);
}

}  // namespace

std::unique_ptr<PreparedTable> PreparedTable::beside(Table& model, int& osCode)
{
    std::unique_ptr<PreparedTable> prepared(new PreparedTable);
    {
        fs::File file = fs::File::createBeside(model.path(), prepared->path_, osCode, kPreparedSuffix);
        if (!file.isOpen())
            return nullptr;
        if (!model.writeEmptyCopy(file, osCode)) {
            file.close();
            removeQuietly(prepared->path_);
            return nullptr;
        }
    }
    Table::OpenResult opened = Table::open(prepared->path_, false, false);
    if (!opened.table) {
        osCode = opened.osCode;
        removeQuietly(prepared->path_);
        return nullptr;
    }
    prepared->table_ = std::move(opened.table);
    prepared->pending_.reserve(kBatchBytes + static_cast<std::size_t>(prepared->recordLength()) + 1);
    return prepared;
}

PreparedTable::~PreparedTable()
{
    table_.reset();
    if (!kept_)
        removeQuietly(path_);
}

const std::vector<Field>& PreparedTable::fields() const { return table_->fields(); }

int PreparedTable::recordLength() const { return table_->recordLength(); }

bool PreparedTable::append(const char* record, int& osCode)
{
    pending_.insert(pending_.end(), record, record + table_->recordLength());
    ++pendingCount_;
    ++count_;
    return pending_.size() < kBatchBytes || flush(osCode);
}

bool PreparedTable::flush(int& osCode)
{
    if (pendingCount_ == 0)
        return true;
    if (!table_->appendRecords(pending_, pendingCount_, osCode))
        return false;
    pending_.clear();
    pendingCount_ = 0;
    return true;
}

bool PreparedTable::finish(int& osCode)
{
    if (!table_ || !flush(osCode) || !table_->writeHeader(osCode) || !table_->sync(osCode))
        return false;
    table_.reset();
    return true;
}

bool replaceTogether(const std::vector<Replacement>& replacements, int& osCode, const ReplaceStep& step)
{
    auto dropAll = [&] {
        for (const Replacement& r : replacements)
            removeQuietly(r.prepared);
    };
    if (replacements.empty())
        return true;
    const std::filesystem::path folder = replacements.front().target.parent_path();
    for (const Replacement& r : replacements) {
        if (r.prepared.parent_path() != folder || r.target.parent_path() != folder ||
            !plainName(r.prepared.filename().string()) || !plainName(r.target.filename().string())) {
            dropAll();
            osCode = 3;  // path not found: not one folder
            return false;
        }
    }
    const std::filesystem::path journal = folder / kReplaceJournalName;
    if (!writeJournal(journal, journalText(replacements), osCode)) {
        dropAll();
        return false;
    }
    if (step)
        step(1);
    // From here on the journal decides: the replacement is done now or at the next settle.
    if (!carryOut(replacements, osCode, step))
        return false;
    if (!removeJournal(journal, osCode))
        return false;
    if (step)
        step(static_cast<int>(replacements.size()) + 2);
    return true;
}

Settled settleReplacement(const std::filesystem::path& folder, int& osCode)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    const std::filesystem::path journal = where / kReplaceJournalName;
    std::error_code ec;
    Settled result = Settled::Nothing;
    if (std::filesystem::exists(journal, ec)) {
        std::string text;
        std::vector<Replacement> replacements;
        if (!readWhole(journal, text, osCode))
            return Settled::Failed;
        if (parseJournal(text, where, replacements)) {
            if (!carryOut(replacements, osCode, {}))
                return Settled::Failed;
            result = Settled::Finished;
        }
        // A journal that is not whole was never put in place by us: nothing was decided.
        if (!removeJournal(journal, osCode))
            return Settled::Failed;
    }
    for (const auto& path : fs::leftovers(where, kPreparedSuffix))
        removeQuietly(path);
    // Files ended processes were writing beside their names: staged copies and
    // journals not yet in place.
    fs::removeLeftovers(where);
    return result;
}

}  // namespace store
