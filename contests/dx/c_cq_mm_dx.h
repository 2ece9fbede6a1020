#pragma once
// CQ MM DX (CW): every station sends its continent, optionally followed by a category letter;
// maritime-mobile stations and the categories M, Q and Y score extra. Multipliers: the WPX
// prefixes of South America per band and the countries once; suffixed calls count neither.

#include "contests/dx/rules_kit.h"

class CCQMMDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt         Rcv      Exchange"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(36 * 3600); }
    int IsMultPer(int multNr) override;
    int MinimumOffTime() override { return 60; }
    QString MultSqlString2(ContactFields& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Pfx"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // Portable, mobile, maritime-mobile and similar suffixes count no multiplier.
    static bool HasOperatingSuffix(const ContactFields& station);
};
