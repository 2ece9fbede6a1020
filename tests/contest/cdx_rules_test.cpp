// General logging: points, multipliers, checks and the answers of each family.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtMath>

#include "contests/contest_factory.h"
#include "contests/dx/c_dx.h"
#include "core/grid_square.h"
#include "tests/contest/contest_fixture.h"

namespace {

// Checks the rules that general logging applies per contest family: points, multiplier conditions,
// contact checks, satellite names, score answers and the contest weekend. Each test loads a
// contest by name, gets its CDx and passes it contacts built by Qso. The answers also depend on
// shared state, namely the station's country and grid and the log's mode category and sent
// exchange, which some tests change halfway. Some rule calls write back to the contact as well, so
// several checks look at the contact after the call.
class CDxTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        SetupContests::InstallHooks();
        SetupContests::InitializeContestPlugIn(*SetupContests::CreateGeneralLoggingContest());
        auto own = std::make_shared<Country>();
        own->SetCountryPrefix("G");
        station->SetMyCountry(own);
        station->SetMyCall("G4ABC");
        station->SetGridSquare("IO91WM");
        log->SetModeCategory("MIXED");
        log->SetSentExchange("599 001");
    }
    // The hook is static and outlives the fixture, so it is reset together with the contest hooks.
    void TearDown() override {
        CDx::gStartDupePeriodsIfUnset = nullptr;
        SetupContests::RemoveHooks();
        ContestStateTest::TearDown();
    }

    // Loads the contest as the operator's choice does and returns its rules.
    CDx& Use(const QString& name) {
        LoadContest(name);
        auto* rules = dynamic_cast<CDx*>(contest->contestobj().get());
        EXPECT_NE(rules, nullptr) << name.toStdString();
        return *rules;
    }
    // The name of a contest that general logging serves without a family of its own.
    CDx& UseUnknown(const QString& name) {
        UseContest(name, "2.0");
        return *dynamic_cast<CDx*>(contest->contestobj().get());
    }

    // Sets the prefix on the contact and, if there is one, on its country object, so that both
    // agree. The mode is CW, which the DX multiplier condition quotes.
    static std::unique_ptr<Contact> Qso(const QString& call, const QString& countryPrefix = "DL") {
        auto c = std::make_unique<Contact>();
        c->SetCallSign(call);
        c->SetCountryPrefix(countryPrefix);
        if (c->CountryObject()) c->CountryObject()->SetCountryPrefix(countryPrefix);
        c->SetMode("CW");
        return c;
    }
};

TEST_F(CDxTest, PointsOfEachFamily) {
    auto afs = Qso("DL1AA");
    EXPECT_EQ(Use("RSGBAFS-C").ComputePoints(*afs), 10);
    EXPECT_EQ(Use("DX").ComputePoints(*afs), 1);
    EXPECT_EQ(UseUnknown("DELETEDQS").ComputePoints(*afs), 1);

    struct Club {
        QString kind;
        int points;
    };
    CDx& club = Use("RSGBCLUB");
    // An empty kind scores like N, 3 points. The club name is put into capitals just for C and M,
    // the two kinds that score more than 3.
    for (const Club& c : {Club{"C", 28}, Club{"M", 8}, Club{"N", 3}, Club{"", 3}}) {
        auto q = Qso("G3XYZ", "G");
        q->SetExchange1(c.kind);
        q->SetMiscText("dorking arc");
        EXPECT_EQ(club.ComputePoints(*q), c.points) << c.kind.toStdString();
        EXPECT_EQ(q->MiscText(), c.points > 3 ? "DORKING ARC" : "dorking arc");
    }
    // Must follow the loop, since it changes the station's own country. With the station in DL, a
    // G contact that scored 28 for C now scores 0.
    station->MyCountry()->SetCountryPrefix("DL");
    auto q = Qso("G3XYZ", "G");
    q->SetExchange1("C");
    EXPECT_EQ(club.ComputePoints(*q), 0);
}

