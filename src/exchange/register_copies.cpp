#include "exchange/register_copies.h"

namespace exchange {

// The dated copies come with the store's copy folder; until then a merge
// keeps none.
bool keepRegisterCopies(const std::vector<std::filesystem::path>&, std::string&)
{
    return true;
}

}  // namespace exchange
