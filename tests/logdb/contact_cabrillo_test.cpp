// The one-line export forms of a contact: Cabrillo QSO lines in every format, the REG1TEST
// record and the printed log line.

#include <gtest/gtest.h>

#include "core/vb_compat.h"
#include "platform/msg_box.h"
#include "tests/logdb/contact_log_fixture.h"

namespace {

using Platform::MsgBoxRecorder;

// Rules whose Cabrillo format, exchanges and own lines the test chooses.
class CabrilloRules : public ContactTest::TestRules {
public:
    int format = 1;
    QString sent = QStringLiteral("14");
    QString rcvd = QStringLiteral("05");
    QString tail;
    // While these two are empty, the contest counts as having no line or header of its own and the
    // general layout is printed.
    QString print;
    QString printHeader;

    int CabrilloFormat() override { return format; }
    // Formats 1 to 3 take both exchanges from the rules. Formats 4 to 6 use the sent exchange of
    // the log and the contact's own fields, so sent and rcvd have no effect there.
    QString SentExch(Contact&) override { return sent; }
    QString RcvdExch(Contact&) override { return rcvd; }
    QString CabrilloString(Contact&) override { return tail; }
    QString GenericPrintString(Contact&) override { return print; }
    QString GenericPrintStringHeader() override { return printHeader; }
};

class ContactCabrillo : public ContactTest::ContactLogTest {
protected:
    // The base SetUp has to run first because it makes the contest. Its rules are then replaced,
    // so changes to the inherited rules member no longer reach the contest. Old boxes are dropped
    // because the tests count them.
    void SetUp() override {
        ContactLogTest::SetUp();
        cab = std::make_shared<CabrilloRules>();
        contest->Setcontestobj(cab);
        MsgBoxRecorder::Clear();
    }

    // A contact at 2026-11-28 00:01 UTC, from a controlled radio.
    std::shared_ptr<Contact> Qso(const QString& call = QStringLiteral("K1ABC"), double kHz = 14025.4,
                                 const QString& mode = QStringLiteral("CW")) {
        auto c = Make(call, QStringLiteral("2026-11-28 00:01:00"), kHz, mode);
        c->SetRadioInterfaced(1);
        c->SetRadioNr(1);
        return c;
    }

