#pragma once
// EA RTTY and EA PSK: Spanish stations send their province, all others a serial number.
// 3 points for a Spanish station worked from abroad, 2 between Spanish stations, 1 otherwise;
// countries, the call areas of the USA, Canada, Japan and Australia, and the provinces, each
// per band.

#include "contests/dx/rules_kit.h"

class CEARtty : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("BARTG"); }
    int Nummults() override { return 3; }
    bool UsesWAECountries() override { return true; }
    int MinimumOffTime() override { return 60; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString DefaultContestExchange(ContestInstance&) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2 + mults2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("EDX,ARE,PEA"); }
    bool IsQsoNumbersByBand() override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void CallsignChanged(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;

    // The province abbreviations Spanish stations send, compared exactly (upper case).
    static const QStringList& Provinces();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsEA(const ContactFields& contact);
    bool IsMeEA();
    // The own station is Spanish for the windows and the exchange texts.
    bool IsMeSpanish();
};
