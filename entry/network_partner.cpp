// The entry windows as another computer of the network drives them: a call-stack partner's
// function key, sent on this computer's radio.

#include "core/globals.h"
#include "station/station.h"
#include "entry/entry_fields.h"
#include "entry/entry_window.h"
#include "entry/entry_wiring.h"
#include "network/multi_station_services.h"
#include "windows/info_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

namespace {

class EntryNetworkPartner : public NetworkPartnerServices {
public:
    // The radio is made active before the window is looked up, so a radio without an entry window
    // is still switched over, and only the key is not sent. The partner's call goes into the
    // frame's title and is not typed into the call field.
    void SendPartnerFunctionKey(int radioNr, const QString& call, int keyIndex) override {
        if (!gStation) return;
        TovoLoggerCommon::SecondEntryWindow();
        gStation->MakeRadioActive(radioNr);
        auto* w = dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(radioNr));
        if (!w) return;
        w->activateWindow();
        w->CallSign->setFocus();
        w->CallFrame->setTitle(call);
        if (gEntryFieldHooks.SendInfo) gEntryFieldHooks.SendInfo(*w, keyIndex, QString());
    }
    // Starting a timer that is already running restarts it: a second call within kDoublingCheckMs
    // puts the check off instead of adding another.
    void ArmDoublingCheck() override {
        if (InfoWindow* info = InfoWindowRegistry::Instance()) info->ChekForDoubling->start(InfoWindow::kDoublingCheckMs);
    }
};

EntryNetworkPartner gEntryNetworkPartner;

}  // namespace

namespace EntryWiring {

void InstallNetworkPartner() { gNetworkPartner = &gEntryNetworkPartner; }

}  // namespace EntryWiring
