// Runs the staff window on a working folder and stops half way through its
// edit cycle, where the test kills it:
//   staff_crash_worker <folder> added|saved
// added: Adaugare, nothing typed; saved: a teacher added and saved, the window
// still open. Once there it makes the file <folder>.ready and waits to be
// killed (a file, because Wine does not pass a child's output through a pipe
// to its parent).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QByteArray>
#include <QtGlobal>

#include "staff/frmcad.h"
#include "runtime/failure.h"
#include "runtime/program_state.h"
#include "store/workspace.h"
#include "toolkit/application.h"
#include "toolkit/control.h"
#include "toolkit/settings.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string stage = argv[2];
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    toolkit::Application application(argc, argv);
    std::filesystem::current_path(argv[1]);
    runtime::installFailureHandler([](const runtime::Error& e) -> runtime::Reply {
        std::fprintf(stderr, "failure %d %s %s\n", e.genCode, e.operation.c_str(), e.fileName.c_str());
        std::exit(3);
    });
    store::Workspace ws;
    runtime::ProgramState state;
    ws.SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
    ws.SET(store::setting::DELETED, true);
    toolkit::SetBrowseSync(true);

    staff::Frmcad frmcad(ws, state);
    frmcad.build();
    frmcad.window().Show();
    frmcad.NEW();
    if (stage == "saved") {
        frmcad.window().control("Txtnume").SetValue(std::string("SALVAT INAINTE"));
        frmcad.window().control("Txtcnp").SetValue(std::string("1900909123458"));
        frmcad.window().control("TxtNrinc").SetValue(std::string("DEC. 9/2024"));
        frmcad.SAVE();
    } else if (stage != "added") {
        return 2;
    }
    std::ofstream(std::filesystem::path(argv[1]).concat(".ready")) << "ready\n";
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
