// Every contest the factory knows, played on the real logging road (the program started in
// process, the entry window's keys and the log written), each from a fresh log of its own:
// - a contact on a band outside the contest and one in a mode outside it: the status line
//   says so as soon as the radio is there and again when the contact is logged; the contact
//   stays in the log but scores 0 and stands for no multiplier, and the same station worked
//   again on a band and in a mode the contest counts is no dupe;
// - the mode outside the contest is logged as the radio works it, and as the window's title
//   names it, under the log-mode rule a new operator has (the contest's mode) as under "radio's
//   mode";
// - a call written with its country prefix on the other side is the same station: a dupe (where
//   the contest has dupes), stored as typed, with no multiplier;
// - a station signing /R or /QRP is a station of its own call's country: the ending names no
//   country.
// The bands and modes expected are those of the contest's row of table ContestBandsModes, or,
// where the row keeps the contest's own set, the contest's WARC and multiplier bands.

#include <gtest/gtest.h>
#include <QFile>

#include "contest/contest_bands_modes.h"
#include "contests/contest_factory.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/mode.h"
#include "logdb/contact_persistence.h"
#include "logdb/country.h"
#include "tests/contests_dx/contest_row_bands.h"
#include "windows/log_window.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::Texts;
using Platform::MsgBoxRecorder;

// Frequencies tried, in this order, for a band inside and a band outside a contest.
const double kTried[] = {10115, 1830, 3550, 7025, 14025, 21025, 28025, 50100, 144100, 5354, 432100};
// A contact's mode of each kind, the kinds in the order tried.
const std::pair<unsigned, const char*> kModes[] = {
    {ContestBandsModes::kCW, "CW"}, {ContestBandsModes::kPhone, "USB"}, {ContestBandsModes::kDigital, "RTTY"}};

