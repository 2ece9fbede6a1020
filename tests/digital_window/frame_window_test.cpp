// The digital window frame: which engine a window starts with, which radio it serves, what its
// load and unload do and in which order, the Station events it follows only while loaded, the
// message-button rows, the settings it fits itself to, and the small operations other parts
// call (text files, the grab list).

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include <QDir>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>

#include "contest/contest.h"
#include "core/window_persistence.h"
#include "digital/window/rx_box.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "entry/entry_fields.h"
#include "messages/globals.h"
#include "tests/digital_window/frame_fixture.h"

namespace {

using FrameTest::DigitalFrameTest;

// ---------------------------------------------------------------- engine at load

struct FrameEngineCase {
    const char* portType;
    const char* lastUsed;   // "" leaves the setting unset
    const char* engine;     // InterfaceType after the load
    const char* stored;     // last-used engine stored afterwards
};

// Each row stores its two settings, opens window 1 afresh and deletes it again, because the engine
// is chosen during the load. For "Soundcard" with "Dxp38" last used, the window must run MMVARI
// and store MMVARI in place of the old choice.
TEST_F(DigitalFrameTest, TheEngineComesFromThePortTypeOrTheLastUsedOne) {
    const FrameEngineCase cases[] = {
        // A TNC port runs its own engine, whatever was used last, and is remembered.
        {"Other", "MMTTY", "Other", "Other"},
        {"Dxp38", "MMVARI", "Dxp38", "Dxp38"},
        // A sound card runs the engine used last; a port engine whose port is gone falls back.
        {"Soundcard", "Dxp38", "MMVARI", "MMVARI"},
        {"Soundcard", "Other", "MMVARI", "MMVARI"},
        // The engine that cannot start leaves the window without one; the choice stays stored.
        {"Soundcard", "Fldigi", "", "Fldigi"},
        {"Soundcard", "MMTTY", "", "MMTTY"},
        // Nothing stored: the shipped fldigi, which cannot start here either.
        {"Soundcard", "", "", "Fldigi"},
    };
    Start();
    // No fldigi program where the setting points; the program's MMTTY is not available.
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), QDir(Platform::DataFolder()).absoluteFilePath(QStringLiteral("nofldigi")));
    // The settings outlive the window, so a row starts with whatever the row before it left in
    // "DI1LastUsedInterface". The row therefore has to write or delete both keys itself before it
    // opens the window.
    for (const FrameEngineCase& c : cases) {
        SCOPED_TRACE(std::string(c.portType) + " / " + c.lastUsed);
        CommonWithVemb::SaveSetting(QStringLiteral("Digital 1 Type"), QString::fromLatin1(c.portType));
        // Tests the first character, so "" takes the delete branch. The last row needs that: the
        // row before it leaves "MMTTY" stored, and without the delete the load would find that
        // engine instead of no setting.
        if (*c.lastUsed)
            CommonWithVemb::SaveSetting(QStringLiteral("DI1LastUsedInterface"), QString::fromLatin1(c.lastUsed));
        else
            CommonWithVemb::DeleteSetting(QStringLiteral("DI1LastUsedInterface"));
        DigitalWindow* w = Open(1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->InterfaceType, QString::fromLatin1(c.engine));
        // The "?" matches none of the expected engines, so it cannot be mistaken for a stored
        // choice. The stored name may differ from InterfaceType: with "Fldigi" last used,
        // InterfaceType is empty while the setting still reads "Fldigi".
        EXPECT_EQ(Get("DI1LastUsedInterface", "?"), QString::fromLatin1(c.stored));
        EXPECT_EQ(w->PortType(), QString::fromLatin1(c.portType));
        // MMVARI's engine window is bound (its modem says "not available"); the other engines
        // are started by their own joins.
        EXPECT_EQ(w->PSKLoaded, w->InterfaceType == QLatin1String("MMVARI"));
        EXPECT_EQ(w->PSKEngine != nullptr, w->InterfaceType == QLatin1String("MMVARI"));
        EXPECT_EQ(w->MMTTYLoaded, 0);
        EXPECT_EQ(w->FldigiLoaded, 0);
        // Deleting destroys the window at once, whereas close() leaves the object to a deferred
        // delete. The slot for window 1 must be empty straight away, so that the next row gets a
        // newly loaded window with its own engine choice.
        delete w;
        EXPECT_EQ(DigitalWindows::Loaded(1), nullptr);
    }
}

