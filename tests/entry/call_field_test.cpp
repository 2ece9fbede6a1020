#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QPushButton>

#include "tests/support/text_contrast.h"
#include "core/settings_store.h"
#include "entry/enter_sends_message.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "platform/file_dialog.h"
#include "tests/entry/entry_fields_fixture.h"

using EntryFieldsTest::Fixture;
using Platform::MsgBoxRecorder;

namespace {

class CallFieldTest : public Fixture {};

QString Name(const QColor& c) { return c.name(); }

TEST_F(CallFieldTest, TypingAKnownDupeGreysTheCallAtOnce) {
    UseContest("CQWWCW");
    LogRow("K1ABC", "K", 5);
    int hints = 0;
    gEntryFieldHooks.RefreshEsmHint = [&](EntryWindow&) { ++hints; };

    Type("K1ABC");
    EXPECT_EQ(Name(w->CallColor()), Name(gColorGrayText));
    EXPECT_FALSE(w->lbl_Dupe->isHidden());
    EXPECT_EQ(Current()->ContactType(), "D");
    EXPECT_EQ(Current()->Points(), 0);
    EXPECT_GT(hints, 0);  // the Enter key's message follows the dupe state
    // The tick that follows keeps a dupe grey.
    Tick();
    EXPECT_EQ(Name(w->CallColor()), Name(gColorGrayText));

    // Not a dupe on another band; too short or digits only is never a dupe.
    Tune(7025, "CW");
    Type("K1ABC");
    EXPECT_TRUE(w->lbl_Dupe->isHidden());
    Tune(14025, "CW");
    for (const char* text : {"K1", "599"}) {
        SCOPED_TRACE(text);
        Type("K1ABC");
        w->CallSign->setText(text);
        Tick();
        EXPECT_EQ(Name(w->CallColor()), Name(gColorBlue));
    }
    // Emptying the field takes the dupe mark away.
    Type("K1ABC");
    w->CallSign->clear();
    EXPECT_TRUE(w->lbl_Dupe->isHidden());
}

TEST_F(CallFieldTest, MultiplierColoursFollowTheCountAfterTheScheduleTick) {
    UseContest("CQWWCW");
    LogRow("K1ABC", "K", 5);
    Type("K1XYZ");
    ASSERT_EQ(Current()->CountryPrefix(), "K") << "country file of the test data";
    ASSERT_EQ(Current()->ZN(), 5);  // the default zone of the country, the zone box being empty

    struct Case {
        const char* call;
        QColor colour;
        int hue;
    } const cases[] = {
        {"W1XYZ", gColorBlue, 240},    // country and zone worked
        {"VE1ABC", gColorRed, 0},      // a new country in a worked zone
        {"VU2ABC", gColorGreen, 120},  // a new country and a new zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Type(c.call);
        Tick();
        EXPECT_EQ(Name(w->CallColor()), Name(c.colour));
        // Typed text in its colour reads on the box's white; the hue keeps its meaning.
        EXPECT_GE(TextContrast::Ratio(w->CallColor(), Qt::white), TextContrast::kTyped) << Name(w->CallColor()).toStdString();
        EXPECT_EQ(w->CallColor().hue(), c.hue);
    }
    // Another band: the country is new there too.
    Tune(21025, "CW");
    Type("W1XYZ");
    Tick();
    EXPECT_EQ(Name(w->CallColor()), Name(gColorGreen));
}

TEST_F(CallFieldTest, TypedCommandsAreConsumed) {
    UseContest("CQWWCW");
    LogRow("K1ABC", "K", 5);
    int numbersCleared = 0;
    gEntryFieldHooks.ClearSerialNumbers = [&] { ++numbersCleared; };
    auto rows = [] {
        return DBInterface::gLogDatabase->Scalar("select count(*) from ZUZOR where ContestNR = ?",
                                                 {gStation->CurrentContestInstance()->ContestNR()})
            .toInt();
    };

    // The test spots arrive; the beacon file is asked for (and the dialog cancelled).
    Type("LOADSPOTS");
    EXPECT_GT(DBInterface::gLogDatabase->Scalar("select count(*) from PacketSpots").toInt(), 0);
    Type("BEACONS");
    ASSERT_EQ(Platform::FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(Platform::FileDialogRecorder::Requests()[0].title, "Open Beacons File");
    EXPECT_EQ(w->CallSign->text(), "");

    MsgBoxRecorder::QueueAnswer(vbNo);
    Type("WIPELOG");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Do you really want to erase this log ?");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Erase Log Validation");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbExclamation | vbYesNo);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(numbersCleared, 0);
    EXPECT_EQ(w->CallSign->text(), "");

