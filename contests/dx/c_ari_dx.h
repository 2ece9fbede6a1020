#pragma once
// ARI DX, all modes: Italian stations work only stations abroad and send their province; all
// others work everybody and send a serial number. Countries (Italy and Sardinia never) and, for
// stations abroad, the Italian provinces, each once per band. A station may be worked once per
// band and per exact mode, so USB and LSB are two contacts.

#include "contests/dx/rules_kit.h"

class CARIDx : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("ARI"); }
    bool IsShowMyCountryStations() override { return false; }
    int Nummults() override { return 2; }
    QString SectionADIFName() override { return QStringLiteral("ARI_PROV"); }
    int CabrilloFormat() override { return 99; }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("DXC,Pro"); }
    QString DefaultContestExchange(ContestInstance&) override;
    QString GenericPrintString(Contact&) override { return QString(); }
    QString FrameText(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    QString DupeSqlString(ContactFields& contact) override;
    int ComputePoints(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    // Saturday 12:00 UTC to Sunday 11:59 UTC.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IamITA();
    static bool IsItalian(const ContactFields& contact);
};
