/*
 * Runs one dialog in two roles, chosen by m_type: an editor for a contest's message file and a
 * read-only text viewer. For the editor, type and mode must be set before LoadMessages, which
 * fills the text box and notes its length and line count; showing the window then sets the caption
 * and colours the lines. Each later change is compared with those two figures to decide whether
 * one line or the whole text is coloured again. Saving goes from the text box to the file and from
 * the file into the button set, so the buttons follow what was written. Every way of closing
 * passes through Form_Unload, which does its work once per object.
 */
#include "messages/msg_form.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "contest/contest.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "station/station.h"
#include "core/version.h"
#include "core/widget_colors.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/contest_table.h"
#include "logdb/message_files.h"
#include "logdb/shared_routines.h"
#include "messages/macro_expander.h"
#include "messages/macro_parser.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace {

// The text box works with "\n"; files are written with this pair.
const QString kCrLf = QStringLiteral("\r\n");

// The editor that LoadMessages registered last. The QPointer turns null by itself when that window
// is deleted, and the returned reference lets callers set or clear it.
QPointer<MsgForm>& LoadedEditor() {
    static QPointer<MsgForm> editor;
    return editor;
}

// Layout figures in this dialog are twips, while Qt measures in pixels; the helpers below convert
// at the border. A round trip can lose a fraction to pixel rounding.
int Px(int twips) { return SharedCode::TwipsToPixels(twips); }
int Tw(int pixels) { return SharedCode::PixelsToTwips(pixels); }

void PlaceTw(QWidget* w, int left, int top) { w->move(Px(left), Px(top)); }
int WidthTw(const QWidget* w) { return Tw(w->width()); }
int HeightTw(const QWidget* w) { return Tw(w->height()); }
int TopTw(const QWidget* w) { return Tw(w->y()); }

// Null without a station, so callers test the result before using it.
std::shared_ptr<Contest> CurrentContest() { return gStation ? gStation->CurrentContest() : nullptr; }

// A stored file name is relative to the data folder.
QString InDataFolder(const QString& name) {
    // An empty name stays empty instead of turning into the path of the folder, so LoadMessages
    // can still tell that there is no file.
    if (name.isEmpty() || QDir::isAbsolutePath(name)) return name;
    return Platform::DataPath(name);
}

}  // namespace

