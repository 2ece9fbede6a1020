/*
 * Throws errors inside the guard functions and reads back what reached ErrorLog.txt, the recorded
 * message boxes, the refocus callback and the cursor. The fixture fixes the locale and the
 * start-up flag before each test, because the text of a log line depends on both, and puts them
 * back afterwards. LoggedMessage checks the head of the line, so that most tests compare only the
 * message behind it. The last test checks that the version text and the version number agree.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>
#include <stdexcept>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "core/version.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"

// Expected log lines begin with this class name. Q_OBJECT gives the class a meta-object of its
// own; without it className() would answer QWidget. The macro in a .cpp file is also why the moc
// file is included at the end.
class Log : public QWidget {
    Q_OBJECT
};

namespace {

using CommonWithVemb::ErrorHandler;
using CommonWithVemb::Guard;

class ErrorHandlerTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        // LoggedMessage expects month/day/year dates with AM or PM, so the test must not run in
        // the locale of the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        gIsStartupComplete = true;
        CommonWithVemb::SetRefocusEntryWindow({});
    }
    void TearDown() override {
        gIsStartupComplete = false;
        CommonWithVemb::SetRefocusEntryWindow({});
        // The variable goes before the reset, so that IsCompiled, when next asked, finds the
        // normal environment and later tests do not run in development mode.
        qunsetenv("TOVO_DEVELOPMENT");
        CommonWithVemb::ResetIsCompiled();
        QLocale::setDefault(QLocale::c());
        ProgramStateTest::TearDown();
    }
    // A missing log reads as empty, so a test can show with isEmpty that nothing was written.
    QByteArray ErrorLog() const {
        QFile f(DataFile(QStringLiteral("ErrorLog.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The message of the single dated line in the log, after checking the line's head:
    // version, UTC now in the general date format, " - ".
    QString LoggedMessage() const {
        const QString log = QString::fromUtf8(ErrorLog());
        // The dot must also match line breaks, because associated data adds a second line within
        // one entry. The version is matched lazily up to the first date, and the entry must end in
        // CR LF.
        static const QRegularExpression line(QStringLiteral("^(.+?) (\\d+/\\d+/\\d+ \\d+:\\d\\d:\\d\\d [AP]M) - (.*)\\r\\n$"),
                                             QRegularExpression::DotMatchesEverythingOption);
        const auto m = line.match(log);
        if (!m.hasMatch()) {
            ADD_FAILURE() << "not a dated error-log line: " << log.toStdString();
            return {};
        }
        EXPECT_EQ(m.captured(1), CommonWithVemb::VersionString());
        const QDateTime stamp = VB::CDate(m.captured(2));
        // Five seconds allow for the time between writing the entry and reading it back.
        EXPECT_LE(qAbs(stamp.secsTo(QDateTime::currentDateTimeUtc())), 5) << m.captured(2).toStdString();
        return m.captured(3);
    }
};

TEST_F(ErrorHandlerTest, LogsOneDatedLinePerHandledError) {
    struct Case {
        const char* name;
        bool startupComplete;
        std::function<void()> fail;
        QString data;
        QString expected;
    };
    // Errors with a number of their own are logged with it, such as 13, 6 or 3078. A standard
    // library exception has none and appears as 51 with its what() text. Before start-up is
    // complete the entry names EntryWindow, even though the Log window was passed.
    const Case cases[] = {
        {"classic error", true, [] { throw TypeMismatchError(); }, {}, "Log(LoadGrid) - 13 - Type mismatch"},
        {"before start-up", false, [] { throw TypeMismatchError(); }, {},
         "EntryWindow (LoadGrid) - 13 - Type mismatch"},
        {"associated data", true, [] { throw OverflowError(); }, "K1ABC 599 05",
         "Log(LoadGrid) - 6 - Overflow\r\nAssociated data: K1ABC 599 05"},
        {"library exception", true, [] { throw std::runtime_error("disk gone"); }, {},
         "Log(LoadGrid) - 51 - disk gone"},
        {"own number", true, [] { throw DatabaseError("no such table: DXLOG", 3078); }, {},
         "Log(LoadGrid) - 3078 - no such table: DXLOG"},
    };
    Log window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pattern in LoggedMessage spans line breaks, so an entry left from the previous row
        // would run together with the new one into a single message.
        QFile::remove(DataFile(QStringLiteral("ErrorLog.txt")));
        gIsStartupComplete = c.startupComplete;
        EXPECT_FALSE(Guard(&window, "LoadGrid", c.fail, c.data));
        EXPECT_EQ(LoggedMessage(), c.expected);
    }
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());  // the user sees nothing
}

TEST_F(ErrorHandlerTest, ReachedWithoutAnErrorLogsNumberZero) {
    Log window;
    // Called outside any catch block, so there is no current exception to report and the entry
    // carries number 0.
    ErrorHandler(&window, QStringLiteral("cmdOK_Click"));
    EXPECT_EQ(LoggedMessage(),
              "Log(cmdOK_Click) - 0 - Error Num = 0, Check for already handled prior to ErrorHandler.");
}

// With no window there is no name to log, so the handler itself fails with error 91. That goes to
// a message box and not to the log, and Guard still answers false.
TEST_F(ErrorHandlerTest, WindowThatCannotBeNamedShowsTheReportErrorBox) {
    EXPECT_FALSE(Guard(nullptr, "Tick", [] { throw TypeMismatchError(); }));
    EXPECT_TRUE(ErrorLog().isEmpty());
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    const auto& box = Platform::MsgBoxRecorder::Boxes().front();
    EXPECT_EQ(box.text, "ErrorHandler Error 91 - Object variable or With block variable not set");
    EXPECT_EQ(box.title, "An error occured while preparing your error report");
    EXPECT_EQ(box.style, vbCritical);
}

// The string is empty when Guard is called and is filled by the body just before it throws. The
// logged text shows that Guard must hold it by reference and read it only after the error; a copy
// taken at the call would be empty.
TEST_F(ErrorHandlerTest, GuardReadsDataLateRefocusesAndRestoresTheCursor) {
    int refocused = 0;
    CommonWithVemb::SetRefocusEntryWindow([&] { ++refocused; });
    QString line;
    // Qt keeps override cursors on a stack. Two are set here because a single restore would still
    // leave one, and the test expects none.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = Guard(QStringLiteral("Packet"), "ParseSpot", [&] {
        line = QStringLiteral("DX de K1ABC: 14025.0 W1AW");
        throw SubscriptOutOfRangeError();
    }, line);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LoggedMessage(),
              "Packet(ParseSpot) - 9 - Subscript out of range\r\nAssociated data: DX de K1ABC: 14025.0 W1AW");
    EXPECT_EQ(refocused, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // GuardValue passes the result of the body through, and gives the fallback only when the body
    // throws.
    EXPECT_EQ(CommonWithVemb::GuardValue(QStringLiteral("Packet"), "Count", -1, [] { return 7; }), 7);
    EXPECT_EQ(CommonWithVemb::GuardValue(QStringLiteral("Packet"), "Count", -1,
                                         []() -> int { throw std::out_of_range("row 9"); }),
              -1);
}

TEST_F(ErrorHandlerTest, DevelopmentRunLetsErrorsSurface) {
    qputenv("TOVO_DEVELOPMENT", "1");
    CommonWithVemb::ResetIsCompiled();
    EXPECT_FALSE(CommonWithVemb::IsCompiled());
    // In a development run Guard lets the exception through to the caller, while GuardAlways still
    // catches and logs it. Code that must never throw into its caller needs the second one.
    EXPECT_THROW(Guard(QStringLiteral("Log"), "Tick", [] { throw OverflowError(); }), OverflowError);
    EXPECT_FALSE(CommonWithVemb::GuardAlways(QStringLiteral("Log"), "Sock_DataArrival", [] { throw OverflowError(); }));
    EXPECT_FALSE(ErrorLog().isEmpty());
}

// Neither line gets the version and date head; each is only closed with CR LF, and the second
// write keeps the first.
TEST_F(ErrorHandlerTest, RawLinesAreWrittenAsTheyStandAndAppended) {
    CommonWithVemb::WriteErrorLog(QStringLiteral("first"), true);
    CommonWithVemb::WriteErrorLog(QStringLiteral("second line"), true);
    EXPECT_EQ(ErrorLog(), QByteArray("first\r\nsecond line\r\n"));
}

TEST(Version, TextAndNumberAgree) {
    const QString v = CommonWithVemb::VersionString();
    static const QRegularExpression re(QStringLiteral("^Tovo Logger V(\\d+)\\.(\\d+)\\.(\\d+)$"));
    const auto m = re.match(v);
    ASSERT_TRUE(m.hasMatch()) << v.toStdString();
    // The parts are packed in steps of a thousand: 3.2.15 gives 3002015. Numbers sort like
    // versions as long as the last two parts stay below 1000.
    EXPECT_EQ(CommonWithVemb::VersionNumber(),
              m.captured(1).toInt() * 1000000 + m.captured(2).toInt() * 1000 + m.captured(3).toInt());
    const QString description = CommonWithVemb::RunTimeVersionDescription();
    EXPECT_TRUE(description.startsWith(v + "\r\n  " + QCoreApplication::applicationFilePath() + " \r\n"));
    EXPECT_FALSE(description.endsWith("Run time version above not found."));
}

}  // namespace

#include "error_handler_test.moc"