    MsgBoxRecorder::QueueAnswer(vbYes);
    Type("WIPELOG");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(numbersCleared, 1);
    EXPECT_EQ(w->CallSign->text(), "");
    // The wiped log has no dupes left.
    Type("K1ABC");
    EXPECT_TRUE(w->lbl_Dupe->isHidden());
}

TEST_F(CallFieldTest, AutoSendStartsAtTheThresholdOnceInARunningCWWindow) {
    UseContest("CQWWCW");
    QList<int> sent;
    gEntryFieldHooks.SendInfo = [&](EntryWindow& window, int key, const QString& text) {
        EXPECT_TRUE(text.isEmpty());
        sent << key;
        window.IsExchangeAlreadySent = true;  // as the sender does for the exchange key
    };
    const int hisCallThenExchange = 4 + 1 * 120 + 120;  // default keys: his call F5, exchange F2

    struct Case {
        const char* threshold;
        bool running;
        const char* mode;
        double kHz;
        QList<int> expected;  // the number of characters typed when it was sent
    } const cases[] = {
        {"1", true, "CW", 14025, {4}},  // at the first letter after the call-area digit
        {"3", true, "CW", 14025, {6}},
        {"0", true, "CW", 14025, {}},    // off
        {"1", false, "CW", 14025, {}},   // S&P
        {"1", true, "USB", 14250, {}},   // not CW
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.threshold) + (c.running ? " run " : " s&p ") + c.mode);
        SetIni("Configurer", "AutoSend Threshold", c.threshold);
        w->RunBox->setChecked(c.running);
        Tune(c.kHz, c.mode);
        w->CallSign->clear();
        QList<int> at;
        const QString call = "DL1ABC";
        for (int i = 0; i < call.size(); ++i) {
            const qsizetype before = sent.size();
            QTest::keyClick(w->CallSign, call[i].toLatin1());
            if (sent.size() > before) at << i + 1;
        }
        EXPECT_EQ(at, c.expected);
        for (int key : sent) EXPECT_EQ(key, hisCallThenExchange);
        sent.clear();
    }
}

