/*
 * Shows a contest file as one flat list of "[section]" and "key=value" lines and writes single
 * changed values back to it. The constructor picks the file, places the window and fills the list.
 * After that a click on a line copies it into the text boxes, and Set Value writes what the boxes
 * hold, stamps the date and builds the list again from the file. One m_ini object serves all these
 * steps and stays at the path, section and key it was last given, so the writing steps set all
 * three first, while RefreshList takes the path as it finds it.
 */
#include "contest-file-editor/rulesmith_window.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSignalBlocker>

#include "contest-file-editor/help_lookup.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "platform/window_placement.h"

namespace {

// No list row has the number -1, so one data role can hold either this mark or, on a key line, the
// row of its section header.
constexpr int kHeaderLine = -1;
constexpr int kPx = cInifile::kTwipsPerPixel;

// Design places, in twips.
QRect Twips(int left, int top, int width, int height) {
    // Whole-number division drops the rest: a height of 430 twips becomes 28 pixels.
    return QRect(left / kPx, top / kPx, width / kPx, height / kPx);
}

// Blanks only, as the classic Trim does.
QString TrimBlanks(const QString& s) {
    // Tabs and line breaks stay, which QString::trimmed would remove. For three blanks start runs
    // up to end, the second loop has nothing to do and the result is empty.
    qsizetype start = 0, end = s.size();
    while (start < end && s[start] == ' ') ++start;
    while (end > start && s[end - 1] == ' ') --end;
    return s.mid(start, end - start);
}

// The first and last characters go unchecked, so this is for header rows only: "[File]" gives
// mid(1, 4), "File".
QString WithoutBrackets(const QString& header) { return header.mid(1, header.size() - 2); }

// The copy is complete or absent: an existing target is replaced only by a whole new file.
bool CopyReplacing(const QString& from, const QString& to) {
    // The paths are compared as text, so a link to the same file counts as another file. The copy
    // still works then, because the source is read whole before the target is opened.
    if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath()) return QFileInfo::exists(from);
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = source.readAll();
    // readAll gives back what it got even when reading broke off, so the error state is asked
    // before a short copy can replace the target.
    if (source.error() != QFileDevice::NoError) return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return false;
    if (target.write(data) != data.size()) {
        target.cancelWriting();
        return false;
    }
    // QSaveFile writes to a temporary file and commit renames it over the target; leaving without
    // commit keeps the old target as it was.
    return target.commit();
}

const QString kFilter = QStringLiteral("UDC files|*.udc;*.UDC|All files (*.*)|*");

}  // namespace

Rulesmith::Rulesmith(const QString& commandLine, QWidget* parent) : QWidget(parent) {
    // The controls must exist before anything else here, since RefreshList and resizeEvent use
    // them without a null check.
    BuildControls();
    m_help = new HelpLookup(this);

    if (!commandLine.isEmpty()) {
        m_conFileName = FileFromCommandLine(commandLine);
    } else {
        const QString contests = Platform::DataPath("UserDefinedContests");
        // The current directory moves only when the dialog is to be shown; a relative path from
        // the command line is not affected by it.
        QDir::setCurrent(QFileInfo(contests).isDir() ? contests : Platform::DataFolder());
        m_conFileName = ChooseFilteredFile("", false);
    }
    if (!m_conFileName.isEmpty()) {
        const QString refusal = Unopenable(m_conFileName);
        if (!refusal.isEmpty()) {
            // Go on without a file, as after a cancelled open dialog: nothing is created or written.
            MsgBox(refusal, vbExclamation, kCaption, this);
            m_conFileName.clear();
        }
    }
    setWindowTitle(kCaption + " - " + m_conFileName);

    m_ini.SetPath(m_conFileName);
    // The window's place is read from a [Rulesmith] section of the contest file itself, so path
    // and section must be set before LoadFormPosition.
    m_ini.SetSection(kCaption);
    // The size (7395 by 6915 twips, 493 by 461 pixels) and the centred place come before
    // LoadFormPosition, which keeps the window's own values for keys that are missing.
    resize(kDesignWidth / kPx, kDesignHeight / kPx);
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    const QString oldDefault = m_ini.Default();
    // With an empty default a missing Left key reads as empty, so the test below can tell a stored
    // place from none. The former default is put back afterwards.
    m_ini.SetDefault(QString());
    m_ini.SetKey(QStringLiteral("Left"));
    const bool placed = !m_ini.Value().trimmed().isEmpty();
    m_ini.SetDefault(oldDefault);
    m_ini.LoadFormPosition(this, kDesignWidth, kDesignHeight);
    // Without a place of its own it opens clear of the logger's call and exchange boxes.
    if (!placed) Platform::PlaceAnew(this, size(), pos());

    Inform("WARNING: any changes will be saved immediately. Use Save File As... button to create new file for a "
           "new contest.");
    RefreshList();
    m_showDefault = false;
}

