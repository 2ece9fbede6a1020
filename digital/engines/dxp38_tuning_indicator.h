#pragma once
// The tuning indicator box a DXP-38 host window shows ("Tuningind"): a strip with a dark grey
// background and white text on which the modem object prints its scale and draws the centre
// line and the offset bar, each line 7 pixels wide. It keeps what was drawn since the last
// clear and paints it in the coordinates of the last scale.

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

#include "digital/engines/dxp38_tnc.h"

class Dxp38TuningIndicator : public QWidget, public Dxp38TuningBox {
    Q_OBJECT
public:
    explicit Dxp38TuningIndicator(QWidget* parent = nullptr);

    void Cls() override;
    void Scale(double left, double top, double right, double bottom) override;
    void Print(double x, double y, const QString& text) override;
    void Line(double x1, double y1, double x2, double y2, const QColor& color) override;
    void SetVisible(bool visible) override { setVisible(visible); }

    QSize sizeHint() const override;

    static constexpr int kDrawWidth = 7;
    static constexpr int kWidthTwips = 6000;
    static constexpr int kHeightTwips = 300;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Item {
        bool isText = false;
        QPointF from;
        QPointF to;
        QColor color;
        QString text;
    };
    QPointF ToPixels(const QPointF& user) const;

    std::vector<Item> m_items;
    double m_left = 0;
    double m_top = 0;
    double m_right = 1;
    double m_bottom = 1;
};
