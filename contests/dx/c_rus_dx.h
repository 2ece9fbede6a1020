#pragma once
// Russian DX contest and its RTTY and PSK editions, and the Kulikovo Polye contest (KPC):
// Russian stations send their oblast, others a serial number (their CQ zone in RTTY).
// Countries and oblasts are the multipliers; KPC scores points alone. The variant is read from
// the current contest's name on every call.

#include "contests/dx/rules_kit.h"

class CRusDx : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("OBLAST"); }
    int ComputePoints(Contact& contact) override;
    QString SetSentExch(const QString& text) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString DupeSqlString(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("OBLAST"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    QDateTime StartOfContest(const QDateTime& date) override;
    QString MultSqlString2(ContactFields& contact) override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    QString CabrilloString(Contact& contact) override;
    bool IsQsoNumbersByBand() override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRttyContest() const { return ContestNameHas(QStringLiteral("RTTY")); }
    bool IsPskContest() const { return ContestNameHas(QStringLiteral("PSK")); }
    bool IsMainContest() const { return ContestName() == QLatin1String("RUSSIANDX"); }
    bool IsKpc() const { return ContestName() == QLatin1String("KPC"); }
    bool IsRussianStation(ContactFields& station) const;
    bool IsMeRussianStation() const;
    QString OblastFor(ContactFields& station) const;
    // One of KPC's distinguished oblasts.
    bool IsHOFRL(ContactFields& station) const;
    // The own station sends its oblast (all but KPC) or the zone (RTTY): three entry boxes.
    bool IsThreeBoxLayout() const;
};
