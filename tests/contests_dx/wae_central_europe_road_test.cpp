// WAE DX and the German, Swiss, Czech-Slovak and Polish contests on the real road: the started
// program on a fresh data folder, the operator's keys, the log read back with sqlite3 and the
// Cabrillo file. The expected figures are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"
#include "tests/support/peer_skip.h"

namespace {

// Contest tables are replayed through the runner and checked row by row, then as totals and
// Cabrillo lines. Most of these contests have two sides, so a test changes the own station with a
// me row and loads the contest again; that decides who may be worked, the points and what counts
// as a multiplier. A refused row shows its message and stays out of the log, which is why a call
// or multiplier from it can still be new later. Where the tables cannot show a stored column, a
// query on the log does, filtered because one table holds the rows of several contests.
class WaeCentralEuropeRoadTest : public TestSupport::RoadTableTest {};

// The count m1 and the score differ on purpose here: m1 counts each area once per band, while the
// score weighs it by band, 2 on 14 MHz and 3 on 7 MHz. The CW table limits a European to stations
// outside Europe, so F5ABC is refused; the RTTY table lifts that limit and DL2ABC counts.
TEST_F(WaeCentralEuropeRoadTest, WaeFromEuropeAndInRtty) {
    TestSupport::RoadTableRunner road(home.path());
    // In CW the weights are 4 x 2 + 1 x 3 = 11 for five multipliers, and the six points exclude
    // the duplicate W1ABC, which still makes the seventh contact. VE3ABC's 0 is accepted where
    // K1ZZ's empty field is not, so the check has to tell a zero from nothing. In RTTY five areas
    // on 14 MHz and one on 7 MHz give 5 x 2 + 3 = 13, and RA0XYZ adds none because RA0ABC already
    // brought UA0.
    road.Run(R"(
clock 2026-08-08 12:00:00
me DL1ABC cq=14 itu=28 section=DX state=-
offered WAECW
offered WAESSB
offered WAERTTY
contest WAECW
# Europe works the rest: one point on 14 and 7 MHz; the USA, Canada and Japan count by call
# area; a serial number 0 is a number, none is refused
qso 14025 | CW | W1ABC  | RcvNrText=1 | 1 | 100 |
qso 14025 | CW | W1XYZ  | RcvNrText=2 | 1 | 000 |
qso 14025 | CW | W2ABC  | RcvNrText=3 | 1 | 100 |
qso 14025 | CW | JA7XYZ | RcvNrText=4 | 1 | 100 |
qso 14025 | CW | VE3ABC | RcvNrText=0 | 1 | 100 |
qso 14025 | CW | F5ABC  | RcvNrText=5 |   |   | Not a workable station.
qso 14025 | CW | K1ZZ   |             |   |   | No/Invalid serial number.
qso 7025  | CW | W1ABC  | RcvNrText=6 | 1 | 100 |
qso 14025 | CW | W1ABC  | RcvNrText=7 | 0 | D |
# the areas K1 K2 JA7 VE3 weigh 2 on 14 MHz, K1 weighs 3 on 7 MHz: 6 x 11
total points=6 m1=5
cabrillo score=66 qsos=7
cabhead CONTEST: DARC-WAEDC-CW
cabhead START-OF-LOG: 2.0
cabline DL1ABC        599 0001   W1ABC         599 0001

contest WAERTTY
# everybody works everybody; Asiatic Russia counts by the area its prefix ends in (RA0: UA0)
qso 14085 | RTTY | W1ABC  | RcvNrText=1 | 1 | 100 |
qso 14085 | RTTY | JA7XYZ | RcvNrText=2 | 1 | 100 |
qso 14085 | RTTY | RA0ABC | RcvNrText=3 | 1 | 100 |
qso 14085 | RTTY | UA9ABC | RcvNrText=4 | 1 | 100 |
qso 14085 | RTTY | RA0XYZ | RcvNrText=5 | 1 | 000 |
qso 14085 | RTTY | DL2ABC | RcvNrText=6 | 1 | 100 |
qso 7040  | RTTY | W1XYZ  | RcvNrText=7 | 1 | 100 |
# K1 JA7 UA0 UA9 DL weigh 2, K1 on 7 MHz 3: 7 x 13
total points=7 m1=6
cabrillo score=91 qsos=7
cabhead CONTEST: DARC-WAEDC-RTTY
)");
    // The areas as the log keeps them.
    EXPECT_EQ(road.Sql("select Sect from ZUZOR where Call in ('W1ABC', 'JA7XYZ', 'RA0ABC', 'UA9ABC') and Mode = 'RTTY' "
                       "and Band = 14 order by TS"),
              "K1\nJA7\nUA0\nUA9");
}

// The QTC traffic of a station outside Europe: twelve contacts, then Ctrl+Z, five QTCs and
// five Enters; each QTC is a row of the log worth a point and a QTC: line of the Cabrillo file.
TEST_F(WaeCentralEuropeRoadTest, QtcsSentFromOutsideEuropeAndReceivedInEurope) {
    // One runner serves both directions, so the sent and the received QTCs end in the same log
    // table and the queries below have to pick them apart by Exchange1.
    TestSupport::RoadTableRunner road(home.path());
    // Twelve contacts come first, as a QTC passes on contacts already in the log. DL9ABC is worked
    // last, and Ctrl+Z is then expected to find it in the call field as the receiver. The series
    // goes out from the start of the log: DL1ABC, DL2ABC, F5ABC, G4ABC and I2ABC. The refused
    // JA1ABC does not appear among them, and G4ABC takes number 4 after it. Ten multipliers give 9
    // x 2 + 3 = 21, and 12 + 5 points make 17.
    road.Run(R"(
clock 2026-08-08 12:00:00
me W1ABC cq=5 itu=8 section=CT state=CT
contest WAECW
# the rest works Europe only
qso 14025 | CW | DL1ABC | RcvNrText=1  | 1 | 100 |
qso 14025 | CW | DL2ABC | RcvNrText=2  | 1 | 000 |
qso 14025 | CW | F5ABC  | RcvNrText=3  | 1 | 100 |
qso 14025 | CW | JA1ABC | RcvNrText=4  |   |   | Not a workable station.
qso 14025 | CW | G4ABC  | RcvNrText=4  | 1 | 100 |
qso 14025 | CW | I2ABC  | RcvNrText=5  | 1 | 100 |
qso 14025 | CW | OH2ABC | RcvNrText=6  | 1 | 100 |
qso 14025 | CW | SM5ABC | RcvNrText=7  | 1 | 100 |
qso 14025 | CW | W2ABC  | RcvNrText=8  |   |   | Not a workable station.
qso 14025 | CW | UA3ABC | RcvNrText=8  | 1 | 100 |
qso 14025 | CW | ON4ABC | RcvNrText=9  | 1 | 100 |
qso 14025 | CW | PA3ABC | RcvNrText=10 | 1 | 100 |
qso 7025  | CW | DL1ABC | RcvNrText=11 | 1 | 100 |
qso 14025 | CW | DL9ABC | RcvNrText=12 | 1 | 000 |
answer 5
key Ctrl+Z
field CallSign DL9ABC
key Return
wait 10s
key Return
wait 10s
key Return
wait 10s
key Return
wait 10s
key Return
wait 10s
key Ctrl+Z
# twelve contacts and five QTCs of a point each; nine countries weigh 2 on 14 MHz, DL on 7 MHz
# 3: 17 x 21
total points=17 m1=10
cabrillo score=357 qsos=12 qtcs=5
cabqtc DL9ABC        1/5        W1ABC         1200 DL1ABC        0001
cabqtc DL9ABC        1/5        W1ABC         1200 I2ABC         0005
)");
    // A QTC row reuses the columns of a contact: SNT holds the time of the contact reported, RCV
    // its call, SentNR its number and MiscText the series with its size, 1/5 for the first series
    // of five. Call is the station that took the QTC, so it is the same in all five rows.
    EXPECT_EQ(road.Sql("select Call, Exchange1, SNT, RCV, SentNR, MiscText, Points from ZUZOR where Exchange1 = 'SQTC' "
                       "order by TS"),
              "DL9ABC|SQTC|1200|DL1ABC|1|1/5|1\n"
              "DL9ABC|SQTC|1200|DL2ABC|2|1/5|1\n"
              "DL9ABC|SQTC|1200|F5ABC|3|1/5|1\n"
              "DL9ABC|SQTC|1200|G4ABC|4|1/5|1\n"
              "DL9ABC|SQTC|1200|I2ABC|5|1/5|1");

    // A European station takes QTCs from a station outside: series, time, call and number.
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
contest WAECW
qso 14025 | CW | W1XYZ | RcvNrText=1 | 1 | 100 |
# the station to take QTCs from is in the call field
type W1XYZ
key Ctrl+Z
field CallSign W1XYZ
type 3/2
field MiscText 3/2
key Tab
type 1130
field SNTText 1130
key Tab
type OH2AB
field RCVText OH2AB
key Tab
type 42
field SntNrText 42
key Return
wait 10s
type 1131
key Tab
type SM5AB
key Tab
type 43
key Return
key Ctrl+Z
total points=3 m1=1
cabrillo qsos=1 qtcs=2
cabqtc DL1ABC        3/2        W1XYZ         1130 OH2AB         0042
)");
    // The series 3/2 is typed once, yet both rows must carry it; the second QTC starts directly
    // with its time. The number is kept as 42 here and padded to 0042 only in the Cabrillo line.
    // Two QTCs and one contact make the three points.
    EXPECT_EQ(road.Sql("select Call, Exchange1, SNT, RCV, SentNR, MiscText, Points from ZUZOR where Exchange1 = 'RQTC' "
                       "order by TS"),
              "W1XYZ|RQTC|1130|OH2AB|42|3/2|1\n"
              "W1XYZ|RQTC|1131|SM5AB|43|3/2|1");
}

