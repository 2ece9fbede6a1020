#pragma once
// The one object through which contest rules read the logger's state: the own station, the
// current contest and log, Lookup validation, grid tests, fixed-width text, log look-ups and
// the registration of contests. It keeps no state: every member reads the shared objects of
// the moment (gStation, its current contest and log). A member asked where no station,
// contest or log exists fails with ObjectNotSetError, as the rules' caller expects.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "logdb/recordset.h"

class Contact;
class ContactFields;

class ContestPlugInAPI {
public:
    ContestPlugInAPI() = default;
    virtual ~ContestPlugInAPI() = default;

    bool IsUSVE();
    bool IsUS();
    bool IsVE();
    bool IsCommonwealth();
    int ContestPointsPerContact();
    QString ContestSentExch();
    QString ValidateViaLookup(const QString& type, const QString& abbreviation);
    bool IsSameCountry(ContactFields& contact);
    bool IsSameContinent(ContactFields& contact);
    QString MyContinent();
    QString MyCountryPrefix();
    QString ContestName();
    // Whether the current contest's short name holds part.
    bool ContestNameHas(const QString& part);
    QString PowerCategory();
    QString MyCallArea();
    // Registers one contest in table Contest (the name stored upper-cased, at most 10 characters).
    void AddChgContest(const QString& name, const QString& displayName, const QString& cabrilloName,
                       const QString& mode, int dupeType, const QString& multiplier1Name,
                       const QString& multiplier2Name, const QString& multiplier3Name, int period,
                       int pointsPerContact, const QString& cabrilloVersion = QStringLiteral("2.0"));
    // The Log window's GetColumn and LastContact (the window is loaded when it is not).
    QString LogGetColumn(const QString& call, const QString& columnName);
    QString MyCall();
    int IARUZone();
    int CQZone();
    QString SubType();
    bool MyStateContest();
    QString MyZone();
    QString ContestSubType();
    QString ARRLSection();
    QString MyState();
    // The own locator of the station data. While the rules handle a contact (HandlingContact
    // in force: its points, multipliers, boxes and Cabrillo line) and the station data hold
    // none, the square the log sends: the position the contest's distances are reckoned from.
    QString MyGridSquare();
    class HandlingContact {
    public:
        HandlingContact() { ++s_depth; }
        ~HandlingContact() { --s_depth; }
        HandlingContact(const HandlingContact&) = delete;
        HandlingContact& operator=(const HandlingContact&) = delete;
        static bool InForce() { return s_depth > 0; }

    private:
        static inline int s_depth = 0;
    };
    QString Mode();
    QString ContestPower();
    QString ModeCategory();
    // The grid is upper-cased in place.
    bool IsValidGrid(QString& grid, int length);
    QString GridErrorString(const QString& grid, int length);
    // The text cut or blank-padded to width, then one blank.
    static QString StrPad(const QString& text, int width);
    // A call blank-padded to width, then one blank. A longer call is written whole and moves
    // the rest of the line right: a cut call names another station, and the sponsor finds
    // no such contact in either log.
    static QString CallPad(const QString& call, int width);
    // The text right-aligned in width characters (its last width characters when longer).
    static QString StrPadRightJustify(const QString& text, int width);
    std::shared_ptr<Contact> FocusContact();
    std::shared_ptr<Contact> LastContact();
    QString OperatorCategory();
    bool IsMultiOp();
    bool IsMultiMulti();
    bool IsMultiTwo();
    bool IsMultiOne();
    bool IsMultiOneOrTwo();
    bool IsSingleOp();
    bool IsRoverMode();
    QString VEBasePrefix(const QString& prefix);
    QString ContestOperatorCategory();
    // "" when there is no network manager.
    QString MyStationNr();
    int Run1Run2Val();
    QString GetQSOElement(const QString& call, const QString& element, DBInterface::Recordset& rs);
};

// Where the entry window plugs in its Run option. Until it does: Run 1.
namespace ContestPlugInHooks {
// 2 when the entry window's Run 2 option is on, else 1.
inline std::function<int()> gRun1Run2Val;
}  // namespace ContestPlugInHooks
