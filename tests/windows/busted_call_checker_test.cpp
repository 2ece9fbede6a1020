#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/call_checks.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "tests/core/qstring_print.h"
#include "tests/support/program_state_fixture.h"
#include "windows/busted_call_checker.h"

namespace {

using Platform::MsgBoxRecorder;

class PatternFile : public TestSupport::ProgramStateTest {
protected:
    BustedCallChecker& Load(const QByteArray& contents) {
        WriteDataFile(QStringLiteral("callsign.pat"), contents);
        checker.ComPat();
        return checker;
    }
    QString Check(const char* call, const char* band = "14", const char* mode = "CW") {
        return checker.Checkcallsign(call, band, mode);
    }
    BustedCallChecker checker;
};

TEST_F(PatternFile, KeysElementsAndTheFirstFittingPattern) {
    Load("! keys end in = band class and mode class\n"
         "twenty cw\n=4C\n"  // never fits: the key begins with the call
         "key\n+N=4C\n"
         "forty rtty\n+N=3O\n"
         "ssb\n+N=1S\n"
         "optional\n:A-D:A=6O\n"
         "plain call\n+A+D+A=\n"
         "greedy star never gives back\n*AA\n"
         "class and range\n[K-N]:D[!X]+A\n");
    EXPECT_EQ(checker.Count(), 8);
    struct {
        const char *call, *band, *mode, *message;
    } cases[] = {
        {"K1ABC", "14", "CW", "key"},
        {"k1abc", "14", "cw-r", "key"},  // key in upper case, CW-R is CW
        {"K1ABC", "7", "RTTY", "forty rtty"},
        {"K1ABC", "1.8", "LSB", "ssb"},
        {"K1ABC", "3.5", "USB", "plain call"},
        {"K1ABC/P", "21", "CW", "class and range"},  // "/" stops the plain-call pattern
        {"Z1X", "28", "FM", "optional"},
        {"ZX", "28", "FM", "optional"},
        {"Z12", "28", "FM", "OK"},
        {"AAA1", "28", "FM", "OK"},  // "*A" took every letter and gives none back to "A"
        {"K1ABC", "10", "CW", ""},  // bands outside the six have no class
        {"K1ABC", "18", "CW", ""},
        {"K1ABC", "50", "CW", ""},
        {"K1ABC", "5", "CW", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Check(c.call, c.band, c.mode), c.message) << c.call << " " << c.band;
}

TEST_F(PatternFile, CompilerComplaintsAndOddFiles) {
    // Wrong characters are told once for the whole file; the lower-case pattern never fits.
    Load("lower\nk1abc\nblank\n K1ABC\nbad type\n:Q:D\nunterminated\n[AB\nempty\n[]\nodd message\n");
    const QStringList texts = MsgBoxRecorder::Texts();
    EXPECT_EQ(texts.filter("Possible error in pattern file(see ?): ").size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Possible error in pattern file(see ?): ?1???\r\n?K1ABC")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Bad Pattern: Unknown : type pattern: :Q:D at byte: 3")) << texts.join('|').toStdString();
    EXPECT_EQ(texts.filter("Bad Pattern: Unterminated class").size(), 1);
    EXPECT_EQ(texts.filter("Bad Pattern: Empty class").size(), 1);
    EXPECT_TRUE(texts.contains("Odd number of lines in CALLSIGN.PAT file."));
    for (const auto& box : MsgBoxRecorder::Boxes()) EXPECT_EQ(box.title, "Configuration Error");
    EXPECT_EQ(checker.Count(), 5);  // the unpaired last line is not used
    EXPECT_EQ(Check("?K1ABC"), "blank");     // a "?" put in place of a blank is a plain character
    EXPECT_EQ(Check("12AB"), "bad type");    // the element that compiled (":D") is kept
    EXPECT_EQ(Check("K1ABC"), "unterminated");  // no element compiled: the pattern fits every key
}

TEST_F(PatternFile, MissingFileLeavesEveryCallOk) {
    checker.ComPat();
    EXPECT_EQ(checker.Count(), 0);
    EXPECT_EQ(Check("K1"), "OK");
    QFile log(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("ComPat"));
}

// The shipped pattern file gives the nine messages that mark a text as no call.
TEST_F(PatternFile, ShippedFileRefusesWhatIsNoCall) {
    const QString shipped = qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data/callsign.pat");
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Load(file.readAll());
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty()) << MsgBoxRecorder::Texts().join('|').toStdString();
    struct {
        const char *call, *message;
    } cases[] = {
        {"K1", "Error - Call too short!"},
        {"KH6", "Warning - Call too short?"},
        {"DL2000ABC", "Warning - Call too long?"},
        {"ABC1D", "Error - Starts with 3 characters!"},
        {"12ABC", "Error - Starts with 2 numbers!"},
        {"3ABC1", "Error - Starts with number then 3 characters!"},
        {"K1AB1", "Error - Ends in a number!"},
        {"W1ABCD", "Warning - More than 3 characters in suffix?"},
        {"W1AW2XX", "Error - Maybe missing portable, or parts of 2 calls?"},
        {"K1ABC", "OK"},
        {"W1A", "OK"},
        {"3DA0RU", "OK"},
        {"9A1A", "OK"},
    };
    for (const auto& c : cases) EXPECT_EQ(Check(c.call), c.message) << c.call;

    // The call-validity test refuses a call for one of these messages.
    TovoLoggerCommon::CallCheckServices& services = TovoLoggerCommon::CallChecks();
    services.checkcallsign = [this](const QString& call, const QString& band, const QString& mode) {
        return checker.Checkcallsign(call, band, mode);
    };
    services.activeContactBand = [] { return 14.0; };
    services.focusContactMode = [] { return QStringLiteral("CW"); };
    QString busted = QStringLiteral("W1AW2XX"), good = QStringLiteral("W1AW"), portable = QStringLiteral("W1ABCD/P");
    EXPECT_FALSE(TovoLoggerCommon::IsValidCall(busted));
    EXPECT_TRUE(TovoLoggerCommon::IsValidCall(good));
    EXPECT_FALSE(TovoLoggerCommon::IsValidCall(portable));  // the longer part is judged
    services = TovoLoggerCommon::CallCheckServices{};
}

}  // namespace