// The side changes the multiplier itself. A German log counts countries per band, whereas a log
// from abroad counts the first letter of the DOK, so B36 and B01 are one multiplier there and NM
// is none.
TEST_F(WaeCentralEuropeRoadTest, WagFromGermanyAndFromAbroad) {
    TestSupport::RoadTableRunner road(home.path());
    // From Germany the four multipliers are DL, F and K on 14 MHz and DL again on 7 MHz, with 1 +
    // 3 + 5 + 1 + 1 + 1 = 12 points. From abroad they are B and P on 14 MHz and B on 7 MHz, so
    // five contacts at 3 points score 15 x 3 = 45.
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
offered WAG
contest WAG sent=B36 proposed=DOK
# Germany 1 point, the own continent 3, elsewhere 5; countries per band, Germany too; NM and
# a number from a German station are logged (the number only warned about)
qso 14025 | CW | DL2ABC | Exchange1Text=P40 | 1 | 100 |
qso 14025 | CW | F5ABC  | Exchange1Text=12  | 3 | 100 |
qso 14025 | CW | W1ABC  | Exchange1Text=5   | 5 | 100 |
qso 14025 | CW | G4ABC  | Exchange1Text=ABC |   |   | Not a number
qso 14025 | CW | DL3ABC | Exchange1Text=NM  | 1 | 000 |
qso 14025 | CW | DL4ABC | Exchange1Text=Q   |   |   | Minimum length DOK = 2
qso 14025 | CW | DL5ABC | Exchange1Text=J01 |   |   | Missing/Invalid DOK
qso 14025 | CW | DL6ABC | Exchange1Text=23  | 1 | 000 |
qso 7025  | CW | DL2ABC | Exchange1Text=P40 | 1 | 100 |
total points=12 m1=4
cabrillo score=48 qsos=6
cabhead CONTEST: WAG
cabline DL1ABC        599 B36  DL2ABC        599 P40

me G4ABC cq=14 itu=27 section=DX state=-
contest WAG proposed=001
# abroad: only German stations, 3 points each, the DOK's district letter per band
qso 14025 | CW | DL1ABC | Exchange1Text=B36 | 3 | 100 |
qso 14025 | CW | DL2ABC | Exchange1Text=B01 | 3 | 000 |
qso 14025 | CW | DL3ABC | Exchange1Text=NM  | 3 | 000 |
qso 14025 | CW | DL4ABC | Exchange1Text=P40 | 3 | 100 |
qso 14025 | CW | F5ABC  | Exchange1Text=12  |   |   | Only DL stations allowed.
qso 7025  | CW | DL1ABC | Exchange1Text=B36 | 3 | 100 |
total points=15 m1=3
cabrillo score=45 qsos=5
cabline G4ABC         599 001  DL1ABC        599 B36
)");
}

