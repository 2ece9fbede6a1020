// The digital window as host of its received-text processor: received text in its boxes,
// the grab list's rules, Grab into the entry window, stacking, and the options and colour
// cache the window keeps up to date.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "entry/digital_entry_targets.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/widget_colors.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/window/digital_logger_if.h"
#include "digital/window/digital_processing.h"
#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"
#include "entry/entry_window.h"
#include "logdb/contact.h"
#include "messages/globals.h"
#include "station/station.h"
#include "tests/digital_window/frame_fixture.h"

namespace RxWindowTest {

using FrameTest::DigitalFrameTest;

// The list's entries top to bottom.
inline QStringList RxWindowEntries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The foreground colour of the first character of the last occurrence of word in the box.
inline QColor RxWindowColourOf(RxBox* box, const QString& word) {
    const int p = int(box->toPlainText().lastIndexOf(word));
    if (p < 0) return {};
    QTextCursor c(box->document());
    c.setPosition(p + 1);
    return c.charFormat().foreground().color();
}

class RxWindowTest : public DigitalFrameTest {
protected:
    void TearDown() override {
        gDigitalXmitOn = false;
        DigitalFrameTest::TearDown();
    }
    // Received text for the box, one character at a time as an engine delivers it.
    static void Receive(DigitalWindow* w, const QString& text, int index = 4) {
        for (QChar c : text) {
            QString piece(c);
            w->RxComData(piece, index);
        }
    }
    static EntryWindow* Entry(int radioNr) { return dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(radioNr)); }
};

TEST_F(RxWindowTest, ReceivedCallsAreListedByTheWindowsRules) {
    Start();
    gStation->SetMyCall(QStringLiteral("DL1XYZ"));
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->RxProcessor, nullptr);

    Receive(w, QStringLiteral("CQ DE K1ABC "));
    EXPECT_TRUE(w->rtfRX[4]->toPlainText().contains(QStringLiteral("CQ DE K1ABC")));
    EXPECT_EQ(RxWindowEntries(w->Calltext), QStringList{QStringLiteral("K1ABC")});
    EXPECT_EQ(w->Calltext->currentRow(), 0);

    struct Case {
        const char* call;
        const char* why;
        bool listed;
    } cases[] = {
        {"W1AW", "a call", true},
        {"DL1XYZ", "the own call", false},
        {"L1XYZ", "contained in the own call", false},
        {"OH2BH", "the active contact's call", false},
        {"G3ABC", "received while transmitting", false},
        {"F5ABC", "received while the QTC panel is open", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        w->Calltext->clear();
        gStation->ActiveContact()->SetCallSign(QString::fromLatin1(c.call) == QLatin1String("OH2BH") ? QStringLiteral("OH2BH")
                                                                                                     : QString());
        gDigitalXmitOn = QString::fromLatin1(c.call) == QLatin1String("G3ABC");
        w->frQTC->setVisible(QString::fromLatin1(c.call) == QLatin1String("F5ABC"));
        Receive(w, QString::fromLatin1(c.call) + QLatin1Char(' '));
        EXPECT_EQ(w->Calltext->count(), c.listed ? 1 : 0);
    }
    gDigitalXmitOn = false;
    w->frQTC->hide();
    gStation->ActiveContact()->SetCallSign(QString());

    // An attached pane's line ends are blanks: they end a word.
    w->Calltext->clear();
    w->FillIntRXWindow(QStringLiteral("K9XYZ"), 11);
    w->FillIntRXWindow(QStringLiteral("\r"), 11);
    EXPECT_EQ(RxWindowEntries(w->Calltext), QStringList{QStringLiteral("K9XYZ")});
    // The engine's pieces through the sound-card entry go the same way.
    w->PSKTextHandler(QStringLiteral("N2XX"), 4);
    w->PSKTextHandler(QStringLiteral(" "), 4);
    EXPECT_EQ(w->Calltext->item(0)->text(), QStringLiteral("N2XX"));
}