// ---------------------------------------------------------------- the twins

TEST_F(DigitalFrameTest, TheTwinsDifferOnlyByTheirTable) {
    const DigitalTwin& one = TwinOf(1);
    const DigitalTwin& two = TwinOf(2);
    EXPECT_EQ(one.formName, "DigitalInterface");
    EXPECT_EQ(two.formName, "DigitalIo2");
    // mainBase is added to a main box's position in rtfRX to give its Index(). Window 1 counts
    // from 0, so its first box is 0, and the fifth box of window 2 is 5 + 4 = 9, as checked below.
    EXPECT_EQ(one.mainBase, 0);
    EXPECT_EQ(two.mainBase, 5);
    EXPECT_EQ(one.attachedBase, 11);
    EXPECT_EQ(two.attachedBase, 21);
    EXPECT_EQ(one.rxInterfaceNr, 1);
    EXPECT_EQ(two.rxInterfaceNr, 3);
    EXPECT_EQ(one.modeKey, "DigitalMode");
    EXPECT_EQ(two.modeKey, "DigitalMode2");
    EXPECT_EQ(two.engineTitles, QStringList({"RTTY Engine 2", "Fldigi Engine 2", "MMVARI Multi-RX Browser-2"}));
    EXPECT_EQ(one.outputFileSuffix, "DigitalInterface1Output.txt");
    EXPECT_EQ(two.multiRxSection, "DigitalMultiRXWindow2");
    EXPECT_EQ(one.fldigiTrxMs, 400);
    EXPECT_EQ(two.fldigiStatusMs, 600);
    Start();
    DigitalWindow* w1 = Open(1);
    DigitalWindow* w2 = Open(2);
    ASSERT_TRUE(w1 && w2);
    EXPECT_EQ(w1->objectName(), "DigitalInterface");
    EXPECT_EQ(w2->objectName(), "DigitalIo2");
    EXPECT_TRUE(SharedCode::IsFormLoaded(QStringLiteral("DigitalInterface")));
    EXPECT_TRUE(SharedCode::IsFormLoaded(QStringLiteral("DigitalIo2")));
    EXPECT_EQ(w1->rtfRX[0]->Index(), 0);
    EXPECT_EQ(w2->rtfRX[4]->Index(), 9);
    // The object name carries the same running number as Index(), not the position in the array,
    // so lookups by name must use 9 for the box at rtfRX[4].
    EXPECT_EQ(w2->rtfRX[4]->objectName(), "rtfRX9");
    EXPECT_EQ(w1->FldigiTRXStatus->interval(), 400);
    EXPECT_EQ(w2->FldigiTRXStatus->interval(), 500);
    EXPECT_NE(w1->MMTTYtimer, nullptr);
    // Window 2 has no MMTTYtimer at all, so code shared by both windows has to test the pointer
    // before using it.
    EXPECT_EQ(w2->MMTTYtimer, nullptr);
    EXPECT_EQ(w1->mnumodedisplay[4]->text(), "Dxp38");
    EXPECT_EQ(w2->mnumodedisplay[4]->text(), "DXP-38");
    EXPECT_EQ(w1->mnuOpenRXWindows->text(), "Open Add. RX Window (4 Avail.)");
    EXPECT_EQ(DigitalWindows::Show(1), w1) << "a loaded window is shown, not made again";
}

// SO2R decides the radio number and two-window mode decides the radio object, so the two can
// disagree. In the second row (SO2R off, two windows on) window 2 reports RadioNr 1 while DIRadio
// is the right radio.
TEST_F(DigitalFrameTest, WindowTwoServesTheRightRadioInTwoWindowModeAndRadioTwoOnlyInSO2R) {
    struct Case {
        bool so2r;
        bool twoWindow;
        int radioNr;
        bool right;  // DIRadio is the right radio
    } cases[] = {{true, true, 2, true}, {false, true, 1, true}, {false, false, 1, false}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SO2R " << c.so2r << " two windows " << c.twoWindow);
        // Both globals are set before the window opens, and the window is deleted at the end of
        // the pass, so every row sees a load under its own pair of modes.
        gSO2R = c.so2r;
        gTwoWindow = c.twoWindow;
        DigitalWindow* w2 = Open(2);
        ASSERT_NE(w2, nullptr);
        EXPECT_EQ(w2->RadioNr, c.radioNr);
        EXPECT_EQ(w2->DIRadio(), c.right ? gStation->rightradio() : gStation->leftradio());
        // OtherRadio follows RadioNr and not DIRadio. In the second row RadioNr is 1, so
        // OtherRadio is the right radio, the same object that DIRadio returns there.
        EXPECT_EQ(w2->OtherRadio(), c.radioNr == 2 ? gStation->leftradio() : gStation->rightradio());
        delete w2;
    }
    // The last row left SO2R off, so it is switched on again for the window 1 part; gTwoWindow
    // stays false from that row.
    gSO2R = true;
    // Window 1 serves the left radio while window 2 is loaded, else the active one.
    DigitalWindow* w1 = Open(1);
    EXPECT_EQ(w1->RadioNr, 1);
    EXPECT_EQ(w1->DIRadio(), gStation->ActiveRadio());
    // Only the presence of window 2 matters here, so its pointer is not kept. The answer of
    // DIRadio changes on window 1 although that window was not reloaded, so a radio pointer
    // fetched earlier may no longer be the one it serves.
    Open(2);
    EXPECT_EQ(w1->DIRadio(), gStation->leftradio());
}

