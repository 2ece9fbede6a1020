// What a newcomer sees first of the digital window on a fresh data folder: where it opens (beside
// the entry window, wholly on screen; later where it was left), the received text readable in
// the shipped colours, the Settings dialog with nothing drawn over anything else, and the
// receive font one this desktop has. The pictures are kept for a person to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QGroupBox>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "core/window_persistence.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/window/rx_box.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/digital_window/frame_pictures.h"

namespace {

using FrameTest::DigitalFrameTest;

// WCAG's relative luminance and contrast ratio.
double FirstLookLuminance(const QColor& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double FirstLookContrast(const QColor& a, const QColor& b) {
    const double la = FirstLookLuminance(a), lb = FirstLookLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pairs of shown controls of the same parent that overlap.
QStringList FirstLookOverlaps(QWidget* parent) {
    QStringList overlaps;
    QList<QWidget*> shown;
    for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(parent) && !c->isWindow()) shown << c;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                overlaps << shown[i]->metaObject()->className() + QStringLiteral(" '") + shown[i]->property("text").toString() +
                                QStringLiteral("' over ") + shown[j]->metaObject()->className();
    return overlaps;
}

// The shipped colours of the receive panes read at a glance: text, own call and the pane's
// labels against its back colour at least 4.5:1 (WCAG AA), in the window as it opens.
TEST_F(DigitalFrameTest, ShippedReceiveColoursHaveTheContrastToRead) {
    Start();
    const QColor back = DigitalWindow::ColourSetting(QStringLiteral("DigiRXBackcolor"), QStringLiteral("0"));
    const QColor text = DigitalWindow::ColourSetting(QStringLiteral("DigiRXTextcolor"), QStringLiteral("16777215"));
    const QColor myCall = DigitalWindow::ColourSetting(QStringLiteral("DigiMyCallTextColor"), QStringLiteral("16777215"));
    EXPECT_GE(FirstLookContrast(text, back), 4.5) << text.name().toStdString() << " on " << back.name().toStdString();
    EXPECT_GE(FirstLookContrast(myCall, back), 4.5) << myCall.name().toStdString() << " on " << back.name().toStdString();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    for (RxBox* box : w->rtfRX) EXPECT_EQ(box->palette().color(QPalette::Base), back);
    EXPECT_GE(FirstLookContrast(w->MouseOver->palette().color(QPalette::WindowText), w->MouseOver->palette().color(QPalette::Window)),
              4.5);
}

// The first opening goes beside the entry window and wholly on screen, clear of its menu bar;
// a later opening goes where the operator left the window.
TEST_F(DigitalFrameTest, FirstOpeningGoesBesideTheEntryWindowAndLaterWhereItWasLeft) {
    Start();
    auto* entry = dynamic_cast<QWidget*>(gEntryWindow1);
    ASSERT_NE(entry, nullptr);
    entry->move(0, 0);
    QCoreApplication::processEvents();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    const QRect desk = entry->screen()->availableGeometry();
    const QRect e = entry->frameGeometry();
    const QRect d = w->frameGeometry();
    EXPECT_TRUE(desk.contains(d)) << "on screen " << d.x() << "," << d.y() << " " << d.width() << "x" << d.height();
    QMenuBar* bar = entry->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QRect menus(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    EXPECT_FALSE(d.intersects(menus)) << "over the entry window's menus";
    // Beside it wherever the screen has a place of its size that no other window takes (the
    // second entry window and the engine's window are open too).
    QList<QRect> others;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != w && top->isVisible()) others << top->frameGeometry();
    bool room = false;
    for (int y = desk.top(); !room && y + d.height() <= desk.bottom() + 1; y += 8)
        for (int x = desk.left(); !room && x + d.width() <= desk.right() + 1; x += 8)
            room = std::none_of(others.begin(), others.end(), [&](const QRect& o) { return o.intersects(QRect(QPoint(x, y), d.size())); });
    if (room) EXPECT_FALSE(d.intersects(e)) << "over the entry window at " << d.x() << "," << d.y();
    EXPECT_GE(w->width(), w->minimumWidth());
    EXPECT_GE(w->height(), w->minimumHeight());
    // Pictures for a person to look at, the Settings dialog with it.
    w->grab().save(FrameTest::FrameLayoutArtefacts() + QStringLiteral("/digital_first_look_window.png"));

    // Where the operator leaves it, it opens again.
    w->move(desk.left() + 37, desk.top() + 41);
    delete w;
    QCoreApplication::processEvents();
    w = Open(1);
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->pos(), QPoint(desk.left() + 37, desk.top() + 41));
}

// The Settings dialog as it opens: no control drawn over another, none cut off, and the
// receive font one this desktop has (the shipped "MS Sans Serif" is on no Linux desktop).
TEST_F(DigitalFrameTest, SettingsDialogShowsEachOptionWholeAndARealFont) {
    Start();
    DigitalInterfaceSetup dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    dialog.grab().save(FrameTest::FrameLayoutArtefacts() + QStringLiteral("/digital_first_look_settings.png"));
    // The first page whole, as a screen large enough shows it.
    if (auto* scroll = qobject_cast<QScrollArea*>(dialog.Tabs->widget(0)); scroll && scroll->widget())
        scroll->widget()->grab().save(FrameTest::FrameLayoutArtefacts() + QStringLiteral("/digital_first_look_settings_page.png"));
    EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
    EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height());
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (!group->isVisibleTo(&dialog)) continue;
        SCOPED_TRACE(group->title().toStdString());
        EXPECT_TRUE(FirstLookOverlaps(group).isEmpty()) << FirstLookOverlaps(group).join("; ").toStdString();
        EXPECT_GE(group->height(), group->minimumSizeHint().height()) << "squeezed";
    }
    const QString family = dialog.txtFontName->text();
    EXPECT_EQ(QFontInfo(QFont(family)).family(), family) << family.toStdString() << " is not on this desktop";
}

}  // namespace
