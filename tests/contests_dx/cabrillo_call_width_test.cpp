// Every contest's Cabrillo QSO line carries the own and the worked call whole, however long
// the call box let them be: a sponsor who reads "HB0/DL1ABC" for HB0/DL1ABC/P finds no such
// station and both sides lose the contact. A short call keeps the layout's columns exactly.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/contest_factory.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

// The longest calls the boxes take: 15 characters in the entry window's call box; the own
// call is given as long.
const QString kCallWidthOwn = QStringLiteral("VP2V/DL1XYZ/QRP");
const QString kCallWidthWorked = QStringLiteral("VK9X/DL1ABC/QRP");

class CabrilloCallWidthTest : public RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        SetupContests::RegisterBuiltInContests();
        saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    }

    QStringList RegisteredContests() {
        QStringList names;
        auto rs = db->OpenRecordset(QStringLiteral("select Name from Contest order by Name"));
        for (; !rs.Eof(); rs.MoveNext()) names << rs.Field(QStringLiteral("Name")).toString();
        return names;
    }

    // The contest's QSO line for a contact with `worked`, the own call `own`; "" for a contest
    // that writes no Cabrillo file.
    QString QsoLine(const QString& name, const QString& own, const QString& worked) {
        LoadContest(name);
        SetMe(own + QStringLiteral(" cq=14 itu=28 grid=JO62QM"));
        if (contest->contestobj()->CabrilloFormat() == 0) return QString();
        const bool phone = contest->Mode() == QLatin1String("SSB") || contest->Mode() == QLatin1String("PH");
        auto c = Make(worked, QStringLiteral("12:00"), phone ? 14200 : 14025,
                      phone ? QStringLiteral("USB") : QStringLiteral("CW"));
        c->SetSNT(phone ? QStringLiteral("59") : QStringLiteral("599"));
        c->SetRCV(phone ? QStringLiteral("59") : QStringLiteral("599"));
        c->SetSentNR(1);
        c->SetNR(1);
        // The WAE lines are by the contact's kind: a QSO here.
        c->SetExchange1(name.startsWith(QLatin1String("WAE")) ? QStringLiteral("QSO") : QStringLiteral("12"));
        c->SetZN(14);
        c->SetGridSquare(QStringLiteral("JO62"));
        return c->CabrilloString(false);
    }
};

TEST_F(CabrilloCallWidthTest, EveryContestWritesTheLongestOwnAndWorkedCallWhole) {
    const QStringList names = RegisteredContests();
    ASSERT_GT(names.size(), 100);
    QStringList cut;
    int written = 0;
    for (const QString& name : names) {
        // Registered for the list only: no class scores it, and File > New does not offer it.
        if (name == QLatin1String("DLDCRTTY")) continue;
        const QString line = QsoLine(name, kCallWidthOwn, kCallWidthWorked);
        if (line.isEmpty()) continue;
        ++written;
        const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (!words.contains(kCallWidthOwn) || !words.contains(kCallWidthWorked))
            cut << name + QStringLiteral(": ") + line;
    }
    EXPECT_GT(written, 100);
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " contests cut a call:\n" << cut.join(QLatin1Char('\n')).toStdString();
}

// The WAE QTC lines name three stations: the own, the one the QTC went to or came from, and
// the one the QTC reports.
TEST_F(CabrilloCallWidthTest, WaeQtcLinesWriteEveryCallWhole) {
    const QString reported = QStringLiteral("HB0/DL9XYZ/QRP");
    for (const char* kind : {"SQTC", "RQTC"}) {
        LoadContest(QStringLiteral("WAECW"));
        SetMe(kCallWidthOwn + QStringLiteral(" cq=14 itu=28"));
        auto c = Make(kCallWidthWorked, QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
        c->SetExchange1(QString::fromLatin1(kind));
        c->SetMiscText(QStringLiteral("1/5"));
        c->SetSNT(QStringLiteral("1130"));
        c->SetRCV(reported);
        c->SetSentNR(7);
        const QStringList words =
            c->CabrilloString(false).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        EXPECT_TRUE(words.contains(kCallWidthOwn) && words.contains(kCallWidthWorked) && words.contains(reported))
            << kind << ": " << words.join(QLatin1Char(' ')).toStdString();
    }
}

}  // namespace
}  // namespace DxRulesTest