TEST_F(CDxTest, VhfPointsAreTheDistanceRoundedUpAndTheBearingIsNoted) {
    CDx& vhf = Use("VHFDX");
    auto same = Qso("G4XYZ", "G");
    same->SetGridSquare("IO91WM");
    EXPECT_EQ(vhf.ComputePoints(*same), 2);  // 1 km, and a half rounds to the even 2
    EXPECT_EQ(same->MiscText(), "000");

    auto far = Qso("F6ABC", "F");
    far->SetGridSquare("JN18EU");
    // The expected points come from the contact's own distance function, so this checks the
    // rounding and not the distance formula. The assertion below stops the test if the locators
    // give no real distance.
    const double km = far->KMDistance("IO91WM");
    ASSERT_GT(km, 100);
    // A fraction of a kilometre or a degree counts as a whole one (123.4 km gives 124).
    EXPECT_EQ(vhf.ComputePoints(*far), qCeil(km));
    // The bearing is written with at least three digits: 7.2 degrees would be noted as "008".
    EXPECT_EQ(far->MiscText(), QString("%1").arg(qCeil(TovoLoggerCommon::GridBearing("IO91WM", "JN18EU")), 3, 10,
                                                 QChar('0')));
    // A 4-character grid scores its distance but notes no bearing.
    auto square = Qso("F6ABC", "F");
    square->SetGridSquare("JN18");
    // A marker text, to show that scoring leaves the field alone when there is no bearing to note.
    square->SetMiscText("x");
    EXPECT_GT(Use("VHFSERIAL").ComputePoints(*square), 100);
    EXPECT_EQ(square->MiscText(), "x");
}

TEST_F(CDxTest, MultiplierConditionsQuoteTheContactsValues) {
    auto q = Qso("EI5XX", "O'X");
    // The quote in the prefix is doubled; a single one would end the SQL string early.
    EXPECT_EQ(Use("DX").MultSqlString(*q), "CountryPrefix = 'O''X' and mode = 'CW'");
    // These families return the word EXIT in place of a condition, so a caller must test for it
    // before building SQL.
    EXPECT_EQ(Use("RSGBAFS-S").MultSqlString(*q), "EXIT");
    EXPECT_EQ(Use("RSGBCLUB").MultSqlString(*q), "EXIT");

    CDx& mini = Use("MINITESTCW");
    // G4ABC has letters after its digit, so the whole call is used and "old" is ignored. G4 has
    // none, so the condition falls back to the contact's MiscText.
    auto withSuffix = Qso("G4ABC");
    withSuffix->SetMiscText("old");
    EXPECT_EQ(mini.MultSqlString(*withSuffix), "MiscText = 'G4ABC'");
    auto noSuffix = Qso("G4");
    noSuffix->SetMiscText("it's");
    const QString condition = mini.MultSqlString(*noSuffix);
    EXPECT_EQ(condition, "MiscText = 'it''s'");
    // The condition is valid SQL over the log.
    EXPECT_NO_THROW(db->Scalar("select count(*) from ZUZOR where " + condition));
}

TEST_F(CDxTest, ContactChecks) {
    struct Case {
        QString contest, exchange1, misc, grid, error;
    };
    // An empty error means the contact is accepted. " C " counts as C despite the blanks and then
    // fails for want of a club name, while N needs none. The grid's length picks the message:
    // "IO9" and "ZZ99" get the four-character range, "IO91ZZ" the six-character one. VHFDX accepts
    // lower case and an empty grid, and DX does not check the grid at all.
    const Case cases[] = {
        {"RSGBCLUB", "X", "", "", "Must be C, M or N  (CLUB, MEMBER or NONE)"},
        {"RSGBCLUB", " C ", "", "", "Club must be entered"},
        {"RSGBCLUB", "M", "Club", "", ""},
        {"RSGBCLUB", "N", "", "", ""},
        {"DXSATELLIT", "", "", "IO91", "Need Satellite Name"},
        {"DXSATELLIT", "AO-7", "", "IO9", "Grid range is: AA00 - RR99"},
        {"VHFDX", "", "", "ZZ99", "Grid range is: AA00 - RR99"},
        {"VHFSERIAL", "", "", "IO91ZZ", "Grid range is: AA00AA - RR99XX"},
        {"VHFDX", "", "", "io91wm", ""},
        {"VHFDX", "", "", "", ""},
        {"DX", "", "", "ZZ", ""},
    };
    for (const Case& c : cases) {
        auto q = Qso("G3XYZ", "G");
        q->SetExchange1(c.exchange1);
        q->SetMiscText(c.misc);
        q->SetGridSquare(c.grid);
        EXPECT_EQ(Use(c.contest).QsoErrorString(*q), c.error) << c.contest.toStdString() << " " << c.grid.toStdString();
    }
}

