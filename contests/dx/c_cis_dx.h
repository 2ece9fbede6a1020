#pragma once
// CIS DX in CW, SSB, RTTY and QPSK63: a report and the DXDA number, a number of the contest's
// own list. Each DXDA number is a multiplier once per band; stations outside the CIS score
// more for CIS stations. The four contests share every rule.

#include "contests/dx/rules_kit.h"

class CCISDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("CISDX"); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt       Rcv    Exchange"); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 1; }
    // A placeholder the operator replaces with the own DXDA number.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("DXDA_Nr"); }
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    QString ScoreSqlString() override { return QStringLiteral("(m1) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXD"); }
    QString GenericPrintStringHeader() override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeCISDX() const;
    static bool IsCISDX(const ContactFields& contact);
};
