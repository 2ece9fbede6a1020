#pragma once
// The one editor of the small lists of table Lookup: the rows of one Type (and of one
// SubType where the list has groups) in a grid that writes each row as the operator leaves
// it, with an import from and an export to a text file.
//
// The export file: "Type=" + list + "  SubType=" + group, an empty line, then one line per
// row, Abbreviation, a blank and Key (CR LF line ends). The section-file import reads it back.

#include <QDialog>
#include <QPoint>
#include <exception>
#include <QAbstractTableModel>
#include <QString>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;

namespace LookupEditor {

class CellDelegate;

// The rows of one list as the grid shows them: Abbreviation (column 0) and Key (column 1),
// and below them the row where the operator adds one (not a row of the table until typed
// in). A row is written when the operator leaves it (SaveRow): with the list's Type, and its
// SubType where the list has one, its values cleaned and an empty value stored as one blank.
class LookupTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kAbbreviationColumn = 0;
    static constexpr int kKeyColumn = 1;

    explicit LookupTableModel(QObject* parent = nullptr);

    // Reads the rows of the list: by Key, then Abbreviation, within a SubType; else in the
    // order they were added. An empty type shows no rows and no row to add.
    void Load(const QString& type, const QString& subType);
    void Reload() { Load(m_type, m_subType); }
    void SetHeadings(const QString& abbreviation, const QString& key);

    // The row where the operator adds one; -1 while no list is shown.
    int NewRow() const { return m_type.isEmpty() ? -1 : int(m_rows.size()); }
    bool IsRealRow(int row) const { return row >= 0 && row < int(m_rows.size()); }
    // Whether the row is stored in the table (a row typed in but not yet written is not).
    bool IsStored(int row) const { return IsRealRow(row) && m_rows[size_t(row)].autoNr != 0; }
    int StoredRowCount() const;
    QString Abbreviation(int row) const { return IsRealRow(row) ? m_rows[size_t(row)].abbreviation : QString(); }
    QString Key(int row) const { return IsRealRow(row) ? m_rows[size_t(row)].key : QString(); }

    // Writes the row when it changed (with blankFill, an empty value becomes one blank
    // first). Throws DatabaseError when the table refuses it.
    void SaveRow(int row, bool blankFill = false);
    // Deletes the row from the table and the grid.
    void DeleteRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        qint64 autoNr = 0;  // 0 until stored
        QString abbreviation;
        QString key;
        bool changed = false;
    };
    std::vector<Row> m_rows;
    QString m_type;
    QString m_subType;
    QString m_abbreviationHeading;
    QString m_keyHeading;
};

// The values as they are stored: Abbreviation without leading blanks and at most 30
// characters, Key at most 255, neither with control characters.
QString CleanAbbreviation(const QString& text);
QString CleanKey(const QString& text);

}  // namespace LookupEditor

class EditLookupTable : public QDialog {
    Q_OBJECT
public:
    explicit EditLookupTable(QWidget* parent = nullptr);
    ~EditLookupTable() override;

    // Set by the opener before the window shows.
    QString Typ;
    QString SubType;
    QString AbbrevLabel;
    QString KeyLabel;
    bool FileButtons = false;

    // Shows the list that the members name (the window's activation).
    void Form_Activate();
    // The file name proposed by Import and Export.
    QString ListFileName() const;

    // Puts the window at 20, 20 in 700 x 400 pixels, so that it opens there next time.
    static void ResetWindowPosition();

    QTableView* grd_LookupTable = nullptr;
    LookupEditor::LookupTableModel* LookupTable = nullptr;
    QPushButton* cmd_Ok = nullptr;
    QLabel* DeleteInstructions = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* mnu_File = nullptr;
    QAction* mnu_FileImport = nullptr;
    QAction* mnu_FileExport = nullptr;
    QMenu* mnu_Edit = nullptr;
    QAction* mnu_EditDelete = nullptr;

public slots:
    void cmd_Ok_Click();
    void mnu_File_Click();
    void mnu_FileImport_Click();
    void mnu_FileExport_Click();
    void mnu_Edit_Click();
    void mnu_EditDelete_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutColumns();
    void Grid_RowChange(const QModelIndex& current, const QModelIndex& previous);
    void ShowGridError(const std::exception& e);
    // Writes the row being edited; false (after the message) when the table refused it.
    bool SaveCurrentRow();
    // Asks, then deletes the rows selected with the row selector.
    void DeleteSelectedRows();
    void Unload();

    bool m_activated = false;
    bool m_unloaded = false;
    // Where the last mouse press in the grid was (viewport coordinates).
    QPoint m_lastPress{-1, -1};
    // Whether an editor that opens now was opened by that press (not by a key).
    bool m_editByClick = false;
    friend class LookupEditor::CellDelegate;
};

namespace TovoLoggerCommon {

// Opens the lookup-table editor modally on one list: caption, Type, the headings of the
// Abbreviation and Key columns, the SubType ("" for a list without groups).
void ShowEditLookupTable(const QString& caption, const QString& typ, const QString& abbrevLabel,
                         const QString& keyLabel, const QString& subType, bool fileButtons = false,
                         QWidget* parent = nullptr);

// The operator's edges of the CW, SSB or digital sub-bands in the lookup-table editor; the
// band plan reads them again when it closes.
void ChangeCWSubBands();
void ChangeSSBSubBands();
void ChangeDigitalSubBands();

}  // namespace TovoLoggerCommon
