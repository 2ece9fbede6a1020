#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "digital/engines/engine_windows.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "tests/core/qstring_print.h"
#include "tests/support/pty_pair.h"

namespace {

using namespace DigitalMMTYIo;
using Platform::MsgBoxRecorder;

constexpr int kEngineWindowsPort = 7;
const QString kEngineWindowsEndTaskText = QStringLiteral("EndTask: cannot terminate task");

class EngineWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MsgBoxRecorder::SetRecording(true);
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        Platform::CommPort::SetDeviceFor(kEngineWindowsPort, QString());
        for (const char* title : {"Fldigi Engine 1", "Fldigi Engine 2"}) UnregisterEngineProcess(title);
        MsgBoxRecorder::Clear();
    }

    // A harmless engine stand-in: cat waits on its standard input until it is ended.
    static std::unique_ptr<QProcess> StartEngineStandIn() {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral("cat"), {});
        EXPECT_TRUE(process->waitForStarted(10000)) << process->errorString().toStdString();
        return process;
    }
};

TEST_F(EngineWindowsTest, ComPortExistsOnlyForAFreePortThatIsThere) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::CommPort::SetDeviceFor(kEngineWindowsPort, pty.SlaveName());
    EXPECT_TRUE(ComPortExists(kEngineWindowsPort));
    // The probe let go of the port: asked again, it is still free.
    EXPECT_TRUE(ComPortExists(kEngineWindowsPort));

    {
        // Held the way every port of the program is held (a radio, a modem, a keyer).
        Platform::CommPort holder;
        holder.SetCommPort(kEngineWindowsPort);
        holder.SetPortOpen(true);
        ASSERT_TRUE(holder.PortOpen());
        EXPECT_FALSE(ComPortExists(kEngineWindowsPort));
        // The failed probe leaves the holder's port working.
        holder.Output(QByteArray("ok"));
        EXPECT_EQ(pty.Read(2, 5000), QByteArray("ok"));
    }
    EXPECT_TRUE(ComPortExists(kEngineWindowsPort));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Platform::CommPort::SetDeviceFor(kEngineWindowsPort, dir.filePath(QStringLiteral("ttyMissing0")));
    EXPECT_FALSE(ComPortExists(kEngineWindowsPort));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(EngineWindowsTest, WaterfallPaletteRampsFromBlackToWhite) {
    BuildWaterfallPalette();
    const auto& palette = WaterfallPalette();
    struct Entry {
        int index;
        QRgb colour;
    };
    const Entry entries[] = {
        {0, qRgb(0, 0, 0)},        {1, qRgb(0, 0, 4)},         {62, qRgb(0, 0, 248)},
        {63, qRgb(0, 0, 255)},     {64, qRgb(0, 0, 255)},      {65, qRgb(0, 4, 255)},
        {126, qRgb(0, 248, 255)},  {127, qRgb(0, 255, 255)},   {128, qRgb(0, 255, 255)},
        {129, qRgb(4, 255, 251)},  {190, qRgb(248, 255, 7)},   {191, qRgb(255, 255, 0)},
        {192, qRgb(255, 255, 0)},  {193, qRgb(255, 255, 4)},   {254, qRgb(255, 255, 248)},
        {255, qRgb(255, 255, 255)},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(QColor(palette[e.index]).name(), QColor(e.colour).name()) << "entry " << e.index;
    for (int i = 0; i < kWaterfallColours; ++i) EXPECT_EQ(qAlpha(palette[i]), 255) << i;
    // Built again, it is the same table.
    const auto before = palette;
    BuildWaterfallPalette();
    EXPECT_EQ(WaterfallPalette(), before);
}

TEST_F(EngineWindowsTest, ClampColourIndexKeepsTheIndexInTheTable) {
    struct Case {
        int limit, value, expected;
    };
    const Case cases[] = {
        {255, 300, 255}, {255, -4, 0}, {255, 0, 0}, {255, 128, 128}, {255, 255, 255}, {100, 200, 100}, {-3, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampColourIndex(c.limit, c.value), c.expected) << c.limit << ", " << c.value;
}

TEST_F(EngineWindowsTest, EngineWindowsAreNeverLookedUpByTitle) {
    const auto engine = StartEngineStandIn();
    RegisterEngineProcess(QStringLiteral("Fldigi Engine 1"), engine.get());
    for (const char* title : {"Fldigi Engine 1", "RTTY Engine 1", "MMTTY", ""}) {
        EXPECT_EQ(ShowEngineWindow(title), 0) << title;
        for (int state : {0, 1, 2, 7}) EXPECT_EQ(SetEngineWindowState(title, state), 0) << title << " " << state;
    }
    // Neither call touched the engine.
    EXPECT_EQ(engine->state(), QProcess::Running);
    engine->kill();
    engine->waitForFinished(10000);
}

TEST_F(EngineWindowsTest, EndTaskEndsOnlyAnEngineThisProgramStarted) {
    // Handle 0: nothing to end, and nothing to tell.
    EXPECT_FALSE(EndTask(0));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());

    const auto engine = StartEngineStandIn();
    const auto stranger = StartEngineStandIn();  // running, but never registered as an engine
    RegisterEngineProcess(QStringLiteral("Fldigi Engine 2"), engine.get());

    EXPECT_EQ(FindEngineProcess(QStringLiteral("Fldigi Engine 1")), 0);
    const qint64 handle = FindEngineProcess(QStringLiteral("fldigi engine 2"));
    EXPECT_EQ(handle, engine->processId());
    EXPECT_EQ(FindEngineProcess(QStringLiteral("Engine")), handle);  // a part of the title finds it

    // Neither another process nor this program itself is ended.
    for (const qint64 other : {stranger->processId(), QCoreApplication::applicationPid(), qint64(-1)}) {
        MsgBoxRecorder::Clear();
        EXPECT_FALSE(EndTask(other)) << other;
        EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{kEngineWindowsEndTaskText}) << other;
    }
    EXPECT_EQ(stranger->state(), QProcess::Running);

    MsgBoxRecorder::Clear();
    EXPECT_TRUE(EndTask(handle));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    ASSERT_TRUE(engine->waitForFinished(10000));
    // Asked to close, not killed: it ends on the termination request.
    EXPECT_EQ(engine->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(stranger->state(), QProcess::Running);

    // An ended engine has no handle any more; its old one ends nothing.
    EXPECT_EQ(FindEngineProcess(QStringLiteral("Fldigi Engine 2")), 0);
    EXPECT_FALSE(EndTask(handle));
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{kEngineWindowsEndTaskText});

    // A deleted process leaves the registry by itself; a later one takes the title.
    auto replacement = StartEngineStandIn();
    RegisterEngineProcess(QStringLiteral("Fldigi Engine 2"), replacement.get());
    EXPECT_EQ(FindEngineProcess(QStringLiteral("Fldigi Engine 2")), replacement->processId());
    replacement->kill();
    replacement->waitForFinished(10000);
    replacement.reset();
    EXPECT_EQ(FindEngineProcess(QStringLiteral("Fldigi Engine 2")), 0);

    stranger->kill();
    stranger->waitForFinished(10000);
}

}  // namespace
