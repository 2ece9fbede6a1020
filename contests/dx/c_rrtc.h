#pragma once
// RRTC and RRTCT: a report and the ITU zone or a three-letter identifier, kept in Sect; no
// contest on 160 and 80 m. RRTC scores by zone and continent with the zone or identifier as
// multiplier; RRTCT scores a point a contact, counts zones and countries, and asks for a
// multi-operator, one-transmitter, portable entry. Told apart by the contest's name.

#include "contests/dx/rules_kit.h"

class CRRTC : public DxRulesBase {
public:
    QString MultWindowType() const override;
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("IARU"); }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    int Nummults() override { return IsRrtct() ? 2 : 1; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    // RRTCT is for teams: several operators, one transmitter, a portable station. A new log
    // starts so; another entry is told at the export what RRTCT asks for.
    std::vector<EntryCategory> EntryCategories(ContestInstance& log) override;
    QString SpecialInstructions() override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsRrtct() const { return ContestName() == QLatin1String("RRTCT"); }
};
