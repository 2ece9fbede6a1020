#pragma once
// ARRL 160-metre contest (CW): stations of the ARRL area (the USA, Canada and the US
// possessions) send their ARRL section, mobiles at sea or in the air their ITU region, the
// rest of the world only a report and works only the ARRL area. Sections count for everybody,
// countries for the ARRL area's operators; each once in the contest.

#include "contests/dx/rules_kit.h"

class CArrl160 : public DxRulesBase {
public:
    QString MultWindowType() const override { return QStringLiteral("Section"); }
    int Nummults() override { return 1; }
    int IsMultPer(int) override { return 4; }
    int MultiplierBands() override;
    int CabrilloFormat() override { return 1; }
    QString SectionADIFName() override { return QStringLiteral("ARRL_SECT"); }
    QString ScoreSqlString() override { return QStringLiteral("m1 * TotalPoints as TotalScore"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt        Rcv        Exch"); }
    QString SentExch(Contact&) override;
    QString DefaultContestExchange(ContestInstance& log) override;
    QDateTime StartOfContest(const QDateTime& date) override;
    // 42 hours: Friday 22:00 to Sunday 16:00 UTC.
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addSecs(42 * 3600); }
    bool IsWorkable(ContactFields& contact) override { return contact.Band() < 3.5; }
    int ComputePoints(Contact& contact) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QString MultSqlString(ContactFields& contact) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;

private:
    // The station's country is in the ARRL area.
    static bool IsARRL(const ContactFields& station);
    // The own station's country is in the ARRL area.
    bool IsMeARRL() const;
};
