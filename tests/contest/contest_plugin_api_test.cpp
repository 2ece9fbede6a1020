/*
 * Checks the interface through which contest rules ask about the station, the contest and the log.
 * The API object is created without arguments and finds its answers through the global station,
 * that station's current contest and its current log, so a test changes an answer by changing
 * those objects. Network and run data come from separate global hooks, and the log look-ups from
 * the loaded Log window. The remaining tests cover fixed-width text, look-up and grid checks, and
 * the registration of contests in the log database.
 */
#include <gtest/gtest.h>

#include "contest/contest_plugin_api.h"
#include "core/errors.h"
#include "logdb/country.h"
#include "tests/support/fake_log_window.h"
#include "tests/contest/contest_fixture.h"
#include "core/station_services.h"

using namespace ContestTest;

namespace {

class PlugInApiTest : public ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        auto country = std::make_shared<Country>();
        country->SetCountryPrefix(QStringLiteral("VE"));
        country->SetContinent(QStringLiteral("NA"));
        station->SetMyCountry(country);
        // The call begins with VA3 but the country prefix is VE, so answers taken from the call
        // can be told from those taken from the country.
        station->SetMyCall(QStringLiteral("VA3XYZ"));
        station->SetState(QStringLiteral("ON"));
        station->SetCQZone(4);
        station->SetIARUZone(4);
        station->SetGridSquare(QStringLiteral("fn03"));
        station->SetARRLSection(QStringLiteral("ONS"));
        UseContest(QStringLiteral("RAC"), QStringLiteral("3.0"));
        log->SetSentExchange(QStringLiteral("ON"));
        log->SetPowerCategory(QStringLiteral("LOW"));
        log->SetModeCategory(QStringLiteral("CW"));
        log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
        log->SetTransmitterCategory(QStringLiteral("TWO"));
        log->SetSubType(QStringLiteral("ON"));
    }
    void TearDown() override {
        // Tests may point the manager at a local object, so it is cleared here, which also runs
        // after a failed assertion.
        gMultiOpManager = nullptr;
        ContestPlugInHooks::gRun1Run2Val = {};
        ContestStateTest::TearDown();
    }
    ContestPlugInAPI api;
};

}  // namespace

TEST_F(PlugInApiTest, AnswersFromStationContestAndLog) {
    EXPECT_TRUE(api.IsVE());
    EXPECT_TRUE(api.IsUSVE());
    EXPECT_FALSE(api.IsUS());
    EXPECT_TRUE(api.IsCommonwealth());
    EXPECT_EQ(api.ContestPointsPerContact(), 1);
    EXPECT_EQ(api.ContestSentExch(), "ON");
    EXPECT_EQ(api.MyContinent(), "NA");
    EXPECT_EQ(api.MyCountryPrefix(), "VE");
    EXPECT_EQ(api.ContestName(), "RAC");
    EXPECT_EQ(api.PowerCategory(), "LOW");
    EXPECT_EQ(api.ContestPower(), "LOW");
    // Cut from the call VA3XYZ, whereas MyCountryPrefix above answers VE from the country.
    EXPECT_EQ(api.MyCallArea(), "VA3");
    EXPECT_EQ(api.MyCall(), "VA3XYZ");
    EXPECT_EQ(api.IARUZone(), 4);
    EXPECT_EQ(api.CQZone(), 4);
    EXPECT_EQ(api.MyZone(), "4");
    EXPECT_EQ(api.SubType(), "ON");
    EXPECT_EQ(api.ContestSubType(), "ON");
    EXPECT_TRUE(api.MyStateContest());
    EXPECT_EQ(api.ARRLSection(), "ONS");
    EXPECT_EQ(api.MyState(), "ON");
    // The grid was set as fn03; the API answers in upper case.
    EXPECT_EQ(api.MyGridSquare(), "FN03");
    EXPECT_EQ(api.Mode(), "CW");
    EXPECT_EQ(api.ModeCategory(), "CW");
    EXPECT_EQ(api.OperatorCategory(), "MULTI-OP");
    EXPECT_EQ(api.ContestOperatorCategory(), "MULTI-OP");
    EXPECT_TRUE(api.IsMultiOp());
    // MULTI-OP with transmitter TWO under Cabrillo 3.0 makes this a multi-two entry, so "one or
    // two" holds and the other kinds don't.
    EXPECT_TRUE(api.IsMultiTwo());
    EXPECT_TRUE(api.IsMultiOneOrTwo());
    EXPECT_FALSE(api.IsMultiOne());
    EXPECT_FALSE(api.IsMultiMulti());
    EXPECT_FALSE(api.IsSingleOp());
    EXPECT_FALSE(api.IsRoverMode());
    // The digit is kept and the prefix letters are brought to VE.
    EXPECT_EQ(api.VEBasePrefix(QStringLiteral("VA3")), "VE3");

    FakeFields same, other;
    same.SetCountryPrefix(QStringLiteral("VE"));
    same.SetContinent(QStringLiteral("NA"));
    other.SetCountryPrefix(QStringLiteral("DL"));
    other.SetContinent(QStringLiteral("EU"));
    EXPECT_TRUE(api.IsSameCountry(same));
    EXPECT_TRUE(api.IsSameContinent(same));
    EXPECT_FALSE(api.IsSameCountry(other));
    EXPECT_FALSE(api.IsSameContinent(other));
}

