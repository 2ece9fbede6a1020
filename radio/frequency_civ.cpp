// Retuning a CI-V radio (types 300 to 399: the Icom models, the IC-775 with its own sequence,
// and the Omni VI): the make's branches of SetFrequency and SetSplitFrequency. Commands go
// into the radio's command queue, never straight to the port. The request arrives checked,
// with its dial frequency worked out.
//
// The stored frequencies and VFO flags change at once; the queue writes the commands one per
// poll tick, and the next replies correct whatever the radio did otherwise.

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"

using RadioCodes::RadioCodeSet;

namespace {

constexpr int kIC775 = 390;
// Polls are held back this long after a frequency is queued, so a reply from before the
// radio settles is not taken.
constexpr int kSettleMs = 150;

qint64 CivNow() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

}  // namespace

void RadioInterface::SetFrequencyCIV(const FrequencyRequest& r) {
    if (!m_cmdManager) return;
    RadioCommandManager& queue = *m_cmdManager;
    if (r.replaceQueued) queue.RemoveAll(5);
    const bool so2r = gSO2R;
    // The focus test and the radio-1 test, taken before anything changes.
    const bool focus = so2r || (gStation && gStation->FocusWindowNr() == 1);
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    const bool radio1 = so2r || (active && active->RadioNr() == 1);
    const bool subReceiver = IsRadioCode(CodeSet().DualRxOnCode);
    const auto other = OtherRadio();
    // Mirrored values go to the other object of the same rig, not to a second rig.
    const auto mirror = [&](auto set) {
        if (!so2r && other) set(*other);
    };
    const int address = CatPort() ? CatPort()->IcomCode() : 0;
    const auto queueFrequency = [&] {
        m_ignorePollsUntil = CivNow() + kSettleMs;
        queue.Add(5, IcomBCDByte(r.dial, 5, address), QString(), true);
    };
    // The transmitter follows onto VFO A: split off.
    const auto transmitOnVFOA = [&] {
        QueueSlot(&RadioCodeSet::SplitOffCode, 15);
        m_isSplit = false;
        m_isVFOA = true;
        mirror([](RadioInterface& o) {
            o.SetIsSplit(false);
            o.SetIsVFOA(true);
        });
    };
    const auto subReceiverOff = [&] {
        QueueSlot(&RadioCodeSet::DualRxOffCode, 7);
        m_isDualReceive = false;
        mirror([](RadioInterface& o) { o.SetIsDualReceive(false); });
    };
    // Dual Rx always on: the sub receiver goes on where it is off.
    const auto keepSubReceiverOn = [&] {
        if (!m_isDualReceive) QueueSlot(&RadioCodeSet::DualRxOnCode, 7);
        m_isDualReceive = true;
        mirror([](RadioInterface& o) { o.SetIsDualReceive(true); });
    };

    if (RadioType() == kIC775) {
        // This model tunes its second VFO through split and a VFO copy.
        if (m_interfaceType == 3) {
            QueueSlot(&RadioCodeSet::SplitOnCode, 15);
            QueueSlot(&RadioCodeSet::VFOAtoBCode, 7);
            queueFrequency();
            QueueSlot(&RadioCodeSet::RxVFOACode, 7);
            SetVFOBFrequency(r.stored);
            if (other) other->SetVFOBFrequency(m_vfoB);
            if (gSO2V && TransmitFollows(r)) {
                QueueSlot(&RadioCodeSet::SplitOnCode, 15);
                m_isSplit = m_isVFOA = false;
                if (other) {
                    other->SetIsSplit(false);
                    other->SetIsVFOA(false);
                }
                QueueSlot(&RadioCodeSet::DualRxOnCode, 7);
                if (other) other->SetIsDualReceive(true);
            } else if (focus && !r.makeActive) {
                if (!m_isSplit) QueueSlot(&RadioCodeSet::SplitOffCode, 15);
                m_isVFOA = true;
                mirror([](RadioInterface& o) { o.SetIsVFOA(true); });
            }
        } else {
            queueFrequency();
            SetVFOAFrequency(r.stored);
            if (TransmitFollows(r)) {
                transmitOnVFOA();
                if (!gDualRx) subReceiverOff();
            }
            if (gDualRx && (so2r || r.makeActive)) keepSubReceiverOn();
        }
        ApplySwapRule(r.makeActive);
        return;
    }

    // A rig with a sub receiver chooses its VFOs by band, any other by VFO.
    const auto selectA = [&] { QueueSlot(subReceiver ? &RadioCodeSet::MainBandCode : &RadioCodeSet::RxVFOACode, 7); };
    const auto selectB = [&] { QueueSlot(subReceiver ? &RadioCodeSet::SubBandCode : &RadioCodeSet::RxVFOBCode, 7); };
    if (IsVFOBPath()) {
        selectB();
        queueFrequency();
        SetVFOBFrequency(r.stored);
        if (gSO2V && TransmitFollows(r)) {
            QueueSlot(subReceiver ? &RadioCodeSet::SplitOnCode : &RadioCodeSet::SplitOffCode, 15);
            m_isSplit = m_isVFOA = false;
            mirror([](RadioInterface& o) {
                o.SetIsVFOA(false);
                o.SetIsSplit(false);
            });
        } else if (focus && !r.makeActive) {
            selectA();
            m_isVFOA = true;
            mirror([](RadioInterface& o) { o.SetIsVFOA(true); });
        }
        if (subReceiver && ((radio1 && !focus) || (r.makeActive && !m_isDualReceive))) {
            QueueSlot(&RadioCodeSet::DualRxOnCode, 7);
            m_isDualReceive = true;
            mirror([](RadioInterface& o) { o.SetIsDualReceive(true); });
        }
    } else {
        selectA();
        queueFrequency();
        SetVFOAFrequency(r.stored);
        if (TransmitFollows(r)) {
            transmitOnVFOA();
            if (subReceiver && !gDualRx && gSO2V) subReceiverOff();
        } else if (!focus && !r.makeActive) {
            selectB();
            m_isVFOA = false;
            mirror([](RadioInterface& o) { o.SetIsVFOA(false); });
        }
        if (subReceiver && gDualRx && (so2r || r.makeActive)) keepSubReceiverOn();
    }
    ApplySwapRule(r.makeActive);
}

