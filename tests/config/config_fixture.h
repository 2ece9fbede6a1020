/*
 * Runs the configuration dialog against loaded settings and lets a test look at what it did. A
 * test sets globals, calls Open(), which makes the dialog read them, works its controls and then
 * compares the INI file, the globals and the recorded calls. ConfigurerTest installs the recording
 * targets and owns the dialog; PortsTest adds a port manager. Globals must be set before Open(),
 * and teardown destroys the dialog before the port manager it works over.
 */
#pragma once
// A settings store on a fresh log database and a recording stand-in for everything the
// configuration dialog's OK reaches, so a test sees each call in order.

#include <QMap>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "config/configurer.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "radio/radio_codes.h"
#include "radio/tovo_port_manager.h"
#include "tests/core/settings_fixture.h"

namespace ConfigTest {

class RecordingTargets : public ConfigurationTargets {
public:
    // One entry for each call that changes something, except SetIsRadioCodec, which leaves its
    // trace in codec. Questions are not recorded. Entries with "=" are keyer values, the rest are
    // steps.
    QStringList calls;
    // The result SetUpRadiosAndBandmaps gives back; a test sets it to play a failure.
    int radioError = 0;
    bool startRotor = false;
    bool broadcastScore = false;
    int leftRadioType = 0;
    std::unique_ptr<PortManagerServices> ports;

    // Takes ownership and releases the manager handed over before, so a test can examine the last
    // one through ports.
    void ReplacePortManager(std::unique_ptr<PortManagerServices> manager) override {
        calls << "ReplacePortManager";
        ports = std::move(manager);
    }
    void SetKeyerOption(const QString& member, const QVariant& value) override {
        calls << member + "=" + value.toString();
    }
    void InitializeParallelPort(int radioNr) override { calls << QString("InitializeParallelPort %1").arg(radioNr); }
    bool IsPacketWindowLoaded() override { return true; }
    void InitializePacketInterface() override { calls << "InitializePacketInterface"; }
    void ClearPTT() override { calls << "ClearPTT"; }
    int SetUpRadiosAndBandmaps() override {
        calls << "SetUpRadiosAndBandmaps";
        return radioError;
    }
    // The flag is written as 1 or 0: age 60 with keepOwn true gives "DeleteOldSpots 60 1".
    void DeleteOldSpots(int age, bool keepOwn) override { calls << QString("DeleteOldSpots %1 %2").arg(age).arg(keepOwn); }
    void InitAntennaMap() override { calls << "InitAntennaMap"; }
    void SetRTSDTR() override { calls << "SetRTSDTR"; }
    void SpotsRefreshed() override { calls << "SpotsRefreshed"; }
    bool IsStartRotorProgram() override { return startRotor; }
    void SetIsStartRotorProgram(bool on) override {
        calls << QString("SetIsStartRotorProgram %1").arg(on);
        startRotor = on;
    }
    bool IsBroadcastScore() override { return broadcastScore; }
    void SetIsBroadcastScore(bool on) override {
        calls << QString("SetIsBroadcastScore %1").arg(on);
        broadcastScore = on;
    }
    void StartRotorProgram() override { calls << "StartRotorProgram"; }
    void StartReportingProgram() override { calls << "StartReportingProgram"; }
    bool IsDvkRadioPttEnabled(int) override { return false; }
    int RadioType(int radioNr) override { return radioNr == 1 ? leftRadioType : 0; }
    // The radios as the station set them up: the model of each radio under CAT control, by
    // radio number, with the model's real command table.
    QMap<int, int> liveRadioTypes;
    // Indexed by radio number, 1 or 2. The accessors treat a number other than 1 as radio 2.
    bool codec[3] = {false, false, false};
    bool IsRadioModeAvailable(int radioNr, const QString& mode) override {
        // The slot is a pointer to a member of the model's codes. The order of the tests matters:
        // the map's [] would add an entry for an unknown radio, and a null slot must not be
        // followed.
        const auto slot = RadioCodes::DigitalModeSlot(mode);
        return liveRadioTypes.contains(radioNr) && slot &&
               (RadioCodes::ModelCodes(liveRadioTypes[radioNr], radioNr).*slot).HasCommand();
    }
    bool IsRadioCodec(int radioNr) override { return codec[radioNr == 1 ? 1 : 2]; }
    void SetIsRadioCodec(int radioNr, bool on) override { codec[radioNr == 1 ? 1 : 2] = on; }
    void ClearCachedMode() override { calls << "ClearCachedMode"; }
    void ReopenOTRSPPorts() override { calls << "ReopenOTRSPPorts"; }

