// The message buttons: the sets of Lookup they show, their placeholder rows as sqlite3 reads
// them back, and the SO2R transmit lock-out of the buttons and the entry windows' keys.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "digital/engines/digital_setup_dialog.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "logdb/message_files.h"
#include "messages/macro_services.h"
#include "platform/data_folder.h"
#include "radio/radio_interface.h"
#include "tests/digital_window/tx_fixture.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/peer_skip.h"

namespace {

using TxTest::TxWindowTest;

QString TxButtonsSqlite(const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-separator"), QStringLiteral("|"),
                                        QDir(Platform::DataFolder()).filePath(QStringLiteral("ham.db")), sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n'))) out.chop(1);  // the captions keep their blanks
    return out + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

// An empty set starts with the entry window's digital messages, captions and all, so each button
// shows what it sends; a TNC set ends in its "TX", "RX" and "ESC" rows (message "*"). A set of
// nothing but the blank rows an earlier start made is made anew the same way.
TEST_F(TxWindowTest, AnEmptySetShowsTheEntryWindowsDigitalMessagesAndATncSetHas27Rows) {
    QProcess version;
    version.start(QStringLiteral("sqlite3"), {QStringLiteral("-version")});
    if (!version.waitForFinished(15000) || version.exitCode() != 0)
        TOVO_SKIP_WITHOUT_PEER() << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_TRUE(TovoLoggerCommon::MacroRows(TovoLoggerCommon::kRTTY2Buttons).isEmpty());
    QList<TovoLoggerCommon::MacroRow> keys;
    for (const auto& row : TovoLoggerCommon::MacroRows(TovoLoggerCommon::kDigitalButtons))
        if (!row.caption.startsWith(QLatin1Char('#'))) keys << row;
    ASSERT_GE(keys.size(), 24);
    w->LoadMacros(QStringLiteral("Other"));
    const QStringList rows =
        TxButtonsSqlite(QStringLiteral("select abbreviation, key from Lookup where Type = 'RTTY2BTN' order by AutoNR"))
            .split(QLatin1Char('\n'));
    ASSERT_EQ(rows.size(), 27) << rows.join(" / ").toStdString();
    for (int i = 0; i < 27; ++i) {
        SCOPED_TRACE(i);
        if (i < 24) {
            EXPECT_EQ(rows[i], keys[i].caption + "|" + keys[i].message);
            EXPECT_EQ(w->Macro[size_t(i)]->text(), keys[i].caption);
            EXPECT_EQ(w->MacroMessage[size_t(i)], keys[i].message);
            continue;
        }
        EXPECT_EQ(rows[i], QString(i == 24 ? "TX" : i == 25 ? "RX" : "ESC") + "|*");
        EXPECT_EQ(w->MacroMessage[size_t(i)], "*");
    }
    EXPECT_EQ(w->Macro[0]->text(), "CQ");
    EXPECT_EQ(w->Macro[1]->text(), "Exch");
    EXPECT_EQ(w->Macro[2]->text(), "TU");

    // A sound-card set left blank by an earlier start gets its 24 messages too.
    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kRTTY1Buttons,
                                       QList<TovoLoggerCommon::MacroRow>(24, {QStringLiteral(" "), QStringLiteral("*")}));
    w->LoadMacros(QStringLiteral("SoundcardRTTY"));
    EXPECT_EQ(TxButtonsSqlite(QStringLiteral("select count(*) from Lookup where Type = 'RTTY1BTN'")), "24");
    for (int i = 0; i < 24; ++i) EXPECT_EQ(w->Macro[size_t(i)]->text(), keys[i].caption) << i;
    EXPECT_EQ(w->Macro[0]->accessibleName().isEmpty() ? w->Macro[0]->text() : w->Macro[0]->accessibleName(), "CQ");
}

// Comment rows take no button; a 26-row TNC set gains its ESC row; rows past 26 are not shown;
// "-" and " " make an empty button.
TEST_F(TxWindowTest, SetsFillTheButtonsInOrder) {
    using TovoLoggerCommon::MacroRow;
    auto rows = [](int n, const char* last = nullptr) {
        QList<MacroRow> r;
        for (int i = 0; i < n; ++i) r << MacroRow{QStringLiteral("B%1").arg(i), QStringLiteral("MSG%1").arg(i)};
        if (last) r.last().caption = QString::fromLatin1(last);
        return r;
    };
    Start();
    DigitalWindow* w = Open(1);

    QList<MacroRow> commented = rows(4);
    commented.insert(1, MacroRow{QStringLiteral("# a note"), QStringLiteral("NOT SENT")});
    commented[3].message = QStringLiteral("-");
    commented[4].message = QStringLiteral(" ");
    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kPSKButtons, commented);
    w->LoadMacros(QStringLiteral("SoundcardPSK"));
    EXPECT_EQ(w->Macro[1]->text(), "B1");
    EXPECT_EQ(w->MacroMessage[1], "MSG1");
    EXPECT_EQ(w->MacroMessage[2], "");
    EXPECT_EQ(w->Macro[2]->toolTip(), "Empty");
    EXPECT_EQ(w->Macro[3]->toolTip(), "Empty");
    EXPECT_EQ(gDigitalMacroText[1], "MSG1") << "window 1 hands its messages to the entry windows";

    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kRTTY2Buttons, rows(26));
    w->LoadMacros(QStringLiteral("Other"));
    EXPECT_EQ(TovoLoggerCommon::MacroRows(TovoLoggerCommon::kRTTY2Buttons).size(), 27);
    EXPECT_EQ(w->MacroCaption[26], "ESC");
    EXPECT_EQ(w->MacroMessage[26], "");

    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kRTTY3Buttons, rows(31));
    w->LoadMacros(QStringLiteral("Dxp38"));
    EXPECT_EQ(w->MacroCaption[26], "B26");
    EXPECT_EQ(w->MacroMessage[26], "MSG26");
}