TEST_F(CallFieldTest, CallSuffixLength) {
    struct Case {
        const char* call;
        int length;
    } const cases[] = {
        {"", 0},          {"K1ABC/", 3},    {"K1ABC", 3},   {"DL1ABC", 3}, {"3DA0XY", 2},
        {"K1ABC/P", 3},   {"DL/K1AB", 2},   {"VE3/K1ABC/P", 3}, {"K1", 0}, {"K1A", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(EnterSendsMessage::CallSuffixLength(c.call), c.length) << c.call;
}

TEST_F(CallFieldTest, FocusSelectsTheUnknownCharacters) {
    w->CallSign->setText("K1?AB?");
    w->CallSelStart = 1;
    w->CallSign_GotFocus();
    EXPECT_EQ(w->CallSign->selectionStart(), 2);
    EXPECT_EQ(w->CallSign->selectedText(), "?AB?");
    EXPECT_EQ(gStation->FocusWindowNr(), 1);
    EXPECT_EQ(w->LastControl, w->CallSign);

    w->CallSign->setText("K1ABC");
    w->CallSelStart = 2;
    w->CallSign_GotFocus();
    EXPECT_FALSE(w->CallSign->hasSelectedText());
    EXPECT_EQ(w->CallSign->cursorPosition(), 2);

    w->IsSelectCallOnFocus = true;
    w->CallSign_GotFocus();
    EXPECT_EQ(w->CallSign->selectedText(), "K1ABC");
}

TEST_F(CallFieldTest, AChangeReachesTheCheckWindowButtonsAndStatusLine) {
    UseContest("CQWWCW");
    EntryFieldsTest::RecordingCheckWindow check;
    gCheckWindow = &check;
    QStringList logTable;
    gEntryFieldHooks.LogRefreshDupeTable = [&](const QString& call) { logTable << call; };
    int reserved = 0;
    gEntryFieldHooks.ReserveSerialNr = [&](EntryWindow&) { ++reserved; };

    w->CallSign->setText("K1");
    ASSERT_FALSE(check.updates.isEmpty());
    EXPECT_EQ(check.updates.last().call, "K1");
    EXPECT_EQ(check.updates.last().field, "");
    EXPECT_EQ(logTable.last(), "K1");
    EXPECT_FALSE(w->LogIt->isEnabled());
    EXPECT_FALSE(w->Store->isEnabled());
    EXPECT_FALSE(w->SpotIt->isEnabled());
    EXPECT_EQ(w->CallColor(), check.color);  // the normal colour gives way to the check window's
    EXPECT_EQ(reserved, 0);                  // S&P reserves no number

    w->RunBox->setChecked(true);
    w->CallSign->setText("VU2ABC");
    EXPECT_TRUE(w->LogIt->isEnabled());
    EXPECT_TRUE(w->Store->isEnabled());
    EXPECT_EQ(reserved, 1);
    EXPECT_EQ(Current()->CallSign(), "VU2ABC");
    EXPECT_TRUE(gCallTypedSinceSend);
    EXPECT_EQ(w->StatusPanels[0]->text(), Current()->Country().CountryDescription());
    EXPECT_FALSE(w->BearingInfo->text().isEmpty());
    EXPECT_EQ(w->UserInfo->text(), "");

    // The exchange box the operator is in names the field.
    w->SectionText->show();
    w->SectionText->setText("NH");
    w->CallSign->setText("VU2ABD");
    EXPECT_EQ(check.updates.last().field, "Sect");
    // While the call is being set from elsewhere, nothing follows.
    const qsizetype n = check.updates.size();
    w->SettingProspectiveCall = true;
    w->CallSign->setText("VU2ABE");
    EXPECT_EQ(check.updates.size(), n);
    EXPECT_EQ(Current()->CallSign(), "VU2ABD");
    w->SettingProspectiveCall = false;

    // A prefix behind the call is suspect.
    w->CallSign->setText("K1ABC/DL");
    EXPECT_EQ(w->StatusPanels[0]->text(), "Suspect Prefix");
}

TEST_F(CallFieldTest, TypedCallClearsAPopulatedExchangeWhenAsked) {
    UseContest("CQWWCW");
    SetIni("Configurer", "ClearPopulatedExch", "True");
    w->CQZoneText->setText("25");
    w->CallSign->setText("VU2ABC");
    EXPECT_EQ(w->CQZoneText->text(), "");
    w->CQZoneText->setText("25");
    w->ExchangeTyped = true;
    w->CallSign->setText("VU2ABD");
    EXPECT_EQ(w->CQZoneText->text(), "25");
}

TEST_F(CallFieldTest, CallFrameAndCallTexts) {
    int lastRadio = 0;
    gEntryFieldHooks.LastLoggedCall = [&](int radio) {
        lastRadio = radio;
        return QStringLiteral("OH2LAST");
    };
    w->SetCallFrameColor({"DL1SPOT", false, 1, true});
    EXPECT_EQ(w->CallFrame->title(), "DL1SPOT");
    EXPECT_EQ(w->CallFrame->palette().color(QPalette::WindowText), gColorRed);
    EXPECT_EQ(w->CallFrameCall(), "DL1SPOT");
    EXPECT_EQ(w->CallForLookup(), "DL1SPOT");
    EXPECT_EQ(w->CallOrLastCall(), "OH2LAST");
    EXPECT_EQ(lastRadio, 1);

    // A left click on the frame acts as Space; a right click offers the View menu.
    int spaces = 0;
    gEntryFieldHooks.SpacePressed = [&](EntryWindow&) { ++spaces; };
    QTest::mouseClick(w->CallFrame, Qt::LeftButton);
    EXPECT_EQ(spaces, 1);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), w->CallSign->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w->CallSign, &menu);
    EXPECT_TRUE(w->mnu_View->isVisible());
    w->mnu_View->hide();

    w->SetCallFrameColor({"CQ-Frequency", false, 0, true});
    EXPECT_EQ(w->CallFrameCall(), "");
    EXPECT_EQ(w->CallFrame->palette().color(QPalette::WindowText), gColorBlack);
    EXPECT_EQ(w->CallForLookup(), "OH2LAST");
    EXPECT_EQ(w->CallOrSpot(), "");
    w->SetCallFrameCall("DL1SPOT 14025.0");
    EXPECT_EQ(w->CallOrSpot(), "DL1SPOT");
    w->CallSign->setText("K1ABC");
    EXPECT_EQ(w->CallForLookup(), "K1ABC");
    EXPECT_EQ(w->CallOrLastCall(), "K1ABC");
}

}  // namespace
