// The digital window's attached panes in the started program: every set of open additional
// receive windows in each of the three arrangements (which pane in which cell, wrapping, what
// shows and how many rows the container takes), an arrangement value that is none of the three,
// the text of an MMTTY-type additional window in its pane and that of a TNC window not, and
// pictures of window 1 with three panes in each arrangement (taken again on a real X server by
// the ctest entry test_digital_window_frame_xvfb).

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <bit>
#include <cmath>

#include "digital/engines/digital_multi_rx_window.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "digital/window/rx_box.h"
#include "platform/comm_port.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/digital_window/frame_pictures.h"
#include "tests/support/pty_pair.h"

namespace {

using FrameTest::DigitalFrameTest;

const char* const kPanesArrangements[] = {"SingleOver", "DoubleOver", "DualSidebySide"};

class DigitalPanesTest : public DigitalFrameTest {
protected:
    void SetUp() override {
        DigitalFrameTest::SetUp();
        // The sound-card engine in RTTY, where the additional windows belong.
        SetIni("Configurer", "PSKMODE1", "5");
        SetIni("Configurer", "EnableAttachedRXWins", "True");
    }
    void TearDown() override {
        DigitalFrameTest::TearDown();
        QCoreApplication::processEvents();
        gMmttyEngines = m_panesSavedEngines;
        for (int n : {1, 2}) {
            DigitalMultiRx::OpenFlags(n).fill(0);
            DigitalMultiRx::Count(n) = 0;
            for (auto& w : DigitalMultiRx::Windows(n)) w = nullptr;
        }
        gAttachedRxWindowsOn = false;
        gIntRxLayout = QStringLiteral("DoubleOver");
    }
    static DigitalMultiRXWindow* Slot(int n, int k) { return DigitalMultiRx::Windows(n)[size_t(k - 1)]; }
    // Opens and closes window n's additional windows from its menu and their own close until
    // exactly the panes of mask (bit k - 1 for pane k) are open.
    static void OpenExactly(DigitalWindow* w, int mask) {
        const int n = w->WindowNr();
        while (w->RxWindowCount() < 4) {
            w->mnuOpenRXWindows->trigger();
            QCoreApplication::processEvents();
        }
        for (int k = 1; k <= 4; ++k)
            if (!(mask & (1 << (k - 1)))) {
                QPointer<DigitalMultiRXWindow> rx = Slot(n, k);
                ASSERT_FALSE(rx.isNull());
                rx->close();
                QTRY_VERIFY(rx.isNull());
            }
        ASSERT_EQ(w->RxWindowCount(), std::popcount(unsigned(mask)));
    }
    // The main receive box the engine shows (the sound-card engine's first channel box, or
    // the RTTY engines' single box).
    static RxBox* MainBox(DigitalWindow* w) {
        for (RxBox* box : w->rtfRX)
            if (box->isVisibleTo(w)) return box;
        return nullptr;
    }
    // The main box lies under the container, and shows at least one line.
    static void ExpectMainBoxBeneath(DigitalWindow* w) {
        RxBox* main = MainBox(w);
        ASSERT_NE(main, nullptr);
        EXPECT_GE(main->mapTo(w, QPoint(0, 0)).y(), w->Fracontainer->mapTo(w, QPoint(0, w->Fracontainer->height())).y());
        EXPECT_GE(main->viewport()->height(), QFontMetrics(main->font()).height());
    }
    static void Arrange(DigitalWindow* w, int arrangement) {
        w->mnuLayoutIntRXWins[size_t(arrangement)]->trigger();
        QCoreApplication::processEvents();
        w->layout()->activate();
        w->Fracontainer->layout()->activate();
    }
    // Pane k's cell as "k@row.column.span"; "" when it is in no cell.
    static QString Cell(DigitalWindow* w, int k) {
        auto* grid = qobject_cast<QGridLayout*>(w->Fracontainer->layout());
        const int at = grid ? grid->indexOf(w->FraRX[size_t(k - 1)]) : -1;
        if (at < 0) return QString();
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        return QStringLiteral("%1@%2.%3.%4").arg(k).arg(row).arg(column).arg(columns);
    }