TEST_F(RxWindowTest, OptionsAreReadAtLoadAndAgainWithTheSettingsAndTheColourCacheForgetsOnAContestChange) {
    SetIni("Configurer", "DigitalStripLinefeeds", "True");
    SetIni("Configurer", "DigitalTextHighlighting", "Background");
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->RxProcessor->Options.stripLinefeeds);
    EXPECT_EQ(w->RxProcessor->Options.highlighting, QStringLiteral("Background"));
    CommonWithVemb::SaveSetting(QStringLiteral("DigitalStripLinefeeds"), QStringLiteral("False"));
    w->LoadRTTYini();  // what the setup dialog's OK runs
    EXPECT_FALSE(w->RxProcessor->Options.stripLinefeeds);

    // The same call twice is answered from the cache; a contest change makes it look again.
    DigitalWindowRoutes& routes = DigitalWindowRoutes::Instance();
    bool known = false;
    const QColor before = routes.CallStatusColor(QStringLiteral("K1ABC"), 1, known);
    CommonWithVemb::SaveSetting(QStringLiteral("UseMasterDTAFile"), QStringLiteral("True"));  // no such file: not a known call
    EXPECT_EQ(routes.CallStatusColor(QStringLiteral("K1ABC"), 1, known), before);
    emit gStation->ContestChanged(gStation->CurrentContest(), false);
    EXPECT_EQ(routes.CallStatusColor(QStringLiteral("K1ABC"), 1, known), QColor(255, 255, 0));
    // A word of two characters is colour 0 and leaves the cache alone.
    EXPECT_EQ(routes.CallStatusColor(QStringLiteral("K1"), 1, known), QColor(0, 0, 0));
    CommonWithVemb::SaveSetting(QStringLiteral("UseMasterDTAFile"), QStringLiteral("False"));
    EXPECT_EQ(routes.CallStatusColor(QStringLiteral("K1ABC"), 1, known), QColor(255, 255, 0));
}

