#include "store/file.h"
#include "store/names.h"
#include "store/raise.h"
#include "store/workspace.h"

#include <vector>

namespace store {

bool COPYFILE(const std::string& source, const std::string& target)
{
    // Names compare without regard to case, as the tables' do.
    std::error_code ec;
    const std::filesystem::path sourcePath = existingSpelling(std::filesystem::absolute(source, ec));
    const std::filesystem::path targetPath = existingSpelling(std::filesystem::absolute(target, ec));
    constexpr std::size_t BLOCK = 8192;
    int osCode = 0;
    fs::File in;
    for (;;) {
        in = fs::File::open(sourcePath, fs::Access::Read, fs::Share::Shared, osCode);
        if (in.isOpen())
            break;
        if (!raiseStore(gen::OPEN, "BASE", 2012,
                        {.operation = source, .osCode = osCode, .canRetry = true, .canDefault = true}))
            return false;
    }
    fs::File out;
    for (;;) {
        out = fs::File::create(targetPath, osCode);
        if (out.isOpen())
            break;
        if (!raiseStore(gen::CREATE, "BASE", 2012,
                        {.operation = target, .osCode = osCode, .canRetry = true, .canDefault = true}))
            return false;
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
                return false;
        }
        if (got == 0)
            return true;
        const auto size = static_cast<std::size_t>(got);
        while (!out.writeAt(at, block.data(), size, osCode))
            if (!raiseStore(gen::WRITE, "BASE", 2016,
                            {.operation = target, .osCode = osCode, .canRetry = true, .canDefault = true}))
                return false;
        at += size;
    }
}

bool fileHeldElsewhere(const std::string& path)
{
    int osCode = 0;
    fs::File probe = fs::File::open(path, fs::Access::ReadWrite, fs::Share::Exclusive, osCode);
    return !probe.isOpen() && osCode == fs::SHARING_VIOLATION;
}

}  // namespace store