QString Rulesmith::Unopenable(const QString& path) {
    const QFileInfo info(path);
    // A folder also passes exists(), so it is asked first to get its own message. Write permission
    // is not looked at: a read-only file opens, and a failed write is reported when it happens.
    if (info.isDir()) return "Cannot open " + path + ": it is a folder, not a contest file.";
    if (!info.exists()) return "Cannot open " + path + ": there is no such file.";
    if (!info.isFile() || !info.isReadable()) return "Cannot open " + path + ": the file cannot be read.";
    return {};
}

QString Rulesmith::FileFromCommandLine(const QString& commandLine) {
    QString path = commandLine;
    path.remove('"');
    return path;
}

void Rulesmith::BuildControls() {
    setFont(QFont("Tahoma", font().pointSize()));
    lstIni = new QListWidget(this);
    lstIni->setGeometry(Twips(180, 180, 5115, 5325));

    fraInfo = new QGroupBox("File Parameters:", this);
    fraInfo->setGeometry(Twips(5340, 120, 1815, 3735));
    // The index is the place in lblInfo, not the order on screen. Labels 0, 4, 5 and 6 keep these
    // texts until RefreshList finds their key in the file.
    const struct { int index; const char* text; int top; } labels[] = {
        {0, "Author Name:", 240}, {4, "Callsign:", 480}, {5, "File Rev.:", 720}, {6, "Last Update:", 960},
        {1, "Section:", 1800},    {2, "Key:", 2400},     {3, "Value:", 3000},
    };
    for (const auto& l : labels) {
        lblInfo[l.index] = new QLabel(l.text, fraInfo);
        lblInfo[l.index]->setGeometry(Twips(120, l.top, 1635, 240));
    }
    for (int i = 1; i <= 3; ++i) {
        txtInfo[i] = new QLineEdit(fraInfo);
        // The boxes land at 2040, 2640 and 3240 twips, 240 below their captions at 1800, 2400 and
        // 3000. Slot 0 of txtInfo stays null.
        txtInfo[i]->setGeometry(Twips(120, 1440 + 600 * i, 1635, 315));
    }

    pnlButtons = new QWidget(this);
    pnlButtons->setGeometry(Twips(5400, 3960, 1875, 2415));
    cmdSetValue = new QPushButton("Set &Value for Key...", pnlButtons);
    cmdSaveAs = new QPushButton("&Save File As ...", pnlButtons);
    cmdHelp = new QPushButton("&Help", pnlButtons);
    cmdExit = new QPushButton("&Exit", pnlButtons);
    int top = 120;
    for (QPushButton* b : {cmdSetValue, cmdSaveAs, cmdHelp, cmdExit}) {
        b->setGeometry(Twips(0, top, 1800, 430));
        top += 480;
    }
    chkShowDefault = new QCheckBox("Show Default", pnlButtons);
    chkShowDefault->move(120 / kPx, 2160 / kPx);
    chkShowDefault->adjustSize();

    connect(cmdSetValue, &QPushButton::clicked, this, &Rulesmith::cmdSetValue_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &Rulesmith::cmdSaveAs_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &Rulesmith::cmdHelp_Click);
    connect(cmdExit, &QPushButton::clicked, this, &Rulesmith::cmdExit_Click);
    connect(chkShowDefault, &QCheckBox::clicked, this, &Rulesmith::chkShowDefault_Click);
    // The arrow keys change the row without a click, and a click on the current row changes no
    // row, so both signals lead to lstIni_Click. Running it twice for one click gives the same
    // result.
    connect(lstIni, &QListWidget::currentRowChanged, this, &Rulesmith::lstIni_Click);
    connect(lstIni, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { lstIni_Click(lstIni->row(item)); });
    connect(lstIni, &QListWidget::itemDoubleClicked, this, &Rulesmith::lstIni_DblClick);
}