// Creates the controls as children of the dialog, which therefore owns them. Buttons get just
// their size here; Form_Resize gives them their places.
MsgForm::MsgForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                                        Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("MsgForm"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    MessageText = new QTextEdit(this);
    MessageText->setObjectName(QStringLiteral("MessageText"));
    // Pasted text arrives without its formatting, so the colours and the bold come from ColourLine
    // alone.
    MessageText->setAcceptRichText(false);
    MessageText->setLineWrapMode(QTextEdit::NoWrap);
    MessageText->setContextMenuPolicy(Qt::CustomContextMenu);
    MessageText->setGeometry(0, 0, Px(4785), Px(3390));
    // Lets eventFilter see the text box's keys before the box does, which the viewer needs.
    MessageText->installEventFilter(this);
    auto button = [this](const char* name, const char* caption, int width) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // click one.
        b->setAutoDefault(false);
        b->resize(Px(width), Px(375));
        return b;
    };
    SaveBtn = button("SaveBtn", "Save", 975);
    ImportBtn = button("ImportBtn", "Import", 975);
    ExportBtn = button("ExportBtn", "Export", 975);
    HelpBtn = button("HelpBtn", "Help", 975);
    DownloadSamples = button("DownloadSamples", "Sample Function Keys", 1815);
    CloseBtn = button("CloseBtn", "Cancel", 975);
    Legend = new QGroupBox(QStringLiteral("Legend"), this);
    Legend->setObjectName(QStringLiteral("Legend"));
    Legend->resize(Px(2535), Px(500));
    const struct {
        const char* text;
        QColor colour;
        int left;
    } legend[] = {{"Comments", CommentColor(), 120}, {"Run", RunColor(), 1080}, {"S&&P", SearchAndPounceColor(), 1680}};
    for (const auto& l : legend) {
        // A label without a buddy shows ampersands literally, so the doubled one is reduced to get
        // "S&P".
        auto* label = new QLabel(QString::fromUtf8(l.text).replace(QStringLiteral("&&"), QStringLiteral("&")), Legend);
        SetLabelColor(label, l.colour);
        label->move(Px(l.left), Px(200));
    }
    mnu_Edit = new QMenu(this);
    mnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
    connect(mnu_Edit->addAction(QStringLiteral("Insert wav filename")), &QAction::triggered, this,
            &MsgForm::mnu_InsertFileName_Click);
    mnu_Edit->addSeparator();
    connect(mnu_Edit->addAction(QStringLiteral("Cut")), &QAction::triggered, MessageText, &QTextEdit::cut);
    connect(mnu_Edit->addAction(QStringLiteral("Copy")), &QAction::triggered, MessageText, &QTextEdit::copy);
    connect(mnu_Edit->addAction(QStringLiteral("Paste")), &QAction::triggered, MessageText, &QTextEdit::paste);
    mnu_Edit->addSeparator();
    QAction* restore = mnu_Edit->addAction(QStringLiteral("Restore Default Messages"));
    restore->setObjectName(QStringLiteral("mnu_RestoreDefaultMessages"));
    connect(restore, &QAction::triggered, this, &MsgForm::mnu_RestoreDefaultMessages_Click);
    mnu_File = new QMenu(this);
    mnu_File->setObjectName(QStringLiteral("mnu_File"));
    connect(mnu_File->addAction(QStringLiteral("Copy Text to Clipboard")), &QAction::triggered, this,
            &MsgForm::mnu_CopyText_Click);
    connect(MessageText, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        (m_type == 1 ? mnu_Edit : mnu_File)->popup(MessageText->viewport()->mapToGlobal(at));
        // popup() returns at once, so the focus goes back to the entry window while the menu is
        // still open.
        if (m_type != 1) CommonWithVemb::RefocusEntryWindow();
    });
    connect(MessageText, &QTextEdit::textChanged, this, &MsgForm::MessageText_Change);
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        CommonWithVemb::Guard(this, "SaveBtn_Click", [&] {
            if (m_type == 1) {
                // SaveMessages leaves m_modified as it is; callers that keep the window open clear
                // it themselves.
                SaveMessages();
                m_modified = false;
                MessageText->setFocus();
            } else {
                SaveViewerText();
            }
        });
    });
    connect(ImportBtn, &QPushButton::clicked, this, &MsgForm::ImportBtn_Click);
    connect(ExportBtn, &QPushButton::clicked, this, &MsgForm::ExportBtn_Click);
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        TovoLoggerCommon::ShellOpen(CommonWithVemb::kProgramWebSite +
                                    (m_type == 1 ? QStringLiteral("help/function-key-messages")
                                                 : QStringLiteral("help/index")));
        MessageText->setFocus();
    });
    connect(DownloadSamples, &QPushButton::clicked, this,
            [] { TovoLoggerCommon::ShellOpen(CommonWithVemb::kProgramWebSite + QStringLiteral("samples/function-keys")); });
    // Cancel does not simply drop changes: reject() runs Form_Unload, which asks whether to save
    // them.
    connect(CloseBtn, &QPushButton::clicked, this, [this] {
        MessageText->setFocus();
        reject();
    });
    // Cancel keeps its place at the right even where the legend reaches under it.
    CloseBtn->raise();
    // The default size has to come before the stored one is restored, or it would overwrite it.
    resize(Px(8145), Px(3870));
    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);
    m_modified = false;
}

MsgForm::~MsgForm() = default;

