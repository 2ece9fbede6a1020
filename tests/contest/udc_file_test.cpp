// User-defined contest files as operators write them: reading the keys, the registration at
// start-up, finding a contest's file again, and the notes on what a file got wrong.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/msg_box.h"
#include "tests/contest/udc_fixture.h"

namespace {

using UdcTesting::UdcTest;
using UserDefContest::UdcSettings;

// This fixture adds two views of what registering and loading leave behind: the contest's row in
// table Contest and the text of the error log. The tests write small contest files, run the loader
// and compare these views with the settings and the list of noted problems.
class UdcFileTest : public UdcTest {
protected:
    QString Row(const QString& name) {
        auto rs = db->OpenRecordset("select DisplayName, CabrilloName, Mode, DupeType, PointsPerContact from Contest "
                                    "where Name = ?",
                                    {name});
        if (rs.Eof()) return "<none>";
        QStringList fields;
        for (int i = 0; i < 5; ++i) fields << rs.Field(i).toString();
        return fields.join('|');
    }
    // A log that cannot be opened reads as empty text, so a check for a message then fails instead
    // of stopping the test.
    QString ErrorLog() {
        QFile f(DataFile("ErrorLog.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(UdcFileTest, KeysAreReadAsAnOperatorWritesThem) {
    const QByteArray longText(300, 'x');
    UserDefContest::CurrentFile =
        WriteUdc("club.udc", "; my contest\r\n[Author]\r\nName=not this one\r\n[Contest]\r\n name = my club\r\n"
                             "  PointsPerContact = 3\r\nShowWarcBands=1\r\nResetMultsEverySession=1\r\nNumMults=2 mults\r\n"
                             "multsqlstring=country\r\nDisplayName=\"Quoted Name\"\r\nSpecialInstructions=" +
                                 longText + "\r\n[Other]\r\nDupeType=4\r\n");
    // The flag starts at the opposite of what the file asks for, so the true expected below can
    // only come from the load.
    gMultsEverySession = false;
    const QList<UserDefContest::Problem> problems = UserDefContest::LoadUserDefinedContest();
    EXPECT_EQ(UdcSettings.Name, "MY CLUB");
    EXPECT_EQ(UdcSettings.PointsPerContact, "3");
    // The value 1 does not switch ShowWarcBands on, though the same 1 sets the session flag
    // checked next.
    EXPECT_FALSE(UdcSettings.ShowWarcBands);
    EXPECT_TRUE(gMultsEverySession);
    // Leading digits are enough: "2 mults" gives 2. The second file's "two" has none and gives 0,
    // without a problem being noted.
    EXPECT_EQ(UdcSettings.NumMults, 2);
    EXPECT_EQ(UdcSettings.MultSqlString[0], "COUNTRY");
    EXPECT_EQ(UdcSettings.DisplayName, "Quoted Name");
    EXPECT_EQ(UdcSettings.SpecialInstructions, QString(253, 'x'));
    // DupeType=4 stands under [Other] and is passed over, so the default 2 remains.
    EXPECT_EQ(UdcSettings.DupeType, 2);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].line, 12);
    EXPECT_TRUE(problems[0].text.contains("300 characters")) << problems[0].Describe().toStdString();

    // The loader takes no argument and works on CurrentFile, so the path has to be set before each
    // load.
    UserDefContest::CurrentFile = WriteUdc("two.udc", "[Contest]\r\nResetMultsEverySession=True\r\nNumMults=two\r\n");
    EXPECT_TRUE(UserDefContest::LoadUserDefinedContest().isEmpty());
    // The first load left this flag true, so false shows that "True" is read as off here.
    EXPECT_FALSE(gMultsEverySession);
    EXPECT_EQ(UdcSettings.NumMults, 0);
    // The second file has no Name, and the name of the first is not carried over.
    EXPECT_EQ(UdcSettings.Name, "DEFAULT");
    // The blank after the key does not hinder the match: the file's "two" comes back as 0, not as
    // the default 1. Mode is missing from the file, so there the caller's default is returned.
    EXPECT_EQ(UserDefContest::ReadUdcValue("NumMults ", "1"), "0");
    EXPECT_EQ(UserDefContest::ReadUdcValue("Mode", "CW"), "CW");
}

TEST_F(UdcFileTest, EveryFileRegistersInNameOrderWithoutTouchingTheSessionFlag) {
    QStringList untouched{"kept"};
    // This has to run before the first WriteUdc, while there is no contest file to list. The
    // result is -1 and the caller's list keeps its content.
    EXPECT_EQ(UserDefContest::ListMatchingFiles(UserDefContest::Folder(), "*.udc", untouched), -1);
    EXPECT_EQ(untouched, QStringList{"kept"});

    WriteUdc("b.udc", "[Contest]\r\nName=second\r\nDisplayName=Second Cup\r\nPointsPerContact=MYCOUNTRY, 2, 5\r\n");
    WriteUdc("a.UDC", "[Contest]\r\nName=First\r\nMode=ssb\r\nResetMultsEverySession=0\r\n");
    WriteUdc("c.txt", "[Contest]\r\nName=NOTME\r\n");
    WriteUdc("d.udc", "Name=LOOSE\r\n");
    // File a.UDC asks for 0. Registering reads its settings too, but must leave the flag of the
    // running session as it was.
    gMultsEverySession = true;
    UserDefContest::RegisterUserDefinedContests();
    EXPECT_EQ(UserDefContest::FileNames, (QStringList{"a.UDC", "b.udc", "d.udc"}));
    // FileCount is 2 while FileNames holds three entries, so it does not serve as the length of
    // the list.
    EXPECT_EQ(UserDefContest::FileCount, 2);
    EXPECT_TRUE(gMultsEverySession);
    EXPECT_EQ(Row("FIRST"), "Default|Default|SSB|2|1");
    // A points rule that starts with a word is stored as 0 in the table; a file without the key
    // gets 1, as FIRST shows.
    EXPECT_EQ(Row("SECOND"), "Second Cup|Default|CW|2|0");
    // In d.udc the Name line stands outside a section, so it names nothing and the defaults apply,
    // the name included.
    EXPECT_EQ(Row("DEFAULT"), "Default|Default|CW|2|1");
    EXPECT_EQ(Row("NOTME"), "<none>");
    ASSERT_EQ(UserDefContest::RegistrationProblems().size(), 1);
    EXPECT_EQ(UserDefContest::RegistrationProblems()[0].file, "d.udc");

    // A lower-case Name is found again by the upper-case contest name.
    CUserChoice& rules = Use("SECOND");
    EXPECT_EQ(UdcSettings.DisplayName, "Second Cup");
    EXPECT_EQ(rules.Nummults(), 1);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(UdcFileTest, MistakesAreNotedWithTheirLinesAndTheFilesStillRegister) {
    WriteUdc("bad.udc", "[Contest]\r\n"
                        "Name=VeryLongContestName\r\n"
                        "this line has no equals sign\r\n"
                        "DupeType=70000\r\n"
                        "StartOfContest=8, 12\r\n"
                        "LogInfo=Points, 300\r\n"
                        "EntryWindowInfo=Bogus, 300, CommentText, -5\r\n"
                        "BonusPoints2=10, nofile.txt\r\n"
                        "EndOfContest=7\r\n");
    WriteUdc("good.udc", "[Contest]\r\nName=GOOD\r\nDupeType=3\r\n");
    UserDefContest::RegisterUserDefinedContests();

    const QList<UserDefContest::Problem>& problems = UserDefContest::RegistrationProblems();
    QList<int> lines;
    for (const auto& p : problems) {
        EXPECT_EQ(p.file, "bad.udc");
        lines << p.line;
    }
    EXPECT_EQ(lines, (QList<int>{3, 4, 2, 6, 7, 7, 5, 9, 8})) << problems.size();
    const QString log = ErrorLog();
    EXPECT_TRUE(log.contains("LoadUserChoiceContest - bad.udc line 4: DupeType: 70000 is outside")) << log.toStdString();
    EXPECT_TRUE(log.contains("bad.udc line 8: BonusPoints2: the bonus file \"nofile.txt\" is missing"));

    // The fallbacks: the default dupe rule, the name as table Contest keeps it.
    EXPECT_EQ(Row("VERYLONGCO"), "Default|Default|CW|2|1");
    EXPECT_EQ(Row("GOOD"), "Default|Default|CW|3|1");

    // Loading the contest tells the operator once; the file's rules still work.
    CUserChoice& rules = Use("VERYLONGCO");
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    const auto& box = Platform::MsgBoxRecorder::Boxes().front();
    EXPECT_EQ(box.style, vbExclamation);
    EXPECT_TRUE(box.text.contains("bad.udc line 3: \"this line has no equals sign\" is not of the form key=value"))
        << box.text.toStdString();
    // Weekday 8 is refused, so the default start applies: from Tuesday 9 June back to Saturday 6
    // June, 00:00.
    EXPECT_EQ(rules.StartOfContest(QDateTime(QDate(2026, 6, 9), QTime(1, 0), Qt::UTC)),
              QDateTime(QDate(2026, 6, 6), QTime(0, 0), Qt::UTC));
    LoadContest("VERYLONGCO");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
}

// Both names become TWIN. Registering runs in file name order, so second.udc writes the shared row
// last and "Two" stays. Loading takes the first file of that name and writes the row again, which
// turns it into "One".
TEST_F(UdcFileTest, TwoFilesOfOneNameTheFirstIsLoaded) {
    WriteUdc("first.udc", "[Contest]\r\nName=TWIN\r\nDisplayName=One\r\n");
    WriteUdc("second.udc", "[Contest]\r\nName=twin\r\nDisplayName=Two\r\n");
    UserDefContest::RegisterUserDefinedContests();
    EXPECT_EQ(Row("TWIN"), "Two|Default|CW|2|1");
    Use("TWIN");
    EXPECT_EQ(UdcSettings.DisplayName, "One");
    EXPECT_EQ(Row("TWIN"), "One|Default|CW|2|1");
}

}  // namespace
