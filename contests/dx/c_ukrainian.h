#pragma once
// Ukrainian DX, mixed CW and SSB, and its digital edition (UKRAINDIGI, UKRAINRTTY): stations
// in Ukraine send their oblast, all others a serial number. Countries of the WAE list and,
// for stations outside Ukraine, the oblasts are the multipliers. The editions are told apart
// by the contest's name on every call.

#include "contests/dx/rules_kit.h"

class CUkrainian : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("UKRAINIAN"); }
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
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
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 1; }
    QString DefaultContestExchange(ContestInstance& log) override;
    bool UsesWAECountries() override { return true; }
    int IsMultPer(int multNr) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2)* TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("WAE,Obl"); }

    // The oblast a Ukrainian call names by its prefix ("" when the call names none or is no
    // plain home call: IsPlainHomeCall).
    static QString OblastFromCall(const QString& call);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeUkrainian() const;
    static bool ISUKRAINIAN(const ContactFields& contact);
    // The digital edition whose name ends in "DIGI": per band and mode, the mode checked.
    bool IsDigi() const { return ContestName().endsWith(QLatin1String("DIGI")); }
    bool IsDxEdition() const { return ContestName().endsWith(QLatin1String("DX")); }
};
