#pragma once
// What is known about other stations from earlier contests (table CallHist): the in-memory
// record of one call that every contact carries, its look-up, the update of the table from
// the log, and the call-history file registered for each contest.

#include <QDateTime>
#include <QString>

namespace DBInterface {
class Recordset;
}

// One row of CallHist. The setters store exactly what they are given.
class CallHistory {
public:
    CallHistory();

    const QString& CallSign() const { return m_CallSign; }
    void SetCallSign(const QString& v) { m_CallSign = v; }
    const QString& Locator1() const { return m_Locator1; }
    void SetLocator1(const QString& v) { m_Locator1 = v; }
    const QString& Locator2() const { return m_Locator2; }
    void SetLocator2(const QString& v) { m_Locator2 = v; }
    const QString& name() const { return m_name; }
    void Setname(const QString& v) { m_name = v; }
    // Year first licensed; negative when unknown.
    int CK() const { return m_CK; }
    void SetCK(int v) { m_CK = v; }
    const QString& Sect() const { return m_Sect; }
    void SetSect(const QString& v) { m_Sect = v; }
    const QString& State() const { return m_State; }
    void SetState(const QString& v) { m_State = v; }
    const QString& Exchange1() const { return m_Exchange1; }
    void SetExchange1(const QString& v) { m_Exchange1 = v; }
    const QString& MiscText() const { return m_MiscText; }
    void SetMiscText(const QString& v) { m_MiscText = v; }
    const QString& LastUpdateNote() const { return m_LastUpdateNote; }
    void SetLastUpdateNote(const QString& v) { m_LastUpdateNote = v; }
    const QString& UserText() const { return m_UserText; }
    void SetUserText(const QString& v) { m_UserText = v; }
    // 1900-01-01 when unknown.
    const QDateTime& BirthDate() const { return m_BirthDate; }
    void SetBirthDate(const QDateTime& v) { m_BirthDate = v; }
    // Whether the last Lookup found a row.
    bool CallHistoryValid() const { return m_CallHistoryValid; }
    void SetCallHistoryValid(bool v) { m_CallHistoryValid = v; }

    // Loads the current row of a CallHist recordset (cleared first, values trimmed).
    void FromRow(const DBInterface::Recordset& rs);
    // Every text empty, CK -1, BirthDate 1900-01-01; CallHistoryValid stays.
    void ClearCallHistory();
    // Loads the row of the call; the call held already is answered from memory, so a call
    // that has no row is remembered too. A database failure is reported and gives false.
    bool Lookup(const QString& call);
    // Whole years from BirthDate to today (UTC); 100 or more means unknown.
    int Age() const;
    // One-line summaries, each item followed by one blank.
    QString Description() const;
    QString DescriptionNoGridSq() const;

private:
    // Loads the columns by their place in the row (Call … LastUpdateNote, CK, BirthDate).
    template <class ValueOf>
    void FromValues(ValueOf&& valueOf);

    QString m_CallSign, m_Locator1, m_Locator2, m_name, m_Sect, m_State, m_Exchange1, m_MiscText,
        m_LastUpdateNote, m_UserText;
    int m_CK = -1;
    QDateTime m_BirthDate;
    bool m_CallHistoryValid = false;
};

namespace DBInterface {

// The rows of CallHist for the call (read-only).
Recordset OpenCallHistRow(const QString& call);

// Brings the call's CallHist row up to date from the logged contact at the recordset's
// current row (inserts it when new). A failure is reported and that row is abandoned.
void AddToCallHist(const Recordset& log);

// The call-history file registered for a contest; "" when none. Outside "QSOPARTY" the
// subtype does not count and is emptied in the caller's variable.
QString GetCallHistFileName(const QString& contestName, QString& subtype);
void SetCallHistFileName(const QString& contestName, QString& subtype, const QString& fileName);

}  // namespace DBInterface
