/*
 * Checks a contest log against a fresh log database: the Cabrillo header it writes, its answers
 * about operator categories, its way into and out of a ContestInstance row, and its contact count.
 * The tests fill the fixture's current log through setters and give the fixture's current contest
 * a name or a Cabrillo version. The log takes both from that contest, so the same categories can
 * give different text or answers once the contest changes. Off times and contacts come from their
 * own tables and are matched by contest number, so that number must agree with the inserted rows.
 */
#include <gtest/gtest.h>

#include "contest/contest_instance.h"
#include "platform/msg_box.h"
#include "tests/core/locale_guard.h"
#include "tests/contest/contest_fixture.h"

using namespace ContestTest;

namespace {

class ContestInstanceTest : public ContestStateTest {
protected:
    // The number 4 ties the log to the rows that AddOffTime(4, ...) inserts. No category is left
    // empty or N/A, so a line absent from the header is absent because of the Cabrillo version or
    // of a value the test changed afterwards.
    void FillCategories() {
        log->SetContestNR(4);
        log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
        log->SetAssistedCategory(QStringLiteral("NON-ASSISTED"));
        log->SetBandCategory(QStringLiteral("ALL"));
        log->SetModeCategory(QStringLiteral("CW"));
        log->SetPowerCategory(QStringLiteral("HIGH"));
        log->SetStationCategory(QStringLiteral("FIXED"));
        log->SetTimeCategory(QStringLiteral("24-HOURS"));
        log->SetTransmitterCategory(QStringLiteral("ONE"));
        log->SetOverlayCategory(QStringLiteral("ROOKIE"));
        log->SetClaimedScore(1234567);
        log->SetOperators(QStringLiteral("K1XYZ K1ABC"));
        log->SetSoapbox(QStringLiteral("Great fun"));
    }
    // An off time lives in the general Lookup table: the contest number goes into SubType as text,
    // the start into Abbreviation and the stop into Key. The header's OFFTIME line prints
    // Abbreviation, then Key.
    void AddOffTime(int contestNr, const QString& start, const QString& stop) {
        db->Execute(QStringLiteral("insert into Lookup (Type, SubType, Abbreviation, Key) values ('Off Times', ?, ?, ?)"),
                    {QString::number(contestNr), start, stop});
    }
};

}  // namespace

// The off time of log 5 lies between the two of log 4, so a look-up that ignored the contest
// number would show a third OFFTIME line in the middle of the block.
TEST_F(ContestInstanceTest, Version3BlockWithOffTimesAndSoapbox) {
    UseContest(QStringLiteral("CQWWCW"), QStringLiteral("3.0"));
    FillCategories();
    AddOffTime(4, QStringLiteral("2024-11-23 0400"), QStringLiteral("2024-11-23 0530"));
    AddOffTime(5, QStringLiteral("2024-11-23 0600"), QStringLiteral("2024-11-23 0700"));  // another log
    AddOffTime(4, QStringLiteral("2024-11-24 0100"), QStringLiteral("2024-11-24 0200"));
    EXPECT_EQ(log->CabrilloString(),
              "CATEGORY-OPERATOR: SINGLE-OP\r\n"
              "CATEGORY-ASSISTED: NON-ASSISTED\r\n"
              "CATEGORY-BAND: ALL\r\n"
              "CATEGORY-MODE: CW\r\n"
              "CATEGORY-POWER: HIGH\r\n"
              "CATEGORY-STATION: FIXED\r\n"
              "CATEGORY-TIME: 24-HOURS\r\n"
              "CATEGORY-TRANSMITTER: ONE\r\n"
              "CATEGORY-OVERLAY: ROOKIE\r\n"
              "CLAIMED-SCORE: 1234567\r\n"
              "OPERATORS: K1XYZ K1ABC\r\n"
              "OFFTIME: 2024-11-23 0400 2024-11-23 0530\r\n"
              "OFFTIME: 2024-11-24 0100 2024-11-24 0200\r\n"
              "SOAPBOX: Great fun\r\n");

    // For time and overlay, N/A means that the whole line is left out, not that N/A is written as
    // its value.
    log->SetTimeCategory(QStringLiteral("N/A"));
    log->SetOverlayCategory(QStringLiteral("N/A"));
    const QString block = log->CabrilloString();
    EXPECT_FALSE(block.contains(QLatin1String("CATEGORY-TIME")));
    EXPECT_FALSE(block.contains(QLatin1String("CATEGORY-OVERLAY")));
}

