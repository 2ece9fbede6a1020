/*
 * Declares the rules of one serial number contest, mostly as fixed answers to the questions
 * DxRulesBase asks. Whatever depends on the contact, such as points, checks and the two multiplier
 * queries, is defined in the source file.
 */
#pragma once
// CQ SA SSB: everybody works everybody, South America is worth most. Exchange: report and
// serial number. Multipliers: the South American countries and the continents, each once in
// the whole contest.

#include "contests/dx/rules_kit.h"

class CCQSA : public DxRulesBase {
public:
    QString MultWindowType() const override { return QString(); }
    int ComputePoints(Contact& contact) override;
    // The text handed in is ignored; SentExch builds the sent exchange from the contact's own
    // serial number.
    QString SetSentExch(const QString&) override { return QString(); }
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    SntNR     RcvNR"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 1; }
    // The first serial number, in the three-digit form that SentExch gives.
    QString DefaultContestExchange(ContestInstance&) override { return QStringLiteral("001"); }
    QString SpecialInstructions() override {
        return QStringLiteral("Please make sure that information in the header of the log file is correct.");
    }
    // Two full days after the start, which is the one inherited from the base class.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    // Both multipliers share one answer, so the number asked for does not matter.
    int IsMultPer(int) override { return 4; }
    QString MultSqlString2(ContactFields& contact) override;
    // With 5 countries, 4 continents and 200 points the score is 9 * 200 = 1800.
    QString ScoreSqlString() override { return QStringLiteral("(m2 + m1) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("SA,Con"); }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeSA() const;
    static bool IsSA(const ContactFields& station);
};
