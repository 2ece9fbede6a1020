// Every contest the factory knows, on the logging road of the entry window without windows: the
// sent exchange a new log proposes goes out only where it is the station's real value (a
// placeholder is refused, by the check the log dialog's OK and the Cabrillo export make), a
// value typed in its short form ("5" for department 05) is coloured as it is then logged, and
// an own call as long as the station dialog takes is logged and written whole.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/sent_exchange_check.h"
#include "contests/contest_factory.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/section_lists.h"
#include "station/station.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// The contests whose own station, in Germany, sends a value only the operator knows: the new
// log proposes a placeholder there (a member number, the power, the name, the club region...).
const QSet<QString> kPlaceholderFromGermany = {
    "AGCW",      "ALLASIACW",  "ALLASIASSB", "ARRLDXCW",  "ARRLDXSSB",  "BFRRCHCW",  "BFRRCHSSB", "CISDXCW",
    "CISDXQPSK", "CISDXRTTY",  "CISDXSSB",   "CWOPS",     "CWOPSOPEN",  "DIGCW",     "DIGSSB",    "EUHFC",
    "EUPSKDX",   "EUSCW",      "EUSSSB",     "FD",        "FOCBWQP",    "FOCCW",     "HBC",       "HSCCW",
    "JADOMESTIC", "JARTSWWRTY", "KVP",       "NRAUCW",    "NRAUSSB",    "NRRLFYLKE", "OBRU",      "PABEKERCW",
    "PABEKERSSB", "QCWAQSO",   "RFCHAMPCW",  "RFCHAMPSSB", "RRCW",      "RRRTTY",    "RRSSB",     "RSGBLP",
    "SSCW",      "SSSSB",      "WAG",        "WWPMC",     "XMAS"};

// The longest own call the station dialog takes.
const QString kLongestOwnCall = QStringLiteral("VP2V/DL1XYZ/QRP");

class ContestMatrixExchange : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        SetupContests::RegisterBuiltInContests();
        station->Setname(QStringLiteral("John Smith"));
        saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    }

    QString Proposal() { return contest->contestobj()->DefaultContestExchange(*log).trimmed(); }
    QString Refusal(const QString& sent) {
        return SentExchangeCheck::Refusal(*contest->contestobj(), *log, sent);
    }
    bool IsPhone() { return contest->Mode() == QLatin1String("SSB") || contest->Mode() == QLatin1String("PH"); }

    // A contact typed as the entry window types it: the space bar, the boxes, the exchange
    // change. `colour` is the multiplier count the call is coloured with at that moment.
    std::shared_ptr<Contact> Typed(const QString& call, double kHz, const QString& value, int& colour) {
        auto c = Make(call, QStringLiteral("12:00"), kHz, IsPhone() ? QStringLiteral("USB") : QStringLiteral("CW"));
        c->SetTimestamp(c->Timestamp().addSecs(++m_seconds * 3));
        QLineEdit exchange, section, zone, grid;
        contest->SpacePressed(*c, false, &exchange, &section, &zone, &grid);
        exchange.setText(value);
        section.setText(value);
        zone.setText(value);
        c->SetNR(value.toInt());
        c->SetZN(value.toInt());
        c->SetSect(value);
        c->SetExchange1(value);
        contest->Exchange1Changed(*c, &exchange);
        colour = c->MultCount();
        return c;
    }
    // The road's check, points and row; the multiplier flags the row was given, -1 when refused.
    int Logged(Contact& c) {
        if (!contest->contestobj()->QsoErrorString(c).isEmpty()) return -1;
        c.SetPoints(contest->ComputePoints(c));
        db->Execute("insert into ContestInstance (ContestNR, ContestName) select ?, 'TEST' where not exists "
                    "(select 1 from ContestInstance where ContestNR = ?)", {c.ContestNR(), c.ContestNR()});
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = ?"), {c.ContestNR()});
        rs.AddNew();
        EXPECT_TRUE(c.ToRow(&rs, true, false, false));
        return c.IsMultiplier1() + c.IsMultiplier2() + c.IsMultiplier3();
    }

    int m_seconds = 0;
    QSet<QString> m_normalising;  // the contests seen making one value of "5" and "05"
};

