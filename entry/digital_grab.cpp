// What the digital windows' grab list does in an entry window: fill the call box, stack a
// call, store it in the band map.

#include "entry/digital_entry_targets.h"

#include <QCheckBox>
#include <QLineEdit>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "entry/entry_window.h"
#include "logdb/packet_spot.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

// Goes through the station, so until gStation is set there is no window here and the grab list's
// requests do nothing.
EntryWindow* DigitalGrabWindow(int radioNr) {
    return gStation ? dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(radioNr)) : nullptr;
}

}  // namespace

bool EntryDigitalTargets::HasGrabWindow(int radioNr) const { return DigitalGrabWindow(radioNr) != nullptr; }

bool EntryDigitalTargets::IsRunning(int radioNr) const {
    EntryWindow* w = DigitalGrabWindow(radioNr);
    return w && w->RunBox && w->RunBox->isChecked();
}

QString EntryDigitalTargets::CallText(int radioNr) const {
    EntryWindow* w = DigitalGrabWindow(radioNr);
    return w ? w->CallSign->text() : QString();
}

bool EntryDigitalTargets::CallsStacked(int radioNr) const {
    EntryWindow* w = DigitalGrabWindow(radioNr);
    return w && w->CallsStacked;
}

void EntryDigitalTargets::DigitalCallStack(int radioNr, const QString& call) {
    if (EntryWindow* w = DigitalGrabWindow(radioNr)) w->DigitalCallStack(call);
}

// The wipe must come first; in the other order it would act on the window with the new call
// already in it.
void EntryDigitalTargets::WipeAndFillCall(int radioNr, const QString& call) {
    EntryWindow* w = DigitalGrabWindow(radioNr);
    if (!w) return;
    w->mnu_EditWipe_Click();
    w->CallSign->setText(call);
}

// The blank goes to the key handler instead of into the box's text, so that whatever the handler
// does for a typed space happens here too.
void EntryDigitalTargets::TypeBlankInCall(int radioNr) {
    EntryWindow* w = DigitalGrabWindow(radioNr);
    if (!w) return;
    int key = ' ';
    w->Field_KeyPress(w->CallSign, key);
}

void EntryDigitalTargets::StoreInBandMap(int radioNr) {
    if (EntryWindow* w = DigitalGrabWindow(radioNr)) w->Store_Click();
}

// Stacks a call only while the window is running. The call goes into the spot table first, so the
// lookup further down can already take it into account.
void EntryWindow::DigitalCallStack(const QString& call) {
    if (!RunBox->isChecked()) return;
    CallsStacked = true;
    UpdateSpotTable(call, 0, 0, nullptr);
    // With the setting at 1 the newest call is shown at once. Other values, including the default
    // 3, leave the choice to the spot manager.
    if (CommonWithVemb::GetSetting(QStringLiteral("DCSLastInFirstOut"), 3).toInt() == 1) {
        SetCallFrameCall(call);
        return;
    }
    // The stacked call is looked up at this window's own radio frequency, not the active radio's.
    // Without a radio, a spot manager or a match, the frame is given an empty call.
    const auto radio = WindowRadio();
    const auto spot = radio && gSpotManager
                          ? gSpotManager->CheckForCallStackedAtFrequency(radio->Frequency(), QString(), true, QString())
                          : nullptr;
    SetCallFrameCall(spot ? spot->CallSign() : QString());
}