// ---------------------------------------------------------------- load and unload

TEST_F(DigitalFrameTest, LoadAndUnloadRunInOrderAndNoStationHandlerRunsAfterUnload) {
    // Values written with SetIni go in before Start, while changes made to the running program use
    // CommonWithVemb::SaveSetting after it. The tests of this file keep to that split.
    SetIni("Configurer", "DigitalMode", "2");
    Start();
    RecordingDigitalLogger* routes = Routes();
    ASSERT_NE(routes, nullptr);
    // Clears what the start recorded, so that the first SetTransmittingDI found below comes from
    // the opening of window 1.
    routes->Calls.clear();

    DigitalWindow* w1 = Open(1);
    ASSERT_NE(w1, nullptr);
    EXPECT_FALSE(w1->IsLoadingNow());
    EXPECT_FALSE(w1->IsUnloadingNow());
    EXPECT_TRUE(w1->StationConnected());
    EXPECT_EQ(gDigitalMode1, 2) << "window 1 reads its mode number at load";
    EXPECT_TRUE(SharedCode::WasWindowOpen(QStringLiteral("DigitalInterface")));
    EXPECT_FALSE(w1->frQTC->isVisible());
    EXPECT_FALSE(w1->Macro[26]->isVisible());
    EXPECT_FALSE(w1->Tuningind->isVisible());
    EXPECT_FALSE(gDuelingCQs);

    gTwoWindow = true;
    DigitalWindow* w2 = Open(2);
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(gDigitalMode2, 2) << "window 2's own default";
    // The spy and the QPointer have to be in place before close(): the signal comes during the
    // close, and the QPointer is the means of seeing later that the object is gone.
    QSignalSpy unloaded2(w2, &DigitalWindow::Unloaded);
    QPointer<DigitalWindow> gone2(w2);
    w2->close();
    // Checked with no event processing after close(), so the unload, its signal and the clearing
    // of gDigitalMode2 have to happen inside the close itself.
    EXPECT_EQ(unloaded2.size(), 1);
    EXPECT_EQ(gDigitalMode2, 0);
    // Window 2 going while window 1 stays hands transmit back to window 1.
    QList<int> owners;
    // Collects the window numbers in call order. The shortest passing sequence is 1, 2, 1: window
    // 1 takes transmit when it opens, window 2 when it opens, and window 1 again after window 2
    // has closed.
    for (const auto& call : routes->Calls)
        if (call.route == QLatin1String("SetTransmittingDI")) owners << call.number;
    // Stops the test before first() and last() are called, since both need a list that is not
    // empty.
    ASSERT_GE(owners.size(), 3);
    EXPECT_EQ(owners.first(), 1);
    EXPECT_TRUE(owners.contains(2));
    EXPECT_EQ(owners.last(), 1);
    // Its Station handlers are gone before the window itself goes.
    EXPECT_FALSE(QObject::disconnect(gStation, nullptr, w2, nullptr));
    // Runs the pending deferred deletes now, without waiting for an event loop. From here w2
    // points at a destroyed object, so the disconnect check had to come before this and only gone2
    // may be asked afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone2.isNull());
    EXPECT_EQ(DigitalWindows::Loaded(2), nullptr);

    // Window 1 closes: its engine is remembered, its mode number cleared, its geometry kept.
    w1->move(40, 50);
    QSignalSpy unloaded1(w1, &DigitalWindow::Unloaded);
    // The engine name is changed by hand just before the close, so finding "MMTTY" in the settings
    // proves that the unload writes the current InterfaceType and not the engine chosen at load.
    w1->InterfaceType = QStringLiteral("MMTTY");
    w1->close();
    EXPECT_EQ(unloaded1.size(), 1);
    EXPECT_EQ(gDigitalMode1, 0);
    EXPECT_EQ(Get("DI1LastUsedInterface", "?"), "MMTTY");
    EXPECT_EQ(Get("DigitalMode", "?"), "2") << "the mode number is saved before it is cleared";
    // QObject::disconnect returns true when it breaks at least one connection, so false means the
    // unload had already removed every link from gStation to this window.
    EXPECT_FALSE(QObject::disconnect(gStation, nullptr, w1, nullptr));
    // A contest change after the unload reaches no window.
    CommonWithVemb::SaveSetting(QStringLiteral("WAERXReadyText"), QStringLiteral("AFTER"));
    auto wae = std::make_shared<Contest>();
    wae->Setname(QStringLiteral("WAECW"));
    gStation->SetCurrentContest(wae);
    // The window is closed but its deferred delete has not been run, so w1 can still be asked. A
    // handler left connected would have read "AFTER" into the text, which must stay empty.
    emit gStation->ContestChanged(wae, false);
    EXPECT_TRUE(w1->WAEText(QStringLiteral("WAERXReadyText")).isEmpty());
}

