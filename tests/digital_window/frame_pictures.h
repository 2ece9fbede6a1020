#pragma once
// What the digital window's pictures share: the folder they are kept in for a person to look
// at, and the shown controls that a picture would show cut off.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace FrameTest {

inline QString FrameLayoutArtefacts() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../artefacts");
    QDir().mkpath(dir);
    return dir;
}

// Shown controls of the window that lie partly outside it or outside their own parent, or
// whose caption does not fit them.
inline QStringList FrameLayoutClipped(QWidget* w) {
    QStringList clipped;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || !c->isVisibleTo(w) || c->isWindow()) continue;
        if (qobject_cast<QMenu*>(c)) continue;
        const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
        if (!w->rect().contains(inWindow)) clipped << c->objectName() + QStringLiteral(" outside the window");
        if (QWidget* parent = c->parentWidget(); parent && parent != w && !parent->rect().contains(c->geometry()))
            clipped << c->objectName() + QStringLiteral(" outside ") + parent->objectName();
        if (c->width() <= 0 || c->height() <= 0) clipped << c->objectName() + QStringLiteral(" has no size");
        if (auto* b = qobject_cast<QAbstractButton*>(c); b && !b->text().isEmpty() &&
                                                          b->fontMetrics().horizontalAdvance(b->text()) + 4 > b->width())
            clipped << c->objectName() + QStringLiteral(" caption cut");
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().isEmpty() &&
                                              l->fontMetrics().horizontalAdvance(l->text()) > l->width())
            clipped << c->objectName() + QStringLiteral(" caption cut");
    }
    return clipped;
}

}  // namespace FrameTest
