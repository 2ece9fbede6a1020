// The contact as an ADIF record and the field reader that reads one back.

#include <gtest/gtest.h>

#include "logdb/adif_import.h"
#include "tests/logdb/contact_log_fixture.h"

namespace ContactTest {
namespace {

using TovoLoggerCommon::ADIFFieldError;
using TovoLoggerCommon::ADIFSource;
using TovoLoggerCommon::ReadADIFField;
using TovoLoggerCommon::ReadADIFRecord;

// Tests for writing a contact as ADIF text, reading it back, and storing whole ADIF files in the
// contact table. One test round-trips a full contact through ADIFString and ReadADIFRecord, others
// feed tables of short texts to the reader. The import test runs StoreADIFRecords against the
// database and compares the rows, and the error test steps through a file with ReadADIFField until
// it throws. They share one rules object that the fixture hands to the contest, so a test steers
// the section's field name by changing that object.
class SectionRules : public TestRules {
public:
    // Empty until a test sets it. The CQWWCW case expects ARRL_SECT to be written when it is
    // empty.
    QString sectionField;
    QString SectionADIFName() override { return sectionField; }
};

class AdifRecordTest : public ContactLogTest {
protected:
    // The base SetUp runs first because the lines after it already work on the fixture's contest.
    void SetUp() override {
        ContactLogTest::SetUp();
        sectionRules = std::make_shared<SectionRules>();
        // The contest and the fixture hold the same object, so a later change of sectionField
        // reaches the contest without setting the rules again.
        contest->Setcontestobj(sectionRules);
        // This name is what CONTEST_ID carries in the records written here, and one of the names
        // the reader accepts for it. Its 8 characters also set the cut in the last test.
        contest->SetCabrilloName(QStringLiteral("TEST-CAB"));
    }
    std::shared_ptr<SectionRules> sectionRules;
};

TEST_F(AdifRecordTest, AContactIsWrittenAsItsFieldsInOrderWithByteLengths) {
    sectionRules->sectionField = QStringLiteral("ARRL_SECT");
    station->SetSPowe(QStringLiteral("100"));
    // Frequencies are in kHz here and in MHz with five decimals in the record: 7012.5 becomes
    // 7.01250. LSB is written as the ADIF mode SSB.
    auto c = Make("K1ABC", "2026-05-30 07:08:09", 7012.5, "LSB");
    // With a separate transmit frequency the record has two: FREQ is the transmit one (7.01500)
    // and FREQ_RX the contact's own (7.01250).
    c->SetXmitFrequency(7015);
    c->SetSect("NM");
    c->SetComment("QSB");
    // é and ö count as one in the field length, so José and Köln are both written with length 4,
    // although the UTF-8 text compared below has five bytes for each.
    c->Setname("José");
    c->SetQTH("Köln");
    c->SetRCV("57");
    c->SetSNT("59");
    // The contact's power is the one received and goes to RX_PWR; TX_PWR takes the 100 set on the
    // station above.
    c->SetPower("K");
    c->SetOperator("DL2OP");
    c->SetGridSquare("JO31");
    c->SetNR(12);
    c->SetZN(5);
    c->SetSentNR(34);
    c->SetExchange1("MA");
    c->SetPoints(3);
    c->SetRadioNr(2);
    // Outer blanks are dropped before the length is taken: " X " is written with length 1, and the
    // rover location "NMTAOS " below with length 6.
    c->SetMiscText(" X ");
    c->SetContinent("NA");
    c->SetContactType("D");
    c->SetRun1Run2(1);
    c->SetRadioInterfaced(1);
    c->SetContactNetworkedCompNr(4);
    c->SetRoverLocation("NMTAOS ");
    // The whole string is compared, so the order of the fields, the blank before each one and the
    // closing <EOR> are all fixed by this test.
    EXPECT_EQ(c->ADIFString().toStdString(),
              " <CALL:5>K1ABC <QSO_DATE:8>20260530 <TIME_ON:6>070809 <ARRL_SECT:2>NM <BAND:3>40M"
              " <STATION_CALLSIGN:6>DL1OWN <FREQ:7>7.01500 <COMMENT:3>QSB <CONTEST_ID:8>TEST-CAB"
              " <FREQ_RX:7>7.01250 <MODE:3>SSB <NAME:4>José <QTH:4>Köln <RST_RCVD:2>57 <RST_SENT:2>59"
              " <TX_PWR:3>100 <RX_PWR:1>K <OPERATOR:5>DL2OP <GRIDSQUARE:4>JO31 <SRX:2>12 <CQZ:1>5 <STX:2>34"
              " <APP_TOVO_EXCHANGE1:2>MA <APP_TOVO_POINTS:1>3 <APP_TOVO_RADIO_NR:1>2 <APP_TOVO_MISCTEXT:1>X"
              " <APP_TOVO_CONTINENT:2>NA <APP_TOVO_CONTACTTYPE:1>D <APP_TOVO_RUN1RUN2:1>1"
              " <APP_TOVO_RADIOINTERFACED:1>1 <APP_TOVO_NETWORKEDCOMPNR:1>4 <APP_TOVO_RoverQth:6>NMTAOS <EOR>");

    // Read back, every column returns; the record's own fields are all the reader needs.
    Contact back;
    // An assert, since the comparisons below mean nothing if no record was read.
    ASSERT_TRUE(ReadADIFRecord(back, c->ADIFString()));
    EXPECT_EQ(back.CallSign(), "K1ABC");
    EXPECT_EQ(back.Timestamp(), c->Timestamp());
    EXPECT_EQ(back.Freq(), 7012.5);
    EXPECT_EQ(back.XmitFrequency(), 7015);
    EXPECT_EQ(back.Band(), 7);
    EXPECT_EQ(back.Mode(), "SSB");  // the import makes it LSB or USB
    // Each pair converts both sides to QString, so the text columns can share one comparison.
    for (const auto& [got, want] : std::vector<std::pair<QString, QString>>{
             {back.Sect(), "NM"}, {back.Comment(), "QSB"}, {back.name(), "José"}, {back.QTH(), "Köln"},
             {back.RCV(), "57"}, {back.SNT(), "59"}, {back.Power(), "K"}, {back.Operator(), "DL2OP"},
             {back.GridSquare(), "JO31"}, {back.Exchange1(), "MA"}, {back.MiscText(), "X"},
             {back.Continent(), "NA"}, {back.ContactType(), "D"}, {back.RoverLocation(), "NMTAOS"},
             {back.ContestName(), "TEST-CAB"}})
        EXPECT_EQ(got, want);
    EXPECT_EQ(back.NR(), 12);
    EXPECT_EQ(back.ZN(), 5);
    EXPECT_EQ(back.SentNR(), 34);
    EXPECT_EQ(back.Points(), 3);
    EXPECT_EQ(back.RadioNr(), 2);
    EXPECT_EQ(back.Run1Run2(), 1);
    EXPECT_EQ(back.RadioInterfaced(), 1);
    EXPECT_EQ(back.ContactNetworkedCompNr(), 4);
}

TEST_F(AdifRecordTest, SectionFieldsFollowTheContest) {
    struct Case {
        const char* contest;
        const char* adifName;
        const char* sect;
        // The exact text expected between TIME_ON and BAND, including its leading blank; empty
        // when the section yields no field.
        const char* fields;
    };
    // The contest's name and the form of the section choose the field. IOTA pads the number to
    // three digits, EU5 to EU-005, and writes nothing for EUXY, which has no number. IARU writes
    // digits under the rules' name and letters as a headquarters station. RUSSIANDX writes letters
    // as STATE and digits as SRX, while RUSDXRTTY writes digits as CQZ. RDAC splits MO12 into the
    // state MO and the county MO-12.
    const Case cases[] = {
        {"IOTA", "", "EU5", " <IOTA:6>EU-005 <SECT:5>EU005"},
        {"IOTA", "", "EUXY", ""},
        {"IARU", "ITUZ", "28", " <ITUZ:2>28"},
        {"IARU", "ITUZ", "DARC", " <APP_TOVO_HQ:4>DARC"},
        {"RUSSIANDX", "", "MO", " <STATE:2>MO"},
        {"RUSSIANDX", "", "15", " <SRX:2>15"},
        {"RUSDXRTTY", "", "17", " <CQZ:2>17"},
        {"RDAC", "", "MO12", " <STATE:2>MO <CNTY:5>MO-12"},
        {"RDAC", "", "MO", " <STATE:2>MO"},
        {"RDAC", "", "12", " <SRX:2>12"},
        {"ARRLDXCW", "STATE", "MA", " <STATE:2>MA"},
        {"CQWWCW", "", "MA", " <ARRL_SECT:2>MA"},
    };
    for (const Case& k : cases) {
        SetContest(k.contest, 2);
        sectionRules->sectionField = k.adifName;
        auto c = Make("K1ABC", "2026-05-30 07:08:09");
        c->SetSect(k.sect);
        const QString record = c->ADIFString();
        const qsizetype from = record.indexOf(QLatin1String(" <BAND:"));
        // 18 is the length of the search text itself, so start lies just behind the time value.
        // When no section field is written, BAND follows at once and the slice has length 0.
        const qsizetype start = record.indexOf(QLatin1String(" <TIME_ON:6>070809")) + 18;
        EXPECT_EQ(record.mid(start, from - start).toStdString(), k.fields) << k.contest << " " << k.sect;
    }
}

TEST_F(AdifRecordTest, TheReaderTakesFrequenciesBandsHeadersAndLengthsAsFilesWriteThem) {
    struct Case {
        const char* text;
        // Both results are in kHz, while the texts give MHz.
        double freq;
        double xmit;
    };
    // A bare 10, 18, 24 or 220 stands for a band and becomes that band's lower edge, so 10 gives
    // 10100 rather than 10000. FREQ alone fills both frequencies, but BAND or FREQ_RX alone leaves
    // the transmit one at 0. A BAND after FREQ does not replace it: 21.025 with 40M stays 21025.
    // Names are read in any case, and a type letter after the length, as in freq:5:N, is accepted.
    const Case cases[] = {
        {"<FREQ:2>10<EOR>", 10100, 10100},
        {"<FREQ:2>18<EOR>", 18068, 18068},
        {"<FREQ:2>24<EOR>", 24890, 24890},
        {"<FREQ:3>220<EOR>", 222000, 222000},
        {"<FREQ:7>14.0255<EOR>", 14025.5, 14025.5},
        {"<FREQ:3>7.1<EOR>", 7100, 7100},
        {"<BAND:3>20m<EOR>", 14000, 0},
        {"<FREQ:6>21.025<BAND:3>40M<EOR>", 21025, 21025},
        // A split contact: FREQ is the transmit frequency, FREQ_RX the receive one, in
        // either order.
        {"<FREQ:8>14.02500 <FREQ_RX:8>14.02200 <EOR>", 14022, 14025},
        {"<FREQ_RX:8>14.02200 <FREQ:8>14.02500 <EOR>", 14022, 14025},
        {"<FREQ_RX:5>3.520 <EOR>", 3520, 0},
        {"<freq:5:N>3.520 <EOR>", 3520, 3520},
    };
    for (const Case& k : cases) {
        Contact c;
        ASSERT_TRUE(ReadADIFRecord(c, QString::fromLatin1(k.text))) << k.text;
        // Compared without a tolerance, so the step from MHz text to kHz must leave no rounding
        // residue: 14.0255 has to give exactly 14025.5.
        EXPECT_EQ(c.Freq(), k.freq) << k.text;
        EXPECT_EQ(c.XmitFrequency(), k.xmit) << k.text;
    }

    // A header without "<EOH>" in upper case is read as fields (unknown ones do nothing);
    // a file without a header starts at its first "<".
    for (const char* text : {"made by hand <PROGRAMID:3>XYZ <eoh> <CALL:4>G4AB <EOR>", "<CALL:4>G4AB <EOR>",
                             "Header\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n\r\n<CALL:4>G4AB <EOR>"}) {
        Contact c;
        ASSERT_TRUE(ReadADIFRecord(c, QString::fromLatin1(text))) << text;
        EXPECT_EQ(c.CallSign(), "G4AB") << text;
    }

    // A length past the end takes what is there; a record without its end is no record.
    ADIFSource source(QStringLiteral("<COMMENT:40>short"));
    Contact c;
    EXPECT_EQ(ReadADIFField(c, source), "COMMENT");
    EXPECT_EQ(c.Comment(), "short");
    // An empty name marks the end of the source; the loop in the last test stops on it.
    EXPECT_EQ(ReadADIFField(c, source), "");
    EXPECT_FALSE(ReadADIFRecord(c, QStringLiteral("<CALL:4>G4AB")));
}

// A contest of the last weekend of November 2026: 2026-11-28 00:00 to 2026-11-30 00:00.
class WeekendRules : public SectionRules {
public:
    // The argument is ignored, so the period stays the same whatever time is asked about.
    QDateTime StartOfContest(const QDateTime&) override { return QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC); }
    QDateTime EndOfContest(const QDateTime&) override { return QDateTime(QDate(2026, 11, 30), QTime(0, 0), Qt::UTC); }
};

// One record: call, date, time hhmmss, and the logging computer when not 0.
QString Record(const char* call, const char* date, const char* time, int computer = 0) {
    // Only the call's length is computed. The date must have 8 characters and the time 6, or the
    // fixed lengths no longer fit their values.
    QString r = QStringLiteral("<CALL:%1>%2<QSO_DATE:8>%3<TIME_ON:6>%4<FREQ:6>14.025<MODE:2>CW")
                    .arg(qstrlen(call))
                    .arg(QLatin1String(call), QLatin1String(date), QLatin1String(time));
    // The length is fixed at 1, so the computer number must be a single digit. Without the field
    // the contact is stored under computer 0.
    if (computer != 0) r += QStringLiteral("<APP_TOVO_NETWORKEDCOMPNR:1>%1").arg(computer);
    return r + QStringLiteral("<EOR>\r\n");
}

TEST_F(AdifRecordTest, RecordsSharingASecondMoveTheLeastAndNeverPastTheContestsEnd) {
    // Replaces the rules from SetUp, so in this test sectionRules no longer belongs to the
    // contest.
    contest->Setcontestobj(std::make_shared<WeekendRules>());
    db->Execute(QStringLiteral("insert into ContestInstance (ContestNR, ContestName) values (1, 'TEST')"));
    // A contact logged here before the import holds 12:00:00 for computer 0.
    Logged(QStringLiteral("DL1LIVE"), QStringLiteral("2026-11-28 12:00:00"));
    const QString file = QStringLiteral("<EOH>\r\n") +
                         // Another contact of the same second, and two of two computers.
                         Record("G4AAA", "20261128", "120000") + Record("G4BBB", "20261128", "120000", 1) +
                         Record("G4CCC", "20261128", "120000", 2) +
                         // Three of the contest's last second, one of the second before it.
                         Record("W1XX", "20261129", "235958") + Record("K1AAA", "20261129", "235959") +
                         Record("K1BBB", "20261129", "235959") + Record("K1CCC", "20261129", "235959") +
                         // After the end the contest's period binds nothing.
                         Record("N1AAA", "20261130", "001000") + Record("N1BBB", "20261130", "001000");
    ADIFSource source(file);
    const auto count = TovoLoggerCommon::StoreADIFRecords(source, QStringLiteral("TEST"), 1);
    EXPECT_EQ(count.read, 9);
    EXPECT_EQ(count.refused, 0);
    // The four are G4AAA and N1BBB, one second later each, and K1BBB and K1CCC, two and three
    // seconds earlier.
    EXPECT_EQ(count.moved, 4);
    EXPECT_EQ(count.largestMove, 3);
    QStringList rows;
    auto rs = db->OpenRecordset(
        QStringLiteral("select Call, TS, NetworkedCompNr from ZUZOR where ContestNR = 1 order by TS, Call"));
    for (; !rs.Eof(); rs.MoveNext())
        rows << rs.Field(0).toString() + QLatin1Char(' ') + rs.Field(1).toString() + QLatin1Char(' ') +
                    rs.Field(2).toString();
    // G4AAA finds 12:00:00 taken by DL1LIVE; the seconds on both sides are free and the later one
    // wins. G4BBB and G4CCC keep theirs, because a second is only shared within one computer.
    // K1AAA takes 23:59:59. K1BBB cannot go on to 00:00:00, the contest's end, and 23:59:58
    // belongs to W1XX, so it lands on 23:59:57 and K1CCC on 23:59:56. N1BBB, already past the end,
    // simply moves on by a second.
    EXPECT_EQ(rows, (QStringList{"DL1LIVE 2026-11-28 12:00:00 0", "G4BBB 2026-11-28 12:00:00 1",
                                 "G4CCC 2026-11-28 12:00:00 2", "G4AAA 2026-11-28 12:00:01 0",
                                 "K1CCC 2026-11-29 23:59:56 0", "K1BBB 2026-11-29 23:59:57 0",
                                 "W1XX 2026-11-29 23:59:58 0", "K1AAA 2026-11-29 23:59:59 0",
                                 "N1AAA 2026-11-30 00:10:00 0", "N1BBB 2026-11-30 00:10:01 0"}));
    EXPECT_EQ(TovoLoggerCommon::MovedNote(count).toStdString(),
              "4 contacts shared a second with another contact of the same computer and were moved to the nearest "
              "free second, by at most 3 seconds.");
    EXPECT_EQ(TovoLoggerCommon::MovedSummary(count).toStdString(), ", 4 moved by at most 3 s");

    // The same file again: every record is found where the first import put it, and refused.
    ADIFSource again(file);
    // Moved contacts must be recognised too: K1CCC still asks for 23:59:59 but is stored at
    // 23:59:56. Otherwise it would be moved again and stored twice.
    const auto repeat = TovoLoggerCommon::StoreADIFRecords(again, QStringLiteral("TEST"), 1);
    EXPECT_EQ(repeat.refused, 9);
    // Nine imported contacts and the one logged live, unchanged by the second run.
    EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from ZUZOR where ContestNR = 1")).toInt(), 10);
}

TEST_F(AdifRecordTest, UnreadableValuesAndAnotherContestAreRefusedWithTheirRecordAndLine) {
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // The dates fail on month 13 and on a form other than eight digits, the times on minute 60 and
    // on a letter. The two numbers are readable but too big: 3000000000 exceeds a signed 32-bit
    // value, 40000 a signed 16-bit one.
    const Case cases[] = {
        {"QSO_DATE", "20261301", "QSO_DATE '20261301' is not a date."},
        {"QSO_DATE", "2026-5-3", "QSO_DATE '2026-5-3' is not a date."},
        {"TIME_ON", "2460", "TIME_ON '2460' is not a time."},
        {"TIME_ON", "12a000", "TIME_ON '12a000' is not a time."},
        {"STX", "3000000000", "STX '3000000000' is too large."},
        {"SRX", "40000", "SRX '40000' is too large."},
        {"CONTEST_ID", "CQ-WW-CW", "This file must be imported into a contest of type: CQ-WW-CW"},
    };
    for (const Case& k : cases) {
        const QString value = QString::fromLatin1(k.value);
        ADIFSource source(QStringLiteral("head\r\n<EOH>\r\n<CALL:4>G4AB <EOR>\r\n<CALL:4>G4CD\r\n<") + k.field +
                          QLatin1Char(':') + QString::number(value.size()) + QLatin1Char('>') + value +
                          QStringLiteral(" <EOR>"));
        Contact c;
        try {
            // The body is empty because the reading itself is the test: the loop passes the first
            // record's <EOR> and should leave by the exception. Reaching the end of the source
            // means the value was accepted, which the next statement reports.
            while (!ReadADIFField(c, source).isEmpty()) {
            }
            ADD_FAILURE() << k.field << " " << k.value << " was taken";
        } catch (const ADIFFieldError& e) {
            EXPECT_EQ(e.Message().toStdString(), k.message);
            EXPECT_EQ(source.RecordNr(), 2);
            EXPECT_EQ(source.RecordLine(), 4);
        }
    }
    // The contest's own Cabrillo or short name passes, cut to the longer of the two.
    for (const char* id : {"TEST-CAB", "TEST", "TEST-CABXYZ"}) {
        Contact c;
        EXPECT_TRUE(ReadADIFRecord(c, QStringLiteral("<CONTEST_ID:%1>%2<EOR>").arg(qstrlen(id)).arg(QLatin1String(id))))
            << id;
        // TEST-CABXYZ is cut to the 8 characters of TEST-CAB and then matches; left(8) leaves the
        // two shorter names as they are.
        EXPECT_EQ(c.ContestName(), QString::fromLatin1(id).left(8));
    }
}

}  // namespace
}  // namespace ContactTest
