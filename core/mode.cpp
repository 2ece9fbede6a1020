#include "core/mode.h"

#include "core/band_plan.h"
#include "core/digital_window_active.h"
#include "core/globals.h"
#include "core/radio_services.h"
#include "core/station_services.h"
#include "core/vb_compat.h"

namespace {

const char* const kDigitalModes[] = {
    "RTTY",    "PSK31", "PSK63", "PSK125", "PSK250", "QPSK31", "QPSK63", "QPSK125",
    "QPSK250", "FSK",   "GMSK",  "DOMINO", "HELL",   "FMHELL", "HELL80", "MT63",
    "THOR",    "THRB",  "THRBX", "OLIVIA", "MFSK8",  "MFSK16",
};

const ContestModeSettings*& ContestSettings() {
    static const ContestModeSettings* settings = nullptr;
    return settings;
}

QString ModeCategory() {
    const ContestModeSettings* c = ContestSettings();
    return c ? c->ModeCategory() : QString();
}

std::optional<RadioServices::RadioReading> Radio(int radioNr) {
    if (!gStation || (radioNr != 1 && radioNr != 2)) return std::nullopt;
    return Installed(gRadioServices).Reading(radioNr);
}

QString RadioModeOf(int radioNr) {
    const auto r = Radio(radioNr);
    return r ? r->mode : QString();
}

double RadioFrequencyOf(int radioNr) {
    const auto r = Radio(radioNr);
    return r ? r->frequency : 0;
}

// Reverse and variant modes as they are logged.
QString LoggedRadioMode(const QString& mode) {
    if (mode == QLatin1String("CW-R")) return QStringLiteral("CW");
    if (mode == QLatin1String("RTTY-R") || mode == QLatin1String("AFSK-R")) return QStringLiteral("RTTY");
    if (mode == QLatin1String("PSK-R")) return QStringLiteral("PSK31");
    return mode;
}

QString Sideband(double kHz) { return kHz > 8000 ? QStringLiteral("USB") : QStringLiteral("LSB"); }

}  // namespace

Mode::Mode() : m_forcedLogMode(QStringLiteral("RTTY")) {
    for (int i = 0; i < 2; ++i) {
        m_rttyRadioMode[i] = QStringLiteral("RTTY");
        m_pskRadioMode[i] = QStringLiteral("USB");
    }
}

QString Mode::RTTYRadioMode(int radioNr) const {
    return (radioNr == 1 || radioNr == 2) ? m_rttyRadioMode[radioNr - 1] : QString();
}

void Mode::SetRTTYRadioMode(int radioNr, const QString& mode) {
    if (radioNr == 1 || radioNr == 2) m_rttyRadioMode[radioNr - 1] = mode;
}

QString Mode::PSKRadioMode(int radioNr) const {
    return (radioNr == 1 || radioNr == 2) ? m_pskRadioMode[radioNr - 1] : QString();
}

void Mode::SetPSKRadioMode(int radioNr, const QString& mode) {
    if (radioNr == 1 || radioNr == 2) m_pskRadioMode[radioNr - 1] = mode;
}

void Mode::Initialize(const SettingReader& read) {
    auto get = [&read](const QString& key, const QString& fallback) {
        return read ? read(key, fallback) : fallback;
    };
    m_logModeRule = VB::ValInt(get(QStringLiteral("Log Mode Rule"), QStringLiteral("3")));
    m_forcedLogMode = get(QStringLiteral("Forced Log Mode"), QStringLiteral("RTTY"));
    for (int n = 1; n <= 2; ++n) {
        m_rttyRadioMode[n - 1] = get(QStringLiteral("RTTY Radio Mode%1").arg(n), QStringLiteral("RTTY"));
        m_pskRadioMode[n - 1] = get(QStringLiteral("PSK Radio Mode%1").arg(n), QStringLiteral("USB"));
    }
}

QString Mode::DigitalModeFor(int radioNr) const {
    const QString category = ModeCategory();
    if (category == QLatin1String("SSB") || category == QLatin1String("CW")) return QString();
    if (radioNr == 1) return TovoLoggerCommon::DigitalModeName(gDigitalMode1);
    if (radioNr == 2) return TovoLoggerCommon::DigitalModeName(gDigitalMode2);
    return QString();
}