void MsgForm::UnloadEditor() {
    // Closes the registered editor without a question: m_modified is cleared first, so Form_Unload
    // sees nothing to save and unsaved edits are dropped. The plain pointer is needed for the
    // delete, because Form_Unload empties LoadedEditor().
    if (MsgForm* editor = LoadedEditor()) {
        editor->m_modified = false;
        editor->reject();
        delete editor;
    }
}

QString MsgForm::MessageFileName() const {
    const auto contest = CurrentContest();
    // Empty without a contest or for an unknown mode, which LoadMessages reports as a missing
    // file.
    if (!contest) return {};
    if (m_mode == QLatin1String("CW")) return InDataFolder(contest->CWMessagesOrDefault());
    if (m_mode == QLatin1String("SSB")) return InDataFolder(contest->SSBMessagesOrDefault());
    if (m_mode == QLatin1String("Digi")) return InDataFolder(contest->DigiMessagesOrDefault());
    return {};
}

int MsgForm::ButtonKind() const {
    if (m_mode == QLatin1String("CW")) return TovoLoggerCommon::kCWButtons;
    if (m_mode == QLatin1String("Digi")) return TovoLoggerCommon::kDigitalButtons;
    // A mode that is neither CW nor Digi is treated as SSB.
    return TovoLoggerCommon::kSSBButtons;
}

bool MsgForm::LoadMessages() {
    // Relative paths are resolved against the current directory, which a file dialog may have
    // moved.
    QDir::setCurrent(Platform::DataFolder());
    if (m_type != 1) return true;
    // Registered before the file is checked, so UnloadEditor also finds an editor whose loading
    // failed.
    LoadedEditor() = this;
    const QString file = MessageFileName();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        CommonWithVemb::WriteErrorLog(QStringLiteral("Function key editor, file does not exist: ") + file);
        MsgBox(QStringLiteral("File: ") + file +
                   QStringLiteral(" not found or invalid. Open Contest Setup, select Associated Files tab to correct."),
               vbCritical, QStringLiteral("Missing File"));
        return false;
    }
    try {
        const QStringList lines = TovoLoggerCommon::ReadTextLines(file);
        // setPlainText fires textChanged; the flag makes MessageText_Change ignore it, so loading
        // does not count as an edit. It must be reset on the exception path too, or later typing
        // would be neither coloured nor marked as a change.
        m_colouring = true;
        MessageText->setPlainText(lines.join(QLatin1Char('\n')));
        m_colouring = false;
    } catch (const std::exception&) {
        m_colouring = false;
        MsgBox(QStringLiteral("Messagetext.filename not found. Fix in contest associated files tab."), vbCritical,
               QStringLiteral("Missing File"));
        return false;
    }
    m_loadedFile = file;
    // The starting point for MessageText_Change. Qt counts the closing paragraph mark too, so an
    // empty document has length 1.
    m_lastLength = MessageText->document()->characterCount();
    m_lastLineCount = MessageText->document()->blockCount();
    // A window not yet shown gets its caption and colours from Form_Activate instead.
    if (isVisible()) {
        SetCaption();
        ColourAllLines();
    }
    return true;
}

void MsgForm::ShowText(const QString& text) {
    // Set before show(), because Form_Activate chooses the viewer's layout by it and Form_Unload
    // asks nothing for this type.
    m_type = 0;
    MessageText->setReadOnly(true);
    MessageText->setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
    show();
    raise();
}

void MsgForm::SetCaption() {
    setWindowTitle(m_mode + QStringLiteral(" Message Editor - File: ") + m_loadedFile);
}

void MsgForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void MsgForm::Form_Activate() {
    CommonWithVemb::Guard(this, "Form_Activate", [&] {
        if (m_type == 1) {
            SetCaption();
            QFont f = MessageText->font();
            f.setPointSize(12);
            MessageText->setFont(f);
            // ColourLine merges only colour and weight into the text, so the font size set above
            // stays in force.
            ColourAllLines();
            ExportBtn->show();
            Legend->show();
            DownloadSamples->show();
            m_modified = false;
        } else {
            const QString text = MessageText->toPlainText();
            // A text of a single line leaves the window title unchanged.
            if (text.contains(QLatin1Char('\n'))) setWindowTitle(text.left(text.indexOf(QLatin1Char('\n'))));
            QFont f = MessageText->font();
            f.setPointSize(10);
            MessageText->setFont(f);
            ExportBtn->hide();
            Legend->hide();
            DownloadSamples->show();
        }
        // Must follow the show and hide calls: in the editor the layout may hide the legend again
        // when it does not fit.
        Form_Resize();
    });
}

QSize MsgForm::sizeHint() const {
    // Wide enough for the button row with the legend and Cancel side by side.
    int width = 300;
    for (QWidget* b : std::initializer_list<QWidget*>{SaveBtn, ImportBtn, ExportBtn, HelpBtn, DownloadSamples})
        width += WidthTw(b) + 200;
    // Adds up to 11025 twips before pixel rounding: 7015 for the left margin and the five buttons
    // with their gaps, then 4010 for the legend, Cancel and their margins. That is exactly the
    // width at which Form_Resize keeps the legend visible.
    width += WidthTw(Legend) + 200 + WidthTw(CloseBtn) + 300;
    return {Px(width), Px(3870)};
}

void MsgForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void MsgForm::Form_Resize() {
    CommonWithVemb::Guard(this, "Form_Resize", [&] {
        // A minimized or maximized window has its size from the system, so the limits apply only
        // to a normal one.
        if (!isMinimized() && !isMaximized()) {
            const int w = std::clamp(Tw(width()), kMinSize, kMaxSize);
            const int h = std::clamp(Tw(height()), kMinSize, kMaxSize);
            // A window 2000 twips wide, for example, is brought to 2500. resize() leads back here
            // through resizeEvent, this time within the limits.
            if (w != Tw(width()) || h != Tw(height())) {
                resize(Px(w), Px(h));
                return;  // laid out by the resize that follows
            }
        }
        const int innerW = Tw(width()), innerH = Tw(height());
        // The lower bound of 50 keeps the box from getting a negative size. At the default height
        // of 3870 the box is 3870 - 375 - 250 = 3245 high and the buttons start at 3370.
        MessageText->setGeometry(0, 0, Px(std::max(innerW - 200, 50)),
                                 Px(std::max(innerH - HeightTw(CloseBtn) - 250, 50)));
        const int top = TopTw(MessageText) + HeightTw(MessageText) + 125;
        int left = 300;
        for (QWidget* b : std::initializer_list<QWidget*>{SaveBtn, ImportBtn, ExportBtn, HelpBtn, DownloadSamples}) {
            PlaceTw(b, left, top);
            left += WidthTw(b) + 200;
        }
        // Starts 125 above the buttons, at the text box's lower edge; being 500 high against their
        // 375, it ends level with them.
        PlaceTw(Legend, left, top - 125);
        // At the minimum width of 2500 the right-hand place would be 1225, so 1300 is used. At the
        // default 8145 Cancel stands at 6870, just right of the samples button, which ends at
        // 6815; the legend would need 9750 and is hidden.
        const int cancelLeft = std::max(innerW - WidthTw(CloseBtn) - 300, kCancelMinLeft);
        PlaceTw(CloseBtn, cancelLeft, top);
        // In a window too narrow for the legend beside Cancel the legend steps aside.
        if (m_type == 1) Legend->setVisible(left + WidthTw(Legend) + 200 <= cancelLeft);
    });
}

// ---------------------------------------------------------------- colours

