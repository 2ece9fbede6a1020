#pragma once
// An entry window as the received-text windows reach it, recording what they do to it instead of
// doing it, and the entry windows of both radios made of two of them.

#include <QString>
#include <QStringList>

#include "digital/engines/rx_word_click.h"

namespace TestSupport {

class RecordingRxClickEntry : public RxClickEntry {
public:
    QString call, caption, sent;
    bool run = false, stacked = false, exchangeSent = false, grid = false;
    // What HandleKey leaves of a key (-1: the key itself).
    int keyLeft = -1;
    QStringList log;
    QString CallText() const override { return call; }
    void SetCallText(const QString& text) override { call = text; }
    void FocusCall() override { log << "focus"; }
    QString CallFrameCaption() const override { return caption; }
    void ClearCallFrameCaption() override { caption.clear(); log << "caption"; }
    bool IsRunChecked() const override { return run; }
    bool IsCallsStacked() const override { return stacked; }
    bool IsExchangeAlreadySent() const override { return exchangeSent; }
    bool IsGridSquareShown() const override { return grid; }
    QString SentExchangeText() const override { return sent; }
    void DigitalCallStack(const QString& c) override { log << "stack " + c; }
    void CallSignKeyPress(int key) override { log << QStringLiteral("key %1").arg(key); }
    void NextDigitalElementReceived(const QString& text) override { log << "element " + text; }
    bool SetLastControlText(const QString& text, bool) override {
        log << "last " + text;
        return true;
    }
    int HandleKey(int keyCode, int shift, bool handleAll) override {
        log << QStringLiteral("handle %1 %2 %3").arg(keyCode).arg(shift).arg(handleAll ? "all" : "own");
        return keyLeft < 0 ? keyCode : keyLeft;
    }
    void EditWipe() override { log << "wipe"; }
    void WAEQTCModeClick() override {}
    void WindowCWKeyClick() override {}
};

// Radio 1's and radio 2's entry windows; `asked` records each radio asked for.
class RecordingRxClickEntries : public RxClickEntries {
public:
    RecordingRxClickEntry radio1, radio2;
    QStringList asked;
    RxClickEntry* EntryFor(int radioNr, bool create) override {
        asked << QStringLiteral("%1%2").arg(radioNr).arg(create ? "+" : "");
        return radioNr == 1 ? &radio1 : radioNr == 2 ? &radio2 : nullptr;
    }
};

}  // namespace TestSupport
