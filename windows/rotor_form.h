#pragma once
// A rotor's bearing window: a small compass whose line points to the rotor's heading, with the
// heading in degrees beside it. The heading listener of the hidden main window feeds it; the
// radios open and close it as their antennas change. Pressing the mouse inside the compass
// swings the line to the pointer (the rotor itself is not turned); releasing brings it back to
// the reported heading. Lengths are twips, as the window's layout is drawn in them.

#include <QColor>
#include <QString>
#include <QWidget>

#include "core/station_services.h"

class QLabel;
class QMenuBar;
class QMenu;
class QAction;

class RotorForm : public QWidget, public RotorWindowServices {
    Q_OBJECT
public:
    // The compass circle (Shape1) in twips of the drawing area below the menu bar.
    static constexpr int kCircleLeft = 105, kCircleTop = 45, kCircleSize = 525;
    static constexpr int kLineLength = 250;
    static const QColor kPaleYellow;  // the compass at rest
    static const QColor kLightBlue;   // the compass of a running radio, or being aimed

    explicit RotorForm(QWidget* parent = nullptr);

    QWidget* Form() override { return this; }
    void Load(const QString& caption) override;
    void Unload() override;
    // A heading for a window closed by the operator shows it again.
    void SetAziText(const QString& text) override;
    void SetBearingLine(int degrees) override { SetBearingLine(static_cast<double>(degrees)); }
    void SetBearingLine(double angle);
    void SetRun(bool running);
    // Keeps the window above the others that are not top-most, or puts it back among them.
    void SetTopMostWindow(bool topmost);
    void HandleRotorXML(const QString& text, int index) { (void)text, (void)index; }

    // The compass bearing (0 up, clockwise) of a pointer at (x, y) for a centre at (cx, cy).
    static double AngleFromPointer(double cx, double cy, double x, double y);
    QColor FillColor() const { return m_fill; }
    bool IsDragging() const { return m_dragging; }

    QMenuBar* MenuBar = nullptr;
    QMenu* mnu_File = nullptr;
    QAction* mnu_AlwaysOnTop = nullptr;
    QAction* mnu_Exit = nullptr;
    QWidget* Compass = nullptr;  // the drawing area: Shape1, Shape2 and the labels
    QWidget* Line1 = nullptr;    // the bearing line; its ends are its properties X1, Y1, X2, Y2
    QLabel* AziLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Offset = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;

private:
    // The compass's mouse, in twips of the drawing area.
    void Compass_MouseDown(double x, double y);
    void Compass_MouseMove(double x, double y);
    void Compass_MouseUp(double x, double y);
    void AimAt(double x, double y);
    bool IsInsideCircleBox(double x, double y) const;
    void PaintCompass();
    void SaveWindowPosition();

    QColor m_fill;
    QColor m_loadFill;
    bool m_dragging = false;
};
