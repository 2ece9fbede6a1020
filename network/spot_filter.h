#pragma once
// Which spots the logger accepts: blacklisted spotters and calls, bands the operator has not
// allowed, spots outside the contest's mode and, on request, spotters outside the operator's
// continent, country or chosen call areas. One filter serves the whole run (gSpotFilter); the
// cluster window's filter menu changes and saves its settings.

#include <QString>

class PacketSpot;

class SpotFilter {
public:
    bool IsMyContinentOnly() const { return m_MyContinentOnly; }
    void SetIsMyContinentOnly(bool v) { m_MyContinentOnly = v; }
    bool IsMyCountryOnly() const { return m_MyCountryOnly; }
    void SetIsMyCountryOnly(bool v) { m_MyCountryOnly = v; }
    bool IsCallAreaListOnly() const { return m_CallAreaListOnly; }
    void SetIsCallAreaListOnly(bool v) { m_CallAreaListOnly = v; }
    bool IsAllowHF() const { return m_AllowHF; }
    void SetIsAllowHF(bool v) { m_AllowHF = v; }
    bool IsAllowVHF() const { return m_AllowVHF; }
    void SetIsAllowVHF(bool v) { m_AllowVHF = v; }
    bool IsAllowWARC() const { return m_AllowWARC; }
    void SetIsAllowWARC(bool v) { m_AllowWARC = v; }
    bool IsContestModesOnly() const { return m_ContestModesOnly; }
    void SetIsContestModesOnly(bool v) { m_ContestModesOnly = v; }
    // The "Validate Skimmer Calls" mark; the filter itself does not consult it.
    bool IsShowSkimmerSPCalls() const { return m_ShowSkimmerSPCalls; }
    void SetIsShowSkimmerSPCalls(bool v) { m_ShowSkimmerSPCalls = v; }
    bool IsBlacklistSpotters() const { return m_BlacklistSpotters; }
    void SetIsBlacklistSpotters(bool v) { m_BlacklistSpotters = v; }
    bool IsBlacklistSpots() const { return m_BlacklistSpots; }
    void SetIsBlacklistSpots(bool v) { m_BlacklistSpots = v; }
    // Blank-separated call areas, upper case.
    const QString& CallAreaList() const { return m_CallAreaList; }
    void SetCallAreaList(const QString& v) { m_CallAreaList = v.toUpper(); }

    // The filter decision for one spot.
    bool IsUseableSpot(const QString& call, double kHz, double qsxKHz, const QString& spotter,
                       const QString& comment) const;
    // Reads every setting.
    void init();
    // Writes every setting but the skimmer mark.
    void SaveSettings() const;
    // The explanation behind "Why don't I see spots? (Show packet filters)".
    QString Description() const;

    // The call looked up in the spotter blacklist: the text after a "[", its first word,
    // without a "-" suffix.
    static QString SpotterBaseCall(const QString& spotter);

private:
    static QString ListAbbreviations(const QString& type);

    bool m_MyContinentOnly = false;
    bool m_MyCountryOnly = false;
    bool m_CallAreaListOnly = false;
    bool m_AllowHF = true;
    bool m_AllowVHF = true;
    bool m_AllowWARC = true;
    bool m_ContestModesOnly = false;
    bool m_ShowSkimmerSPCalls = true;
    bool m_BlacklistSpotters = false;
    bool m_BlacklistSpots = false;
    QString m_CallAreaList;
};

namespace TovoLoggerCommon {
// Puts the spot's call on the blacklist (table Lookup, type BADSPOTS) and removes the spot.
void BlacklistSpot(const PacketSpot& spot);
// The blacklist row of the call (replacing an earlier one), keyed by operator and date; the
// call is a bound value, whoever sent it. type: "BADSPOTS" (spotted calls) or "BADSPOTTR"
// (spotters).
void AddBlacklistRow(const QString& call, const QString& type = QStringLiteral("BADSPOTS"));
}  // namespace TovoLoggerCommon