// A right click opens the setup dialog at its messages and sends nothing; a left click sends the
// button's message through the entry window's digital sender.
TEST_F(TxWindowTest, AButtonSendsThroughTheEntryWindowAndARightClickSendsNothing) {
    Start();
    DigitalWindow* w = Open(1);
    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kRTTY1Buttons,
                                       {{QStringLiteral("CQ"), QStringLiteral("CQ TEST DE {MYCALL}")}});
    w->InterfaceType = QStringLiteral("MMTTY");
    Routes()->Calls.clear();
    int settingsOpened = 0;
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        ++settingsOpened;
        d->close();
    });
    QTest::mouseClick(w->Macro[0], Qt::RightButton);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_FALSE(Routes()->Routes().contains("RouteSendRequest"));
    QTest::mouseClick(w->Macro[0], Qt::LeftButton);
    EXPECT_TRUE(Routes()->Routes().contains("RouteSendRequest")) << Routes()->Routes().join(" | ").toStdString();
    EXPECT_FALSE(gStartingXmit1);
}

// SO2R with one transmitter: while the other radio transmits, "First One Wins" refuses a
// button and a function key, "Last One Wins" aborts the transmitting window and lets them go on.
TEST_F(TxWindowTest, SO2RLockOutOfTheButtonsAndTheEntryWindowsKeys) {
    Start();
    gSO2R = true;
    DigitalWindow* w1 = Open(1);
    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kRTTY1Buttons,
                                       {{QStringLiteral("CQ"), QStringLiteral("CQ TEST")}});
    RecordingMmttyControl* control = JoinMmtty(w1);
    auto* entry1 = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(entry1, nullptr);
    int keysSent = 0;
    gEntryKeyTargets.SendInfo = [&](EntryWindow&, int, const QString&) { ++keysSent; };

    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "First One Wins" : "Last One Wins");
        gSO2RSingleTxLockout = mode;
        control->ClearCalls();
        Routes()->Calls.clear();
        keysSent = 0;
        // Radio 2 is the active radio and transmits; the keyboard is on radio 1.
        gStation->rightradio()->MakeActiveRadio();
        ASSERT_EQ(gStation->ActiveRadio(), gStation->rightradio());
        gStation->SetFocusWindowNr(1);
        gStation->rightradio()->SetisRX(false);

        w1->macro_Mousedown(0, 1, 0, 0, 0);
        EXPECT_EQ(Routes()->Routes().contains("RouteSendRequest"), mode == 2);
        EXPECT_EQ(control->Calls().contains("31 0"), mode == 2) << control->Calls().join(" | ").toStdString();
        EXPECT_FALSE(gStartingXmit1);

        control->ClearCalls();
        gStation->rightradio()->SetisRX(false);
        if (gStation->ActiveRadio() != gStation->rightradio()) gStation->rightradio()->MakeActiveRadio();
        gStation->SetFocusWindowNr(1);
        entry1->sendBtn_Click(0);
        EXPECT_EQ(keysSent, mode == 2 ? 1 : 0);
        EXPECT_EQ(control->Calls().contains("31 0"), mode == 2);
        gStation->rightradio()->SetisRX(true);
    }
}

// Esc in entry window 1 stops the digital transmission of the window that transmits and its
// semi-automatic CQ.
TEST_F(TxWindowTest, EscInEntryWindowOneAbortsTheTransmittingWindow) {
    Start();
    DigitalWindow* w1 = Open(1);
    RecordingMmttyControl* control = JoinMmtty(w1);
    ForwardAborts();
    w1->XmitOn(QString());
    ASSERT_TRUE(gDigitalXmitOn);
    w1->SCQTimer->start(60000);
    auto* entry1 = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(entry1, nullptr);
    entry1->activateWindow();
    QTest::keyClick(entry1->CallSign, Qt::Key_Escape);
    EXPECT_TRUE(forwarding.Routes().contains("AbortXmit")) << forwarding.Routes().join(" | ").toStdString();
    EXPECT_TRUE(control->Calls().contains("31 0")) << control->Calls().join(" | ").toStdString();
    EXPECT_FALSE(gDigitalXmitOn || gDigitalTransmitting || w1->IsWindowTransmitting());
    EXPECT_FALSE(w1->SCQTimer->isActive());
}

}  // namespace
