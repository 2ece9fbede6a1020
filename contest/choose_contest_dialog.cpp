/*
 * Shows the logs of one database file in a grid, with the contact count of the selected log, and
 * hands back the number of the log that was accepted. The file is read through the connection of
 * the open log database, attached for one query at a time. Showing the dialog fills the grid, and
 * each change of row asks for a new count. A grid row finds its log number by position in a
 * parallel list, so both must be filled in the same order and the grid must not be sorted
 * afterwards.
 */
#include "contest/choose_contest_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "contest/contest.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/window_persistence.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"

namespace {

// The other database file is attached under this alias for the length of one query; its path
// is a bound value of the ATTACH statement.
const QString kAlias = QStringLiteral("chosendb");

DBInterface::Database& LogDb() {
    // Even to list another file a log must be open, because the file is attached to that log's
    // connection.
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// The callable must return a value, and that value is used after the file is detached, so it must
// not still need the attached tables. The attach stands outside the try: when it fails, there is
// nothing to detach.
template <class Work>
auto WithAttached(const QString& path, Work&& work) {
    DBInterface::Database& db = LogDb();
    db.Attach(path, kAlias);
    try {
        auto result = work(db);
        db.Detach(kAlias);
        return result;
    } catch (...) {
        // An error from this detach is dropped so that the rethrow below still reports the first
        // failure.
        try {
            db.Detach(kAlias);
        } catch (...) {
        }
        throw;
    }
}

}  // namespace

ChooseContest::ChooseContest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChooseContest"));
    setWindowTitle(QStringLiteral("Select Contest"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* top = new QVBoxLayout(this);
    ContestGrid = new QTableWidget(0, 3, this);
    ContestGrid->setObjectName(QStringLiteral("ContestGrid"));
    ContestGrid->setHorizontalHeaderLabels({QStringLiteral("Contest"), QStringLiteral("Start Date"),
                                            QStringLiteral("ContestNR")});
    ContestGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ContestGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ContestGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ContestGrid->verticalHeader()->hide();
    top->addWidget(ContestGrid);
    NumberOfContacts = new QLabel(this);
    NumberOfContacts->setObjectName(QStringLiteral("NumberOfContacts"));
    top->addWidget(NumberOfContacts);
    auto* buttons = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Moving between columns of one row asks for no new count, nor do the cell changes made while
    // the grid is being filled.
    connect(ContestGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (!m_filling && row >= 0 && row != previous) ContestGrid_RowColChange();
    });

    dbname = DBInterface::gDatabaseName;
    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);
}

ChooseContest::~ChooseContest() = default;

void ChooseContest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, such as a restore after minimizing;
    // refilling then would lose the operator's selection.
    if (!event->spontaneous()) Form_Activate();
}

void ChooseContest::Form_Activate() {
    CommonWithVemb::Guard(this, "Form_Activate", [&] {
        DBInterface::Recordset rs = WithAttached(dbname, [](DBInterface::Database& db) {
            return db.OpenRecordset(QStringLiteral("SELECT * FROM ") + kAlias +
                                        QStringLiteral(".ContestInstance order by ContestName asc, StartDate desc "),
                                    DBInterface::RecordsetKind::Snapshot);
        });
        m_filling = true;
        m_contestNrs.clear();
        ContestGrid->setRowCount(rs.RecordCount());
        const auto contest = gStation ? gStation->CurrentContest() : nullptr;
        const QString current = contest ? contest->name() : QString();
        // With five rows and the first match in row 3, row 3 is selected; without a match row 0
        // is. An empty list gives -1, so no cell is made current.
        int selected = rs.RecordCount() > 0 ? 0 : -1;
        int match = -1;
        int row = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++row) {
            const QString name = rs.Field(QStringLiteral("ContestName")).toString();
            const QDateTime start = DBInterface::SqlToDateTime(rs.Field(QStringLiteral("StartDate")));
            const int nr = rs.Field(QStringLiteral("ContestNR")).toInt();
            ContestGrid->setItem(row, 0, new QTableWidgetItem(name));
            ContestGrid->setItem(row, 1, new QTableWidgetItem(start.toString(QStringLiteral("yyyy-MM-dd"))));
            ContestGrid->setItem(row, 2, new QTableWidgetItem(QString::number(nr)));
            m_contestNrs << nr;
            // The query sorts equal names by start date, latest first, so keeping the first match
            // picks the contest's latest log.
            if (match < 0 && QString::compare(name, current, Qt::CaseInsensitive) == 0) match = row;
        }
        if (match >= 0) selected = match;
        if (selected >= 0) ContestGrid->setCurrentCell(selected, 0);
        m_filling = false;
        // Called directly because the grid's own signal was ignored during the fill.
        ContestGrid_RowColChange();
    });
}

std::optional<int> ChooseContest::CurrentContestNr() const {
    const int row = ContestGrid->currentRow();
    if (row < 0 || row >= m_contestNrs.size()) return std::nullopt;
    return m_contestNrs[row];
}

void ChooseContest::ContestGrid_RowColChange() {
    // Reset first, so that no selected row or a failed query does not leave the previous log's
    // count standing.
    NumberOfContacts->setText(QStringLiteral("0"));
    CommonWithVemb::Guard(this, "ContestGrid_RowColChange", [&] {
        const auto nr = CurrentContestNr();
        if (!nr) return;
        const int count = WithAttached(dbname, [&](DBInterface::Database& db) {
            return db.Scalar(QStringLiteral("select count(*) from ") + kAlias + QStringLiteral(".ZUZOR where ContestNr = ?"),
                             {*nr})
                .toInt();
        });
        if (count > 0) NumberOfContacts->setText(QString::number(count));
    });
}

void ChooseContest::cmdOk_Click() {
    // The station is told before the dialog closes. With an empty list OK still accepts, but no
    // number is reported.
    const auto nr = CurrentContestNr();
    if (nr && gStation) gStation->SelectedContestNr(*nr);
    accept();
}

void ChooseContest::cmdCancel_Click() { reject(); }

void ChooseContest::done(int result) {
    // OK, Cancel and closing the window all end here; the placement is stored once, before the
    // dialog is hidden.
    if (!m_saved) {
        m_saved = true;
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowSize(this);
    }
    QDialog::done(result);
}

namespace DialogCommands {

std::optional<int> ChooseContest(const QString& dbname, QWidget* parent) {
    gSuspendRadioTimeout = true;
    ::ChooseContest dialog(parent);
    // Replaces the constructor's default, the open log's file, and must come before exec, which
    // shows the dialog and reads the list.
    dialog.dbname = dbname;
    std::optional<int> chosen;
    // Runs only on acceptance, so a cancelled dialog returns no number.
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [&] { chosen = dialog.CurrentContestNr(); });
    dialog.exec();
    return chosen;
}

}  // namespace DialogCommands
