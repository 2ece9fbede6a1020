/*
 * Shows message and input boxes, or, while recording is on, opens no window and answers from
 * scripted queues instead. Each entry point checks the one shared recorder state first; recorded
 * boxes are kept in order and passed to the log. Real message boxes are built by SetUpBox, whose
 * buttons stand in the same order as the codes from ButtonsOf, so a clicked button is turned into
 * its answer by position. Scripted answers must be queued before the call that is to use them.
 */
#include "platform/msg_box.h"
#include "platform/msg_box_async.h"
#include "platform/active_window.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <optional>
#include <memory>

namespace Platform {

namespace {

// Message boxes draw on answers and input boxes on inputs, each from the front, so the two kinds
// can be scripted independently. The environment only sets the starting value of recording;
// SetRecording can change it later.
struct RecorderState {
    bool recording = !qEnvironmentVariableIsEmpty("TOVO_TESTING");
    std::deque<int> answers;
    std::deque<std::optional<QString>> inputs;  // none: Cancel
    std::vector<RecordedBox> boxes;
};

// A test that runs the program as a process (with TOVO_TESTING set, so boxes are recorded)
// scripts its boxes from outside: the answers in
// TOVO_MSGBOX_ANSWERS (codes separated by commas, used in order) and, when TOVO_MSGBOX_LOG
// names a file, one line per box appended to it: answer, title and text, separated by tabs,
// the text's line breaks written as "\n".
RecorderState& State() {
    // Runs once, at the first use of State(), so a later change to the scripted answers in the
    // environment has no effect.
    static RecorderState s = [] {
        RecorderState state;
        // "6, 7,,2" queues 6, 7 and 2: empty parts are skipped and blanks trimmed. A part that is
        // not a number queues 0.
        for (const QString& code : qEnvironmentVariable("TOVO_MSGBOX_ANSWERS").split(u',', Qt::SkipEmptyParts))
            state.answers.push_back(code.trimmed().toInt());
        return state;
    }();
    return s;
}

// The variable is read again for each box, unlike the answers, so the log can be switched or
// turned off while the program runs. A log that cannot be opened is passed over, and the box still
// gets its answer.
void AppendToBoxLog(const RecordedBox& box) {
    const QString path = qEnvironmentVariable("TOVO_MSGBOX_LOG");
    if (path.isEmpty()) return;
    QString text = box.text;
    // The pair is replaced first; taken singly, its two characters would count as two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\\n"));
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    const QString answer = box.isInput ? box.answerText : QString::number(box.answer);
    log.write(QString(answer + QLatin1Char('\t') + box.title + QLatin1Char('\t') + text + QLatin1Char('\n')).toUtf8());
}

// The low three bits of the style choose the buttons, and an unlisted value gets OK alone. The
// list is never empty, which DefaultAnswer and the callers that take its last element rely on. Its
// order also fixes which label and which default position belong to which button.
std::vector<int> ButtonsOf(int style) {
    switch (style & 7) {
        case vbOKCancel: return {vbOK, vbCancel};
        case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
        case vbYesNo: return {vbYes, vbNo};
        case vbRetryCancel: return {vbRetry, vbCancel};
        default: return {vbOK};
    }
}

// Text, title, icon and buttons of a box; the buttons in the order of ButtonsOf(style).
std::vector<QPushButton*> SetUpBox(QMessageBox& box, const QString& text, int style, const QString& caption,
                                   const QStringList& labels) {
    box.setText(text);
    box.setWindowTitle(caption);
    switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    const std::vector<int> answers = ButtonsOf(style);
    std::vector<QPushButton*> buttons;
    for (int a : answers) {
        // value() gives an empty string past the end of the list, so a short list or an empty
        // label falls back to the standard wording for that button.
        QString label = labels.value(qsizetype(buttons.size()));
        if (label.isEmpty()) {
            switch (a) {
                case vbOK: label = QMessageBox::tr("OK"); break;
                case vbCancel: label = QMessageBox::tr("Cancel"); break;
                case vbAbort: label = QMessageBox::tr("&Abort"); break;
                case vbRetry: label = QMessageBox::tr("&Retry"); break;
                case vbIgnore: label = QMessageBox::tr("&Ignore"); break;
                case vbYes: label = QMessageBox::tr("&Yes"); break;
                default: label = QMessageBox::tr("&No"); break;
            }
        }
        // The role does not decide the result, which is found by comparing button pointers; No is
        // an accepting button here just like Yes.
        const auto role = (a == vbCancel) ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.push_back(box.addButton(label, role));
    }
    const int def = MsgBoxRecorder::DefaultAnswer(style);
    // Escape is tied to Cancel, or to the only button of a one-button box. A box with several
    // buttons and no Cancel gets no escape button here.
    for (size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == def) box.setDefaultButton(buttons[i]);
        if (answers[i] == vbCancel || (answers.size() == 1)) box.setEscapeButton(buttons[i]);
    }
    // Done before the callers show the box, since changing a window flag hides a window that is
    // already visible.
    if (style & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return buttons;
}

// A box while recording: kept with its scripted (or default) answer.
int RecordBox(const QString& text, int style, const QString& caption, const QStringList& labels) {
    // A scripted answer is returned as it stands, without a check that the style has such a
    // button. Once the queue is empty, the box's default button answers.
    auto& s = State();
    int answer = MsgBoxRecorder::DefaultAnswer(style);
    if (!s.answers.empty()) {
        answer = s.answers.front();
        s.answers.pop_front();
    }
    s.boxes.push_back({text, style, caption, false, {}, answer, labels});
    AppendToBoxLog(s.boxes.back());
    return answer;
}

}  // namespace

bool MsgBoxRecorder::IsRecording() { return State().recording; }
// Switches the mode only; queued answers and recorded boxes stay as they are.
void MsgBoxRecorder::SetRecording(bool on) { State().recording = on; }
void MsgBoxRecorder::QueueAnswer(int answer) { State().answers.push_back(answer); }
void MsgBoxRecorder::QueueInput(const QString& text) { State().inputs.push_back(text); }
void MsgBoxRecorder::QueueInputCancel() { State().inputs.push_back(std::nullopt); }
// Refers to the live list: later boxes appear in it, and Clear() empties it.
const std::vector<RecordedBox>& MsgBoxRecorder::Boxes() { return State().boxes; }

// Input boxes are included, with their prompt as the text.
QStringList MsgBoxRecorder::Texts() {
    QStringList out;
    for (const auto& b : State().boxes) out << b.text;
    return out;
}

// Leaves the recording switch alone, so a test can start afresh without turning it on again.
void MsgBoxRecorder::Clear() {
    State().answers.clear();
    State().inputs.clear();
    State().boxes.clear();
}

// Bits 8 and 9 of the style give the position of the default button. With vbYesNo, adding 256
// gives position 1, vbNo; adding 512 gives position 2, which does not exist, so the first button,
// vbYes, is used.
int MsgBoxRecorder::DefaultAnswer(int style) {
    const std::vector<int> buttons = ButtonsOf(style);
    const size_t index = static_cast<size_t>((style >> 8) & 3);
    return buttons[index < buttons.size() ? index : 0];
}

}  // namespace Platform

