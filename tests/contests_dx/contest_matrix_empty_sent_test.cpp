// Every contest the factory knows, from stations of several countries: an empty sent exchange
// goes out only from a side that sends nothing beyond its report and serial number. Where the
// contest proposes a value, or refuses empty boxes from another station of the own country,
// the empty exchange is refused with what to put there.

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

class ContestMatrixEmptySent : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        SetupContests::RegisterBuiltInContests();
        station->Setname(QStringLiteral("John Smith"));
        ImportShippedSectionLists();
    }
    IContest& Rules() { return *contest->contestobj(); }
};

TEST_F(ContestMatrixEmptySent, AnEmptyExchangeGoesOutOnlyWhereNothingIsSent) {
    // (The Hungarian side, whose county goes out, is walked on the road: this country list
    // knows no Hungary.)
    const char* const stations[] = {"DL1ABC cq=14 itu=28 grid=JO62", "W1AW cq=5 itu=8 state=CT grid=FN31"};
    // The contests whose stations send a name, a member number or country, or a year of their
    // own that no proposal can know: empty is refused. Everywhere else an empty proposal goes out.
    const QStringList expected[] = {{"ARCI", "EPCPSK63QP", "SCCRTTY", "TARAPSK"},
                                    {"ARCI", "EPCPSK63QP", "SCCRTTY", "TARAPSK", "TARARTTY"}};
    int side = 0;
    for (const char* me : stations) {
        QStringList refused, unsaid;
        LoadEachBuiltContest([&](const QString& name) {
            SetMe(QString::fromLatin1(me));
            const QString proposal = Rules().DefaultContestExchange(*log).simplified();
            const QString empty = SentExchangeCheck::Refusal(Rules(), *log, QStringLiteral(" "));
            if (empty.isEmpty()) return;
            if (proposal.isEmpty()) refused << name;
            if (!empty.contains(QLatin1String("put ")) || !empty.endsWith(QLatin1String("(File, Open Log in Database).")))
                unsaid << name + ": " + empty;
        });
        EXPECT_TRUE(unsaid.isEmpty()) << unsaid.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(refused, expected[side++]) << me;
    }
}

}  // namespace
