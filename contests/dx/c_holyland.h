#pragma once
// Holyland DX, around Israel, in CW, SSB and the digital modes: Israeli stations send their
// area, the rest a serial number. Stations abroad work only Israel; 2 points below 14000 kHz,
// 1 from there; the areas and, for Israeli stations, the countries, each per band. CW and the
// digital modes count apart.

#include "contests/dx/rules_kit.h"

class CHOLYLAND : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("HOLYLAND"); }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    QString RcvdExch(Contact& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    int Nummults() override { return IsMe4X() ? 2 : 1; }
    QString ScoreSummaryMultNames() override;
    QString FrameText(Contact&) override;
    QString SentExch(Contact& contact) override;
    bool IsWorkable(ContactFields& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString DigitalModeSqlString(ContactFields& contact) override { return DxRules::DigitalGroupClause(contact.Mode()); }
    // Friday 22:00 UTC for 42 hours.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(42 * 3600); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own station is in Israel.
    bool IsMe4X() const;
};
