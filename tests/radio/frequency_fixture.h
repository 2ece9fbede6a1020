#pragma once
// Two radio objects on a station, each able to sit on a serial control that records every
// write, in virtual time: what a set operation sends is read back exactly, held commands
// included, without waiting.

#include <QList>
#include <memory>
#include <vector>

#include "entry/globals.h"
#include "platform/comm_port.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/radio/virtual_time.h"
#include "tests/support/fake_entry_window.h"

namespace TestSupport {

// A serial control that is always open and records every write.
class RecordingSerialLine : public Platform::CommPort {
public:
    bool PortOpen() const override { return true; }
    void SetPortOpen(bool) override {}
    int InBufferCount() override { return 0; }
    QByteArray Input() override { return {}; }
    void Output(const QByteArray& bytes) override { writes << bytes; }
    QList<QByteArray> writes;
};

class RecordedRadioFixture : public RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        time = std::make_unique<VirtualTime>(station);
        gEntryWindow1 = &window;
    }
    void TearDown() override {
        gEntryWindow1 = nullptr;
        CW::gTuneOn = false;
        left.reset();
        right.reset();
        time.reset();
        RadioLineFixture::TearDown();
    }
    // The radio as that model on the recording line, with the model's command slots.
    std::shared_ptr<TovoPort> Bind(const std::shared_ptr<RadioInterface>& radio, int type, int interfaceType = 1) {
        auto port = std::make_shared<TovoPort>(0);
        port->SetRadioType(type);
        port->SetCommPort(&recorder);
        radio->SetCommPort(port);
        radio->SetRadioInterfaceType(interfaceType);
        RadioCodes::SetUpRadioCodes(type, radio->RadioNr());
        ports.push_back(port);
        return port;
    }
    // Every write that is due within the next seconds.
    QList<QByteArray> Writes() {
        time->Advance(5000);
        return recorder.writes;
    }
    // The bytes of a slot of radio nr.
    static QByteArray SlotOf(RadioCodes::CatCode RadioCodes::RadioCodeSet::*slot, int radioNr = 1) {
        return (RadioCodes::Codes(radioNr).*slot).Data();
    }

    std::unique_ptr<VirtualTime> time;
    StatusWindow window;
    RecordingSerialLine recorder;
    std::vector<std::shared_ptr<TovoPort>> ports;
};

}  // namespace TestSupport