// The proposal of a new log kept unchanged: refused where it holds a placeholder, with a message
// that names it and what to put there; otherwise taken and sent as it stands.
TEST_F(ContestMatrixExchange, AProposedPlaceholderIsRefusedARealProposalGoesOut) {
    SetMe(QStringLiteral("DL1ABC cq=14 itu=28 grid=JO62"));
    station->SetARRLSection(QStringLiteral("DX"));
    QStringList wrong;
    const int loaded = LoadEachBuiltContest([&](const QString& name) {
        SetMe(QStringLiteral("DL1ABC cq=14 itu=28 grid=JO62"));
        const QString proposal = Proposal();
        // An empty proposal is judged by the empty-exchange rule (ContestMatrixEmptySent).
        const QString refusal = proposal.isEmpty() ? QString() : Refusal(proposal);
        const bool placeholder = kPlaceholderFromGermany.contains(name);
        if (placeholder != !refusal.isEmpty())
            wrong << name + QStringLiteral(": \"") + proposal + QStringLiteral("\" ") +
                         (refusal.isEmpty() ? QStringLiteral("taken") : refusal);
        if (placeholder && !refusal.contains(QLatin1String("put your own")))
            wrong << name + QStringLiteral(" does not say what to put there: ") + refusal;
        // A real proposal goes out: the export's lines never carry the unknown-value mark.
        if (!placeholder && contest->contestobj()->CabrilloFormat() == 99) {
            log->SetSentExchange(proposal);
            auto c = Make(QStringLiteral("K1XYZ"), QStringLiteral("12:00"), IsPhone() ? 14200 : 14025,
                          IsPhone() ? QStringLiteral("USB") : QStringLiteral("CW"));
            c->SetSentNR(37);
            if (contest->contestobj()->CabrilloString(*c).contains(QLatin1String("??")))
                wrong << name + QStringLiteral(" writes ?? for ") + proposal;
        }
    });
    EXPECT_GT(loaded, 200);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// The home sides whose proposal names a region, a grid or a province: the placeholder is
// refused; the station's real value goes through.
TEST_F(ContestMatrixExchange, HomeStationsMustGiveTheirRegion) {
    struct Case {
        const char* contest;
        const char* me;
        const char* placeholder;  // the proposal
        const char* says;         // what the refusal asks for
        const char* real;         // a value the contest takes
    };
    const Case cases[] = {
        {"UKRAINDX", "UR5EAA cq=16 itu=29", "Your Oblast", "your own oblast", "DN"},
        {"UKRAINRTTY", "UR5EAA cq=16 itu=29", "Your Oblast", "your own oblast", "KI"},
        {"UKRCHCW", "UR5EAA cq=16 itu=29", "Oblast 001", "your own oblast", "DN 001"},
        {"REFCW", "F5ABC cq=14 itu=27", "Department", "your own department", "59"},
        {"REFSSB", "F5ABC cq=14 itu=27", "Department", "your own department", "05"},
        {"UBACW", "ON4ABC cq=14 itu=27", "001 Prov", "your own province", "001 AN"},
        {"EUPSKDX", "DL1ABC cq=14 itu=28", "your EU area code", "your own EU area code", "DLBY"},
        {"MAKRORTTY", "DL1ABC cq=14 itu=28 grid=", "4 digit Grid", "your own 4 digit grid", "JO62"},
        {"EARTTY", "EA1ABC cq=14 itu=37", "Province", "your own province", "LU"},
        {"HELVETIA", "HB9ABC cq=14 itu=28", "001 Canton", "your own canton", "001 ZH"},
    };
    // The region lists a new data folder holds: a real oblast is one of them.
    ImportShippedSectionLists();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contest);
        station->SetGridSquare(QString());
        LoadContest(QString::fromLatin1(c.contest));
        SetMe(QString::fromLatin1(c.me));
        EXPECT_EQ(Proposal().toStdString(), c.placeholder);
        const QString refusal = Refusal(Proposal());
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.says))) << refusal.toStdString();
        EXPECT_EQ(Refusal(QString::fromLatin1(c.real)).toStdString(), "");
        // Typed over in part: the placeholder's word left is still refused.
        const QString part = QString::fromLatin1(c.placeholder).section(QLatin1Char(' '), -1).toUpper();
        if (!QRegularExpression(QStringLiteral("^[0-9]+$")).match(part).hasMatch()) {
            EXPECT_FALSE(Refusal(QString::fromLatin1(c.real) + QLatin1Char(' ') + part).isEmpty());
        }
    }
}

