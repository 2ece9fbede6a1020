// Tune to beacon: the focus radio goes to the band's frequency of the international beacon
// project, and while it stays exactly there the window names each beacon as the schedule
// moves on (18 slots of 10 seconds from every minute divisible by 3, UTC; a beacon moves to
// the next higher band 10 seconds later).

#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTextStream>
#include <cmath>

#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "platform/data_folder.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"

namespace {

const QString kScheduleFile = QStringLiteral("Beacon Schedule.txt");
constexpr int kBeaconCount = 18;

struct BeaconBand {
    int mhz;
    double kHz;
    int offset;
};
// A second MHz for 10 m: the band spans 28 and 29 MHz.
constexpr BeaconBand kBands[] = {{14, 14100, 0}, {18, 18110, -1}, {21, 21150, -2}, {24, 24930, -3},
                                 {28, 28200, -4}, {29, 28200, -4}};

QStringList ReadSchedule(const QString& path) {
    QStringList calls;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return calls;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) calls << line.toUpper();
    }
    return calls;
}

// The beacon calls in their transmission order; an incomplete copy in the data folder gives
// way to the shipped one.
const QStringList& BeaconCalls() {
    static QStringList calls;
    if (calls.size() != kBeaconCount) {
        calls = ReadSchedule(Platform::DataPath(kScheduleFile));
        if (calls.size() != kBeaconCount) calls = ReadSchedule(Platform::ShippedDataFolder() + QLatin1Char('/') + kScheduleFile);
    }
    return calls;
}

const BeaconBand* BandAt(double kHz) {
    for (const BeaconBand& b : kBands)
        if (std::abs(b.kHz - kHz) < 0.0005) return &b;
    return nullptr;
}

}  // namespace

namespace TovoLoggerCommon {

void SetBearingInfo(const QString& text, bool click, int radioNr) {
    Station* stn = gStation;
    EntryWindow* w = radioNr == 0 ? FocusEntryWindow()
                                   : dynamic_cast<EntryWindow*>(stn ? stn->EntryWindowFor(radioNr) : nullptr);
    if (w && w->BearingInfo) w->BearingInfo->setText(text);
    if (click) CW::SpeakerClick();
}

}  // namespace TovoLoggerCommon

void EntryWindow::mnu_ToolsBeacon_Click() {
    const auto radio = gStation ? gStation->FocusRadio() : nullptr;
    if (!radio) return;
    const int mhz = radio->MHz();
    for (const BeaconBand& b : kBands) {
        if (b.mhz == mhz) {
            ShowBeacon(b.kHz);
            return;
        }
    }
}

void EntryWindow::ShowBeacon(double kHz) {
    const QDateTime now = CW::UtcNow();
    const int second = now.time().second();
    const int slot = ((now.time().minute() % 3) * 60 + second) / 10;
    if (kHz == 0 && second % 10 != 0) return;
    const auto radio = gStation ? gStation->FocusRadio() : nullptr;
    if (!radio) return;
    if (kHz > 0) {
        radio->SetMode(QStringLiteral("CW"), false, false);
        radio->SetFrequency(kHz, false, false, false, false);
    }
    const double freq = kHz > 0 ? kHz : radio->Frequency();
    const BeaconBand* band = BandAt(freq);
    const QStringList& calls = BeaconCalls();
    if (!band || calls.size() != kBeaconCount) return;
    int index = slot + band->offset;
    if (index < 0) index += kBeaconCount;
    const QString& call = calls[index];
    TovoLoggerCommon::StatusBarMessage(call + QLatin1Char(' ') + QString::number(band->kHz) +
                                       QStringLiteral(" 100w/10w/1w/100mw"));
    Contact contact;
    contact.SetCallSign(call);
    TovoLoggerCommon::SetBearingInfo(call + QStringLiteral(" Beacon ") + contact.BearingDescription(), false, 0);
}