class ContestMatrixBandsModes : public LoggingRoadTest::RoadTest {
protected:
    // A new log of the contest, in the contest's own mode category.
    void OpenFreshLog(const QString& key, int logNr) {
        const QString mode = db->Scalar(QStringLiteral("select Mode from Contest where Name = ?"), {key}).toString();
        const QString category = mode.toUpper() == QLatin1String("BOTH") ? QStringLiteral("MIXED") : mode.toUpper();
        db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, "
                                   "BandCategory, PowerCategory, ModeCategory, StationCategory, SentExchange, "
                                   "SubType, ContestNR) values (?, '2026-05-30', 'SINGLE-OP', 'ALL', 'HIGH', ?, "
                                   "'FIXED', '001', ?, ?)"),
                    {key, category, key == QLatin1String("QSOPARTY") ? QStringLiteral("DE") : QStringLiteral("NONE"),
                     logNr});
        gStation->ContestChanged(key, logNr);
    }

    // The own station in Germany, and the Log window the rules ask for the log's last contact.
    void MeInGermany() {
        gStation->SetMyCall(QStringLiteral("DL1ABC"));
        gStation->SetCQZone(14);
        gStation->SetIARUZone(28);
        gStation->InitCountry();
        ASSERT_NE(LogWindow::Instance(), nullptr);
    }

    // The radio reports that frequency and mode, as a radio's poll does.
    static void Report(double kHz, const QString& mode) {
        QCoreApplication::processEvents();
        Tune(1, kHz, mode);
        gStation->RadioFor(1)->InitiateInterrupt();
    }

    // The call typed and entered as an operator who insists: a refused contact is logged
    // anyway. True when it was logged.
    bool LogAnyway(const QString& call, const QList<std::pair<QLineEdit*, QString>>& boxes = {}) {
        now = now.addSecs(10);
        w->CallSign->clear();
        gStation->ContactFor(1)->ClearFields();
        Type(call, boxes);
        for (int attempt = 0; attempt < 4; ++attempt) {
            w->LogContact(false, true);
            if (!w->LogFailed) return true;
            MsgBoxRecorder::QueueAnswer(vbYes);
        }
        return false;
    }

    // What the road said when it did not log: the status line, the boxes, the error log.
    std::string Refusal() const {
        QString said = Status() + QStringLiteral(" / boxes: ") + MsgBoxRecorder::Texts().join(QStringLiteral(" | "));
        QFile errors(DataFile(QStringLiteral("ErrorLog.txt")));
        if (errors.open(QIODevice::ReadOnly)) said += QStringLiteral(" / errors: ") + QString::fromUtf8(errors.readAll().right(600));
        return said.toStdString();
    }

    // The last contact of the log.
    QVariant Last(int logNr, const QString& column) const {
        return db->Scalar(QStringLiteral("select ") + column +
                              QStringLiteral(" from ZUZOR where ContestNR = ? order by rowid desc limit 1"),
                          {logNr});
    }

    // The station worked again where the contest counts: the contact that counted nothing
    // makes it no dupe.
    void ExpectNoDupeAfter(int logNr, const QString& call, double kHz, const QString& mode) {
        Report(kHz, mode);
        ASSERT_TRUE(LogAnyway(call)) << Refusal();
        EXPECT_EQ(Last(logNr, QStringLiteral("Call")).toString(), call);
        EXPECT_NE(Last(logNr, QStringLiteral("ContactType")).toString(), QStringLiteral("D"))
            << call.toStdString() << ": a contact that counted nothing made it a dupe";
    }

    int Flags(int logNr) const {
        return Last(logNr, QStringLiteral("IsMultiplier1")).toInt() + Last(logNr, QStringLiteral("IsMultiplier2")).toInt() +
               Last(logNr, QStringLiteral("IsMultiplier3")).toInt();
    }

    // The log's dupes as the score reads them, in time order: "call D flags;" for a dupe, "call;"
    // for any other row.
    QString Dupes(int logNr) const {
        QString text;
        auto rows = db->OpenRecordset(QStringLiteral("select Call, ContactType, IsMultiplier1 + IsMultiplier2 + "
                                                     "IsMultiplier3 from ZUZOR where ContestNR = ? order by TS"),
                                      {logNr});
        for (; !rows.Eof(); rows.MoveNext()) {
            text += rows.Field(0).toString();
            if (rows.Field(1).toString() == QLatin1String("D")) text += QStringLiteral(" D ") + rows.Field(2).toString();
            text += QLatin1Char(';');
        }
        return text;
    }

    void ExpectCountsNothing(int logNr, const QString& call, const QString& why) {
        EXPECT_EQ(Last(logNr, QStringLiteral("Call")).toString(), call) << why.toStdString() << ": not logged";
        EXPECT_EQ(Last(logNr, QStringLiteral("Points")).toInt(), 0) << why.toStdString();
        EXPECT_EQ(Flags(logNr), 0) << why.toStdString() << " counted as a multiplier";
        EXPECT_EQ(Status().toStdString(), why.toStdString()) << "after logging";
    }
};

