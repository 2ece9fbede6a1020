// A number out of range is refused, never wrapped or cut: in every contest the factory knows,
// twenty nines typed into a box the contest shows (into an empty box, and after "-1" it held)
// either refuse the contact, or leave nothing in its row that is the number wrapped to the
// columns' limit or cut to its first digits. A box that gives the contact a serial, check,
// zone or power always refuses it.

#include <QLineEdit>

#include "contests/contest_factory.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

const QString kNines = QStringLiteral("99999999999999999999");

class ContestMatrixNumbers : public RoadTest {
protected:
    // A new log of the contest in place of the one before, as File > New leaves it.
    bool OpenContest(const QString& name, const QString& mode) {
        db->Execute(QStringLiteral("delete from ZUZOR where ContestNR = ?"), {kLogNr});
        db->Execute(QStringLiteral("delete from ContestInstance where ContestNR = ?"), {kLogNr});
        db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, "
                                   "BandCategory, PowerCategory, ModeCategory, StationCategory, SentExchange, "
                                   "SubType, ContestNR) values (?, '2026-05-30', 'SINGLE-OP', 'ALL', 'HIGH', ?, "
                                   "'FIXED', '001', ?, ?)"),
                    {name, mode, name == QLatin1String("QSOPARTY") ? QStringLiteral("DE") : QStringLiteral("NONE"),
                     kLogNr});
        gStation->ContestChanged(name, kLogNr);
        return gStation->CurrentContest() && gStation->CurrentContest()->name() == name;
    }

    // The radio on a frequency and mode the contest is worked in.
    static void TuneFor(const QString& contestMode) {
        const QString m = contestMode.toUpper();
        if (m.contains(QLatin1String("RTTY")) || m.contains(QLatin1String("DIG")) || m.contains(QLatin1String("PSK")))
            Tune(1, 14085, "RTTY");
        else if (m == QLatin1String("CW"))
            Tune(1, 14025, "CW");
        else
            Tune(1, 14200, "USB");
    }

    // What of the logged row is the typed number wrapped or cut; empty when nothing is.
    QString WrappedOrCut(const QString& typed) const {
        auto rs = db->OpenRecordset(QStringLiteral("select NR, CK, ZN, SentNR, Exchange1, Sect, MiscText, Power, Name "
                                                   "from ZUZOR where ContestNR = ?"),
                                    {kLogNr});
        if (rs.Eof()) return QStringLiteral("no row");
        QStringList found;
        for (const char* column : {"NR", "CK", "ZN"}) {
            const int v = rs.Field(QLatin1String(column)).toInt();
            if (v == 32767 || v == -32768) found << QStringLiteral("%1=%2").arg(QLatin1String(column)).arg(v);
        }
        const QString digits = typed.startsWith(QLatin1Char('-')) ? typed.mid(1) : typed;
        for (const char* column : {"NR", "CK", "ZN", "SentNR", "Exchange1", "Sect", "MiscText", "Power", "Name"}) {
            QString v = rs.Field(QLatin1String(column)).toString().trimmed();
            if (v.startsWith(QLatin1Char('-'))) v = v.mid(1);
            // Nines only, but fewer than typed: the typed number cut to its first digits.
            if (v.size() >= 2 && v.size() < digits.size() && digits.startsWith(v) &&
                v.count(QLatin1Char('9')) + v.count(QLatin1Char('1')) == v.size())
                found << QStringLiteral("%1=%2").arg(QLatin1String(column), rs.Field(QLatin1String(column)).toString());
        }
        return found.join(QLatin1Char(' '));
    }
};

TEST_F(ContestMatrixNumbers, TwentyNinesAreRefusedOrKeptWholeInEveryContest) {
    struct Box {
        QLineEdit* EntryWindow::*box;
        const char* name;
        bool alwaysRefused;  // the box gives the contact a number field
    };
    const Box boxes[] = {
        {&EntryWindow::RcvNrText, "RcvNrText", true},   {&EntryWindow::CQZoneText, "CQZoneText", true},
        {&EntryWindow::SSExchange, "SSExchange", true}, {&EntryWindow::PowerText, "PowerText", true},
        {&EntryWindow::Exchange1Text, "Exchange1Text", false}, {&EntryWindow::SectionText, "SectionText", false},
        {&EntryWindow::MiscText, "MiscText", false},    {&EntryWindow::SntNrText, "SntNrText", false},
    };
    // Exchange boxes that take a longer number as text (a city code) keep it whole.
    const QStringList longNumberExchanges = {"JADOMESTIC", "RFCHAMPCW", "CME"};
    QStringList faults;
    int contests = 0, attempts = 0;
    for (const SetupContests::FactoryKey& k : SetupContests::FactoryKeys()) {
        if (!SetupContests::IsClassBuilt(QString::fromLatin1(k.className))) continue;
        const QString name = QString::fromLatin1(k.key);
        const QString mode = db->Scalar(QStringLiteral("select Mode from Contest where Name = ?"), {name}).toString();
        if (!OpenContest(name, mode.isEmpty() ? QStringLiteral("MIXED") : mode)) {
            faults << name + QStringLiteral(": the log does not open");
            continue;
        }
        ++contests;
        TuneFor(mode);
        for (const Box& b : boxes) {
            QLineEdit* box = w->*(b.box);
            if (!box || box->isHidden()) continue;
            for (const QString& before : {QString(), QStringLiteral("-1")}) {
                const QString typed = before + kNines;
                const QString what = name + QLatin1Char(' ') + QLatin1String(b.name) + QLatin1Char('=') + typed;
                ++attempts;
                now = now.addSecs(30);
                MsgBoxRecorder::Clear();
                w->mnu_EditWipe_Click();
                w->CallSign->setText(QStringLiteral("K1ABC"));
                w->ReserveSerialNr();
                if (!before.isEmpty()) box->setText(before);
                box->setText(typed);
                w->LogContact(false, true);
                const bool refused = w->LogFailed;
                const bool wholeText = b.box == &EntryWindow::Exchange1Text && longNumberExchanges.contains(name);
                if (!refused && b.alwaysRefused) faults << what + QStringLiteral(": logged");
                if (!refused) {
                    if (const QString bad = WrappedOrCut(typed); !bad.isEmpty() && !wholeText)
                        faults << what + QStringLiteral(": logged as ") + bad;
                    db->Execute(QStringLiteral("delete from ZUZOR where ContestNR = ?"), {kLogNr});
                } else if (w->StatusPanels[0]->text().trimmed().isEmpty() && MsgBoxRecorder::Texts().isEmpty()) {
                    faults << what + QStringLiteral(": refused without a word");
                }
            }
        }
    }
    EXPECT_GT(contests, 200);
    EXPECT_GT(attempts, 400);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
