#pragma once
// Nalvo Cup, CW: every station sends its ITU zone, kept in Sect. Points by country, continent
// and band; the zones per band are the multipliers, and the sponsor's special-event stations
// a second kind, each once per band. The special calls are the operator's list in the data
// folder (kNalvoSpecialCallsFile), grouped by the country prefix they count under.

#include "contests/dx/rules_kit.h"

class CNALVOCUP : public DxRulesBase {
public:
    // The file of the special-event calls, in the data folder.
    static const QString kNalvoSpecialCallsFile;

    int ComputePoints(Contact& contact) override;
    QString ZoneType() override { return QStringLiteral("IARU"); }
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    int Nummults() override { return 2; }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("ITUZ"); }
    QString QsoErrorString(Contact& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;
    QString FrameText(Contact&) override { return QStringLiteral("Snt        Rcv      Zone"); }
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int CabrilloFormat() override { return 99; }
    QString DefaultContestExchange(ContestInstance& log) override;
    int MinimumOffTime() override { return 60; }
    // Saturday 21:00 UTC to Sunday 21:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override { return DxRules::WeekendStart(date, 0.875); }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Zn,Mlt"); }
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    QString GenericPrintString(Contact& contact) override;

    // The special-event calls of the file, by the country prefix the rules name their group
    // with (RA, RA9, UN, ER, YO); read again when the file changes.
    static QMap<QString, QStringList> SpecialCalls();

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