void Rulesmith::Inform(const QString& text) { MsgBox(text, vbInformation, kCaption, this); }

void Rulesmith::RefreshList() {
    // It lives to the end of the method, so the last read into the value box shares the same
    // parse.
    const cInifile::HeldReading reading(m_ini);
    {
        // Clearing can change the current row; the blocker keeps lstIni_Click from running on a
        // list that is being emptied.
        const QSignalBlocker block(lstIni);
        lstIni->clear();
    }
    QStringList sections;
    int sectionCount = 0;
    m_ini.EnumerateAllSections(sections, sectionCount);
    for (int s = 0; s < sectionCount; ++s) {
        auto* header = new QListWidgetItem("[" + sections[s] + "]");
        header->setData(Qt::UserRole, kHeaderLine);
        lstIni->addItem(header);
        // Rows are only appended until the next refresh, so this number stays right: with "[File]"
        // in row 4, its key lines carry 4 and lstIni_Click finds the section there.
        const int headerIndex = lstIni->count() - 1;
        m_ini.SetSection(sections[s]);
        QStringList keys;
        int keyCount = 0;
        m_ini.EnumerateCurrentSection(keys, keyCount);
        for (int k = 0; k < keyCount; ++k) {
            m_ini.SetKey(keys[k]);
            const QString value = m_ini.Value();
            // SetValue stores an empty value as one blank, so a key emptied in the editor leaves
            // the list but stays in the file, and Show Default brings it back.
            if (!TrimBlanks(value).isEmpty() || m_showDefault) {
                auto* line = new QListWidgetItem(keys[k] + "=" + value);
                line->setData(Qt::UserRole, headerIndex);
                lstIni->addItem(line);
            }
            const struct { const char* key; int label; const char* caption; } known[] = {
                {"AuthorName", 0, "Author Name: "}, {"Callsign", 4, "Callsign: "},
                {"Revision", 5, "File Rev.: "},     {"LastUpdate", 6, "Last Upd.: "},
            };
            // The names are matched exactly and in any section, also for keys not listed; if one
            // occurs twice, the later value stays on the label.
            for (const auto& n : known)
                if (keys[k] == n.key) lblInfo[n.label]->setText(n.caption + value);
        }
    }
    if (lstIni->count() > 0) SelectRow(lstIni->count() - 1);
    // These lines overwrite what SelectRow filled in. The loop left m_ini at the section and key
    // it set last, so the boxes show that key even when its blank value kept it out of the list.
    txtInfo[1]->setText(m_ini.Section());
    txtInfo[2]->setText(m_ini.Key());
    txtInfo[3]->setText(m_ini.Value());
}

void Rulesmith::SelectRow(int row) {
    {
        // With the signal blocked and the handler called by hand, lstIni_Click runs exactly once,
        // also when the row was already current.
        const QSignalBlocker block(lstIni);
        lstIni->setCurrentRow(row);
    }
    lstIni_Click(row);
}

void Rulesmith::lstIni_Click(int row) {
    const QListWidgetItem* item = lstIni->item(row);
    // item() gives null for a row outside the list, such as the -1 sent when no row is current.
    if (!item) return;
    const int data = item->data(Qt::UserRole).toInt();
    const QString text = item->text();
    if (data == kHeaderLine) {
        txtInfo[1]->setText(WithoutBrackets(text));
        txtInfo[2]->clear();
        // A header names no key, and a write with an empty key name would fail.
        cmdSetValue->setEnabled(false);
    } else {
        const QListWidgetItem* header = lstIni->item(data);
        txtInfo[1]->setText(header ? WithoutBrackets(header->text()) : QString());
        // The first "=" divides the line, since a key cannot hold one but a value can: "A=b=c"
        // gives key "A" and value "b=c".
        const qsizetype eq = text.indexOf('=');
        txtInfo[2]->setText(text.left(eq));
        txtInfo[3]->setText(text.mid(eq + 1));
        cmdSetValue->setEnabled(true);
    }
}