void MsgForm::ColourLine(int lineNr) {
    QTextDocument* doc = MessageText->document();
    // A line number outside the document gives an invalid block and nothing is coloured.
    const QTextBlock block = doc->findBlockByNumber(lineNr);
    if (!block.isValid()) return;
    const QString text = block.text();
    QColor colour;
    if (text.startsWith(QLatin1Char('#'))) {
        colour = CommentColor();
    } else {
        // The position among the keys depends on all lines above, so the count starts at the top.
        // Empty lines count as keys. With one comment followed by thirteen keys, the twelfth key
        // is still a Run line and the thirteenth is the first S&P line.
        int keys = 0;  // lines that are no comments, this one included
        for (QTextBlock b = doc->begin(); b.isValid() && b.blockNumber() <= lineNr; b = b.next())
            if (!b.text().startsWith(QLatin1Char('#'))) ++keys;
        colour = keys <= 12 ? RunColor() : SearchAndPounceColor();
    }
    // A cursor of its own does the formatting, so the operator's caret and selection are not used
    // for it.
    QTextCursor c(doc);
    c.setPosition(block.position());
    c.setPosition(block.position() + text.size(), QTextCursor::KeepAnchor);
    QTextCharFormat plain;
    plain.setForeground(colour);
    // Resets the whole line first; otherwise text that was bold would stay so after its comma was
    // moved or deleted.
    plain.setFontWeight(QFont::Normal);
    c.mergeCharFormat(plain);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        // The comma itself stays normal. Comment lines are not excepted: text after a comma is
        // bold there too.
        c.setPosition(block.position() + int(comma) + 1);
        c.setPosition(block.position() + text.size(), QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.mergeCharFormat(bold);
    }
    // Typing at the end of the line goes on in its colour.
    QTextCursor end(doc);
    // A line without text has no characters to carry a colour, so the block's own format has to
    // hold it.
    end.setPosition(block.position());
    QTextCharFormat blockFormat;
    blockFormat.setForeground(colour);
    end.setBlockCharFormat(blockFormat);
}

void MsgForm::ColourAllLines() {
    // Formatting fires textChanged as well. Without the flag each coloured line would start
    // MessageText_Change again.
    m_colouring = true;
    MessageText->setUpdatesEnabled(false);
    // Disabling the box takes the focus from it, which is why the focus is set again below, and
    // only when the box is visible.
    MessageText->setEnabled(false);
    const int lines = MessageText->document()->blockCount();
    for (int i = 0; i < lines; ++i) ColourLine(i);
    m_lastColoured = lines;
    MessageText->setUpdatesEnabled(true);
    // Puts the caret at the start and drops a selection; a caller that wants to keep the place
    // must save it beforehand, as MessageText_Change does.
    QTextCursor start = MessageText->textCursor();
    start.setPosition(0);
    MessageText->setTextCursor(start);
    MessageText->setEnabled(true);
    if (MessageText->isVisible()) MessageText->setFocus();
    m_colouring = false;
}

void MsgForm::MessageText_Change() {
    if (m_colouring) return;
    CommonWithVemb::Guard(this, "MessageText_Change", [&] {
        m_modified = true;
        QTextDocument* doc = MessageText->document();
        const qsizetype length = doc->characterCount();
        const int lineCount = doc->blockCount();
        // A typed or deleted character changes the length by 1 and keeps the line count, so
        // colouring the caret's line is enough. Enter, or a paste of several characters, can shift
        // keys between Run and S&P and colours everything.
        if (std::abs(length - m_lastLength) < 2 && lineCount == m_lastLineCount) {
            m_colouring = true;
            MessageText->setUpdatesEnabled(false);
            ColourLine(MessageText->textCursor().blockNumber());
            MessageText->setUpdatesEnabled(true);
            m_colouring = false;
            m_lastColoured = 1;
        } else {
            // Read before ColourAllLines, which moves the caret to the start.
            const int caret = MessageText->textCursor().position();
            ColourAllLines();
            QTextCursor back = MessageText->textCursor();
            // The last valid position is one less than the character count, because of the closing
            // paragraph mark; in an empty document that is 0.
            back.setPosition(std::min(caret, int(doc->characterCount()) - 1));
            MessageText->setTextCursor(back);
        }
        // Kept for the next comparison. The colouring in between changes formats, not characters,
        // so both figures still hold.
        m_lastLength = length;
        m_lastLineCount = lineCount;
    });
}

