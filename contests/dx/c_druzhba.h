#pragma once
// Druzhba: four hours of SSB on 40 m and 20 m in one-hour periods; a station may be worked
// once in each period and again only three minutes after the last contact. One point a
// contact; Russian oblasts and the countries outside a group of former Soviet ones count once
// in the contest.

#include "contests/dx/rules_kit.h"

class CDruzhba : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("OBLAST"); }
    int ComputePoints(Contact&) override { return 1; }
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("OBLAST"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral(" SentNr       Exch "); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    // Saturday 08:00 to 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 1.0 / 3); }
    QDateTime EndOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    int IsMultPer(int) override { return 4; }
    QString MultSqlString2(ContactFields& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Obl,DXC"); }
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRussianStation(ContactFields& station) const;
    bool IsMeRussianStation() const;
};
