#pragma once
// King of Spain, CW and SSB: everybody works everybody; Spanish stations send their province,
// all others a serial number. Provinces and the countries outside Spain (by the WAE list), each
// once per band; a spot is never a country multiplier.

#include "contests/dx/rules_kit.h"

class CKINGEA : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("CNCW"); }
    int Nummults() override { return 2; }
    bool UsesWAECountries() override { return true; }
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    int CabrilloFormat() override { return 1; }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Pro,DXC"); }
    QString GenericPrintString(Contact&) override { return QString(); }
    bool IsQsoNumbersByBand() override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QString FrameText(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    // Saturday 12:00 UTC for 24 hours.
    QDateTime StartOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeEA();
    static bool IsEA(const ContactFields& contact);
};
