#pragma once
// The two 10 m contests of the German society: DARC10M (CW and SSB; German stations add their
// DOK, and the DOKs count beside the countries) and DARC10MDIG (RTTY; the call areas of the
// USA, Canada and Japan count in place of their countries). One point a contact.

#include "contests/dx/rules_kit.h"

class CDARC10M : public DxRulesBase {
public:
    int ComputePoints(Contact& contact) override;
    QString MultWindowType() const override { return QString(); }
    int Nummults() override;
    bool UsesWAECountries() override { return true; }
    int MultiplierBands() override;
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override;
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString FrameText(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsDigital() const { return ContestName() == QLatin1String("DARC10MDIG"); }
    // The log's sent exchange as stored, and trimmed.
    QString SentExchangeAsStored();
    QString SentExchange() { return SentExchangeAsStored().trimmed(); }
};
