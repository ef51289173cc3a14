// Works on a table until it is killed:
//   crash_worker append|assign|pack|zap|appendfrom <table> [<source table>]
//   crash_worker import <table> <source table> <other source table>
// It prints "ready" once the table is open, then the number of operations
// completed so far after each one (each then lies in the file). The tests kill
// it at some moment and open what it left.
#include "store/workspace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace store;

namespace {
std::string letters(long n) { return std::string(40, static_cast<char>('a' + n % 26)); }

void report(long done)
{
    std::printf("%ld\n", done);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    installFailureHandler([](const Error&) -> Reply { std::exit(3); });
    Workspace ws;
    ws.SET(setting::DELETED, true);
    ws.setDatedCopies(true);  // packs and imports keep the table as it stood in Copii/
    if (!ws.DBUSEAREA(true, argv[2]))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (long round = 0;; ++round) {
        if (mode == "append") {
            ws.DBAPPEND();
            ws.FIELDPUT("N", static_cast<double>(ws.RECNO()));
            ws.FIELDPUT("TEXT", letters(ws.RECNO()));
            ws.DBSKIP(0);  // written
        } else if (mode == "assign") {
            // Each pass gives every record the next letter: a record half
            // written would show two letters.
            ws.DBGOTO(1 + round % ws.LASTREC());
            ws.FIELDPUT("TEXT", letters(ws.RECNO() + 1 + round / ws.LASTREC()));
            ws.DBSKIP(0);
        } else if (mode == "pack") {
            ws.DBGOTOP();
            ws.DBDELETE();
            ws.DBPACK();
        } else if (mode == "zap") {
            for (int i = 0; i < 200; ++i) {
                ws.DBAPPEND();
                ws.FIELDPUT("N", static_cast<double>(ws.RECNO()));
                ws.FIELDPUT("TEXT", letters(ws.RECNO()));
            }
            ws.DBZAP();
        } else if (mode == "appendfrom" && argc == 4) {
            ws.DBAPP(argv[3]);
            ws.DBSKIP(0);
        } else if (mode == "import" && argc == 5) {
            ws.DBREPLACEFROM(argv[3 + round % 2]);
        } else {
            return 2;
        }
        report(round + 1);
    }
}