    MmttyEngines* m_panesSavedEngines = gMmttyEngines;
};

// The expected cells of the open panes, one table per arrangement, over the open sets 1-15.
QString PanesExpectedCells(int arrangement, int mask) {
    static const char* const dual[16] = {
        "",
        "1@0.0.2",                                //  1
        "2@0.0.1",                                //  2: alone, yet only the left half
        "1@0.0.1 2@0.1.1",                        //  1 2
        "3@0.0.2",                                //  3
        "1@0.0.1 3@0.1.1",                        //  1 3
        "2@0.0.1 3@0.1.1",                        //  2 3: one row of two halves
        "1@0.0.1 2@0.1.1 3@1.0.2",                //  1 2 3: the third full width below
        "4@0.0.2",                                //  4
        "1@0.0.1 4@0.1.1",                        //  1 4
        "2@0.0.1 4@0.1.1",                        //  2 4
        "1@0.0.1 2@0.1.1 4@1.0.2",                //  1 2 4
        "3@0.0.1 4@0.1.1",                        //  3 4
        "1@0.0.1 3@0.1.1 4@1.0.2",                //  1 3 4
        "2@0.0.1 3@0.1.1 4@1.0.2",                //  2 3 4
        "1@0.0.1 2@0.1.1 3@1.0.1 4@1.1.1",        //  all four: two rows of two
    };
    if (arrangement == 2) return QString::fromLatin1(dual[mask]);
    // Over each other: one full-width row per open pane, in pane order.
    QStringList cells;
    int row = 0;
    for (int k = 1; k <= 4; ++k)
        if (mask & (1 << (k - 1))) cells << QStringLiteral("%1@%2.0.2").arg(k).arg(row++);
    return cells.join(QLatin1Char(' '));
}

TEST_F(DigitalPanesTest, EveryOpenSetInEachArrangement) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(gAttachedRxWindowsOn);
    for (int mask = 1; mask <= 15; ++mask) {
        OpenExactly(w, mask);
        ASSERT_FALSE(HasFailure());
        const int open = std::popcount(unsigned(mask));
        // Over each other twice before side by side: the two-line panes go one-line.
        for (int arrangement : {1, 0, 2}) {
            SCOPED_TRACE(testing::Message() << "open set " << mask << " " << kPanesArrangements[arrangement]);
            Arrange(w, arrangement);
            EXPECT_EQ(gIntRxLayout, kPanesArrangements[arrangement]);
            ASSERT_TRUE(w->Fracontainer->isVisible());
            QStringList cells;
            for (int k = 1; k <= 4; ++k) {
                const bool isOpen = mask & (1 << (k - 1));
                EXPECT_EQ(w->FraRX[size_t(k - 1)]->isVisibleTo(w), isOpen) << "pane " << k;
                if (!isOpen) continue;
                cells << Cell(w, k);
                EXPECT_EQ(w->ChannelpausePane[size_t(k - 1)]->text(), QString::number(k));
                RxBox* box = w->rtfRXPane[size_t(k - 1)];
                EXPECT_EQ(box->objectName(), QStringLiteral("rtfRX%1").arg(10 + k));
                EXPECT_EQ(box->lineWrapMode(), arrangement == 0 ? QTextEdit::NoWrap : QTextEdit::WidgetWidth) << "pane " << k;
                // One line over each other "single", two lines otherwise: whole lines only, so
                // that the newest text never sits under part of an older line.
                const int lines = arrangement == 0 ? 1 : 2;
                QTextDocument* document = box->document();
                const double line = document->documentLayout()->blockBoundingRect(document->firstBlock()).height();
                ASSERT_GT(line, 0.0);
                EXPECT_GE(box->viewport()->height(), lines * line) << "pane " << k;
                EXPECT_LE(box->viewport()->height(), std::ceil(lines * line + 2 * document->documentMargin())) << "pane " << k;
            }
            EXPECT_EQ(cells.join(QLatin1Char(' ')), PanesExpectedCells(arrangement, mask));
            // The cells as the operator sees them: full rows or halves, rows one under another.
            const int width = w->Fracontainer->width();
            int rows = 0;
            for (int k = 1; k <= 4; ++k) {
                if (!(mask & (1 << (k - 1)))) continue;
                const QStringList place = Cell(w, k).section(QLatin1Char('@'), 1).split(QLatin1Char('.'));
                const int row = place[0].toInt(), span = place[2].toInt();
                rows = std::max(rows, row + 1);
                QFrame* frame = w->FraRX[size_t(k - 1)];
                EXPECT_NEAR(frame->width(), span == 2 ? width : width / 2, 2) << "pane " << k;
                EXPECT_NEAR(frame->y(), row * (frame->height() + 2) + 1, 1) << "pane " << k;
            }
            const int expectedRows = arrangement == 2 ? (open + 1) / 2 : open;
            EXPECT_EQ(rows, expectedRows);
            const int rowHeight = w->FraRX[size_t(std::countr_zero(unsigned(mask)))]->height() + 2;
            EXPECT_EQ(w->Fracontainer->height(), expectedRows * rowHeight);
            // The main box keeps its place beneath the panes.
            ExpectMainBoxBeneath(w);
        }
    }

