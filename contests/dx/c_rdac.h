#pragma once
// RDA contest: Russian stations send their district code (oblast letters and a number, MO01),
// all others a serial number; stations outside Russia work only Russian ones. Countries count
// for Russian stations (once per band), districts once in the contest.

#include "contests/dx/rules_kit.h"

class CRDAC : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("RDAC"); }
    int ComputePoints(Contact& contact) override;
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("RDA"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool IsWorkable(ContactFields& contact) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    int IsMultPer(int multNr) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,RDA"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsRussianStation(ContactFields& station);
    bool IsMeRussianStation() const;
};
