/*
 * Checks the status line, the trace file and the info window's messages. The fixture points the
 * global station and entry windows at its own members, so the functions under test write into
 * objects the test can inspect. Trace calls push and pop named entries on a stack and write lines
 * to a file, which is closed and then read back line by line. All of this runs on global state, so
 * it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/globals.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "tests/support/fake_entry_window.h"
#include "tests/support/program_state_fixture.h"

using namespace TovoLoggerCommon;

namespace {

using TestSupport::StatusWindow;

class StatusTraceTest : public TestSupport::ProgramStateTest {
protected:
    // The base class prepares its state first; the globals are then pointed at this fixture's
    // members.
    void SetUp() override {
        ProgramStateTest::SetUp();
        ResetTrace();
        gStation = &st;
        gEntryWindow1 = &w1;
        gEntryWindow2 = &w2;
    }
    // The members die with the fixture, so the global pointers are cleared first. A later test
    // would otherwise reach destroyed objects through them.
    void TearDown() override {
        ResetTrace();
        gStation = nullptr;
        gEntryWindow1 = gEntryWindow2 = nullptr;
        gTwoWindow = false;
        ProgramStateTest::TearDown();
    }
    // Before a trace file has been chosen the path is empty, and the usual name in the data folder
    // is read instead. A line break at the end of the file yields one more, empty entry.
    QStringList TraceLines() {
        QFile f(gTraceFilePath.isEmpty() ? DataFile("QV.TRC") : gTraceFilePath);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split("\r\n");
    }
    Station st;
    StatusWindow w1, w2;
};

TEST_F(StatusTraceTest, StatusLineGoesToTheRightWindow) {
    gTwoWindow = false;
    StatusBarMessage("Mail Sent", true, false, 2);  // one window: radio 2 writes into the first
    EXPECT_EQ(w1.text, "Mail Sent");
    EXPECT_TRUE(w1.picture.endsWith("/reddot.gif"));
    gTwoWindow = true;
    StatusBarMessage("radio two", false, false, 2);
    EXPECT_EQ(w2.text, "radio two");
    EXPECT_TRUE(w2.picture.isEmpty());
    // Window number 0 means the one that has the focus, here the second.
    st.SetFocusWindowNr(2);
    StatusBarMessage("focus", false, false, 0);
    EXPECT_EQ(w2.text, "focus");
}

TEST_F(StatusTraceTest, ShippedRedDotIsAPicture) {
    // The test needs TOVO_SOURCE_DIR in its environment. If it is unset, the path starts at
    // "/data" and the picture is not found.
    const QString shipped = QString(qgetenv("TOVO_SOURCE_DIR")) + "/data/reddot.gif";
    QPixmap p(shipped);
    EXPECT_FALSE(p.isNull()) << shipped.toStdString();
}

TEST_F(StatusTraceTest, TraceStackIndentsMatchesAndDrops) {
    // The queued answer stands for the user's choice in the file dialog; it must be there before
    // TraceFileOpen asks.
    Platform::FileDialogRecorder::QueueAnswer(DataFile("QV.TRC"));
    // The level acts as a bit mask: category 256 passes, category 1 does not.
    gTraceLevel = 256;
    // The program mode as the settings of a one-radio station leave it, whatever an earlier
    // test of the suite set.
    gSO2R = false;
    gSO2V = false;
    gSO1V = true;
    ASSERT_TRUE(TraceFileOpen());
    EXPECT_EQ(Platform::FileDialogRecorder::Requests().back().title, "Trace Debug");

    TraceStart("X", 1);  // untraced category: nothing pushed
    EXPECT_EQ(TraceDepth(), 0);
    TraceStart("A", 256);
    TraceStart("B", 256);
    TraceEnd("A", 256);  // ends A, drops B
    EXPECT_EQ(TraceDepth(), 0);
    // Ending a name that is not on the stack writes no line, which the fixed line indexes below
    // rely on.
    TraceEnd("Nobody", 256);
    {
        // Both scopes carry the same name and end in reverse order. The first end must therefore
        // match the upper entry: its line, at index 11, is indented by two blanks.
        TraceScope outer("A", 256);
        TraceScope inner("A", 256);
    }
    TraceFileClose();

    const QStringList lines = TraceLines();
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("New Program Start: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith("  Trace Level: 0x100"));
    EXPECT_EQ(lines[4], "Program mode is SO1V");
    const QRegularExpression start("^\\d+\\.\\d{3} - Start A$");
    const QRegularExpression startB("^  \\d+\\.\\d{3} - Start B$");
    const QRegularExpression endA("^\\d+\\.\\d{3} \\(\\d+\\.\\d{3}\\) - End A$");
    const QRegularExpression innerEnd("^  \\d+\\.\\d{3} \\(\\d+\\.\\d{3}\\) - End A$");
    EXPECT_TRUE(start.match(lines[6]).hasMatch()) << lines[6].toStdString();
    EXPECT_TRUE(startB.match(lines[7]).hasMatch()) << lines[7].toStdString();
    EXPECT_TRUE(endA.match(lines[8]).hasMatch()) << lines[8].toStdString();
    EXPECT_TRUE(innerEnd.match(lines[11]).hasMatch()) << "nested ends match the inner entry first";
    EXPECT_TRUE(lines[13].startsWith("End: "));
    EXPECT_TRUE(lines[13].endsWith("  Trace Level: 256"));
}

TEST_F(StatusTraceTest, FifteenEntriesAtMost) {
    gTraceLevel = -1;
    // None of the 20 starts is ended. The level of -1 has all bits set, so it is the depth limit
    // that stops the stack at 15, not the category.
    for (int i = 0; i < 20; ++i) TraceStart(QString::number(i), 1);
    EXPECT_EQ(TraceDepth(), 15);
}

TEST_F(StatusTraceTest, CancelledTraceFileLeavesTracingOff) {
    gTraceLevel = TraceLevelForMenuEntry("General");
    EXPECT_EQ(gTraceLevel, 256);
    // No answer is queued, which the dialog reports as cancelled.
    EXPECT_FALSE(TraceFileOpen());
    EXPECT_TRUE(gTraceFilePath.isEmpty());
    EXPECT_EQ(TraceLevelForMenuEntry("Packet & Telnet Window"), 16);
    EXPECT_EQ(TraceLevelForMenuEntry("Something else"), 0);
}

TEST_F(StatusTraceTest, InfoWindowStatusOnlyWhenLoaded) {
    InfoWindowStatus("nothing happens");
    QWidget info;
    // The window and its label are found by their object names, so these two names are what ties
    // the test to the function.
    info.setObjectName("InfoWindow");
    auto* label = new QLabel(&info);
    label->setObjectName("Status");
    InfoWindowStatus("Connected");
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d - Connected$").match(label->text()).hasMatch());
    int arrived = 0;
    QObject::connect(&st, &Station::MessageArrived, [&](const QString& t, quint32 c) {
        // The checks in this handler would pass unnoticed if the signal never came. The counter
        // proves that it came exactly once.
        ++arrived;
        EXPECT_EQ(t, "hello");
        EXPECT_EQ(c, 0u);
    });
    InfoWindowMessage("hello");
    EXPECT_EQ(arrived, 1);
}

}  // namespace