// The WAE texts are read on a change to a WAE contest and at the engine start, not when a setting
// is saved. The test therefore changes contest, reloads through LoadPSKini, and then changes away
// and back.
TEST_F(DigitalFrameTest, AContestChangeToWaeReadsTheTextsAgainAndAnotherKeepsThem) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    const QString myCall = gStation->MyCall();
    auto wae = std::make_shared<Contest>();
    wae->Setname(QStringLiteral("WAERTTY"));
    // The current contest is set before the signal goes out, so a handler finds the same contest
    // in gStation as in the signal's argument.
    gStation->SetCurrentContest(wae);
    emit gStation->ContestChanged(wae, false);
    EXPECT_EQ(w->WAEText("WAERXReadyText"), "{ENTERLF}I AM QRV BK");
    EXPECT_EQ(w->WAEText("WAEAGNText"), "{ENTERLF}AGN QTC: $ $ $ ") << "the blank at the end stays";
    // The station's own call is already filled in when this text is read, while the {ENTERLF}
    // token stays as written. The {MYCALL} token in the text checked after LoadPSKini is likewise
    // kept unexpanded.
    EXPECT_EQ(w->WAEText("WAESendAllEndingText"), "{ENTERLF}QSL?? BK DE " + myCall + " K");
    EXPECT_EQ(w->WAEText("WAESSaveQTCText"), "{ENTERLF}  {F3} ") << "the contest-change default";
    // The engine start reads the other default.
    w->LoadPSKini();
    EXPECT_EQ(w->WAEText("WAESSaveQTCText"), "{ENTERLF}GL DE {MYCALL}");
    EXPECT_EQ(w->WAEText("WAESQTCSpacing"), "{ENTERLF}");

    // Saving alone must not reach the window: the old text is still expected after the change to
    // CQWWRTTY, and "QRV" appears only once the WAE contest is set again.
    CommonWithVemb::SaveSetting(QStringLiteral("WAERXReadyText"), QStringLiteral("QRV"));
    auto other = std::make_shared<Contest>();
    other->Setname(QStringLiteral("CQWWRTTY"));
    gStation->SetCurrentContest(other);
    emit gStation->ContestChanged(other, false);
    EXPECT_EQ(w->WAEText("WAERXReadyText"), "{ENTERLF}I AM QRV BK") << "kept from the WAE contest";
    gStation->SetCurrentContest(wae);
    emit gStation->ContestChanged(wae, false);
    EXPECT_EQ(w->WAEText("WAERXReadyText"), "QRV");
}

// ---------------------------------------------------------------- message-button rows

