/*
 * Lets the operator edit one list of the Lookup table in a grid of two columns, writing a row when
 * it is left and not when the window closes. The model keeps the rows in memory with their record
 * numbers and a changed mark: setData alters memory, SaveRow writes to the database. Moving to
 * another row saves the one left, while Ok, import, export and closing save the current one, with
 * a cell still being typed in. The type, subtype and headings must be set before the window is
 * shown, because the first show loads the list. Closing also clears the remembered exchange
 * lookups, so that they do not outlive an edit.
 */
#include "logdb/edit_lookup_table.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include "core/ansi_text.h"
#include "core/band_plan.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/window_persistence.h"
#include "logdb/database.h"
#include "logdb/exchange_lookups.h"
#include "logdb/globals.h"
#include "logdb/section_lists.h"
#include "platform/data_folder.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"

namespace LookupEditor {

namespace {

// Key codes in the form KeyStrokeFromEvent gives them, for the window's eventFilter.
constexpr int kScrollLockKey = 145;
constexpr int kDeleteKey = 46;

// Throws when no log is open, so its callers use the reference without a test of their own.
DBInterface::Database& LogDb() {
    if (!DBInterface::gLogDatabase) throw DatabaseError(QStringLiteral("No log database is open."));
    return *DBInterface::gLogDatabase;
}

// One space stands for an empty text, so that a row filled this way has something in both columns.
QString BlankIfEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

}  // namespace

QString CleanAbbreviation(const QString& text) {
    // Leading spaces go before the cut and so do not use up the 30 characters: two spaces and 31
    // letters leave the first 30 letters.
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ') ++first;
    return SharedCode::StripControlChars(text.mid(first).left(30), false);
}

// Unlike the abbreviation, the key keeps its leading spaces.
QString CleanKey(const QString& text) { return SharedCode::StripControlChars(text.left(255), false); }

// ================================================================ the rows

LookupTableModel::LookupTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void LookupTableModel::Load(const QString& type, const QString& subType) {
    // Replaces the rows in memory by those of the table, so edits not yet saved are lost. An empty
    // type leaves the list empty.
    beginResetModel();
    m_type = type;
    m_subType = subType;
    m_rows.clear();
    if (!type.isEmpty()) {
        QSqlQuery q(LogDb().Connection());
        q.setForwardOnly(true);
        // A list with a subtype is sorted by key and then abbreviation; one without is in the
        // order of its record numbers. Without a subtype the query does not test that column, so
        // rows that have one are listed too.
        const bool grouped = !subType.isEmpty();
        q.prepare(grouped ? QStringLiteral("select AutoNR, Abbreviation, Key from Lookup where Type = ? and SubType = ? "
                                           "order by Key, Abbreviation")
                          : QStringLiteral("select AutoNR, Abbreviation, Key from Lookup where Type = ? order by AutoNR"));
        q.addBindValue(type);
        if (grouped) q.addBindValue(subType);
        if (!q.exec()) {
            // The reset must be ended before the throw, or the attached view would be left in the
            // middle of it. The list is empty then.
            endResetModel();
            throw DatabaseError(q.lastError().text());
        }
        while (q.next())
            m_rows.push_back({q.value(0).toLongLong(), TovoLoggerCommon::NullToEmpty(q.value(1)),
                              TovoLoggerCommon::NullToEmpty(q.value(2)), false});
    }
    endResetModel();
}

void LookupTableModel::SetHeadings(const QString& abbreviation, const QString& key) {
    m_abbreviationHeading = abbreviation;
    m_keyHeading = key;
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

int LookupTableModel::StoredRowCount() const {
    // A row that was typed but not inserted yet has record number 0 and is not counted.
    int n = 0;
    for (const Row& r : m_rows)
        if (r.autoNr != 0) ++n;
    return n;
}

void LookupTableModel::SaveRow(int row, bool blankFill) {
    // A number that IsRealRow turns down is passed over, so the callers hand on whatever row they
    // have.
    if (!IsRealRow(row)) return;
    Row& r = m_rows[size_t(row)];
    // Record number 0 means that the table does not hold the row yet: it is inserted, where others
    // are updated.
    const bool adding = r.autoNr == 0;
    if (r.changed) {
        r.abbreviation = CleanAbbreviation(r.abbreviation);
        r.key = CleanKey(r.key);
    }
    // A new row gets its blanks in any case, a stored one when the caller asks. Filling in a blank
    // counts as a change, so a stored row with an empty column is written even if the operator did
    // not touch it.
    if (blankFill || adding) {
        const QString abbreviation = BlankIfEmpty(r.abbreviation);
        const QString key = BlankIfEmpty(r.key);
        if (abbreviation != r.abbreviation || key != r.key) r.changed = true;
        r.abbreviation = abbreviation;
        r.key = key;
    }
    // Passing through a row without editing it costs no write.
    if (!r.changed) return;
    DBInterface::Database& db = LogDb();
    // The rows the operator touches belong to the list.
    if (adding) {
        // A list without a subtype stores null in that column and not an empty text.
        db.ExecuteStrict(QStringLiteral("insert into Lookup (Type, Abbreviation, Key, SubType) values (?, ?, ?, ?)"),
                         {m_type, r.abbreviation, r.key, m_subType.isEmpty() ? QVariant() : QVariant(m_subType)});
        // SQLite keeps this number for the last insert of the connection, so it has to be read
        // before another insert. With it the next save of the row is an update and not a second
        // insert.
        r.autoNr = db.Scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
    } else if (m_subType.isEmpty()) {
        // The SubType column is not mentioned here, so a listed row that has a subtype keeps it.
        db.ExecuteStrict(QStringLiteral("update Lookup set Type = ?, Abbreviation = ?, Key = ? where AutoNR = ?"),
                         {m_type, r.abbreviation, r.key, r.autoNr});
    } else {
        db.ExecuteStrict(
            QStringLiteral("update Lookup set Type = ?, SubType = ?, Abbreviation = ?, Key = ? where AutoNR = ?"),
            {m_type, m_subType, r.abbreviation, r.key, r.autoNr});
    }
    // Not reached when the write throws: the row then keeps its mark and is tried again at the
    // next save.
    r.changed = false;
    // Cleaning and blank filling may have altered either cell, so both are drawn again.
    emit dataChanged(index(row, 0), index(row, 1));
}

void LookupTableModel::DeleteRow(int row) {
    if (!IsRealRow(row)) return;
    // The record goes first: if that throws, the row is still in the grid. A row that was not
    // inserted yet has no record and is just taken out of memory.
    if (m_rows[size_t(row)].autoNr != 0)
        LogDb().ExecuteStrict(QStringLiteral("delete from Lookup where AutoNR = ?"), {m_rows[size_t(row)].autoNr});
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

int LookupTableModel::rowCount(const QModelIndex& parent) const {
    // Without a type there is no list, and not even the row to add is offered.
    if (parent.isValid() || m_type.isEmpty()) return 0;
    // The one extra row is the empty one to add. With 3 rows in memory the count is 4, and row 3
    // is the one to add.
    return int(m_rows.size()) + 1;
}

int LookupTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant LookupTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // The row to add has no entry in m_rows, so it is answered here as empty text.
    if (!IsRealRow(index.row())) return QString();
    const Row& r = m_rows[size_t(index.row())];
    return index.column() == kAbbreviationColumn ? r.abbreviation : r.key;
}

bool LookupTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Takes a cell's text into memory; SaveRow brings it to the database later.
    if (role != Qt::EditRole || !index.isValid() || index.column() > 1) return false;
    const QString text = value.toString();
    int row = index.row();
    if (row == NewRow()) {
        // Opening the row to add and leaving it without typing must not create an empty row.
        if (text.isEmpty()) return false;
        // The row to add becomes this row, and a new one to add appears below it.
        beginInsertRows({}, row + 1, row + 1);
        // With 3 rows in memory, typing into row 3 announces row 4 as inserted: the view has been
        // showing row 3 already, and what is new to it is the next empty row.
        m_rows.push_back({});
        endInsertRows();
    } else if (!IsRealRow(row)) {
        return false;
    }
    Row& r = m_rows[size_t(row)];
    QString& cell = index.column() == kAbbreviationColumn ? r.abbreviation : r.key;
    // The same text in a stored row is no edit and causes no write. A row not stored yet goes on
    // and is marked, since it still has to be inserted.
    if (cell == text && r.autoNr != 0) return true;
    cell = text;
    r.changed = true;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags LookupTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QVariant LookupTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section == kAbbreviationColumn ? m_abbreviationHeading : m_keyHeading;
    // The * beside the row to add is the one the instructions below the grid speak of.
    return section == NewRow() ? QStringLiteral("*") : QString();
}

// ================================================================ the cells

namespace {

// Typed letters as capitals (the state and section lists).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts it whatever it is, so this validator converts but
    // refuses nothing.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

// Makes and fills the grid's cell editors. It takes two things from the window: the list's type,
// which decides whether letters become capitals, and the last mouse press noted by eventFilter,
// which decides where the caret goes.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(EditLookupTable* dialog) : QStyledItemDelegate(dialog), m_dialog(dialog) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // Read for each new editor, because the type is set after the delegate has been made.
            // Case does not matter in it.
            const QString typ = m_dialog->Typ.toUpper();
            if (typ == QLatin1String("STATE") || typ == QLatin1String("SECTION"))
                line->setValidator(new UpperCaseValidator(line));
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        // The press is noted from the viewport's own events, so it is in the same coordinates as
        // the cell's rectangle.
        const QPoint press = m_dialog->m_lastPress;
        const QRect cell = m_dialog->grd_LookupTable->visualRect(index);
        // An edit begun with a key, or one in a cell other than the one pressed, keeps what the
        // base class has set up.
        if (!line || !m_dialog->m_editByClick || !cell.contains(press)) return;
        // A click into the cell puts the caret where the operator clicked, nothing selected
        // (once the view has selected the text of a new editor).
        const int x = press.x() - cell.left();
        // A timer of 0 fires once control is back in the event loop. The editor is also the
        // timer's context, so if it is gone by then the function does not run.
        QTimer::singleShot(0, line, [line, x] {
            line->deselect();
            line->setCursorPosition(line->cursorPositionAt(QPoint(x, line->height() / 2)));
        });
    }

private:
    EditLookupTable* m_dialog;
};

}  // namespace LookupEditor

