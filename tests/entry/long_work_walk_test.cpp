// Long work on a log keeps the program alive: File > Import ADIF, Tools > Rescore Current
// Contest and the Cabrillo file each show a progress bar while the entry window goes on
// painting, take no key or close of another window meanwhile, and Cancel leaves the log and
// the files as they were. The bar shows at once and the windows breathe at every row here, so
// nothing depends on the machine's speed.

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
#include "logdb/recordset.h"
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
    Seen Watch(const std::function<void()>& work, bool cancel = false) {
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

}  // namespace
