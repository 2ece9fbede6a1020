// The entry window's radios: binding them at start and tuning them to a typed frequency.
// A radio without CAT control is worked by hand: the program keeps its frequency and mode.

#include <QLineEdit>
#include <QTimer>
#include <cmath>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "radio/keying_link.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"
#include "windows/band_map.h"

namespace {
const QString kRadioBindingName = QStringLiteral("EntryWindow");
}

std::shared_ptr<RadioInterface> EntryWindow::WindowRadio() const {
    return gStation ? gStation->RadioFor(m_radioNr) : nullptr;
}

std::shared_ptr<RadioInterface> EntryWindow::OtherRadio() const {
    if (!gStation) return nullptr;
    return m_radioNr == 2 ? gStation->leftradio() : gStation->rightradio();
}

int EntryWindow::SetUpRadiosAndBandmaps() {
    if (!gStation) return 0;
    stn = gStation;
    const auto left = gStation->leftradio();
    const auto right = gStation->rightradio();
    for (QTimer** t : {&Radio1Timer, &Radio2Timer}) {
        if (!*t) {
            *t = new QTimer(this);
            const int nr = t == &Radio1Timer ? 1 : 2;
            connect(*t, &QTimer::timeout, this, [this, nr] { RadioTimer_Timer(nr); });
        }
        (*t)->stop();
    }
    // The keying program reports the characters it sends only in SO2R.
    if (CWInt* cw = KeyingObject()) cw->SetIsSendSentCharacter(gSO2R);

    // Each radio gets its interface type, CAT port and poll timer: in SO2R each radio with a
    // port of its own; in SO2V and SO1V both objects are the two VFOs of the radio on radio
    // 1's port, polled through radio 1.
    TovoPortManager* ports = ThePortManager();
    auto bind = [&](const std::shared_ptr<RadioInterface>& radio, int type, TovoPort* port, QTimer* timer) {
        if (!radio) return;
        radio->SetRadioInterfaceType(port ? type : 0);
        radio->SetCommPort(port && ports ? ports->Shared(port) : nullptr);
        radio->Settimer(timer);
    };
    if (gSO2R) {
        // Only a port of the radio's own: radio 2 does not borrow radio 1's here.
        TovoPort* port1 = ports ? ports->BaseRadioPortFor(1) : nullptr;
        TovoPort* port2 = ports ? ports->BaseRadioPortFor(2) : nullptr;
        bind(left, 1, port1, port1 || !port2 ? Radio1Timer : nullptr);
        bind(right, 1, port2, port2 ? Radio2Timer : nullptr);
    } else {
        TovoPort* port = ports ? ports->RadioPortFor(1) : nullptr;
        bind(left, 2, port, Radio1Timer);
        bind(right, 3, port, nullptr);
    }
    BandMaps::BindToRadios();
    gSuspendRadioTimeout = true;
    if (left) left->Initialize(1);
    if (right) right->Initialize(2);
    // A radio worked by hand is not polled: the clock tick stands in for its events.
    for (const auto& radio : {left, right})
        if (radio && radio->timer() && !radio->IsNoRadio()) radio->timer()->start();
    if (LastTXFreq == 0 && !m_radiosSetUp) {
        m_radiosSetUp = true;
        struct Saved {
            std::shared_ptr<RadioInterface> radio;
            const char* freqKey;
            double freqDefault;
            const char* modeKey;
        };
        for (const Saved& s : {Saved{left, "Radio1Freq", 14200, "Radio1Mode"}, Saved{right, "Radio2Freq", 21200, "Radio2Mode"}}) {
            if (!s.radio || !s.radio->IsNoRadio()) continue;
            const double kHz =
                VB::Val(CommonWithVemb::GetSetting(QString::fromLatin1(s.freqKey), QString::number(s.freqDefault)));
            s.radio->SetFrequency(kHz, true, false, false, true);
            s.radio->SetVFOAFrequency(kHz);
            s.radio->SetMode(CommonWithVemb::GetSetting(QString::fromLatin1(s.modeKey), QStringLiteral("USB")));
        }
    }
    if (left) gStation->SetActiveRadio(left);
    ActiveRadio = gStation->ActiveRadio();
    SecondRadio = gStation->SecondRadio();
    ConnectRadioEvents();
    return 0;
}

std::optional<double> EntryWindow::SetFrequency(bool split, const QString& text, std::shared_ptr<RadioInterface> radio) {
    return CommonWithVemb::GuardValue(kRadioBindingName, "SetFrequency", std::optional<double>(), [&]() -> std::optional<double> {
        if (!radio && gStation) radio = gStation->FocusRadio();
        const auto windowRadio = WindowRadio();
        if (!radio || !windowRadio) return std::nullopt;
        if (!text.isEmpty() && VB::Val(text) == 0 && split) {
            windowRadio->SetSplit(false);
            return std::nullopt;
        }
        QString entry = text;
        if (entry.isEmpty()) {
            gSuspendRadioTimeout = true;
            const QString mhz = QString::number(qint64(radio->Frequency() / 1000));
            const QString title = split ? QStringLiteral("Set Split Frequency")
                                        : QStringLiteral("Set Frequency (use CTL-f9 to set split)");
            const QString prompt =
                split ? QStringLiteral("Enter split frequency or\n offset from ") + mhz +
                            QStringLiteral("000 kHz or\n offset from current frequency as +offset or -offset.\n"
                                           "No input, Enter or OK click clears split.")
                      : QStringLiteral("Enter frequency or \noffset from ") + mhz +
                            QStringLiteral("000 kHz or\noffset from current frequency as +offset or -offset");
            // The input box answers "" for Cancel as for an empty entry: both clear the split.
            entry = InputBox(prompt, title, QString(), this);
            if (entry.isEmpty()) {
                if (split) windowRadio->SetSplit(false);
                return std::nullopt;
            }
        }
        const QString trimmed = entry.trimmed();
        if (!VB::IsNumeric(trimmed)) {
            radio->SetFrequency(windowRadio->Frequency(), true, false, false, true);
            return std::nullopt;
        }
        double v = VB::Val(trimmed);
        if (trimmed.startsWith(QLatin1Char('+')) || trimmed.startsWith(QLatin1Char('-'))) v += radio->Frequency();
        // A number below 1000 is a frequency within the current MHz.
        if (v < 1000) v = double(qint64(std::round(radio->Frequency())) / 1000 * 1000) + v;
        if (v >= 3000 && v < 3500)
            v += 500;
        else if (v >= 1000 && v < 1800)
            v += 800;
        if (split)
            radio->SetSplitFrequency(v);
        else
            radio->SetFrequency(v, false, false, false, true);
        return v;
    });
}