using LookupEditor::LookupTableModel;

// ================================================================ the window

EditLookupTable::EditLookupTable(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditLookupTable"));
    setMinimumHeight(SharedCode::TwipsToPixels(1600));
    resize(700, 400);

    menuBar = new QMenuBar(this);
    mnu_File = menuBar->addMenu(QStringLiteral("File"));
    mnu_File->setObjectName(QStringLiteral("mnu_File"));
    mnu_FileImport = mnu_File->addAction(QStringLiteral("Import..."));
    mnu_FileImport->setObjectName(QStringLiteral("mnu_FileImport"));
    mnu_FileExport = mnu_File->addAction(QStringLiteral("Export..."));
    mnu_FileExport->setObjectName(QStringLiteral("mnu_FileExport"));
    // aboutToShow comes each time before the menu opens, so its items are switched to suit the
    // list as it is then.
    connect(mnu_File, &QMenu::aboutToShow, this, &EditLookupTable::mnu_File_Click);
    connect(mnu_FileImport, &QAction::triggered, this, &EditLookupTable::mnu_FileImport_Click);
    connect(mnu_FileExport, &QAction::triggered, this, &EditLookupTable::mnu_FileExport_Click);

    // The Edit menu is never in the menu bar: the grid's right button pops it up.
    mnu_Edit = new QMenu(QStringLiteral("Edit"), this);
    mnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
    mnu_EditDelete = mnu_Edit->addAction(QStringLiteral("Delete Row"));
    mnu_EditDelete->setObjectName(QStringLiteral("mnu_EditDelete"));
    mnu_EditDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(mnu_Edit, &QMenu::aboutToShow, this, &EditLookupTable::mnu_Edit_Click);
    connect(mnu_EditDelete, &QAction::triggered, this, &EditLookupTable::mnu_EditDelete_Click);

    LookupTable = new LookupTableModel(this);
    grd_LookupTable = new QTableView(this);
    grd_LookupTable->setObjectName(QStringLiteral("grd_LookupTable"));
    // Has to come before selectionModel() is used below: setModel gives the view a new selection
    // model, and a connection made to an earlier one would not see the moves in this grid.
    grd_LookupTable->setModel(LookupTable);
    grd_LookupTable->setItemDelegate(new LookupEditor::CellDelegate(this));
    grd_LookupTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                     QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    grd_LookupTable->horizontalHeader()->setStretchLastSection(false);
    // Two filters are needed, as key presses arrive at the view and mouse presses at its viewport.
    grd_LookupTable->installEventFilter(this);
    grd_LookupTable->viewport()->installEventFilter(this);
    // This connection is what saves a row when the operator leaves it.
    connect(grd_LookupTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EditLookupTable::Grid_RowChange);

    cmd_Ok = new QPushButton(QStringLiteral("Ok"), this);
    cmd_Ok->setObjectName(QStringLiteral("cmd_Ok"));
    cmd_Ok->setDefault(true);
    cmd_Ok->setToolTip(QStringLiteral("Close this window.  (Changes are saved as they are made.)"));
    connect(cmd_Ok, &QPushButton::clicked, this, &EditLookupTable::cmd_Ok_Click);

    DeleteInstructions = new QLabel(
        QStringLiteral("To delete a row, click on the leftmost column and press the delete key. (The * row is not a "
                       "real row.)"),
        this);
    DeleteInstructions->setObjectName(QStringLiteral("DeleteInstructions"));
    DeleteInstructions->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(grd_LookupTable, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DeleteInstructions, 1);
    bottom->addWidget(cmd_Ok);
    layout->addLayout(bottom);

    FileButtons = false;
    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);
    SharedCode::RestoreWindowState(this);
}

