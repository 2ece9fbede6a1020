// Frequencies and modes typed into the call field and confirmed with Enter.

#include <QLabel>
#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/station.h"
#include "core/text_utils.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace {

const QString kModeDisabled = QStringLiteral("Mode Disabled");

bool IsDigitalWindowLoaded() {
    return gEntryKeyTargets.IsDigitalWindowLoaded && gEntryKeyTargets.IsDigitalWindowLoaded();
}

QString ModeCategory() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->ModeCategory().toUpper() : QString();
}

}  // namespace

bool EntryWindow::RunRadioCommand(int Shift) {
    static const QStringList voiceModes = {"CW", "USB", "LSB", "SSB", "AM", "FM", "SSTV"};
    static const QStringList digitalModes = {"RTTY", "PSK"};
    const QString text = CallSign->text();
    const auto radio = WindowRadio();

    if (SharedCode::IsPlainNumber(text)) {
        if (const std::optional<double> kHz = SetFrequency(Shift & Platform::kAltMask, text, radio)) {
            if (const auto contest = gStation ? gStation->CurrentContest() : nullptr)
                contest->SetMode(*kHz, m_radioNr);
        }
        CallSign->clear();
        return true;
    }
    if (text.startsWith(QLatin1Char('/')) && SharedCode::IsPlainNumber(text.mid(1))) {
        SetFrequency(false, text.mid(1), OtherRadio());
        CallSign->clear();
        return true;
    }
    if (voiceModes.contains(text)) {
        const QString category = ModeCategory();
        if (category == QLatin1String("RTTY") || category == QLatin1String("PSK") ||
            category == QLatin1String("DIGITAL")) {
            MsgBox(QStringLiteral("The selected contest or the User selectable contest 'Mode Category' designated this "
                                  "as a Digital Mode only contest!\r\nSwitching to SSB or CW has been disabled with "
                                  "the current program configuration."),
                   vbOKOnly, kModeDisabled, this);
            return true;
        }
        // The digital windows' own port is not closed here: they are not part of this program yet.
        if (!IsDigitalWindowLoaded()) {
            gDigitalMode1 = 0;
            gDigitalMode2 = 0;
        }
        if (radio) radio->SetMode(text, false, true);
        CallSign->clear();
        return true;
    }
    if (digitalModes.contains(text)) {
        const QString category = ModeCategory();
        if (!TovoLoggerCommon::IsMultiModeContest() && category != QLatin1String("RTTY") &&
            category != QLatin1String("PSK")) {
            MsgBox(QStringLiteral("The selected contest or the User selectable contest 'Mode Category' does not "
                                  "include Digital Modes!\r\nSwitching to digital mode has been disabled with the "
                                  "current program configuration."),
                   vbOKOnly, kModeDisabled, this);
            return true;
        }
        CallSign->clear();
        if (radio && gMode) radio->SetMode(gMode->RadioMode(m_radioNr, -1), false, true);
        return true;
    }
    return false;
}

void EntryWindow::SetSplitFromCallField() {
    SetFrequency(true, CallSign->text(), WindowRadio());
    // A refused frequency stays for correction.
    if (StatusPanels[0]->text().contains(QStringLiteral("is not"))) {
        CallSign->setCursorPosition(0);
    } else {
        CallSign->clear();
    }
}
