#pragma once
// The running score of the current log: one row per band and mode that the log holds (and
// per contact type in a WAE contest) plus a total row (band 999999, mode "Both"). Filled
// from the score query of the log database, then kept up to date contact by contact, so that
// windows, exports and the score broadcast read it without querying the database.
//
// The table never multiplies points by multipliers itself: every score it gives is the
// current contest's ComputeScore of a row's points and multiplier counts.
//
// Machine texts (row keys, band texts) never depend on the user's locale; only the score
// texts shown to the operator (ScoreString) use the locale's digit grouping.

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

#include "contest/i_contest.h"

class Contact;
namespace DBInterface {
class Recordset;
}

class ScoreRow {
public:
    int Mult1() const { return m_Mult1; }
    void SetMult1(int v) { m_Mult1 = v; }
    int Mult2() const { return m_Mult2; }
    void SetMult2(int v) { m_Mult2 = v; }
    int Mult3() const { return m_Mult3; }
    void SetMult3(int v) { m_Mult3 = v; }
    // Contacts in the row, dupes included.
    int ValidQs() const { return m_ValidQs; }
    void SetValidQs(int v) { m_ValidQs = v; }
    // Contacts in the row as loaded from the query.
    int TotalQs() const { return m_TotalQs; }
    void SetTotalQs(int v) { m_TotalQs = v; }
    int TotalPoints() const { return m_TotalPoints; }
    void SetTotalPoints(int v) { m_TotalPoints = v; }
    // The log's mode text; "Both" in the total row.
    const QString& Mode() const { return m_Mode; }
    void SetMode(const QString& v) { m_Mode = v; }
    // MHz; 999999 in the total row.
    double Band() const { return m_Band; }
    void SetBand(double v) { m_Band = v; }
    // WAE contests only: the contact type (Exchange1) the row groups; "All" in the total row.
    const QString& QSOType() const { return m_QSOType; }
    void SetQSOType(const QString& v) { m_QSOType = v; }

    // "14 CW", "3.5 LSB", "7 CW QSO", "999999 Both".
    QString RowName() const;
    // One line of the score summary text.
    QString Description() const;
    // Total formatted "#,##0".
    QString ScoreString() const;
    // The row's score by the current contest's rules.
    ScoreValue Total() const;
    void AddContact(const Contact& contact);
    // Fills the row from the current record of the score query.
    void FromRow(DBInterface::Recordset& rs);
    // The row's qso, mult and point lines of the score document.
    QString XMLDescription() const;

    bool IsTotalRow() const { return m_Band == kTotalBand; }
    // Attribute texts of the score document.
    QString BandText() const;
    QString ModeClass() const;
    static QString MultType(int multNr);
    int MultCount(int multNr) const;

    static constexpr double kTotalBand = 999999;

private:
    int m_Mult1 = 0, m_Mult2 = 0, m_Mult3 = 0;
    int m_ValidQs = 0, m_TotalQs = 0, m_TotalPoints = 0;
    QString m_Mode;
    double m_Band = 0;
    QString m_QSOType;
};

class Score {
public:
    using RowPtr = std::shared_ptr<ScoreRow>;

    // Appends a row without a key and returns it.
    RowPtr Add(RowPtr row);
    // Appends a row under its RowName.
    RowPtr Add(RowPtr row, const QString& key);
    const QVector<RowPtr>& Rows() const { return m_rows; }
    // A row by key (without regard to case) or by 1-based position; SubscriptOutOfRangeError
    // when there is none.
    RowPtr item(const QString& key) const;
    RowPtr item(int position) const;
    int count() const { return int(m_rows.size()); }

    // Fills an empty table from an open score-query recordset.
    void init(DBInterface::Recordset& rs);
    // The total row; SubscriptOutOfRangeError when the table has none.
    RowPtr TotalRow() const;
    QString PrintDescription() const;
    QString ScoreString() const;
    QString Description() const;
    QString XMLDescription() const;
    // The row that took a logged contact, or nullptr (a dupe-type "D" contact, or no row for
    // its band and mode: the caller then rebuilds the table from the log).
    RowPtr AddContact(const Contact& contact);
    // The row of the contact's band and mode, or nullptr.
    RowPtr GetRow(const Contact& contact) const;
    // Rows that sort before the contact's band and mode.
    int PositionFor(const Contact& contact) const;
    // "1234/56/78": the total row's contacts and multiplier counts.
    QString ScoreBreakdown() const;
    // The claimed score: Total of the total row. Sets gLogHasScore.
    ScoreValue score() const;
    // A multiplier count of the row of that band text and mode; SubscriptOutOfRangeError when
    // the row does not exist.
    int MultsWorked(int multNr, const QString& bandText, const QString& mode) const;
    float QsPerMult() const;
    QString CW_SSB_Percentage() const;

    // The band part of a row key: "0.0" with the trailing ".0" removed, always with ".".
    static QString BandKey(double band);
    static QString ContactRowName(const Contact& contact);
    static QString MultAbbreviation(const QString& multName);
    // The heading over each multiplier kind's count, from what the kind counts: the
    // contest's own word for it where one of its words fits, else the name of what it counts.
    // The first contact of the log that counted a kind tells what it counts; before one, the
    // column the contest's registration names.
    QStringList MultHeadings() const;

private:
    QVector<RowPtr> m_rows;
    QHash<QString, int> m_keys;  // upper-cased key -> index
};

// The current table; replaced whenever the whole table is rebuilt.
inline std::shared_ptr<Score> gScore;
// Set by every Score::score(): the computed score is above 0.
inline bool gLogHasScore = false;

namespace ScoreFramework {

// A new table from the score query of the current log (all rows, or the total row alone).
std::shared_ptr<Score> BuildScore(bool totalOnly = false);
// gScore := BuildScore(totalOnly); none without a current contest or an open log.
void RebuildScore(bool totalOnly = false);
// Lets logged contacts reach the running score (the contact record's score hooks).
void InstallScoreHooks();
void RemoveScoreHooks();

}  // namespace ScoreFramework