// The contest's category as a mode; a category of exactly "SSB" is the sideband of the
// radio's frequency.
QString Mode::CategoryMode(int radioNr) const {
    const QString category = ModeCategory();
    if (category == QLatin1String("SSB")) return Sideband(RadioFrequencyOf(radioNr));
    // A digital contest worked in one sound-card mode logs that mode ("PSK63"), not its
    // category ("PSK"), which its rules would refuse.
    if (const ContestModeSettings* c = ContestSettings())
        if (const QString own = c->ContactMode(); TovoLoggerCommon::IsSoundCardDigitalMode(own)) return own;
    return category;
}

QString Mode::ContactMode(int radioNr, double kHz) const {
    const QString byRule = RuleMode(radioNr, kHz);
    // The window's title shows the radio's mode. Where the rule gives a mode of another kind
    // (CW in a CW log while the radio works USB), the contact is what the radio works: logged in
    // the radio's mode, so that a contest of the other kind scores it 0 and says why. A sub-mode
    // of the same kind stays as the rule says, and so does a digital mode worked on a sideband or
    // a digital window's modem (the title naming both) and the mode the operator forces.
    if (byRule.isEmpty() || m_logModeRule == 0 || m_logModeRule == 4) return byRule;
    const QString radio = LoggedRadioMode(RadioModeOf(radioNr));
    const int radioKind = TovoLoggerCommon::ModeKind(radio);
    const int ruleKind = TovoLoggerCommon::ModeKind(byRule);
    if (radioKind == 0 || radioKind == ruleKind) return byRule;
    if (ruleKind == TovoLoggerCommon::kDigitalKind &&
        (radioKind == TovoLoggerCommon::kPhoneKind || !DigitalModeFor(radioNr).isEmpty()))
        return byRule;
    return radio;
}

QString Mode::RuleMode(int radioNr, double kHz) const {
    if (kHz < 0) {
        const auto r = Radio(radioNr);
        kHz = r ? r->txFrequency : 0;
    }
    switch (m_logModeRule) {
        case 0: {
            if (const QString d = DigitalModeFor(radioNr); !d.isEmpty()) return d;
            const auto r = Radio(radioNr);
            QString mode;
            if (r && r->isSplit && !gSO2R)
                mode = RadioModeOf(radioNr == 1 ? 2 : 1);  // the other VFO transmits
            else
                mode = RadioModeOf(radioNr);
            return LoggedRadioMode(mode);
        }
        case 1:
            return TovoLoggerCommon::ModeFromFreq(kHz);
        case 2:
            if (const QString d = DigitalModeFor(radioNr); !d.isEmpty()) return d;
            if (!TovoLoggerCommon::IsMultiModeContest()) return CategoryMode(radioNr);
            return TovoLoggerCommon::ModeFromFreq(kHz);
        case 3:
            if (const QString d = DigitalModeFor(radioNr); !d.isEmpty()) return d;
            if (TovoLoggerCommon::IsMultiModeContest()) return LoggedRadioMode(RadioModeOf(radioNr));
            return CategoryMode(radioNr);
        case 4:
            if (m_forcedLogMode == QLatin1String("SSB")) return Sideband(kHz);
            return m_forcedLogMode;
        default:
            return QString();
    }
}

QString Mode::RadioMode(int radioNr, double kHz) const {
    // The mode the rule calls for, whatever the radio works now.
    const QString m = RuleMode(radioNr, kHz);
    QString r;
    if (m == QLatin1String("RTTY")) {
        r = RTTYRadioMode(radioNr);
    } else if (TovoLoggerCommon::IsSoundCardDigitalMode(m)) {
        r = PSKRadioMode(radioNr);
    } else if (m == QLatin1String("SSB") || m == QLatin1String("USB") || m == QLatin1String("LSB")) {
        return RadioFrequencyOf(radioNr) < 8000 ? QStringLiteral("LSB") : QStringLiteral("USB");
    } else {
        return m;
    }
    if (r == QLatin1String("No Change")) r = RadioModeOf(radioNr);
    // One radio with one VFO: the second "radio" is that same radio.
    if (radioNr == 2 && gSO1V) return RadioModeOf(1);
    return r;
}

