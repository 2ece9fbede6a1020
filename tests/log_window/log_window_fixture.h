#pragma once
// A Log window over a real log database: a current contest whose column list the test
// chooses, a current log (number 1) and a second log (number 2) whose rows must never show.

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>

#include "core/globals.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "entry/globals.h"
#include "windows/log_window.h"
#include "logdb/logged_calls.h"
#include "platform/ini_file.h"
#include "tests/logdb/contact_log_fixture.h"

namespace LogWindowTest {

// Rules with a column list.
class ColumnRules : public ContactTest::TestRules {
public:
    QVector<QPair<int, int>> columns = {{0, 1100}, {1, 800}, {2, 700},  {6, 400},
                                        {7, 400},  {11, 800}, {19, 500}, {20, 500}};
    void LogInfo(LogItems& items) override {
        for (const auto& [code, width] : columns) items.Add(code, width);
    }
};

// The entry windows as the Log window reaches them: what it asks for and hands over is noted.
class EntryWindowsSeen : public ToolWindowServices {
public:
    int HandleKey(int keyCode, int shift) override {
        (void)shift;
        calls << "entry " + QString::number(keyCode, 16);
        return keyCode;
    }
    void RefocusEntryWindow() override { calls << "refocus"; }
    void ShowHelpPage(int) override {}
    void QuickEdit(bool activeWindow) override { calls << (activeWindow ? "quick active" : "quick"); }
    QString CallFrameCall() const override { return frameCall; }
    QString CallSignText() const override { return callField; }
    void SetProspectiveCall(const QString& call) override { proposed << call; }

    QStringList calls;
    QStringList proposed;
    QString frameCall;
    QString callField;
};

class LogWindowFixture : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        gIniFilePath = DataFile(QStringLiteral("Tovo Logger.ini"));
        columnRules = std::make_shared<ColumnRules>();
        contest->Setcontestobj(columnRules);
        contest->SetDisplayName(QStringLiteral("Test Contest"));
        hasScore = false;
        gToolWindowServices = &entryWindows;
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        gToolWindowServices = nullptr;
        gIsDeveloperMode = false;
        gMultiOpMode = false;
        gQTCState = QStringLiteral("QSO");
        gIniFilePath.clear();
        ContactLogTest::TearDown();
    }

    // A row written straight into the log (no event); a row of the current log also goes into
    // the list of logged calls, as logging does.
    void Row(const QString& ts, const QString& call, int contestNr = 1, const QString& name = {},
             const QString& grid = {}, const QString& exchange1 = {}, int mult = 0) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, ContestNR, Name, GridSquare, Exchange1, "
                                   "IsMultiplier1, Points) values (?, ?, 14025, 14, ?, ?, ?, ?, ?, 1)"),
                    {ts, call, contestNr, name.isEmpty() ? QVariant() : name,
                     grid.isEmpty() ? QVariant() : grid, exchange1.isEmpty() ? QVariant() : exchange1, mult});
        if (contestNr == 1) DBInterface::AddLoggedCall(call);
    }

    LogWindow::Log* Open() {
        window = LogWindow::Instance();
        window->resize(600, 400);
        return window;
    }

    static QString Cell(QTableView* grid, int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }
    static QStringList ColumnTexts(QTableView* grid, int column) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << Cell(grid, r, column);
        return out;
    }
    // The visible headings of a grid, in order.
    static QStringList Headings(QTableView* grid) {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) out << grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    static QList<int> SelectedRows(QTableView* grid) {
        QList<int> rows;
        for (const QModelIndex& i : grid->selectionModel()->selectedRows()) rows << i.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QString Ini(const QString& key) const {
        return Platform::IniFile(gIniFilePath).Read(QStringLiteral("Log"), key, QStringLiteral("<none>"));
    }

    std::shared_ptr<ColumnRules> columnRules;
    LogWindow::Log* window = nullptr;
    EntryWindowsSeen entryWindows;
};

}  // namespace LogWindowTest