// Version 2.0 packs operator, band, power and mode, in that order, into one CATEGORY line. The off
// time inserted here matches the log's number and still yields no OFFTIME line, since that line
// belongs to the 3.0 block.
TEST_F(ContestInstanceTest, Version2BlockCorrectsTheAssistedCategoryOnce) {
    UseContest(QStringLiteral("ARRLDXCW"), QStringLiteral("2.0"));
    FillCategories();
    log->SetOperatorCategory(QStringLiteral("SINGLE-OP ASSISTED"));
    log->SetOverlayCategory(QStringLiteral("N/A"));
    AddOffTime(4, QStringLiteral("2024-11-23 0400"), QStringLiteral("2024-11-23 0530"));
    EXPECT_EQ(log->CabrilloString(),
              "CATEGORY: SINGLE-OP-ASSISTED ALL HIGH CW\r\n"
              "CLAIMED-SCORE: 1234567\r\n"
              "OPERATORS: K1XYZ K1ABC\r\n"
              "SOAPBOX: Great fun\r\n");
    // The export reports the correction in one message box, which the recorder keeps for the test
    // to read.
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Export Cabrillo Category Bug");
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes()[0].text.startsWith(
        QStringLiteral("Invalid Category SINGLE-OP ASSISTED has been corrected.")));
    // The corrected text is stored back in the log, blank replaced by hyphen. This is why the
    // second export below finds nothing to correct and the box count stays at 1.
    EXPECT_EQ(log->OperatorCategory(), "SINGLE-OP-ASSISTED");
    log->CabrilloString();
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);

    // CW was written at the end of the line, but RTTY is not: the line now ends right after the
    // power.
    log->SetModeCategory(QStringLiteral("RTTY"));
    EXPECT_TRUE(log->CabrilloString().startsWith(QStringLiteral("CATEGORY: SINGLE-OP-ASSISTED ALL HIGH\r\n")));
}

// All categories are filled, so the empty result comes from version 1.0 alone.
TEST_F(ContestInstanceTest, OtherVersionsWriteNoBlock) {
    UseContest(QStringLiteral("OLDTEST"), QStringLiteral("1.0"));
    FillCategories();
    EXPECT_EQ(log->CabrilloString(), QString());
}

// A piece holds up to 71 characters and breaks after a blank where there is one, the blank staying
// with the earlier piece. So 200 x's give 71 + 71 + 58, while 60 a's, a blank and 20 b's (81 in
// all) give 61 + 20. With 70 a's the blank is the 71st character and still fits; with 71 a's it
// would start a new piece and is dropped.
TEST_F(ContestInstanceTest, SoapboxWrapsAt71Characters) {
    struct Case {
        QString soapbox;
        QStringList pieces;
    } cases[] = {
        {QString(200, QLatin1Char('x')), {QString(71, 'x'), QString(71, 'x'), QString(58, 'x')}},
        {QStringLiteral("123456789"), {QStringLiteral("123456789")}},
        {QString(60, 'a') + QStringLiteral(" ") + QString(20, 'b'), {QString(60, 'a') + ' ', QString(20, 'b')}},
        {QString(70, 'a') + QStringLiteral(" "), {QString(70, 'a') + ' '}},
        {QString(71, 'a') + QStringLiteral(" "), {QString(71, 'a')}},  // a lone blank left ends it
        {QString(), {}},
    };
    for (const Case& k : cases) {
        log->SetSoapbox(k.soapbox);
        QString expected;
        for (const QString& p : k.pieces) expected += QStringLiteral("SOAPBOX: ") + p + QStringLiteral("\r\n");
        EXPECT_EQ(log->SoapboxLines(), expected) << k.soapbox.size();
    }
}