// A value typed in its short form is the value of its long form: "5" colours the call as "05"
// does, is stored as "05" is, and gets the multiplier flags "05" would get, in every contest.
// Each contest meets stations of several countries, first with "05" on 40 m, then the next
// station of the country on 20 m.
TEST_F(ContestMatrixExchange, AShortFormIsColouredAndLoggedAsItsLongForm) {
    ImportShippedSectionLists();
    const char* const owns[] = {"DL1ABC cq=14 itu=28 grid=JO62", "F5ZZZ cq=14 itu=27 grid=JN18"};
    const char* const pairs[][2] = {{"F5AAA", "F6AAA"}, {"JA1AAA", "JA2AAA"}, {"K1AAA", "W2AAA"},
                                    {"UR5AAA", "UT5AAA"}, {"UA3AAA", "RA3AAA"}, {"EA1AAA", "EA2AAA"}};
    auto stored = [](Contact& c) {
        return c.Sect() + QLatin1Char('|') + c.Exchange1() + QLatin1Char('|') + QString::number(c.ZN()) +
               QLatin1Char('|') + QString::number(c.NR());
    };
    QStringList wrong;
    int compared = 0;
    for (const char* own : owns) {
        const int loaded = LoadEachBuiltContest([&](const QString& name) {
            SetMe(QString::fromLatin1(own) + QStringLiteral(" sent=05"));
            log->SetContestNR(log->ContestNR() + 1);
            for (const auto& pair : pairs) {
                int colour = 0, longColour = 0;
                auto first = Typed(QString::fromLatin1(pair[0]), 7025, QStringLiteral("05"), colour);
                if (Logged(*first) < 0) continue;
                const QString call = QString::fromLatin1(pair[1]);
                auto longForm = Typed(call, 14025, QStringLiteral("05"), longColour);
                if (!contest->contestobj()->QsoErrorString(*longForm).isEmpty()) continue;
                const int longFlags = longForm->MultCount();
                auto shortForm = Typed(call, 14025, QStringLiteral("5"), colour);
                const int flags = Logged(*shortForm);
                if (flags < 0) continue;
                // Only where the contest made one value of the two: a box it rewrote from "5"
                // to what "05" gives. A contest that keeps "5" as typed counts it as another text.
                bool normalised = false;
                for (const auto& [s, l] : {std::pair{shortForm->Sect(), longForm->Sect()},
                                           std::pair{shortForm->Exchange1(), longForm->Exchange1()}})
                    if (s == l && s != QLatin1String("5") && s.contains(QLatin1Char('5'))) normalised = true;
                if (!normalised) continue;
                const QString at = name + QStringLiteral(" from ") + QString::fromLatin1(own).section(' ', 0, 0) +
                                   QStringLiteral(": ") + call + QStringLiteral(" \"5\" ");
                if (colour != longColour)
                    wrong << at + QStringLiteral("coloured ") + QString::number(colour) + QStringLiteral(", \"05\" ") +
                                 QString::number(longColour);
                ++compared;
                m_normalising.insert(name);
                if (flags != longFlags)
                    wrong << at + QStringLiteral("logged ") + stored(*shortForm) + QStringLiteral(" flags ") +
                                 QString::number(flags) + QStringLiteral(", \"05\" ") + stored(*longForm) +
                                 QStringLiteral(" flags ") + QString::number(longFlags);
            }
        });
        EXPECT_GT(loaded, 200);
    }
    EXPECT_GT(compared, 20);
    // The departments of the REF contest, the zones of the IARU championship among them.
    EXPECT_TRUE(m_normalising.contains(QStringLiteral("REFCW")) && m_normalising.contains(QStringLiteral("IARU")))
        << QStringList(m_normalising.values()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << "\n" << wrong.join(QLatin1Char('\n')).toStdString();
}

// An own call as long as the station dialog takes is logged in every contest, and every
// Cabrillo line carries it whole.
TEST_F(ContestMatrixExchange, TheLongestOwnCallIsLoggedAndWrittenWhole) {
    QStringList wrong;
    const int loaded = LoadEachBuiltContest([&](const QString& name) {
        SetMe(kLongestOwnCall + QStringLiteral(" cq=14 itu=28 grid=JO62"));
        auto c = Make(QStringLiteral("K1XYZ"), QStringLiteral("12:00"), IsPhone() ? 14200 : 14025,
                      IsPhone() ? QStringLiteral("USB") : QStringLiteral("CW"));
        // The road stamps every contact with the own call.
        c->SetStationPrefix(kLongestOwnCall);
        c->SetSNT(IsPhone() ? QStringLiteral("59") : QStringLiteral("599"));
        c->SetRCV(c->SNT());
        c->SetSentNR(1);
        c->SetNR(1);
        // The WAE lines are by the contact's kind: a QSO here.
        if (name.startsWith(QLatin1String("WAE"))) c->SetExchange1(QStringLiteral("QSO"));
        const QString stored = c->ErrorCheckData();
        if (!stored.isEmpty()) wrong << name + QStringLiteral(": the row refuses ") + stored;
        if (contest->contestobj()->CabrilloFormat() == 0) return;
        const QStringList words =
            c->CabrilloString(false).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (!words.contains(kLongestOwnCall)) wrong << name + QStringLiteral(": ") + words.join(QLatin1Char(' '));
    });
    EXPECT_GT(loaded, 200);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
