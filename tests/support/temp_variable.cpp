/*
 * Points the platform's temporary-folder variable at a given folder while the object lives. On
 * destruction it puts back the earlier value, or removes the variable if it had none.
 */
#include "temp_variable.h"

#include <cstdlib>

namespace {

#ifdef _WIN32
constexpr const char* kName = "TMP";
void put(const std::string& value) { _putenv_s(kName, value.c_str()); }
// An empty value passed to _putenv_s removes the variable on Windows.
void remove() { _putenv_s(kName, ""); }
#else
constexpr const char* kName = "TMPDIR";
void put(const std::string& value) { setenv(kName, value.c_str(), 1); }
void remove() { unsetenv(kName); }
#endif

}  // namespace

TemporaryFolderVariable::TemporaryFolderVariable(const std::filesystem::path& folder)
{
    // Takes a copy of the earlier value before it is overwritten, so the destructor can tell a
    // variable that was unset from one that was set to something.
    if (const char* now = std::getenv(kName)) previous_ = now;
    put(folder.string());
}

TemporaryFolderVariable::~TemporaryFolderVariable()
{
    if (previous_)
        put(*previous_);
    else
        remove();
}
