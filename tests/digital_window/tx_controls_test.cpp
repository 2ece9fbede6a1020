// The window's own transmit controls: a text file sent as one transmission, the pause labels,
// "Clear TX", and the MMVARI hold that an engine never releases.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTextEdit>

#include "digital/engines/mmvari_engine_window.h"
#include "entry/entry_window.h"
#include "platform/data_folder.h"
#include "radio/radio_interface.h"
#include "tests/digital_window/tx_fixture.h"

namespace {

using TxTest::TxWindowTest;

// A digital window as far as the MMVARI engine window reaches it: nothing of it matters here.
class TxMmvariHost : public MmvariHost {
public:
    void PSKTextHandler(const QString&, int) override {}
    void LoadButtonSet(const QString&) override {}
    bool IsAutoTRXUpdate() const override { return false; }
    void SetCaptionFrequency(double) override {}
    bool IsSelfSpotOnTune() const override { return false; }
    void SetSelfSpotOnTune(bool) override {}
    void SetSpotLocalFrequency(double) override {}
    bool IsBrowserLoaded() const override { return false; }
    void RecieveDatafromMMVARI(const QString&, int) override {}
    void UnloadBrowser() override {}
    void ShowTransmitButtons(bool) override {}
    void ColourReceiveButtons(int) override {}
    void ClearTransmitBox() override {}
    void FocusTransmitBox() override {}
    bool IsEntryWindowMinimised() const override { return false; }
    int PSKChannelCount() const override { return 1; }
    QString KeyingType() const override { return QStringLiteral("AFSK"); }
    int DigitalModeCode() const override { return 2; }
    void SetDigitalModeCode(int) override {}
    TovoPort* DigitalPort() override { return nullptr; }
    bool IsShuttingDown() const override { return false; }
    void SetDigitalXmitOn(bool) override {}
    void SetDigitalTransmitting(bool) override {}
    void SetSendGuard(bool) override {}
    void SetTransmittingDI(int) override {}
    void SetFocusWindowNr(int) override {}
    RadioInterface* WindowRadio() override { return nullptr; }
    RadioInterface* ActiveRadio() override { return nullptr; }
    void MakeActiveRadio(RadioInterface*) override {}
    void StationSetXmit(bool, const QString&) override {}
    void SetDotColors(int, int) override {}
    void RefocusEntryWindow() override {}
    void FocusActiveWindow() override {}
    void ForwardKey(QKeyEvent*) override {}
    void EndStepM() override {}
    void EndStepR(int) override {}
    void EndStepF(int) override {}
    void EndStepN() override {}
    bool IsDuelingHandOverDue() override { return false; }
    void EndStepD() override {}
};

// A file of three lines goes out as one transmission: keyed before the first line, stopped
// after the last; the program's current folder stays where it was.
TEST_F(TxWindowTest, ATextFileIsOneTransmission) {
    Start();
    DigitalWindow* w = Open(1);
    RecordingMmttyControl* control = JoinMmtty(w);
    QFile file(Platform::DataFolder() + QStringLiteral("/tx_three.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CQ CQ\nDE K1ABC\nK\n");
    file.close();
    const QString folder = QDir::currentPath();
    w->SendTextFile(QStringLiteral("tx_three.txt"));
    EXPECT_EQ(control->Calls().join(" | ").toStdString(), "23 True | 33 CQ CQ\r | 33 DE K1ABC\r | 33 K\r | 31 1");
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_FALSE(gDigitalTransmitting);

    control->ClearCalls();
    w->SendTextFile(QStringLiteral("no_such_file.txt"));
    EXPECT_TRUE(control->Calls().isEmpty());
}

// A pause label clicked twice pauses and un-pauses its box; "False" on a running box leaves it
// running; window 2 ignores the boxes of window 1.
TEST_F(TxWindowTest, PauseLabelsToggleTheirBox) {
    Start();
    DigitalWindow* w = Open(1);
    w->Channelpause_Click(0);
    EXPECT_TRUE(w->ChannelPaused(0));
    EXPECT_TRUE(w->BtnClicked);
    EXPECT_EQ(w->Channelpause[0]->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0));
    w->ChannelpauseRtn(0, QStringLiteral("True"));
    EXPECT_TRUE(w->ChannelPaused(0));
    w->Channelpause_Click(0);
    EXPECT_FALSE(w->ChannelPaused(0));
    EXPECT_FALSE(w->BtnClicked);
    EXPECT_EQ(w->Channelpause[0]->palette().color(QPalette::Window), QColor(0, 0xFF, 0));
    w->ChannelpauseRtn(1, QStringLiteral("False"));
    EXPECT_FALSE(w->ChannelPaused(1));
    DigitalWindow* w2 = Open(2);
    w2->ChannelpauseRtn(0, QStringLiteral("True"));
    EXPECT_FALSE(w2->ChannelPaused(0));
    w2->ChannelpauseRtn(5, QStringLiteral("True"));
    EXPECT_TRUE(w2->ChannelPaused(5));
    w2->ChannelpauseRtn(5, QStringLiteral("False"));

    // "Clear TX" empties the box and restarts the refocus timer.
    w->rtfTx->setPlainText(QStringLiteral("TEXT"));
    w->mnucleartx_Click();
    EXPECT_TRUE(w->rtfTx->toPlainText().isEmpty());
    EXPECT_TRUE(w->Timer2->isActive());
}

// MMVARI holding its transmission for good: the window goes on after its bound and says so.
TEST_F(TxWindowTest, MmvariHoldIsBounded) {
    Start();
    DigitalWindow* w = Open(1);
    TxMmvariHost host;
    PskEngineWindow engine(1, host);
    w->InterfaceType = QStringLiteral("MMVARI");
    w->PSKEngine = &engine;
    w->EngineWaitLimitMs = 100;
    engine.holdTX = true;
    QString text = QStringLiteral("CQ TEST");
    w->XmitMsg(text, QString(), 0);
    auto* entry = dynamic_cast<EntryWindow*>(gStationView->EntryWindowFor(1));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(Until([&] { return entry->StatusPanels[0]->text().contains("MMVARI did not answer"); }));
    w->PSKEngine = nullptr;
}

}  // namespace