// Under 2.0 the operator text settles one, two or multi: MULTI-ONE with transmitter TWO is still a
// multi-one. Under 3.0 the operator says MULTI-OP and the transmitter settles the rest, with
// UNLIMITED counting as multi-multi. The last row shows that case matters: "multi-op" is no
// multi-operator entry.
TEST_F(ContestInstanceTest, CategoryTestsFollowTheCabrilloVersion) {
    struct Case {
        const char* version;
        const char* op;
        const char* transmitter;
        const char* assisted;
        const char* station;
        bool multiOp, one, two, multi, assistedSo, rover;
    } cases[] = {
        {"2.0", "MULTI-ONE", "TWO", "", "", true, true, false, false, false, false},
        {"2.0", "MULTI-TWO", "ONE", "", "", true, false, true, false, false, false},
        {"2.0", "MULTI-MULTI", "", "", "", true, false, false, true, false, false},
        {"2.0", "SINGLE-OP-ASSISTED", "", "ASSISTED", "", false, false, false, false, true, false},
        {"2.0", "ROVER", "", "", "ROVER", false, false, false, false, false, true},
        {"3.0", "MULTI-OP", "ONE", "ASSISTED", "FIXED", true, true, false, false, false, false},
        {"3.0", "MULTI-OP", "TWO", "", "", true, false, true, false, false, false},
        {"3.0", "MULTI-OP", "UNLIMITED", "", "", true, false, false, true, false, false},
        {"3.0", "SINGLE-OP", "ONE", "ASSISTED", "EXPEDITION", false, false, false, false, true, true},
        {"3.0", "SINGLE-OP", "ONE", "NON-ASSISTED", "MOBILE", false, false, false, false, false, true},
        {"3.0", "multi-op", "ONE", "", "", false, false, false, false, false, false},
    };
    for (const Case& k : cases) {
        contest->SetCabrilloVersion(QLatin1String(k.version));
        // One log serves all rows, so all four categories are set anew, empty ones included;
        // otherwise a value from the row before would leak into the next.
        log->SetOperatorCategory(QLatin1String(k.op));
        log->SetTransmitterCategory(QLatin1String(k.transmitter));
        log->SetAssistedCategory(QLatin1String(k.assisted));
        log->SetStationCategory(QLatin1String(k.station));
        const std::string what = std::string(k.version) + " " + k.op + " " + k.transmitter;
        EXPECT_EQ(log->IsMultiOp(), k.multiOp) << what;
        // Single operator is simply "not multi", so the ROVER row and the lower-case "multi-op"
        // row count as single operator too.
        EXPECT_EQ(log->IsSingleOp(), !k.multiOp) << what;
        EXPECT_EQ(log->IsMultiOne(), k.one) << what;
        EXPECT_EQ(log->IsMultiTwo(), k.two) << what;
        EXPECT_EQ(log->IsMultiMulti(), k.multi) << what;
        EXPECT_EQ(log->IsMultiOneOrTwo(), k.one || k.two) << what;
        EXPECT_EQ(log->IsMultiMultiOrMultiTwo(), k.multi || k.two) << what;
        EXPECT_EQ(log->IsSingleOpAssisted(), k.assistedSo) << what;
        EXPECT_EQ(log->IsRoverMode(), k.rover) << what;
    }
}

// The answer needs both the right contest name and a multi-operator entry with transmitter ONE.
// CQWPXCW fails on the name with unchanged categories; the name is then put back so that the last
// check can fail on transmitter TWO alone.
TEST_F(ContestInstanceTest, CqwwMultiSingleOnlyInContestsWithoutOwnRules) {
    contest->SetCabrilloVersion(QStringLiteral("3.0"));
    log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
    log->SetTransmitterCategory(QStringLiteral("ONE"));
    contest->Setname(QStringLiteral("CQWWCW"));
    EXPECT_TRUE(log->IsCQWWMS());
    contest->Setname(QStringLiteral("CQWPXCW"));
    EXPECT_FALSE(log->IsCQWWMS());
    contest->Setname(QStringLiteral("CQWWCW"));
    log->SetTransmitterCategory(QStringLiteral("TWO"));
    EXPECT_FALSE(log->IsCQWWMS());
}

