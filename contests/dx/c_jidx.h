#pragma once
// JIDX in CW and SSB: Japan (with Ogasawara and Minami Torishima) works the rest of the world
// and the reverse. A Japanese station receives the CQ zone and counts countries and zones; any
// other station receives the prefecture number and counts prefectures; all per band. The side
// of the own station is read on every call.

#include "contests/dx/rules_kit.h"

class CJIDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("0150"); }
    bool IsQsoNumbersByBand() override { return true; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv      Exchange"); }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    int Nummults() override { return IsMeJA() ? 2 : 1; }
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString DefaultContestExchange(ContestInstance&) override;
    QString GenericPrintStringHeader() override;
    bool IsWorkable(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    // Saturday 07:00 UTC for 30 hours.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 7.0 / 24.0); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(30 * 3600); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own station is in Japan, Ogasawara or Minami Torishima.
    bool IsMeJA() const;
    // The station's country record is one of those three.
    static bool IsJA(const ContactFields& contact);
};
