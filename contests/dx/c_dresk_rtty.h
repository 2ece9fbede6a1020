#pragma once
// Dresk RTTY: report, serial number and CQ zone. The points come from a table of zone pairs and
// are doubled between continents on 80 and 10 m. Countries (not those of the five call-area
// countries, not the own one) and the call areas of the USA, Canada, Japan, Australia and New
// Zealand count per band; the countries of other continents worked on four bands or more add
// to the multipliers, and the valid contacts multiply the score once more.

#include "contests/dx/rules_kit.h"

class CDreskRTTY : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Dresk"); }
    int Nummults() override { return 2; }
    int CabrilloFormat() override { return 99; }
    QString SectionADIFName() override { return QStringLiteral("COMMENT"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt      Rcv    SentNR  RcvdNR    Zone"); }
    QString ScoreSqlString() override {
        return QStringLiteral("((m1 + m2 ) * TotalPoints)*TotalContacts as TotalScore");
    }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Are"); }
    int IsMultPer(int m) override { return m >= 0 && m <= 2 ? 1 : 0; }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    bool IsWorkable(ContactFields& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    // points x (countries + areas + intercontinental countries) x valid contacts; m3 is not used.
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 12:00 UTC for one day.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

    // The countries of other continents the current log worked on four bands or more.
    int IntercontinentalCount() const { return m_intercontinental; }

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The station is in one of the five countries whose call areas count (K, VE, JA, VK, ZL).
    static bool IsDresk(ContactFields& contact);
    // The contact is in the own call area: a listed area equal to the own one, outside the USA
    // (whose stations may work their own area).
    bool IsOwnCallArea(ContactFields& contact, const QString& area);
    // Recounts m_intercontinental from the current log.
    void DXMult();

    int m_intercontinental = 0;
};
