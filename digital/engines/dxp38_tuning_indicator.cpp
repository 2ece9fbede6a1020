/*
 * Records text and line requests in one list and replays it on every repaint, oldest first, so
 * later items cover earlier ones. Positions stay in user units until painting, so a resize or a
 * new scale moves what is already recorded. The list grows until it is cleared.
 */
#include "digital/engines/dxp38_tuning_indicator.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include "core/window_persistence.h"

Dxp38TuningIndicator::Dxp38TuningIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Tuningind"));
    // Qt fills the background from the Window colour before paintEvent, which itself draws only
    // the items.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(64, 64, 64));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

QSize Dxp38TuningIndicator::sizeHint() const {
    return {SharedCode::TwipsToPixels(kWidthTwips), SharedCode::TwipsToPixels(kHeightTwips)};
}

void Dxp38TuningIndicator::Cls() {
    // The scale survives a clear.
    m_items.clear();
    update();
}

void Dxp38TuningIndicator::Scale(double left, double top, double right, double bottom) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    update();
}

void Dxp38TuningIndicator::Print(double x, double y, const QString& text) {
    // The text colour is fixed now; a later palette change leaves this item as it was.
    m_items.push_back({true, QPointF(x, y), QPointF(x, y), palette().color(QPalette::WindowText), text});
    update();
}

void Dxp38TuningIndicator::Line(double x1, double y1, double x2, double y2, const QColor& color) {
    m_items.push_back({false, QPointF(x1, y1), QPointF(x2, y2), color, {}});
    update();
}

QPointF Dxp38TuningIndicator::ToPixels(const QPointF& user) const {
    const double w = m_right - m_left;
    const double h = m_bottom - m_top;
    // With left -100 and right 100, x = 50 gives 150 / 200, three quarters of the width. A zero
    // span gives 0 instead of dividing by zero.
    const double x = w == 0 ? 0 : (user.x() - m_left) / w * width();
    const double y = h == 0 ? 0 : (user.y() - m_top) / h * height();
    return {x, y};
}

void Dxp38TuningIndicator::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics metrics(font());
    for (const Item& item : m_items) {
        if (item.isText) {
            painter.setPen(item.color);
            const QPointF at = ToPixels(item.from);
            // drawText takes the baseline, so adding the ascent makes y the top of the text.
            painter.drawText(at + QPointF(0, metrics.ascent()), item.text);
        } else {
            painter.setPen(QPen(item.color, kDrawWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(ToPixels(item.from), ToPixels(item.to));
        }
    }
}
