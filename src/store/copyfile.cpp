#include "store/file.h"
#include "store/names.h"
#include "store/raise.h"
#include "store/replace_together.h"
#include "store/workspace.h"

#include <memory>
#include <vector>

namespace store {

namespace {

// One copy written whole and synced beside its target, not yet in its place;
// the file beside goes when the copy is dropped.
struct StagedCopy {
    std::string target;
    std::filesystem::path targetPath;
    std::filesystem::path made;
    ~StagedCopy()
    {
        std::error_code ignored;
        if (!made.empty())
            std::filesystem::remove(made, ignored);
    }
};

std::unique_ptr<StagedCopy> stage(const std::string& source, const std::string& target)
{
    // Names compare without regard to case, as the tables' do.
    std::error_code ec;
    const std::filesystem::path sourcePath = existingSpelling(std::filesystem::absolute(source, ec));
    auto staged = std::make_unique<StagedCopy>();
    staged->target = target;
    staged->targetPath = existingSpelling(std::filesystem::absolute(target, ec));
    constexpr std::size_t BLOCK = 8192;
    int osCode = 0;
    fs::File in;
    for (;;) {
        in = fs::File::open(sourcePath, fs::Access::Read, fs::Share::Shared, osCode);
        if (in.isOpen())
            break;
        if (!raiseStore(gen::OPEN, "BASE", 2012,
                        {.operation = source, .osCode = osCode, .canRetry = true, .canDefault = true}))
            return nullptr;
    }
    // The target must be a file that may be replaced: not the source, not a
    // folder, not held or barred by anyone.
    for (;;) {
        std::error_code error;
        osCode = 0;
        if (std::filesystem::equivalent(sourcePath, staged->targetPath, error)) {
            osCode = fs::SHARING_VIOLATION;
        } else if (std::filesystem::exists(staged->targetPath, error)) {
            fs::File probe = fs::File::open(staged->targetPath, fs::Access::ReadWrite, fs::Share::Exclusive, osCode);
            if (probe.isOpen())
                osCode = 0;
            else if (osCode == 0)
                osCode = fs::ACCESS_DENIED;
        }
        if (osCode == 0)
            break;
        if (!raiseStore(gen::CREATE, "BASE", 2012,
                        {.operation = target, .osCode = osCode, .canRetry = true, .canDefault = true}))
            return nullptr;
    }
    // What copies killed earlier left beside the target goes first.
    fs::removeLeftovers(staged->targetPath.parent_path(), staged->targetPath.filename().string());
    fs::File out;
    for (;;) {
        out = fs::File::createBeside(staged->targetPath, staged->made, osCode);
        if (out.isOpen())
            break;
        staged->made.clear();
        if (!raiseStore(gen::CREATE, "BASE", 2012,
                        {.operation = target, .osCode = osCode, .canRetry = true, .canDefault = true}))
            return nullptr;
    }
    std::vector<char> block(BLOCK);
    for (std::uint64_t at = 0;;) {
        long long got = -1;
        for (;;) {
            got = in.readAt(at, block.data(), BLOCK, osCode);
            if (got >= 0)
                break;
            if (!raiseStore(gen::READ, "BASE", 2016,
                            {.operation = source, .osCode = osCode, .canRetry = true, .canDefault = true}))
                return nullptr;
        }
        if (got == 0)
            break;
        const auto size = static_cast<std::size_t>(got);
        while (!out.writeAt(at, block.data(), size, osCode))
            if (!raiseStore(gen::WRITE, "BASE", 2016,
                            {.operation = target, .osCode = osCode, .canRetry = true, .canDefault = true}))
                return nullptr;
        at += size;
    }
    while (!out.sync(osCode))
        if (!raiseStore(gen::WRITE, "BASE", 2016,
                        {.operation = target, .osCode = osCode, .canRetry = true, .canDefault = true}))
            return nullptr;
    return staged;
}

bool putInPlace(StagedCopy& staged)
{
    int osCode = 0;
    while (!fs::replaceFile(staged.made, staged.targetPath, osCode))
        if (!raiseStore(gen::WRITE, "BASE", 2016,
                        {.operation = staged.target, .osCode = osCode, .canRetry = true, .canDefault = true}))
            return false;
    staged.made.clear();
    return true;
}

}  // namespace

bool COPYFILE(const std::string& source, const std::string& target)
{
    const std::unique_ptr<StagedCopy> staged = stage(source, target);
    return staged && putInPlace(*staged);
}

bool COPYFILES(const std::vector<std::pair<std::string, std::string>>& copies)
{
    if (copies.empty())
        return true;
    // Targets of one folder are put in place together behind that folder's
    // replacement journal. A set an earlier copy left half in place there is
    // finished first, so the new set starts from a whole one.
    std::error_code ec;
    const std::filesystem::path folder =
        existingSpelling(std::filesystem::absolute(copies.front().second, ec)).parent_path();
    bool oneFolder = true;
    for (const auto& [source, target] : copies)
        oneFolder = oneFolder && existingSpelling(std::filesystem::absolute(target, ec)).parent_path() == folder;
    if (oneFolder) {
        int osCode = 0;
        while (settleReplacement(folder, osCode) == Settled::Failed)
            if (!raiseStore(gen::WRITE, "BASE", 2016,
                            {.operation = copies.front().second, .osCode = osCode, .canRetry = true,
                             .canDefault = true}))
                return false;
    }
    std::vector<std::unique_ptr<StagedCopy>> staged;
    for (const auto& [source, target] : copies) {
        staged.push_back(stage(source, target));
        if (!staged.back())
            return false;
    }
    if (!oneFolder) {
        for (const auto& copy : staged)
            if (!putInPlace(*copy))
                return false;
        return true;
    }
    std::vector<Replacement> replacements;
    for (const auto& copy : staged)
        replacements.push_back({copy->made, copy->targetPath});
    int osCode = 0;
    bool decided = false;  // the journal is on the disk: the new set is the one
    const bool placed = replaceTogether(replacements, osCode, [&decided](int step) { decided = decided || step == 1; });
    // The journal has the staged files now, or they are gone with it unwritten.
    for (const auto& copy : staged)
        copy->made.clear();
    if (placed)
        return true;
    // The renames the journal names are finished from it, now or by the next
    // copy into this folder.
    for (;;) {
        if (decided && settleReplacement(folder, osCode) != Settled::Failed)
            return true;
        if (!raiseStore(gen::WRITE, "BASE", 2016,
                        {.operation = copies.front().second, .osCode = osCode, .canRetry = decided,
                         .canDefault = true}))
            return false;
    }
}

bool fileHeldElsewhere(const std::string& path)
{
    int osCode = 0;
    fs::File probe = fs::File::open(path, fs::Access::ReadWrite, fs::Share::Exclusive, osCode);
    return !probe.isOpen() && osCode == fs::SHARING_VIOLATION;
}

}  // namespace store