using Platform::MsgBoxRecorder;

int MsgBox(const QString& text, int style, const QString& title, QWidget* parent) {
    return MsgBoxLabelled(text, style, title, {}, parent);
}

int MsgBoxLabelled(const QString& text, int style, const QString& title, const QStringList& labels,
                   QWidget* parent) {
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    auto& s = Platform::State();
    // Returns before any widget is made, so the parent plays no part while recording.
    if (s.recording) {
        return Platform::RecordBox(text, style, caption, labels);
    }

    // Declared before the box and therefore destroyed after it.
    const Platform::KeepActiveWindow keep;
    QMessageBox box(parent);
    const std::vector<int> answers = Platform::ButtonsOf(style);
    const std::vector<QPushButton*> buttons = Platform::SetUpBox(box, text, style, caption, labels);
    box.exec();
    // The return value of exec() does not identify buttons added with custom labels, so the
    // clicked button is looked up by pointer.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return answers[i];
    // Reached when the box ended without one of its buttons, as through CloseMsgBoxes; the last
    // button then answers, for example vbNo for vbYesNo.
    return answers.back();
}

// Returns at once in both modes and hands the answer to the callback later, so a caller must not
// expect the answer when this returns. The callback may be empty.
void MsgBoxAsync(const QString& text, int style, const QString& title, std::function<void(int)> answered,
                 QWidget* parent) {
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    auto& s = Platform::State();
    if (s.recording) {
        // The box is recorded and logged before this function returns; only the callback waits for
        // the event loop.
        const int answer = Platform::RecordBox(text, style, caption, {});
        // Answered from the event loop, as a box on screen would be.
        QTimer::singleShot(0, qApp, [answered = std::move(answered), answer] {
            if (answered) answered(answer);
        });
        return;
    }
    // The window in use when the box came up gets the keyboard back when it goes.
    auto keep = std::make_shared<Platform::KeepActiveWindow>();
    // Lives on the heap because this function returns while the box is still up; closing it
    // deletes it.
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // show() does not block as exec() does, so the modality must be set here to keep the other
    // windows from taking input.
    box->setWindowModality(Qt::ApplicationModal);
    const std::vector<int> answers = Platform::ButtonsOf(style);
    const std::vector<QPushButton*> buttons = Platform::SetUpBox(*box, text, style, caption, {});
    // The handler owns copies of all it needs, as the locals are gone by the time it runs. It is
    // mutable so that it can let go of keep.
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, answers, buttons, keep, answered = std::move(answered)](int) mutable {
                         int answer = answers.back();
                         for (size_t i = 0; i < buttons.size(); ++i)
                             if (box->clickedButton() == buttons[i]) answer = answers[i];
                         // Released before the callback, so that a further box opened by the
                         // callback does not come up while this one's guard is still held.
                         keep.reset();
                         if (answered) answered(answer);
                     });
    box->show();
}

// Matches the whole title, and a box opened without one carries the application name. Rejecting a
// box still yields an answer: MsgBox returns, or the async callback gets, the last button's code.
void CloseMsgBoxes(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->windowTitle() == title)
            box->reject();
}

// Drops the cancelled flag; a caller that must tell Cancel from an entered text uses the other
// overload.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent) {
    bool cancelled = false;
    return InputBox(prompt, title, defaultText, parent, cancelled);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent,
                 bool& cancelled) {
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    auto& s = Platform::State();
    if (s.recording) {
        // With nothing queued, the default text is accepted as if OK had been pressed; only a
        // queued cancel leaves the optional empty.
        std::optional<QString> answer = defaultText;
        if (!s.inputs.empty()) {
            answer = s.inputs.front();
            s.inputs.pop_front();
        }
        cancelled = !answer.has_value();
        // An input box has no style or button code, so both are stored as 0; isInput tells the log
        // to write the text instead.
        Platform::RecordedBox box{prompt, 0, caption, true, answer.value_or(QString("")), 0, {}};
        box.cancelled = cancelled;
        s.boxes.push_back(box);
        Platform::AppendToBoxLog(s.boxes.back());
        return box.answerText;
    }
    const Platform::KeepActiveWindow keep;
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
    // Set in both modes, whatever value the caller passed in.
    cancelled = !ok;
    return ok ? text : QString("");
}
