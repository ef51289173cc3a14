// Works on a table until it is killed: crash_worker append|pack|zap|assign <table>
// Used by the tests that kill it at some moment and then open what it left.
#include "store/workspace.h"

#include <cstdlib>
#include <string>

using namespace store;

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string mode = argv[1];
    installFailureHandler([](const Error&) -> Reply { std::exit(3); });
    Workspace& ws = workspace();
    ws.SET(setting::DELETED, true);
    if (!ws.DBUSEAREA(true, argv[2]))
        return 1;
    for (long round = 0;; ++round) {
        if (mode == "append") {
            ws.DBAPPEND();
            ws.FIELDPUT("N", static_cast<double>(ws.RECNO()));
            ws.FIELDPUT("TEXT", std::string(40, static_cast<char>('a' + ws.RECNO() % 26)));
        } else if (mode == "pack") {
            ws.DBGOTOP();
            ws.DBDELETE();
            ws.DBPACK();
        } else if (mode == "zap") {
            for (int i = 0; i < 200; ++i) {
                ws.DBAPPEND();
                ws.FIELDPUT("N", static_cast<double>(ws.RECNO()));
                ws.FIELDPUT("TEXT", std::string(40, static_cast<char>('a' + ws.RECNO() % 26)));
            }
            ws.DBZAP();
        } else if (mode == "assign") {
            ws.DBGOTO(1 + round % ws.LASTREC());
            ws.FIELDPUT("TEXT", std::string(40, static_cast<char>('a' + ws.RECNO() % 26)));
        } else {
            return 2;
        }
    }
}
