// The transmit path per engine: what XmitMsg, XmitOn, XmitOff, AbortXmit and the TX and RX
// buttons ask of MMVARI, MMTTY and fldigi, in order, and the shared flags they leave; the file
// macros; the bounded waits on an engine that never reports.

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTextEdit>
#include <algorithm>

#include "digital/engines/mmvari_control.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/engines/mmvari_fake.h"
#include "entry/entry_window.h"
#include "platform/data_folder.h"
#include "tests/digital_window/tx_fixture.h"

namespace {

using TxTest::TxWindowTest;

struct TxFlags {
    bool transmitting, onAir, windowTransmitting;
};

struct TxEngineCase {
    const char* name;
    int window;
    std::function<void(DigitalWindow&)> act;
    QStringList calls;  // engine calls, in order
    TxFlags flags;      // gDigitalTransmitting, gDigitalXmitOn, IsWindowTransmitting after
};

void TxSend(DigitalWindow& w, const char* text, int index = 0) {
    QString t = QString::fromLatin1(text);
    w.XmitMsg(t, QString(), index);
}

// MMTTY: sending, keying, the orderly stop after the queued text and the abort at once.
TEST_F(TxWindowTest, MmttyCallsAndFlagsPerOperation) {
    const std::vector<TxEngineCase> cases = {
        {"XmitMsg with TX and RX", 1, [](DigitalWindow& w) { TxSend(w, "{TX}CQ TEST K1ABC{RX}"); },
         {"33 CQ TEST K1ABC", "31 1"}, {false, false, false}},
        {"XmitMsg appends the TX box", 1,
         [](DigitalWindow& w) {
             w.rtfTx->setPlainText(QStringLiteral(" 599"));
             TxSend(w, "TU");
         },
         {"33 TU 599"}, {false, false, false}},
        {"XmitOn", 1, [](DigitalWindow& w) { w.XmitOn(QString()); }, {"23 True"}, {true, true, true}},
        {"XmitOff", 1, [](DigitalWindow& w) { w.XmitOff(); }, {"31 1"}, {false, false, false}},
        {"AbortXmit", 1, [](DigitalWindow& w) { w.AbortXmit(); }, {"31 0"}, {false, false, false}},
        {"TX button, empty box", 1, [](DigitalWindow& w) { w.cmdTx_Click(); }, {"23 True"}, {true, true, true}},
        {"TX button with text", 1,
         [](DigitalWindow& w) {
             w.rtfTx->setPlainText(QStringLiteral("QRZ"));
             w.cmdTx_Click();
         },
         {"33 QRZ"}, {true, false, false}},
        {"RX button of window 1 aborts", 1, [](DigitalWindow& w) { w.cmdAbort_Click(); }, {"31 0"}, {false, false, false}},
    };
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    for (const TxEngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        gDigitalTransmitting = gDigitalXmitOn = false;
        w->SetIsWindowTransmitting(false);
        w->SetXmitStopRequested(false);
        w->TXBufAlreadySent = false;
        w->rtfTx->clear();
        RecordingMmttyControl* control = JoinMmtty(w);
        ASSERT_NE(control, nullptr);
        c.act(*w);
        // A message ending in {RX} stops 400 ms later, on the program's timers.
        ASSERT_TRUE(Until([&] { return control->Calls().size() >= c.calls.size(); }));
        EXPECT_EQ(control->Calls().join(" | ").toStdString(), c.calls.join(" | ").toStdString());
        EXPECT_EQ(gDigitalTransmitting, c.flags.transmitting);
        EXPECT_EQ(gDigitalXmitOn, c.flags.onAir);
        EXPECT_EQ(w->IsWindowTransmitting(), c.flags.windowTransmitting);
        EXPECT_FALSE(gStartingXmit1) << "the starting flag never outlives the operation";
    }
}

// A message ending in {RX} right after another, before MMTTY reported the end, stops only once;
// window 2's wait for MMTTY to stop gives up after its bound with a word on the status line.
TEST_F(TxWindowTest, MmttyStopsOnceAndWindowTwoWaitsBoundedForTheStop) {
    Start();
    DigitalWindow* w = Open(1);
    RecordingMmttyControl* control = JoinMmtty(w);
    TxSend(*w, "CQ{RX}");
    ASSERT_TRUE(Until([&] { return control->Calls().contains("31 1"); }));
    TxSend(*w, "CQ{RX}");
    QElapsedTimer settle;
    settle.start();
    Until([&] { return settle.elapsed() > 600; }, 700);
    EXPECT_EQ(control->Calls().count("31 1"), 1) << control->Calls().join(" | ").toStdString();

    DigitalWindow* w2 = Open(2);
    RecordingMmttyControl* control2 = JoinMmtty(w2);
    w2->EngineWaitLimitMs = 100;
    w2->SetIsWindowTransmitting(true);  // MMTTY never reports back
    w2->XmitOff();
    EXPECT_EQ(control2->Calls(), QStringList({"31 1"}));
    auto* entry = dynamic_cast<EntryWindow*>(gStationView->EntryWindowFor(2));
    ASSERT_NE(entry, nullptr);
    QStringList seen;
    ASSERT_TRUE(Until([&] {
        if (seen.isEmpty() || seen.last() != entry->StatusPanels[0]->text()) seen << entry->StatusPanels[0]->text();
        return entry->StatusPanels[0]->text().contains("MMTTY did not answer");
    })) << seen.join(" | ").toStdString();
}

// fldigi: the text and the return to receive through its TX buffer, keying by main.tx, the
// abort and the buttons; window 2 ends with "^R" without the blank.
TEST_F(TxWindowTest, FldigiCallsPerOperation) {
    const std::vector<TxEngineCase> cases = {
        {"XmitMsg with TX and RX, window 1", 1, [](DigitalWindow& w) { TxSend(w, "{TX}CQ TEST K1ABC{RX}"); },
         {"main.tx", "text.add_tx(CQ TEST K1ABC)", "text.add_tx( ^R)"}, {true, true, true}},
        {"XmitMsg with TX and RX, window 2", 2, [](DigitalWindow& w) { TxSend(w, "{TX}CQ TEST K1ABC{RX}"); },
         {"main.tx", "text.add_tx(CQ TEST K1ABC)", "text.add_tx(^R)"}, {true, true, true}},
        {"XmitOn", 1, [](DigitalWindow& w) { w.XmitOn(QString()); }, {"main.tx"}, {true, true, true}},
        {"XmitOff, window 1", 1, [](DigitalWindow& w) { w.XmitOff(); }, {"text.add_tx( ^R)"}, {false, false, false}},
        {"XmitOff, window 2", 2, [](DigitalWindow& w) { w.XmitOff(); }, {"text.add_tx(^R)"}, {false, false, false}},
        {"AbortXmit", 1, [](DigitalWindow& w) { w.AbortXmit(); }, {"main.abort", "text.clear_tx"}, {false, false, false}},
        {"TX button, empty box", 1, [](DigitalWindow& w) { w.cmdTx_Click(); }, {"text.clear_tx", "main.tx"},
         {true, true, true}},
        {"RX button", 1, [](DigitalWindow& w) { w.cmdAbort_Click(); }, {"main.rx", "text.clear_tx"}, {false, false, false}},
        {"typing while transmitting", 1,
         [](DigitalWindow& w) {
             gDigitalTransmitting = true;
             w.rtfTx_KeyPress('K');
         },
         {"text.add_tx(K)"}, {true, false, false}},
        {"typing while receiving", 1, [](DigitalWindow& w) { w.rtfTx_KeyPress('K'); }, {}, {false, false, false}},
    };
    Start();
    for (const TxEngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        DigitalWindow* w = Open(c.window);
        ASSERT_NE(w, nullptr);
        gDigitalTransmitting = gDigitalXmitOn = false;
        w->SetIsWindowTransmitting(false);
        JoinFldigi(w);
        c.act(*w);
        EXPECT_EQ(FldigiCalls().join(" | ").toStdString(), c.calls.join(" | ").toStdString());
        EXPECT_EQ(gDigitalTransmitting, c.flags.transmitting);
        EXPECT_EQ(gDigitalXmitOn, c.flags.onAir);
        EXPECT_EQ(w->IsWindowTransmitting(), c.flags.windowTransmitting);
        EXPECT_FALSE(gStartingXmit1 || gStartingXmit2);
    }
}

// MMVARI, on the stand-in modem: the text queued (m62), keyed (p14), sent out and back to
// receive (p20), cleared (p35), typed (m69) and AFC (p89); window 1 does not key again while on
// the air, window 2 does and takes its {RX} with the text. XmitOn and XmitOff ask nothing of
// MMVARI (the engine keys and ends by itself).
TEST_F(TxWindowTest, MmvariCallsAndFlagsPerOperation) {
    const std::vector<TxEngineCase> cases = {
        {"XmitMsg with TX and RX", 1, [](DigitalWindow& w) { TxSend(w, "{TX}CQ TEST K1ABC{RX}"); },
         {"m62(CQ TEST K1ABC)", "p14=True", "p20=True"}, {false, true, false}},
        {"XmitMsg with TX while on the air, window 1", 1,
         [](DigitalWindow& w) {
             gDigitalXmitOn = true;
             TxSend(w, "{TX}QRZ");
         },
         {"m62(QRZ)"}, {false, true, false}},
        {"XmitMsg with TX and RX while on the air, window 2", 2,
         [](DigitalWindow& w) {
             gDigitalXmitOn = true;
             TxSend(w, "{TX}CQ{RX}");
         },
         {"m62(CQ)", "p14=True", "p20=True"}, {false, true, false}},
        {"XmitOn", 1, [](DigitalWindow& w) { w.XmitOn(QString()); }, {}, {true, true, true}},
        {"XmitOff", 1, [](DigitalWindow& w) { w.XmitOff(); }, {}, {false, false, false}},
        {"AbortXmit", 1, [](DigitalWindow& w) { w.AbortXmit(); }, {"p14=False", "p35=0"}, {false, false, false}},
        {"TX button, empty box", 1, [](DigitalWindow& w) { w.cmdTx_Click(); }, {"p14=True"}, {true, true, false}},
        {"TX button with text", 1,
         [](DigitalWindow& w) {
             w.rtfTx->setPlainText(QStringLiteral("QRZ"));
             w.cmdTx_Click();
         },
         {"p14=True"}, {false, true, false}},
        {"RX button", 1, [](DigitalWindow& w) { w.cmdAbort_Click(); }, {"p20=True"}, {false, false, false}},
        {"typing", 1, [](DigitalWindow& w) { w.rtfTx_KeyPress('K'); }, {"m69(75)"}, {false, false, false}},
        {"AFC at the CQ key", 1,
         [](DigitalWindow& w) {
             w.mnuAFCwithCQ->setChecked(true);
             dynamic_cast<EntryWindow*>(gEntryWindow1)->RunBox->setChecked(true);
             TxSend(w, "CQ TEST", 0);
             w.mnuAFCwithCQ->setChecked(false);
         },
         {"p89(0)=True", "m62(CQ TEST)"}, {false, false, false}},
    };
    FakeMmvariEngines modems;
    MmvariEngines* const programModems = gMmvariEngines;
    gMmvariEngines = &modems;
    Start();
    DigitalWindow* windows[3] = {nullptr, Open(1), Open(2)};
    gMmvariEngines = programModems;
    for (int n : {1, 2}) {
        ASSERT_NE(windows[n], nullptr);
        ASSERT_EQ(windows[n]->InterfaceType, "MMVARI");
        ASSERT_NE(modems.Last(n), nullptr);
    }
    const QStringList watched = {"p14=", "p20=", "p35=", "p89(0)=", "m62(", "m69("};
    for (const TxEngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        DigitalWindow* w = windows[c.window];
        FakeMmvari* modem = modems.Last(c.window);
        // What the modem still had to say about the case before runs first.
        for (int n : {1, 2}) modems.Last(n)->DeliverPending();
        gDigitalTransmitting = gDigitalXmitOn = false;
        w->SetIsWindowTransmitting(false);
        w->rtfTx->clear();
        w->PSKEngine->holdTX = false;
        modem->ClearCalls();
        c.act(*w);
        QStringList calls;
        for (const QString& call : modem->calls)
            if (std::any_of(watched.begin(), watched.end(), [&](const QString& id) { return call.startsWith(id); }))
                calls << call;
        EXPECT_EQ(calls.join(" | ").toStdString(), c.calls.join(" | ").toStdString());
        EXPECT_EQ(gDigitalTransmitting, c.flags.transmitting);
        EXPECT_EQ(gDigitalXmitOn, c.flags.onAir);
        EXPECT_EQ(w->IsWindowTransmitting(), c.flags.windowTransmitting);
        EXPECT_FALSE(gStartingXmit1 || gStartingXmit2);
    }
    for (int n : {1, 2}) modems.Last(n)->DeliverPending();
}

// AFC with CQ: a CQ from key 0 and a TU from key 2 switch fldigi's AFC on while Run is ticked;
// other keys, or Run off, leave it.
TEST_F(TxWindowTest, FldigiAfcAtTheCQAndTUKeys) {
    struct Case {
        const char* text;
        int index;
        bool run;
        bool afc;
    } cases[] = {{"CQ TEST", 0, true, true}, {"TU K1ABC", 2, true, true}, {"CQ TEST", 1, true, false},
                 {"CQ TEST", 0, false, false}, {"599 001", 2, true, false}};
    Start();
    DigitalWindow* w = Open(1);
    auto* entry = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(entry, nullptr);
    w->mnuAFCwithCQ->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        entry->RunBox->setChecked(c.run);
        JoinFldigi(w);
        TxSend(*w, c.text, c.index);
        EXPECT_EQ(FldigiCalls().contains("main.set_afc"), c.afc) << FldigiCalls().join(" | ").toStdString();
    }
}

