#pragma once
// ARRL 10-metre contest, CW and phone on 28 MHz only. Stations of the USA (with Alaska and
// Hawaii), Canada and Mexico send their state or province, maritime mobiles their ITU region,
// everybody else a serial number. States, provinces, regions and countries count once per mode,
// the two sidebands being one mode.

#include "contests/dx/rules_kit.h"

class CArrl10m : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("50SDC14PX"); }
    int Nummults() override { return 1; }
    int IsMultPer(int) override { return 2; }
    int MultiplierBands() override;
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mul"); }
    QString FrameText(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    bool IsWorkable(ContactFields& contact) override;
    int ComputePoints(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override { return contact.Exchange1(); }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The station sends a state or province: its country prefix is K, KH6, KL, VE or XE.
    static bool IsUSVEAKHIXE(const ContactFields& station);
    // The own station sends a state or province (else a serial number).
    bool IsMeUSVEAKHIXE() const;
};