// A log from abroad typed from the DOK file of the country-file package: the districts it
// counts are the first letters of the DOKs typed, once each on the band.
TEST_F(WaeCentralEuropeRoadTest, WagFromAbroadTypedFromTheDokFile) {
    QFile file(QStringLiteral("/usr/share/hamradio-files/WAG_call_history.txt"));
    if (!file.open(QIODevice::ReadOnly)) TOVO_SKIP_WITHOUT_PEER() << "hamradio-files' WAG_call_history.txt is not installed";
    QStringList entries;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        // Blank lines and lines led by # or ! hold no station, so they must not reach the split at
        // the commas.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('!'))) continue;
        const QString call = line.section(QLatin1Char(','), 0, 0);
        // A line without a second field gives an empty DOK here. Upper case matters because the
        // first letter is compared with the districts already seen, where b and B would pass for
        // two.
        const QString dok = line.section(QLatin1Char(','), 1, 1).trimmed().toUpper();
        // A DOK of two characters or more that begins with a district letter (no J district).
        if (dok.size() < 2 || !dok.at(0).isLetter() || dok.at(0) == QLatin1Char('J') || call.contains(QLatin1Char('/')))
            continue;
        entries << call + QLatin1Char(',') + dok;
    }
    // With fewer than 30 entries the step below would be 0 and the same station would be taken 30
    // times, turning the rows after the first into duplicates.
    ASSERT_GE(entries.size(), 30);
    QString table = QStringLiteral("me G4ABC cq=14 itu=27 section=DX state=-\ncontest WAG\n");
    QSet<QChar> districts;
    // Integer division spreads the 30 picks over the whole file and keeps the last one inside the
    // list: 1000 entries give a step of 33 and a last index of 29 x 33 = 957.
    const int step = int(entries.size() / 30);
    for (int i = 0; i < 30; ++i) {
        const QString call = entries[i * step].section(QLatin1Char(','), 0, 0);
        const QString dok = entries[i * step].section(QLatin1Char(','), 1, 1);
        // This has to be asked before the letter is inserted, otherwise no row would ever expect a
        // new multiplier.
        const bool fresh = !districts.contains(dok.at(0));
        districts.insert(dok.at(0));
        // After DOK B36 sets the flags to 100, a later B01 gets 000, since all rows are on 14 MHz
        // and the letter counts once on a band.
        table += QStringLiteral("qso 14025 | CW | %1 | Exchange1Text=%2 | 3 | %3 |\n").arg(call, dok, fresh ? "100" : "000");
    }
    // Thirty contacts at 3 points make 90 whatever the file holds, while the multiplier total
    // follows from the letters actually picked.
    table += QStringLiteral("total points=90 m1=%1\n").arg(districts.size());
    TestSupport::RoadTableRunner road(home.path());
    road.Run(table);
}

