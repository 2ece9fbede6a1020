/*
 * Runs the text of key presses through a caller's function before a line edit sees it.
 * FilterTypedText attaches an event filter to the box, the combo box form passing on its inner
 * line edit, and the functions at the end can serve as the filter.
 */
#include "core/typed_text_filter.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/call_checks.h"

namespace TovoLoggerCommon {

namespace {

class TypedTextEventFilter : public QObject {
public:
    TypedTextEventFilter(QLineEdit* box, TypedTextFilter filter) : QObject(box), m_box(box), m_filter(std::move(filter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Control keys, shortcuts and editing keys pass unchanged.
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const QString result = m_filter(typed);
        // An unchanged text is left to the line edit's own handling. A changed one is inserted
        // here, and returning true then keeps the original key from arriving as well.
        if (result == typed) return false;
        if (!result.isEmpty() && !m_box->isReadOnly()) m_box->insert(result);
        return true;
    }

private:
    QLineEdit* m_box;
    TypedTextFilter m_filter;
};

}  // namespace

void FilterTypedText(QLineEdit* box, TypedTextFilter filter) {
    if (!box || !filter) return;
    // The box is the parent of the filter object and deletes it with itself.
    box->installEventFilter(new TypedTextEventFilter(box, std::move(filter)));
}

void FilterTypedText(QComboBox* box, TypedTextFilter filter) {
    if (box && box->lineEdit()) FilterTypedText(box->lineEdit(), std::move(filter));
}

QString UpperCaseTyped(const QString& typed) { return typed.toUpper(); }

QString NoPunctuationUpperCaseTyped(const QString& typed) {
    QString out;
    for (const QChar c : typed) {
        const QString one(c);
        if (IsPunctuationNotSign(one)) continue;
        out += one.toUpper();
    }
    return out;
}

}  // namespace TovoLoggerCommon
