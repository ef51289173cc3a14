// Holds a file open from another process, as another program would, until
// told to let go: hold_table <file> exclusive|shared <ready-file> <release-file>
#include "store/file.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    int osCode = 0;
    const auto share = std::string(argv[2]) == "shared" ? store::fs::Share::Shared : store::fs::Share::Exclusive;
    store::fs::File held = store::fs::File::open(argv[1], store::fs::Access::Read, share, osCode);
    std::ofstream(argv[3]) << (held.isOpen() ? 0 : osCode);
    for (int i = 0; i < 2000 && !std::filesystem::exists(argv[4]); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return held.isOpen() ? 0 : 1;
}
