/*
 * Draws a rotor's heading as a line on a small round dial and lets the mouse swing that line for a
 * while. SetBearingLine turns an angle into two end points kept as properties of Line1, and the
 * paint branch of eventFilter reads them back. Mouse events on Compass come through the same
 * filter, are converted to twips and reach AimAt while a drag lasts; the release takes the line
 * back to the heading in AziLabel. Load and Unload show and hide one lasting object, saving its
 * position under the window title.
 */
#include "windows/rotor_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "core/error_handler.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"

using SharedCode::kTwipsPerPixel;

// &H00DEFEFD& and 16771960 as the window system reads them (blue, green, red).
const QColor RotorForm::kPaleYellow = QColor(0xFD, 0xFE, 0xDE);
const QColor RotorForm::kLightBlue = QColor(0x78, 0xEC, 0xFF);

namespace {

constexpr int kCompassWidth = 2715;  // the window's width
constexpr int kCompassHeight = 645;
constexpr double kDegree = 0.017453292519943278;

// Twips of the drawing area to pixels, and back.
double Px(double twips) { return twips / kTwipsPerPixel; }
double Twips(double pixels) { return pixels * kTwipsPerPixel; }

QRect TwipRect(int left, int top, int width, int height) {
    return QRect(SharedCode::TwipsToPixels(left), SharedCode::TwipsToPixels(top), SharedCode::TwipsToPixels(width),
                 SharedCode::TwipsToPixels(height));
}

// The circle's centre rounded to whole twips, as the pointer's angle is measured from it.
double CentreX() { return std::round(RotorForm::kCircleLeft + RotorForm::kCircleSize / 2.0); }
double CentreY() { return std::round(RotorForm::kCircleTop + RotorForm::kCircleSize / 2.0); }

}  // namespace

