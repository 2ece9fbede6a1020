#pragma once
// All Asian DX in CW and SSB: report and the operator's age. An Asian station works everyone
// and counts countries; any other station works only Asia and counts the Asian WPX prefixes;
// points by band and continent. The own continent is read on every call, and the
// registration names the multiplier of the own side when the contest is loaded.

#include "contests/dx/rules_kit.h"

class CAA : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int Nummults() override { return 1; }
    int CabrilloFormat() override { return 1; }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override;
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("age"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    Age"); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QString(); }
    bool IsWorkable(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    // Saturday 00:00 UTC for 48 hours.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own station is in Asia.
    bool IsMeAsian() const;
    // The WPX prefix counts only for an Asian station that is not maritime mobile.
    static void ClearNonAsianPrefix(ContactFields& contact);
};
