// The Sweepstakes, Rookie Roundup, NA Sprint and NA QSO Party rules beside the log: the
// exchange boxes read right to left, the own rookie test, the NS sprints' remembered answer,
// the contest periods and the QSO party's line read back.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/i_contest.h"
#include "contests/regional/c_arrl_rr.h"
#include "contests/regional/c_arrl_ss.h"
#include "contests/regional/c_arrl_sru.h"
#include "contests/regional/c_na_qso.h"
#include "contests/regional/c_na_sprint.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

QDateTime ArrlAt(const char* text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

// The worldwide test countries and a few North American ones the rules name.
class ArrlSprintRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"north_america.dat"});
        station->InitCountry();
        log->SetStartDate(ArrlAt("2026-11-07 21:00"));
    }
    template <class Rules>
    Rules& Load(const QString& name) {
        LoadContest(name);
        auto* rules = dynamic_cast<Rules*>(contest->contestobj().get());
        EXPECT_TRUE(rules);
        return *rules;
    }
    std::shared_ptr<Contact> Worked(const QString& call) { return Make(call, QStringLiteral("21:30"), 7025, QStringLiteral("CW")); }
};

TEST_F(ArrlSprintRulesTest, TheSweepstakesBoxIsReadRightToLeft) {
    for (const char* section : {"CT", "STX", "EMA", "ENY", "GTA"}) AddLookup("SECTION", section, section);
    AddLookup("SECTION", "GH", "GTA");
    SetMe(QStringLiteral("W1AW state=CT"));
    auto& ss = Load<CArrlSs>(QStringLiteral("SSCW"));
    const struct {
        const char* text;
        int nr;
        const char* prec;
        int ck;
        const char* sect;
        const char* call;
    } cases[] = {
        {"12 A 72 CT", 12, "A", 72, "CT", "K1AA"},
        {"12A 72 CT", 12, "A", 72, "CT", "K1AA"},
        // 72 is first the serial, then 12A replaces it; the rightmost two-digit word is the check
        {"12A 72 CT 15", 12, "A", 15, "CT", "K1AA"},
        {"05STX", 0, "", 5, "STX", "K1AA"},
        // a three-character word is tried as a section and left out when it is none
        {"5CT", 0, "", -1, "", "K1AA"},
        {"12345 B 99 EMA", 10000, "B", 99, "EMA", "K1AA"},
        {"99999999999999999999B 99 EMA", 10000, "B", 99, "EMA", "K1AA"},
        // a check of three digits is a serial number
        {"5A 123 CT", 123, "A", -1, "CT", "K1AA"},
        // the call-like word sets the call; a second one further left is ignored
        {"K2BB 7Q K3CC 33 ENY", 7, "Q", 33, "ENY", "K3CC"},
        // an item typed again at the end wins; a precedence outside the six letters is none
        {"7A 33 ENY CT B", 7, "B", 33, "CT", "K1AA"},
        {"7X 33 CT", 7, "", 33, "CT", "K1AA"},
        // the key of the list is stored, not the word typed
        {"7A 33 GH", 7, "A", 33, "GTA", "K1AA"},
        {"7A 33 ZZ", 7, "A", 33, "", "K1AA"},
        {"", 0, "", -1, "", "K1AA"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        auto c = Worked(QStringLiteral("K1AA"));
        ss.ParseExchange(*c, QString::fromLatin1(k.text));
        EXPECT_EQ(c->NR(), k.nr);
        EXPECT_EQ(c->Prec(), QString::fromLatin1(k.prec));
        EXPECT_EQ(c->CK(), k.ck);
        EXPECT_EQ(c->Sect(), QString::fromLatin1(k.sect));
        EXPECT_EQ(c->CallSign(), QString::fromLatin1(k.call));
    }
    // The errors in their order.
    const struct {
        const char* text;
        const char* error;
    } errors[] = {{"A 72 CT", "Missing/Invalid Serial Number"}, {"5 72 CT", "Missing/Invalid Precedence"},
                  {"5A CT", "Missing/Invalid Check"},           {"5A 72 ZZ", "Missing/Invalid Section"},
                  {"5A 72 CT", ""}};
    for (const auto& e : errors) {
        auto c = Worked(QStringLiteral("K1AA"));
        ss.ParseExchange(*c, QString::fromLatin1(e.text));
        EXPECT_EQ(ss.QsoErrorString(*c), QString::fromLatin1(e.error)) << e.text;
    }
}

TEST_F(ArrlSprintRulesTest, TheSweepstakesFrameAndBoxShowTheContact) {
    AddLookup("SECTION", "CT", "CT");
    SetMe(QStringLiteral("W1AW state=CT"));
    auto& ss = Load<CArrlSs>(QStringLiteral("SSCW"));
    auto empty = Worked(QString());
    EXPECT_EQ(ss.FrameText(*empty), "Snt Nr        Nr  Prec  CK  Section");
    auto c = Worked(QStringLiteral("K1AA"));
    ss.ParseExchange(*c, QStringLiteral("5A 7 CT"));
    EXPECT_EQ(c->NR(), 7);
    ss.ParseExchange(*c, QStringLiteral("5A 07 CT"));
    EXPECT_EQ(ss.FrameText(*c), "Snt Nr        5A K1AA 07 CT");
    QLineEdit box;
    ss.UpdateContactInfoFromContact(*c, &box);
    EXPECT_EQ(box.text(), "005A 07 CT");
    // Without a check the caption and the box leave it out.
    ss.ParseExchange(*c, QStringLiteral("5A CT"));
    EXPECT_EQ(ss.FrameText(*c), "Snt Nr        5A K1AA CT");
    ss.UpdateContactInfoFromContact(*c, &box);
    EXPECT_EQ(box.text(), "005A CT");
    // A box that would show only the check 00 is left alone.
    auto zero = Worked(QStringLiteral("K1AA"));
    zero->SetCK(0);
    box.setText(QStringLiteral("kept"));
    ss.UpdateContactInfoFromContact(*zero, &box);
    EXPECT_EQ(box.text(), "kept");
}

TEST_F(ArrlSprintRulesTest, WhoTheSweepstakesMayWorkAndWhen) {
    SetMe(QStringLiteral("W1AW state=CT"));
    auto& ss = Load<CArrlSs>(QStringLiteral("SSCW"));
    for (const char* call : {"K1AA", "VE3AA", "KG4AA", "KP4AA", "KL7AA", "KH6AA"}) EXPECT_TRUE(ss.IsWorkable(*Worked(call))) << call;
    for (const char* call : {"XE1AA", "DL1AA", "9Y4AA"}) EXPECT_FALSE(ss.IsWorkable(*Worked(call))) << call;
    // A log begun on a Sunday: the Saturday before at 21:00 to the Monday at 03:00.
    EXPECT_EQ(ss.StartOfContest(ArrlAt("2026-11-08 15:00")), ArrlAt("2026-11-07 21:00"));
    EXPECT_EQ(ss.EndOfContest(ArrlAt("2026-11-08 15:00")), ArrlAt("2026-11-09 03:00"));
    // A section value reaches the condition quoted.
    auto c = Worked(QStringLiteral("K1AA"));
    c->SetSect(QStringLiteral("C'T"));
    EXPECT_EQ(ss.MultSqlString(*c), " Sect = 'C''T'");
    c->SetSect(QString());
    EXPECT_EQ(ss.MultSqlString(*c), "EXIT");
}

TEST_F(ArrlSprintRulesTest, TheRookieRoundupBoxAndTheOwnRookie) {
    for (const char* state : {"CT", "AL", "OR", "WA", "NY"}) AddLookup("50SDC13P2", state, state);
    AddLookup("50SDC13P2", "W7", "W7");
    SetMe(QStringLiteral("W1AW state=CT sent=SUE_25_CT"));
    auto& rr = Load<CArrlRR>(QStringLiteral("RRCW"));
    const struct {
        const char* text;
        const char* name;
        int ck;
        const char* sect;
    } cases[] = {
        {"SUE 12 CT", "SUE", 12, "CT"},
        // AL left of a state is a name; right of nothing it is the state
        {"AL 12 CT", "AL", 12, "CT"},
        {"SUE 12 AL", "SUE", 12, "AL"},
        {"SUE 12 DX", "SUE", 12, "DX"},
        // a state left of the state already read is neither
        {"OR 12 CT", "", 12, "CT"},
        {"SUE 2014 W7", "SUE", 99, "W7"},
        {"SUE", "SUE", -1, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        auto c = Worked(QStringLiteral("K1AA"));
        rr.ParseExchange(*c, QString::fromLatin1(k.text));
        EXPECT_EQ(c->name(), QString::fromLatin1(k.name));
        EXPECT_EQ(c->CK(), k.ck);
        EXPECT_EQ(c->Sect(), QString::fromLatin1(k.sect));
    }
    // A Canadian station counts, and is logged with, the province of its call.
    AddLookup("48S14P", "VE3", "ON");
    AddLookup("50SDC13P2", "QC", "QC");
    auto canadian = Worked(QStringLiteral("VE3AA"));
    rr.ParseExchange(*canadian, QStringLiteral("ANN 25 QC"));
    EXPECT_EQ(canadian->Sect(), "ON");
    EXPECT_EQ(rr.MultSqlString(*canadian), "Sect = 'ON'");
    rr.ParseExchange(*canadian, QStringLiteral("ANN 25"));
    EXPECT_EQ(rr.QsoErrorString(*canadian), "Missing/Invalid State/Prov");
    EXPECT_EQ(CArrlRR::SentCheck(QStringLiteral("SUE 2012 CT")), "12");
    EXPECT_EQ(CArrlRR::SentCheck(QStringLiteral("SUE 12")), "10");
    EXPECT_EQ(CArrlRR::SentCheck(QStringLiteral("SUE XX CT")), "10");
    // In a log of 2014 the checks 12 to 14 are rookies, 11 and 15 are not.
    log->SetStartDate(ArrlAt("2014-08-16 18:00"));
    const struct {
        const char* sent;
        bool rookie;
    } own[] = {{"SUE 12 CT", true}, {"SUE 13 CT", true}, {"SUE 14 CT", true}, {"SUE 11 CT", false}, {"SUE 15 CT", false},
               {"SUE CT", false}};
    for (const auto& k : own) {
        log->SetSentExchange(QString::fromLatin1(k.sent));
        EXPECT_EQ(rr.IsOwnRookie(), k.rookie) << k.sent;
    }
    // Only a North American station can be a rookie.
    SetMe(QStringLiteral("DL1ABC sent=SUE_13_DX"));
    EXPECT_FALSE(rr.IsOwnRookie());
}

TEST_F(ArrlSprintRulesTest, TheNsSprintsRememberTheirLastAnswer) {
    SetMe(QStringLiteral("DL1ABC"));
    auto& ns = Load<CNASprint>(QStringLiteral("SPRINTNS"));
    auto europe = Worked(QStringLiteral("DL2AA"));
    auto hawaii = Worked(QStringLiteral("KH6AA"));
    EXPECT_FALSE(ns.IsWorkable(*europe));
    EXPECT_TRUE(ns.IsWorkable(*hawaii));
    EXPECT_TRUE(ns.IsWorkable(*hawaii));
    // Asked again for the same call, the answer comes from memory, not from the country.
    auto renamed = Worked(QStringLiteral("KH6AA"));
    renamed->SetCountryPrefix(QStringLiteral("DL"));
    EXPECT_TRUE(ns.IsWorkable(*renamed));
    EXPECT_FALSE(ns.IsWorkable(*europe));
    // The NA Sprint lets a station abroad work the USA, Canada and Alaska only.
    auto& sprint = Load<CNASprint>(QStringLiteral("SPRINTCW"));
    EXPECT_FALSE(sprint.IsWorkable(*Worked(QStringLiteral("KH6AA"))));
    EXPECT_TRUE(sprint.IsWorkable(*Worked(QStringLiteral("KL7AA"))));
    // A log begun on a Saturday: the next day from 00:00 to 04:00 UTC.
    EXPECT_EQ(sprint.StartOfContest(ArrlAt("2026-02-07 10:00")), ArrlAt("2026-02-08 00:00"));
    EXPECT_EQ(sprint.EndOfContest(ArrlAt("2026-02-07 10:00")), ArrlAt("2026-02-08 04:00"));
}

TEST_F(ArrlSprintRulesTest, AQsoPartyLineReadsBackAsItWasWritten) {
    SetMe(QStringLiteral("W1AW state=CT sent=Tables_CT"));
    auto& naqp = Load<CNaQso>(QStringLiteral("NAQPCW"));
    for (const char* call : {"K1AA", "KH6ABC/KL7XYZ1", "VE3ABCDEFGHIJKL"}) {
        SCOPED_TRACE(call);
        auto c = Worked(QString::fromLatin1(call));
        c->Setname(QStringLiteral("BOB"));
        c->SetSect(QStringLiteral("MA"));
        const QString line = QStringLiteral("QSO:  7025 CW 2026-01-10 1830 ") + naqp.CabrilloString(*c);
        EXPECT_EQ(line.mid(61, 15).trimmed(), QString::fromLatin1(call).left(15));
        EXPECT_EQ(naqp.SetSentExch(line), "Tables     CT ");
        Contact back;
        naqp.SetRcvdExch(line, back);
        EXPECT_EQ(back.CallSign(), QString::fromLatin1(call).left(15));
        EXPECT_EQ(back.name(), "BOB");
        EXPECT_EQ(back.Sect(), "MA");
    }
    // The score window's query and the claimed score agree: both multipliers count.
    EXPECT_EQ(naqp.ComputeScore(7, 4, 1, 0), 35);
    EXPECT_EQ(naqp.ScoreSqlString(), "(m1 + m2) * TotalPoints as TotalScore");
    // A call longer than its column is written whole and moves the columns after it right;
    // the line still reads back as written.
    for (const char* own : {"W1AW", "VP2V/DL1XYZ/QRP/MM"}) {
        SCOPED_TRACE(own);
        SetMe(QString::fromLatin1(own) + QStringLiteral(" state=CT sent=Tables_CT"));
        auto longCall = Worked(QStringLiteral("VE3ABCDEFGHIJKLM"));
        longCall->Setname(QStringLiteral("ANN"));
        longCall->SetSect(QStringLiteral("ON"));
        const QString line = QStringLiteral("QSO:  7025 CW 2026-01-10 1830 ") + naqp.CabrilloString(*longCall);
        EXPECT_TRUE(line.contains(QStringLiteral(" VE3ABCDEFGHIJKLM ANN"))) << line.toStdString();
        EXPECT_EQ(naqp.SetSentExch(line), "Tables     CT ");
        Contact back;
        naqp.SetRcvdExch(line, back);
        EXPECT_EQ(back.CallSign(), "VE3ABCDEFGHIJKLM");
        EXPECT_EQ(back.name(), "ANN");
        EXPECT_EQ(back.Sect(), "ON");
    }
}

TEST_F(ArrlSprintRulesTest, TheSchoolRoundupPeriodAndClasses) {
    SetMe(QStringLiteral("W1AW state=CT sent=I_CT"));
    auto& scr = Load<cArrlSru>(QStringLiteral("ARRL-SCR"));
    // From the Monday on or before the date at 12:59 to the Friday at 22:59.
    EXPECT_EQ(scr.StartOfContest(ArrlAt("2026-02-12 10:00")), ArrlAt("2026-02-09 12:59"));
    EXPECT_EQ(scr.EndOfContest(ArrlAt("2026-02-12 10:00")), ArrlAt("2026-02-13 22:59"));
    auto c = Worked(QStringLiteral("K1AA"));
    c->SetExchange1(QStringLiteral("MA"));
    const struct {
        const char* schoolClass;
        const char* error;
    } classes[] = {{"", "Missing Class Exchange"}, {"X", "Invalid Class Exchange"}, {"I", ""}, {"C", ""}, {"S", ""}};
    for (const auto& k : classes) {
        c->SetMiscText(QString::fromLatin1(k.schoolClass));
        EXPECT_EQ(scr.QsoErrorString(*c), QString::fromLatin1(k.error)) << k.schoolClass;
        EXPECT_EQ(scr.ComputePoints(*c), QString::fromLatin1(k.error).isEmpty() ? 2 : 0) << k.schoolClass;
    }
    EXPECT_EQ(scr.ComputeScore(10, 3, 2, 1), 120);
}

}  // namespace
