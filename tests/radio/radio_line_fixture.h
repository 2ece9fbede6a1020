#pragma once
// Two radio objects on a station with a settings file and a log database, and a serial line
// on a pseudo-terminal whose far end the test reads as the radio would.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "platform/comm_port.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/core/settings_fixture.h"
#include "tests/support/pty_pair.h"

namespace TestSupport {

class RadioLineFixture : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        left = std::make_shared<RadioInterface>(1);
        right = std::make_shared<RadioInterface>(2);
        station.Setleftradio(left);
        station.Setrightradio(right);
        station.SetActiveRadio(left);
        station.SetSecondRadio(right);
        gStation = &station;
        gSO2R = true;
        gSO2V = gSO1V = false;
    }
    void TearDown() override {
        left.reset();
        right.reset();
        if (line.PortOpen()) line.SetPortOpen(false);
        gStation = nullptr;
        gDualRx = false;
        gSO2R = gSO2V = false;
        gSO1V = true;
        gSuspendRadioTimeout = false;
        gTransceiverTimeout[1] = gTransceiverTimeout[2] = 14;
        SettingsFixture::TearDown();
    }
    // A port with that model whose line is open on the pty.
    std::shared_ptr<TovoPort> OpenPort(int type, const QString& speed = "9600") {
        auto port = std::make_shared<TovoPort>(0);
        port->SetRadioType(type);
        port->SetRadioName("Rig");
        port->SetPortSpeed(speed);
        port->SetDTRFunction("Always On");
        port->SetCommPort(&line);
        if (line.PortOpen()) line.SetPortOpen(false);
        line.SetDeviceName(pty.SlaveName());
        port->SetPortSettings();
        line.SetPortOpen(true);
        return port;
    }
    // Radio 1 as a radio of its own on a port with that model.
    std::shared_ptr<TovoPort> BindLeft(int type, const QString& speed = "9600") {
        auto port = OpenPort(type, speed);
        left->SetCommPort(port);
        left->SetRadioInterfaceType(1);
        left->Initialize(1);
        return port;
    }
    // What reached the far end until the line has been quiet for quietMs; held commands are
    // written meanwhile, as the running program's event loop would.
    QByteArray Sent(int quietMs = 250) {
        QByteArray got;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const QByteArray more = pty.Read(1, 5);
            if (!more.isEmpty()) {
                got += more;
                quiet.restart();
            }
        }
        return got;
    }

    TestSupport::PtyPair pty;
    Platform::CommPort line;
    ::Station station;
    std::shared_ptr<RadioInterface> left, right;
};

}  // namespace TestSupport
