#pragma once
// A receive (RX) box of a digital window: a read-only rich-text box with the few operations the
// received-text path needs (finding a word near the end, colouring a stretch of it, the
// character under the mouse, the visible lines, following the end) and its size limit.

#include <QColor>
#include <QPoint>
#include <QTextEdit>

class RxBox : public QTextEdit {
    Q_OBJECT
public:
    // Size limits in characters: main-area boxes are made with the first, attached panes with
    // the last; loading an engine's settings puts the main-area boxes on the middle one.
    static constexpr int kMainAreaLimit = 10000;
    static constexpr int kEngineLimit = 2000;
    static constexpr int kAttachedLimit = 400;

    explicit RxBox(int index, int maxLength, QWidget* parent = nullptr);

    // The RX index of the box (0-9 main areas, 11-14 and 21-24 attached panes).
    int Index() const { return m_index; }
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int maxLength) { m_maxLength = maxLength; }
    // Characters in the box.
    int Length() const;
    // The box holds more than its limit less 100 characters: the printer trims it.
    bool IsNearLimit() const;
    // The start of the last occurrence of text within the last tailLength characters (the
    // whole occurrence must lie in that tail); -1 when it is not there.
    int TailFind(const QString& text, int tailLength) const;
    // Colours the characters [start, start + length) (fore colour, or back colour when
    // background is set); the rest keeps its colours.
    // A fore colour is given in the shade of its hue that has at least kCallContrast against the
    // box's background, so a call's status reads on any pane.
    void SetSelectionColour(int start, int length, const QColor& colour, bool background = false);
    static constexpr double kCallContrast = 3.0;
    // The position of the character at a point of the viewport, and the character itself;
    // -1 and a null character when the point is past the text.
    int CharacterIndexAt(const QPoint& viewportPoint) const;
    QChar CharacterAt(const QPoint& viewportPoint) const;
    // The first visible line (0-based) and the number of lines that fit the viewport.
    int FirstVisibleLine() const;
    int VisibleLineCount() const;
    // Shows the end of the text.
    void ScrollToEnd();
    // Text colour for new text (SelColor) and back colour of the box.
    void SetTextColour(const QColor& colour);
    void SetBackColour(const QColor& colour);
    // While locked the box does not repaint (the operator points into it with the QTC panel
    // open); unlocking paints it as it now is.
    void SetUpdatesLocked(bool locked);
    bool UpdatesLocked() const { return m_updatesLocked; }

private:
    bool m_updatesLocked = false;
    int m_index;
    int m_maxLength;
};
