#include "store/file.h"
#include "store/raise.h"
#include "store/workspace.h"

#include <vector>

namespace store {

bool COPYFILE(const std::string& source, const std::string& target)
{
    constexpr std::size_t BLOCK = 8192;
    int osCode = 0;
    fs::File in;
    for (;;) {
        in = fs::File::open(source, fs::Access::Read, fs::Share::Shared, osCode);
        if (in.isOpen())
            break;
        if (!raiseStore(gen::OPEN, "BASE", 2012,
                        {.operation = source, .osCode = osCode, .canRetry = true, .canDefault = true}))
            return false;
    }
    fs::File out;
    for (;;) {
        out = fs::File::create(target, osCode);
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

}  // namespace store
