// Beacons and test spots into the spot table.

#include <gtest/gtest.h>

#include <QDateTime>

#include "core/grid_square.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/station_services.h"
#include "entry/globals.h"
#include "logdb/beacon_list.h"
#include "logdb/database.h"
#include "network/globals.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/fake_entry_window.h"

namespace {

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// Its lookups find no spot, while Refresh and DeleteOldSpots write down their arguments for the
// tests to compare. A call DeleteOldSpots(60, false) is kept as "60 0".
class RecordingSpotStore : public SpotStoreServices {
public:
    std::shared_ptr<PacketSpot> CheckForSpotAtFrequency(double, const QString&, bool, const QString&) override {
        return nullptr;
    }
    std::shared_ptr<PacketSpot> CheckForCallStackedAtFrequency(double, const QString&, bool, const QString&) override {
        return nullptr;
    }
    void Refresh(bool sort) override { refreshes << sort; }
    void DeleteOldSpots(int age, bool keepOwn) override { deletions << QString("%1 %2").arg(age).arg(int(keepOwn)); }
    QList<bool> refreshes;
    QStringList deletions;
};

// The globals point at members of this fixture, so the code under test finds a station DL1ABC in
// JO62QM, a status window and a spot store without the rest of the program.
class BeaconTest : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        station.SetMyCall("DL1ABC");
        station.SetGridSquare("JO62QM");
        gStation = &station;
        gEntryWindow1 = &window;
        gSpotManager = &spots;
    }
    // The pointers are cleared before the fixture dies with its members; a later test would
    // otherwise follow them into freed memory.
    void TearDown() override {
        gSpotManager = nullptr;
        gStation = nullptr;
        gEntryWindow1 = nullptr;
        LogDatabaseTest::TearDown();
    }
    // "Call|Freq|Grid|Bearing|Comment" of the own beacons, by call and frequency.
    QStringList Beacons() {
        QStringList rows;
        // Own beacons carry the station's call with "/B" as spotter, here DL1ABC/B. The filter
        // keeps rows of other spotters out of the comparison, and the fixed order makes the list
        // independent of the file's line order.
        auto rs = db->OpenRecordset("select Call, Freq, GridSquare, Bearing, Comment from PacketSpots where Spotter = "
                                    "'DL1ABC/B' order by Call, Freq",
                                    DBInterface::RecordsetKind::Snapshot);
        for (; !rs.Eof(); rs.MoveNext())
            rows << QStringList{rs.Field(0).toString(), QString::number(rs.Field(1).toDouble(), 'f', 2),
                                rs.Field(2).toString(), rs.Field(3).toString(), rs.Field(4).toString()}
                        .join('|');
        return rows;
    }
    // Starts from the same grid that SetUp gives the station and prints seven significant digits,
    // so that the text can equal the stored Bearing.
    QString Bearing(const char* grid) {
        return QString::number(static_cast<double>(TovoLoggerCommon::GridBearing("JO62QM", grid)), 'g', 7);
    }
    // Seconds between the spots' time stamp and now (plus the offset).
    qint64 StampOffset() {
        // Takes the oldest stamp. The result is negative for a stamp in the past: an offset of -1
        // hour gives about -3600.
        const QDateTime ts = DBInterface::SqlToDateTime(
            db->Scalar("select min(TS) from PacketSpots where Spotter = 'DL1ABC/B'"));
        return QDateTime::currentDateTimeUtc().secsTo(ts);
    }
    Station station;
    TestSupport::StatusWindow window;
    RecordingSpotStore spots;
};

