/*
 * Asks which role a networked station takes: each question replaces the one shared set of texts,
 * then a common routine shows them and returns the answer unchanged.
 */
#include "core/custom_msg_box.h"

#include <QString>
#include <QStringList>

#include "core/window_persistence.h"
#include "platform/msg_box.h"

namespace CustomMsgBox {

namespace {

// The texts of the next box, one set for the program.
struct BoxTexts {
    // In button order, so "Mult", standing second, answers 4 as Retry does.
    QStringList labels;
    QString caption;
    QString message;
};
// Not cleared after a box: ShowRelabelledBox called alone repeats the last question.
BoxTexts gTexts;

}  // namespace

int AskRun1OrRun2() {
    gTexts = {{QStringLiteral("Run 1"), QStringLiteral("Run 2"), QStringLiteral("Last Used")},
              QStringLiteral("Multi-Two Station Assignment"),
              QStringLiteral("Choose whether this Multi-Two station is Run 1 or Run 2")};
    return ShowRelabelledBox();
}

int AskRunOrMult() {
    gTexts = {{QStringLiteral("Run"), QStringLiteral("Mult"), QStringLiteral("Last Used")},
              QStringLiteral("Multi-Single Station Assignment"),
              QStringLiteral("Choose whether this Multi-Single station is Run or Mult")};
    return ShowRelabelledBox();
}

int ShowRelabelledBox() {
    QWidget* owner = SharedCode::FindLoadedForm(QStringLiteral("EntryWindow"), QStringLiteral("1"));
    // vbDefaultButton3 goes by position, so "Last Used" has to stay third in both label lists.
    return MsgBoxLabelled(gTexts.message, vbAbortRetryIgnore | vbInformation | vbDefaultButton3, gTexts.caption,
                          gTexts.labels, owner);
}

}  // namespace CustomMsgBox
