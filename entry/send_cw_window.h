#pragma once
// The Send CW window: CW keyed by typing. Each typed character goes out at once through the
// keying program: for a Winkey straight into the keyer's buffer, for line keying into the
// keying block's text, which the keying program takes up while it sends. Function keys and
// commands typed here still work on the entry window.

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>

class EntryWindow;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class CWWindow : public QDialog {
    Q_OBJECT
public:
    // The loaded window (nullptr when none).
    static CWWindow* Instance();
    static bool IsLoaded();
    static bool IsVisibleNow();
    // The entry window's "CW Key" item: loads the window when needed and shows it.
    static void ShowFrom(EntryWindow& entryWindow);

    // Puts the window at 20, 20 with 600 x 100 pixels for its next opening.
    static void ResetWindowPosition();

    // The typed text not yet sent (line keying) or the last character (Winkey).
    QString SendString;
    bool CWIsWinkey = false;
    bool IsPttPending() const { return m_pttPending; }
    // Typed keys wait while the keying program has not yet said whether it feeds a Winkey, and
    // while the radio's PTT delay runs out after transmit was switched on.
    bool IsHoldingKeys() const { return !m_keyerKnown || m_pttSettling; }

    QPlainTextEdit* CWText = nullptr;
    QPushButton* ExitBtn = nullptr;
    // Beside Exit: what the box does with each key typed into it.
    QLabel* lblHint = nullptr;
    QTimer* CWTimer = nullptr;

    void Form_Load();
    // A character typed in the text box (KeyAscii 0: swallowed).
    void CWText_KeyPress(int& KeyAscii);
    // A key went down; true when the window handled it.
    bool Form_KeyDown(int KeyCode, int Shift);
    void ExitBtn_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit CWWindow(QWidget* parent = nullptr);
    ~CWWindow() override;
    // The keying program's answer to whether it feeds a Winkey, or why there is none.
    void KeyerAnswered(bool isWinkey);
    void KeyerUnknown(const QString& reason);
    // The typed key's way out, once nothing holds the keys.
    void SendTyped(int KeyAscii);
    // Switches transmit on; what follows runs once the radio's PTT delay has passed.
    void TransmitThen(const std::function<void()>& next);
    void SendHeldKeys();
    // Ctrl+K: hidden, and unloaded unless CW is still going out.
    void HideOrUnload();
    void Form_Unload();
    bool m_pttPending = true;
    bool m_unloading = false;
    bool m_keyerKnown = false;
    bool m_pttSettling = false;
    std::deque<int> m_heldKeys;
};
