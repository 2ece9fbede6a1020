#pragma once
// UK DX, in CW, SSB and RTTY: everybody works everybody. Stations in the United Kingdom send
// their area code, all others a serial number. Countries and UK areas count once per band, and
// the score is the points times both counts together. Overseas stations get 5 points for a UK
// contact (Shetland scores by distance like any other country).

#include "contests/dx/rules_kit.h"
#include "logdb/contact.h"

class CUKDX : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("UKDX"); }
    int Nummults() override { return 2; }
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString DefaultContestExchange(ContestInstance&) override { return QString(); }
    QString FrameText(Contact& contact) override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Are"); }
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    QString GenericPrintStringHeader() override;
    QString GenericPrintString(Contact& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 12:00 UTC for one day.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
