#pragma once
// TRC DX contest, CW and SSB in one log: stations send their ITU zone, members of the club the
// text "TRC" instead. A member is worth 10 points; zones and the countries of members are the
// multipliers, each once per band. There is no contest on 160 m.

#include "contests/dx/rules_kit.h"

class CTRCDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    QString ZoneType() override { return QStringLiteral("IARU"); }
    int Nummults() override { return 2; }
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    int CabrilloFormat() override { return 99; }
    // The score query counts the zones; the claimed score counts the members' countries too.
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Zn,TRC"); }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString FrameText(Contact&) override { return QStringLiteral(" Snt         Rcv      Exch "); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    void LogInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
