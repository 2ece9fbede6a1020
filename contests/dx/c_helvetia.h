#pragma once
// Helvetia, CW and SSB: Swiss stations send a serial number and their canton and work
// everybody for countries and cantons; the others send a serial number and work only Swiss
// stations for cantons. Polish stations may send a text instead of a serial number.

#include "contests/dx/rules_kit.h"

class CHelvetia : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("HELVETIA"); }
    int Nummults() override { return 2; }
    int MinimumOffTime() override { return 60; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString DefaultContestExchange(ContestInstance&) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Can"); }
    QString FrameText(Contact&) override {
        return QStringLiteral("Snt        SntNR      Rcv         RcvNR    Canton");
    }
    bool IsWorkable(ContactFields& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeSwiss();
    QString OwnCanton();
};