TEST_F(DigitalFrameTest, TheMessageRowsFollowNumberofMacros) {
    struct Case {
        const char* count;
        // The setting counts buttons, and a row stands for eight of them: 8, 16 and 24 give 1, 2
        // and 3 rows. 12 matches no layout and leaves the rows as they were.
        int rows;        // rows shown; -1 leaves them as they were
        int grabHeight;  // -1: unchanged
    } cases[] = {{"0", 0, -1}, {"8", 1, 85}, {"16", 2, 98}, {"24", 3, 95}, {"12", -1, -1}};
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    // Taken once before the loop, because the expected grab list height for "0" is worked out from
    // it.
    const int txHeight = w->rtfTx->height();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CommonWithVemb::SaveSetting(QStringLiteral("NumberofMacros"), QString::fromLatin1(c.count));
        // isHidden tells whether the frame itself was hidden, whereas isVisible would also depend
        // on the window around it being shown. The three results add up to the number of rows.
        const int rowsBefore = int(!w->MacroFrame[0]->isHidden()) + !w->MacroFrame[1]->isHidden() + !w->MacroFrame[2]->isHidden();
        const int grabBefore = w->Calltext->height();
        w->SetupMacroRows();
        // Lets the layout settle first, since the heights compared below are those of the laid-out
        // widgets.
        QCoreApplication::processEvents();
        const int rows = int(!w->MacroFrame[0]->isHidden()) + !w->MacroFrame[1]->isHidden() + !w->MacroFrame[2]->isHidden();
        // MacroRowCount returns the stored number of buttons, not the rows on screen: after "12"
        // it is 12 while three rows from the "24" case remain shown.
        EXPECT_EQ(w->MacroRowCount(), QByteArray(c.count).toInt());
        EXPECT_EQ(rows, c.rows < 0 ? rowsBefore : c.rows);
        // The table's -1 covers two cases. For "0" the grab list becomes 2 pixels taller than the
        // transmit box measured at the start; for "12" it keeps the height from before the call,
        // 95 after the "24" row.
        const int expectedGrab = c.grabHeight >= 0 ? c.grabHeight : (QByteArray(c.count) == "0" ? txHeight + 2 : grabBefore);
        EXPECT_EQ(w->Calltext->height(), expectedGrab);
        // MacroRowHeight counts rows from 1 and MacroFrame from 0, hence the r - 1. A row that is
        // not shown must report 0, so the heights can be summed without asking which rows are
        // visible.
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(w->MacroRowHeight(r), r <= rows ? w->MacroFrame[r - 1]->height() : 0) << "row " << r;
        for (int r = 1; r <= rows; ++r) EXPECT_GE(w->MacroRowHeight(r), 17);
    }
}

// ---------------------------------------------------------------- settings

TEST_F(DigitalFrameTest, TheSfcOffsetTakesItsSignBeforeItIsRead) {
    // A leading B in either case turns into a plus and a leading A into a minus, and the number is
    // read from the result: "A250" becomes "-250" and then -250. Text that is no number, such as
    // "xyz", is left alone and counts as 0.
    struct Case {
        const char* stored;
        const char* text;
        double value;
    } cases[] = {{"B500", "+500", 500}, {"A250", "-250", -250}, {"120", "120", 120}, {"b75", "+75", 75}, {"xyz", "xyz", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(DigitalWindow::SFCText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.text));
        EXPECT_EQ(DigitalWindow::SFCValue(QString::fromLatin1(c.stored)), c.value);
    }
    // Every side keeps the offset of "B500": window 1's RTTY side as text, the others as a number.
    SetIni("Configurer", "DigitalSFCFrequency1", "B500");
    SetIni("Configurer", "DigitalSFCFrequency2", "B500");
    SetIni("Configurer", "DigitalSFCEnabled1", "True");
    // With MMTTY as the last-used engine, window 1 loads its RTTY side, which keeps the offset as
    // text with its sign.
    SetIni("Configurer", "DI1LastUsedInterface", "MMTTY");
    Start();
    DigitalWindow* w1 = Open(1);
    EXPECT_EQ(w1->SFCOffsetText(), "+500");
    EXPECT_TRUE(w1->SFCEnabled());
    // LoadPSKini reads the same setting again as a number, so the sign is lost on the way back to
    // text: "B500" is "+500" before this call and "500" after it.
    w1->LoadPSKini();
    EXPECT_EQ(w1->SFCOffsetText(), "500");
    gTwoWindow = true;
    DigitalWindow* w2 = Open(2);
    EXPECT_EQ(w2->SFCOffsetText(), "500");
    // Only the enable key of window 1 was written, so window 2 must not pick up its neighbour's
    // setting.
    EXPECT_FALSE(w2->SFCEnabled());
}

