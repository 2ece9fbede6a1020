// The program keys CW for the first time: a Winkey keyer on COM3 (the test plays the keyer on a
// pseudo-terminal), a new CQ WW CW log on an empty data folder. F1 sends the expanded CQ, a
// typed call and Enter send the call and the exchange, the exchange and Enter send TU and log
// the contact; Esc in the middle of a CQ clears the keyer's buffer; Ctrl+K opens the Send CW
// window, whose typed characters go to the keyer one by one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>

#include "platform/ini_file.h"
#include "radio/cw/shared_block.h"
#include "tests/support/program_driver.h"
#include "tests/support/program_walk.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_winkeyer.h"

namespace {

using EndToEnd::ProgramDriver;

QString CwWalkSqlite(const QString& database, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-separator"), QStringLiteral("|"), database, sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}


bool CwWindowUp(const QJsonObject& s) {
    return ProgramDriver::ModalClass(s) == QLatin1String("CWWindow") ||
           ProgramDriver::ActiveClass(s) == QLatin1String("CWWindow");
}


TEST(CwSendingWalk, FunctionKeysEnterAndEscKeyAWinkey) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
        << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TestSupport::PtyPair keyerLine;
    ASSERT_TRUE(keyerLine.IsOpen());
    TestSupport::UseWinkeyOnCom3(home.path(), keyerLine);

    ProgramDriver program(home.path());
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    TestSupport::ScriptedWinkeyer keyer(keyerLine);
    const EndToEnd::WaitFor waitFor = [&](const std::function<bool(const QJsonObject&)>& test, int ms) {
        return program.WaitFor(
            [&](const QJsonObject& s) {
                keyer.Serve();
                return test(s);
            },
            ms);
    };
    const auto wait = [&](const std::function<bool(const QJsonObject&)>& test, int ms = 15000) { return waitFor(test, ms); };
    EndToEnd::OpenCqWwCwLog(program, waitFor);
    if (HasFatalFailure()) return;

    // F1: "CQ TEST * TEST" reaches the keyer with the own call, letter by letter.
    keyer.received.clear();
    program.Click(QStringLiteral("CallSign"));
    program.Key(QStringLiteral("F1"));
    EXPECT_TRUE(wait([&](const QJsonObject&) { return keyer.Letters().contains("CQ TEST DL1ABC TEST"); }))
        << keyer.received.toHex(' ').toStdString();

    // A call and Enter: his call and the exchange; once the keyer has sent the call the cursor
    // is in the zone box. The zone and Enter: TU, and the contact is logged.
    keyer.received.clear();
    program.Type(QStringLiteral("K1ABC"));
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(wait([&](const QJsonObject&) { return keyer.Letters().contains("K1ABC 5NN 14"); }))
        << keyer.received.toHex(' ').toStdString();
    ASSERT_TRUE(wait([](const QJsonObject& s) { return ProgramDriver::FocusName(s) != QLatin1String("CallSign"); }))
        << ProgramDriver::FocusName(program.LastState()).toStdString();
    keyer.received.clear();
    program.Type(QStringLiteral("5"));
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(wait([&](const QJsonObject&) { return keyer.Letters().contains("TU DL1ABC TEST"); }))
        << keyer.received.toHex(' ').toStdString();
    const QString db = QDir(home.path()).absoluteFilePath(QStringLiteral("ham.db"));
    EXPECT_TRUE(wait([&](const QJsonObject&) {
        return CwWalkSqlite(db, QStringLiteral("select Call, Mode from ZUZOR")) == QLatin1String("K1ABC|CW");
    })) << CwWalkSqlite(db, QStringLiteral("select Call, Mode, ZN from ZUZOR")).toStdString();
    // Esc while a CQ goes out: the keyer's buffer is cleared (command 0x0A).
    keyer.received.clear();
    program.Key(QStringLiteral("F1"));
    program.Key(QStringLiteral("Escape"));
    EXPECT_TRUE(wait([&](const QJsonObject&) { return keyer.received.contains(char(0x0A)); }))
        << keyer.received.toHex(' ').toStdString();

    // Ctrl+K while the keying program is held up (stopped): the Send CW window is there at once
    // and takes what is typed; the keys go once the program has said that it feeds a Winkey,
    // each to the keyer by itself, upper-cased.
    QFile pidFile(QDir(home.path()).filePath(QStringLiteral("keylink.pid")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t keylink = static_cast<pid_t>(pidFile.readAll().trimmed().toLongLong());
    ASSERT_GT(keylink, 0);
    const auto typed = [&] { return program.Text(QStringLiteral("CWText")).value(QStringLiteral("text")).toString(); };
    keyer.received.clear();
    ASSERT_EQ(::kill(keylink, SIGSTOP), 0);
    program.Key(QStringLiteral("Ctrl+K"));
    program.Type(QStringLiteral("cq"));
    const bool taken = wait([&](const QJsonObject& s) { return CwWindowUp(s) && typed() == QLatin1String("cq"); }, 2000);
    const QByteArray keyedMeanwhile = keyer.Letters();
    ::kill(keylink, SIGCONT);
    ASSERT_TRUE(taken) << typed().toStdString() << " "
                       << QJsonDocument(program.LastState()).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(keyedMeanwhile, QByteArray());
    EXPECT_TRUE(wait([&](const QJsonObject&) { return keyer.Letters().contains("CQ"); }))
        << keyer.received.toHex(' ').toStdString();
    program.Key(QStringLiteral("Ctrl+K"));
    EXPECT_TRUE(wait([&](const QJsonObject& s) { return !CwWindowUp(s); }));

    // Ctrl+K shows it again (it may still be loaded, hidden, while the keyer sends); Esc is Exit.
    program.Key(QStringLiteral("Ctrl+K"));
    EXPECT_TRUE(wait(CwWindowUp));
    program.Key(QStringLiteral("Escape"));
    EXPECT_TRUE(wait([&](const QJsonObject& s) { return !CwWindowUp(s); }));

    // A keying program that does not answer at all: the window goes again, the status line
    // says why, and once the program answers again the next Ctrl+K opens it.
    const auto status = [&] { return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString(); };
    ASSERT_EQ(::kill(keylink, SIGSTOP), 0);
    program.Key(QStringLiteral("Ctrl+K"));
    const bool told = wait([&](const QJsonObject& s) {
        return !CwWindowUp(s) && status().startsWith(QLatin1String("Send CW: No answer from the keying program"));
    }, 15000);
    ::kill(keylink, SIGCONT);
    EXPECT_TRUE(told) << status().toStdString() << " " << QJsonDocument(program.LastState()).toJson(QJsonDocument::Compact).toStdString();
    program.Key(QStringLiteral("Ctrl+K"));
    EXPECT_TRUE(wait(CwWindowUp));
    program.Key(QStringLiteral("Escape"));
    EXPECT_TRUE(wait([&](const QJsonObject& s) { return !CwWindowUp(s); }));

    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

// What the keying block showed, in order: the text still to send (at 512), the text the keying
// program has keyed so far (at 256, emptied when a send ends) and whether it keys.
struct BlockView {
    QString toSend, sent;
    bool sending = false;
    bool operator==(const BlockView&) const = default;
};

// The keying block of the program on that data folder, watched closely (a send's end is a few
// milliseconds): every change is kept.
struct BlockWatch {
    explicit BlockWatch(const QString& home) {
        CW::SetSharedMemoryName(CW::StationBlockName(home));
        open = CW::OpenSharedMemory();
    }
    ~BlockWatch() { CW::CloseSharedMemory(); }
    BlockView Look() {
        const BlockView now{CW::GetSendText(), CW::GetSentText(), CW::IsRecordSending()};
        if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
        return now;
    }
    // Until the test holds or the time is up.
    bool Until(const std::function<bool(const BlockView&)>& test, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (test(Look())) return true;
            QThread::usleep(500);
        }
        return false;
    }
    std::string Trail() const {
        QString t;
        for (const BlockView& v : seen)
            t += QStringLiteral("[%1|%2|%3] ").arg(v.toSend, v.sent, v.sending ? "sending" : "idle");
        return t.toStdString();
    }
    bool open = false;
    std::vector<BlockView> seen;
};

// A line-keyed CW port (DTR) on COM3, lent to the keying program, and a new CQ WW CW log.
void StartLineKeyedLog(ProgramDriver& program, const QString& home, TestSupport::PtyPair& keyingLine,
                       bool stopCqOnTypedCall) {
    Platform::IniFile settings(QDir(home).filePath("Tovo Logger.ini"));
    settings.Write("Ports", "IsOtherPort2", "True");
    settings.Write("Ports", "DTRFunction2", "CW");
    settings.Write("Ports", "PortDevice2", keyingLine.SlaveName());
    settings.Write("Configurer", "Enter Mode", "True");
    if (!stopCqOnTypedCall) settings.Write("Configurer", "Stop Sending CQ", "False");
    settings.Write("Radio", "Log Mode Rule", "0");
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    EndToEnd::OpenCqWwCwLog(program, [&](const std::function<bool(const QJsonObject&)>& test, int ms) {
        return program.WaitFor(test, ms);
    });
}

// A line-keyed CW port (DTR) on COM3, lent to the keying program; the test reads the block the
// program shares with it. F2 pressed while F1 is keyed goes out after the keying program has
// ended F1, expanded then.
TEST(CwSendingWalk, ALineKeyedPortQueuesAKeyPressedDuringTheCQ) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TestSupport::PtyPair keyingLine;
    ASSERT_TRUE(keyingLine.IsOpen());
    ProgramDriver program(home.path());
    // The call is typed while the CQ goes out: with the CQ stopping on a typed call (the
    // default) there would be nothing left to queue behind.
    StartLineKeyedLog(program, home.path(), keyingLine, false);
    if (HasFatalFailure()) return;
    BlockWatch block(home.path());
    ASSERT_TRUE(block.open);

    // F1, and F2 while the CQ is keyed; the call typed in between is F2's.
    program.Click(QStringLiteral("CallSign"));
    program.Key(QStringLiteral("F1"));
    ASSERT_TRUE(block.Until([](const BlockView& v) { return v.sending && v.sent.startsWith("CQ"); }, 15000)) << block.Trail();
    program.Type(QStringLiteral("K1ABC"));
    program.Key(QStringLiteral("F2"));
    ASSERT_TRUE(block.Until([](const BlockView& v) { return v.toSend == QLatin1String("! 5NN 14"); }, 30000)) << block.Trail();
    EXPECT_TRUE(block.Until([](const BlockView& v) { return v.sent == QLatin1String("K1ABC 5NN 14"); }, 15000)) << block.Trail();
    EXPECT_TRUE(block.Until([](const BlockView& v) { return !v.sending; }, 15000)) << block.Trail();
    // Order: the CQ was keyed to its end while F2 waited, its text untouched; only then, after
    // the keying program reported the end, F2 came, expanded.
    const auto isCQ = [](const BlockView& v) { return v.toSend == QLatin1String("CQ TEST * TEST"); };
    const auto cqStart = std::find_if(block.seen.begin(), block.seen.end(), isCQ);
    ASSERT_NE(cqStart, block.seen.end()) << block.Trail();
    const auto firstF2 = std::find_if(cqStart, block.seen.end(), [&](const BlockView& v) { return !isCQ(v); });
    ASSERT_NE(firstF2, block.seen.end()) << block.Trail();
    EXPECT_EQ(firstF2->toSend, QStringLiteral("! 5NN 14")) << block.Trail();
    QString cqKeyed;
    for (auto v = cqStart; v <= firstF2; ++v)
        if (v->sent.size() > cqKeyed.size()) cqKeyed = v->sent;
    EXPECT_EQ(cqKeyed, QStringLiteral("CQ TEST DL1ABC TEST")) << block.Trail();

    // Esc during the CQ and F2 at once: the CQ ends where it was stopped and F2 goes out whole
    // from its start.
    block.seen.clear();
    program.Key(QStringLiteral("F1"));
    ASSERT_TRUE(block.Until([](const BlockView& v) { return v.sending && v.sent.startsWith("CQ T"); }, 15000)) << block.Trail();
    program.Key(QStringLiteral("Escape"));
    program.Key(QStringLiteral("F2"));
    EXPECT_TRUE(block.Until(
        [](const BlockView& v) { return v.toSend == QLatin1String("! 5NN 14") && v.sent == QLatin1String("K1ABC 5NN 14"); },
        15000))
        << block.Trail();
    EXPECT_TRUE(block.Until([](const BlockView& v) { return !v.sending; }, 15000)) << block.Trail();
    EXPECT_EQ(block.seen.back().sent, QStringLiteral("K1ABC 5NN 14")) << block.Trail();

    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

// The same port: Ctrl+K right after the new log opens the Send CW window; "C" is keyed at
// once, and "Q" typed while "C" still goes out is added to the text of that send.
TEST(CwSendingWalk, TheSendCwWindowAddsTypedTextToARunningLineKeyedSend) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TestSupport::PtyPair keyingLine;
    ASSERT_TRUE(keyingLine.IsOpen());
    ProgramDriver program(home.path());
    StartLineKeyedLog(program, home.path(), keyingLine, true);
    if (HasFatalFailure()) return;
    BlockWatch block(home.path());
    ASSERT_TRUE(block.open);

    program.Click(QStringLiteral("CallSign"));
    program.Key(QStringLiteral("Ctrl+K"));
    ASSERT_TRUE(program.WaitFor(CwWindowUp))
        << QJsonDocument(program.LastState()).toJson(QJsonDocument::Compact).toStdString();
    program.Type(QStringLiteral("C"));
    ASSERT_TRUE(block.Until([](const BlockView& v) { return v.toSend == QLatin1String("C") && v.sending; }, 15000)) << block.Trail();
    program.Type(QStringLiteral("Q"));
    EXPECT_TRUE(block.Until([](const BlockView& v) { return v.toSend == QLatin1String("CQ"); }, 5000)) << block.Trail();
    // The send that began with "C" keyed the "Q" too and ended: no second send of "Q" alone.
    EXPECT_TRUE(block.Until([](const BlockView& v) { return !v.sending; }, 15000)) << block.Trail();
    EXPECT_EQ(block.seen.back().toSend, QStringLiteral("CQ")) << block.Trail();
    EXPECT_TRUE(std::none_of(block.seen.begin(), block.seen.end(), [](const BlockView& v) { return v.toSend == QLatin1String("Q"); }))
        << block.Trail();
    program.Key(QStringLiteral("Escape"));

    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
