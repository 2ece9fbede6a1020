/*
 * Turns mouse input on the display widgets into signals and keeps the little state they show. The
 * view converts a pixel column to Hz through its properties 3 and 4 before it emits, while the
 * button passes left clicks through its own enabled flag and repaints after a state change. The
 * modem provider at the end gives out null.
 */
#include "digital/engines/mmvari_control.h"

#include <QMouseEvent>
#include <QPainter>

XMMVView::XMMVView(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, and MouseHz would not
    // follow a hovering pointer.
    setMouseTracking(true);
    SetProperty(3, 0);
    SetProperty(4, 3000);
}

// With left edge 0, span 3000 and width 600, column 150 gives 0 + 150 * 3000 / 600 = 750 Hz. A
// column outside the widget, as in a drag, is not clamped.
double XMMVView::HzAt(int x) const {
    const double left = Property(3).toDouble();
    const double span = Property(4).toDouble();
    const int w = width() > 0 ? width() : 1;
    return left + double(x) * span / double(w);
}

void XMMVView::Draw(qint32) { ++m_draws; update(); }
void XMMVView::Redraw(qint32) { ++m_draws; update(); }
// Counts the draw but asks for no repaint.
void XMMVView::DrawSubChannel(qint32, int) { ++m_draws; }

namespace {
int MmvariViewButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}
}  // namespace

void XMMVView::mousePressEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    const double hz = HzAt(x);
    emit MouseHz(hz);
    emit ButtonDown(MmvariViewButton(event->button()), hz, x);
}

void XMMVView::mouseReleaseEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    const double hz = HzAt(x);
    emit ButtonUp(MmvariViewButton(event->button()), hz, x);
    if (event->button() == Qt::RightButton) emit RightClick(hz);
}

void XMMVView::mouseMoveEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    const double hz = HzAt(x);
    emit MouseHz(hz);
    emit Moved(hz, x);
}

XMMVLvl::XMMVLvl(QWidget* parent) : QWidget(parent) {}

void XMMVLvl::DrawLevel(qint32, int channel) {
    m_channel = channel;
    update();
}

XMMVBtn::XMMVBtn(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {
    setAccessibleName(caption);
}

void XMMVBtn::SetCaption(const QString& caption) {
    m_caption = caption;
    setAccessibleName(caption);
    update();
}
void XMMVBtn::SetColour(int colour) {
    m_colour = colour;
    update();
}
// Qt's own setEnabled is left alone, so mouse events still arrive and Click() does the refusing.
void XMMVBtn::SetEnabled(bool on) {
    m_enabled = on;
    update();
}
void XMMVBtn::SetPushed(bool on) {
    m_pushed = on;
    update();
}

void XMMVBtn::Click() {
    if (!m_enabled) return;
    if (m_toggling) {
        // Flipped before either signal, so a slot that reads Pushed() gets the new state.
        m_pushed = !m_pushed;
        update();
        emit PushedToggled();
    }
    emit LButtonClick();
}

void XMMVBtn::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the button and released outside does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
    else if (event->button() == Qt::RightButton) emit SecondAction();
}

void XMMVBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The colour number is the modem's: 255 (red in its byte order) lights the button.
    p.fillRect(rect(), m_colour == 255 ? QColor(255, 160, 160) : palette().button().color());
    p.setPen(m_enabled ? palette().buttonText().color() : palette().mid().color());
    // With a one-pixel pen drawRect reaches one pixel past the given size, so the rectangle
    // shrinks to keep its right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_pushed) p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

UnavailableMmvariEngines& UnavailableMmvariEngines::Instance() {
    static UnavailableMmvariEngines engines;
    return engines;
}

std::unique_ptr<MmvariModem> UnavailableMmvariEngines::CreateMmvariModem(int) { return nullptr; }

namespace MmvariControls {
QString MmvariNotAvailableText() { return QStringLiteral("MMVARI: not available"); }
}  // namespace MmvariControls
