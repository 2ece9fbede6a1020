// Every contest the factory knows judges the own station's sent exchange as it judges the same
// words received from another station of the own country: a real value is taken, a value the
// contest would refuse from that station is refused with a message that says what to put there.

#include <gtest/gtest.h>

#include <QDir>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/sent_exchange_check.h"
#include "contests/contest_factory.h"
#include "logdb/section_lists.h"
#include "station/station.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class ContestMatrixSentValue : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        SetupContests::RegisterBuiltInContests();
        station->Setname(QStringLiteral("John Smith"));
        ImportShippedSectionLists();
    }
    IContest& Rules() { return *contest->contestobj(); }
    QString Proposal() { return Rules().DefaultContestExchange(*log).simplified(); }
    // The check of the log dialog's OK and of the export.
    QString Refusal(const QString& sent) { return SentExchangeCheck::Refusal(Rules(), *log, sent); }
};

// Real values a German station puts in place of a proposal's placeholder: its age, power, name,
// member or club number, DOK, area code, zone... One of them fits each placeholder.
const QStringList kRealValues = {"45", "100", "JOHN", "JOHN DL", "1234", "DL", "B01", "DLBY", "NM",
                                 "10W", "14", "85", "A", "52N13O", "0", "1A", "DX"};

// From Germany, in every contest: the contest's own proposal goes through where it is a real
// value, and where it is a placeholder a real value put in its place does; a contest that checks
// the value refuses a wrong one.
TEST_F(ContestMatrixSentValue, FromGermanyARealValueGoesThroughEverywhere) {
    QStringList wrong, refusing, unplaced;
    const int loaded = LoadEachBuiltContest([&](const QString& name) {
        SetMe(QStringLiteral("DL1ABC cq=14 itu=28 grid=JO62"));
        const QString proposal = Proposal();
        const QStringList placeholders = SentExchangeCheck::Placeholders(proposal, SentExchangeCheck::OwnWords());
        // An empty proposal is judged by the empty-exchange rule (ContestMatrixEmptySent).
        if (placeholders.isEmpty()) {
            if (!proposal.isEmpty() && !Refusal(proposal).isEmpty()) wrong << name + ": \"" + proposal + "\" " + Refusal(proposal);
        } else {
            bool taken = false;
            for (const QString& value : kRealValues) {
                QString sent = proposal;
                for (const QString& p : placeholders) sent.replace(p, value);
                if (Refusal(sent).isEmpty()) taken = true;
            }
            if (!taken) wrong << name + ": no real value for \"" + proposal + "\" is taken";
        }
        const QString reason = SentExchangeCheck::UnplacedReason(Rules(), proposal.isEmpty() ? "001" : proposal);
        if (!reason.isEmpty()) unplaced << name;
        const QString bad = Refusal(QStringLiteral("ZZ"));
        if (!bad.isEmpty()) {
            refusing << name;
            if (!bad.contains(QLatin1String(" there (File, Open Log in Database)")))
                wrong << name + " does not say what to put there: " + bad;
        }
    });
    EXPECT_GT(loaded, 200);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    // The serial number contests and the contests of a grid, a zone or a region refuse "ZZ".
    for (const char* name : {"CQWPXCW", "UKRAINDX", "MAKRORTTY", "CQMMDX", "ARRLVHFJUN", "DIGCW"})
        EXPECT_TRUE(refusing.contains(QString::fromLatin1(name))) << name;
    EXPECT_GT(refusing.size(), 50);
    std::printf("refusing ZZ from DL: %lld; words not placed on the boxes: %s\n", qsizetype(refusing.size()),
                qPrintable(unplaced.join(QLatin1Char(' '))));
}

// The home stations of the contests that ask them for their region, grid or province, and a
// German station where it sends an area code or grid of its own: the real value goes out, the
// wrong one is refused with what to put there, and the refusal is about the exchange.
TEST_F(ContestMatrixSentValue, AHomeStationsWrongRegionIsRefusedItsRealOneTaken) {
    struct Case {
        const char* contest;
        const char* me;
        const char* real;
        const char* wrong;
        const char* says;  // part of the refusal
    };
    const Case cases[] = {
        {"UKRAINDX", "UR5EAA cq=16 itu=29", "DN", "ZZ", "put your own oblast there"},
        {"UKRAINRTTY", "UR5EAA cq=16 itu=29", "KI", "XY", "Oblast"},
        {"UKRCHCW", "UR5EAA cq=16 itu=29", "DN 001", "ZZ 001", "oblast"},
        {"REFCW", "F5ABC cq=14 itu=27", "59", "99", "put your own department there"},
        {"REFSSB", "F5ABC cq=14 itu=27", "05", "96", "department"},
        {"UBACW", "ON4ABC cq=14 itu=27", "001 LG", "001 XX", "put your own province there"},
        {"MAKRORTTY", "DL1ABC cq=14 itu=28 grid=", "JO62", "ZZ99", "put your own 4 digit grid there"},
        {"EARTTY", "EA1ABC cq=14 itu=37", "LU", "ZZ", "put your own province there"},
        {"HELVETIA", "HB9ABC cq=14 itu=28", "001 ZH", "001 ZZ", "put your own canton there"},
        {"CQWPXCW", "DL1ABC cq=14 itu=28", "001", "ZZ", "Serial Number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contest);
        station->SetGridSquare(QString());
        LoadContest(QString::fromLatin1(c.contest));
        SetMe(QString::fromLatin1(c.me));
        log->SetModeCategory(contest->Mode());
        EXPECT_EQ(Refusal(QString::fromLatin1(c.real)).toStdString(), "");
        const QString refusal = Refusal(QString::fromLatin1(c.wrong));
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.says))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QLatin1Char('"') + QString::fromLatin1(c.wrong) + QLatin1Char('"')))
            << refusal.toStdString();
    }
}

// A report written before the exchange, a rover's log and words that do not fit the boxes are
// taken: the check never keeps an operator from a log where it cannot read the exchange.
TEST_F(ContestMatrixSentValue, WhatTheCheckCannotPlaceIsTaken) {
    LoadContest(QStringLiteral("UBACW"));
    SetMe(QStringLiteral("ON4ABC cq=14 itu=27"));
    EXPECT_EQ(Refusal(QStringLiteral("001 LG EXTRA")).toStdString(), "");
    EXPECT_FALSE(SentExchangeCheck::UnplacedReason(Rules(), QStringLiteral("001 LG EXTRA")).isEmpty());
    LoadContest(QStringLiteral("CQWPXCW"));
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28"));
    EXPECT_EQ(Refusal(QStringLiteral("599 001")).toStdString(), "");
    log->SetOperatorCategory(QStringLiteral("ROVER"));
    if (log->IsRoverMode()) EXPECT_EQ(Refusal(QStringLiteral("ZZ")).toStdString(), "");
}

}  // namespace