// Where both windows are compared, only the key of window 2 is written, so window 1 has to show
// the default. A key shared by mistake would make both windows answer alike.
TEST_F(DigitalFrameTest, TheSettingsAreReadWithTheirDefaultsAndPerWindowKeys) {
    SetIni("Configurer", "Digital2RightClick", "True");
    SetIni("Configurer", "UseHoverMode2", "True");
    SetIni("Configurer", "DI2GrabWindSortOrder", "1");
    SetIni("Configurer", "AFC Toggle w/ CQ2", "True");
    // The lowest byte is the red part, so this value is pure red. Read in the usual red-green-blue
    // order it would come out as blue.
    SetIni("Configurer", "DigiRXBackcolor", "&H000000FF");
    Start();
    // Every key the windows read has its row in the settings table: nothing asked for a
    // default that is not there.
    Platform::MsgBoxRecorder::Clear();
    gTwoWindow = true;
    DigitalWindow* w1 = Open(1);
    DigitalWindow* w2 = Open(2);
    ASSERT_TRUE(w1 && w2);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_FALSE(w1->IsRightClickReturn());
    EXPECT_TRUE(w2->IsRightClickReturn());
    EXPECT_FALSE(w1->IsHoverMode());
    EXPECT_TRUE(w2->IsHoverMode());
    EXPECT_EQ(w1->GrabWindSortOrder, 0);
    EXPECT_EQ(w2->GrabWindSortOrder, 1);
    EXPECT_TRUE(w2->mnuSortOrder[1]->isChecked());
    EXPECT_TRUE(w2->mnuAFCwithCQ->isChecked()) << "window 2's MMVARI side reads its own AFC key";
    EXPECT_FALSE(w1->mnuAFCwithCQ->isChecked());
    EXPECT_EQ(w1->rtfRX[0]->palette().color(QPalette::Base), QColor(0xFF, 0, 0)) << "stored blue-green-red";
    EXPECT_EQ(w1->rtfRX[0]->MaxLength(), RxBox::kEngineLimit);
    // The shipped "MS Sans Serif" is on no Linux desktop: the boxes take the desktop's general font.
    EXPECT_EQ(w1->rtfRX[0]->font().family(), QFontInfo(QFont()).family());
    EXPECT_TRUE(w1->rtfRX[0]->font().bold());
    EXPECT_EQ(Get("PSKNumberofChannels", "?"), "1");
    EXPECT_EQ(Get("NumberofMacros", "?"), "24");
}

// The two settings together pick one of four menu entries: switched on, orders 0 and 2 pick the
// entry of that number; switched off, order 3 picks entry 3. The pairs "True"/"3" and "False"/"1"
// match nothing and leave the menu alone.
TEST_F(DigitalFrameTest, TheCallStackingMenuFollowsItsTwoSettings) {
    struct Case {
        const char* on;
        const char* order;
        int entry;  // -1: unchanged
    } cases[] = {{"True", "0", 0}, {"True", "2", 2}, {"False", "3", 3}, {"True", "3", -1}, {"False", "1", -1}};
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.on) + " " + c.order);
        for (QAction* a : w->mnuEnableDigCallstack) a->setChecked(false);
        // Entry 1 is a marker, as no row of the table selects it. If it is still checked after
        // LoadPSKini, the menu was not touched; if another entry is checked, entry 1 must have
        // been cleared.
        w->mnuEnableDigCallstack[1]->setChecked(true);
        CommonWithVemb::SaveSetting(QStringLiteral("EnableDigCallstack"), QString::fromLatin1(c.on));
        CommonWithVemb::SaveSetting(QStringLiteral("DCSLastInFirstOut"), QString::fromLatin1(c.order));
        w->LoadPSKini();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w->mnuEnableDigCallstack[i]->isChecked(), i == (c.entry < 0 ? 1 : c.entry)) << "entry " << i;
    }
}

// ---------------------------------------------------------------- operations

