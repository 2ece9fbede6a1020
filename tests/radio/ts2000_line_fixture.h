#pragma once
// Radio 1 as a TS-2000 on a real peer: hamlib's dummy radio behind its TS-2000 emulation, on
// the fixture's serial line, polled by hand one poll at a time.

#include <gtest/gtest.h>

#include <QTest>

#include "core/globals.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace TestSupport {

class Ts2000LineFixture : public RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        if (const QString why = Ts2000Emulation::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        gTransceiverTimeout[1] = 0;
    }
    // Starts the emulation with the dummy on kHz in mode and opens radio 1's line to it.
    ::testing::AssertionResult StartRig(double kHz, const QString& mode) {
        if (!rig.Start(kHz, mode)) return ::testing::AssertionFailure() << rig.Error().toStdString();
        auto port = std::make_shared<TovoPort>(0);
        port->SetRadioType(130);
        port->SetRadioName("TS-2000");
        port->SetPortSpeed("9600");
        port->SetCommPort(&line);
        line.SetDeviceName(rig.RadioDevice());
        port->SetPortSettings();
        line.SetPortOpen(true);
        if (!line.PortOpen()) return ::testing::AssertionFailure() << "the line to the emulation did not open";
        QObject::connect(&line, &Platform::CommPort::OnComm, left.get(), [this] { left->OnComm(); });
        QObject::connect(left.get(), &RadioInterface::ReplyFramed, [this](const QByteArray& r) {
            replies << r;
            gains += r.startsWith("AG");
        });
        left->SetCommPort(port);
        left->SetRadioInterfaceType(1);
        left->Initialize(1);
        return ::testing::AssertionSuccess();
    }
    // One poll, until its last reply (the AF gain) is in.
    bool Poll() {
        const int before = gains;
        left->TimerPop();
        return QTest::qWaitFor([&] { return gains > before; }, 5000);
    }

    Ts2000Emulation rig;
    QList<QByteArray> replies;  // every reply framed, in order
    int gains = 0;
};

}  // namespace TestSupport
