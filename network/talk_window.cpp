/*
 * Sends a typed text to other stations through the multi-op manager. ShowTalk creates the window
 * or reuses the open one and fills in the last target. Enter reaches SendText through the event
 * filter; after a successful send the box is prefilled for the next message. Closing deletes the
 * window, so the target and the Enter mark live in globals that outlast it.
 */
#include "network/talk_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/error_handler.h"
#include "core/window_persistence.h"
#include "core/station_services.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"

namespace {
// Becomes null by itself when a closed window is deleted, which is how ShowTalk knows to build a
// new one.
QPointer<Talk> gTalk;
}

Talk::Talk(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Talk"));
    setWindowTitle(QStringLiteral("Talk to Another Station"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(
        QStringLiteral("Enter station number (0-15, or * for all stations) followed by text of the message"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    layout->addWidget(lblPrompt);
    layout->addWidget(txtMessage);
    mnuTools = new QMenu(QStringLiteral("Tools"), this);
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuToolsRefocus = mnuTools->addAction(QStringLiteral("Enter moves focus to Entry Window"));
    mnuToolsRefocus->setObjectName(QStringLiteral("mnuToolsRefocus"));
    mnuToolsRefocus->setCheckable(true);
    mnuToolsRefocus->setChecked(gTalkEnterRefocus);
    // triggered answers the operator's click only; the setChecked in ShowToolsMenu does not raise
    // it.
    connect(mnuToolsRefocus, &QAction::triggered, this, [](bool on) { gTalkEnterRefocus = on; });
    // The call field's font, so the text reads as the operator types calls.
    if (QLineEdit* callSign = gEntryWindow1 ? gEntryWindow1->CallSignField() : nullptr) {
        QFont font = txtMessage->font();
        font.setFamily(callSign->font().family());
        font.setPointSizeF(callSign->font().pointSizeF());
        txtMessage->setFont(font);
    }
    // Key presses go to the focused text box, not to the dialog, so they are caught here before
    // Enter inserts a line break.
    txtMessage->installEventFilter(this);
    lblPrompt->installEventFilter(this);
    resize(420, 140);
    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);
    SharedCode::RestoreWindowState(this);
}

Talk::~Talk() = default;

Talk* Talk::Loaded() { return gTalk; }

Talk* Talk::ShowTalk(QWidget* parent) {
    if (gLastTalkTarget.isEmpty()) gLastTalkTarget = QStringLiteral("*");
    if (!gTalk) gTalk = new Talk(parent);
    // Target "12" gives "12" and two blanks with the caret at 4; a lone "*" gives three
    // characters, and Prefill moves the caret back to 3.
    gTalk->Prefill(gLastTalkTarget + QStringLiteral("  "), 4);
    gTalk->setWindowState(gTalk->windowState() & ~Qt::WindowMinimized);
    gTalk->show();
    gTalk->raise();
    gTalk->activateWindow();
    gTalk->txtMessage->setFocus();
    return gTalk;
}

void Talk::Prefill(const QString& text, int caret) {
    txtMessage->setPlainText(text);
    QTextCursor cursor = txtMessage->textCursor();
    // QTextCursor refuses a position beyond the end of the text, hence the limit.
    cursor.setPosition(std::min<int>(caret, int(text.size())));
    txtMessage->setTextCursor(cursor);
}

void Talk::SendText() {
    const QString text = txtMessage->toPlainText();
    // Stored before the send, so a refused message changes the target too. "12 hello" leaves "12";
    // "5 hello" leaves "5" and its blank.
    gLastTalkTarget = text.left(2);
    auto* manager = dynamic_cast<MultiOpManager*>(gMultiOpManager);
    // On failure the text stays in the box and can be sent again.
    if (!manager || !manager->SendMessage(text)) return;
    Prefill(gLastTalkTarget + QLatin1Char(' '), 3);
    if (gTalkEnterRefocus) CommonWithVemb::RefocusEntryWindow();
}

bool Talk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        ShowToolsMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched == txtMessage && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            CommonWithVemb::RefocusEntryWindow();
            close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CommonWithVemb::Guard(this, "txtMessage_KeyUp", [this] { SendText(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Talk::ShowToolsMenu(const QPoint& globalPos) {
    mnuToolsRefocus->setChecked(gTalkEnterRefocus);
    mnuTools->popup(globalPos);
}

void Talk::closeEvent(QCloseEvent* event) {
    // Read while the menu still exists; it goes with the window.
    gTalkEnterRefocus = mnuToolsRefocus->isChecked();
    SharedCode::SaveWindowPosition(this);
    SharedCode::SaveWindowState(this);
    SharedCode::SaveWindowSize(this);
    QDialog::closeEvent(event);
}
