/*
 * Keeps a stack of live DiskFullWatch objects linked through outer_, with the innermost held in
 * one static pointer. take gives a disk-full error only to that innermost watch.
 */
#include "runtime/disk_full.h"

namespace runtime {

namespace {
DiskFullWatch*& innermost()
{
    static DiskFullWatch* watch = nullptr;
    return watch;
}
}  // namespace

DiskFullWatch::DiskFullWatch() : outer_(innermost())
{
    innermost() = this;
}

DiskFullWatch::~DiskFullWatch()
{
    // Restoring outer_ relies on watches ending in reverse order of creation, as scoped locals do.
    innermost() = outer_;
}

bool DiskFullWatch::take(const Error& error)
{
    DiskFullWatch* watch = innermost();
    if (!watch || error.osCode != kDiskFullCode)
        return false;
    // Only the first disk-full error is kept; later ones are still taken and return true.
    if (!watch->first_)
        watch->first_ = error;
    return true;
}

std::string noRoomMessage(const std::string& what)
{
    return "Nu este spatiu pe disc pentru " + what + ": nu s-a schimbat nimic. Eliberati spatiu si repetati.";
}

}  // namespace runtime
