// The contests worked in one digital mode, as the framework knows them (the digital window opens
// in that mode, "PSK" typed means it, a refusal says how to set it): the table agrees with every
// contest the factory knows, read from each contest's own refusals of the other digital modes.
// And the mode commands of the call field, by the log's names and by fldigi's.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_digital_modes.h"
#include "contest/i_contest.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class ContestDigitalModesTest : public DxRulesTest::RulesHarness {};

TEST_F(ContestDigitalModesTest, TheContestsOfOneDigitalModeAreThoseWhoseRulesRefuseEveryOther) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28 state=- sent=001"));
    const QStringList modes = {"RTTY", "PSK31", "PSK63", "PSK125", "QPSK31", "QPSK63"};
    QStringList found, disagree;
    LoadEachBuiltContest([&](const QString& name) {
        QStringList taken;
        for (const QString& mode : modes) {
            auto c = Make(QStringLiteral("SP5ABC"), QStringLiteral("12:00"), 14070, mode);
            if (!contest->contestobj()->QsoErrorString(*c).contains(QLatin1String("mode"), Qt::CaseInsensitive)) taken << mode;
        }
        const QString only = ContestDigitalModes::OnlyMode(name);
        if (taken.size() == 1) {
            found << name + QLatin1Char('=') + taken.first();
            if (only != taken.first()) disagree << name + QStringLiteral(" takes only ") + taken.first() + QStringLiteral(", the table says \"") + only + QLatin1Char('"');
            // A log of it is worked in that mode, not in its category's.
            if (contest->ContactMode() != taken.first())
                disagree << name + QStringLiteral(" logs ") + contest->ContactMode() + QStringLiteral(" without a digital window");
        } else if (!only.isEmpty()) {
            disagree << name + QStringLiteral(" is in the table as ") + only + QStringLiteral(" but takes ") + taken.join(QLatin1Char(','));
        }
    });
    if (::testing::Test::HasFatalFailure()) return;
    found.sort();
    EXPECT_EQ(found.join(QStringLiteral(", ")).toStdString(), "EPCPSK63QP=PSK63, EPCRUDX=PSK63, EPCWWDX=PSK63, EUPSKDX=PSK63");
    EXPECT_TRUE(disagree.isEmpty()) << disagree.join(QStringLiteral("; ")).toStdString();
}

TEST_F(ContestDigitalModesTest, TheCallFieldsModeCommandsNameTheLogsModeAndFldigisModem) {
    struct Case {
        const char* typed;
        const char* contest;
        const char* logged;  // "" for no mode command
        const char* modem;   // fldigi's
    };
    const Case cases[] = {
        {"PSK", "EUPSKDX", "PSK63", "BPSK63"},   {"psk", "EPCRUDX", "PSK63", "BPSK63"},
        {"PSK", "CQWWRTTY", "PSK31", "BPSK31"},  {"PSK", "", "PSK31", "BPSK31"},
        {"PSK63", "CQWWRTTY", "PSK63", "BPSK63"}, {"bpsk63", "EUPSKDX", "PSK63", "BPSK63"},
        {"PSK31", "EUPSKDX", "PSK31", "BPSK31"}, {"QPSK63", "CISDXQPSK", "QPSK63", "QPSK63"},
        {"PSK125", "", "PSK125", "BPSK125"},     {"RTTY", "EUPSKDX", "RTTY", "RTTY"},
        {"PSK64", "EUPSKDX", "", ""},            {"K1ABC", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.contest);
        const QString logged = ContestDigitalModes::ModeOfCommand(QString::fromLatin1(c.typed), QString::fromLatin1(c.contest));
        EXPECT_EQ(logged, QString::fromLatin1(c.logged));
        EXPECT_EQ(ContestDigitalModes::FldigiModem(logged), QString::fromLatin1(c.modem));
        const QString upper = QString::fromLatin1(c.typed).toUpper();
        if (upper != QLatin1String("PSK") && upper != QLatin1String("RTTY"))
            EXPECT_EQ(ContestDigitalModes::ModemCommands().contains(upper), *c.logged != 0);
    }
}

}  // namespace