// ---------------------------------------------------------------- commands

void MsgForm::SaveMessages() {
    CommonWithVemb::Guard(this, "SaveMessages", [&] {
        const QString file = MessageFileName();
        // Blank lines at the end are trimmed and one line break is added, so the file ends with
        // exactly one. This works on a copy; the text box keeps its blank lines.
        const QString text =
            TovoLoggerCommon::TrimMessageEnd(MessageText->toPlainText().replace(QLatin1Char('\n'), kCrLf)) + kCrLf;
        // Has to come before LoadMacrosFromFile, which takes the buttons' messages from this file.
        TovoLoggerCommon::WriteFileSafely(file, text.toUtf8());
        activateWindow();
        TovoLoggerCommon::LoadMacrosFromFile(ButtonKind(), file);
        // The messages' macro problems, for the operator to mend; the set is saved as it stands.
        QStringList problems;
        const QStringList lines = MessageText->toPlainText().split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            // Comments and lines without a comma carry no message to check.
            if (line.startsWith(QLatin1Char('#')) || comma < 0) continue;
            const Macros::MacroSet set = ButtonKind() == TovoLoggerCommon::kDigitalButtons ? Macros::MacroSet::DigitalWindow
                                                                                         : Macros::MacroSet::Language;
            // Columns count from 1 over the whole line, while the check sees only the message. In
            // "F1,{X}" the comma is at index 2, so a problem at position 0 of the message is
            // reported as column 2 + 2 + 0 = 4, the brace.
            for (const Macros::MacroProblem& p : Macros::CheckMacros(line.mid(comma + 1), set))
                problems << QStringLiteral("Line %1, column %2: %3").arg(i + 1).arg(comma + 2 + p.position).arg(p.message);
        }
        if (!problems.isEmpty())
            MsgBox(QStringLiteral("The messages were saved. These macros will not work as written:") + kCrLf + kCrLf +
                       problems.join(kCrLf),
                   vbExclamation, QStringLiteral("Macro Problems"), this);
    });
}

void MsgForm::SaveViewerText() {
    const QString myCall = gStation ? gStation->MyCallAsFileName() : QString();
    const QString path = TovoLoggerCommon::AnyFileDialog(myCall + QStringLiteral(".TXT"), true,
                                                         QStringLiteral("Save Contest Notes"));
    if (path.isEmpty()) return;
    // No is the default button, so a hasty Enter does not overwrite the file.
    if (QFileInfo::exists(path) &&
        MsgBox(QStringLiteral("File: ") + path + QStringLiteral(" already exists.  Overwrite?"),
               vbYesNo | vbDefaultButton2, QStringLiteral("Save File"), this) != vbYes)
        return;
    try {
        TovoLoggerCommon::WriteFileSafely(path, (MessageText->toPlainText().replace(QLatin1Char('\n'), kCrLf) + kCrLf).toUtf8());
    } catch (const std::exception&) {
    }
    QDir::setCurrent(Platform::DataFolder());
}

void MsgForm::SetAssociation(const QString& fileName) {
    const auto contest = CurrentContest();
    if (!contest) return;
    // Changes the contest object alone; the callers write the database themselves. An unknown mode
    // changes nothing.
    if (m_mode == QLatin1String("CW")) contest->SetCWMessages(fileName);
    else if (m_mode == QLatin1String("SSB")) contest->SetSSBMessages(fileName);
    else if (m_mode == QLatin1String("Digi")) contest->SetDigiMessages(fileName);
}

