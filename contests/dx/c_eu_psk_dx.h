#pragma once
// EU PSK DX: a PSK63 contest in which European stations send a European area code and all
// others a serial number. Asian Russian and Kazakh stations of certain areas that send an area
// code count as European (the special case). Countries and area codes count once per band.

#include "contests/dx/rules_kit.h"

class CEUPSKDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("EUAREACDS"); }
    int Nummults() override { return 2; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString ScoreSqlString() override { return QStringLiteral("(m1+m2) * TotalPoints as TotalScore"); }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int) override { return double(points) * (mult1 + mult2); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,EUA"); }
    int CabrilloFormat() override { return 1; }
    bool IsQsoNumbersByBand() override;
    QString RcvdExch(Contact& contact) override;
    QString FrameText(Contact&) override;
    void EntryWindowInfo(LogItems& items) override;
    void LogInfo(LogItems& items) override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QString QsoErrorString(Contact& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString SentExch(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }

    // The station (country prefix, call, the first letters of its exchange) is an Asian station
    // that counts as European.
    static bool IsSpecialCase(const QString& countryPrefix, const QString& call, const QString& exchange);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsSpecialCase(ContactFields& contact) const;
    bool IsMeSpecialCase() const;
    bool IsEuropeanEntrant() const;
};
