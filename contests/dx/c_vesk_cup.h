#pragma once
// Vesk Cup: the stations of the two home oblasts (St. Petersburg "SP" and Leningrad oblast
// "LO") send a district code and score by rules of their own; everyone else sends a
// 4-character grid square and scores by distance, with the home oblasts' districts as the
// multiplier. The namesake station (a call the operator enters in list "VESKCUPCALL") is
// worth more.

#include "contests/dx/rules_kit.h"

class CVESKCUP : public DxRulesBase {
public:
    QString MultWindowType() const override;
    int ComputePoints(Contact& contact) override;
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("RDA"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral(" Snt         Rcv      Exch "); }
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SpecialInstructions() override;
    // Saturday 14:00 UTC to Sunday 14:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override;
    int IsMultPer(int multNr) override;
    QString MultSqlString2(ContactFields& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString CabrilloString(Contact& contact) override;

    // The points of a distance in km: 10 x log10(km) rounded, made even upwards (1300 km: 32).
    // A distance of 0 or less has no logarithm: -1, which the callers score as the own square.
    static int DistanceScore(double km);
    // The square the other entrants measure a home-oblast station from.
    static inline const QString kHomeSquare = QStringLiteral("KO59");

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    QString OblastFor(ContactFields& station) const;
    QString MyOblast() const;
    bool IsMeHomeOblast() const;
    bool IsHomeOblast(ContactFields& station) const;
    bool IsRussianStation(ContactFields& station) const;
    static bool IsNamesake(const QString& call);
    // The distance score from the contact's square to the own square; the own square's points
    // (sameSquare) for a distance of 0.
    int DistancePoints(Contact& contact, int sameSquare) const;
};
