#pragma once
// The mouse and the keys on a digital window's received text: what they use of the window's
// other parts, and the object that watches the window's boxes and keys for it.

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

#include "digital/engines/rx_word_click.h"

class DigitalWindow;
class QTextEdit;

// The members of the window's other parts that the mouse and keys use: the RX boxes' pauses,
// the click mark of hover mode, the received-text processor and grab list, the call colours,
// the QTC panel and the RX box menu.
class DigitalMouseJoins {
public:
    virtual ~DigitalMouseJoins() = default;
    // Pause state of an RX box; control "True" pauses, "False" ends the pause, "" toggles.
    virtual bool ChannelPaused(int index) = 0;
    virtual void ChannelpauseRtn(int index, const QString& control) = 0;
    virtual bool BtnClicked() = 0;
    virtual void SetBtnClicked(bool clicked) = 0;
    virtual bool IsCallClicked() = 0;
    virtual void SetCallClicked(bool clicked) = 0;
    virtual bool FindCallsInGarbage() = 0;
    virtual QString MasterMatchinGarbage(const QString& text, const QString& key, int index) = 0;
    virtual void RemoveCallfromList(const QString& call) = 0;
    virtual void ResetGrabSelection() = 0;
    virtual QColor CallStatusColor(const QString& call, int radioNr) = 0;
    virtual bool IsDupeOnRadio(const QString& call, int radioNr) = 0;
    // The QTC panel takes the clicked line as a received QTC.
    virtual void SelectRXLineAsQTC(const QString& line) = 0;
    // The RX box pop-up menu ("Clear RX", "Clear TX", "Empty RX Window Buffer").
    virtual void ShowRxBoxMenu(int index) = 0;
};

// The window's own members: the pauses and button flags, the click mark, the processor, the grab
// list and its selection, the call colours, the QTC panel and the RX box menu.
class WindowMouseJoins : public DigitalMouseJoins {
public:
    explicit WindowMouseJoins(DigitalWindow& w) : m_w(w) {}
    bool ChannelPaused(int index) override;
    void ChannelpauseRtn(int index, const QString& control) override;
    bool BtnClicked() override;
    void SetBtnClicked(bool clicked) override;
    bool IsCallClicked() override;
    void SetCallClicked(bool clicked) override;
    bool FindCallsInGarbage() override;
    QString MasterMatchinGarbage(const QString& text, const QString& key, int index) override;
    void RemoveCallfromList(const QString& call) override;
    void ResetGrabSelection() override;
    QColor CallStatusColor(const QString& call, int radioNr) override;
    bool IsDupeOnRadio(const QString& call, int radioNr) override;
    void SelectRXLineAsQTC(const QString& line) override;
    void ShowRxBoxMenu(int index) override;

private:
    DigitalWindow& m_w;
};

// The window as the click decision sees it.
class DigitalClickHost : public RxClickHost {
public:
    explicit DigitalClickHost(DigitalWindow& w) : m_w(w) {}
    void SetCallClicked() override;
    QString HoverCall() const override;
    bool IsHoverMode() const override;
    void RemoveFromGrabList(const QString& call) override;
    void ResetGrabSelection() override;
    void DeleteSpotOfCall(const QString& call) override;
    QString MyCall() const override;

private:
    DigitalWindow& m_w;
};

// Watches the RX boxes' mouse, the window's keys and the boxes' scroll bars.
class DigitalMouseKeys : public QObject {
public:
    explicit DigitalMouseKeys(DigitalWindow& w);
    DigitalMouseJoins* joins = nullptr;
    DigitalClickHost host;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MouseEvent(QTextEdit* box, QEvent* event);
    bool KeyEvent(QObject* watched, QEvent* event);
    DigitalWindow& m_w;
    const QEvent* m_lastKey = nullptr;
    QObject* m_lastKeyWidget = nullptr;
};