// m_loadFill starts equal to m_fill so that SetRun(false) has a resting colour to return to even
// before the first Load.
RotorForm::RotorForm(QWidget* parent) : QWidget(parent, Qt::Tool), m_fill(kPaleYellow), m_loadFill(kPaleYellow) {
    setObjectName(QStringLiteral("RotorForm"));
    // Closing must not destroy the object, because SetAziText can load the same window again after
    // the operator has closed it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MenuBar = new QMenuBar(this);
    mnu_File = MenuBar->addMenu(QStringLiteral("&File"));
    mnu_File->setObjectName(QStringLiteral("mnu_File"));
    mnu_AlwaysOnTop = mnu_File->addAction(QStringLiteral("Always on Top"));
    mnu_AlwaysOnTop->setObjectName(QStringLiteral("mnu_AlwaysOnTop"));
    mnu_AlwaysOnTop->setCheckable(true);
    mnu_AlwaysOnTop->setChecked(true);
    // Shown ticked; the window keeps its place among the others whatever the tick says.
    connect(mnu_AlwaysOnTop, &QAction::triggered, this, [this] { mnu_AlwaysOnTop->setChecked(true); });
    mnu_Exit = mnu_File->addAction(QStringLiteral("Exit"));
    mnu_Exit->setObjectName(QStringLiteral("mnu_Exit"));
    connect(mnu_Exit, &QAction::triggered, this, &QWidget::close);
    layout->setMenuBar(MenuBar);

    Compass = new QWidget(this);
    Compass->setObjectName(QStringLiteral("Compass"));
    Compass->setFixedSize(SharedCode::TwipsToPixels(kCompassWidth), SharedCode::TwipsToPixels(kCompassHeight));
    Compass->installEventFilter(this);
    layout->addWidget(Compass);

    AziLabel = new QLabel(QStringLiteral("000"), Compass);
    AziLabel->setObjectName(QStringLiteral("AziLabel"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(15.75);
    font.setBold(true);
    AziLabel->setFont(font);
    AziLabel->setAlignment(Qt::AlignCenter);
    AziLabel->setToolTip(QStringLiteral("Rotor bearing. Click on circle to turn."));
    AziLabel->setGeometry(TwipRect(780, 105, 1080, 435));
    Label1 = new QLabel(QStringLiteral("o"), Compass);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipRect(1860, 60, 180, 240));
    Offset = new QLabel(Compass);
    Offset->setObjectName(QStringLiteral("Offset"));
    Offset->setGeometry(TwipRect(2040, 180, 600, 300));

    Line1 = new QWidget(Compass);
    Line1->setObjectName(QStringLiteral("Line1"));
    // Line1 covers the whole compass and, created last, lies above the labels, so it lets the
    // mouse through to what is beneath it, AziLabel's tooltip included.
    Line1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Line1->setGeometry(Compass->rect());
    Line1->installEventFilter(this);
    // Gives the four end properties their values before the first paint reads them; the line
    // points straight up, matching the label's 000.
    SetBearingLine(0.0);
    hide();
}

void RotorForm::Load(const QString& caption) {
    setWindowTitle(caption);
    m_loadFill = m_fill;
    SharedCode::RestoreWindowPosition(this, caption);
    show();
}

void RotorForm::Unload() {
    // A window closed by the operator is already hidden, and closeEvent has saved its position.
    if (!isVisible()) return;
    SaveWindowPosition();
    hide();
    // A window loaded again starts as drawn.
    m_dragging = false;
    m_fill = kPaleYellow;
}

void RotorForm::closeEvent(QCloseEvent* event) {
    SaveWindowPosition();
    m_dragging = false;
    m_fill = kPaleYellow;
    event->accept();
}

void RotorForm::SaveWindowPosition() { SharedCode::SaveWindowPosition(this, windowTitle()); }

void RotorForm::SetAziText(const QString& text) {
    if (!isVisible()) Load(windowTitle());
    AziLabel->setText(text);
}

void RotorForm::SetBearingLine(double angle) {
    const double x1 = kCircleLeft + kCircleSize / 2.0;
    const double y1 = kCircleTop + kCircleSize / 2.0;
    Line1->setProperty("X1", x1);
    Line1->setProperty("Y1", y1);
    // Taking the angle from 180 turns a compass bearing into screen coordinates, where y grows
    // downwards. For 90 the sine is 1 and the cosine 0, so the end lies 250 twips to the right, at
    // (617.5, 307.5); for 0 it lies straight above the centre, at (367.5, 57.5).
    Line1->setProperty("X2", x1 + kLineLength * std::sin((180 - angle) * kDegree));
    Line1->setProperty("Y2", y1 + kLineLength * std::cos((180 - angle) * kDegree));
    Line1->update();
}

void RotorForm::SetRun(bool running) {
    m_fill = running ? kLightBlue : m_loadFill;
    Compass->update();
}

void RotorForm::SetTopMostWindow(bool topmost) {
    const bool shown = isVisible();
    // Changing a window flag makes Qt hide the window, so one that was visible has to be shown
    // again; a hidden one stays hidden.
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (shown) show();
}

double RotorForm::AngleFromPointer(double cx, double cy, double x, double y) {
    double denominator = cy - y;
    // A pointer level with the centre would divide by zero; the tiny value gives an arctangent
    // close to 90 or -90 instead, or 0 at the centre itself.
    if (denominator == 0) denominator = 0.0001;
    const double a = std::atan((x - cx) / denominator) * 57.29577951308238;
    // The arctangent covers only -90 to 90, so the quadrant decides what is added. For a centre at
    // (0, 0), a pointer at (100, 100) is below right: -45 plus 180 gives 135. At (-100, -100),
    // above left, -45 plus 360 gives 315.
    if (x >= cx) return y <= cy ? a : a + 180;
    return y <= cy ? a + 360 : a + 180;
}

bool RotorForm::IsInsideCircleBox(double x, double y) const {
    return x >= kCircleLeft && x <= kCircleLeft + kCircleSize && y >= kCircleTop && y <= kCircleTop + kCircleSize;
}

void RotorForm::AimAt(double x, double y) {
    // The test is on the square around the circle, edges included, so its corners count too.
    // Outside it the line keeps its last angle, and a drag resumes aiming when the pointer
    // returns.
    if (IsInsideCircleBox(x, y)) SetBearingLine(AngleFromPointer(CentreX(), CentreY(), x, y));
}

void RotorForm::Compass_MouseDown(double x, double y) {
    m_dragging = true;
    m_fill = kLightBlue;
    Compass->update();
    AimAt(x, y);
}

void RotorForm::Compass_MouseMove(double x, double y) {
    if (m_dragging) AimAt(x, y);
}

void RotorForm::Compass_MouseUp(double x, double y) {
    SetBearingLine(VB::Val(AziLabel->text()));
    m_dragging = false;
    // A release outside the square still ends the drag but does not move the focus.
    if (IsInsideCircleBox(x, y)) CommonWithVemb::RefocusEntryWindow();
}

void RotorForm::PaintCompass() {
    QPainter p(Compass);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(m_fill);
    p.drawEllipse(QRectF(Px(kCircleLeft), Px(kCircleTop), Px(kCircleSize), Px(kCircleSize)));
    // Shape2, the centre dot.
    constexpr double dot = 70;
    // drawEllipse with a centre point takes radii, hence half of the 70 twips; the dot comes after
    // the circle, whose fill would cover it.
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(Px(kCircleLeft + kCircleSize / 2.0), Px(kCircleTop + kCircleSize / 2.0)), Px(dot / 2),
                  Px(dot / 2));
}

bool RotorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Line1 && event->type() == QEvent::Paint) {
        QPainter p(Line1);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(Px(Line1->property("X1").toDouble()), Px(Line1->property("Y1").toDouble())),
                   QPointF(Px(Line1->property("X2").toDouble()), Px(Line1->property("Y2").toDouble())));
        return true;
    }
    if (watched != Compass) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Paint:
            PaintCompass();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt gives pixels relative to Compass, while the circle's constants are twips.
            const double x = Twips(mouse->position().x()), y = Twips(mouse->position().y());
            CommonWithVemb::Guard(this, "Shape1_Mouse", [&] {
                if (event->type() == QEvent::MouseButtonPress) Compass_MouseDown(x, y);
                else if (event->type() == QEvent::MouseMove) Compass_MouseMove(x, y);
                else Compass_MouseUp(x, y);
            });
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}
