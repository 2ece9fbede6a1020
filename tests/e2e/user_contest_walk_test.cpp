// Contests the operator defines in files of the data folder's UserDefinedContests, in the real
// program: registered at the first start on a fresh database, offered by File > New, logged
// with an operator's keys, scored, checked for dupes and multipliers, and exported to
// Cabrillo in the files' own QSO-line layouts. One file has mistakes: they are noted with their
// lines and the files after it still register. The expected figures are the files' rules
// worked by hand, stated beside each row.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Serial numbers, CW 3 points and own country 1, countries counted once per band.
const char kUdcWalkSerial[] =
    "[Contest]\r\n"
    "Name=UdcSerial\r\n"
    "DisplayName=Serial Cup\r\n"
    "CabrilloName=SERIAL-CUP\r\n"
    "DupeType=2\r\n"
    "Multiplier1Name=CountryPrefix\r\n"
    "PointsPerContact=MYCOUNTRY, 1, CW, 3\r\n"
    "MultSqlString=COUNTRY\r\n"
    "IsMultPer=1\r\n"
    "QsoErrorString=NUMERIC_NOT_EMPTY\r\n"
    "LogInfo=SentNR, 500, NR, 500, Points, 400, IsMultiplier1, 300\r\n"
    "EntryWindowInfo=SNTText, 500, SntNrText, 600, RCVText, 500, Exchange1Text, 700\r\n"
    "CabrilloFormat=99\r\n"
    "CabrilloString=SNT, 3, SentNR, 4, CallSign, 13, RCV, 3, RcvNr, 4\r\n";

// Russian oblasts from a section list, the section may stay empty for other stations; each
// oblast counts once.
const char kUdcWalkOblast[] =
    "[Contest]\r\n"
    "Name = UdcOblast\r\n"
    "DisplayName=Oblast Test\r\n"
    "CabrilloName=OBLAST-TEST\r\n"
    "DupeType=1\r\n"
    "Multiplier1Name=Sect\r\n"
    "PointsPerContact=MYCOUNTRY, 1, SAMECONTINENT, 2, OTHERCONTINENT, 5\r\n"
    "MultWindowType=OBLAST\r\n"
    "QsoErrorString=SECTION_OR_EMPTY\r\n"
    "MultSqlString=SECTION\r\n"
    "IsMultPer=4\r\n"
    "DefaultContestExchange=14\r\n"
    "EntryWindowInfo=SNTText, 500, RCVText, 500, Exchange1Text, 800\r\n"
    "CabrilloFormat=99\r\n"
    "CabrilloString=SNT, 3, SentExch, 4, CallSign, 13, RCV, 3, Exchange1, 4\r\n";

// The distance in kilometres times a band factor, a bonus for the calls of a file, and the
// grid squares per band as multipliers.
const char kUdcWalkVhf[] =
    "[Contest]\r\n"
    "Name=UdcVhf\r\n"
    "DisplayName=VHF Test\r\n"
    "CabrilloName=UDC-VHF\r\n"
    "DupeType=2\r\n"
    "Multiplier1Name=GridSquare\r\n"
    "PointsPerContact=2M, 1, 70CM, 3\r\n"
    "BonusPoints2=500, udcbonus.txt\r\n"
    "MultSqlString=SGRID\r\n"
    "IsMultPer=1\r\n"
    "QsoErrorString=GRID\r\n"
    "EntryWindowInfo=SNTText, 500, RCVText, 500, GridSquareText, 800\r\n"
    "CabrilloFormat=99\r\n"
    "CabrilloString=SNT, 3, CallSign, 13, RCV, 3, GridSquare, 6\r\n";

// Listed first: its mistakes must not keep the others from registering.
const char kUdcWalkBad[] =
    "[Contest]\r\n"
    "Name=BadUdcContest\r\n"
    "this line has no equals sign\r\n"
    "DupeType=70000\r\n"
    "StartOfContest=8, 12\r\n"
    "LogInfo=Points, 300\r\n";

class UserContestWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
        Write("UserDefinedContests/a_bad.udc", kUdcWalkBad);
        Write("UserDefinedContests/oblast.udc", kUdcWalkOblast);
        Write("UserDefinedContests/serial.UDC", kUdcWalkSerial);
        Write("UserDefinedContests/vhf.udc", kUdcWalkVhf);
        Write("udcbonus.txt", "DK3BON,\r\nOE1XYZ,\r\n");
    }
    void Write(const QString& name, const char* text) {
        const QString path = QDir(home.path()).absoluteFilePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString ErrorLog() {
        QFile f(QDir(home.path()).absoluteFilePath(QStringLiteral("ErrorLog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QTemporaryDir home;
};

TEST_F(UserContestWalk, ContestsFromFilesAreOfferedLoggedScoredAndExported) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(QStringLiteral("clock 2026-06-06 12:00:00\nme DL1ABC cq=14 itu=28 grid=JO62QM\n"));
    ASSERT_FALSE(HasFailure());

    // Every file registered at the start, the faulty one with its fallbacks.
    EXPECT_EQ(road.Sql(QStringLiteral("select Name, DisplayName, CabrilloName, DupeType, PointsPerContact from Contest "
                                      "where Name in ('BADUDCCONT', 'UDCOBLAST', 'UDCSERIAL', 'UDCVHF') order by Name"))
                  .toStdString(),
              std::string("BADUDCCONT|Default|Default|2|1\n"
                             "UDCOBLAST|Oblast Test|OBLAST-TEST|1|0\n"
                             "UDCSERIAL|Serial Cup|SERIAL-CUP|2|0\n"
                             "UDCVHF|VHF Test|UDC-VHF|2|2"));
    const QString errors = ErrorLog();
    for (const char* note : {"LoadUserChoiceContest - a_bad.udc line 3: \"this line has no equals sign\"",
                             "LoadUserChoiceContest - a_bad.udc line 4: DupeType: 70000 is outside",
                             "LoadUserChoiceContest - a_bad.udc line 2: Name: \"BADUDCCONTEST\" is longer",
                             "LoadUserChoiceContest - a_bad.udc line 6: LogInfo: no name, width pair",
                             "LoadUserChoiceContest - a_bad.udc line 5: StartOfContest: \"8, 12\""})
        EXPECT_TRUE(errors.contains(QString::fromUtf8(note))) << note << "\n" << errors.toStdString();

    road.Run(QStringLiteral(R"(
# serial numbers: CW 3 points, the own country 1; countries once per band; 11 x 4
contest UDCSERIAL proposed=001 ModeCategory=CW
qso 14025 | CW | K1AA   | Exchange1Text=1 | 3 | 100 |
qso 14025 | CW | DL2ABC | Exchange1Text=2 | 1 | 100 |
qso 14025 | CW | W1AW   | Exchange1Text=3 | 3 | 000 |
qso 14025 | CW | OK1AA  | Exchange1Text=B |   |     | Only numeric value must be entered !
qso 7025  | CW | K1AA   | Exchange1Text=4 | 3 | 100 |
qso 7025  | CW | DL2ABC | Exchange1Text=5 | 1 | 100 |
qso 7025  | CW | K1AA   | Exchange1Text=6 | 0 | D   |
total points=11 m1=4
cabrillo score=44 qsos=6
cabline DL1ABC        599 001  K1AA          599 001
cabline DL1ABC        599 002  DL2ABC        599 002
)"));

    // The oblast list, as an operator imports it.
    road.Sql(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values ('OBLAST', '3A', 'MA'), "
                            "('OBLAST', 'MA', 'MA'), ('OBLAST', '3D', 'MO'), ('OBLAST', 'MO', 'MO')"));
    road.Run(QStringLiteral(R"(
# oblasts: own country 1, Europe 2, elsewhere 5; each oblast once in the contest; 14 x 2
contest UDCOBLAST proposed=14 ModeCategory=CW
qso 14025 | CW | UA3AAA | Exchange1Text=MA | 2 | 100 |
qso 14025 | CW | UA3DBB | Exchange1Text=MO | 2 | 100 |
qso 14025 | CW | DL2ABC |                  | 1 | 000 |
qso 14025 | CW | UA3ACC | Exchange1Text=MA | 2 | 000 |
# the call's area says MO: any other oblast is refused
qso 14025 | CW | UA3DXX | Exchange1Text=MA |   |     | Invalid Section!
qso 14025 | CW | UA3DXX | Exchange1Text=MO | 2 | 000 |
qso 14025 | CW | K1AA   |                  | 5 | 000 |
total points=14 m1=2
cabrillo score=28 qsos=6
cabline DL1ABC        599 14   UA3AAA        599 MA
)"));

    road.Run(QStringLiteral(R"(
# distance from JO62QM: JO70 251.3 km, JO61 116.4 km, rounded up; 70 cm counts three times;
# DK3BON is in the bonus file (500), K3BON only ends a listed call; grids per band; 1977 x 6
contest UDCVHF ModeCategory=CW
qso 144300 | CW | OK1AA  | GridSquareText=JO70   | 252 | 100 |
qso 144300 | CW | DL2ABC | GridSquareText=JO61   | 117 | 100 |
qso 144300 | CW | DK3BON | GridSquareText=JO52   | 500 | 100 |
qso 144300 | CW | DL3XYZ | GridSquareText=JO62QM | 1   | 100 |
qso 144300 | CW | OK2BB  |                       |     |     | Grid required
qso 432200 | CW | OK1AA  | GridSquareText=JO70   | 756 | 100 |
qso 432200 | CW | K3BON  | GridSquareText=JO61   | 351 | 100 |
total points=1977 m1=6
cabrillo score=11862 qsos=6
cabline DL1ABC        599 OK1AA         599 JO70
)"));
    // The own grid shows as "-"; a six-character grid elsewhere would note the bearing.
    EXPECT_EQ(road.Sql(QStringLiteral("select MiscText from ZUZOR where Call = 'DL3XYZ'")), QStringLiteral("-"));
    EXPECT_TRUE(road.Stop());

    // Each export names its contest and claims the score worked out above.
    struct Export {
        const char* file;
        const char* contest;
        const char* score;
    };
    for (const Export& e : {Export{"UDCSERIAL.log", "SERIAL-CUP", "44"}, Export{"UDCOBLAST.log", "OBLAST-TEST", "28"},
                            Export{"UDCVHF.log", "UDC-VHF", "11862"}}) {
        QFile f(QDir(home.path()).absoluteFilePath(QString::fromLatin1(e.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.file;
        const QString text = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("CONTEST: ") + QString::fromLatin1(e.contest))) << e.file;
        EXPECT_TRUE(text.contains(QStringLiteral("CLAIMED-SCORE: ") + QString::fromLatin1(e.score))) << text.toStdString();
    }
}

}  // namespace
