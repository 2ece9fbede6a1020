// keylink: the keying program. The logger starts it with the name of its local socket, the
// name of the shared block, the datagram socket on which it lends ports and its own process id.
#include <signal.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include "keying-program/cw_int.h"
#include "keying-program/keylink_main.h"
#include "keying-program/keylink_server.h"
#include "platform/msg_box.h"
#include "platform/terminate_signals.h"
#include "radio/cw/shared_block.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Keylink");
    QCommandLineParser parser;
    parser.addOptions({{"server", "Local socket name to listen on.", "name"},
                       {"block", "Name of the shared block.", "name", "Tovo"},
                       {"fd-channel", "Inherited datagram socket for lent ports.", "fd", "-1"},
                       {"parent", "Process id of the logger.", "pid", "0"}});
    parser.process(app);
    if (!parser.isSet("server")) {
        fprintf(stderr, "keylink is started by the logger\n");
        return 2;
    }
    // A background program: boxes are recorded and logged, never shown.
    Platform::MsgBoxRecorder::SetRecording(true);
    CW::SetBlockSide(CW::BlockSide::KeyingProgram);
    CW::SetSharedMemoryName(parser.value("block"));

    Keylink::KeylinkMain form;
    Keylink::CWInt cw(&form);
    if (!CW::IsSharedMemoryOpen()) {
        CW::LogError("Keylink: the shared block could not be opened");
        return 3;
    }
    Keylink::KeylinkServer server(cw, form, parser.value("fd-channel").toInt());
    if (!server.Listen(parser.value("server"))) {
        CW::LogError("Keylink: cannot listen on " + parser.value("server"));
        return 4;
    }
    QObject::connect(&form, &Keylink::KeylinkMain::Unloaded, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&server, &Keylink::KeylinkServer::Disconnected, &app, [] { QCoreApplication::exit(0); });
    // The logger ends a keying program that is slow to go with a terminate request: the block
    // is still let go, or the last one out could not remove it.
    Platform::OnTerminateSignals(&app, [] { QCoreApplication::exit(0); });
    // Ends with its logger, whatever way the logger ended.
    const qint64 parent = parser.value("parent").toLongLong();
    QTimer watch;
    if (parent > 0) {
        QObject::connect(&watch, &QTimer::timeout, &app, [parent] {
            if (::kill(static_cast<pid_t>(parent), 0) != 0 && errno == ESRCH) QCoreApplication::exit(0);
        });
        watch.start(1000);
    }
    const int rc = app.exec();
    cw.WaitUntilIdle();
    return rc;
}