bool Mode::IsCW(int radioNr, double kHz) const {
    const QString m = ContactMode(radioNr, kHz);
    return m == QLatin1String("CW") || m == QLatin1String("CW-R");
}

namespace TovoLoggerCommon {

void SetContestModeSettings(const ContestModeSettings* settings) { ContestSettings() = settings; }

const ContestModeSettings* CurrentContestModeSettings() { return ContestSettings(); }

QString DigitalModeName(int number) {
    if (number < 1 || number > 22) return QString();
    return QLatin1String(kDigitalModes[number - 1]);
}

bool IsSoundCardDigitalMode(const QString& mode) {
    for (int i = 2; i <= 22; ++i)
        if (mode == QLatin1String(kDigitalModes[i - 1])) return true;
    return false;
}

bool IsPhoneMode(const QString& mode) {
    return mode == QLatin1String("USB") || mode == QLatin1String("LSB") || mode == QLatin1String("AM") ||
           mode == QLatin1String("FM");
}

int ModeKind(const QString& text) {
    // Asked for every row and question of a rescore: the usual modes without a copy.
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty()) return 0;
    for (const char16_t* cw : {u"CW", u"CW-R"})
        if (trimmed.compare(QStringView(cw), Qt::CaseInsensitive) == 0) return kCWKind;
    for (const char16_t* phone : {u"USB", u"LSB", u"SSB"})
        if (trimmed.compare(QStringView(phone), Qt::CaseInsensitive) == 0) return kPhoneKind;
    const QString mode = trimmed.toString().toUpper();
    if (IsPhoneMode(mode) || mode == QLatin1String("SSB")) return kPhoneKind;
    return kDigitalKind;
}

bool IsMultiModeContest() {
    const QString c = ModeCategory().toUpper();
    return c == QLatin1String("MIXED") || c == QLatin1String("MIXED+DIG") || c == QLatin1String("DIGITAL");
}

bool IsDigitalContest() {
    const QString c = ModeCategory().toUpper();
    return c == QLatin1String("DIGITAL") || c == QLatin1String("MIXED+DIG") || c == QLatin1String("RTTY") ||
           c == QLatin1String("PSK");
}

QString DefaultRST(const QString& mode) {
    // "PSK" is what a PSK log records as its category's mode when no digital window names the
    // submode: a PSK contact, which takes the digital report like PSK31 and PSK63, not a
    // phone report.
    if (mode == QLatin1String("CW") || mode == QLatin1String("CW-R") || mode == QLatin1String("RTTY") ||
        mode == QLatin1String("PSK") || IsSoundCardDigitalMode(mode))
        return QStringLiteral("599");
    return QStringLiteral("59");
}

double FrequencyTolerance() {
    QString mode;
    if (const ContestModeSettings* c = ContestSettings()) mode = c->ContactMode();
    if (mode.isEmpty()) {
        if (IsDigitalWindowLoaded()) {
            if (gMode && gStation) mode = gMode->DigitalModeFor(Installed(gStationView).FocusWindowNr());
        } else if (gStation) {
            if (const auto active = Installed(gRadioServices).Reading(0)) mode = active->mode;
        }
    }
    if (mode == QLatin1String("CW") || mode == QLatin1String("CW-R")) return gCWTuningTolerance;
    if (mode == QLatin1String("RTTY") || mode == QLatin1String("CW-D") || IsSoundCardDigitalMode(mode))
        return gRTTYTuningTolerance;
    return gSSBTuningTolerance;
}

bool IsOnFrequency(double kHz, double refKHz) {
    const double t = FrequencyTolerance();
    return refKHz - t <= kHz && kHz <= refKHz + t;
}

bool IsOffFrequency(double kHz, double refKHz) {
    return kHz <= refKHz - FrequencyTolerance() || kHz >= refKHz + FrequencyTolerance();
}

}  // namespace TovoLoggerCommon
