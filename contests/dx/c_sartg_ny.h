#pragma once
// SARTG New Year RTTY: a report, a serial number and a name (with a New Year text after "/"
// if the operator likes). Every contact 1 point; the countries outside Scandinavia and the WPX
// prefixes of Scandinavian stations, each per band.

#include "contests/dx/rules_kit.h"

class CSartgNYRTY : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Scand"); }
    int Nummults() override { return 2; }
    bool IsCQZoneMultContest() override { return true; }
    bool UsesWAECountries() override { return true; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString FrameText(Contact&) override { return QStringLiteral("SntNR     RcvNR   Name/New Year"); }
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Sca,DXC"); }
    QString GenericPrintStringHeader() override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 00:00 UTC for two days.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsScand(const ContactFields& contact);
    // The names both export lines write: the own and the received, without a New Year text.
    QString SentName();
    static QString ReceivedName(const Contact& contact);
};
