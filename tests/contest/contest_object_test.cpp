/*
 * Checks the contest object: loading from a row, making and consulting its rules object, and
 * answers drawn from its name, the current log and the station's radio. A factory installed for
 * each test hands the contest a scripted rules object and keeps a pointer to the same object, so a
 * test can change what the rules answer while the contest uses them. That pointer is null until
 * the contest first asks for rules, which is why several tests call contestobj() before touching
 * it. The last tests also go through program-wide state such as the mode settings and the contest
 * start hook.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "contest/contest.h"
#include "contest/log_items.h"
#include "logdb/shared_routines.h"
#include "radio/radio_interface.h"
#include "tests/contest/contest_fixture.h"

using namespace ContestTest;

namespace {

// Rules that answer what the tests set, and count their Initialize calls.
class ScriptedRules : public ContestRulesBase {
public:
    // The error text is one the contest would not produce itself, so seeing it proves that the
    // question reached the rules.
    QString adifName, qsoError = QStringLiteral("rules were asked"), keys;
    bool workable = true;
    bool failPoints = false;
    bool rstEntry = false;
    int initializeCalls = 0;
    bool showMyCountry = false;

    // The count tells the two ways of getting rules apart: loading a row initialises them, making
    // them on demand does not.
    void RegisterContests(ContestPlugInAPI&) override { ++initializeCalls; }
    QString SectionADIFName() override { return adifName; }
    QString QsoErrorString(Contact&) override { return qsoError; }
    bool IsWorkable(ContactFields&) override { return workable; }
    QString CreateKeysSQLString(Contact&) override { return keys; }
    bool IsShowMyCountryStations() override { return showMyCountry; }
    int ComputePoints(Contact&) override {
        // Stands for rules that cannot score a contact; the contest has to catch this and not pass
        // it on.
        if (failPoints) throw std::runtime_error("no zone");
        return 3;
    }
    void EntryWindowInfo(LogItems& items) override {
        items.Add(LogItemCode::RCVText, 600);
        // The sent report among the entry fields is what makes the contest an RST contest, so this
        // flag switches IsRSTContest.
        if (rstEntry) items.Add(LogItemCode::SNTText, 600);
    }
};

class ContestObjectTest : public ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        // The factory captures this test object, so it must not outlive it; the base TearDown
        // clears it. Each call replaces rules, so the pointer follows the newest object made.
        Contest::SetFactory([this](const QString& name) {
            lastFactoryName = name;
            rules = std::make_shared<ScriptedRules>();
            return rules;
        });
    }
    std::shared_ptr<ScriptedRules> rules;
    QString lastFactoryName;
};

}  // namespace

TEST_F(ContestObjectTest, FromRowReadsTheRowAndInitialisesNewRules) {
    // Any row of that name is removed first, so the load can find only the one inserted here.
    db->Execute(QStringLiteral("delete from Contest where Name = 'TESTA'"));
    db->Execute(QStringLiteral("insert into Contest (Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, "
                               "Multiplier2Name, Multiplier3Name, Period, PointsPerContact, CWMessages) values "
                               "('TESTA', 'Test A', 'TEST-A', 'Both', 3, 'CountryPrefix', 'ZN', 'N/A', 2, 3, 'a.mc')"));
    LoadContest(QStringLiteral("TESTA"));
    EXPECT_EQ(lastFactoryName, "TESTA");
    EXPECT_EQ(contest->name(), "TESTA");
    EXPECT_EQ(contest->DisplayName(), "Test A");
    EXPECT_EQ(contest->CabrilloName(), "TEST-A");
    EXPECT_EQ(contest->Mode(), "Both");
    EXPECT_TRUE(contest->IsEachBandMode());
    EXPECT_EQ(contest->Period(), 2);
    EXPECT_EQ(contest->PointsPerContact(), 3);
    EXPECT_EQ(contest->MasterDTA(), "Master.DTA");  // Null column
    EXPECT_EQ(contest->CabrilloVersion(), QString());
    EXPECT_EQ(contest->CWMessagesOrDefault(), "a.mc");
    // CWMessages was given in the row and is used as it is; no SSB file was given, so the default
    // one is answered.
    EXPECT_TRUE(contest->SSBMessagesOrDefault().endsWith(QStringLiteral("/SSB Default Messages.mc")));
    EXPECT_EQ(contest->CabrilloString(), "CONTEST: TEST-A\r\n");
    EXPECT_EQ(rules->initializeCalls, 1);
    EXPECT_FALSE(contest->IsShowMyCountryStations());
    EXPECT_EQ(contest->contestobj(), rules);

    // A second load keeps the logger-state object and replaces the rules.
    const auto api = contest->ContestPlugInAPI();
    // Holding the first rules keeps them alive, so the new object can't be placed at the same
    // address and the inequality below is meaningful.
    const auto firstRules = rules;
    LoadContest(QStringLiteral("TESTA"));
    EXPECT_EQ(contest->ContestPlugInAPI(), api);
    EXPECT_NE(contest->contestobj(), firstRules);
    EXPECT_EQ(rules->LoggerAPI(), api);
}

TEST_F(ContestObjectTest, RulesAreMadeOnDemandWithoutInitialize) {
    contest->Setname(QStringLiteral("CQWWCW"));
    // The macro takes its arguments by reference, so rules is compared after contestobj() has run
    // the factory and filled it.
    EXPECT_EQ(contest->contestobj(), rules);
    EXPECT_EQ(lastFactoryName, "CQWWCW");
    EXPECT_EQ(rules->initializeCalls, 0);
    EXPECT_EQ(rules->LoggerAPI(), nullptr);
}

// Side 1 is the station's left contact. The question mark is caught before the rules are asked;
// with a plain call the answer is the rules' own text.
TEST_F(ContestObjectTest, QsoErrorStringRefusesAQuestionMarkWithoutAskingTheRules) {
    auto c = std::make_shared<Contact>();
    station->SetLeftContact(c);
    c->SetCallSign(QStringLiteral("K1?BC"));
    EXPECT_EQ(contest->QsoErrorString(1), "Call has a '?' in it");
    c->SetCallSign(QStringLiteral("K1ABC"));
    EXPECT_EQ(contest->QsoErrorString(1), "rules were asked");
}

// The scripted rules call everything workable at first, so the refusal of K1XYZ comes from the
// contest comparing it with the station's call. For another call the rules decide, as the change
// to workable shows.
TEST_F(ContestObjectTest, OwnCallIsNeverWorkable) {
    station->SetMyCall(QStringLiteral("K1XYZ"));
    FakeFields own(QStringLiteral("K1XYZ")), other(QStringLiteral("K1ABC"));
    EXPECT_FALSE(contest->IsWorkable(own));
    EXPECT_TRUE(contest->IsWorkable(other));
    contest->contestobj();
    rules->workable = false;
    EXPECT_FALSE(contest->IsWorkable(other));
}

TEST_F(ContestObjectTest, FailingPointsScoreZeroAndAreLogged) {
    // A log left by an earlier run could already hold the text searched for below.
    QFile::remove(QStringLiteral("ErrorLog.txt"));
    Contact c;
    contest->contestobj();
    EXPECT_EQ(contest->ComputePoints(c), 3);
    rules->failPoints = true;
    // The exception ends inside ComputePoints: the contact scores 0 and the method's name goes to
    // the error log.
    EXPECT_EQ(contest->ComputePoints(c), 0);
    QFile f(QStringLiteral("ErrorLog.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("(ComputePoints)"));
}

// An empty answer from the rules selects ARRL_SECT; a given name is only turned to upper case,
// State becoming STATE.
TEST_F(ContestObjectTest, SectionAdifNameIsUpperCaseWithArrlSectionAsDefault) {
    contest->contestobj();
    EXPECT_EQ(contest->SectionADIFName(), "ARRL_SECT");
    rules->adifName = QStringLiteral("State");
    EXPECT_EQ(contest->SectionADIFName(), "STATE");
}

// The contest asks the rules for their entry fields and looks for the sent report among them. With
// the flag on there are two items, received and sent, hence the count of 2.
TEST_F(ContestObjectTest, RstContestWhenTheEntryFieldsHoldTheSentReport) {
    contest->contestobj();
    EXPECT_FALSE(contest->IsRSTContest());
    rules->rstEntry = true;
    EXPECT_TRUE(contest->IsRSTContest());
    EXPECT_EQ(contest->EntryWindowInfo().Count(), 2);
}

// The names mark the edges of the tests. DX must match whole and in upper case, so VHFDX and dx
// fail. EUHFC contains UHF but is not a VHF/UHF contest here. RRTCT is both an RR contest and,
// like WRTC, one where checking is not allowed.
TEST_F(ContestObjectTest, NameTests) {
    struct Case {
        const char* name;
        bool dx, cqwwrtty, wae, ss, rr, vhfUhf, check;
    } cases[] = {
        {"DX", true, false, false, false, false, false, true},
        {"CQWWRTTY", false, true, false, false, false, false, true},
        {"WAECW", false, false, true, false, false, false, true},
        {"SSCW", false, false, false, true, false, false, true},
        {"RRCW", false, false, false, false, true, false, true},
        {"VHFDX", false, false, false, false, false, true, true},
        {"ARRLUHFAUG", false, false, false, false, false, true, true},
        {"EUHFC", false, false, false, false, false, false, true},
        {"WRTC", false, false, false, false, false, false, false},
        {"RRTCT", false, false, false, false, true, false, false},
        {"dx", false, false, false, false, false, false, true},
    };
    for (const Case& k : cases) {
        contest->Setname(QLatin1String(k.name));
        EXPECT_EQ(contest->IsDX(), k.dx) << k.name;
        EXPECT_EQ(contest->IsCQWWRTTY(), k.cqwwrtty) << k.name;
        EXPECT_EQ(contest->IsWAE(), k.wae) << k.name;
        EXPECT_EQ(contest->IsARRLSS(), k.ss) << k.name;
        EXPECT_EQ(contest->IsARRLRR(), k.rr) << k.name;
        EXPECT_EQ(contest->IsVhfUhf(), k.vhfUhf) << k.name;
        EXPECT_EQ(contest->IsCheckAllowed(), k.check) << k.name;
    }
}

// For SSB the sideband follows the active radio's VFO A, in kHz: 7050 gives LSB and 14200 gives
// USB. MIXED names no single mode, so the answer is empty. The contest DX gives an empty answer
// even with the log set to CW.
TEST_F(ContestObjectTest, ContactModeFollowsTheLogsModeCategory) {
    auto radio = std::make_shared<RadioInterface>(1);
    station->SetActiveRadio(radio);
    contest->Setname(QStringLiteral("CQWWSSB"));
    log->SetModeCategory(QStringLiteral("SSB"));
    radio->SetVFOAFrequency(7050);
    EXPECT_EQ(contest->ContactMode(), "LSB");
    radio->SetVFOAFrequency(14200);
    EXPECT_EQ(contest->ContactMode(), "USB");
    log->SetModeCategory(QStringLiteral("CW"));
    EXPECT_EQ(contest->ContactMode(), "CW");
    log->SetModeCategory(QStringLiteral("MIXED"));
    EXPECT_EQ(contest->ContactMode(), QString());
    log->SetModeCategory(QStringLiteral("CW"));
    contest->Setname(QStringLiteral("DX"));
    EXPECT_EQ(contest->ContactMode(), QString());
}

// The names come out in upper case and in slot order. "n/a" is skipped in either case, so an
// unused second slot leaves no gap between the first and third.
TEST_F(ContestObjectTest, MultNamesSkipUnusedKinds) {
    contest->SetMultiplier1Name(QStringLiteral("CountryPrefix"));
    contest->SetMultiplier2Name(QStringLiteral("n/a"));
    contest->SetMultiplier3Name(QStringLiteral("N/A"));
    EXPECT_EQ(contest->MultNames(), QStringList{QStringLiteral("COUNTRYPREFIX")});
    contest->SetMultiplier3Name(QStringLiteral("Sect"));
    EXPECT_EQ(contest->MultNames(), (QStringList{QStringLiteral("COUNTRYPREFIX"), QStringLiteral("SECT")}));
}

TEST_F(ContestObjectTest, DescriptionAndLogFilter) {
    contest->SetDisplayName(QStringLiteral("CQ WW CW"));
    const QDateTime d = QDateTime::fromString(QStringLiteral("2024-11-24T12:00:00Z"), Qt::ISODate);
    // Both times are midnights, and the first is the day before the given date: 24 November 12:00
    // gives a start of 23 November 0000Z.
    EXPECT_EQ(contest->Description(d, 1234), "CQ WW CW - 2024-11-23 0000Z to 2024-11-24 0000Z - 1234 QSOs");
    log->SetContestNR(7);
    // The blanks at both ends let the condition be joined to other SQL text.
    EXPECT_EQ(contest->SQLWhereString(), " ContestNR = 7 ");
}

// The state party in the log's SubType takes precedence: OH answers 3.0 although the row says 2.0.
// XX is no known party, so the row's version stands.
TEST_F(ContestObjectTest, QsoPartyTakesTheCabrilloVersionOfItsStateParty) {
    UseContest(QStringLiteral("QSOPARTY"), QStringLiteral("2.0"));
    log->SetSubType(QStringLiteral("OH"));
    EXPECT_EQ(contest->CabrilloVersion(), "3.0");
    log->SetSubType(QStringLiteral("XX"));
    EXPECT_EQ(contest->CabrilloVersion(), "2.0");
}

// Codes from 1000 up name groups of bands: 1000 leaves out index 5, which 1001 admits, and 1003
// takes 11 but not 10. A small code such as 13 means just the band with that index. Index 0 is no
// band and doesn't count.
TEST_F(ContestObjectTest, MultiplierBands) {
    struct Case {
        int code;
        int bandIndex;
        bool counts;
    } cases[] = {
        {1000, 1, true},  {1000, 2, true},  {1000, 5, false}, {1000, 10, true}, {1000, 11, false},
        {1001, 5, true},  {1001, 10, true}, {1001, 11, false}, {1002, 11, true}, {1002, 12, false},
        {1002, 13, true}, {1002, 9, false}, {1003, 10, false}, {1003, 11, true}, {1003, 26, true},
        {1000, 0, false}, {1001, 0, false}, {13, 13, true},   {13, 11, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Contest::IsOnMultiplierBand(k.bandIndex, k.code), k.counts) << k.code << " " << k.bandIndex;
    contest->contestobj();
    // The member takes a frequency in kHz instead of an index: 3505 is on 80 m, 10105 on 30 m.
    EXPECT_TRUE(contest->IsMultiplierBand(3505));
    EXPECT_FALSE(contest->IsMultiplierBand(10105));
}

TEST_F(ContestObjectTest, LoadingTheCurrentContestReadsContestAndLogRows) {
    db->Execute(QStringLiteral("insert into Contest (Name, DisplayName, CabrilloName, Mode, DupeType, CabrilloVersion) "
                               "values ('TESTB', 'Test B', 'TEST-B', 'SSB', 2, '3.0')"));
    db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, ModeCategory, ContestNR) "
                               "values ('TESTB', '2024-11-24 10:00:00', 'SSB', 12)"));
    // The name is found regardless of case. Both rows are read into the objects the station
    // already holds, so pointers to the current contest and log stay valid.
    ContestFramework::LoadCurrentContest(QStringLiteral("testb"), 12);
    EXPECT_EQ(station->CurrentContest(), contest);
    EXPECT_EQ(contest->name(), "TESTB");
    EXPECT_EQ(contest->CabrilloVersion(), "3.0");
    EXPECT_EQ(log->ContestNR(), 12);
    EXPECT_EQ(log->ModeCategory(), "SSB");
    EXPECT_EQ(TovoLoggerCommon::CurrentContestModeSettings(), contest.get());
    EXPECT_EQ(TovoLoggerCommon::CurrentContestModeSettings()->ModeCategory(), "SSB");
    ASSERT_TRUE(DBInterface::gCurrentContestStartHook);
    // The hook applies the same rule as Description: a stored start of 24 November 10:00 becomes
    // 23 November 0000Z.
    EXPECT_EQ(DBInterface::gCurrentContestStartHook(),
              QDateTime::fromString(QStringLiteral("2024-11-23T00:00:00Z"), Qt::ISODate));
    // The hook is global and would otherwise stay set for later tests.
    DBInterface::gCurrentContestStartHook = {};

    // A name with an apostrophe is a value, not SQL.
    EXPECT_ANY_THROW(ContestFramework::LoadCurrentContest(QStringLiteral("X' or '1'='1"), 12));
}

TEST_F(ContestObjectTest, SetModePutsTheRadioInTheContestsMode) {
    Mode mode;
    mode.SetLogModeRule(2);
    // gMode points to a local object, so it is set back to null before the test returns.
    gMode = &mode;
    TovoLoggerCommon::SetContestModeSettings(contest.get());
    auto radio = std::make_shared<RadioInterface>(1);
    station->Setleftradio(radio);
    station->SetActiveRadio(radio);
    contest->Setname(QStringLiteral("CQWWCW"));
    log->SetModeCategory(QStringLiteral("CW"));
    // Starting from another mode makes the change to CW visible.
    radio->SetMode(QStringLiteral("USB"));
    contest->SetMode(14025, 1);
    EXPECT_EQ(radio->Mode(), "CW");
    gMode = nullptr;
}

// A condition of one blank counts as none and becomes empty, so a caller can test for emptiness. A
// real condition passes unchanged, keeping its leading blank.
TEST_F(ContestObjectTest, KeyConditionOfALoneBlankIsNone) {
    station->SetRightContact(std::make_shared<Contact>());
    contest->contestobj();
    rules->keys = QStringLiteral(" ");
    EXPECT_EQ(contest->CreateKeysSQLString(), QString());
    rules->keys = QStringLiteral(" and key <> 'HI'");
    EXPECT_EQ(contest->CreateKeysSQLString(), " and key <> 'HI'");
}
