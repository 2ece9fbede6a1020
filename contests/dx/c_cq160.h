#pragma once
// The contests in which stations of the USA and Canada send their state or province and every
// state, province and other country counts once: CQ 160 m (CW, SSB; 160 m only, the rest of
// the world sends its CQ zone) and LOTW (CW, SSB, RTTY; the rest of the world sends its
// country prefix). Both score by continent and country alike and read a spot's state from the
// first word of its comment.

#include "contests/dx/rules_kit.h"

// What the two classes share: the points, the USA-or-Canada test and the spot's state.
class StateSpotRulesBase : public DxRulesBase {
public:
    // A maritime mobile 5; another continent 10; the own country 2; the own continent 5.
    int ComputePoints(Contact& contact) override;
    bool UsesWAECountries() override { return true; }
    int IsMultPer(int) override { return 4; }
    int CabrilloFormat() override { return 1; }
    QString MultWindowType() const override { return QStringLiteral("48SDC14P"); }
    QString SectionADIFName() override { return QStringLiteral("STATE"); }
    QString SentExch(Contact&) override;
    // Countries other than the USA and Canada; never a maritime mobile.
    QString MultSqlString2(ContactFields& object) override;

protected:
    // The station's country prefix is K or VE.
    static bool IsUSVE(const ContactFields& station);
    // The state or province a spot announces by the first word of its comment: apostrophes
    // in the comment become blanks (kept in the spot) and the word, upper-cased, is looked up
    // in the contest's state and province list. The list's key, "" when it holds no such word.
    static QString StateFromSpotComment(ContactFields& spot);
};

class CCQ160 : public StateSpotRulesBase {
public:
    int Nummults() override { return 2; }
    int MultiplierBands() override;
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("StP,DXC"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    Exch"); }
    QString DefaultContestExchange(ContestInstance& log) override;
    QDateTime StartOfContest(const QDateTime& date) override;
    QDateTime EndOfContest(const QDateTime& date) override { return StartOfContest(date).addDays(2); }
    bool IsWorkable(ContactFields& contact) override;
    // A contact off 160 m is logged but scores nothing and counts no multiplier.
    int ComputePoints(Contact& contact) override;
    QString MultSqlString2(ContactFields& object) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QString MultSqlString(ContactFields& object) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};

class CLotW : public StateSpotRulesBase {
public:
    int Nummults() override { return 2; }
    QString ScoreSqlString() override { return QStringLiteral("(m1 + m2) * TotalPoints as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("StP,Dxc"); }
    QString FrameText(Contact&) override { return QStringLiteral("Snt    Rcv    Exch"); }
    QString DefaultContestExchange(ContestInstance& log) override;
    QString RcvdExch(Contact& contact) override;
    void SetRcvdExch(const QString& text, Contact& contact) override;
    void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) override;
    void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) override;
    void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                      QLineEdit* zoneField, QLineEdit* gridField) override;
    QString QsoErrorString(Contact& contact) override;
    QString MultSqlString(ContactFields& object) override;
    void LogInfo(LogItems& items) override;
    void EntryWindowInfo(LogItems& items) override;

protected:
    void RegisterContests(ContestPlugInAPI& api) override;
};
