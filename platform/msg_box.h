#pragma once
// Message boxes and input boxes with the classic style and answer codes.
// When recording is on (always under test, TOVO_TESTING set) nothing is shown: each call
// is recorded and answered from a script, so no test ever blocks on a box.

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// Button sets, icons and options of the style argument.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
inline constexpr int vbApplicationModal = 0;
inline constexpr int vbSystemModal = 4096;

// Answers.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Shows a box and returns the answer; the title defaults to the application's name.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {}, QWidget* parent = nullptr);

// The same with the buttons labelled in order by labels in place of their standard texts (the
// answers stay those of the style's buttons); missing labels keep the standard text.
int MsgBoxLabelled(const QString& text, int style, const QString& title, const QStringList& labels,
                   QWidget* parent = nullptr);

// Asks for a line of text; returns "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                 QWidget* parent = nullptr);
// The same, telling a Cancel (cancelled true, "") from an empty answer.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent,
                 bool& cancelled);

namespace Platform {

struct RecordedBox {
    QString text;
    int style = 0;
    QString title;
    bool isInput = false;
    QString answerText;  // input boxes
    int answer = 0;      // message boxes
    QStringList labels;  // message boxes with labelled buttons
    bool cancelled = false;  // input boxes: answered with Cancel
};

// The recorder behind MsgBox and InputBox.
class MsgBoxRecorder {
public:
    static bool IsRecording();
    static void SetRecording(bool on);
    // Answers for the next boxes, in order; when none is queued a box gets its default button
    // (an input box its default text).
    static void QueueAnswer(int answer);
    static void QueueInput(const QString& text);
    // The next input box is answered with Cancel.
    static void QueueInputCancel();
    static const std::vector<RecordedBox>& Boxes();
    static QStringList Texts();
    static void Clear();
    // The default answer of a style: its default button of its button set.
    static int DefaultAnswer(int style);
};

}  // namespace Platform
