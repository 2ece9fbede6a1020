#pragma once
// PACC, CW and SSB together: Dutch stations work everybody and send their province; all others
// work only Dutch stations and send a serial number. One point a contact. Dutch stations count
// countries, and the call areas of nine large countries; the others count the provinces; each
// once per band.

#include "contests/dx/rules_kit.h"

class CPacc : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Provincie"); }
    int Nummults() override { return 1; }
    int ComputePoints(Contact& contact) override;
    QString SectionADIFName() override { return QStringLiteral("SECT"); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Cty"); }
    int CabrilloFormat() override { return 99; }
    QString GenericPrintStringHeader() override {
        return QStringLiteral("Date     Time   Freq  Mode  MyCall       RST  Snt   Call            RST   Rcv  Mult  Pts");
    }
    QString RcvdExch(Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    QString SentExch(Contact& contact) override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QString FrameText(Contact& contact) override;
    bool IsWorkable(ContactFields& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    QString QsoErrorString(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    // Saturday 12:00 UTC for 24 hours.
    QDateTime StartOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    QString CabrilloString(Contact& contact) override;
    QString GenericPrintString(Contact& contact) override;

    // The prefix of the station's country is one of the G group (G, GD, GI, GJ, GM, GM/s, GW).
    static bool IsGCountry(const ContactFields& contact);

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The own country is the Netherlands.
    bool IsMePA();
};