    // A stored arrangement that is none of the three changes nothing, not even when a window closes.
    Arrange(w, 2);
    QStringList before;
    for (int k = 1; k <= 4; ++k) before << Cell(w, k) << QString::number(w->FraRX[size_t(k - 1)]->isVisibleTo(w));
    const int heightBefore = w->Fracontainer->height();
    gIntRxLayout = QStringLiteral("Stacked");
    QPointer<DigitalMultiRXWindow> fourth = Slot(1, 4);
    fourth->close();
    QTRY_VERIFY(fourth.isNull());
    w->SetupRXWindowcontrols();
    QStringList after;
    for (int k = 1; k <= 4; ++k) after << Cell(w, k) << QString::number(w->FraRX[size_t(k - 1)]->isVisibleTo(w));
    EXPECT_EQ(after, before);
    EXPECT_EQ(w->Fracontainer->height(), heightBefore);
}

TEST_F(DigitalPanesTest, AnMmttyWindowsTextShowsInItsPaneATncWindowsDoesNot) {
    RecordingMmttyEngines engines;
    gMmttyEngines = &engines;
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::CommPort::SetDeviceFor(7, pty.SlaveName());
    SetIni("Configurer", DigitalMultiRx::Key(1, "RxWindowType", 1), "MMTTY");
    SetIni("Configurer", DigitalMultiRx::Key(1, "RxWindowMMTTYPath", 1), "/opt/mmtty/mmtty.exe");
    SetIni("Configurer", DigitalMultiRx::Key(1, "RxWindowType", 2), "TNC");
    SetIni("Configurer", DigitalMultiRx::Key(1, "RXWindowTNCComPortName", 2), "COM7");
    SetIni("Configurer", "DigiRXBackcolor", "&H00203040");
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    for (int k = 1; k <= 2; ++k) {
        w->mnuOpenRXWindows->trigger();
        QCoreApplication::processEvents();
    }
    DigitalMultiRXWindow* mmtty = Slot(1, 1);
    DigitalMultiRXWindow* tnc = Slot(1, 2);
    ASSERT_TRUE(mmtty && tnc);
    ASSERT_TRUE(tnc->MSComm1 && tnc->MSComm1->PortOpen());
    RecordingMmttyControl* control = engines.Last(1);
    ASSERT_NE(control, nullptr);
    QTRY_VERIFY(w->Fracontainer->isVisible() && w->FraRX[0]->isVisible() && w->FraRX[1]->isVisible());
    EXPECT_EQ(w->AttachedRxBox(11), w->rtfRXPane[0]);
    EXPECT_EQ(w->AttachedRxBox(14), w->rtfRXPane[3]);
    EXPECT_EQ(w->AttachedRxBox(15), nullptr);
    EXPECT_EQ(w->AttachedRxBox(4), nullptr);
    // The receive boxes' back colour, stored blue-green-red.
    EXPECT_EQ(w->rtfRXPane[0]->palette().color(QPalette::Base), QColor(0x40, 0x30, 0x20));

    // The MMTTY window's characters show in its own box and in pane 1, line ends as blanks.
    control->RaiseCharacters("RYRY\r\nCQ DE K1ABC ");
    EXPECT_TRUE(mmtty->rtfRX->toPlainText().contains("CQ DE K1ABC"));
    EXPECT_EQ(w->rtfRXPane[0]->toPlainText(), "RYRY  CQ DE K1ABC ");
    // The TNC window's text stays in its own box: pane 2 remains empty.
    pty.Write("TNC TEXT ");
    QTRY_VERIFY_WITH_TIMEOUT(tnc->rtfRX->toPlainText().contains("TNC TEXT"), 5000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->rtfRXPane[1]->toPlainText().isEmpty());
    EXPECT_EQ(w->rtfRXPane[0]->toPlainText(), "RYRY  CQ DE K1ABC ");
    for (RxBox* box : w->rtfRX) EXPECT_FALSE(box->toPlainText().contains("K1ABC")) << "the main boxes have their own text";

    // One line never wraps and keeps its newest text in view.
    Arrange(w, 0);
    control->RaiseCharacters(QString("CQ TEST DE DL1ABC DL1ABC ").repeated(8) + "END");
    QTextCursor end(w->rtfRXPane[0]->document());
    end.movePosition(QTextCursor::End);
    const QRect last = w->rtfRXPane[0]->cursorRect(end);
    EXPECT_TRUE(w->rtfRXPane[0]->viewport()->rect().contains(last.center())) << "the end of the line is in view";
    EXPECT_EQ(w->rtfRXPane[0]->document()->lineCount(), 1);

    // Clr RX empties the pane with the additional window.
    w->ClearRx->click();
    EXPECT_TRUE(w->rtfRXPane[0]->toPlainText().isEmpty());
    control->RaiseCharacters("RYRY CQ DE K1ABC ");

    // Attached panes off: the window's text no longer reaches the pane.
    w->mnuEnableAttachedRXWins->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->Fracontainer->isVisible());
    const QString kept = w->rtfRXPane[0]->toPlainText();
    control->RaiseCharacters("MORE ");
    EXPECT_EQ(w->rtfRXPane[0]->toPlainText(), kept);

    // Window 2's panes are its RX indices 21-24.
    DigitalWindow* two = Open(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->AttachedRxBox(21), two->rtfRXPane[0]);
    EXPECT_EQ(two->rtfRXPane[3]->objectName(), "rtfRX24");
    EXPECT_EQ(two->AttachedRxBox(11), nullptr);
    EXPECT_EQ(w->AttachedRxBox(21), nullptr);
}

