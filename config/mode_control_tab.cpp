// The configuration dialog's "Mode Control" tab: which mode a contact is logged in, and which
// mode each radio is put in when the operator works RTTY or PSK. A radio-mode list offers only
// the digital modes that the radio model chosen in the dialog has a command for; it looks the
// model up in a table of its own, so the running radios keep their commands while the dialog
// is open. After OK, a chosen mode that a radio as set up cannot carry out is reported.

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "config/configuration_targets.h"
#include "config/configurer.h"
#include "config/drop_down_combo_box.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "radio/radio_codes.h"
#include "radio/tovo_port_manager.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

constexpr int kAlwaysOffered = 3;  // "No Change", "LSB", "USB"

QStringList RadioModeEntries() {
    return QStringList{QStringLiteral("No Change"), QStringLiteral("LSB"), QStringLiteral("USB")} +
           RadioCodes::DigitalRadioModes();
}

bool IsDigitalRadioMode(const QString& mode) { return RadioCodes::DigitalModeSlot(mode) != nullptr; }

// The entry with exactly this text, or no selection.
void SelectModeText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

}  // namespace

QWidget* Configurer::BuildModeControlTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* logFrame = new QGroupBox(QStringLiteral(" Mode recorded in log "), page);
    auto* logGrid = new QGridLayout(logFrame);
    const char* captions[] = {"Use radio mode (default)", "Follow band plan", "Use contest mode or bandplan",
                              "Use contest or radio mode", "Always: "};
    for (int i = 0; i < 5; ++i) {
        LogMode[i] = new QRadioButton(QString::fromLatin1(captions[i]), logFrame);
        LogMode[i]->setObjectName(QStringLiteral("LogMode_%1").arg(i));
        logGrid->addWidget(LogMode[i], i, 0);
    }
    LogModeCombo = new QComboBox(logFrame);
    LogModeCombo->setObjectName(QStringLiteral("LogModeCombo"));
    LogModeCombo->addItems({"CW", "SSB", "RTTY", "PSK31", "PSK63", "PSK125"});
    logGrid->addWidget(LogModeCombo, 4, 1);
    logGrid->setColumnStretch(2, 1);
    layout->addWidget(logFrame);

    auto* radioFrame = new QGroupBox(QStringLiteral(" Mode sent to radio "), page);
    auto* radioGrid = new QGridLayout(radioFrame);
    radioGrid->addWidget(new QLabel(QStringLiteral("Mode          Radio 1 / VFOA      Radio 2 / VFOB"), radioFrame), 0, 0,
                         1, 3);
    radioGrid->addWidget(new QLabel(QStringLiteral("RTTY  to"), radioFrame), 1, 0);
    radioGrid->addWidget(new QLabel(QStringLiteral("PSK     to"), radioFrame), 2, 0);
    DropDownComboBox** lists[] = {&RadioModeCombo1, &RadioModeCombo2, &RadioModeCombo3, &RadioModeCombo4};
    for (int n = 1; n <= 4; ++n) {
        auto* list = new DropDownComboBox(radioFrame);
        *lists[n - 1] = list;
        list->setObjectName(QStringLiteral("RadioModeCombo%1").arg(n));
        list->addItems(RadioModeEntries());
        // Odd lists are RTTY, even PSK; 1 and 2 radio 1, 3 and 4 radio 2.
        list->setToolTip(n % 2 ? QStringLiteral("Select the mode for the radio when RTTY is used.")
                               : QStringLiteral("Select the mode for the radio when PSK is used."));
        radioGrid->addWidget(list, n % 2 ? 1 : 2, n <= 2 ? 1 : 2);
        connect(list, &DropDownComboBox::DropDown, this, [this, n] { RadioModeCombo_DropDown(n); });
        connect(list, &QComboBox::activated, this, [this, n] { m_radioModePicked[n - 1] = true; });
    }
    radioGrid->setColumnStretch(3, 1);
    layout->addWidget(radioFrame);
    layout->addStretch();
    return page;
}

void Configurer::GetModeControlSettings() {
    // The rules in use; without the program's mode object, as the settings hold them.
    Mode stored;
    const Mode* mode = gMode;
    if (!mode) {
        stored.Initialize([](const QString& key, const QString& fallback) { return GetSetting(key, fallback); });
        mode = &stored;
    }
    const int rule = mode->LogModeRule();
    for (int i = 0; i < 5; ++i) LogMode[i]->setChecked(i == rule);
    SelectModeText(LogModeCombo, mode->ForcedLogMode());
    SelectModeText(RadioModeCombo1, mode->RTTYRadioMode(1));
    SelectModeText(RadioModeCombo3, mode->RTTYRadioMode(2));
    SelectModeText(RadioModeCombo2, mode->PSKRadioMode(1));
    SelectModeText(RadioModeCombo4, mode->PSKRadioMode(2));
}