TEST_F(ContestInstanceTest, RowRoundTripStoresBlanksForEmptyTexts) {
    ContestInstance a;
    a.SetContestNR(9);
    a.SetContestName(QStringLiteral("QSOPARTY"));
    a.SetStartDate(QDateTime::fromString(QStringLiteral("2024-05-04T16:00:00Z"), Qt::ISODate));
    a.SetOperatorCategory(QStringLiteral("SINGLE-OP"));
    a.SetSubType(QStringLiteral("OH"));
    a.SetClaimedScore(4321);
    a.SetSoapbox(QStringLiteral("line 1\r\nline 2"));
    auto rs = db->OpenRecordset(QStringLiteral("select * from ContestInstance"));
    rs.AddNew();
    // ToRow also stores the row that AddNew began: the queries below find it without a further
    // call on the recordset.
    a.ToRow(&rs);
    a.ToRow(nullptr);  // no recordset: nothing happens

    // Unset texts are not stored alike: the overlay category and the sent exchange become one
    // blank, while Operators reads back empty.
    EXPECT_EQ(db->Scalar(QStringLiteral("select OverlayCategory from ContestInstance where ContestNR = 9")).toString(),
              " ");
    EXPECT_EQ(db->Scalar(QStringLiteral("select SentExchange from ContestInstance where ContestNR = 9")).toString(),
              " ");
    EXPECT_EQ(db->Scalar(QStringLiteral("select Operators from ContestInstance where ContestNR = 9")).toString(),
              "");

    ContestInstance b;
    // The value is set before loading so that a kept field can be told from one overwritten with
    // an empty text.
    b.SetPowerCategory(QStringLiteral("LOW"));
    auto read = db->OpenRecordset(QStringLiteral("select * from ContestInstance where ContestNR = 9"));
    db->Execute(QStringLiteral("update ContestInstance set PowerCategory = NULL where ContestNR = 9"));
    // The recordset was opened before the update, so it must be queried again to see the Null.
    read.Requery();
    b.FromRow(read);
    EXPECT_EQ(b.ContestNR(), 9);
    EXPECT_EQ(b.ContestName(), "QSOPARTY");
    EXPECT_EQ(b.StartDate(), a.StartDate());
    EXPECT_EQ(b.SubType(), "OH");
    EXPECT_EQ(b.OperatorCategory(), "SINGLE-OP");
    EXPECT_EQ(b.PowerCategory(), "LOW");  // a Null column keeps the field
    EXPECT_EQ(b.ClaimedScore(), 4321);
    EXPECT_EQ(b.Soapbox(), a.Soapbox());

    // Only the QSO party and the EA contests keep a SubType.
    db->Execute(QStringLiteral("update ContestInstance set ContestName = 'CQWWCW' where ContestNR = 9"));
    // The row still holds OH; FromRow clears the field because of the contest name, even though b
    // held OH from the load before.
    read.Requery();
    b.FromRow(read);
    EXPECT_EQ(b.SubType(), QString());

    // An empty recordset changes nothing.
    auto none = db->OpenRecordset(QStringLiteral("select * from ContestInstance where ContestNR = 99"));
    b.FromRow(none);
    EXPECT_EQ(b.ContestNR(), 9);
}

// German writes a decimal comma, so 1234.5 would come out as 1234,5 if the score followed the
// locale. The value 2.5e9 lies beyond a signed 32-bit integer and must appear with all its digits,
// without exponent or grouping.
TEST_F(ContestInstanceTest, ClaimedScoreHasNoDecimalsWhenWholeAndAPointOtherwise) {
    TestSupport::LocaleGuard german(TestSupport::German());
    UseContest(QStringLiteral("CQWWCW"), QStringLiteral("3.0"));
    log->SetClaimedScore(2.5e9);
    EXPECT_TRUE(log->CabrilloString().contains(QLatin1String("CLAIMED-SCORE: 2500000000\r\n")));
    log->SetClaimedScore(1234.5);
    EXPECT_TRUE(log->CabrilloString().contains(QLatin1String("CLAIMED-SCORE: 1234.5\r\n")));
}

// All three contacts have the same call, so log 3 counting 2 shows that repeated calls are
// counted. The running minute gives the rows different times, 10:01 to 10:03. A number without
// contacts gives 0.
TEST_F(ContestInstanceTest, CountsOnlyItsOwnContacts) {
    int minute = 0;
    for (int nr : {3, 3, 4}) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, ContestNR) values (?, 'K1ABC', ?)"),
                    {QStringLiteral("2024-11-23 10:%1:00").arg(++minute, 2, 10, QLatin1Char('0')), nr});
    }
    log->SetContestNR(3);
    EXPECT_EQ(log->NumContacts(), 2);
    log->SetContestNR(5);
    EXPECT_EQ(log->NumContacts(), 0);
}
