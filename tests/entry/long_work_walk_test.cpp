// Long work on a log keeps the program alive: File > Import ADIF, Tools > Rescore Current
// Contest and the Cabrillo file each show a progress bar while the entry window goes on
// painting, take no key or close of another window meanwhile, and Cancel leaves the log and
// the files as they were. The bar shows at once and the windows breathe at every row here, so
// nothing depends on the machine's speed. What a peer or the cluster sends meanwhile waits for
// the work's end and is kept, whether the work is cancelled or not.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "contest/cabrillo_file.h"
#include "core/long_work.h"
#include "entry/entry_menus.h"
#include "logdb/contact.h"
#include "logdb/network_record.h"
#include "logdb/recordset.h"
#include "network/multi_message.h"
#include "network/multi_station.h"
#include "network/multi_station_services.h"
#include "network/network_contacts.h"
#include "network/packet.h"
#include "platform/file_dialog.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;
using TovoLoggerCommon::LongWork;

QProgressDialog* VisibleBar() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("LongWorkProgress") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

// Counts the paint events of a window.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// What a watcher saw while the work ran: it wakes whenever the program lets its windows have
// their events, and then does what an impatient operator does.
struct Seen {
    int breaths = 0;          // wake-ups while a bar showed
    int paints = 0;           // paints of the entry window while a bar showed
    QString title, label;     // the bar's, at the last wake-up
    int maximum = 0, value = -1;
    bool typedInto = false;   // a key typed into the call box arrived
    bool closed = false;      // the entry window closed
};

class LongWorkWalk : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir.isValid());
        LongWork::showDelayMs = 0;
        LongWork::breathMs = 0;
        FileDialogRecorder::Clear();
        CabrilloFile::OpenInTextEditor = [](const QString&) {};
        gStation->SetMyCall(QStringLiteral("DL1OWN"));
        w->show();
        w->installEventFilter(&painted);
    }
    void TearDown() override {
        LongWork::showDelayMs = 1000;
        LongWork::breathMs = 40;
        CabrilloFile::OpenInTextEditor = nullptr;
        FileDialogRecorder::Clear();
        if (w) w->removeEventFilter(&painted);
        RoadTest::TearDown();
    }

    // Runs the work with a watcher that, at each wake-up under a bar, asks the entry window to
    // paint, types into its call box, tries to close it, and (cancel) presses Cancel.
    // atWake, when given, is called at each wake-up under a bar with its number (from 1).
    Seen Watch(const std::function<void()>& work, bool cancel = false,
               const std::function<void(int)>& atWake = {}) {
        Seen seen;
        const int paintsBefore = painted.paints;
        int paintsAtLastWake = paintsBefore;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QProgressDialog* bar = VisibleBar();
            if (!bar) return;
            if (seen.breaths > 0) seen.paints += painted.paints - paintsAtLastWake;
            ++seen.breaths;
            seen.title = bar->windowTitle();
            seen.label = bar->labelText();
            seen.maximum = bar->maximum();
            seen.value = bar->value();
            QTest::keyClick(w->CallSign, Qt::Key_Q);
            seen.typedInto = seen.typedInto || !w->CallSign->text().isEmpty();
            w->close();
            seen.closed = seen.closed || !w->isVisible();
            w->update();
            paintsAtLastWake = painted.paints;
            if (atWake) atWake(seen.breaths);
            if (cancel && seen.breaths == 3)
                if (auto* button = bar->findChild<QPushButton*>()) QTest::mouseClick(button, Qt::LeftButton);
        });
        timer.start();
        work();
        timer.stop();
        EXPECT_EQ(VisibleBar(), nullptr) << "the bar outlives its work";
        return seen;
    }

    // An ADIF file of n contacts of 2026-11-28, 20 s apart; the 10th shares its second with the 9th.
    QString AdifFile(const QString& name, int n, const QString& prefix) {
        QString text = QStringLiteral("made for the walk\r\n<EOH>\r\n");
        QDateTime t(QDate(2026, 11, 28), QTime(6, 0), Qt::UTC);
        for (int i = 1; i <= n; ++i) {
            if (i != 10) t = t.addSecs(20);
            const QString call = prefix + QString::number(i);
            text += QStringLiteral("<CALL:%1>%2 <QSO_DATE:8>%3 <TIME_ON:6>%4 <FREQ:6>14.025 <MODE:2>CW "
                                   "<RST_SENT:3>599 <RST_RCVD:3>599 <SRX:2>14 <EOR>\r\n")
                        .arg(call.size())
                        .arg(call, t.toString(QStringLiteral("yyyyMMdd")), t.toString(QStringLiteral("HHmmss")));
        }
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
        return f.fileName();
    }

    void Import(const QString& path) {
        MsgBoxRecorder::Clear();
        FileDialogRecorder::QueueAnswer(path);
        EntryMenus::Click(*w, QStringLiteral("mnu_FileImportADIF"));
    }

    QTemporaryDir dir;
    PaintCounter painted;
};