TEST_F(DigitalFrameTest, ReadTextFileTakesARelativePathFromTheDataFolderAndLeavesTheCurrentFolder) {
    // Line ends come back as carriage returns and the one after the last line is dropped, so "K\n"
    // ends as "K". A missing file gives the same empty text as an empty one, so a caller cannot
    // tell them apart by the result.
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    WriteDataFile("three.txt", "CQ TEST\nDE DL1ABC\nK\n");
    WriteDataFile("one.txt", "TU 5NN");
    WriteDataFile("empty.txt", "");
    QTemporaryDir elsewhere;
    const QString before = elsewhere.path();
    // The current folder is moved away from the data folder, so a relative name such as "one.txt"
    // can be found only if ReadTextFile resolves it against the data folder.
    ASSERT_TRUE(QDir::setCurrent(before));
    struct Case {
        QString path;
        QString text;
    } cases[] = {{"three.txt", "CQ TEST\rDE DL1ABC\rK"},
                 {"one.txt", "TU 5NN"},
                 {"empty.txt", ""},
                 {"missing.txt", ""},
                 {Platform::DataFolder() + "/one.txt", "TU 5NN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(w->ReadTextFile(c.path), c.text);
        // Both sides are made canonical because the temporary folder may be reached through a
        // symbolic link, which would make equal folders differ as text.
        EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(before).canonicalPath());
    }
}

TEST_F(DigitalFrameTest, DeleteTopGrabEntryRemovesTheFirstCallOnlyWhileOneIsSelected) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    w->Calltext->addItems({"DL1ABC", "G4XYZ", "K1AA", "JA1ZZ"});
    w->DeleteTopGrabEntry();
    EXPECT_EQ(w->Calltext->count(), 4) << "nothing selected: nothing removed";
    // Row 2 is "K1AA", yet the call removed is "DL1ABC" at the top: the selection only permits the
    // removal. Afterwards the current row is still 2, which now holds "JA1ZZ".
    w->Calltext->setCurrentRow(2);
    w->DeleteTopGrabEntry();
    ASSERT_EQ(w->Calltext->count(), 3);
    EXPECT_EQ(w->Calltext->item(0)->text(), "G4XYZ");
    EXPECT_EQ(w->Calltext->currentRow(), 2) << "next to the end: the last entry";
    // Three calls empty the three entries that are left. Each needs a selected entry, so the
    // selection has to survive every removal until the list is empty and the row becomes -1.
    w->DeleteTopGrabEntry();
    w->DeleteTopGrabEntry();
    w->DeleteTopGrabEntry();
    EXPECT_EQ(w->Calltext->count(), 0);
    EXPECT_EQ(w->Calltext->currentRow(), -1);
}

TEST_F(DigitalFrameTest, IsSpotAtFrequencyAsksTheSpotStoreAtTheWindowRadio) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    // No spot anywhere in a fresh log.
    EXPECT_FALSE(w->IsSpotAtFrequency(QStringLiteral("DL1ABC")));
    EXPECT_FALSE(w->IsOnCQFrequency());
}

// ---------------------------------------------------------------- the RX box

TEST(FrameRxBoxTest, FindsInTheTailColoursFindsCharactersAndKeepsItsLimits) {
    RxBox box(4, RxBox::kMainAreaLimit);
    box.resize(300, 120);
    // The box is given a size and shown because the later checks on character positions, visible
    // lines and scrolling depend on its layout.
    box.show();
    EXPECT_EQ(box.MaxLength(), 10000);
    EXPECT_EQ(RxBox(11, RxBox::kAttachedLimit).MaxLength(), 400);
    box.setPlainText(QStringLiteral("CQ CQ DE DL1ABC DL1ABC K\nUR 599 TU"));
    const int length = box.Length();
    // The first line has 24 characters, the line break counts as one and the second line has 9: 24
    // + 1 + 9 = 34.
    EXPECT_EQ(length, 34);
    struct Case {
        const char* text;
        int tail;
        // The result is a position in the whole text, and the last match wins. A tail of 30 starts
        // at 34 - 30 = 4 and holds "DL1ABC" at 9 and 16, so 16 is returned; a tail of 10 starts at
        // 24, behind both.
        int at;
    } cases[] = {{"DL1ABC", 30, 16}, {"DL1ABC", 10, -1}, {"TU", 2, 32}, {"CQ", 34, 3}, {"XX", 34, -1}, {"", 34, -1}};
    for (const auto& c : cases) EXPECT_EQ(box.TailFind(QString::fromLatin1(c.text), c.tail), c.at) << c.text << " " << c.tail;

    // Colours positions 16 to 21, the second "DL1ABC". QTextCursor::charFormat describes the
    // character before the cursor, so position 17 checks character 16 and position 2 checks
    // character 1.
    box.SetSelectionColour(16, 6, QColor(Qt::red));
    QTextCursor cursor(box.document());
    cursor.setPosition(17);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::red));
    cursor.setPosition(2);
    EXPECT_NE(cursor.charFormat().foreground().color(), QColor(Qt::red));
    // With true as the last argument the colour goes to the background. The range asks for 100
    // characters from 30, but only 4 exist, so the last one coloured is 33, seen from a cursor at
    // 34.
    box.SetSelectionColour(30, 100, QColor(Qt::yellow), true);  // clipped to the text
    cursor.setPosition(length);
    EXPECT_EQ(cursor.charFormat().background().color(), QColor(Qt::yellow));

    QTextCursor first(box.document());
    first.setPosition(0);
    const QRect r = box.cursorRect(first);
    // The cursor rectangle at position 0 marks the left edge of the first letter; two pixels to
    // the right lies inside the "C".
    EXPECT_EQ(box.CharacterAt(QPoint(r.left() + 2, r.center().y())), QChar('C'));
    EXPECT_EQ(box.CharacterIndexAt(QPoint(5, 110)), -1) << "below the text";

    box.SetMaxLength(RxBox::kEngineLimit);
    EXPECT_FALSE(box.IsNearLimit());
    box.setPlainText(QString(1901, QLatin1Char('x')));
    EXPECT_TRUE(box.IsNearLimit());
    for (int i = 0; i < 40; ++i) box.append(QStringLiteral("line %1").arg(i));
    box.ScrollToEnd();
    EXPECT_GT(box.FirstVisibleLine(), 0);
    EXPECT_GE(box.VisibleLineCount(), 1);
    EXPECT_EQ(box.textCursor().position(), box.Length());
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the entry windows' side