// The window's own macros: "!" and "^", the two file-macro spellings, the grab-list macros in
// their exact case; "{FILE:" without its "}" is dropped; a fixed-seed fuzz never hangs.
TEST_F(TxWindowTest, TheWindowsOwnMacros) {
    Start();
    DigitalWindow* w = Open(1);
    QFile file(Platform::DataFolder() + QStringLiteral("/tx_lines.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("LINE ONE\nLINE TWO\n");
    file.close();
    struct Case {
        const char* partner;
        const char* text;
        const char* result;
    } cases[] = {
        {"DL1ABC", "QTC ! ^", "QTC DL1ABC !"},
        {"", "HELLO !", "HELLO "},
        {"", "{file:tx_lines.txt} END", "LINE ONE\rLINE TWO END"},
        {"", "{FILE:tx_lines.txt}", "LINE ONE\rLINE TWO"},
        {"", "{File:tx_lines.txt}", "{File:tx_lines.txt}"},
        {"", "A {FILE:missing.txt} B", "A  B"},
        {"", "A {FILE:tx_lines.txt", "A "},
        {"", "X{deltop}{DELALL}", "X{deltop}"},
    };
    w->InterfaceType.clear();  // no engine: only the window's own macros run
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QTCPartnerCall = QString::fromLatin1(c.partner);
        w->Calltext->addItems({"K1ABC", "W1AW"});
        QString text = QString::fromLatin1(c.text);
        w->XmitMsg(text, QString(), 0);
        EXPECT_EQ(text, QString::fromLatin1(c.result));
    }
    EXPECT_EQ(w->Calltext->count(), 0) << "{DELALL} emptied the grab list";

    // Messages of random bytes, stray braces and file macros never hang or crash the window.
    QRandomGenerator random(278);
    const QStringList pieces = {"{FILE:", "{file:", "}", "{", "!", "^", "{DELTOP}", "{TX}", "{RX}", "CQ", QString(QChar(0)),
                                QString(QChar(0x80)), QString(QChar(0xFF)), QString(QChar(0x80)) + QChar(6)};
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 500; ++i) {
        QString text;
        const int n = int(random.bounded(12));
        for (int k = 0; k < n; ++k)
            text += random.bounded(3) == 0 ? QString(QChar(random.bounded(256))) : pieces[int(random.bounded(pieces.size()))];
        w->XmitMsg(text, QString(), int(random.bounded(3)));
    }
    EXPECT_LT(t.elapsed(), 20000);
}

}  // namespace
