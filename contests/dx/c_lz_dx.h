#pragma once
// LZ DX contest, CW and SSB in one log: Bulgarian stations send their district, everybody else
// the ITU zone. Districts and zones are one kind of multiplier, kept in Sect and counted once
// per band; a Bulgarian station is worth 10 points to everybody.

#include "contests/dx/rules_kit.h"

class CLZDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("LZDX"); }
    QString ZoneType() override { return QStringLiteral("IARU"); }
    int Nummults() override { return 1; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mlt"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt        Rcv      Zone/District"); }
    QString GenericPrintStringHeader() override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString QsoErrorString(Contact& contact) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    // Saturday 12:00 UTC to Sunday 12:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.5); }
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString GenericPrintString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    static bool IsLZ(const ContactFields& contact);
};