// Both contests live on 10 m only, but count differently: DARC10M adds countries in m1 and DOKs in
// m2, and the digital one puts call areas and countries together in m1.
TEST_F(WaeCentralEuropeRoadTest, TheTenMetreContests) {
    TestSupport::RoadTableRunner road(home.path());
    // The contacts on 28000 and 29700 score, so both band edges belong to the band. DL4ABC sends
    // no DOK and still earns its point; only a DOK from outside Germany is refused. The DOKs P40,
    // B01 and B02 with the countries DL and F give 6 x 5 = 30. In the digital table K6, K1, DL and
    // JA1 give 5 x 4 = 20.
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
offered DARC10M
offered DARC10MDIG
contest DARC10M sent=B36
# a point a contact; countries and DOKs on 10 m; a DOK only from a German station; off the
# band a contact is logged with a warning
qso 28025 | CW | DL2ABC | RcvNrText=1 SectionText=P40 | 1 | 110|
qso 28025 | CW | F5ABC  | RcvNrText=2                 | 1 | 100|
qso 28025 | CW | DL3ABC | RcvNrText=3 SectionText=P40 | 1 | 000|
qso 28025 | CW | DL4ABC | RcvNrText=4                 | 1 | 000|
qso 28025 | CW | G4ABC  | RcvNrText=5 SectionText=X   |   |    | DOK not possible!
qso 28025 | CW | W1ABC  |                             |   |    | Missing Serial Number
qso 28000 | CW | DL5ABC | RcvNrText=6 SectionText=B01 | 1 | 010|
qso 29700 | CW | DL6ABC | RcvNrText=7 SectionText=B02 | 1 | 010|
# 6 x (2 + 3)
total points=6 m1=2 m2=3
cabrillo score=30 qsos=6
cabhead CONTEST: DARC-10M
cabline DL1ABC        599 001  B36    DL2ABC        599 001  P40

contest DARC10MDIG sent=001
# the call areas of the USA, Canada and Japan count in place of their countries
qso 28085 | RTTY | W6ABC  | RcvNrText=1 | 1 | 100 |
qso 28085 | RTTY | W6XYZ  | RcvNrText=2 | 1 | 000 |
qso 28085 | RTTY | W1ABC  | RcvNrText=3 | 1 | 100 |
qso 28085 | RTTY | DL2ABC | RcvNrText=4 | 1 | 100 |
qso 28085 | RTTY | JA1ABC | RcvNrText=5 | 1 | 100 |
total points=5 m1=4
cabrillo score=20 qsos=5
cabhead CONTEST: DARC-10M-DIGI
cabline DL1ABC        599 001  W6ABC         599 001
)");
    // The fourth value is empty because DL2ABC counts as a country and has no call area to store.
    // W calls are kept under K, so W6ABC reads K6. The mode keeps the CW rows of the first contest
    // out.
    EXPECT_EQ(road.Sql("select Sect from ZUZOR where Mode = 'RTTY' order by TS"), "K6\nK6\nK1\n\nJA1");
}

