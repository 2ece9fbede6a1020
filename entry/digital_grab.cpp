// What the digital windows' grab list does in an entry window: fill the call box, stack a
// call, store it in the band map.

#include "entry/digital_grab.h"

#include <QCheckBox>
#include <QLineEdit>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "digital/window/digital_logger_if.h"
#include "entry/entry_window.h"
#include "logdb/packet_spot.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

EntryWindow* DigitalGrabWindow(int radioNr) {
    return gStation ? dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(radioNr)) : nullptr;
}

class EntryDigitalTarget : public DigitalEntryTarget {
public:
    bool Exists(int radioNr) const override { return DigitalGrabWindow(radioNr) != nullptr; }
    bool IsRunning(int radioNr) const override {
        EntryWindow* w = DigitalGrabWindow(radioNr);
        return w && w->RunBox && w->RunBox->isChecked();
    }
    QString CallText(int radioNr) const override {
        EntryWindow* w = DigitalGrabWindow(radioNr);
        return w ? w->CallSign->text() : QString();
    }
    bool CallsStacked(int radioNr) const override {
        EntryWindow* w = DigitalGrabWindow(radioNr);
        return w && w->CallsStacked;
    }
    void DigitalCallStack(int radioNr, const QString& call) override {
        if (EntryWindow* w = DigitalGrabWindow(radioNr)) w->DigitalCallStack(call);
    }
    void WipeAndFillCall(int radioNr, const QString& call) override {
        EntryWindow* w = DigitalGrabWindow(radioNr);
        if (!w) return;
        w->mnu_EditWipe_Click();
        w->CallSign->setText(call);
    }
    void TypeBlankInCall(int radioNr) override {
        EntryWindow* w = DigitalGrabWindow(radioNr);
        if (!w) return;
        int key = ' ';
        w->Field_KeyPress(w->CallSign, key);
    }
    void StoreInBandMap(int radioNr) override {
        if (EntryWindow* w = DigitalGrabWindow(radioNr)) w->Store_Click();
    }
};

}  // namespace

namespace DigitalGrab {

DigitalEntryTarget& EntryTarget() {
    static EntryDigitalTarget target;
    return target;
}

}  // namespace DigitalGrab

void EntryWindow::DigitalCallStack(const QString& call) {
    if (!RunBox->isChecked()) return;
    CallsStacked = true;
    UpdateSpotTable(call, 0, 0, nullptr);
    if (CommonWithVemb::GetSetting(QStringLiteral("DCSLastInFirstOut"), 3).toInt() == 1) {
        SetCallFrameCall(call);
        return;
    }
    const auto radio = WindowRadio();
    const auto spot = radio && gSpotManager
                          ? gSpotManager->CheckForCallStackedAtFrequency(radio->Frequency(), QString(), true, QString())
                          : nullptr;
    SetCallFrameCall(spot ? spot->CallSign() : QString());
}