TEST_F(CDxTest, SatelliteNameIsRememberedAndOffered) {
    CDx& sat = Use("DXSATELLIT");
    auto q = Qso("W1AW", "K");
    q->SetExchange1("AO-91");
    q->SetGridSquare("FN31");
    EXPECT_EQ(sat.QsoErrorString(*q), "");
    QLineEdit field;
    sat.SpacePressed(*q, false, &field, nullptr, nullptr, nullptr);
    EXPECT_EQ(field.text(), "AO-91");
    field.setText("SO-50");
    // The contact still holds AO-91, so SO-50 can only have come from the field's text.
    sat.SpacePressed(*q, false, &field, nullptr, nullptr, nullptr);
    EXPECT_EQ(sat.LastSatelliteName(), "SO-50");

    QLineEdit other;
    // The same contact leaves the field empty under DX, so filling it in belongs to the satellite
    // family.
    Use("DX").SpacePressed(*q, false, &other, nullptr, nullptr, nullptr);
    EXPECT_EQ(other.text(), "");
}

TEST_F(CDxTest, AnswersByFamily) {
    CDx& dx = Use("DX");
    EXPECT_EQ(dx.Nummults(), 1);
    EXPECT_EQ(dx.ScoreSummaryMultNames(), "Mlt");
    // The points are multiplied by the sum of the multipliers: 10 * (2 + 1 + 0) = 30. The families
    // in the loop below ignore the multipliers and keep 10.
    EXPECT_EQ(dx.ComputeScore(10, 2, 1, 0), 30);
    EXPECT_EQ(dx.SectionADIFName(), "ARRL_SECT");
    EXPECT_EQ(dx.IsMultPer(1), 3);
    // The same rules object answers differently at once, so the mode category is read from the log
    // on each call and not kept from loading.
    log->SetModeCategory("CW");
    EXPECT_EQ(dx.IsMultPer(2), 1);
    auto q = Qso("DL1AA");
    EXPECT_EQ(dx.SentExch(*q), "599 001");

    for (const char* name : {"VHFDX", "RSGBCLUB"}) {
        CDx& rules = Use(name);
        EXPECT_EQ(rules.ComputeScore(10, 2, 1, 0), 10);
        EXPECT_EQ(rules.ScoreSummaryMultNames(), "");
    }
    EXPECT_EQ(Use("RSGBAFS-C").Nummults(), 0);
    EXPECT_EQ(Use("MINITESTCW").SectionADIFName(), "");

    CDx& afs = Use("RSGBAFS-C");
    EXPECT_TRUE(afs.IsWorkable(*Qso("GM3ABC", "GM")));
    // An addition after a slash does not stop the country from matching.
    EXPECT_TRUE(afs.IsWorkable(*Qso("GM3ABC", "GM/s")));
    EXPECT_FALSE(afs.IsWorkable(*Qso("DL1AA", "DL")));
    EXPECT_TRUE(Use("DX").IsWorkable(*Qso("DL1AA", "DL")));
}

TEST_F(CDxTest, ContestWeekendRunsFromSaturdayToMonday) {
    CDx& dx = Use("DX");
    const QDateTime wednesday(QDate(2026, 12, 9), QTime(15, 30), Qt::UTC);
    const QDateTime saturday(QDate(2026, 12, 5), QTime(0, 0), Qt::UTC);
    // The start is midnight UTC of the latest Saturday, four days back from this Wednesday. The
    // end is 48 hours after it, so here it already lies in the past.
    EXPECT_EQ(dx.StartOfContest(wednesday), saturday);
    // A time on the Saturday itself goes back to that day's midnight, not to the week before.
    EXPECT_EQ(dx.StartOfContest(QDateTime(QDate(2026, 12, 5), QTime(18, 0), Qt::UTC)), saturday);
    EXPECT_EQ(dx.EndOfContest(wednesday), QDateTime(QDate(2026, 12, 7), QTime(0, 0), Qt::UTC));
}

}  // namespace