// A canton is accepted only from a Swiss station, and from a Swiss station it must be a known one.
// At home a Swiss contact can bring two multipliers at once, its country in m1 and its canton in
// m2; from abroad only the canton counts.
TEST_F(WaeCentralEuropeRoadTest, HelvetiaFromSwitzerlandAndFromAbroad) {
    TestSupport::RoadTableRunner road(home.path());
    // HB9XYZ sets 110 on both bands, so AG counts twice and the home score is 7 x (5 + 2) = 49.
    // From abroad, HB9BBB is refused for its missing number, so its BE is not in the log and is
    // still new when HB9CCC sends it. A side without a canton is written as -- in the Cabrillo
    // line.
    road.Run(R"(
me HB9ABC cq=14 itu=28 section=DX state=-
offered HELVETIA
contest HELVETIA sent=ZH
# Europe 1 point, elsewhere 3; countries and Swiss cantons per band; a Polish station needs
# no serial number and may send a text
qso 14025 | CW | HB9XYZ | RcvNrText=1 Exchange1Text=AG | 1 | 110|
qso 14025 | CW | DL1ABC | RcvNrText=2                  | 1 | 100|
qso 14025 | CW | W1ABC  | RcvNrText=3                  | 3 | 100|
qso 14025 | CW | HB9AAA | RcvNrText=4 Exchange1Text=XX |   |    | Missing/Invalid canton!!
qso 14025 | CW | F5ABC  | RcvNrText=5 Exchange1Text=AG |   |    | No canton allowed
qso 14025 | CW | SP5ABC | Exchange1Text=ABC            | 1 | 100|
qso 7025  | CW | HB9XYZ | RcvNrText=6 Exchange1Text=AG | 1 | 110|
# 7 x (5 + 2)
total points=7 m1=5 m2=2
cabrillo score=49 qsos=5
cabhead CONTEST: HELVETIA
cabline HB9ABC         599  0001 ZH HB9XYZ         599  0001 AG
cabline HB9ABC         599  0002 ZH DL1ABC         599  0002 --

me DL1ABC cq=14 itu=28 section=DX state=-
contest HELVETIA
# abroad: Swiss stations only, 3 points each, the cantons per band
qso 14025 | CW | HB9ABC | RcvNrText=1 Exchange1Text=ZH | 3 | 010|
qso 14025 | CW | HB9XYZ | RcvNrText=2 Exchange1Text=ZH | 3 | 000|
qso 14025 | CW | F5ABC  | RcvNrText=3                  |   |    | You can only work swiss stations!!
qso 14025 | CW | HB9AAA | RcvNrText=4 Exchange1Text=QQ |   |    | Missing/Invalid canton!
qso 14025 | CW | HB9BBB | Exchange1Text=BE             |   |    | Missing/Invalid Serial Number
qso 14025 | CW | HB9CCC | RcvNrText=5 Exchange1Text=BE | 3 | 010|
total points=9 m2=2
cabrillo score=18 qsos=3
cabline DL1ABC         599  0001 -- HB9ABC         599  0001 ZH
)");
}

