#pragma once
// The mode rules: which mode a contact is logged in and which mode a radio is put in, from
// the radio's mode, the band plan, the contest's mode category, a digital-mode window or a
// mode forced by the operator; the mode groups the rest of the program tests, the default
// signal report and the tuning tolerance.

#include <QString>
#include <functional>

// What the band and mode rules read of the contest in use. The contest framework registers
// the current contest here; without one the log counts as a contest of no mode category
// that neither is a general (DX) log nor shows the WARC bands.
class ContestModeSettings {
public:
    virtual ~ContestModeSettings() = default;
    // The log's Cabrillo mode category ("CW", "SSB", "RTTY", "DIGITAL", "MIXED" ...).
    virtual QString ModeCategory() const = 0;
    // The fixed mode of a single-mode contest; empty for a general or multi-mode one.
    virtual QString ContactMode() const = 0;
    // General logging without a contest (contest "DX").
    virtual bool IsDX() const = 0;
    // The contest's rules work the WARC bands.
    virtual bool IsShowWARCBands() const = 0;
};

class Mode {
public:
    // Reads one setting: (key, fallback) -> value.
    using SettingReader = std::function<QString(const QString& key, const QString& fallback)>;

    Mode();

    // The rules, 0-4: radio mode, band plan, contest mode or band plan, contest or radio
    // mode, always ForcedLogMode.
    int LogModeRule() const { return m_logModeRule; }
    void SetLogModeRule(int rule) { m_logModeRule = rule; }
    const QString& ForcedLogMode() const { return m_forcedLogMode; }
    void SetForcedLogMode(const QString& mode) { m_forcedLogMode = mode; }
    // The mode to put radio 1 or 2 in for RTTY and for the sound-card digital modes;
    // "No Change" keeps the radio's mode.
    QString RTTYRadioMode(int radioNr) const;
    void SetRTTYRadioMode(int radioNr, const QString& mode);
    QString PSKRadioMode(int radioNr) const;
    void SetPSKRadioMode(int radioNr, const QString& mode);

    // Reads the rule and the radio modes from the settings; without a reader every
    // setting takes its fallback.
    void Initialize(const SettingReader& read = {});

    // The mode to log for the radio; kHz below 0 stands for the radio's transmit frequency.
    // Under the rules that follow the band plan or the contest, a radio working a mode of another
    // kind than the rule's (USB while the log is CW) has the contact logged in the radio's mode;
    // "radio's mode" logs it anyway, and a forced mode stays the operator's choice.
    QString ContactMode(int radioNr, double kHz) const;
    // The mode to put the radio in.
    QString RadioMode(int radioNr, double kHz) const;
    bool IsCW(int radioNr, double kHz) const;
    // The mode of the radio's digital-mode window; empty in a CW or SSB contest.
    QString DigitalModeFor(int radioNr) const;

private:
    QString CategoryMode(int radioNr) const;
    // The mode the log-mode rule gives, before the radio's own mode is weighed.
    QString RuleMode(int radioNr, double kHz) const;

    int m_logModeRule = 3;
    QString m_forcedLogMode;
    QString m_rttyRadioMode[2];
    QString m_pskRadioMode[2];
};

namespace TovoLoggerCommon {

// The contest in use registers (and on change replaces) its mode settings; nullptr clears.
void SetContestModeSettings(const ContestModeSettings* settings);
const ContestModeSettings* CurrentContestModeSettings();

// The mode of a digital-mode window's mode number (1-22), empty for any other number.
QString DigitalModeName(int number);

// One of the 21 sound-card digital modes (the digital modes other than RTTY).
bool IsSoundCardDigitalMode(const QString& mode);

// "USB", "LSB", "AM" or "FM".
bool IsPhoneMode(const QString& mode);

// The kind of a mode, one classification for every contest: CW (CW, CW-R), phone (USB, LSB,
// SSB, AM, FM) or digital (every other mode); 0 for no mode. Any letter case.
inline constexpr int kCWKind = 1;
inline constexpr int kPhoneKind = 2;
inline constexpr int kDigitalKind = 4;
int ModeKind(const QString& mode);

// The contest's mode category, upper-cased, is MIXED, MIXED+DIG or DIGITAL.
bool IsMultiModeContest();

// The contest's mode category, upper-cased, is DIGITAL, MIXED+DIG, RTTY or PSK.
bool IsDigitalContest();

// "599" for CW, CW-R, RTTY and the sound-card digital modes, "59" for every other mode.
QString DefaultRST(const QString& mode);

// The tuning tolerance in kHz for the mode in use.
double FrequencyTolerance();

// Within the tolerance of refKHz (ends included).
bool IsOnFrequency(double kHz, double refKHz);

// At least the tolerance away from refKHz (ends included).
bool IsOffFrequency(double kHz, double refKHz);

}  // namespace TovoLoggerCommon