TEST_F(ContestMatrixBandsModes, EveryContestCountsNothingOffItsBandsAndModesAndReadsNoCountryFromASuffix) {
    MeInGermany();
    if (HasFatalFailure()) return;
    int logNr = 100, contests = 0, bandsOut = 0, modesOut = 0;
    for (const SetupContests::FactoryKey& k : SetupContests::FactoryKeys()) {
        if (!SetupContests::IsClassBuilt(QString::fromLatin1(k.className))) continue;
        const QString key = QString::fromLatin1(k.key);
        SCOPED_TRACE(key.toStdString());
        const ContestBandsModes::Row* row = ContestBandsModes::Find(key);
        ASSERT_NE(row, nullptr) << "the table has no row for " << key.toStdString();
        ++logNr;
        ++contests;
        gMode->SetLogModeRule(3);
        OpenFreshLog(key, logNr);
        if (HasFatalFailure()) return;
        Contest& contest = *gStation->CurrentContest();
        ASSERT_EQ(contest.name(), key);
        const quint32 bands = ContestRowBands::Counted(*row, contest);
        const unsigned modes = ContestBandsModes::ModesOf(*row);
        double inside = 0, outside = 0;
        for (double kHz : kTried) {
            const bool counted = bands & (quint32(1) << TovoLoggerCommon::BandIndexFromFreq(kHz));
            if (counted && inside == 0) inside = kHz;
            if (!counted && outside == 0) outside = kHz;
        }
        ASSERT_GT(inside, 0) << "no band of the contest tried";
        QString insideMode, outsideMode;
        for (const auto& [kind, mode] : kModes) {
            if ((modes & kind) && insideMode.isEmpty()) insideMode = QString::fromLatin1(mode);
            if (!(modes & kind) && outsideMode.isEmpty()) outsideMode = QString::fromLatin1(mode);
        }
        // The radio's mode where the log's category leaves it to the radio.
        const QString radioMode = insideMode;

        if (outside > 0) {
            ++bandsOut;
            const QString why = ContestRowBands::BandWord(outside);
            Report(outside, radioMode);
            EXPECT_EQ(Status().toStdString(), why.toStdString()) << "as the radio comes to " << outside << " kHz";
            ASSERT_TRUE(LogAnyway(QStringLiteral("SP5ABC"))) << Refusal();
            ExpectCountsNothing(logNr, QStringLiteral("SP5ABC"), why);
            ExpectNoDupeAfter(logNr, QStringLiteral("SP5ABC"), inside, radioMode);
        }
        if (!outsideMode.isEmpty()) {
            ++modesOut;
            const QString why = outsideMode + " not in this contest: 0 points";
            // The radio's mode is logged, whatever the log's category: under the rule a new
            // operator has (the contest's mode) as under "radio's mode".
            for (const int rule : {3, 0}) {
                SCOPED_TRACE(rule == 3 ? "the default log-mode rule" : "radio's mode");
                gMode->SetLogModeRule(rule);
                Report(inside, outsideMode);
                EXPECT_EQ(Status().toStdString(), why.toStdString())
                    << "as the radio turns to " << outsideMode.toStdString();
                ASSERT_TRUE(LogAnyway(QStringLiteral("OK1ABC"))) << Refusal();
                EXPECT_EQ(Last(logNr, QStringLiteral("Mode")).toString(), outsideMode);
                // The window's title names the mode logged.
                EXPECT_TRUE(w->windowTitle().contains(QLatin1Char(' ') + outsideMode + QLatin1Char(' ')))
                    << w->windowTitle().toStdString();
                ExpectCountsNothing(logNr, QStringLiteral("OK1ABC"), why);
                Report(inside, radioMode);
            }
            gMode->SetLogModeRule(3);
            ExpectNoDupeAfter(logNr, QStringLiteral("OK1ABC"), inside, radioMode);
        }

        // One station, its country prefix written before and then after its call (in one grid,
        // where the contest works a station again from another grid).
        Report(inside, radioMode);
        QList<std::pair<QLineEdit*, QString>> grid;
        if (!w->GridSquareText->isHidden()) grid.append({w->GridSquareText, QStringLiteral("PK04")});
        ASSERT_TRUE(LogAnyway(QStringLiteral("JA1ZZZ/DU"), grid)) << Refusal();
        const QString firstType = Last(logNr, QStringLiteral("ContactType")).toString();
        ASSERT_TRUE(LogAnyway(QStringLiteral("DU/JA1ZZZ"), grid)) << Refusal();
        EXPECT_EQ(Last(logNr, QStringLiteral("Call")).toString(), QStringLiteral("DU/JA1ZZZ"));
        if (!contest.IsAllDupesAllowed()) {
            // A station the contest does not allow counts nothing, the second time too.
            const QString expected = firstType == QLatin1String("N") ? firstType : QStringLiteral("D");
            EXPECT_EQ(Last(logNr, QStringLiteral("ContactType")).toString(), expected) << "DU/JA1ZZZ after JA1ZZZ/DU";
            EXPECT_EQ(Flags(logNr), 0) << "DU/JA1ZZZ after JA1ZZZ/DU";
        }
        // The rescore finds the same dupes as the logging road, with no multiplier.
        const QString logged = Dupes(logNr);
        DBInterface::RescoreContacts(contest, 0, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
        EXPECT_EQ(Dupes(logNr).toStdString(), logged.toStdString()) << "after a rescore";

        // A rover and a low-power station in the United States, whatever the contest.
        Report(inside, radioMode);
        for (const QString call : {QStringLiteral("K2ABC/R"), QStringLiteral("W3XYZ/QRP")}) {
            ASSERT_TRUE(LogAnyway(call)) << Refusal();
            EXPECT_EQ(Last(logNr, QStringLiteral("Call")).toString(), call);
            EXPECT_EQ(Last(logNr, QStringLiteral("CountryPrefix")).toString(), QStringLiteral("K")) << call.toStdString();
        }
        // The earlier contacts, which counted nothing, are still in the log.
        EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from ZUZOR where ContestNR = ?"), {logNr}).toInt(),
                  4 + 2 * (outside > 0) + 3 * !outsideMode.isEmpty());
        MsgBoxRecorder::Clear();
    }
    EXPECT_GE(contests, 200);
    EXPECT_GE(bandsOut, contests - 1);
    EXPECT_GE(modesOut, 100);
}