// At home the multiplier comes from the call, its WPX prefix, and from abroad out of the exchange,
// the district. That is why OK2ABC brings nothing new after OK1ABC: the prefixes differ but both
// send APA.
TEST_F(WaeCentralEuropeRoadTest, OkOmDxFromBothSides) {
    TestSupport::RoadTableRunner road(home.path());
    // DL1XYZ repeats the prefix DL1, which leaves DL1, DL2 and W1, and 6 x 3 = 18. OM3ABC scores 0
    // but is logged, so the contact count is 5. The last table has no totals, as it only shows
    // that the same exchange is worth 3 points from another continent.
    road.Run(R"(
me OK1ABC cq=15 itu=28 section=DX state=-
offered OKOMDX
contest OKOMDX sent=APA
# home: Europe 1 point, elsewhere 3, WPX prefixes per band; another Czech or Slovak station
# is logged without a message and counts nothing
qso 14025 | CW | DL1ABC | Exchange1Text=1   | 1 | 100 |
qso 14025 | CW | DL2ABC | Exchange1Text=2   | 1 | 100 |
qso 14025 | CW | W1ABC  | Exchange1Text=3   | 3 | 100 |
qso 14025 | CW | DL1XYZ | Exchange1Text=4   | 1 | 000 |
qso 14025 | CW | OM3ABC | Exchange1Text=BBN | 0 | 000 |
qso 14025 | CW | F5ABC  | Exchange1Text=ABC |   |   | Only numbers allowed
total points=6 m1=3
cabrillo score=18 qsos=5
cabhead CONTEST: OK-OM-DX

me DL1ABC cq=14 itu=28 section=DX state=-
contest OKOMDX proposed=001
# abroad: Czech and Slovak stations only, 1 point from Europe, their districts per band
qso 14025 | CW | OK1ABC | Exchange1Text=APA | 1 | 100 |
qso 14025 | CW | OK2ABC | Exchange1Text=APA | 1 | 000 |
qso 14025 | CW | OM3ABC | Exchange1Text=BBN | 1 | 100 |
qso 14025 | CW | OK1XYZ | Exchange1Text=XYZ |   |   | Missing/Invalid Section!!
qso 14025 | CW | F5ABC  | Exchange1Text=1   |   |   | Only OM, OK stations can be logged!
total points=3 m1=2
cabrillo score=6 qsos=3

me W1ABC cq=5 itu=8 section=CT state=CT
contest OKOMDX
# from outside Europe 3 points
qso 14025 | CW | OK1ABC | Exchange1Text=APA | 3 | 100 |
)");
}