TEST_F(DigitalPanesTest, PicturesOfThreePanesInEachArrangement) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    OpenExactly(w, 0b0111);
    ASSERT_FALSE(HasFailure());
    for (int arrangement : {0, 1, 2}) {
        const QString name = QString::fromLatin1(kPanesArrangements[arrangement]);
        SCOPED_TRACE(name.toStdString());
        Arrange(w, arrangement);
        for (int k = 1; k <= 3; ++k) {
            w->rtfRXPane[size_t(k - 1)]->clear();
            w->FillIntRXWindow(QStringLiteral("CQ CQ DE DL%1ABC DL%1ABC PSE K\r\nRRR TU 599 0%1 ").arg(k), 10 + k);
        }
        ASSERT_NE(MainBox(w), nullptr);
        MainBox(w)->setPlainText(QStringLiteral("CQ TEST DE K1ABC K1ABC K (main box)"));
        w->resize(w->minimumSize());
        QCoreApplication::processEvents();
        EXPECT_TRUE(FrameTest::FrameLayoutClipped(w).isEmpty()) << FrameTest::FrameLayoutClipped(w).join(", ").toStdString();
        for (int k = 1; k <= 3; ++k) EXPECT_TRUE(w->FraRX[size_t(k - 1)]->isVisible()) << k;
        ExpectMainBoxBeneath(w);
        const QImage image = w->grab().toImage();
        EXPECT_EQ(image.size(), w->size() * image.devicePixelRatio());
        EXPECT_TRUE(image.save(FrameTest::FrameLayoutArtefacts() +
                               QStringLiteral("/digital_panes_%1_%2.png").arg(name, QGuiApplication::platformName())));
    }
}

}  // namespace
