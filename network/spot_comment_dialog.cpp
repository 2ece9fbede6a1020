/*
 * Lets the operator edit the comment template for spots and later fills that template from a
 * contact. The six fields are tied together by index alone: kFields, FieldValue, the check boxes
 * and the remembered flags must keep the same order. The constructor shows the caller's text
 * without its macros, and OK writes the free text plus one macro per ticked box back through the
 * reference. ExpandSpotComment is the other half and replaces those macros with the contact's
 * values.
 */
#include "network/spot_comment_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

namespace {

// One check box: its object name, the opening of its caption, and the macro it adds. The macro
// starts with a space that parts it from the text before it.
struct Field {
    const char* name;
    const char* head;
    const char* macro;
};
const Field kFields[6] = {
    {"Check1", "Exchange        ( ", " {EXCH}"}, {"Check2", "Grid Square      ( ", " {GRID}"},
    {"Check3", "Mode                ( ", " {MODE}"}, {"Check4", "Section             ( ", " {SECT}"},
    {"Check5", "Zone                 ( ", " {ZONE}"}, {"Check6", "Misc                 ( ", " {MISC}"},
};

// The static array is shared by all dialogs and starts with every box unticked.
std::array<bool, 6>& Remembered() {
    static std::array<bool, 6> flags{};
    return flags;
}

QString FieldValue(int index, const ContactFields* c) {
    // Without a contact the zone reads "0", as it does for a contact whose zone is 0, so the
    // caption code treats both alike.
    if (!c) return index == 4 ? QStringLiteral("0") : QString();
    switch (index) {
    case 0: return c->Exchange1();
    case 1: return c->GridSquare();
    case 2: return c->Mode();
    case 3: return c->Sect();
    case 4: return QString::number(c->ZN());
    default: return c->MiscText();
    }
}

}  // namespace

// The dialog keeps a reference to the caller's string, which must therefore outlive it.
SpotCommentDialog::SpotCommentDialog(QString& spotCommentText, QWidget* parent) : QDialog(parent), m_text(spotCommentText) {
    setObjectName(QStringLiteral("SpotCommentDialog"));
    setWindowTitle(QStringLiteral("Spot Comment Dialog"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
    layout->addWidget(new QLabel(QStringLiteral("Add Log field(s) to the spot     (recently logged QSO data )"), this));
    const ContactFields* last = gLastLoggedContact[1].get();
    for (int i = 0; i < 6; ++i) {
        // An empty field yields "(  )" with two spaces, which is what the next test looks for. A
        // "0" counts as missing for the zone only; in any other field it is shown as it is.
        QString caption = QString::fromUtf8(kFields[i].head) + FieldValue(i, last).trimmed() + QStringLiteral(" )");
        if (caption.contains(QStringLiteral("(  )")))
            caption.replace(QStringLiteral("(  )"), QStringLiteral("( no QSO data )"));
        else if (i == 4 && caption.contains(QStringLiteral("( 0 )")))
            caption.replace(QStringLiteral("( 0 )"), QStringLiteral("( no QSO data )"));
        Check[size_t(i)] = new QCheckBox(caption, this);
        Check[size_t(i)]->setObjectName(QString::fromUtf8(kFields[i].name));
        Check[size_t(i)]->setChecked(Remembered()[size_t(i)]);
        // The clicked signal comes from the user's action, not from setChecked, so restoring ticks
        // does not trigger it.
        connect(Check[size_t(i)], &QCheckBox::clicked, this, &SpotCommentDialog::RemovePlaceholder);
        layout->addWidget(Check[size_t(i)]);
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &SpotCommentDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &SpotCommentDialog::cmdCancel_Click);

    if (m_text.isEmpty()) {
        Text1->setText(kPlaceholder);
    } else {
        // Macros are hidden because the boxes stand for them: "Loud {MODE} {ZONE}" is shown as
        // "Loud". The ticks themselves come from Remembered, not from this text.
        QString shown = m_text;
        for (const char* macro : {"{EXCH}", "{GRID}", "{MODE}", "{SECT}", "{ZONE}", "{MISC}"})
            shown.remove(QString::fromLatin1(macro));
        Text1->setText(shown.trimmed());
    }
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SpotCommentDialog::RemovePlaceholder() {
    // The text is set only if the placeholder is in it, since setText would move the cursor to the
    // end on every click.
    if (Text1->text().contains(kPlaceholder)) Text1->setText(QString(Text1->text()).remove(kPlaceholder));
}

bool SpotCommentDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        RemovePlaceholder();
    // The event is passed on, so the click or focus still has its normal effect on the line edit.
    return QDialog::eventFilter(watched, event);
}

void SpotCommentDialog::cmdOK_Click() {
    // The placeholder has 23 characters and must go before the cut to 20, or a fragment of it
    // would remain. Macros are added after the cut, so they stay whole and do not count: "Loud"
    // with mode and zone ticked gives "Loud {MODE} {ZONE}".
    QString text = QString(Text1->text()).remove(kPlaceholder).trimmed().left(20);
    for (int i = 0; i < 6; ++i) {
        Remembered()[size_t(i)] = Check[size_t(i)]->isChecked();
        if (Check[size_t(i)]->isChecked()) text += QString::fromUtf8(kFields[i].macro);
    }
    m_text = text;
    accept();
}

void SpotCommentDialog::cmdCancel_Click() {
    // The remembered flags are left alone, so the next dialog shows the ticks of the last OK.
    m_text.clear();
    reject();
}

void SpotCommentDialog::ResetRemembered() { Remembered().fill(false); }

namespace TovoLoggerCommon {

QString ExpandSpotComment(const QString& spotTemplate, const ContactFields& c) {
    QString text = spotTemplate;
    const std::pair<const char*, QString> macros[] = {
        {"{GRID}", c.GridSquare()}, {"{SECT}", c.Sect()},      {"{MODE}", c.Mode()},
        {"{ZONE}", QString::number(c.ZN())}, {"{EXCH}", c.Exchange1()}, {"{MISC}", c.MiscText()},
    };
    for (const auto& [macro, value] : macros) {
        // The search ignores case and takes the first hit only: for a CW contact "{mode} {MODE}"
        // becomes "CW {MODE}". Each pass works on the text with the earlier values already filled
        // in.
        const qsizetype at = text.indexOf(QLatin1String(macro), 0, Qt::CaseInsensitive);
        if (at >= 0) text.replace(at, qsizetype(qstrlen(macro)), value);
    }
    return text;
}

}  // namespace TovoLoggerCommon
