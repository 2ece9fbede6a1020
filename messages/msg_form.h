#pragma once
// The message editor: the function-key message file of the current contest for one mode
// ("CW", "SSB" or "Digi") as text, one line per button. Comment lines ("#") show green, the
// first twelve other lines (the Run keys F1-F12) black and the rest (the S&P keys) blue; the
// message after a line's first comma is bold. Save writes the file and loads it into the
// mode's button set; Import associates another file with the contest; Export writes the set
// to a file; Restore Default Messages puts the shipped defaults back.
//
// MsgFormType 1 is the editor; 0 a text viewer that shows a text other windows give it.

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;

class MsgForm : public QDialog {
    Q_OBJECT
public:
    explicit MsgForm(QWidget* parent = nullptr);
    ~MsgForm() override;

    int MsgFormType() const { return m_type; }
    void SetMsgFormType(int type) { m_type = type; }
    const QString& Mode() const { return m_mode; }
    void SetMode(const QString& mode) { m_mode = mode; }
    // The file being edited: the current contest's file for the mode, else its default.
    QString MessageFileName() const;
    // Loads that file into the text box; false (after the "Missing File" box) when it is not there.
    bool LoadMessages();
    // The viewer: the text shown, its first line the caption.
    void ShowText(const QString& text);

    // A loaded editor is unloaded (before a new one opens).
    static void UnloadEditor();

    // The colours of the lines.
    static QColor CommentColor() { return QColor(0, 124, 1); }
    static QColor RunColor() { return QColor(Qt::black); }
    static QColor SearchAndPounceColor() { return QColor(0, 0, 255); }

    // Save: the text to the file (through a temporary file) and into the button set.
    void SaveMessages();
    void ImportBtn_Click();
    void ExportBtn_Click();
    void mnu_InsertFileName_Click();
    void mnu_RestoreDefaultMessages_Click();
    void mnu_CopyText_Click();
    bool IsModified() const { return m_modified; }
    // How many lines the last change of the text coloured again.
    int LinesColouredAtLastChange() const { return m_lastColoured; }

    class QTextEdit* MessageText = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* ImportBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* DownloadSamples = nullptr;
    QPushButton* CloseBtn = nullptr;
    QGroupBox* Legend = nullptr;
    QMenu* mnu_Edit = nullptr;
    QMenu* mnu_File = nullptr;

    // Layout limits and places, in twips.
    static constexpr int kMinSize = 2500;
    static constexpr int kMaxSize = 15000;
    static constexpr int kCancelMinLeft = 1300;

    // The button row with the legend beside Cancel.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void Form_Resize();
    // Asks whether to save a changed text; the window may close afterwards.
    void Form_Unload();
    void MessageText_Change();
    void ColourAllLines();
    void ColourLine(int lineNr);
    void SetCaption();
    int ButtonKind() const;
    void SetAssociation(const QString& fileName);
    // The viewer's Save: the text to a file the operator chooses.
    void SaveViewerText();

    int m_type = 0;
    QString m_mode;
    QString m_loadedFile;
    bool m_modified = false;
    bool m_colouring = false;
    bool m_unloaded = false;
    qsizetype m_lastLength = 0;
    int m_lastLineCount = 0;
    int m_lastColoured = 0;
};