void MsgForm::ImportBtn_Click() {
    QDir::setCurrent(Platform::DataFolder());
    gSuspendRadioTimeout = true;
    const auto contest = CurrentContest();
    if (!contest) return;
    Platform::FileDialogRequest request;
    request.title = QStringLiteral("Open Files");
    request.filter = QStringLiteral("Function Key Files (*.mc)|*.mc|All files (*.*)|*.*");
    const QString path = TovoLoggerCommon::FileDialog(request);
    if (path.isEmpty()) return;
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("File is missing"), vbExclamation, QStringLiteral("File not found"), this);
        return;
    }
    const QString name = contest->name();
    const QString text = QStringLiteral("Do you want to change **") + m_mode +
                         QStringLiteral("** ASSOCIATED message file from the log selection window for") + kCrLf + kCrLf +
                         name + kCrLf + kCrLf + QStringLiteral("logs in this database to the file you selected: ") +
                         kCrLf + kCrLf + path + QStringLiteral("?");
    // Only Yes goes on. No and Cancel, the default, both leave the association and the text as
    // they were.
    if (MsgBox(text, vbYesNoCancel | vbDefaultButton3 | vbQuestion,
               QStringLiteral("Should ") + path + QStringLiteral(" be the default message file for ") + name +
                   QStringLiteral("?"),
               this) != vbYes)
        return;
    // A column name cannot be bound as a parameter, so it comes from these fixed names; the path
    // and the contest name are bound.
    const char* column = m_mode == QLatin1String("CW")    ? "CWMessages"
                         : m_mode == QLatin1String("SSB") ? "SSBMessages"
                                                          : "DigiMessages";
    // The database gets the relative path, while the contest object below gets the chosen one.
    // InDataFolder accepts both forms.
    DBInterface::ExecuteSQL(QStringLiteral("update Contest set %1 = ? where Name = ?").arg(QLatin1String(column)),
                            {SharedCode::RelativeToAppPath(path), name});
    // Must precede LoadMessages, which asks the contest object for the file name and would
    // otherwise load the old file again.
    SetAssociation(path);
    LoadMessages();
    SetCaption();
    ColourAllLines();
}

void MsgForm::ExportBtn_Click() {
    CommonWithVemb::Guard(this, "ExportBtn_Click", [&] {
        gSuspendRadioTimeout = true;
        // The export takes the button set, not the text box, so edits not yet saved would be
        // absent from it. After No the export still runs, with the set as it was.
        if (m_modified &&
            MsgBox(QStringLiteral("Function key messages were changed and not imported into the database.") + kCrLf +
                       kCrLf +
                       QStringLiteral("Do you want to save the changes to the database before exporting the database "
                                      "messages?"),
                   vbYesNo, QStringLiteral("Save Changes?"), this) == vbYes) {
            SaveMessages();
            m_modified = false;
        }
        TovoLoggerCommon::SaveMacrosToFile(ButtonKind(), QString());
        MessageText->setFocus();
    });
}

void MsgForm::mnu_InsertFileName_Click() {
    QDir::setCurrent(Platform::DataFolder());
    Platform::FileDialogRequest request;
    request.title = QStringLiteral("Open Files");
    request.filter = QStringLiteral("Wav Files (*.wav)|*.wav|All files (*.*)|*.*");
    const QString path = TovoLoggerCommon::FileDialog(request);
    if (path.isEmpty()) return;
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("File is missing"), vbExclamation, QStringLiteral("File not found"), this);
        return;
    }
    // Goes in at the caret and replaces a selection. It fires textChanged, so the text is marked
    // as changed and coloured again.
    MessageText->insertPlainText(QFileInfo(path).absoluteFilePath());
}

