/*
 * Opens the help text at the operator's language. The language is asked for once, its section
 * header becomes the search text, and the viewer is moved by searching forward from its own
 * cursor. The two Find methods do nothing until OpenEditor has made a viewer. Closing the viewer
 * deletes it and clears the guarded pointer, so the next request opens a new one at the top of the
 * text, with the language kept.
 */
#include "contest-file-editor/help_lookup.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/data_folder.h"

SelectLanguage::SelectLanguage(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Select language");
    auto* layout = new QVBoxLayout(this);
    const char* captions[] = {"English", "Russian", "Portuguese", "Language 4", "Language 5"};
    for (int i = 0; i < 5; ++i) {
        cmdEnglish[i] = new QPushButton(captions[i], this);
        layout->addWidget(cmdEnglish[i]);
        connect(cmdEnglish[i], &QPushButton::clicked, this, [this, i] {
            Lang_ID = i;
            // Hiding a dialog also ends its exec(), so OpenEditor goes on and reads Lang_ID; the
            // result code is not used.
            hide();
        });
    }
}

HelpViewer::HelpViewer(const QString& path, QWidget* parent) : QPlainTextEdit(parent) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own without keyboard
    // selection.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWindowTitle(QFileInfo(path).fileName() + " - Rulesmith Help");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        setPlainText(QString::fromUtf8(f.readAll()));
    else
        setPlainText("The help file " + path + " could not be read.");
    resize(640, 480);
}

bool HelpViewer::FindNext(const QString& text) {
    const QTextCursor found = document()->find(text, textCursor());
    if (found.isNull()) return false;
    setTextCursor(found);
    return true;
}

void HelpViewer::ShowLineAfterFound() {
    QTextCursor c = textCursor();
    c.setPosition(c.selectionEnd());
    c.movePosition(QTextCursor::Down);
    c.movePosition(QTextCursor::StartOfLine);
    // Going down a few lines and back brings the lines below into view.
    QTextCursor below = c;
    below.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, HelpLookup::kViewerLinesBelow);
    setTextCursor(below);
    ensureCursorVisible();
    setTextCursor(c);
    ensureCursorVisible();
}

HelpLookup::HelpLookup(QWidget* owner) : QObject(owner), m_owner(owner) {}

QString HelpLookup::LanguageHeader(int langId) {
    switch (langId) {
        case 1: return "[Russian]";
        case 2: return "[Portuguese]";
        case 3: return "[Language_4]";
        case 4: return "[Language_5]";
        default: return "[English]";
    }
}

QString HelpLookup::HelpFilePath() {
    const QString own = Platform::DataPath("help.txt");
    if (QFileInfo::exists(own)) return own;
    const QString shipped = Platform::ShippedDataFolder() + "/help.txt";
    // With neither file present the data folder's path is returned, and the viewer's message names
    // it.
    return QFileInfo::exists(shipped) ? shipped : own;
}

bool HelpLookup::BringViewerForward() {
    if (!m_viewer) return false;
    if (m_viewer->isMinimized())
        m_viewer->showNormal();
    else
        m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
    return true;
}

void HelpLookup::ShowHelp() {
    if (BringViewerForward()) return;
    OpenEditor();
    FindLangSection();
}

void HelpLookup::OpenEditor() {
    if (m_helpLanguage.isEmpty()) {
        if (!m_language) m_language = new SelectLanguage(m_owner);
        m_language->exec();
        // Closing the dialog without a choice leaves -1, which gives the English header, so the
        // question is not asked again.
        m_helpLanguage = LanguageHeader(m_language->Lang_ID);
    }
    if (BringViewerForward()) return;
    m_viewer = new HelpViewer(HelpFilePath(), m_owner);
    m_viewer->show();
    m_viewer->activateWindow();
}

void HelpLookup::FindLangSection() {
    if (!m_viewer) return;
    if (m_viewer->FindNext(m_helpLanguage)) m_viewer->ShowLineAfterFound();
}

void HelpLookup::FindParamDescription(const QString& key) {
    if (!m_viewer) return;
    // The header search comes first because it moves the cursor: the key is then looked for from
    // that language's section on, not in an earlier one. If the key is not found, the view stays
    // at the header.
    const bool language = m_viewer->FindNext(m_helpLanguage);
    const bool entry = m_viewer->FindNext("/" + key + "/");
    if (language || entry) m_viewer->ShowLineAfterFound();
}
