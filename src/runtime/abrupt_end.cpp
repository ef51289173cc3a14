#include "runtime/abrupt_end.h"

#include <utility>
#include <vector>

namespace runtime {

namespace {

struct Registered {
    int id;
    AbruptEndWork work;
};

std::vector<Registered>& registered()
{
    static std::vector<Registered> all;
    return all;
}

}  // namespace

int onAbruptEnd(AbruptEndWork work)
{
    static int next = 0;
    registered().push_back({++next, std::move(work)});
    return next;
}

void dropAbruptEnd(int id)
{
    auto& all = registered();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->id == id) {
            all.erase(it);
            return;
        }
}

void runAbruptEnd()
{
    // Taken out first: a work that fails on the way does not run twice.
    std::vector<Registered> all = std::move(registered());
    registered().clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->work) it->work();
}

}  // namespace runtime