// The flags record more than SP DX scores. A Polish province sets the second flag in both of its
// tables, yet the score multiplies by m1 alone; only the RTTY contest uses all three counts.
TEST_F(WaeCentralEuropeRoadTest, SpDxFromBothSidesAndInRtty) {
    TestSupport::RoadTableRunner road(home.path());
    // At home 5 x 3 = 15, although m2 stands at 1. From abroad the provinces B and D appear in
    // both m1 and m2, and 9 x 2 = 18 shows they are not added twice. In RTTY, SP counts as a
    // country on each band, so m1 is DL, SP and K on 14 MHz and SP on 7 MHz. The continents count
    // once in the contest: the second SP contact on a new band sets 110, not 111.
    road.Run(R"(
me SP5ABC cq=15 itu=28 section=DX state=-
offered SPDX
offered SPDXRTTY
contest SPDX sent=B
# home: nothing for Poland, 1 point in Europe, 3 elsewhere; countries per band, Poland not; a
# Polish contact's province sets the second flag, which SP DX does not count
qso 14025 | CW | DL1ABC | Exchange1Text=1 | 1 | 100 |
qso 14025 | CW | W1ABC  | Exchange1Text=2 | 3 | 100 |
qso 14025 | CW | SP6ABC | Exchange1Text=D | 0 | 010 |
qso 14025 | CW | F5ABC  | Exchange1Text=X |   |   | Missing/Invalid number!!
qso 14025 | CW | SP7ABC | Exchange1Text=5 |   |   | Missing/Invalid Province
qso 7025  | CW | DL1ABC | Exchange1Text=3 | 1 | 100 |
total points=5 m1=3 m2=1
cabrillo score=15 qsos=4
cabhead CONTEST: SP-DX
cabline SP5ABC        599    B   DL1ABC        599  001

me DL1ABC cq=14 itu=28 section=DX state=-
contest SPDX proposed=001
# abroad: Polish stations only, 3 points each, their provinces per band
qso 14025 | CW | SP5ABC | SectionText=B | 3 | 110 |
qso 14025 | CW | SP6ABC | SectionText=D | 3 | 110 |
qso 14025 | CW | SP7ABC | SectionText=B | 3 | 000 |
qso 14025 | CW | F5ABC  | SectionText=B |   |   | Only SP stations allowed!
qso 14025 | CW | SP8ABC | SectionText=A |   |   | Missing/Invalid Province!
total points=9 m1=2 m2=2
cabrillo score=18 qsos=3

contest SPDXRTTY
# everybody: the own country 2, the own continent 5, elsewhere 10; countries and provinces per
# band, continents once; (countries + provinces) x continents
qso 14085 | RTTY | DL2ABC | Exchange1Text=1 | 2  | 101 |
qso 14085 | RTTY | SP5ABC | Exchange1Text=B | 5  | 110 |
qso 14085 | RTTY | W1ABC  | Exchange1Text=3 | 10 | 101 |
qso 14085 | RTTY | SP6ABC | Exchange1Text=4 |    |     | Missing/Invalid Province
qso 14085 | RTTY | F5ABC  | Exchange1Text=X |    |     | Missing/Invalid number!!
qso 7040  | RTTY | SP6ABC | Exchange1Text=D | 5  | 110 |
# 22 x (4 + 2) x 2
total points=22 m1=4 m2=2 m3=2
cabrillo score=264 qsos=4
cabhead CONTEST: SP-DX-RTTY
)");
}

}  // namespace