    std::shared_ptr<CabrilloRules> cab;
};

// ---------------------------------------------------------------- frequency and band

TEST_F(ContactCabrillo, FrequencyColumnByFormatBandAndRadio) {
    // Formats 1 and 99 pad the frequency with a blank, formats 2 to 6 with a zero: 7025 becomes "
    // 7025" or "07025". With check set and no radio interfaced, 14347 is written as 14000; if
    // either condition fails, it stays 14347.
    struct Case {
        int format;
        double kHz;
        int interfaced;
        bool check;
        const char* column;  // columns 6-11
    } cases[] = {
        {1, 14025.4, 1, false, "14025 "},   {4, 14025.4, 1, false, "14025 "},
        {1, 7025, 1, false, " 7025 "},      {2, 7025, 1, false, "07025 "},
        {3, 7025, 1, false, "07025 "},      {4, 7025, 1, false, "07025 "},
        {5, 7025, 1, false, "07025 "},      {6, 7025, 1, false, "07025 "},
        {99, 7025, 1, false, " 7025 "},
        // typed-in contacts carry the band's frequency when the writer checks for them
        {1, 14025.4, 0, true, "14000 "},    {1, 14347, 0, true, "14000 "},
        {1, 14347, 0, false, "14347 "},     {1, 14347, 1, true, "14347 "},
        {1, 1825, 0, true, " 1800 "},       {2, 1825, 0, true, "01800 "},
        {6, 1825, 0, true, "01800 "},
        // from 50 MHz on, format 1 writes the band designator
        {1, 50125, 1, false, "   50 "},     {1, 144200, 1, false, "  144 "},
        {1, 1296100, 1, false, " 1.2G "},   {1, 144200, 0, true, "  144 "},
    };
    for (const Case& k : cases) {
        cab->format = k.format;
        auto c = Qso(QStringLiteral("K1ABC"), k.kHz);
        c->SetRadioInterfaced(k.interfaced);
        const QString line = c->CabrilloString(k.check);
        // "QSO: " takes indexes 0 to 4, so the frequency starts at 5; the sixth character taken is
        // the blank before the mode.
        EXPECT_EQ(line.mid(5, 6), QString::fromLatin1(k.column))
            << "format " << k.format << " at " << k.kHz << " interfaced " << k.interfaced << " check " << k.check;
    }
}

TEST_F(ContactCabrillo, BandDesignators) {
    // The band number is not always the designator: 420 becomes 432, 5650 becomes 5.7G and 76000
    // becomes 75G. A shortwave band such as 14 comes out as its plain number.
    const std::pair<double, const char*> cases[] = {
        {50, "50"},      {144, "144"},    {222, "222"},    {420, "432"},      {902, "902"},
        {1240, "1.2G"},  {2300, "2.3G"},  {3300, "3.4G"},  {5650, "5.7G"},    {10000, "10G"},
        {24000, "24G"},  {47000, "47G"},  {76000, "75G"},  {119000, "119G"},  {142000, "142G"},
        {241000, "241G"}, {300000, "300G"}, {14, "14"},
    };
    Contact c;
    for (const auto& [band, text] : cases) {
        c.SetBand(band);
        EXPECT_EQ(c.CabrilloBand(), QString::fromLatin1(text)) << band;
    }
}

// ---------------------------------------------------------------- mode words

TEST_F(ContactCabrillo, ModeWordsOfTheThreeLayouts) {
    // The layouts differ most for modes without a word of their own. Formats 1 and 99 cut JT65 to
    // two letters, formats 2 and 3 to three, and format 4 leaves the column blank. PSK is PK in
    // the first layout and RTTY's RY in the second.
    struct Case {
        const char* mode;
        const char* a;  // formats 1 and 99
        const char* b;  // formats 2 and 3
        const char* c;  // formats 4 to 6
    } cases[] = {
        {"CW", "CW ", "CW ", "CW "},       {"CW-R", "CW ", "CW ", "CW "},
        {"USB", "PH ", "PH ", "PH "},      {"LSB", "PH ", "PH ", "PH "},
        {"AM", "PH ", "PH ", "   "},       {"SSB", "PH ", "SSB", "   "},
        {"PH", "PH ", "PH ", "PH "},       {"RTTY", "RY ", "RY ", "RY "},
        {"RTTY-R", "RY ", "RY ", "RY "},   {"PSK31", "PK ", "RY ", "   "},
        {"PSK125", "PK ", "RY ", "   "},   {"QPSK63", "QP ", "QPS", "   "},
        {"FM", "FM ", "FM ", "   "},       {"JT65", "JT ", "JT6", "   "},
    };
    // A pointer to member picks the expected column for each format, so a further format needs
    // just one more pair here.
    const std::pair<int, const char* Case::*> layouts[] = {{1, &Case::a}, {99, &Case::a}, {2, &Case::b}, {4, &Case::c}};
    for (const Case& k : cases) {
        for (const auto& [format, member] : layouts) {
            cab->format = format;
            auto c = Qso(QStringLiteral("K1ABC"), 14070, QString::fromLatin1(k.mode));
            // The mode starts at index 11. Three characters are compared so that the blank after a
            // two-letter word is checked too.
            EXPECT_EQ(c->CabrilloString(false).mid(11, 3), QString::fromLatin1(k.*member))
                << k.mode << " in format " << format;
        }
    }
}

TEST_F(ContactCabrillo, PskWordsFollowTheContest) {
    cab->format = 1;
    // The same mode gets another word in some contests: PSK63 is PK in general, PS in EAPSK and PM
    // in RUSDXPSK. QPSK has its own words, QP in general and QM in CISDXQPSK.
    struct Case {
        const char* contest;
        const char* mode;
        const char* word;
    } cases[] = {
        {"TEST", "PSK63", "PK"},       {"EAPSK", "PSK63", "PS"},     {"RSGB80MCC", "PSK31", "PS"},
        {"EUPSKDX", "PSK31", "PS"},    {"RUSDXPSK", "PSK63", "PM"},  {"EPCPSK63QP", "PSK125", "PO"},
        {"CISDXQPSK", "QPSK31", "QM"}, {"TEST", "QPSK250", "QP"},
    };
    for (const Case& k : cases) {
        contest->Setname(QString::fromLatin1(k.contest));
        EXPECT_EQ(Qso("K1ABC", 14070, k.mode)->CabrilloString(false).mid(11, 2), QString::fromLatin1(k.word))
            << k.contest << " " << k.mode;
    }
    // a contest that counts the digital modes as one writes PSK as RTTY
    contest->Setname(QStringLiteral("EAPSK"));
    cab->digital = [](ContactFields& c) {
        return c.Mode().startsWith(QLatin1String("PSK")) ? QStringLiteral(" and Mode <> 'CW'") : QString();
    };
    // EAPSK alone would give PS, so RY shows that the rule for digital modes goes before the
    // contest's own word.
    EXPECT_EQ(Qso("K1ABC", 14070, "PSK31")->CabrilloString(false).mid(11, 2), "RY");
}

// ---------------------------------------------------------------- format 1

TEST_F(ContactCabrillo, Format1LineColumns) {
    auto c = Qso();
    // With no reports set on the contact, both sides show 599. Each call takes 14 columns, the
    // sent report starts at index 44 and the received one at 69; the last column, index 80, is for
    // the transmitter.
    EXPECT_EQ(c->CabrilloString(false),
              "QSO: 14025 CW 2026-11-28 0001 DL1OWN        599 14     K1ABC         599 05      ");
    EXPECT_EQ(c->CabrilloString(false).size(), 81);
    // Making the line changes the contact: SNT held no report before and now holds the exchange. A
    // later call would take that as the report, so tests that compare whole lines set SNT again
    // first.
    EXPECT_EQ(c->SNT(), "14") << "the contact keeps the sent exchange";
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(ContactCabrillo, Format1LongExchangesBringTheirOwnReport) {
    auto c = Qso(QStringLiteral("W1AW"));
    // Neither 579 nor 569 may appear in the first line, because the longer exchanges there bring a
    // report that takes the place of these.
    c->SetSNT(QStringLiteral("579"));
    c->SetRCV(QStringLiteral("569"));
    // an 8-character exchange: report and blank in the report column, the number after it
    cab->sent = QStringLiteral("599 1234");
    cab->rcvd = QStringLiteral("599 0042");
    EXPECT_EQ(c->CabrilloString(false),
              "QSO: 14025 CW 2026-11-28 0001 DL1OWN        599 1234   W1AW          599 0042    ");
    // a 6-character exchange keeps the contact's own report
    c->SetSNT(QStringLiteral("579"));
    // SNT was set again above because the call before left "599 1234" in it. RCV needs no such
    // step: the writer leaves it alone, and 569 is still there for this line.
    cab->sent = QStringLiteral("ABCDEF");
    cab->rcvd = QStringLiteral("UVWXYZ");
    EXPECT_EQ(c->CabrilloString(false),
              "QSO: 14025 CW 2026-11-28 0001 DL1OWN        579 ABCDEF W1AW          569 UVWXYZ  ");
    // beyond 10 characters the rest is dropped
    cab->sent = QStringLiteral("599 ABCDEFGHIJ");
    EXPECT_EQ(c->CabrilloString(false).mid(44, 11), "599 ABCDEF ");
}

TEST_F(ContactCabrillo, Format1TransmitterColumnInMultiTransmitterLogs) {
    auto c = Qso();
    // The transmitter column is Run1Run2 less one, so 2 is written as 1 and 1 as 0. It is filled
    // just for MULTI-OP logs with one or two transmitters and stays blank otherwise, as with
    // UNLIMITED.
    c->SetRun1Run2(2);
    EXPECT_EQ(c->CabrilloString(false).right(1), " ") << "single operator";
    log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
    log->SetTransmitterCategory(QStringLiteral("ONE"));
    EXPECT_EQ(c->CabrilloString(false).right(1), "1");
    c->SetRun1Run2(1);
    EXPECT_EQ(c->CabrilloString(false).right(1), "0");
    log->SetTransmitterCategory(QStringLiteral("TWO"));
    EXPECT_EQ(c->CabrilloString(false).right(1), "0");
    log->SetTransmitterCategory(QStringLiteral("UNLIMITED"));
    EXPECT_EQ(c->CabrilloString(false).right(1), " ");
}

TEST_F(ContactCabrillo, BlankReceivedExchangeIsReportedAndTheLineStillMade) {
    for (int format : {1, 2, 3}) {
        MsgBoxRecorder::Clear();
        cab->format = format;
        // The sent side has three words, enough for format 3 as well, so the one box expected can
        // come from the received side alone.
        cab->sent = QStringLiteral("A 68 NM");
        cab->rcvd = format == 3 ? QStringLiteral("B 72") : QString();  // format 3 needs three words
        auto c = Qso();
        const QString line = c->CabrilloString(false);
        // Just the start of the line is compared, since what follows depends on the format. The
        // line must not be empty, as the contact would then be lost from the export.
        EXPECT_TRUE(line.startsWith("QSO: 14025 CW 2026-11-28 0001 DL1OWN")) << format;
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << format;
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "QSO Error");
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Bad exchange for: K1ABC @ " + VB::FormatGeneralDate(c->Timestamp()))
            << format;
    }
}

// ---------------------------------------------------------------- formats 2 and 3

TEST_F(ContactCabrillo, Formats2And3SplitTheExchangeIntoWords) {
    // In format 2 the serial numbers come from SentNR and NR, and the exchange gives the two words
    // after them. The digit at the end is the radio number less one: radio 1 gives 0 and radio 2,
    // further down, gives 1.
    auto c = Make(QStringLiteral("K9ZO"), QStringLiteral("2026-11-07 21:02:00"), 7025, QStringLiteral("CW"));
    c->SetRadioNr(1);
    c->SetSentNR(3);
    c->SetNR(2);
    cab->format = 2;
    cab->sent = QStringLiteral(" B 74 ");
    cab->rcvd = QStringLiteral("A 69");
    const QString f2 = c->CabrilloString(false);
    EXPECT_EQ(f2.toStdString(), "QSO: 07025 CW 2026-11-07 2102 DL1OWN        3 B          74  K9ZO          2 A          69  0");
    EXPECT_EQ(f2.size(), 93);
    EXPECT_EQ(c->SNT(), "B 74") << "trimmed sent exchange kept";

    cab->format = 3;
    // Words after the third are dropped, so STX, IL and EXTRA do not reach the line.
    cab->sent = QStringLiteral("3 B 74 STX");
    cab->rcvd = QStringLiteral("2 A 69 IL EXTRA");
    c->SetRadioNr(2);
    EXPECT_EQ(c->CabrilloString(false).toStdString(),
              "QSO: 07025 CW 2026-11-07 2102 DL1OWN        3 B          74  K9ZO          2 A          69  1");
    // two blanks in a row make an empty word
    cab->rcvd = QStringLiteral("2  A 69");
    // The empty word takes the place at index 77 where A stood before, and A moves on to the place
    // of the check at index 88.
    EXPECT_EQ(c->CabrilloString(false).mid(77, 15), "           A   ");
}

TEST_F(ContactCabrillo, SerialNumbersAreWrittenWhole) {
    auto c = Qso(QStringLiteral("K9ZO"));
    cab->format = 2;
    cab->sent = QStringLiteral("B 74");
    cab->rcvd = QStringLiteral("A 69");
    // The number column is four wide and right-aligned. A fifth digit makes the line one column
    // longer instead of being cut, so all that follows moves right by one for each such number.
    c->SetSentNR(12345);
    c->SetNR(10001);
    const QString line = c->CabrilloString(false);
    EXPECT_TRUE(line.contains(QLatin1String("DL1OWN     12345 B          74  K9ZO       10001 A "))) << line.toStdString();
    // After runs of blanks are folded, 14 parts are left, from "QSO:" to the transmitter digit.
    // Fewer would mean that a number had run into its neighbour.
    EXPECT_EQ(line.simplified().split(' ').size(), 14) << "every field stands apart";
    c->SetSentNR(9999);
    c->SetNR(10);
    // 9999 just fills the four columns and 10 gets two blanks in front, so the fields after them
    // keep their places.
    EXPECT_EQ(c->CabrilloString(false).mid(41, 5), "9999 ");
    EXPECT_EQ(c->CabrilloString(false).mid(72, 5), "  10 ");
}

// ---------------------------------------------------------------- formats 4 to 6

TEST_F(ContactCabrillo, Formats4To6) {
    auto c = Make(QStringLiteral("K9ZO"), QStringLiteral("2026-11-07 21:02:00"), 14025.4, QStringLiteral("CW"));
    c->SetSentNR(7);
    c->SetNR(42);
    c->SetPrec(QStringLiteral("A"));
    c->SetCK(8);
    c->SetSect(QStringLiteral("CT"));
    c->Setname(QStringLiteral("BOB"));

    // The sent exchange is set on the log here, as these formats do not ask the rules for it.
    // Format 4 writes the serial number with four digits and the check with two, so 7 becomes 0007
    // and 8 becomes 08.
    log->SetSentExchange(QStringLiteral("A 68 NM"));
    cab->format = 4;
    EXPECT_EQ(c->CabrilloString(false),
              "QSO: 14025 CW 2026-11-07 2102 DL1OWN     0007 A 68 NM  K9ZO       0042 A 08 CT       ");
    c->SetSect(QStringLiteral("WMAX"));
    // The section column holds three characters; WMAX is cut to WMA and the line keeps its length.
    EXPECT_EQ(c->CabrilloString(false).right(19), "0042 A 08 WMA      ");
    c->SetSect(QStringLiteral("CT"));

    log->SetSentExchange(QStringLiteral("MA"));
    cab->format = 5;
    // Format 5 joins exchange and number without a blank, the number with three digits: MA and 7
    // give MA007, CT and 42 give CT042.
    EXPECT_EQ(c->CabrilloString(false),
              "QSO: 14025 CW 2026-11-07 2102 DL1OWN     MA007         K9ZO       CT042              ");

    cab->format = 6;
    // Format 6 has no serial numbers, and the received name is right-aligned before check and
    // section.
    EXPECT_EQ(c->CabrilloString(false),
              "QSO: 14025 CW 2026-11-07 2102 DL1OWN     MA            K9ZO                BOB 08 CT ");
    EXPECT_EQ(c->CabrilloString(false).size(), 85);
}

TEST_F(ContactCabrillo, Format6CutsALongNameAndKeepsTheContact) {
    auto c = Qso(QStringLiteral("K9ZO"));
    cab->format = 6;
    log->SetSentExchange(QStringLiteral("MA"));
    c->Setname(QStringLiteral("BARTHOLOMEWJONES"));
    c->SetCK(68);
    c->SetSect(QStringLiteral("CT"));
    const QString line = c->CabrilloString(false);
    EXPECT_EQ(line.size(), 85);
    // The name column is twelve wide. The longer name loses its end, so check and section stay in
    // place and the length is still 85.
    EXPECT_EQ(line.right(19), "BARTHOLOMEWJ 68 CT ");
}

// ---------------------------------------------------------------- format 99 and dispatch

TEST_F(ContactCabrillo, Format99TakesTheContestsTailAndMarksQtcRows) {
    cab->format = 99;
    // For format 99 the writer adds just the head up to the time; both calls, reports and
    // exchanges come from the rules, already laid out in columns.
    cab->tail = QStringLiteral("DL1OWN        599 DARC   DA0HQ         599 GHGHGH  ");
    auto c = Qso(QStringLiteral("DA0HQ"));
    EXPECT_EQ(c->CabrilloString(false), "QSO: 14025 CW 2026-11-28 0001 " + cab->tail);
    // The mark in Exchange1 changes the first word to QTC: and nothing else, so both kinds of row
    // keep the same columns.
    c->SetExchange1(QStringLiteral("SQTC"));
    EXPECT_EQ(c->CabrilloString(false), "QTC: 14025 CW 2026-11-28 0001 " + cab->tail);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(ContactCabrillo, FormatsWithoutAWriterGiveAnEmptyLineAndABox) {
    const std::pair<int, const char*> cases[] = {{0, "Cabrillo not supported for this contest"},
                                                 {7, "Invalid Cabrillo format specified for contest"}};
    for (const auto& [format, text] : cases) {
        MsgBoxRecorder::Clear();
        cab->format = format;
        // The empty text tells the caller that there is no line to write, and one box gives the
        // reason. The two formats differ in their text: 0 means no Cabrillo support, 7 a number
        // without a writer.
        EXPECT_EQ(Qso()->CabrilloString(true), "");
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, text);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Cabrillo Export Error");
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
    }
}

// ---------------------------------------------------------------- REG1TEST

TEST_F(ContactCabrillo, Reg1TestRecords) {
    auto ssb = Make(QStringLiteral("G4ABC"), QStringLiteral("2026-06-06 14:30:00"), 144300, QStringLiteral("USB"));
    ssb->SetSentNR(7);
    ssb->SetNR(12);
    ssb->SetGridSquare(QStringLiteral("IO91"));
    ssb->SetPoints(0);
    // Phone reports are 59 and CW reports 599. Serial numbers have at least three digits, so 7
    // becomes 007 while 1234 below stays whole. Zero points go with the D in the last field.
    EXPECT_EQ(ssb->REG1TESTString(), "260606;1430;G4ABC;1;59;007;59;012;;IO91;0;;;;D");

    auto cw = Make(QStringLiteral("PA3XYZ"), QStringLiteral("2026-06-06 09:05:00"), 144050, QStringLiteral("CW"));
    cw->SetSentNR(1234);
    cw->SetNR(3);
    cw->SetGridSquare(QStringLiteral("JO22"));
    cw->SetSect(QStringLiteral("JO22"));
    cw->SetPoints(412);
    EXPECT_EQ(cw->REG1TESTString(), "260606;0905;PA3XYZ;2;599;1234;599;003;;JO22;412;;N;;");

    // The name is set on the contact, not on the contest object. For this contest both serial
    // number fields stay empty, but their semicolons remain, so later fields keep their positions.
    cw->SetContestName(QStringLiteral("VHFNAC"));
    EXPECT_EQ(cw->REG1TESTString(), "260606;0905;PA3XYZ;2;599;;599;;;JO22;412;;N;;");

    const std::pair<const char*, const char*> modes[] = {{"LSB", "1"}, {"CW-R", "2"},   {"AM", "5"},
                                                         {"FM", "6"},  {"RTTY-R", "7"}, {"PSK31", ""}};
    for (const auto& [mode, code] : modes) {
        cw->SetMode(QString::fromLatin1(mode));
        // The mode code is the fourth field, index 3 for section(). The reversed modes share the
        // code of the plain ones, and a mode without a code leaves the field empty.
        EXPECT_EQ(cw->REG1TESTString().section(';', 3, 3), QString::fromLatin1(code)) << mode;
    }
}

// ---------------------------------------------------------------- printed log

TEST_F(ContactCabrillo, PrintedLineIsTheCabrilloLineWithMultiplierAndPoints) {
    const QString header = Contact::BaseGenericPrintStringHeader();
    EXPECT_EQ(header.size(), 85);
    EXPECT_EQ(Contact::GenericPrintStringHeader(), header);

    auto c = Qso();
    // The multiplier column is six wide, so NEWMULT1 is printed as NEWMUL.
    c->SetExchange1(QStringLiteral("NEWMULT1"));
    c->SetIsMultiplier1(1);
    c->SetPoints(3);
    // each line from the contact's own report (the Cabrillo writer leaves the sent exchange in SNT)
    auto print = [&c](bool base) {
        c->SetSNT(QString());
        return base ? c->BaseGenericPrintString() : c->GenericPrintString();
    };
    const QString cabrillo = "14025 CW 2026-11-28 0001 DL1OWN        599 14     K1ABC         599 05      ";
    EXPECT_EQ(print(false), cabrillo + "NEWMUL 3");
    // the printed line never substitutes the band's frequency
    c->SetRadioInterfaced(0);
    EXPECT_EQ(print(true), cabrillo + "NEWMUL 3");

    // The multiplier flag is still set here, so the blank column comes from the contest name. The
    // next check gets the same blanks from the cleared flag in an ordinary contest.
    contest->Setname(QStringLiteral("QSOPARTY"));
    EXPECT_EQ(print(true), cabrillo + "       3");
    contest->Setname(QStringLiteral("TEST"));
    c->SetIsMultiplier1(0);
    EXPECT_EQ(print(true), cabrillo + "       3");

    // a contest without Cabrillo lines: its box, then only the multiplier column and points
    cab->format = 0;
    EXPECT_EQ(print(true), "       3");
    // Exactly one text is expected, which also proves that the prints before this one raised no
    // box.
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"Cabrillo not supported for this contest"});

    // the contest's own line and header win
    cab->print = QStringLiteral("own line");
    cab->printHeader = QStringLiteral("own header");
    // The format is still 0, yet the contest's own text is returned, so it does not depend on
    // Cabrillo support.
    EXPECT_EQ(c->GenericPrintString(), "own line");
    EXPECT_EQ(Contact::GenericPrintStringHeader(), "own header");
}

}  // namespace
