#pragma once
// RSGB 21/28 MHz, both modes: stations in the United Kingdom work stations abroad, and only those
// contacts count, 3 points each. UK stations send a serial number and their district, the others
// a serial number. Stations abroad count UK districts; UK stations count countries, and call
// areas in six large countries; each once per band and mode.

#include "contests/dx/rules_kit.h"
#include "logdb/contact.h"

class CRSGB2128 : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("RSGB"); }
    int Nummults() override { return 1; }
    int IsMultPer(int) override { return 3; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString FrameText(Contact&) override {
        return QStringLiteral("Snt    SentNr        Rcv       RcvNR        District");
    }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    bool IsWorkable(ContactFields& contact) override;
    QString GenericPrintStringHeader() override;
    QString GenericPrintString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 12:00 UTC for 24 hours.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