// The grid and the model are children of the dialog and still exist while this body runs, so the
// current row can be saved here.
EditLookupTable::~EditLookupTable() { Unload(); }

void EditLookupTable::Form_Activate() {
    CommonWithVemb::Guard(this, "Form_Activate", [&] {
        // Without a type nothing is loaded and m_activated stays false, as for the window that
        // ResetWindowPosition makes.
        if (Typ.isEmpty()) return;
        LookupTable->SetHeadings(AbbrevLabel, KeyLabel);
        LookupTable->Load(Typ, SubType);
        // Set after Load has succeeded, so that a failed load is tried again at the next show.
        m_activated = true;
        LayoutColumns();
        // The count includes the row to add, so the last real row is two below it: 5 rows give a
        // count of 6 and row 4. An empty list gives -1 and is left without a current cell.
        const int last = LookupTable->rowCount() - 2;
        if (last >= 0) {
            // Moving there is not the operator leaving a row.
            QSignalBlocker quiet(grd_LookupTable->selectionModel());
            grd_LookupTable->setCurrentIndex(LookupTable->index(last, LookupTableModel::kAbbreviationColumn));
            grd_LookupTable->scrollTo(grd_LookupTable->currentIndex());
        }
    });
}

// Offered by both import and export, so a list exported under this name is the one offered for
// import. Type STATE gives "Tovo File - STATE.txt".
QString EditLookupTable::ListFileName() const { return QStringLiteral("Tovo File - ") + Typ + QStringLiteral(".txt"); }