    // The keyer values handed over, by member (the last of each).
    QString Keyer(const QString& member) const {
        // The loop runs to the end, so a later value replaces an earlier one. The "=" in the match
        // keeps a member from matching another whose name merely begins the same way.
        QString value = "(none)";
        for (const QString& c : calls)
            if (c.startsWith(member + "=")) value = c.mid(member.size() + 1);
        return value;
    }
    // Only the calls that are no keyer value.
    QStringList Steps() const {
        QStringList steps;
        for (const QString& c : calls)
            if (!c.contains('=')) steps << c;
        return steps;
    }
};

class ConfigurerTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        TovoLoggerCommon::LoadGlobalSettings();
        // Both flags derive from settings loaded just above, so they have to come after
        // LoadGlobalSettings. SO2V is what remains when neither SO2R nor SO1V holds.
        gSO1V = gIsNeverShow2ndWindow;
        gSO2V = !gSO2R && !gSO1V;
        Platform::MsgBoxRecorder::Clear();
        gConfigurationTargets = &targets;
    }
    void TearDown() override {
        // The targets are withdrawn before the dialog is destroyed, so nothing is recorded from
        // its destructor.
        gConfigurationTargets = nullptr;
        dialog.reset();
        Platform::MsgBoxRecorder::Clear();
        SettingsFixture::TearDown();
    }
    // The new dialog is built while the old one still exists, and then the old one is destroyed.
    // References from an earlier Open() are invalid after that.
    Configurer& Open() {
        dialog = std::make_unique<Configurer>();
        return *dialog;
    }
    QString Ini(const QString& section, const QString& key) const {
        return Platform::IniFile(gIniFilePath).Read(section, key, "(absent)");
    }
    QByteArray IniBytes() const {
        QFile f(gIniFilePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    }

    RecordingTargets targets;
    std::unique_ptr<Configurer> dialog;
};

// The dialog over a station of eleven ports (COM1-COM8, LPT1-LPT3) as the program's manager.
class PortsTest : public ConfigurerTest {
protected:
    void SetUp() override {
        ConfigurerTest::SetUp();
        live = std::make_unique<TovoPortManager>();
        // Added in order of port number, so that port n is item n + 1; Live and Working rely on
        // this.
        for (int n = 0; n <= 10; ++n) live->Add(std::make_shared<TovoPort>(n));
        gPortManager = live.get();
    }
    void TearDown() override {
        // The base destroys the dialog first, while the port manager still exists.
        ConfigurerTest::TearDown();
        gPortManager = nullptr;
        live.reset();
    }
    TovoPort& Live(int portNumber) { return *live->item(portNumber + 1); }
    // A port of the dialog's working copy.
    TovoPort& Working(int portNumber) { return *dialog->WorkingPortManager().item(portNumber + 1); }
    // Selects the model in the row's radio list, as the operator does.
    static void ChooseRadio(Configurer& c, int row, const QString& model) {
        // findText gives -1 for an unknown model. The ASSERT leaves only this helper, so the
        // calling test runs on with the row unchanged.
        const int entry = c.RadioCombo[row]->findText(model);
        ASSERT_GE(entry, 0) << model.toStdString();
        c.RadioCombo[row]->setCurrentIndex(entry);
    }

    std::unique_ptr<TovoPortManager> live;
};

}  // namespace ConfigTest
