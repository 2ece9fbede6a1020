#pragma once
// REF, CW and SSB: stations of France and its overseas entities (REF stations) work everybody
// and send their department; all others work only REF stations and send a serial number. REF
// stations count departments and countries, the others departments; each once per band.

#include "contests/dx/rules_kit.h"

class CREF : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("REF"); }
    QString SectionADIFName() override { return QStringLiteral("SECTION"); }
    int CabrilloFormat() override { return 1; }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    int Nummults() override;
    QString ScoreSummaryMultNames() override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QString FrameText(Contact& contact) override;
    QString SentExch(Contact& contact) override;
    bool IsWorkable(ContactFields& contact) override;
    QString GenericPrintStringHeader() override;
    int ComputePoints(Contact& contact) override;
    void EntryWindowInfo(LogItems& items) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    QString MultSqlString2(ContactFields& contact) override;
    // Saturday 06:00 UTC to Sunday 18:00 UTC.
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override;
    void LogInfo(LogItems& items) override;
    QString GenericPrintString(Contact& contact) override;

    // A REF station by its country prefix and call: one of the 29, or Antarctica with an F call.
    static bool IsREFStation(const QString& countryPrefix, const QString& call);
    // The Lookup list of the society's own station calls (they send department 00); the
    // operator imports it, the program ships none.
    static inline const QString kSocietyStationList = QStringLiteral("REFHQ");

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    bool IsMeREF();
    static bool IsREF(const ContactFields& contact);
};
