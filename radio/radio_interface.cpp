#include "radio/radio_interface.h"

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "network/globals.h"

RadioInterface::RadioInterface(int radioNr, QObject* parent) : QObject(parent), m_radioNr(radioNr) {}
RadioInterface::~RadioInterface() = default;

namespace {

QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

void TraceRadio(const QString& line) { TovoLoggerCommon::TraceLine(line, TovoLoggerCommon::kTraceRadioControl); }

}  // namespace

// The rig classes send the command of their family; this base class is the radio worked by
// hand, which only remembers what it is told.
void RadioInterface::SetFrequency(double kHz, bool makeActive, bool leaveSplit, bool, bool) {
    TraceRadio(QStringLiteral("SetFrequency() Enter, Frequency = ") + QString::number(kHz) +
               QStringLiteral("  MakeActive = ") + TrueFalse(makeActive) + QStringLiteral("  IsLeaveSplit = ") +
               TrueFalse(leaveSplit));
    m_requestedFrequency = kHz;
    if (!IsNoRadio() && kHz >= 90000000) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Freq Error, input ignored"), true, false, 0);
        return;
    }
    if (kHz < 1800) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Freq less than 1800, input ignored"), true, false, 0);
        return;
    }
    m_vfoA = kHz;
    m_isSplit = false;
    InitiateInterrupt();
}

void RadioInterface::SetSplitFrequency(double kHz) {
    TraceRadio(QStringLiteral("SetSplitFrequency() Enter   Frequency = ") + QString::number(kHz));
    if (!TovoLoggerCommon::IsInsideBand(kHz)) {
        TovoLoggerCommon::StatusBarMessage(QString::number(kHz, 'f', 1) + QStringLiteral(" is not within band limits"),
                                           true, true, 0);
        return;
    }
    m_vfoB = kHz;
    SetSplit(true);
    TraceRadio(QStringLiteral("SetSplitFrequency() Exit"));
}

QString RadioInterface::SetMode(const QString& mode, bool, bool) {
    TraceRadio(QStringLiteral("SetMode() Enter, Mode = ") + mode);
    QString text = mode;
    if (text == QLatin1String("SSB")) text = Frequency() < 8000 ? QStringLiteral("LSB") : QStringLiteral("USB");
    m_mode = text.toUpper();
    InitiateInterrupt();
    emit ModeChange();
    return text;
}

void RadioInterface::SetSplit(bool on) {
    TraceRadio(QStringLiteral("SetSplit() Enter set Split = ") + TrueFalse(on) + QStringLiteral(" and IsVfoA = True"));
    m_isSplit = on;
    InitiateInterrupt();
}

void RadioInterface::SetManualRadioMode(bool forceFrequency) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    QString mode = contest ? contest->Mode() : QString();
    if (mode.isEmpty() || mode.compare(QLatin1String("BOTH"), Qt::CaseInsensitive) == 0) mode = QStringLiteral("USB");
    m_mode = mode;
    if (gMode) m_mode = gMode->RadioMode(m_radioNr, -1);
    if (m_mode == QLatin1String("BOTH")) m_mode = QStringLiteral("USB");
    if (!forceFrequency && m_vfoA != 0) return;

    // The default of each mode for radio 1, radio 2 on the same rig and radio 2 as a rig of its own.
    struct Defaults {
        double radio1, radio2, radio2SO2R;
    };
    static const QStringList digital = {"RTTY", "RTTY-R", "PSK", "PSK-R", "AFSK", "AFSK-R"};
    Defaults d{14200, 14230, 21300};
    if (m_mode == QLatin1String("CW"))
        d = {14025, 14035, 21025};
    else if (digital.contains(m_mode))
        d = {14070, 14080, 21070};
    double kHz;
    if (m_radioNr == 1)
        kHz = d.radio1;
    else if (m_radioNr == 2)
        kHz = gSO2R ? d.radio2SO2R : d.radio2;
    else
        return;
    SetFrequency(kHz, true, false, false, true);
    if (m_radioNr == 2 && !gSO2R)
        m_vfoB = kHz;
    else
        m_vfoA = kHz;
}

void RadioInterface::InitiateInterrupt() {
    if (gTovoInterface && gTovoInterface->IsBroadcastRadio()) BroadcastInfo(false);
    emit RadioInterrupt();
}

void RadioInterface::Output(const QString&) {}
void RadioInterface::SwapVFOFreqs() {}
void RadioInterface::SetXmit(bool transmitting) { m_isRx = !transmitting; }
void RadioInterface::setLPTPort(bool) {}
void RadioInterface::setRotorForms() {}
void RadioInterface::GetFreqWithToggleCmd() {}
void RadioInterface::BroadcastInfo(bool) {}