TEST_F(RxWindowTest, GrabFillsTheEntryWindowAndInRunModeStacksCalls) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    EntryWindow* e = Entry(1);
    ASSERT_NE(e, nullptr);

    Receive(w, QStringLiteral("K1ABC W1AW "));
    ASSERT_EQ(RxWindowEntries(w->Calltext), (QStringList{QStringLiteral("W1AW"), QStringLiteral("K1ABC")}));
    QTest::mouseClick(w->Callsend, Qt::LeftButton);
    EXPECT_EQ(e->CallSign->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(RxWindowEntries(w->Calltext), QStringList{QStringLiteral("K1ABC")});
    EXPECT_EQ(w->Calltext->currentRow(), 0);

    // An invalid selection grabs nothing.
    w->Calltext->insertItem(0, QStringLiteral("XX"));
    w->Calltext->setCurrentRow(0);
    w->GrabCallsign(false, false);
    EXPECT_EQ(e->CallSign->text(), QStringLiteral("W1AW"));
    delete w->Calltext->takeItem(0);

    // Run mode with stacking on: Alt stacks the call and leaves the fields alone ...
    CommonWithVemb::SaveSetting(QStringLiteral("EnableDigCallstack"), QStringLiteral("True"));
    e->RunBox->setChecked(true);
    w->Calltext->setCurrentRow(0);
    w->GrabCallsign(false, true);
    EXPECT_TRUE(e->CallsStacked);
    EXPECT_EQ(e->CallSign->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(w->Calltext->count(), 0);

    // ... and a grab over a running call stacks that call first, then fills the fields; with
    // the blank-on-grab option a blank follows, and the band-map option stores the call.
    struct Recording : EntryDigitalTargets {
        bool HasGrabWindow(int) const override { return true; }
        bool IsRunning(int) const override { return true; }
        QString CallText(int) const override { return call; }
        bool CallsStacked(int) const override { return false; }
        void DigitalCallStack(int r, const QString& c) override { steps << QStringLiteral("stack %1 %2").arg(r).arg(c); }
        void WipeAndFillCall(int r, const QString& c) override { steps << QStringLiteral("fill %1 %2").arg(r).arg(c); }
        void TypeBlankInCall(int r) override { steps << QStringLiteral("blank %1").arg(r); }
        void StoreInBandMap(int r) override { steps << QStringLiteral("store %1").arg(r); }
        QString call = QStringLiteral("W1AW");
        mutable QStringList steps;
    } recording;
    DigitalEntryTargets* const real = gDigitalEntryTargets;
    gDigitalEntryTargets = &recording;
    CommonWithVemb::SaveSetting(QStringLiteral("DigitalSendSpaceonGrab"), QStringLiteral("True"));
    w->AltGBandmap = true;
    Receive(w, QStringLiteral("G3XYZ "));
    w->GrabCallsign(false, false);
    EXPECT_EQ(recording.steps, (QStringList{QStringLiteral("stack 1 W1AW"), QStringLiteral("fill 1 G3XYZ"),
                                            QStringLiteral("blank 1"), QStringLiteral("store 1")}));
    // Insert pressed: no stacking, a blank follows.
    recording.steps.clear();
    Receive(w, QStringLiteral("G3XYZ "));
    w->GrabCallsign(true, false);
    EXPECT_EQ(recording.steps, (QStringList{QStringLiteral("fill 1 G3XYZ"), QStringLiteral("blank 1"), QStringLiteral("store 1")}));
    gDigitalEntryTargets = real;
    w->AltGBandmap = false;

    // The click mark goes once the call box is empty again.
    w->IsCallClicked = true;
    w->Calltimer_Timer();
    EXPECT_TRUE(w->IsCallClicked);
    e->CallSign->clear();
    w->Calltimer_Timer();
    EXPECT_FALSE(w->IsCallClicked);

    // The list's pop-up menu.
    Receive(w, QStringLiteral("K1ABC W1AW N2XX "));
    w->Calltext->setCurrentRow(1);
    w->mnuCalltextCallClear_Click();
    EXPECT_EQ(RxWindowEntries(w->Calltext), (QStringList{QStringLiteral("N2XX"), QStringLiteral("K1ABC")}));
    EXPECT_EQ(w->Calltext->currentRow(), 0);
    w->mnuCallTextClear_Click();
    EXPECT_EQ(w->Calltext->count(), 0);
}

// Every call-status colour reads on the pane it is shown on (at least 3:1) and keeps its hue, so
// that red, green, blue, grey and the operator's own colours still tell what they told.
TEST(RxBoxColours, EveryCallStatusColourReadsOnThePaneAndKeepsItsHue) {
    const QColor statuses[] = {gColorRed, gColorGreen, gColorBlue, gColorGrayText,
                               DigitalSetup::ColorFromValue(65535),  // calls not in Master.dta
                               DigitalSetup::ColorFromValue(kDigiMyCallColourDefault)};
    const QColor panes[] = {DigitalSetup::ColorFromValue(kDigiRXBackColourDefault), QColor(Qt::white), QColor(Qt::black)};
    for (const QColor& pane : panes) {
        RxBox box(4, 1000);
        box.SetBackColour(pane);
        box.setPlainText(QStringLiteral("K1ABC"));
        QList<QColor> shown;
        for (const QColor& status : statuses) {
            SCOPED_TRACE(status.name().toStdString() + " on " + pane.name().toStdString());
            box.SetSelectionColour(0, 5, status);
            QTextCursor c(box.document());
            c.setPosition(1);
            const QColor colour = c.charFormat().foreground().color();
            EXPECT_GE(ContrastRatio(colour, pane), RxBox::kCallContrast) << colour.name().toStdString();
            if (status.hsvHue() >= 0) EXPECT_NEAR(colour.hsvHue(), status.hsvHue(), 3) << colour.name().toStdString();
            if (ContrastRatio(status, pane) >= RxBox::kCallContrast) EXPECT_EQ(colour, status) << "readable as it is";
            shown << colour;
        }
        // Still told apart from one another.
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j) EXPECT_NE(shown[i], shown[j]) << i << " " << j;
    }
}

}  // namespace RxWindowTest
