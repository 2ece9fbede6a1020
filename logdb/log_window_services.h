#pragma once
// What the log's own procedures, the contest rules and the reports ask of the Log window, which
// is built above them. The window names itself here while it is loaded; not loaded is a normal
// state of the program, so each caller says what it does then.

#include <QString>
#include <QStringList>
#include <memory>

#include "logdb/recordset.h"

class Contact;

class LogWindowServices {
public:
    virtual ~LogWindowServices() = default;
    // The log grid's current row is its last one.
    virtual bool PositionedOnLast() const = 0;
    // The log grid runs its query again.
    virtual void RefreshLogTable() = 0;
    // The log grid goes back to time order when the operator sorted it otherwise.
    virtual void ForceTS() = 0;
    // A copy of the log grid's rows, at its first row.
    virtual DBInterface::Recordset LogRecordset() const = 0;
    // The latest non-empty value of that field among the partial-match grid's rows of the call.
    virtual QString GetColumn(const QString& call, const QString& fieldName) = 0;
    // The latest contact of the log (time order); an empty contact for an empty log.
    virtual std::shared_ptr<Contact> LastContact() = 0;
    // The calls of the partial-match grid, top to bottom.
    virtual QStringList DupeTableCalls() const = 0;
};

// The Log window while it is loaded; nullptr otherwise.
inline LogWindowServices* gLogWindowServices = nullptr;

// The Log window's services, loading the window (window name "Log") when it is not loaded,
// as the contest rules' look-ups into the log do. Throws ObjectNotSetError when no such window
// can be loaded.
LogWindowServices& LoadedLogWindow();