void EditLookupTable::ResetWindowPosition() {
    // Works through a short-lived window: it is put at the default place, shown and closed, and
    // closing it stores that place over the saved one. No type is set, so no list is loaded.
    EditLookupTable window(QApplication::activeWindow());
    // The constructor may have restored a maximized window, for which the geometry set below would
    // not show.
    window.setWindowState(Qt::WindowNoState);
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window.setGeometry(20, 20, 700, 400);
    window.show();
    window.move(20, 20);
    window.close();
}

void EditLookupTable::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows keep the rows and the current cell.
    if (!m_activated) Form_Activate();
}

void EditLookupTable::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutColumns();
}

void EditLookupTable::LayoutColumns() {
    // About a third goes to the abbreviation and two thirds, less 750 twips, to the key: a width
    // of 600 gives 198 and 402 less that margin. In a very narrow window the key column still
    // keeps 20 pixels.
    const int width = grd_LookupTable->viewport()->width();
    grd_LookupTable->setColumnWidth(LookupTableModel::kAbbreviationColumn, int(0.33 * width));
    grd_LookupTable->setColumnWidth(LookupTableModel::kKeyColumn,
                                    std::max(20, int(0.67 * width) - SharedCode::TwipsToPixels(750)));
}

void EditLookupTable::ShowGridError(const std::exception& e) {
    // An error of another kind has no number of this program and is shown as 0.
    const auto* t = dynamic_cast<const TovoError*>(&e);
    MsgBox(QStringLiteral("Error: ") + QString::number(t ? t->Number() : 0), vbOKOnly, {}, this);
}

