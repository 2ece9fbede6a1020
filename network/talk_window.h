#pragma once
// The talk window: a short text to one computer of the station or to all of them. The text
// starts with the target (a station number 0-15 or "*"), a blank, then the message.

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;

// The pop-up item's check: Enter gives the keyboard back to the entry window.
inline bool gTalkEnterRefocus = true;
// The first two characters of the last message sent.
inline QString gLastTalkTarget;

class Talk : public QDialog {
    Q_OBJECT
public:
    explicit Talk(QWidget* parent = nullptr);
    ~Talk() override;

    // Entry window > "Talk to another station" (Ctrl+E): the window with the last target.
    static Talk* ShowTalk(QWidget* parent = nullptr);
    // The window when it exists.
    static Talk* Loaded();

    QPlainTextEdit* txtMessage = nullptr;
    QLabel* lblPrompt = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuToolsRefocus = nullptr;

    // Enter in the text box: sends the text.
    void SendText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowToolsMenu(const QPoint& globalPos);
    void Prefill(const QString& text, int caret);
};