TEST_F(DigitalFrameTest, ClosingTheSecondEntryWindowUnloadsTheSecondDigitalWindow) {
    // Both settings are needed before the start, so that the second entry window exists when
    // gEntryWindow2 is cast below.
    SetIni("Configurer", "IsNeverShow2ndWindow", "False");
    SetIni("Configurer", "TwoWindow", "True");
    Start();
    auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2);
    ASSERT_NE(second, nullptr);
    DigitalWindow* w2 = Open(2);
    ASSERT_NE(w2, nullptr);
    QSignalSpy unloaded(w2, &DigitalWindow::Unloaded);
    second->close();
    // Gives queued work from the close a chance to run. Only the spy and the lookups are used
    // after this, because w2 may already be destroyed.
    QCoreApplication::processEvents();
    EXPECT_EQ(unloaded.size(), 1);
    EXPECT_EQ(DigitalWindows::Loaded(2), nullptr);
    EXPECT_FALSE(SharedCode::IsFormVisible(QStringLiteral("DigitalIo2")));
}

// The rows without a digital window come first, because once window 1 has been opened it stays
// loaded for the rest of the test.
TEST_F(DigitalFrameTest, TheCallFieldCountsAnEmptiedCallAsTypedOnlyWithoutADigitalWindow) {
    Start();
    auto* w = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(w, nullptr);
    struct Case {
        bool digital;
        const char* call;
        bool typed;
    } cases[] = {{false, "", true}, {false, "DL1ABC", true}, {true, "DL1ABC", true}, {true, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "digital " << c.digital << " call '" << c.call << "'");
        if (c.digital && !DigitalWindows::Loaded(1)) Open(1);
        // Puts a different call in first, so that the next setText is a real change; Qt does not
        // report a change when the text stays the same, as it would for "" on an empty field.
        w->CallSign->setText(QStringLiteral("K1A"));
        // The flag starts as the opposite of the expected value, so a handler that leaves it alone
        // fails. It is set after "K1A" because entering that call can change the flag too.
        gCallTypedSinceSend = !c.typed;
        w->CallSign->setText(QString::fromLatin1(c.call));
        EXPECT_EQ(gCallTypedSinceSend, c.typed);
    }
    // With a digital window loaded, a call typed while the other radio sent last ends the
    // dueling CQs.
    w->CallSign->clear();
    w->mnu_DuelingCQs_Click(0);  // on, as the menu switches it
    ASSERT_TRUE(gDuelingCQs);
    // Radio 2 sent last while entry window 1 has the focus, which is the state in which typing a
    // call ends the dueling CQs. Both values must be in place before the text is set.
    gLastSentRadioNr = 2;
    gStation->SetFocusWindowNr(1);
    w->CallSign->setText(QStringLiteral("DL1ABC"));
    EXPECT_FALSE(gDuelingCQs);
    EXPECT_FALSE(w->mnu_DuelingCQs[0]->isChecked());
    w->CallSign->clear();
}

}  // namespace
