#pragma once
// The three RSGB 1.8 MHz contests. In the first (both modes) UK stations and stations abroad
// work UK stations for 8 points when the contact brings a new district (or, for a UK station, a
// new country) on the band and mode, else 3; stations abroad may not work each other. In the
// other two (CW) UK stations score 1 among themselves, and 5 for a new country on the band, 1 for
// a known one; stations abroad score 5 for a UK contact. The score is the points alone.

#include "contests/dx/rules_kit.h"
#include "logdb/contact.h"

class CRSGB160 : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("RSGB"); }
    int Nummults() override;
    int IsMultPer(int) override;
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt      SntNr     Rcv    RcvNr    District"); }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral(","); }
    ScoreValue ComputeScore(int points, int, int, int) override { return ScoreValue(points); }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    bool IsWorkable(ContactFields& contact) override;
    QString GenericPrintStringHeader() override;
    QString GenericPrintString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 12:00 UTC for one day.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The contest is the first of the three (both modes, districts score 8).
    bool IsFirstContest() const;
};
