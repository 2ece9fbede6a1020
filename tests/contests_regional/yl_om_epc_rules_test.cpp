// The Russian YL-OM contest and the EPC PSK63 QSO party beside the log: who may work whom in
// the YL-OM contest, the space bar that never guesses an exchange, the EPC member numbers as
// multipliers once per band, the mode check and the Cabrillo line's member number.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_epc_psk63.h"
#include "contests/regional/c_rus_ylom.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "station/station.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class YlOmEpcRulesTest : public DxRulesTest::RulesHarness {};

TEST_F(YlOmEpcRulesTest, YlOmMenWorkWomenOnly) {
    SetMe(QStringLiteral("UA3AA sent=73"));
    LoadContest(QStringLiteral("RUSYLOM"));
    auto& rules = *contest->contestobj();
    const struct {
        const char* sent;
        const char* received;
        const char* error;
    } cases[] = {
        {"88", "88", ""},
        {"88", "73", ""},
        {"88", "77", "Incorrect Exchange, must be 88 for YL's or 73 for OM's"},
        {"73", "88", ""},
        {"73", "73", "You must work YL's only"},
        {"73", "", "Incorrect Exchange, must be 88 for YL's or 73 for OM's"},
        {"59", "88", "Check your SentExch Field in Setup, must be 73 for OM or 88 for YL"},
    };
    for (const auto& k : cases) {
        log->SetSentExchange(QString::fromLatin1(k.sent));
        auto c = Make(QStringLiteral("UA3BB"), QStringLiteral("07:30"), 3525, QStringLiteral("CW"));
        c->SetExchange1(QString::fromLatin1(k.received));
        EXPECT_EQ(rules.QsoErrorString(*c), QString::fromLatin1(k.error)) << k.sent << " " << k.received;
    }
    log->SetSentExchange(QStringLiteral("73"));
    // The contest's row gives no points a contact.
    auto worked = Make(QStringLiteral("UA3BB"), QStringLiteral("07:31"), 3525, QStringLiteral("CW"));
    worked->SetExchange1(QStringLiteral("88"));
    EXPECT_EQ(rules.ComputePoints(*worked), 0);
    EXPECT_EQ(rules.SentExch(*worked) + QStringLiteral(" / ") + rules.RcvdExch(*worked), QStringLiteral("73 / 88"));
    logWindow.column = [](const QString& call, const QString& field) {
        return call == QLatin1String("UA3BB") && field == QLatin1String("Exchange1") ? QStringLiteral("88") : QString();
    };
    // The space bar shows the exchange this station sent before and clears a typed guess for
    // a station not worked yet.
    QLineEdit box;
    box.setText(QStringLiteral("73"));
    auto fresh = Make(QStringLiteral("UA3DD"), QStringLiteral("07:33"), 3527, QStringLiteral("CW"));
    rules.SpacePressed(*fresh, false, &box, nullptr, nullptr, nullptr);
    EXPECT_EQ(box.text(), QString());
    auto again = Make(QStringLiteral("UA3BB"), QStringLiteral("07:34"), 7025, QStringLiteral("CW"));
    rules.SpacePressed(*again, false, &box, nullptr, nullptr, nullptr);
    EXPECT_EQ(box.text(), QStringLiteral("88"));
}

TEST_F(YlOmEpcRulesTest, EpcMembersModeAndCabrillo) {
    for (const auto& [sent, written] : {std::pair{"EPC7", "EPC00007"}, {"EPC123", "EPC00123"}, {"EPC12345", "EPC12345"},
                                        {"EP", "EP"}})
        EXPECT_EQ(CEPCPSK63::CabrilloMemberNumber(QString::fromLatin1(sent)), QString::fromLatin1(written)) << sent;
    SetMe(QStringLiteral("DL1ABC sent=EPC7"));
    Run(QStringLiteral(R"(
contest EPCPSK63QP
qso 00:01 | 14070 | PSK63 | DL2AA | Exchange1=EPC123 | 5 | 100 |
qso 00:02 | 14071 | PSK63 | DL3AA | Exchange1=012    | 1 | 000 |
qso 00:03 | 14072 | RTTY  | DL4AA | Exchange1=       | 0 | 000 | Wrong Mode PSK63 Only
qso 00:04 | 14073 | PSK63 | DL4AA | Exchange1=       | 0 | 000 | Missing/Invalid Exchange
qso 00:05 | 7070  | PSK63 | DL2AA | Exchange1=epc123 SNT=599 RCV=599 | 5 | 100 |
cab EPC7 / epc123
cab99 "DL1ABC        599 EPC00007 DL2AA         599 epc123 "
total points=11 m1=2 m2=0 m3=0 score=22
)"));
    // A member's number comes back on the space bar; a serial never does.
    auto& rules = *contest->contestobj();
    logWindow.column = [](const QString& call, const QString& field) {
        if (field != QLatin1String("Exchange1")) return QString();
        return call == QLatin1String("DL2AA") ? QStringLiteral("epc123") : QStringLiteral("012");
    };
    QLineEdit member, serial;
    auto c = Make(QStringLiteral("DL2AA"), QStringLiteral("00:06"), 3580, QStringLiteral("PSK63"));
    rules.SpacePressed(*c, false, &member, nullptr, nullptr, nullptr);
    EXPECT_EQ(member.text(), QStringLiteral("epc123"));
    auto s = Make(QStringLiteral("DL3AA"), QStringLiteral("00:07"), 3580, QStringLiteral("PSK63"));
    rules.SpacePressed(*s, false, &serial, nullptr, nullptr, nullptr);
    EXPECT_EQ(serial.text(), QString());
}

}  // namespace
