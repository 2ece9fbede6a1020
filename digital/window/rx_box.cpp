/*
 * Finds, recolours and scrolls text in a receive box, with the text itself kept in the widget's
 * QTextDocument. Searching, hit testing and colouring share the document's character positions, so
 * a result of TailFind or CharacterIndexAt can go straight to SetSelectionColour. The size limit
 * is only reported here; no method cuts the text.
 */
#include "digital/window/rx_box.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "core/widget_colors.h"

RxBox::RxBox(int index, int maxLength, QWidget* parent) : QTextEdit(parent), m_index(index), m_maxLength(maxLength) {
    setReadOnly(true);
    setAcceptRichText(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMinimumSize(20, 20);
}

// The document counts its closing paragraph separator as a character, so an empty box gives 0 only
// after the subtraction.
int RxBox::Length() const { return document()->characterCount() - 1; }

// With a limit of 2000 this turns true at 1901 characters.
bool RxBox::IsNearLimit() const { return Length() > m_maxLength - 100; }

int RxBox::TailFind(const QString& text, int tailLength) const {
    if (text.isEmpty() || tailLength <= 0) return -1;
    const QString all = toPlainText();
    const int from = std::max(0, int(all.size()) - tailLength);
    const int at = int(all.lastIndexOf(text));
    // With 50 characters and a tail of 10, from is 40: a match at 38 is refused even though it may
    // run into the tail.
    return at >= from ? at : -1;
}

void RxBox::SetSelectionColour(int start, int length, const QColor& colour, bool background) {
    const int end = std::min(start + length, Length());
    if (start < 0 || start >= end) return;
    // A separate cursor leaves the widget's own caret and selection where they are.
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    if (background)
        format.setBackground(colour);
    else
        // A call's status colour in a shade that reads on the pane, whatever its background.
        format.setForeground(ReadableOn(colour, palette().color(QPalette::Base), kCallContrast));
    // Merging changes just the one colour set above; replacing the format would drop the other
    // one.
    cursor.mergeCharFormat(format);
}

int RxBox::CharacterIndexAt(const QPoint& viewportPoint) const {
    // The hit test works in document coordinates, so the scrolled distance is added to the
    // viewport point.
    const QPointF documentPoint(viewportPoint.x() + horizontalScrollBar()->value(),
                                viewportPoint.y() + verticalScrollBar()->value());
    const int at = document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
    return at >= 0 && at < Length() ? at : -1;
}

QChar RxBox::CharacterAt(const QPoint& viewportPoint) const {
    const int at = CharacterIndexAt(viewportPoint);
    return at < 0 ? QChar() : document()->characterAt(at);
}

int RxBox::FirstVisibleLine() const {
    const QTextCursor top = cursorForPosition(QPoint(0, 0));
    const QTextBlock block = top.block();
    int line = 0;
    // Wrapped rows count separately: earlier blocks of 1, 3 and 2 rows give 6. A block without
    // laid-out lines counts as one.
    for (QTextBlock b = document()->begin(); b.isValid() && b != block; b = b.next())
        line += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    if (block.layout() && block.layout()->lineCount() > 0)
        line += block.layout()->lineForTextPosition(top.positionInBlock()).lineNumber();
    return line;
}

int RxBox::VisibleLineCount() const {
    const int lineHeight = std::max(1, QFontMetrics(font()).lineSpacing());
    return std::max(1, viewport()->height() / lineHeight);
}

void RxBox::ScrollToEnd() {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void RxBox::SetTextColour(const QColor& colour) {
    // This colours text inserted at the caret; the palette below covers text without a colour of
    // its own.
    setTextColor(colour);
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

void RxBox::SetBackColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

void RxBox::SetUpdatesLocked(bool locked) {
    if (m_updatesLocked == locked) return;
    m_updatesLocked = locked;
    // Text can still be added while locked, so unlocking requests a full repaint.
    viewport()->setUpdatesEnabled(!locked);
    if (!locked) viewport()->update();
}
