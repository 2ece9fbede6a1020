#pragma once
// SP DX (CW and SSB): Polish stations send their province letter and work everybody for
// countries; the others send a serial number and work only Polish stations for provinces.
// SPDX RTTY: everybody works everybody; countries and provinces per band, times continents.

#include "contests/dx/rules_kit.h"

class CSPDx : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("SPProv"); }
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    int CabrilloFormat() override { return 1; }
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int Nummults() override;
    QString ScoreSqlString() override;
    QString ScoreSummaryMultNames() override;
    ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) override;
    QString DefaultContestExchange(ContestInstance&) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    bool IsWorkable(ContactFields& contact) override;
    int ComputePoints(Contact& contact) override;
    int IsMultPer(int multNr) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    QString MultSqlString3(ContactFields& contact) override;
    QString FrameText(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QDateTime StartOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;

    // The text when it is exactly one of the 16 province letters (upper case), else "".
    static QString SPMult(const QString& text);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsSPDXRtty() const { return ContestNameHas(QStringLiteral("RTTY")); }
    bool IsMeSP();
    // The home station, or any station in SPDX RTTY: the exchange box holds a number or a letter.
    bool TypesExchange() { return IsMeSP() || IsSPDXRtty(); }
};
