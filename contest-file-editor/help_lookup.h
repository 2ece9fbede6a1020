#pragma once
// Help on the contest-file keys: the plain text "help.txt", shown in a viewer of our own at the
// operator's language and then at the description of one key (marked /Key/ in the text).

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

class QPushButton;

// Asks once per run which language the help is read in.
class SelectLanguage : public QDialog {
    Q_OBJECT
public:
    explicit SelectLanguage(QWidget* parent = nullptr);
    QPushButton* cmdEnglish[5] = {};
    // -1 until a button is pressed, then the button's index.
    int Lang_ID = -1;
};

// A read-only window on the help text.
class HelpViewer : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HelpViewer(const QString& path, QWidget* parent = nullptr);
    // Searches forward from the cursor, without regard to case, and selects what it finds.
    bool FindNext(const QString& text);
    // Puts the cursor at the start of the line after the found text, with the lines below it
    // in view.
    void ShowLineAfterFound();
    int CurrentLine() const { return textCursor().blockNumber(); }
};

class HelpLookup : public QObject {
    Q_OBJECT
public:
    static constexpr int kViewerLinesBelow = 4;

    explicit HelpLookup(QWidget* owner);

    const QString& HelpLanguage() const { return m_helpLanguage; }
    // The header of a language by its button index; anything else is English.
    static QString LanguageHeader(int langId);
    // The help file: in the data folder, else the one shipped with the program.
    static QString HelpFilePath();

    // An open viewer takes every help request: it is brought forward and nothing is searched.
    // Returns whether there was one.
    bool BringViewerForward();
    // The help button.
    void ShowHelp();
    // Asks for the language on the first request of the run, then opens the viewer.
    void OpenEditor();
    void FindLangSection();
    void FindParamDescription(const QString& key);

    HelpViewer* Viewer() const { return m_viewer; }
    SelectLanguage* LanguageDialog() const { return m_language; }

private:
    QWidget* m_owner;
    QString m_helpLanguage;
    QPointer<HelpViewer> m_viewer;
    QPointer<SelectLanguage> m_language;
};