void RadioInterface::SetSplitFrequencyCIV(const FrequencyRequest& r) {
    if (!m_cmdManager) return;
    RadioCommandManager& queue = *m_cmdManager;
    // A mode read or change still waiting would undo the mode set below.
    queue.RemoveAll(4);
    queue.RemoveAll(6);
    const bool second = m_interfaceType == 3;
    const auto other = OtherRadio();
    const int address = CatPort() ? CatPort()->IcomCode() : 0;
    const QByteArray transfer = IcomBCDByte(r.dial, 0, address);

    if (RadioType() == kIC775) {
        if (second) {
            QueueSlot(&RadioCodeSet::SplitOffCode, 15);
            queue.Add(5, transfer, QString(), true);
            m_isSplit = true;
            SetVFOAFrequency(r.stored);
            if (!gSO2R && other) {
                other->SetIsSplit(true);
                other->SetVFOAFrequency(m_vfoA);
            }
        } else {
            QueueSlot(&RadioCodeSet::SplitOnCode, 15);
            QueueSlot(&RadioCodeSet::VFOAtoBCode, 7);
            queue.Add(5, transfer, QString(), true);
            QueueSlot(&RadioCodeSet::RxVFOACode, 7);
            m_isSplit = true;
            SetVFOBFrequency(r.stored);
            if (!gSO2R && other) {
                other->SetIsSplit(true);
                other->SetVFOBFrequency(m_vfoB);
            }
        }
        return;
    }

    if (second) {
        QueueSlot(&RadioCodeSet::RxVFOACode, 7);
        SetVFOAFrequency(r.stored);
    } else {
        QueueSlot(&RadioCodeSet::RxVFOBCode, 7);
        SetVFOBFrequency(r.stored);
    }
    if (m_interfaceType != 1 && other) {
        other->SetVFOAFrequency(m_vfoA);
        other->SetVFOBFrequency(m_vfoB);
        other->SetIsSplit(true);
    }
    if (m_interfaceType == 1)
        SetMode(Mode(), true, true);
    else if (other)
        other->SetMode(Mode(), false, true);
    m_isSplit = true;
    queue.Add(5, transfer, QString(), true);
    // The receive VFO is selected again.
    QueueSlot(second ? &RadioCodeSet::RxVFOBCode : &RadioCodeSet::RxVFOACode, 7);
    QueueSlot(second && IsRadioCode(CodeSet().DualRxOnCode) ? &RadioCodeSet::SplitOffCode : &RadioCodeSet::SplitOnCode,
              15);
}