void EditLookupTable::Grid_RowChange(const QModelIndex&, const QModelIndex& previous) {
    try {
        // The new row is already current at this point, so a failed save is reported without
        // taking the operator back. The row left keeps its changed mark.
        LookupTable->SaveRow(previous.row());
    } catch (const std::exception& e) {
        ShowGridError(e);
    }
}

bool EditLookupTable::SaveCurrentRow() {
    // The cell being typed in first.
    const QModelIndex current = grd_LookupTable->currentIndex();
    // An open editor holds its text until it is committed. commitData makes the view pass it to
    // setData, which may turn the row to add into a real one, so the save below must come after
    // it.
    if (QWidget* editor = grd_LookupTable->indexWidget(current)) emit grd_LookupTable->itemDelegate()->commitData(editor);
    try {
        // Asks for blanks to be filled in, so that the row is not left with an empty column.
        // Errors become a plain false, and the caller decides what to tell the operator.
        LookupTable->SaveRow(grd_LookupTable->currentIndex().row(), true);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void EditLookupTable::cmd_Ok_Click() {
    // Saved here although closing saves too, because at this point a failure can still keep the
    // window open.
    if (!SaveCurrentRow()) {
        MsgBox(QStringLiteral("Error updating table - reenter."), vbCritical, QStringLiteral("Update Error"), this);
        return;
    }
    accept();
}

void EditLookupTable::mnu_File_Click() {
    // The PACKET list is neither imported nor exported, however its type is capitalised.
    const bool enabled = Typ.compare(QLatin1String("PACKET"), Qt::CaseInsensitive) != 0;
    mnu_FileImport->setEnabled(enabled);
    mnu_FileExport->setEnabled(enabled);
}

void EditLookupTable::mnu_FileImport_Click() {
    CommonWithVemb::Guard(this, "mnu_FileImportClick", [&] {
        Platform::FileDialogRequest request;
        request.title = QStringLiteral("Open Files");
        request.filter = QStringLiteral("All files (*.*)|*.*");
        request.fileName = ListFileName();
        const QString path = TovoLoggerCommon::FileDialog(request);
        if (path.isEmpty()) return;
        // Puts the current directory back to the data folder, wherever the file dialog has left
        // it.
        QDir::setCurrent(Platform::DataFolder());
        // Has to come before the import: Reload replaces the rows in memory, and text that is not
        // in the table by then would be gone.
        SaveCurrentRow();
        const bool read = TovoLoggerCommon::ImportSectionFile(this, path, Typ, !SubType.isEmpty(), true, false);
        // Done whatever the import returned, so that the grid shows what the table holds now.
        LookupTable->Reload();
        TovoLoggerCommon::ClearExchangeLookupMemos();
        if (read) MsgBox(path + QStringLiteral(" imported."), vbOKOnly, {}, this);
    });
}

void EditLookupTable::mnu_FileExport_Click() {
    CommonWithVemb::Guard(this, "mnu_FileExport", [&] {
        Platform::FileDialogRequest request;
        request.title = QStringLiteral("Save Macros to File");
        request.filter = QStringLiteral("All files (*.*)|*.*");
        request.fileName = ListFileName();
        request.save = true;
        const QString path = TovoLoggerCommon::FileDialog(request);
        if (path.isEmpty()) return;
        QDir::setCurrent(Platform::DataFolder());
        if (QFileInfo::exists(path) &&
            MsgBox(QStringLiteral("File already exits. Overwrite file?"), vbYesNo, QStringLiteral("Overwrite file"),
                   this) == vbNo)
            return;
        // Saved first, so that a row just typed in is among the stored ones written below. A list
        // without stored rows makes no file.
        SaveCurrentRow();
        if (LookupTable->StoredRowCount() == 0) return;
        // The type and subtype make the first line and an empty line follows. Each row is then its
        // abbreviation, one space and its key: MA with the key Massachusetts becomes "MA
        // Massachusetts".
        QByteArray bytes = Ansi::FromUnicode(QStringLiteral("Type=") + Typ + QStringLiteral("  SubType=") + SubType +
                                             kCrLf + kCrLf);
        for (int row = 0; row < LookupTable->NewRow(); ++row)
            if (LookupTable->IsStored(row))
                bytes += Ansi::FromUnicode(LookupTable->Abbreviation(row) + QLatin1Char(' ') + LookupTable->Key(row) + kCrLf);
        QFile file(path);
        // Taking fewer bytes than were given counts as a failure, just like a file that cannot be
        // opened.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw FileError::Access(path);
        file.close();
        MsgBox(path + QStringLiteral(" written."), vbOKOnly, {}, this);
    });
}

void EditLookupTable::mnu_Edit_Click() {
    const QModelIndex current = grd_LookupTable->currentIndex();
    // The row to add cannot be deleted, as there is nothing behind it.
    mnu_EditDelete->setEnabled(LookupTable->IsRealRow(current.row()));
    // Selecting the whole row shows the operator what Delete Row would remove.
    if (current.isValid()) grd_LookupTable->selectRow(current.row());
}

void EditLookupTable::mnu_EditDelete_Click() {
    // Waiting events are handled before the current row is read, so the row deleted is the one
    // that is current after them.
    repaint();
    QCoreApplication::processEvents();
    try {
        LookupTable->DeleteRow(grd_LookupTable->currentIndex().row());
    } catch (const std::exception&) {
        // Nothing is asked and nothing told: the row stays when it cannot go.
    }
}

void EditLookupTable::DeleteSelectedRows() {
    // Rows count here when they are selected whole. The row to add is left out, and one question
    // covers all the others.
    std::vector<int> rows;
    for (const QModelIndex& index : grd_LookupTable->selectionModel()->selectedRows())
        if (LookupTable->IsRealRow(index.row())) rows.push_back(index.row());
    if (rows.empty()) return;
    // No is the default button, so pressing Enter deletes nothing.
    if (MsgBox(QStringLiteral("Are you sure you want to delete this row?"), vbYesNo | vbDefaultButton2 | vbInformation,
               QStringLiteral("Delete a row?"), this) != vbYes)
        return;
    // Highest first, because each removal moves the rows below it up. Of rows 2 and 5, row 5 goes
    // first and row 2 keeps its number; the other way round, the old row 5 would have become row
    // 4.
    std::sort(rows.rbegin(), rows.rend());
    try {
        for (int row : rows) LookupTable->DeleteRow(row);
    } catch (const std::exception& e) {
        // Rows deleted before the error stay deleted; the remaining ones are not tried.
        ShowGridError(e);
    }
}

bool EditLookupTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grd_LookupTable && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Platform::KeyStroke stroke = Platform::KeyStrokeFromEvent(*key);
        // Tells CellDelegate that an editor opened from here on was not opened by a click.
        m_editByClick = false;
        if (stroke.KeyCode == LookupEditor::kScrollLockKey) {
            // Scroll Lock selects the current row whole, which is what the delete key below asks
            // for.
            grd_LookupTable->selectRow(grd_LookupTable->currentIndex().row());
            return true;
        }
        // Without a whole row selected, or with a modifier held, the key goes on to the grid.
        if (stroke.KeyCode == LookupEditor::kDeleteKey && stroke.Shift == 0 &&
            !grd_LookupTable->selectionModel()->selectedRows().isEmpty()) {
            DeleteSelectedRows();
            return true;
        }
    } else if (watched == grd_LookupTable->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Noted for CellDelegate, in case this press opens an editor.
        m_lastPress = mouse->position().toPoint();
        m_editByClick = true;
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex at = grd_LookupTable->indexAt(m_lastPress);
            // The menu acts on the current row, so the cell under the pointer becomes current
            // first. This also saves the row that was current before.
            if (at.isValid()) grd_LookupTable->setCurrentIndex(at);
            mnu_Edit->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditLookupTable::closeEvent(QCloseEvent* event) {
    Unload();
    QDialog::closeEvent(event);
}

void EditLookupTable::done(int result) {
    // Ok and Escape both end in done, so the row is saved before the dialog is hidden.
    Unload();
    QDialog::done(result);
}

void EditLookupTable::Unload() {
    // closeEvent, done and the destructor may all come here for one window; the first call does
    // the work.
    if (m_unloaded) return;
    m_unloaded = true;
    // The row being edited is kept, as the grid keeps a row that the operator leaves.
    SaveCurrentRow();
    TovoLoggerCommon::ClearExchangeLookupMemos();
    SharedCode::SaveWindowPosition(this);
    SharedCode::SaveWindowState(this);
    SharedCode::SaveWindowSize(this);
}

namespace TovoLoggerCommon {

void ShowEditLookupTable(const QString& caption, const QString& typ, const QString& abbrevLabel,
                         const QString& keyLabel, const QString& subType, bool fileButtons, QWidget* parent) {
    EditLookupTable dialog(parent ? parent : QApplication::activeWindow());
    // All of these must be set before exec, as the first show reads them in Form_Activate.
    dialog.Typ = typ;
    dialog.AbbrevLabel = abbrevLabel;
    dialog.KeyLabel = keyLabel;
    dialog.SubType = subType;
    dialog.setWindowTitle(caption);
    dialog.FileButtons = fileButtons;
    dialog.exec();
    gSuspendRadioTimeout = true;
}

namespace {

void ChangeSubBands(const QString& caption, const QString& type) {
    // A sub band is one row without a subtype, its low edge in the abbreviation column and its
    // high edge in the key column.
    ShowEditLookupTable(caption, type, QStringLiteral("Low (kHz)"), QStringLiteral("High (kHz)"), QString());
    // The dialog is closed by now, so the lists in memory are read again with the rows written
    // while it was open.
    LoadBandLists();
}

}  // namespace

void ChangeCWSubBands() { ChangeSubBands(QStringLiteral("Change CW Sub Bands"), QStringLiteral("CWBANDS")); }

void ChangeSSBSubBands() { ChangeSubBands(QStringLiteral("Change SSB Sub Bands"), QStringLiteral("SSBBANDS")); }

void ChangeDigitalSubBands() {
    ChangeSubBands(QStringLiteral("Change Digital Sub Bands"), QStringLiteral("DIGIBANDS"));
}

}  // namespace TovoLoggerCommon
