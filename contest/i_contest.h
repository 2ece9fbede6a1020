#pragma once
// The one interface through which the logger asks a contest's rules everything that differs
// between contests. The factory creates a rules object from a contest name and hands it out
// as an IContest; the current Contest holds it. Members are declared in their slot order.
//
// SQL fragments returned by the rules are SQLite SQL over the log tables. Any value that
// comes from a contact, a spot or typed text enters a fragment only through SqlText(value).
// Dates are UTC QDateTime; scores are whole numbers carried in a double.

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class ContactFields;
class Contact;
class ContestInstance;
class ContestPlugInAPI;
class LogItems;
class QLineEdit;

using ScoreValue = double;

// An entry category a contest asks for, as the log dialog offers it.
struct EntryCategory {
    QString list;       // the dialog's list: "OperatorCategory", "TransmitterCategory", "StationCategory" ...
    QString value;      // the category a new log of the contest starts with
    bool only = false;  // the list offers nothing else: the rules refuse every other value
};

class IContest {
public:
    virtual ~IContest() = default;

    virtual std::shared_ptr<ContestPlugInAPI> LoggerAPI() const = 0;
    virtual void SetLoggerAPI(std::shared_ptr<ContestPlugInAPI> api) = 0;
    virtual void Initialize(std::shared_ptr<ContestPlugInAPI> api) = 0;
    virtual QString MultWindowType() const = 0;
    virtual bool IsShowMyCountryStations() = 0;
    virtual bool IsShowWARCBands() = 0;
    virtual int ComputePoints(Contact& contact) = 0;
    virtual QString ZoneType() = 0;
    virtual QString SetSentExch(const QString& text) = 0;
    virtual void SetRcvdExch(const QString& text, Contact& contact) = 0;
    virtual QString MultSqlString(ContactFields& contact) = 0;
    virtual QString DupeSqlString(ContactFields& contact) = 0;
    virtual int Nummults() = 0;
    virtual QString SentExch(Contact& contact) = 0;
    virtual QString RcvdExch(Contact& contact) = 0;
    virtual QString SectionADIFName() = 0;
    virtual bool IsCQZoneMultContest() = 0;
    virtual QString QsoErrorString(Contact& contact) = 0;
    virtual QString CreateKeysSQLString(Contact& contact) = 0;
    virtual void LogInfo(LogItems& items) = 0;
    virtual void EntryWindowInfo(LogItems& items) = 0;
    virtual QString FrameText(Contact& contact) = 0;
    virtual void Exchange1Changed(Contact& contact, QLineEdit* exchangeField) = 0;
    virtual void NameChanged(Contact& contact, QLineEdit* nameField) = 0;
    virtual void SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit* sectionField,
                              QLineEdit* zoneField, QLineEdit* gridField) = 0;
    virtual void UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) = 0;
    virtual void GenericLogInfo(LogItems& items) = 0;
    virtual QString Version() = 0;
    virtual QString SpotInfo(Contact& contact) = 0;
    virtual int CabrilloFormat() = 0;
    virtual QString DefaultContestExchange(ContestInstance& log) = 0;
    virtual bool IsWorkable(ContactFields& contact) = 0;
    virtual QString SpecialInstructions() = 0;
    virtual QDateTime StartOfContest(const QDateTime& date) = 0;
    virtual QDateTime EndOfContest(const QDateTime& date) = 0;
    virtual int IsMultPer(int multNr) = 0;
    virtual int MinimumOffTime() = 0;
    virtual bool UsesWAECountries() = 0;
    virtual QString MultSqlString2(ContactFields& contact) = 0;
    virtual QString MultSqlString3(ContactFields& contact) = 0;
    virtual QString SetSentTimeForContact(Contact& contact) = 0;
    virtual ScoreValue ComputeScore(int points, int mult1, int mult2, int mult3) = 0;
    virtual QString ScoreSqlString() = 0;
    virtual QString ScoreSummaryMultNames() = 0;
    virtual QString CabrilloString(Contact& contact) = 0;
    virtual QString GenericPrintString(Contact& contact) = 0;
    virtual bool IsQsoNumbersByBand() = 0;
    virtual QString GenericPrintStringHeader() = 0;
    virtual int MultiplierBands() = 0;
    virtual void CallsignChanged(Contact& contact) = 0;
    virtual QString DigitalModeSqlString(ContactFields& contact) = 0;
    // The log of this contest was just created or opened and is the current one; the rules
    // may check what the operator entered for it once, here, rather than while judging contacts.
    virtual void LogOpened(ContestInstance&) {}
    // The entry categories the log's contest asks for (none: the dialog's defaults, every
    // list whole).
    virtual std::vector<EntryCategory> EntryCategories(ContestInstance&) { return {}; }
};
