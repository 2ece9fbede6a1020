#pragma once
// The Log window as the log, the rules and the reports see it: while it lives it is the loaded
// window (gLogWindowServices); it counts what it is asked to do and answers from its fields.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "logdb/contact.h"
#include "logdb/log_window_services.h"

namespace TestSupport {

class FakeLogWindow : public LogWindowServices {
public:
    FakeLogWindow() : m_previous(gLogWindowServices) { gLogWindowServices = this; }
    ~FakeLogWindow() override {
        if (gLogWindowServices == this) gLogWindowServices = m_previous;
    }
    FakeLogWindow(const FakeLogWindow&) = delete;
    FakeLogWindow& operator=(const FakeLogWindow&) = delete;

    bool positionedOnLast = false;
    int refreshes = 0;
    int forcedTS = 0;
    QStringList dupeTableCalls;
    // The partial-match grid's latest value of a field; unset: none.
    std::function<QString(const QString& call, const QString& fieldName)> column;

    bool PositionedOnLast() const override { return positionedOnLast; }
    void RefreshLogTable() override { ++refreshes; }
    void ForceTS() override { ++forcedTS; }
    DBInterface::Recordset LogRecordset() const override { return {}; }
    QString GetColumn(const QString& call, const QString& fieldName) override {
        return column ? column(call, fieldName) : QString();
    }
    std::shared_ptr<Contact> LastContact() override { return std::make_shared<Contact>(); }
    QStringList DupeTableCalls() const override { return dupeTableCalls; }

private:
    LogWindowServices* m_previous;
};

}  // namespace TestSupport
