#pragma once
// One log: a row of table ContestInstance (one contest entry of the station with its Cabrillo
// categories, sent exchange, operators, claimed score and soapbox). Every contact carries the
// log's ContestNR. The log also answers the category questions and writes the category block
// of the Cabrillo header.
//
// Text columns never hold an empty string: an empty category, sent exchange or SubType is
// stored as one blank.

#include <QDateTime>
#include <QString>
#include <array>

#include "contest/band_change.h"
#include "contest/i_contest.h"

namespace DBInterface {
class Recordset;
}

class ContestInstance {
public:
    ContestInstance() = default;

    int ContestID() const { return m_ContestID; }
    void SetContestID(int v) { m_ContestID = v; }
    int ContestNR() const { return m_ContestNR; }
    void SetContestNR(int v) { m_ContestNR = v; }
    const QString& ContestName() const { return m_ContestName; }
    void SetContestName(const QString& v) { m_ContestName = v; }
    const QDateTime& StartDate() const { return m_StartDate; }
    void SetStartDate(const QDateTime& v) { m_StartDate = v; }
    const QString& SubType() const { return m_SubType; }
    void SetSubType(const QString& v) { m_SubType = v; }
    const QString& OperatorCategory() const { return m_OperatorCategory; }
    void SetOperatorCategory(const QString& v) { m_OperatorCategory = v; }
    const QString& AssistedCategory() const { return m_AssistedCategory; }
    void SetAssistedCategory(const QString& v) { m_AssistedCategory = v; }
    const QString& BandCategory() const { return m_BandCategory; }
    void SetBandCategory(const QString& v) { m_BandCategory = v; }
    const QString& ModeCategory() const { return m_ModeCategory; }
    void SetModeCategory(const QString& v) { m_ModeCategory = v; }
    const QString& PowerCategory() const { return m_PowerCategory; }
    void SetPowerCategory(const QString& v) { m_PowerCategory = v; }
    const QString& StationCategory() const { return m_StationCategory; }
    void SetStationCategory(const QString& v) { m_StationCategory = v; }
    const QString& TransmitterCategory() const { return m_TransmitterCategory; }
    void SetTransmitterCategory(const QString& v) { m_TransmitterCategory = v; }
    const QString& TimeCategory() const { return m_TimeCategory; }
    void SetTimeCategory(const QString& v) { m_TimeCategory = v; }
    const QString& OverlayCategory() const { return m_OverlayCategory; }
    void SetOverlayCategory(const QString& v) { m_OverlayCategory = v; }
    ScoreValue ClaimedScore() const { return m_ClaimedScore; }
    void SetClaimedScore(ScoreValue v) { m_ClaimedScore = v; }
    const QString& Operators() const { return m_Operators; }
    void SetOperators(const QString& v) { m_Operators = v; }
    const QString& Soapbox() const { return m_Soapbox; }
    void SetSoapbox(const QString& v) { m_Soapbox = v; }
    const QString& SentExchange() const { return m_SentExchange; }
    void SetSentExchange(const QString& v) { m_SentExchange = v; }

    // Loads the current row; nothing happens for a recordset without rows. A column that is
    // Null leaves its field as it was.
    void FromRow(DBInterface::Recordset& rs);
    // Writes into the current row of a recordset in add or edit mode and updates it; does
    // nothing without an open recordset. ContestID is not written.
    void ToRow(DBInterface::Recordset* rs) const;

    // " ContestNR = <nr> ": the filter of this log in every query.
    QString SQLWhereString() const;
    // Contacts of this log in the log database.
    int NumContacts() const;

    // Category tests; their form follows the current contest's Cabrillo version.
    bool IsMultiOp() const;
    bool IsSingleOp() const { return !IsMultiOp(); }
    bool IsMultiOne() const;
    bool IsMultiTwo() const;
    bool IsMultiMulti() const;
    bool IsMultiOneOrTwo() const { return IsMultiOne() || IsMultiTwo(); }
    bool IsMultiMultiOrMultiTwo() const { return IsMultiMulti() || IsMultiTwo(); }
    bool IsSingleOpAssisted() const;
    bool IsRoverMode() const;
    // A multi-one log whose run and multiplier stations count band changes separately.
    bool IsCQWWMS() const;

    // The category block of the Cabrillo header, CR LF after every line.
    QString CabrilloString();
    // The OFFTIME lines of the header.
    QString OffTimes() const;
    // The SOAPBOX lines of the header.
    QString SoapboxLines() const;

    // Band changes (contest/band_change.h): the limits of this log, and whether a contact is a
    // band change that counts, judged against a memory of the last contacts that is not stored.
    int BandChangeCountMax() const { return BandChange::BandChangeCountMax(*this); }
    int BandChangeTimerDuration() const { return BandChange::BandChangeTimerDuration(*this); }
    bool IsCountableBandChange(const ContactFields& contact) { return m_bandChanges.IsCountableBandChange(contact, *this); }
    void ClearLastQSOBands() { m_bandChanges.ClearLastQSOBands(); }
    const BandChangeMemory& BandChanges() const { return m_bandChanges; }

private:
    // The Cabrillo version the category tests follow: the current contest's.
    static QString CurrentCabrilloVersion();
    bool IsVersion2() const { return CurrentCabrilloVersion() == QLatin1String("2.0"); }

    int m_ContestID = 0;
    int m_ContestNR = 0;
    QString m_ContestName;
    QDateTime m_StartDate;
    QString m_SubType;
    QString m_OperatorCategory, m_AssistedCategory, m_BandCategory, m_ModeCategory, m_PowerCategory,
        m_StationCategory, m_TransmitterCategory, m_TimeCategory, m_OverlayCategory;
    ScoreValue m_ClaimedScore = 0;
    QString m_Operators, m_Soapbox, m_SentExchange;
    BandChangeMemory m_bandChanges;
};