TovoPort* Configurer::ModelPortFor(int radioNr, int* modelRadioNr) const {
    *modelRadioNr = 1;
    if (!m_working) return nullptr;
    if (radioNr == 1) return m_working->RadioPortFor(1);
    if (so2r[1]->isChecked()) {
        // Without a port of its own the second radio is a manual one.
        TovoPort* port = m_working->RadioPortFor(2);
        if (!port || port->AssociatedRadioNr() != 2) return nullptr;
        *modelRadioNr = 2;
        return port;
    }
    // SO2V and SO1V: radio 2 is the second VFO of the first radio.
    return m_working->RadioPortNumber(1);
}

void Configurer::RadioModeCombo_DropDown(int list) {
    DropDownComboBox* lists[] = {RadioModeCombo1, RadioModeCombo2, RadioModeCombo3, RadioModeCombo4};
    QComboBox* combo = lists[list - 1];
    const QString chosen = combo->currentText();
    const QSignalBlocker quiet(combo);
    for (int i = combo->count() - 1; i >= kAlwaysOffered; --i)
        if (IsDigitalRadioMode(combo->itemText(i))) combo->removeItem(i);
    int modelRadioNr = 1;
    if (TovoPort* port = ModelPortFor(list <= 2 ? 1 : 2, &modelRadioNr)) {
        const RadioCodes::RadioCodeSet codes = RadioCodes::ModelCodes(port->RadioType(), modelRadioNr);
        for (const QString& mode : RadioCodes::DigitalRadioModes())
            if ((codes.*RadioCodes::DigitalModeSlot(mode)).HasCommand()) combo->addItem(mode);
    }
    // The choice stays while the list still offers it.
    SelectModeText(combo, chosen);
}

bool Configurer::AreRadioModesInvalid() {
    if (NoRadioPorts()) return false;
    ConfigurationTargets& targets = Targets();
    // The modes as OK left them in the mode object (a list without a choice kept its mode).
    const auto chosen = [](QComboBox* list, bool rtty, int radioNr) {
        if (!gMode) return list->currentText();
        return rtty ? gMode->RTTYRadioMode(radioNr) : gMode->PSKRadioMode(radioNr);
    };
    const QComboBox* lists[] = {RadioModeCombo1, RadioModeCombo2, RadioModeCombo3, RadioModeCombo4};
    const auto invalid = [&](QComboBox* list, bool rtty, int radioNr) {
        const int n = int(std::find(std::begin(lists), std::end(lists), list) - std::begin(lists));
        const QString key = QStringLiteral("%1 Radio Mode%2").arg(rtty ? QStringLiteral("RTTY") : QStringLiteral("PSK")).arg(radioNr);
        const bool stored = GetSetting(key, QString()) != CommonWithVemb::GetSettingDefault(key, QString());
        if (!(n < 4 && m_radioModePicked[n]) && !stored) return false;
        const QString mode = chosen(list, rtty, radioNr);
        return IsDigitalRadioMode(mode) && !targets.IsRadioModeAvailable(radioNr, mode);
    };
    return invalid(RadioModeCombo1, true, 1) || (!gSO1V && invalid(RadioModeCombo3, true, 2)) ||
           invalid(RadioModeCombo2, false, 1) || (!gSO1V && invalid(RadioModeCombo4, false, 2));
}

void Configurer::SaveModeControl() {
    Mode* mode = gMode;
    for (int i = 0; i < 5; ++i) {
        if (!LogMode[i]->isChecked()) continue;
        if (mode) mode->SetLogModeRule(i);
        SaveSetting(QStringLiteral("Log Mode Rule"), i);
    }
    if (LogModeCombo->currentIndex() >= 0) {
        if (mode) mode->SetForcedLogMode(LogModeCombo->currentText());
        SaveSetting(QStringLiteral("Forced Log Mode"), mode ? mode->ForcedLogMode() : LogModeCombo->currentText());
    }
    // A list left without a choice keeps the mode in use.
    struct RadioModeList {
        QComboBox* list;
        bool rtty;
        int radioNr;
        const char* key;
    };
    const RadioModeList lists[] = {{RadioModeCombo1, true, 1, "RTTY Radio Mode1"},
                                   {RadioModeCombo3, true, 2, "RTTY Radio Mode2"},
                                   {RadioModeCombo2, false, 1, "PSK Radio Mode1"},
                                   {RadioModeCombo4, false, 2, "PSK Radio Mode2"}};
    for (const RadioModeList& l : lists) {
        if (l.list->currentIndex() < 0) continue;
        QString value = l.list->currentText();
        if (mode) {
            if (l.rtty)
                mode->SetRTTYRadioMode(l.radioNr, value);
            else
                mode->SetPSKRadioMode(l.radioNr, value);
            value = l.rtty ? mode->RTTYRadioMode(l.radioNr) : mode->PSKRadioMode(l.radioNr);
        }
        SaveSetting(QString::fromLatin1(l.key), value);
    }
}