// The call is still VA3XYZ, yet neither test holds, because the prefix VY1 is compared with VE as
// a whole.
TEST_F(PlugInApiTest, OwnCountryPrefixDecidesNotTheCall) {
    station->MyCountry()->SetCountryPrefix(QStringLiteral("VY1"));
    EXPECT_FALSE(api.IsVE());
    EXPECT_FALSE(api.IsUSVE());
}

// The contest keeps its answers about its name: a name loaded anew, set anew or another
// contest made current must answer from its own name.
TEST_F(PlugInApiTest, ContestNameTestsFollowTheCurrentName) {
    // The same text is asked for again after every change of name, so an answer remembered from
    // the earlier name would show up as a wrong result.
    const QString rtty = QStringLiteral("RTTY");
    EXPECT_FALSE(api.ContestNameHas(rtty));
    EXPECT_TRUE(api.ContestNameHas(QStringLiteral("RA")));
    UseContest(QStringLiteral("CQWWRTTY"), QStringLiteral("3.0"));
    EXPECT_TRUE(api.ContestNameHas(rtty));
    EXPECT_FALSE(api.ContestNameHas(QStringLiteral("RA")));
    contest->Setname(QStringLiteral("CQWWCW"));
    EXPECT_FALSE(api.ContestNameHas(rtty));
    auto other = std::make_shared<Contest>();
    other->Setname(QStringLiteral("WAERTTY"));
    station->SetCurrentContest(other);
    EXPECT_TRUE(api.ContestNameHas(rtty));
    // Back on the first contest, now named CQWWCW, the answer must be its own and not the one just
    // given for WAERTTY.
    station->SetCurrentContest(contest);
    EXPECT_FALSE(api.ContestNameHas(rtty));
}

// A missing log or station raises ObjectNotSetError; rules get no empty text that could pass for a
// real answer.
TEST_F(PlugInApiTest, WithoutALogMembersFail) {
    station->SetCurrentContestInstance(nullptr);
    EXPECT_THROW(api.ContestSentExch(), ObjectNotSetError);
    gStation = nullptr;
    EXPECT_THROW(api.MyCall(), ObjectNotSetError);
    gStation = station.get();
}

TEST_F(PlugInApiTest, NetworkAndRunDefaults) {
    EXPECT_EQ(api.MyStationNr(), QString());
    struct : MultiOpServices {
        void SetXmit(bool, const QString&) override {}
        int MyStationNr() const override { return 0; }
    } network;
    gMultiOpManager = &network;
    // A station number of 0 is answered as "0", which keeps it apart from the empty text given
    // when there is no network manager.
    EXPECT_EQ(api.MyStationNr(), "0");
    // Without a hook the run value is 1; an installed hook decides it.
    EXPECT_EQ(api.Run1Run2Val(), 1);
    ContestPlugInHooks::gRun1Run2Val = [] { return 2; };
    EXPECT_EQ(api.Run1Run2Val(), 2);
    // The log look-ups are the loaded Log window's answers.
    TestSupport::FakeLogWindow logWindow;
    EXPECT_EQ(api.LogGetColumn(QStringLiteral("K1ABC"), QStringLiteral("Name")), QString());
    logWindow.column = [](const QString& call, const QString& field) { return call + QLatin1Char('/') + field; };
    EXPECT_EQ(api.LogGetColumn(QStringLiteral("K1ABC"), QStringLiteral("Name")), QStringLiteral("K1ABC/Name"));
    // Even with no last contact supplied, rules get an object with an empty call, not null.
    ASSERT_NE(api.LastContact(), nullptr);
    EXPECT_EQ(api.LastContact()->CallSign(), QString());
}

