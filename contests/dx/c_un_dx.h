#pragma once
// UN DX, mixed mode: the stations of Kazakhstan (country prefixes UN, UO, UP, UQ) send their
// district, all others a serial number. Countries and districts are the multipliers, each
// once per band; both conditions name the band themselves.

#include "contests/dx/rules_kit.h"

class CUNDXC : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("KDAC"); }
    int ComputePoints(Contact& contact) override;
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("KDA"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance& log) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Dis,DXC"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeUNStation() const;
    static bool IsUNStation(const ContactFields& contact);
};
