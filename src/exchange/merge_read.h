// Reading what a merge compares: the register's layouts, the schools' file
// sets and the register's records of the schools they bring.
#pragma once

#include "exchange/merge_model.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace exchange::merge {

// The layouts of cadre and discipline in the working folder; false with the
// reason when either cannot be read or lacks CNP, CODSC or NUME.
bool readLayout(const std::filesystem::path& workdir, RegisterLayout& layout, std::string& reason);

// The file sets a folder given by the user stands for: itself when it holds
// cadre.dbf or discipline.dbf, else each of its subfolders that holds either
// (by name); one that lacks the other file is refused when read. Empty when
// there is none.
std::vector<std::filesystem::path> fileSetFolders(const std::filesystem::path& folder);

// One file set read whole into the register's layouts, or refused with the reason.
FileSet readFileSet(const std::filesystem::path& folder, const RegisterLayout& layout);

// Every file set the user's folders stand for, in their order; a folder that
// holds none, or is the working folder itself, comes back refused.
std::vector<FileSet> readFileSets(const std::vector<std::filesystem::path>& folders,
                                  const std::filesystem::path& workdir, const RegisterLayout& layout);

// The schools the accepted file sets hold (in cadre or in discipline), each
// with the sets that hold it, in the sets' order.
std::map<long, std::vector<int>> schoolsOffered(const std::vector<FileSet>& sets);

// The register as the comparison needs it; false with the reason when a
// table cannot be read.
bool readRegister(const std::filesystem::path& workdir, const std::vector<FileSet>& sets, RegisterView& view,
                  std::string& reason);

// An order-free sum of the records' hashes, which two equal sets of records share.
std::uint64_t recordHash(const char* record, int length);

}  // namespace exchange::merge