// StrPad pads or cuts to the width and then adds one blank: K1ABC at width 13 gives 5 + 8 + 1 = 14
// characters. The right-justified form adds no extra blank and, when the text is too long, keeps
// its end: 123456 at width 4 gives 3456.
TEST_F(PlugInApiTest, FixedWidthFields) {
    EXPECT_EQ(ContestPlugInAPI::StrPad(QStringLiteral("K1ABC"), 13), QStringLiteral("K1ABC") + QString(9, ' '));
    EXPECT_EQ(ContestPlugInAPI::StrPad(QStringLiteral("ABCDEFGH"), 4), "ABCD ");
    EXPECT_EQ(ContestPlugInAPI::StrPadRightJustify(QStringLiteral("5"), 3), "  5");
    EXPECT_EQ(ContestPlugInAPI::StrPadRightJustify(QStringLiteral("123456"), 4), "3456");
}

TEST_F(PlugInApiTest, LookupValidationAndGrids) {
    db->Execute(QStringLiteral("insert into Lookup (Type, SubType, Abbreviation, Key) values ('Section', 'X', 'ONS', 'ON')"));
    // The abbreviation is matched regardless of case and the row's Key is returned, not the text
    // typed; an unknown one gives an empty text.
    EXPECT_EQ(api.ValidateViaLookup(QStringLiteral("Section"), QStringLiteral("ons")), "ON");
    EXPECT_EQ(api.ValidateViaLookup(QStringLiteral("Section"), QStringLiteral("XYZ")), QString());
    QString grid = QStringLiteral("fn03ab");
    EXPECT_TRUE(api.IsValidGrid(grid, 6));
    // IsValidGrid changes its argument, so the caller's text is in upper case afterwards.
    EXPECT_EQ(grid, "FN03AB");
    EXPECT_EQ(api.GridErrorString(QStringLiteral("FN03"), 4), QString());
    // The first two letters of a grid run from A to R, so Z is refused.
    EXPECT_NE(api.GridErrorString(QStringLiteral("FZ03"), 4), QString());
}

// The name is stored in upper case and cut to ten characters, DXSatellite becoming DXSATELLIT. The
// second call must find the row under that shortened name and update it; comparing the full name
// would add a second row.
TEST_F(PlugInApiTest, RegistrationWritesOneRowPerName) {
    api.AddChgContest(QStringLiteral("DXSatellite"), QStringLiteral("DX Satellite"), QStringLiteral("DX"),
                      QStringLiteral("Both"), 3, QStringLiteral("CountryPrefix"), QStringLiteral("N/A"),
                      QStringLiteral("N/A"), 32000, 1);
    api.AddChgContest(QStringLiteral("DXSatellite"), QStringLiteral("DX Satellite 2"), QStringLiteral("DX"),
                      QStringLiteral("Both"), 3, QStringLiteral("CountryPrefix"), QStringLiteral("N/A"),
                      QStringLiteral("N/A"), 32000, 1, QStringLiteral("3.0"));
    EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from Contest where Name = 'DXSATELLIT'")).toInt(), 1);
    EXPECT_EQ(db->Scalar(QStringLiteral("select DisplayName || '/' || CabrilloVersion from Contest "
                                        "where Name = 'DXSATELLIT'")).toString(),
              "DX Satellite 2/3.0");
    api.AddChgContest(QStringLiteral("NEWONE"), QStringLiteral("New"), QStringLiteral("NEW"), QStringLiteral("CW"),
                      2, QStringLiteral("N/A"), QStringLiteral("N/A"), QStringLiteral("N/A"), 2, 1);
    // The version was left out of the call, so the row gets 2.0.
    EXPECT_EQ(db->Scalar(QStringLiteral("select CabrilloVersion from Contest where Name = 'NEWONE'")).toString(),
              "2.0");

    // A registration without a log database is skipped, not an error.
    DBInterface::gLogDatabase.reset();
    EXPECT_NO_THROW(api.AddChgContest(QStringLiteral("X"), {}, {}, {}, 1, {}, {}, {}, 1, 1));
    DBInterface::gLogDatabase = db;
}
