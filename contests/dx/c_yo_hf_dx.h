#pragma once
// YO DX HF contest, CW and SSB in one log: Romanian stations send their county, everybody else
// a serial number. Romanian stations do not work each other; countries outside Romania are a
// multiplier for everybody, the Romanian counties for stations outside Romania, each per band.

#include "contests/dx/rules_kit.h"

class CYOHFDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("YO"); }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    int MinimumOffTime() override { return 10; }
    QString GenericPrintStringHeader() override;
    int Nummults() override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QString FrameText(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    void EntryWindowInfo(LogItems& items) override;
    void LogInfo(LogItems& items) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsYO(const ContactFields& contact);
    bool IsMeYO();
};