TEST_F(BeaconTest, BeaconsBecomeOwnSpotsWithTheirBearings) {
    // The first line that is no comment holds the time offset in hours, the others call,
    // frequency, grid and comment. Three of the five beacon lines survive: a decimal comma is read
    // (18110,5 becomes 18110.50) and text is stored in upper case, while the short grid and the
    // empty call drop their lines without a message.
    const QString path = WriteDataFile("Beacons.txt",
                                       "# beacons\r\n\r\n-1\r\n"
                                       "4u1un=14100=FN30AS=New York\r\n"
                                       "OH2B;18110,5;KP20;Lohja\r\n"
                                       "CS3B=21150=IM12OR=a;b\r\n"      // "=" wins over ";"
                                       "W6WX=24930=CM97B=five\r\n"      // 5 characters: no bearing, left out
                                       "=28200=FN30AS=no call\r\n");
    // The answer has to be queued before the import, which asks for the file through the dialog.
    FileDialogRecorder::QueueAnswer(path);
    DBInterface::ImportBeaconsFile();
    const QStringList once = {"4U1UN|14100.00|FN30AS|" + Bearing("FN30AS") + "|NEW YORK",
                              "CS3B|21150.00|IM12OR|" + Bearing("IM12OR") + "|A;B",
                              "OH2B|18110.50|KP20|" + Bearing("KP20") + "|LOHJA"};
    EXPECT_EQ(Beacons(), once);
    // The offset -1 puts the stamps 3600 seconds back; the 5 seconds allow for the time the test
    // itself takes.
    EXPECT_NEAR(StampOffset(), -3600, 5);
    EXPECT_EQ(window.text, "3 beacons imported");
    EXPECT_EQ(spots.refreshes, QList<bool>{true});
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Open Beacons File");
    EXPECT_EQ(FileDialogRecorder::Requests()[0].filter, "Beacons file (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(FileDialogRecorder::Requests()[0].fileName, "Beacons.txt");

    // Twice: one set of beacons; other spotters' spots stay.
    db->Execute("insert into PacketSpots (Call, Freq, Spotter, TS) values ('K1ABC', 14025, 'W1AW', '2020-01-01')");
    // A second import of the same file must replace the own beacons. Were they only added, the
    // list would hold six rows instead of three.
    FileDialogRecorder::QueueAnswer(path);
    DBInterface::ImportBeaconsFile();
    EXPECT_EQ(Beacons(), once);
    EXPECT_EQ(Count("select count(*) from PacketSpots where Spotter = 'W1AW'"), 1);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("\n").toStdString();
}

TEST_F(BeaconTest, ABadLineLeavesTheOldBeacons) {
    const QString good = WriteDataFile("good.txt", "0\r\nVR2B=14100=OL72BG=Hong Kong\r\n");
    EXPECT_EQ(DBInterface::ImportBeacons(good), 1);
    EXPECT_NEAR(StampOffset(), 0, 5);

    const struct {
        const char* contents;
        int lineNr;
    } cases[] = {
        {"0\r\nYV5B=14100=FJ69CC=Caracas\r\nno delimiter here\r\n", 3},
        {"# comment\r\n0\r\nYV5B;14100;FJ69CC\r\n", 3},  // three fields
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        MsgBoxRecorder::Clear();
        const QString path = WriteDataFile("bad.txt", c.contents);
        EXPECT_EQ(DBInterface::ImportBeacons(path), -1);
        EXPECT_EQ(MsgBoxRecorder::Texts(),
                  QStringList{"No delimiter found in one of the lines to import.\r\nPlease update the file to import "
                              "and try again.\r\nLine " +
                              QString::number(c.lineNr) + " of " + path + ": nothing was imported."});
        // In the first case a valid YV5B line comes before the bad one. It must not be stored, and
        // VR2B must not be deleted, so the import is all or nothing.
        EXPECT_EQ(Beacons(), QStringList{"VR2B|14100.00|OL72BG|" + Bearing("OL72BG") + "|HONG KONG"});
    }

    // Only the offset: nothing added, the old beacons gone.
    EXPECT_EQ(DBInterface::ImportBeacons(WriteDataFile("empty.txt", "# none\r\n2.5\r\n")), 0);
    EXPECT_EQ(window.text, "0 beacons imported");
    EXPECT_TRUE(Beacons().isEmpty());
}

TEST_F(BeaconTest, TheShippedBeaconFileHoldsTheEighteenBeaconsOnFiveBands) {
    const QString shipped = qEnvironmentVariable("TOVO_SOURCE_DIR") + "/data/Beacons.txt";
    // 18 calls on 5 frequencies make 90 rows. The distinct counts below tell a full grid of calls
    // and bands from 90 rows spread in some other way.
    ASSERT_EQ(DBInterface::ImportBeacons(shipped), 90) << shipped.toStdString();
    EXPECT_EQ(Count("select count(distinct Call) from PacketSpots"), 18);
    EXPECT_EQ(Count("select count(distinct Freq) from PacketSpots"), 5);
    EXPECT_EQ(Count("select count(*) from PacketSpots where Freq in (14100, 18110, 21150, 24930, 28200)"), 90);
    EXPECT_EQ(Count("select count(*) from PacketSpots where length(GridSquare) = 6 and Bearing is not null"), 90);
}

TEST_F(BeaconTest, TestSpotsArriveWithTheCurrentTime) {
    const int seeded = Count("select count(*) from PacketSpotTest");
    // With an empty seed table the comparisons below would hold without any spot having been
    // copied.
    ASSERT_GE(seeded, 10);
    DBInterface::LoadTestSpots();
    EXPECT_EQ(Count("select count(*) from PacketSpots"), seeded);
    // The oldest stamp is the one to check: a single row copied with its old time would pull the
    // minimum away from now.
    const QDateTime oldest = DBInterface::SqlToDateTime(db->Scalar("select min(TS) from PacketSpots"));
    EXPECT_LE(std::abs(oldest.secsTo(QDateTime::currentDateTimeUtc())), 5);
    // The join counts a copy once for each seed row that agrees in all four columns, so a changed
    // call, frequency, comment or spotter makes the count fall short.
    EXPECT_EQ(Count("select count(*) from PacketSpots p join PacketSpotTest t on p.Call = t.Call and p.Freq = t.Freq "
                    "and p.Comment = t.Comment and p.Spotter = t.Spotter"),
              seeded);
    EXPECT_EQ(spots.deletions, QStringList{"60 0"});
    EXPECT_EQ(spots.refreshes, QList<bool>{true});

    // Without a spot store the table's expired spots go before the copy.
    gSpotManager = nullptr;
    db->Execute("insert into PacketSpots (Call, Freq, Spotter, TS) values ('OLD1', 14025, 'W1AW', '2020-01-01 00:00:00')");
    // The rows of the first load are seconds old and stay, so the second load doubles them, while
    // OLD1 with its stamp of 2020 goes.
    DBInterface::LoadTestSpots();
    EXPECT_EQ(Count("select count(*) from PacketSpots where Call = 'OLD1'"), 0);
    EXPECT_EQ(Count("select count(*) from PacketSpots"), 2 * seeded);
}

}  // namespace