void MsgForm::mnu_RestoreDefaultMessages_Click() {
    CommonWithVemb::Guard(this, "mnu_RestoreDefaultMessages_Click", [&] {
        const auto contest = CurrentContest();
        if (!contest) return;
        const QString d = m_mode + QStringLiteral(" Default Messages.mc");
        // The wording depends on what is lost: with another file associated, the association
        // changes and the default file is rewritten, but that other file's contents stay.
        // Otherwise only the default file's contents are replaced.
        if (SharedCode::FileNameOfPath(MessageFileName()) != d) {
            if (MsgBox(QStringLiteral("Restoring defaults will reset your associated file for this contest & mode to ") +
                           QLatin1Char('\n') +
                           QStringLiteral("the Tovo PROVIDED default as well as resetting the contents of the message "
                                          "file.  Is that what you want to do?"),
                       vbYesNo | vbDefaultButton2, QStringLiteral("Do you want to replace the file association?"),
                       this) != vbYes)
                return;
        } else if (MsgBox(QStringLiteral("Are you sure you want to reset your default messages to THE Tovo PROVIDED "
                                         "DEFAULT for this mode?"),
                          vbYesNo | vbDefaultButton2, QStringLiteral("Do you want to reset your default messages?"),
                          this) != vbYes) {
            return;
        }
        SetAssociation(d);
        const QString suffix = m_mode == QLatin1String("CW") ? QStringLiteral("CW")
                               : m_mode == QLatin1String("SSB") ? QStringLiteral("SSB")
                                                                : QStringLiteral("Digi");
        QFile master(Platform::DataPath(QStringLiteral("Donotedit1.") + suffix));
        // Throws before the write below, so a missing master does not empty the default file.
        if (!master.open(QIODevice::ReadOnly)) throw FileError::NotFound(master.fileName());
        // Copied as raw bytes, with no conversion of text or line ends.
        TovoLoggerCommon::WriteFileSafely(Platform::DataPath(d), master.readAll());
        const int index = ButtonKind();  // 0 SSB, 1 CW, 2 Digi: the association's index too
        DBInterface::SetMessageFileName(contest->name(), d, index);
        LoadMessages();
        SetCaption();
        ColourAllLines();
        // LoadMessages fills just the text box; saving is what brings the restored messages into
        // the button set.
        SaveMessages();
        m_modified = false;
    });
}

void MsgForm::mnu_CopyText_Click() {
    // An empty text returns before the clipboard is cleared, so its contents survive.
    if (m_type == 1 || MessageText->toPlainText().isEmpty()) return;
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(MessageText->toPlainText());
}

// ---------------------------------------------------------------- closing and keys

void MsgForm::Form_Unload() {
    // Closing can arrive here twice, since QDialog::closeEvent itself calls reject() for a visible
    // dialog. The flag prevents a second question and is never reset, so an object is good for one
    // opening and closing.
    if (m_unloaded) return;
    m_unloaded = true;
    CommonWithVemb::Guard(this, "Form_Unload", [&] {
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowSize(this);
        // The viewer never asks. In the editor, No drops the edits and the window closes all the
        // same.
        if (m_type == 1 && m_modified) {
            gSuspendRadioTimeout = true;
            if (MsgBox(QStringLiteral("Function key messages were changed.") + QStringLiteral("\r\r") +
                           QStringLiteral("Do you want to save the changes and activate these messages now ?"),
                       vbYesNo, QStringLiteral("Save Changes?"), this) == vbYes)
                SaveMessages();
        }
    });
    // Comes after the question, which needs the editor type; from here on MsgFormType() no longer
    // reports an editor.
    m_type = 0;
    // A viewer closing must not clear the entry of an editor that is still open.
    if (LoadedEditor() == this) LoadedEditor() = nullptr;
}

void MsgForm::reject() {
    // Runs while the window is still shown, so the position and size saved are those the operator
    // sees.
    Form_Unload();
    QDialog::reject();
}

void MsgForm::closeEvent(QCloseEvent* event) {
    // Goes first so that the question comes before the base class hides the window; its own call
    // of reject() then finds the work done.
    Form_Unload();
    QDialog::closeEvent(event);
}

bool MsgForm::eventFilter(QObject* watched, QEvent* event) {
    // The editor's keys pass through untouched. In the viewer every key press is consumed, Ctrl+C
    // included, so copying goes through the context menu.
    if (watched == MessageText && event->type() == QEvent::KeyPress && m_type != 1) {
        // The viewer hands keys to the entry window.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        CommonWithVemb::RefocusEntryWindow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