void Rulesmith::lstIni_DblClick(QListWidgetItem* item) {
    if (m_help->BringViewerForward()) return;
    // The key box must be filled before the search below reads it; on a header line it is empty.
    lstIni_Click(lstIni->row(item));
    m_help->OpenEditor();
    m_help->FindParamDescription(txtInfo[2]->text());
}

void Rulesmith::cmdSetValue_Click() {
    m_ini.SetPath(m_conFileName);
    // Section and key come from the boxes, not from the selected row, so a name typed there writes
    // that key.
    m_ini.SetSection(txtInfo[1]->text());
    m_ini.SetKey(txtInfo[2]->text());
    QString value = txtInfo[3]->text();
    m_ini.SetValue(value);
    if (!m_ini.Success()) Inform("Failed to set value.");
    StampLastUpdate(m_conFileName);
    // RefreshList selects the last row, so the old row number is kept and chosen again. A line
    // that was added or hidden can put another key there, and a shorter list leaves the last row
    // selected.
    const int selected = lstIni->currentRow();
    RefreshList();
    if (selected >= 0 && selected < lstIni->count()) SelectRow(selected);
}

void Rulesmith::StampLastUpdate(const QString& file) {
    m_ini.SetPath(file);
    m_ini.SetSection("File");
    m_ini.SetKey("LastUpdate");
    // The date takes the short form of the system's locale, so its order of day and month differs
    // between machines.
    QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    m_ini.SetValue(today);
    if (!m_ini.Success()) Inform("Failed to set value.");
}

void Rulesmith::chkShowDefault_Click() {
    m_showDefault = chkShowDefault->isChecked();
    RefreshList();
}

void Rulesmith::cmdSaveAs_Click() {
    Inform("You are creating new contest file. Please give it the same name as the name of the contest it is "
           "created for. Also update information in [Author] and [File] sections.");
    const QString name = ChooseFilteredFile("User Contest.udc", true);
    if (name.isEmpty()) return;
    // Changes are written as they are made, so the file on disk is already the current state and
    // can be copied as it is.
    if (!CopyReplacing(m_conFileName, name)) {
        // Nothing has changed: the file being edited stays the one in the caption.
        MsgBox("The file could not be copied to " + name + ". Nothing was saved.", vbExclamation, kCaption, this);
        return;
    }
    m_conFileName = name;
    setWindowTitle(kCaption + " - " + name);
    // Besides the date this moves m_ini to the new file, which RefreshList needs because it sets
    // no path.
    StampLastUpdate(name);
    RefreshList();
}

void Rulesmith::cmdHelp_Click() { m_help->ShowHelp(); }

void Rulesmith::cmdExit_Click() { close(); }

QString Rulesmith::ChooseFilteredFile(const QString& fileName, bool save) {
    Platform::FileDialogRequest request;
    request.title = "Select User Defined Contest file";
    request.filter = kFilter;
    request.filterIndex = 1;
    request.fileName = fileName;
    request.save = save;
    const QString chosen = Platform::ShowFileDialog(request, this);
    // After a cancel the current directory goes to the data folder, also when the caller had moved
    // it elsewhere.
    if (chosen.isEmpty()) QDir::setCurrent(Platform::DataFolder());
    return chosen;
}

void Rulesmith::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The right column keeps its width and the list takes the rest: 493 pixels less 121 for the
    // box and 2 of margin puts the column at 370 and makes the list 368 wide. A window too small
    // for a list leaves the list's size alone.
    const int left = width() - fraInfo->width() - 2;
    const int listWidth = left - 2;
    const int listHeight = height() - 4;
    if (listWidth > 0 && listHeight > 0) lstIni->setGeometry(2, 2, listWidth, listHeight);
    fraInfo->move(left, lstIni->y());
    pnlButtons->move(left, pnlButtons->y());
}
