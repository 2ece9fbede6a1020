#include "core/widget_colors.h"

#include <QPalette>
#include <QWidget>

void SetLabelColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}
