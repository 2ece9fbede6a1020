#pragma once
// The entry windows as a digital window's end of transmission reaches them, each reach written
// down in order and then done for real: "M" where the deferred "{END}" text ({RUN}) first shows,
// "dot N" and "R N" for the red dot and the repeat re-arm, "swap N" / "activate N" for the focus,
// "N" for the radio told that the transmission stopped.

#include <QObject>
#include <QStringList>
#include <memory>

#include "core/startup_settings.h"
#include "digital/window/digital_entry_targets.h"
#include "digital/window/digital_window.h"
#include "messages/globals.h"
#include "messages/macro_services.h"
#include "radio/radio_interface.h"

namespace EndStepsTest {

// The entry windows as the steps reach them: each reach written down, then done for real.
class LoggingTargets : public DigitalEntryTargets {
public:
    explicit LoggingTargets(DigitalEntryTargets& real) : m_real(real) {}
    QStringList log;
    void Reset() {
        log.clear();
        m_mSeen = false;
    }
    void Note(const QString& what) {
        if (gRunModeRequested && !m_mSeen) {
            log << QStringLiteral("M");
            m_mSeen = true;
        }
        if (!what.isEmpty()) log << what;
    }
    void SendRTTY(int r, QString& t, const QString& c, int i) override { m_real.SendRTTY(r, t, c, i); }
    void PressSendButton(int r, int i) override { Note(QStringLiteral("press %1 %2").arg(r).arg(i)); }
    void SetRedDot(int r, const QColor& c) override {
        Note(QStringLiteral("dot %1").arg(r));
        m_real.SetRedDot(r, c);
    }
    void RearmRepeat(int r) override {
        Note(QStringLiteral("R %1").arg(r));
        m_real.RearmRepeat(r);
    }
    void ArmDuelingRepeat(int r, const QString& tag, int ms) override {
        Note(QStringLiteral("D %1 %2").arg(r).arg(tag));
        m_real.ArmDuelingRepeat(r, tag, ms);
    }
    void SwapFocus(int r) override { Note(QStringLiteral("swap %1").arg(r)); }
    bool IsMinimized(int r) const override { return m_real.IsMinimized(r); }
    bool IsEnabledAndVisible(int r) const override { return m_real.IsEnabledAndVisible(r); }
    void Activate(int r) override { Note(QStringLiteral("activate %1").arg(r)); }
    bool CallTypedSinceSend() const override { return m_real.CallTypedSinceSend(); }
    bool SentOnOtherWindow() const override { return m_real.SentOnOtherWindow(); }
    void ClearSentOnOtherWindow() override { m_real.ClearSentOnOtherWindow(); }
    bool HasGrabWindow(int r) const override { return m_real.HasGrabWindow(r); }
    bool IsRunning(int r) const override { return m_real.IsRunning(r); }
    QString CallText(int r) const override { return m_real.CallText(r); }
    bool CallsStacked(int r) const override { return m_real.CallsStacked(r); }
    void DigitalCallStack(int r, const QString& c) override { m_real.DigitalCallStack(r, c); }
    void WipeAndFillCall(int r, const QString& c) override { m_real.WipeAndFillCall(r, c); }
    void TypeBlankInCall(int r) override { m_real.TypeBlankInCall(r); }
    void StoreInBandMap(int r) override { m_real.StoreInBandMap(r); }
    bool Exists(int r) const override { return m_real.Exists(r); }
    void StepQTCMode(int r) override { m_real.StepQTCMode(r); }
    void SetUpForQTCsOrNot(int r, Contact& c) override { m_real.SetUpForQTCsOrNot(r, c); }
    QString CallSignText(int r) const override { return m_real.CallSignText(r); }
    void SetCallSignText(int r, const QString& c) override { m_real.SetCallSignText(r, c); }
    bool LogQTC(int r, Contact& c) override { return m_real.LogQTC(r, c); }
    int LastSentQTCNr(Contact& c) override { return m_real.LastSentQTCNr(c); }

protected:
    DigitalEntryTargets& m_real;

private:
    bool m_mSeen = false;
};

// Stands between the program's targets and the steps until destroyed; the deferred text is
// "{RUN}" and the last message went out on radio 2 with both focus options, so that every
// step leaves a mark.
class Recorder : public LoggingTargets {
public:
    explicit Recorder(DigitalWindow* w) : LoggingTargets(*gDigitalEntryTargets) {
        gDigitalEntryTargets = this;
        gRunModeRequested = false;
        gFollowOnText = QStringLiteral("{RUN}");
        gLastSentRadioNr = 2;
        gFocusOther = gFocusOtherAlwaysSwap = true;
        if (const auto radio = w->DIRadio())
            m_stopped = QObject::connect(radio.get(), &RadioInterface::DigitalXmitStopped, [this] { Note(QStringLiteral("N")); });
    }
    ~Recorder() override {
        QObject::disconnect(m_stopped);
        gDigitalEntryTargets = &m_real;
        gRunModeRequested = false;
        gFollowOnText.clear();
        gLastSentRadioNr = 0;
        gFocusOther = gFocusOtherAlwaysSwap = false;
    }

private:
    QMetaObject::Connection m_stopped;
};

}  // namespace EndStepsTest
