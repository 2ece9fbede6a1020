#pragma once
// Rulesmith: edits one user-defined contest file (ini syntax). Every change is written to the
// file at once and stamped with the date in [File] LastUpdate; there is no save step.

#include <QString>
#include <QWidget>

#include "contest-file-editor/ini_access.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class HelpLookup;

class Rulesmith : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Rulesmith");
    // The window's size as designed, in twips; a stored size below it is raised to it.
    static constexpr int kDesignWidth = 7395;
    static constexpr int kDesignHeight = 6915;

    // The command line is an optional file path; without one the open dialog asks for it.
    explicit Rulesmith(const QString& commandLine, QWidget* parent = nullptr);

    // Every double quote is taken out; blanks stay.
    static QString FileFromCommandLine(const QString& commandLine);
    // Why the path cannot be edited (a folder, no such file, unreadable), or empty when it can.
    static QString Unopenable(const QString& path);

    QListWidget* lstIni = nullptr;
    QGroupBox* fraInfo = nullptr;
    QLabel* lblInfo[7] = {};      // 0, 4, 5, 6 information; 1, 2, 3 captions of the fields
    QLineEdit* txtInfo[4] = {};   // 1 section, 2 key, 3 value
    QWidget* pnlButtons = nullptr;
    QPushButton* cmdSetValue = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdExit = nullptr;
    QCheckBox* chkShowDefault = nullptr;

    const QString& CONFileName() const { return m_conFileName; }
    bool ShowDefault() const { return m_showDefault; }
    HelpLookup& Help() { return *m_help; }

    void RefreshList();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void cmdSetValue_Click();
    void cmdSaveAs_Click();
    void cmdHelp_Click();
    void cmdExit_Click();
    void chkShowDefault_Click();
    void lstIni_Click(int row);
    void lstIni_DblClick(QListWidgetItem* item);

private:
    void BuildControls();
    void SelectRow(int row);
    void StampLastUpdate(const QString& file);
    QString ChooseFilteredFile(const QString& fileName, bool save);
    void Inform(const QString& text);

    QString m_conFileName;
    bool m_showDefault = false;
    cInifile m_ini;
    HelpLookup* m_help = nullptr;
};
