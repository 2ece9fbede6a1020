#pragma once
// The Spanish CW contest CNCW, between Spanish stations: the exchange is the province, the
// provinces are the first multiplier and the call districts EA1 to EA9 the second; the own
// province and the own district count as neither. A mobile station scores but is no
// multiplier.

#include "contests/regional/regional_rules_base.h"

class CCNCW : public RegionalRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("CNCW"); }
    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("CQ"); }
    bool IsShowMyCountryStations() override { return true; }
    QString SetSentExch(const QString& text) override { return text; }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    // The district of the province (written into Exchange1) once, the own district never.
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields&) override { return RulesKit::kExit; }
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    Exch"); }
    // The province a Spanish station sent before comes back into an empty box.
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 1; }
    QString CabrilloString(Contact&) override { return QString(); }
    bool IsWorkable(ContactFields& contact) override { return IsEA(contact); }
    // Saturday 16:00 UTC (a few milliseconds before, as the contest's clock has it), one day.
    QDateTime StartOfContest(const QDateTime& date) override { return RulesKit::FridayBefore(date, 1.6666666); }
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(1); }
    int IsMultPer(int) override { return 1; }
    int MinimumOffTime() override { return 30; }
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Pro,Dis"); }
    int MultiplierBands() override { return 1000; }

    // The contact's country prefix begins with EA (Spain and its islands and cities).
    static bool IsEA(ContactFields& contact);
    // The call district of a province ("M" is in EA4); "" for any other text.
    static QString District(const QString& province);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
