// The digital window's layout over every engine, MMVARI channel count, number of message rows
// and the QTC panel: which controls show, the smallest size the window takes, and that at that
// size every shown control lies whole inside the window with its caption readable. The table
// and three pictures (one RX box, four channels, the QTC panel) are kept under artefacts/ for
// a person to look at; the pictures are taken again on a real X server by the ctest entry
// test_digital_window_frame_xvfb.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextStream>
#include <QLayout>
#include <QMenuBar>
#include <QTextEdit>

#include "core/window_persistence.h"
#include "digital/window/rx_box.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/digital_window/frame_pictures.h"

namespace {

using FrameTest::DigitalFrameTest;

using FrameTest::FrameLayoutArtefacts;
using FrameTest::FrameLayoutClipped;

// The engine started as its adapter starts it, with the rows, channels and panel asked for.
void FrameLayoutApply(DigitalWindow* w, const QString& engine, int channels, int macros, bool qtc) {
    CommonWithVemb::SaveSetting(QStringLiteral("PSKNumberofChannels"), channels);
    CommonWithVemb::SaveSetting(QStringLiteral("NumberofMacros"), macros);
    w->InterfaceType = engine;
    if (engine == QLatin1String("MMVARI"))
        w->LoadPSKini();
    else
        w->LoadRTTYini();
    w->SetupMacroRows();
    w->ShowQTCPanel(qtc);
    QCoreApplication::processEvents();
}

QStringList FrameLayoutShown(DigitalWindow* w) {
    QStringList shown;
    for (int i = 0; i < 5; ++i)
        if (w->rtfRX[i]->isVisibleTo(w)) shown << w->rtfRX[i]->objectName();
    for (QWidget* c : std::initializer_list<QWidget*>{w->cmdTx, w->cmdAbort, w->Macro[24], w->Macro[25], w->FldigiLockCtrl,
                                                       w->FldigiRevCtrl, w->Alignbtn, w->Tuningind, w->frQTC, w->Figstxt,
                                                       w->MacroFrame[0], w->MacroFrame[1], w->MacroFrame[2]})
        if (c->isVisibleTo(w)) shown << c->objectName();
    return shown;
}

TEST_F(DigitalFrameTest, EveryEngineChannelCountRowCountAndPanelFitsTheSmallestWindow) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    QFile table(FrameLayoutArtefacts() + QStringLiteral("/digital_frame_layout.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream out(&table);
    out << "engine channels macros qtc | minimum size (pixels) | shown controls\n";
    const int px = SharedCode::kTwipsPerPixel;
    for (const char* engineName : {"MMVARI", "MMTTY", "Fldigi", "Other", "Dxp38"}) {
        const QString engine = QString::fromLatin1(engineName);
        const bool mmvari = engine == QLatin1String("MMVARI");
        for (int channels = 1; channels <= (mmvari ? 5 : 1); ++channels) {
            for (int macros : {0, 8, 16, 24}) {
                for (bool qtc : {false, true}) {
                    SCOPED_TRACE(testing::Message() << engineName << " channels " << channels << " macros " << macros << " qtc " << qtc);
                    FrameLayoutApply(w, engine, channels, macros, qtc);
                    // What shows: the engine's boxes and buttons, the rows asked for, the panel.
                    const int boxes = mmvari ? (channels == 5 ? 1 : channels) : 1;
                    for (int i = 0; i < 5; ++i) {
                        const bool expected = mmvari ? i < boxes : i == 4;
                        EXPECT_EQ(w->rtfRX[i]->isVisibleTo(w), expected) << "box " << i;
                        EXPECT_EQ(w->Channelpause[i]->isVisibleTo(w), expected) << "pause label " << i;
                    }
                    const bool rtty = engine == QLatin1String("MMTTY") || engine == QLatin1String("Fldigi");
                    const bool tnc = engine == QLatin1String("Other");
                    EXPECT_EQ(w->cmdTx->isVisibleTo(w), !tnc);
                    EXPECT_EQ(w->cmdAbort->isVisibleTo(w), !tnc);
                    EXPECT_EQ(w->Macro[24]->isVisibleTo(w), tnc);
                    EXPECT_EQ(w->Macro[25]->isVisibleTo(w), tnc);
                    EXPECT_EQ(w->FldigiLockCtrl->isVisibleTo(w), rtty);
                    EXPECT_EQ(w->FldigiRevCtrl->isVisibleTo(w), rtty);
                    EXPECT_EQ(w->Alignbtn->isVisibleTo(w), rtty);
                    EXPECT_FALSE(w->Tuningind->isVisibleTo(w));
                    EXPECT_TRUE(w->Figstxt->isVisibleTo(w));
                    EXPECT_EQ(w->frQTC->isVisibleTo(w), qtc);
                    EXPECT_EQ(w->mnuTNC->menuAction()->isVisible(), engine == QLatin1String("Dxp38"));
                    EXPECT_EQ(w->mnusetupmmtty->isVisible(), engine == QLatin1String("MMTTY"));
                    for (int r = 0; r < 3; ++r) EXPECT_EQ(w->MacroFrame[r]->isVisibleTo(w), r < macros / 8) << "row " << r;
                    if (engine == QLatin1String("MMTTY")) EXPECT_EQ(w->FldigiLockCtrl->text(), "AFC");
                    if (engine == QLatin1String("Fldigi")) EXPECT_EQ(w->FldigiRevCtrl->text(), "Rev");

                    // The smallest window: never below the design's limits, and the size the
                    // operator can make it is that limit.
                    const QSize min = w->minimumSize();
                    const int minWidth = qtc ? 9395 : rtty ? 6255 : 6000;
                    const int minHeight = qtc ? 5100 : 3400;
                    EXPECT_GE(min.width() * px, minWidth);
                    EXPECT_GE(min.height() * px, minHeight);
                    w->resize(1, 1);
                    QCoreApplication::processEvents();
                    EXPECT_EQ(w->size(), min) << "a smaller window springs back";
                    const QStringList clipped = FrameLayoutClipped(w);
                    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(", ").toStdString();
                    // The receive boxes share the RX area equally and keep a readable height.
                    int total = 0;
                    for (int i = 0; i < 5; ++i)
                        if (w->rtfRX[i]->isVisibleTo(w)) {
                            EXPECT_GE(w->rtfRX[i]->height(), 20) << "box " << i;
                            EXPECT_LE(std::abs(w->rtfRX[i]->height() - w->rtfRX[mmvari ? 0 : 4]->height()), 1) << "box " << i;
                            total += w->rtfRX[i]->height();
                        }
                    EXPECT_GE(total, 41);
                    // Larger, the extra room goes to the RX boxes.
                    w->resize(min.width() + 200, min.height() + 200);
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(FrameLayoutClipped(w).isEmpty());
                    EXPECT_EQ(w->rtfTx->height(), SharedCode::TwipsToPixels(615));
                    if (qtc) EXPECT_EQ(w->frQTC->geometry().right(), w->width() - 1) << "the panel is the right column";
                    out << engineName << ' ' << channels << ' ' << macros << ' ' << (qtc ? "on" : "off") << " | " << min.width()
                        << 'x' << min.height() << " | " << FrameLayoutShown(w).join(' ') << '\n';
                }
            }
        }
    }
}

TEST_F(DigitalFrameTest, WithoutAnEngineAResizeMovesNothing) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    FrameLayoutApply(w, QStringLiteral("MMVARI"), 2, 24, false);
    EXPECT_TRUE(w->rtfRX[1]->isVisibleTo(w));
    // Fldigi was unloaded: no engine; the channel setting changes but nothing is laid out.
    w->InterfaceType.clear();
    CommonWithVemb::SaveSetting(QStringLiteral("PSKNumberofChannels"), 4);
    w->Form_Resize();
    EXPECT_TRUE(w->rtfRX[1]->isVisibleTo(w));
    EXPECT_FALSE(w->rtfRX[2]->isVisibleTo(w));
    // A minimized window is left alone too.
    w->InterfaceType = QStringLiteral("MMVARI");
    w->showMinimized();
    QCoreApplication::processEvents();
    w->ShowQTCPanel(true);
    EXPECT_TRUE(w->frQTC->isVisibleTo(w));
}

// The three pictures a person looks at: one RX box, four MMVARI channels, the QTC panel.
TEST_F(DigitalFrameTest, PicturesOfOneBoxFourChannelsAndTheQtcPanel) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    struct Picture {
        const char* name;
        const char* engine;
        int channels;
        bool qtc;
    } pictures[] = {{"one_box", "MMTTY", 1, false}, {"four_channels", "MMVARI", 4, false}, {"qtc_panel", "MMTTY", 1, true}};
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        FrameLayoutApply(w, QString::fromLatin1(p.engine), p.channels, 24, p.qtc);
        w->resize(w->minimumSize());
        for (int i = 0; i < 5; ++i) w->rtfRX[i]->setPlainText(QStringLiteral("CQ TEST DE DL1ABC DL1ABC K  (box %1)").arg(i));
        w->rtfTx->setPlainText(QStringLiteral("TU 599 14 DL1ABC"));
        w->Calltext->clear();
        w->Calltext->addItems({"G4XYZ", "K1AA", "JA1ZZ"});
        for (int i = 0; i < 24; ++i) w->Macro[i]->setText(QStringLiteral("F%1").arg(i % 12 + 1));
        QCoreApplication::processEvents();
        EXPECT_TRUE(FrameLayoutClipped(w).isEmpty()) << FrameLayoutClipped(w).join(", ").toStdString();
        const QImage image = w->grab().toImage();
        EXPECT_EQ(image.size(), w->size() * image.devicePixelRatio());
        EXPECT_TRUE(image.save(FrameLayoutArtefacts() + QStringLiteral("/digital_frame_%1_%2.png")
                                                            .arg(QString::fromLatin1(p.name), QGuiApplication::platformName())));
        for (int i = 0; i < 24; ++i) w->Macro[i]->setText(QString());
    }
}

}  // namespace
