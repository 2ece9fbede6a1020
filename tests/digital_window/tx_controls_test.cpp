// The window's own transmit controls: a text file sent as one transmission (to fldigi line by
// line, each once fldigi has taken up the one before, within a bound on the program's clock),
// the pause labels, "Clear TX", and the MMVARI hold that an engine never releases.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTextEdit>
#include <QTimeZone>
#include <atomic>
#include <memory>

#include "digital/engines/mmvari_engine_window.h"
#include "entry/entry_window.h"
#include "platform/data_folder.h"
#include "radio/cw/cw_timing.h"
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

// What the fake fldigi has been handed and what it lets the window know: it reports "tx" (the
// line taken up) only once the test has released as many lines as it was given.
struct TxFldigiLines {
    std::atomic<int> added{0};
    std::atomic<int> released{0};
};

// A file of three lines to fldigi from window 1: each line goes to its TX buffer only once fldigi
// has reported the one before taken up; when it never does, each wait ends after 3 s of the
// program's clock with a word on the status line, and the file still goes out whole.
TEST_F(TxWindowTest, FldigiTakesATextFileLineByLineWithinTheBound) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    JoinFldigi(w);
    auto lines = std::make_shared<TxFldigiLines>();
    server.SetReply([lines](const FldigiTest::RecordedCall& call) {
        QString answer = QStringLiteral("tx");
        if (call.method == QLatin1String("text.add_tx")) ++lines->added;
        if (call.method == QLatin1String("main.get_trx_status") && lines->released < lines->added)
            answer = QStringLiteral("rx");
        return FldigiTest::FakeServer::Untyped(answer);
    });
    auto now = std::make_shared<QDateTime>(QDateTime(QDate(2026, 5, 30), QTime(12, 0), QTimeZone::utc()));
    CW::SetUtcNowSource([now] { return *now; });
    struct ClockBack {
        ~ClockBack() { CW::SetUtcNowSource({}); }
    } clockBack;
    QFile file(Platform::DataFolder() + QStringLiteral("/tx_fldigi.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CQ CQ\nDE K1ABC\nK\n");
    file.close();
    // (The XML the server reads turns each line's CR into a line end.)
    const QStringList sent = {"main.tx", "text.add_tx(CQ CQ\n)", "text.add_tx(DE K1ABC\n)", "text.add_tx(K\n)",
                              "text.add_tx( ^R)"};
    auto texts = [this] {
        QStringList out;
        for (const QString& call : FldigiCalls())
            if (call == QLatin1String("main.tx") || call.startsWith(QLatin1String("text.add_tx"))) out << call;
        return out;
    };
    // fldigi asked again and again, and still nothing more than the lines it was given.
    auto waitsAfter = [&](int given) {
        const int asked = server.Count(QStringLiteral("main.get_trx_status"));
        EXPECT_TRUE(Until([&] { return server.Count(QStringLiteral("main.get_trx_status")) >= asked + 3; }));
        EXPECT_EQ(texts(), sent.mid(0, 1 + given));
    };
    w->SendTextFile(QStringLiteral("tx_fldigi.txt"));
    for (int given = 1; given <= 3; ++given) {
        SCOPED_TRACE(given);
        waitsAfter(given);
        lines->released = given;
        EXPECT_TRUE(Until([&] { return texts().size() >= 2 + given; })) << FldigiCalls().join(" | ").toStdString();
    }
    EXPECT_EQ(texts(), sent);

    // fldigi never reports: 3 s on the program's clock per line, not a moment less.
    auto* entry = dynamic_cast<EntryWindow*>(gStationView->EntryWindowFor(1));
    ASSERT_NE(entry, nullptr);
    lines->added = 0;
    lines->released = -100;
    server.ClearCalls();
    w->SendTextFile(QStringLiteral("tx_fldigi.txt"));
    for (int given = 1; given <= 3; ++given) {
        SCOPED_TRACE(given);
        *now = now->addMSecs(w->EngineWaitLimitMs - 1);
        waitsAfter(given);
        *now = now->addMSecs(1);
        EXPECT_TRUE(Until([&] { return texts().size() >= 2 + given; })) << texts().join(" | ").toStdString();
        EXPECT_TRUE(Until([&] { return entry->StatusPanels[0]->text().contains("Fldigi did not answer"); }))
            << entry->StatusPanels[0]->text().toStdString();
        entry->StatusPanels[0]->clear();
    }
    EXPECT_EQ(texts(), sent);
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
