#pragma once
// WWPMC: members of the PMC list send their three-letter abbreviation, all others their CQ zone.
// Points by who works whom; the abbreviations worked count once per band and mode.

#include "contests/dx/rules_kit.h"

class CWWPMC : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Other"); }
    int Nummults() override { return 1; }
    int IsMultPer(int) override { return 3; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("WWPMC"); }
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("PMC abbr. or CQ"); }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    ScoreValue ComputeScore(int points, int mult1, int, int) override { return double(points) * mult1; }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    SentNr    Rcv   PMC(CQ)"); }
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    // A log's sent exchange must be a CQ zone or a listed abbreviation: checked once as the log
    // is created or opened, never while contacts or spots are judged.
    void LogOpened(ContestInstance& log) override;

    // A CQ zone: a number from 1 to 40.
    static bool IsCQZoneNumber(const QString& text);
    // Three characters and a key of the PMC list.
    static bool IsPMCAbbreviation(const QString& text);
    // The points of a contact that sent `received`, worked by a log that sends `own`.
    static int PointsFor(const QString& received, const QString& own);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