TEST_F(LongWorkWalk, AnImportShowsItsProgressKeepsTheWindowsPaintingAndCancelKeepsNothing) {
    OpenLog(QStringLiteral("CQWWCW"));
    constexpr int kContacts = 300;

    // Cancelled part-way: not a row of the file is kept, and the status line says so.
    const QString first = AdifFile(QStringLiteral("first.adi"), kContacts, QStringLiteral("K1C"));
    Seen seen = Watch([&] { Import(first); }, true);
    EXPECT_GE(seen.breaths, 3);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Status(), QStringLiteral("Import cancelled: nothing of ") + first + QStringLiteral(" was imported."));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join(" | ").toStdString();

    // To the end: the bar counts the contacts, the entry window paints meanwhile, and the keys
    // and the close meant for it wait for the work (they are refused, not half-applied).
    seen = Watch([&] { Import(first); });
    EXPECT_GE(seen.breaths, kContacts / 2);
    EXPECT_GT(seen.paints, 0);
    EXPECT_EQ(seen.title, QStringLiteral("ADIF Import"));
    EXPECT_TRUE(seen.label.startsWith(QStringLiteral("Importing contact # "))) << seen.label.toStdString();
    EXPECT_GT(seen.label.mid(20).toInt(), kContacts / 2);
    EXPECT_GT(seen.value, seen.maximum / 2);
    EXPECT_FALSE(seen.typedInto);
    EXPECT_FALSE(seen.closed);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Rows(), kContacts);
    // The contact that shared its second moved by one, and the operator is told.
    EXPECT_EQ(Status(), QStringLiteral("300 rows read, 0 rej/dupes, 1 moved by at most 1 s"));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              QStringLiteral("300 QSOs read, all imported.\r\r1 contact shared a second with another contact of the same "
                             "computer and was moved to the nearest free second, by at most 1 second."));
    EXPECT_EQ(db->Scalar(QStringLiteral("select TS from ZUZOR where Call = 'K1C10'")).toString(),
              QStringLiteral("2026-11-28 06:03:01"));
}

TEST_F(LongWorkWalk, ARescoreAndTheCabrilloFileShowTheirProgressAndCancelLeavesTheOldResults) {
    OpenLog(QStringLiteral("CQWWCW"));
    constexpr int kContacts = 200;
    Import(AdifFile(QStringLiteral("log.adi"), kContacts, QStringLiteral("W2R")));
    ASSERT_EQ(Rows(), kContacts);

    // Tools > Rescore Current Contest, cancelled: every row keeps the points it had.
    db->Execute(QStringLiteral("update ZUZOR set Points = 99"));
    Seen seen = Watch([&] { EntryMenus::Click(*w, QStringLiteral("mnu_ToolsRescoreContest")); }, true);
    EXPECT_GE(seen.breaths, 3);
    EXPECT_EQ(seen.title, QStringLiteral("Rescore"));
    EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from ZUZOR where Points = 99")).toInt(), kContacts);
    EXPECT_EQ(Status(), QStringLiteral("Rescore cancelled: every contact keeps its old score."));
    // To the end: the rows get their points, the window painted meanwhile.
    seen = Watch([&] { EntryMenus::Click(*w, QStringLiteral("mnu_ToolsRescoreContest")); });
    EXPECT_GT(seen.paints, 0);
    EXPECT_TRUE(seen.label.startsWith(QStringLiteral("Rescoring contact # "))) << seen.label.toStdString();
    EXPECT_FALSE(seen.typedInto);
    EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from ZUZOR where Points = 99")).toInt(), 0);

    // The Cabrillo file over an earlier one, cancelled: the earlier file stays whole and no
    // temporary file is left beside it.
    const QString path = dir.filePath(QStringLiteral("DL1OWN.LOG"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier file\r\n");
    }
    auto writeCabrillo = [&] {
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueAnswer(vbYes);  // overwrite
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = ? order by TS"), {kLogNr});
        return CabrilloFile::ExportCabrilloToFile(rs, path);
    };
    bool written = true;
    seen = Watch([&] { written = writeCabrillo(); }, true);
    EXPECT_FALSE(written);
    EXPECT_EQ(seen.title, QStringLiteral("Cabrillo Export"));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the earlier file\r\n"));
    kept.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("DL1OWN")),
              QStringList{QStringLiteral("DL1OWN.LOG")});
    // To the end: every contact is in the file.
    seen = Watch([&] { written = writeCabrillo(); });
    EXPECT_TRUE(written);
    EXPECT_GT(seen.paints, 0);
    EXPECT_TRUE(seen.label.startsWith(QStringLiteral("Writing contact # "))) << seen.label.toStdString();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(kept.readAll()).count(QStringLiteral("\r\nQSO: ")), kContacts);
}

