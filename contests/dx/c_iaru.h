#pragma once
// IARU HF championship: every station sends its ITU zone, headquarters stations a designator
// instead. The received exchange is kept as text in Sect: a number is a zone (the first
// multiplier), anything else a headquarters station (the second); both once per band.

#include "contests/dx/rules_kit.h"

class CIaru : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("IARU"); }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("IARU"); }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    ITU-Zone"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    QString MultSqlString2(ContactFields& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("ITU,HQ"); }
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
    // Points of a headquarters station, of the own zone, of the own continent and of the rest.
    struct Points {
        int headquarters, ownZone, ownContinent, elsewhere;
    };
    virtual Points PointsTable() const { return {1, 1, 3, 5}; }
};
