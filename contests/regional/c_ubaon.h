#pragma once
// The Belgian UBA contests: UBAON, UBASPRING and UBAWINTER. Belgian stations send their
// section, which is the first multiplier; in spring and winter a Belgian station also counts
// foreign countries. In winter a foreign station sends its serial, kept in Sect.

#include "contests/regional/regional_rules_base.h"

class CUBAON : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("UBASECT"); }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    bool IsShowMyCountryStations() override { return true; }
    QString SetSentExch(const QString& text) override { return text; }
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override;
    QString SentExch(Contact&) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString QsoErrorString(Contact& contact) override;
    QString CreateKeysSQLString(Contact&) override { return QStringLiteral(" "); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    int CabrilloFormat() override { return 99; }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    QString DefaultContestExchange(ContestInstance&) override;
    bool IsWorkable(ContactFields& contact) override;
    // Sunday 06:00 UTC of the contest weekend, four hours.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::WeekendStart(date, 1.25); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(4 * 3600); }
    int IsMultPer(int) override;
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    int MultiplierBands() override { return 1002; }

    bool IsUBAON() const { return ContestName() == QLatin1String("UBAON"); }
    bool IsUBASPRING() const { return ContestName() == QLatin1String("UBASPRING"); }
    bool IsUBAWINTER() const { return ContestName() == QLatin1String("UBAWINTER"); }
    static bool IsON(ContactFields& contact);
    bool IsMeON() const;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own section (last word of the sent exchange) when it is a real one, else "???".
    QString OwnSection();
    bool CountsCountries() const;
};