// A contact that station 2 logs, and a cluster spot, both arriving while an import runs: each
// waits for the import's end (committed or cancelled) and is then stored once, with the log's
// usual effects, in the order it came; before, a Cancel rolled them back with the import.
TEST_F(LongWorkWalk, APeersContactAndAClusterSpotArrivingDuringAnImportAreKeptOnceWhetherItIsCancelledOrNot) {
    OpenLog(QStringLiteral("CQWWCW"));
    NetworkContacts contacts;
    gNetworkContacts = &contacts;
    struct Uninstall {
        ~Uninstall() { gNetworkContacts = nullptr; }
    } uninstall;
    MultiStation peer;
    peer.Setstationnr(2);
    constexpr int kContacts = 60;
    const QString file = AdifFile(QStringLiteral("net.adi"), kContacts, QStringLiteral("K3N"));
    auto count = [&](const QString& sql, const QString& call) {
        return db->Scalar(sql, {call}).toInt();
    };
    const QString inLog = QStringLiteral("select count(*) from ZUZOR where ContestNR = %1 and Call = ?").arg(kLogNr);
    const QString inSpots = QStringLiteral("select count(*) from PacketSpots where Call = ?");

    struct Case {
        bool cancel;
        const char* call;
        const char* spot;
        const char* ts;
        int rows;  // the log's rows afterwards
    };
    const Case cases[] = {{true, "DL9NET", "OH2SPT", "2026-05-30 11:58:00", 1},
                          {false, "DL8NET", "OH3SPT", "2026-05-30 11:59:00", kContacts + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancel ? "cancelled" : "to the end");
        const QString call = QLatin1String(c.call);
        const QString spotCall = QLatin1String(c.spot);
        Contact contact;
        QDateTime ts = QDateTime::fromString(QLatin1String(c.ts), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ts.setTimeSpec(Qt::UTC);
        contact.SetTimestamp(ts);
        contact.SetCallSign(call);
        contact.SetFreq(14025);
        contact.SetBand(14);
        contact.SetMode(QStringLiteral("CW"));
        contact.SetContestName(QStringLiteral("CQWWCW"));
        contact.SetContestNR(kLogNr);
        contact.SetPoints(3);
        contact.SetContactNetworkedCompNr(2);
        const QByteArray message =
            (QStringLiteral("QSO%") + QLatin1String(MultiMessage::kNoTimeStamp) + QLatin1Char('%') +
             TovoLoggerCommon::QSOString(contact) + QLatin1Char(MultiMessage::kMessageEnd))
                .toLatin1();
        int seenDuringWork = -1;
        Watch([&] { Import(file); }, c.cancel, [&](int wake) {
            if (wake == 2) {
                int more = peer.DataArrival(message);
                while (more != 0) more = peer.DataArrival({});
                QString stamp = QStringLiteral("2026-05-30 11:57:00");
                Packet::AddRow(spotCall, stamp, 14031, QStringLiteral("cq "), 0, QStringLiteral("N0XYZ"), false, false,
                               nullptr);
            } else if (wake == 3) {
                seenDuringWork = count(inLog, call) + count(inSpots, spotCall);
            }
        });
        // Held while the work ran; stored once from the event loop after it.
        EXPECT_EQ(seenDuringWork, 0);
        for (int i = 0; i < 50 && LongWork::WaitingCount() > 0; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(LongWork::WaitingCount(), 0);
        EXPECT_EQ(count(inLog, call), 1);
        EXPECT_EQ(db->Scalar(QStringLiteral("select Points from ZUZOR where Call = ?"), {call}).toInt(), 3);
        EXPECT_EQ(count(inSpots, spotCall), 1);
        EXPECT_EQ(Rows(), c.rows);
        if (c.cancel) {
            EXPECT_EQ(Status(), QStringLiteral("Import cancelled: nothing of ") + file + QStringLiteral(" was imported."));
        }
    }
    // Once the work has ended, a contact goes to the log at once, as always.
    Contact later;
    later.SetTimestamp(QDateTime(QDate(2026, 5, 30), QTime(11, 59, 30), Qt::UTC));
    later.SetCallSign(QStringLiteral("DL7NET"));
    later.SetFreq(14025);
    later.SetBand(14);
    later.SetMode(QStringLiteral("CW"));
    later.SetContestName(QStringLiteral("CQWWCW"));
    later.SetContestNR(kLogNr);
    later.SetContactNetworkedCompNr(2);
    int more = peer.DataArrival((QStringLiteral("QSO%") + QLatin1String(MultiMessage::kNoTimeStamp) + QLatin1Char('%') +
                                 TovoLoggerCommon::QSOString(later) + QLatin1Char(MultiMessage::kMessageEnd))
                                    .toLatin1());
    while (more != 0) more = peer.DataArrival({});
    EXPECT_EQ(count(inLog, QStringLiteral("DL7NET")), 1);
}

}  // namespace