// CQ WW: a rover keyed in with its zone guessed by the space bar is the United States' zone 5
// and scores as the same station without its ending.
TEST_F(ContestMatrixBandsModes, CqWwReadsARoverAsTheUnitedStates) {
    MeInGermany();
    if (HasFatalFailure()) return;
    OpenLog(QStringLiteral("CQWWCW"));
    for (const QString call : {QStringLiteral("K2ABC/R"), QStringLiteral("K2ABD")}) {
        now = now.addSecs(10);
        // The call, the space bar that fills the zone box from the call, Enter.
        w->CallSign->setFocus();
        QTest::keyClicks(w->CallSign, call);
        QTest::keyClick(w->CallSign, Qt::Key_Space);
        EXPECT_EQ(w->CQZoneText->text(), "5") << call.toStdString();
        w->LogContact(false, true);
        EXPECT_FALSE(w->LogFailed) << Refusal();
    }
    ASSERT_EQ(Rows(), 2) << Refusal();
    EXPECT_EQ(Texts(Column("CountryPrefix")), (QStringList{"K", "K"}));
    EXPECT_EQ(Texts(Column("ZN")), (QStringList{"5", "5"}));
    EXPECT_EQ(Texts(Column("Points")), (QStringList{"3", "3"}));
}

}  // namespace

namespace {

// The endings that are no prefix name no country and no WPX prefix, whatever the contest; a
// country's prefix written behind the call still names that country.
TEST_F(ContestMatrixBandsModes, AnEndingThatIsNoPrefixNamesNoCountry) {
    struct Case {
        const char* call;
        const char* country;
        const char* wpx;
    };
    const Case cases[] = {
        {"K2ABC/R", "K", "K2"},      {"UA9ABC/R", "UA9", "UA9"}, {"K2ABC/QRP", "K", "K2"},
        {"K2ABC/P", "K", "K2"},      {"DL1ABC/M", "DL", "DL1"},  {"DL1ABC/A", "DL", "DL1"},
        {"DL1ABC/F", "F", "F0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ::Country country;
        country.FindCountry(QString::fromLatin1(c.call));
        EXPECT_EQ(country.CountryPrefix().toStdString(), c.country);
        EXPECT_EQ(TovoLoggerCommon::WPXPrefix(QString::fromLatin1(c.call)).toStdString(), c.wpx);
    }
}

}  // namespace
