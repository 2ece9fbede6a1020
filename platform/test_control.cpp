#include "platform/test_control.h"

#include <ctime>

#include <algorithm>

#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QStackedWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTreeView>
#include <QPushButton>
#include <QRadioButton>
#include <QCursor>
#include <QDialog>
#include <QHash>
#include <QGroupBox>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QTimeZone>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <deque>
#include <QElapsedTimer>
#include <limits>
#include <vector>

#include "platform/window_placement.h"

namespace Platform {
namespace {

ServicesQuery gServicesQuery = nullptr;

// The test clock: milliseconds since the epoch at the moment its running timer started, moved
// by the "clock" commands.
struct TestClock {
    std::atomic<qint64> atStart{0};
    QElapsedTimer running;
};

TestClock& Clock() {
    static TestClock clock;
    static const bool started = [] {
        clock.atStart = TestClockStart().toMSecsSinceEpoch();
        clock.running.start();
        return true;
    }();
    Q_UNUSED(started);
    return clock;
}

// "clock" arguments: an instant, "+seconds", or "until HH:MM:SS" (the clock moves on to that
// time of its day, and stays where it is when it already shows a later time). The milliseconds
// to add to the clock; false when the argument is none of these.
bool ClockStep(const QString& argument, qint64* step) {
    if (argument.startsWith(QLatin1String("until "))) {
        const QTime time = QTime::fromString(argument.mid(6).trimmed(), QStringLiteral("HH:mm:ss"));
        if (!time.isValid()) return false;
        const QDateTime now = TestClockNow();
        const QDateTime at(now.toUTC().date(), time, QTimeZone::utc());
        *step = std::max<qint64>(0, at.toMSecsSinceEpoch() - now.toMSecsSinceEpoch());
        return true;
    }
    if (argument.startsWith(QLatin1Char('+'))) {
        bool ok = false;
        const double seconds = argument.mid(1).toDouble(&ok);
        *step = qint64(seconds * 1000);
        return ok && seconds >= 0;
    }
    QDateTime at = QDateTime::fromString(argument, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid()) return false;
    at.setTimeZone(QTimeZone::utc());
    *step = at.toMSecsSinceEpoch() - TestClockNow().toMSecsSinceEpoch();
    return true;
}

// The window that gets the keyboard: an open menu, a modal box, the active window.
QWidget* KeyboardWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (QWindow* focus = QGuiApplication::focusWindow())
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == focus) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w)) return w;
    return nullptr;
}

// A name may end in "#n": then only the windows of radio n (their "RadioNr") are searched, so
// that a test tells the entry windows and band maps of two radios apart.
QWidget* FindVisible(const QString& qualifiedName) {
    QString name = qualifiedName;
    QString radioNr;
    if (const qsizetype hash = name.lastIndexOf(QLatin1Char('#')); hash > 0) {
        radioNr = name.mid(hash + 1);
        name.truncate(hash);
    }
    QList<QWidget*> windows;
    if (QWidget* w = KeyboardWindow()) windows << w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !windows.contains(w)) windows << w;
    for (QWidget* window : windows) {
        if (!radioNr.isEmpty() && window->property("RadioNr").toString() != radioNr) continue;
        if (window->objectName() == name) return window;
        for (QWidget* child : window->findChildren<QWidget*>(name))
            if (child->isVisible()) return child;
    }
    return nullptr;
}

QString TextOf(QWidget* w) {
    if (!w) return {};
    if (auto* box = qobject_cast<QMessageBox*>(w)) return box->text();
    if (auto* input = qobject_cast<QInputDialog*>(w)) return input->labelText();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* menu = qobject_cast<QMenu*>(w)) return menu->title();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(w)) return rich->toPlainText();
    return w->windowTitle();
}

QJsonObject Describe(QWidget* w) {
    QJsonObject o;
    if (!w) return o;
    o.insert(QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className()));
    o.insert(QStringLiteral("name"), w->objectName());
    o.insert(QStringLiteral("title"), w->window()->windowTitle());
    o.insert(QStringLiteral("text"), TextOf(w));
    o.insert(QStringLiteral("color"), w->palette().color(QPalette::WindowText).name());
    // What a control says when the mouse rests on it (the time since the last contact).
    if (!w->toolTip().isEmpty()) o.insert(QStringLiteral("toolTip"), w->toolTip());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        o.insert(QStringLiteral("selected"), edit->selectedText());
        o.insert(QStringLiteral("cursor"), edit->cursorPosition());
    }
    // What a list offers to choose from.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QJsonArray items;
        for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
        o.insert(QStringLiteral("items"), items);
    }
    // What a drawn control shows lies in the properties it draws from (a line's ends).
    for (const QByteArray& name : w->dynamicPropertyNames())
        if (!name.startsWith("_q_")) o.insert(QString::fromLatin1(name), QJsonValue::fromVariant(w->property(name)));
    return o;
}

QJsonObject StateObject() {
    QJsonObject o;
    o.insert(QStringLiteral("popup"), Describe(QApplication::activePopupWidget()));
    o.insert(QStringLiteral("modal"), Describe(QApplication::activeModalWidget()));
    QWidget* window = KeyboardWindow();
    o.insert(QStringLiteral("active"), Describe(window));
    // The window the window system made active (none while no window is: the inputs then go
    // to the window "active" names).
    o.insert(QStringLiteral("windowActive"), Describe(QApplication::activeWindow()));
    QWidget* focus = window ? window->focusWidget() : nullptr;
    if (!focus) focus = QApplication::focusWidget();
    o.insert(QStringLiteral("focus"), Describe(focus));
    QJsonArray windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) windows.append(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->windowTitle());
    o.insert(QStringLiteral("windows"), windows);
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        QJsonArray items;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator()) items.append(action->objectName() + QLatin1Char('=') + action->text());
        o.insert(QStringLiteral("menu"), items);
    }
    return o;
}

// The order in which windows were last shown: a window shown later stands in front.
QHash<const QWidget*, quint64>& ShownOrder() {
    static QHash<const QWidget*, quint64> order;
    return order;
}

class ShownOrderWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            ShownOrder().insert(static_cast<QWidget*>(watched), ++m_count);
        return false;
    }

private:
    quint64 m_count = 0;
};

QJsonArray RectArray(const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; }

QRect GlobalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Content inside a scrolled area is cut by the area on purpose.
bool IsScrolledContent(QWidget* w, QWidget* window) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->objectName() == QLatin1String("qt_scrollarea_viewport")) return true;
    return false;
}

// The colour behind a control: its own filled face, else that of the nearest parent that
// fills its face, else the window's.
QColor FaceBehind(QWidget* w, QPalette::ColorRole role) {
    if (w->autoFillBackground() || w->isWindow()) return w->palette().color(role);
    // A text drawn on a round mark (a radio's dot) stands on the mark's colour: a mark is a
    // sibling below it, shown as one filled circle.
    if (QWidget* parent = w->parentWidget()) {
        const QPoint centre = w->geometry().center();
        for (QObject* o : parent->children()) {
            if (o == w) break;
            auto* mark = qobject_cast<QLabel*>(o);
            if (mark && mark->isVisible() && mark->text() == QStringLiteral("\u25CF") && mark->geometry().contains(centre))
                return mark->palette().color(mark->foregroundRole());
        }
    }
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow()) return p->palette().color(p->backgroundRole());
    return w->palette().color(role);
}

// How wide a line of text is drawn: its advance less the empty sides of its first and last
// letter (a round mark's advance is wider than the mark).
int InkWidth(const QFontMetrics& metrics, const QString& line) {
    if (line.isEmpty()) return 0;
    return metrics.horizontalAdvance(line) - std::max(0, metrics.leftBearing(line.front())) -
           std::max(0, metrics.rightBearing(line.back()));
}

// A table's columns as texts: per column its heading and the widest value of the rows in
// sight against the column's width, and the faintest colour of those values on their face.
QList<QJsonObject> Columns(QAbstractItemView* view, QWidget* window) {
    QList<QJsonObject> columns;
    QHeaderView* header = nullptr;
    if (auto* t = qobject_cast<QTableView*>(view)) header = t->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
    QAbstractItemModel* model = view->model();
    if (!header || !model) return columns;
    const QRect inSight = view->viewport()->rect();
    const QColor base = view->palette().color(QPalette::Base);
    const QColor plain = view->palette().color(QPalette::Text);
    // The room the style leaves around a value and a heading (and its sort arrow).
    const int cellMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int headingMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    auto* table = qobject_cast<QTableView*>(view);
    const bool gridLine = table && table->showGrid();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c) || header->sectionSize(c) <= 0) continue;
        const int width = header->sectionSize(c);
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        const QString name = QString::fromLatin1(view->metaObject()->className()) + QLatin1Char(':') + view->objectName() +
                             QStringLiteral(" column %1").arg(c);
        const QRect place(view->mapTo(window, QPoint(header->sectionViewportPosition(c), 0)), QSize(width, view->height()));
        if (header->isVisible() && !heading.isEmpty())
            columns << QJsonObject{{QStringLiteral("control"), name + QStringLiteral(" heading")},
                                   {QStringLiteral("text"), heading},
                                   {QStringLiteral("rect"), RectArray(place)},
                                   {QStringLiteral("needed"), header->fontMetrics().horizontalAdvance(heading)},
                                   {QStringLiteral("room"), width - headingMargin -
                                                                (header->isSortIndicatorShown() && header->sortIndicatorSection() == c
                                                                     ? header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header)
                                                                     : 0)},
                                   {QStringLiteral("color"), header->palette().color(QPalette::ButtonText).name()},
                                   {QStringLiteral("face"), header->palette().color(QPalette::Button).name()},
                                   {QStringLiteral("typed"), false}};
        QString widest;
        int needed = 0;
        double faintest = 100;
        QColor fore = plain, face = base;
        for (int r = 0; r < std::min(model->rowCount(), 500); ++r) {
            const QModelIndex index = model->index(r, c);
            if (!view->visualRect(index).intersects(inSight)) continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
            // A value too wide is cut short by the advance of its letters ("12…").
            if (const int n = metrics.horizontalAdvance(text); n > needed) {
                needed = n;
                widest = text;
            }
            const QVariant f = index.data(Qt::ForegroundRole), b = index.data(Qt::BackgroundRole);
            const QColor cf = f.isValid() ? f.value<QBrush>().color() : plain;
            const QColor cb = b.isValid() ? b.value<QBrush>().color() : base;
            const double lf = 0.2126 * cf.redF() + 0.7152 * cf.greenF() + 0.0722 * cf.blueF();
            const double lb = 0.2126 * cb.redF() + 0.7152 * cb.greenF() + 0.0722 * cb.blueF();
            // Roughly the faintest pair; the test works out the true ratio.
            if (const double d = std::abs(lf - lb); d < faintest) {
                faintest = d;
                fore = cf;
                face = cb;
            }
        }
        if (widest.isEmpty()) continue;
        columns << QJsonObject{{QStringLiteral("control"), name},
                               {QStringLiteral("text"), widest},
                               {QStringLiteral("rect"), RectArray(place)},
                               {QStringLiteral("needed"), needed},
                               {QStringLiteral("room"), width - cellMargin - (gridLine ? 1 : 0)},
                               {QStringLiteral("color"), fore.name()},
                               {QStringLiteral("face"), face.name()},
                               {QStringLiteral("typed"), false}};
    }
    return columns;
}

// Each text a window shows in a control: where, how wide it is drawn against the room the
// control gives it, and in which colour on which face. "typed" marks the boxes the operator
// types into. Texts inside a scrolled area, and controls switched off, are left out.
QJsonArray Texts(QWidget* window) {
    QJsonArray texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || IsScrolledContent(w, window)) continue;
        QString text;
        int room = 0;
        QColor fore, face;
        bool typed = false;
        const QFontMetrics metrics = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) continue;
            text = label->text();
            const int inner = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
            // A wrapped text fits while its lines fit the height.
            if (label->wordWrap())
                room = label->heightForWidth(label->width()) <= label->height() ? std::numeric_limits<int>::max() : 0;
            else
                room = inner;
            fore = label->palette().color(label->foregroundRole());
            face = FaceBehind(label, label->backgroundRole());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() -
                   (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            fore = button->palette().color(QPalette::ButtonText);
            face = button->palette().color(QPalette::Button);
        } else if (auto* check = qobject_cast<QAbstractButton*>(w); check && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
            text = check->text();
            QStyleOptionButton option;
            option.initFrom(check);
            option.text = check->text();
            const auto element = qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
            room = check->style()->subElementRect(element, &option, check).width();
            fore = check->palette().color(QPalette::WindowText);
            face = FaceBehind(check, QPalette::Window);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal) continue;
            text = edit->text();
            room = std::numeric_limits<int>::max();  // a box scrolls its text
            fore = edit->palette().color(QPalette::Text);
            face = edit->palette().color(QPalette::Base);
            typed = !edit->isReadOnly();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            for (const QJsonObject& column : Columns(view, window)) texts.append(column);
            continue;
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            text = group->title();
            room = group->width() - 16;
            fore = group->palette().color(QPalette::WindowText);
            face = FaceBehind(group, QPalette::Window);
        } else {
            continue;
        }
        text.remove(QLatin1Char('&'));
        if (text.trimmed().isEmpty()) continue;
        int needed = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) needed = std::max(needed, InkWidth(metrics, line));
        texts.append(QJsonObject{{QStringLiteral("control"), QString::fromLatin1(w->metaObject()->className()) +
                                                                  QLatin1Char(':') + w->objectName()},
                                 {QStringLiteral("text"), text},
                                 {QStringLiteral("rect"), RectArray(QRect(w->mapTo(window, QPoint(0, 0)), w->size()))},
                                 {QStringLiteral("needed"), needed},
                                 {QStringLiteral("room"), room == std::numeric_limits<int>::max() ? -1 : room},
                                 {QStringLiteral("color"), fore.name()},
                                 {QStringLiteral("face"), face.name()},
                                 {QStringLiteral("typed"), typed}});
    }
    return texts;
}

// What a screen reader says for each control an operator types into, ticks or reads as a
// value (boxes, check boxes, option buttons, lists to pick from, and the radio's dots), also
// on a dialog's pages not shown at the moment.
QJsonArray Names(QWidget* window) {
    QJsonArray names;
    const auto shown = [window](QWidget* w) {
        for (QWidget* a = w; a && a != window; a = a->parentWidget())
            if (a->isHidden() && !qobject_cast<QStackedWidget*>(a->parentWidget())) return false;
        return true;
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                             w->objectName().endsWith(QLatin1String("dot"));
        // A spin box's own line edit and a list's are named with it.
        if (!control || w->window() != window || !shown(w) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        names.append(QJsonObject{{QStringLiteral("control"), QString::fromLatin1(w->metaObject()->className()) +
                                                                  QLatin1Char(':') + w->objectName()},
                                 {QStringLiteral("name"), face ? face->text(QAccessible::Name) : QString()}});
    }
    return names;
}

// What a test checks of how a window stands on the screen: its frame, its smallest usable
// size, its screen, its menu bar, the controls its edge cuts (partly inside, partly out; a
// control parked wholly outside is hidden on purpose), and where each exchange caption stands
// over the boxes of its frame.
QJsonObject Layout(QWidget* window) {
    QJsonObject o = Describe(window);
    o.insert(QStringLiteral("modal"), window->isModal());
    o.insert(QStringLiteral("shown"), double(ShownOrder().value(window)));
    if (const QVariant radio = window->property("RadioNr"); radio.isValid()) o.insert(QStringLiteral("RadioNr"), radio.toInt());
    o.insert(QStringLiteral("frame"), RectArray(window->frameGeometry()));
    o.insert(QStringLiteral("geometry"), RectArray(window->geometry()));
    const QSize least = window->minimumSizeHint();
    o.insert(QStringLiteral("minimumSizeHint"), QJsonArray{least.width(), least.height()});
    if (QScreen* screen = window->screen()) o.insert(QStringLiteral("screen"), RectArray(screen->availableGeometry()));
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window && bar->isVisible()) o.insert(QStringLiteral("menuBar"), RectArray(GlobalRect(bar)));
    QJsonArray cut;
    const QRect inside = window->rect();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isWindow() || child->window() != window || !child->isVisible() || IsScrolledContent(child, window))
            continue;
        const QRect r(child->mapTo(window, QPoint(0, 0)), child->size());
        if (r.isEmpty() || inside.contains(r) || !inside.intersects(r)) continue;
        cut.append(QString::fromLatin1(child->metaObject()->className()) + QLatin1Char(':') + child->objectName() +
                   QLatin1Char(' ') + QString::number(r.x()) + QLatin1Char(',') + QString::number(r.y()) +
                   QLatin1Char(' ') + QString::number(r.width()) + QLatin1Char('x') + QString::number(r.height()));
    }
    o.insert(QStringLiteral("cut"), cut);
    // Scrolled areas that show a sideways scroll bar: their content is wider than the window.
    QJsonArray sideways;
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
        if (area->window() == window && area->isVisible() && area->horizontalScrollBar()->isVisible())
            sideways.append(QString::fromLatin1(area->metaObject()->className()) + QLatin1Char(':') + area->objectName());
    o.insert(QStringLiteral("sideways"), sideways);
    QJsonArray captions;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString named = label->property("captionFor").toString();
        if (named.isEmpty() || !label->isVisible() || !label->parentWidget()) continue;
        const QRect text(label->mapToGlobal(QPoint(0, 0)),
                         QSize(label->fontMetrics().horizontalAdvance(label->text()), label->height()));
        QJsonArray over;
        QJsonObject boxes;
        for (QLineEdit* box : label->parentWidget()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!box->isVisible()) continue;
            const QRect r = GlobalRect(box);
            boxes.insert(box->objectName(), RectArray(r));
            if (text.left() <= r.right() && text.right() >= r.left()) over.append(box->objectName());
        }
        captions.append(QJsonObject{{QStringLiteral("text"), label->text()},
                                    {QStringLiteral("for"), named},
                                    {QStringLiteral("rect"), RectArray(text)},
                                    {QStringLiteral("over"), over},
                                    {QStringLiteral("boxes"), boxes}});
    }
    o.insert(QStringLiteral("captions"), captions);
    QJsonArray keptClear;
    for (const QRect& r : KeptClearOf(window)) keptClear.append(RectArray(r));
    o.insert(QStringLiteral("keepClear"), keptClear);
    o.insert(QStringLiteral("texts"), Texts(window));
    o.insert(QStringLiteral("names"), Names(window));
    o.insert(QStringLiteral("dialog"), window->isModal() || qobject_cast<QDialog*>(window) != nullptr);
    const QSize hint = window->sizeHint().boundedTo(window->maximumSize());
    o.insert(QStringLiteral("sizeHint"), QJsonArray{hint.width(), hint.height()});
    return o;
}

// The visible windows, the one in front first.
QList<QWidget*> VisibleWindows() {
    QList<QWidget*> windows;
    if (QWidget* front = KeyboardWindow(); front && front->isVisible() && !qobject_cast<QMenu*>(front)) windows << front;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (!w->isVisible() || windows.contains(w) || type == Qt::Popup || type == Qt::ToolTip) continue;
        windows << w;
    }
    return windows;
}

// How long the windows' thread went without its events, as a window manager's ping finds it:
// a timer of that thread every 5 ms, and the longest gap between two of its runs, by the wall
// clock and by the processor time the thread itself used meanwhile (what a busy machine's
// other work cannot lengthen).
class StallWatch : public QObject {
public:
    explicit StallWatch(QObject* parent) : QObject(parent) {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        Restart();
        m_timer.start();
    }
    // The longest gaps since the last ask (the one running now included), in ms; starts anew.
    QJsonObject TakeLongest() {
        Tick();
        const QJsonObject o{{QStringLiteral("wall"), double(m_longestWall)}, {QStringLiteral("cpu"), double(m_longestCpu)}};
        Restart();
        return o;
    }

private:
    static qint64 ThreadCpuMs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    void Restart() {
        m_longestWall = m_longestCpu = 0;
        m_wall.start();
        m_cpuAt = ThreadCpuMs();
    }
    void Tick() {
        m_longestWall = std::max(m_longestWall, m_wall.restart());
        const qint64 cpu = ThreadCpuMs();
        m_longestCpu = std::max(m_longestCpu, cpu - m_cpuAt);
        m_cpuAt = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_wall;
    qint64 m_cpuAt = 0;
    qint64 m_longestWall = 0, m_longestCpu = 0;
};

StallWatch* gStallWatch = nullptr;

class TestControl : public QObject {
public:
    explicit TestControl(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool Listen(const QString& path) {
        QLocalServer::removeServer(path);
        return m_server->listen(path);
    }

private:
    void Read(QLocalSocket* socket) {
        while (socket->canReadLine()) {
            const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            const QString command = blank < 0 ? line : line.left(blank);
            const QString argument = blank < 0 ? QString() : line.mid(blank + 1);
            QByteArray answer = "ok";
            if (command == QLatin1String("state")) {
                QJsonObject state = StateObject();
                // Inputs not yet begun: a test waits for none before it reads what they did.
                state.insert(QStringLiteral("pending"), int(m_queue.size()));
                // Inputs begun and not yet returned (a menu command still at work, or waiting in
                // a box it raised): zero once everything the test asked for has run to its end.
                state.insert(QStringLiteral("running"), int(m_running.size()));
                answer = QJsonDocument(state).toJson(QJsonDocument::Compact);
            } else if (command == QLatin1String("stall")) {
                answer = gStallWatch ? QJsonDocument(gStallWatch->TakeLongest()).toJson(QJsonDocument::Compact)
                                     : QByteArray("error no watch");
            } else if (command == QLatin1String("services")) {
                answer = gServicesQuery ? gServicesQuery() : QByteArray("error no services query");
            } else if (command == QLatin1String("windows")) {
                QJsonArray windows;
                for (QWidget* w : VisibleWindows()) windows.append(Layout(w));
                answer = QJsonDocument(QJsonObject{{QStringLiteral("windows"), windows}}).toJson(QJsonDocument::Compact);
            } else if (command == QLatin1String("grab")) {
                // "grab <window name or . for the one in front> <file>": a picture of the window.
                const qsizetype blank2 = argument.indexOf(QLatin1Char(' '));
                const QString name = argument.left(blank2);
                QWidget* window = name == QLatin1String(".") ? KeyboardWindow() : FindVisible(name);
                // A window without a name goes by its class ("QMessageBox").
                for (QWidget* w : VisibleWindows())
                    if (!window && w->objectName().isEmpty() && QLatin1String(w->metaObject()->className()) == name) window = w;
                if (window) window = window->window();
                // ":screen": the whole screen as the window system shows it, frames included.
                QScreen* screen = QGuiApplication::primaryScreen();
                if (name == QLatin1String(":screen"))
                    answer = screen && blank2 > 0 && screen->grabWindow(0).save(argument.mid(blank2 + 1), "PNG")
                                 ? QByteArray("ok")
                                 : QByteArray("error no picture of the screen");
                else
                    answer = window && blank2 > 0 && window->grab().save(argument.mid(blank2 + 1), "PNG")
                             ? QByteArray("ok")
                             : QByteArray("error no such window or file");
            } else if (command == QLatin1String("text")) {
                QWidget* w = FindVisible(argument);
                QJsonObject o = Describe(w);
                o.insert(QStringLiteral("found"), w != nullptr);
                answer = QJsonDocument(o).toJson(QJsonDocument::Compact);
            } else if (command == QLatin1String("key") || command == QLatin1String("type") ||
                       command == QLatin1String("click") || command == QLatin1String("rclick") ||
                       command == QLatin1String("press") || command == QLatin1String("release") ||
                       command == QLatin1String("tap") ||
                       command == QLatin1String("clickat") || command == QLatin1String("close") ||
                       command == QLatin1String("move")) {
                m_queue.push_back({command, argument});
                QTimer::singleShot(0, this, [this] { RunNext(); });
            } else if (command == QLatin1String("clock")) {
                qint64 step = 0;
                if (!TestClockStart().isValid())
                    answer = "error no test clock";
                else if (!ClockStep(argument, &step))
                    answer = "error clock wants an instant or +seconds";
                else {
                    m_queue.push_back({command, argument});
                    QTimer::singleShot(0, this, [this] { RunNext(); });
                }
            } else {
                answer = "error unknown command";
            }
            socket->write(answer + '\n');
            socket->flush();
        }
    }

    // One input at a time, in order. An input that opens a menu or a modal box waits there
    // in that window's own loop: the next inputs are then carried out inside it; otherwise
    // they wait until the input is done.
    void RunNext() {
        if (m_queue.empty()) return;
        if (!m_running.empty() && m_running.back().modal == QApplication::activeModalWidget() &&
            m_running.back().popup == QApplication::activePopupWidget()) {
            QTimer::singleShot(10, this, [this] { RunNext(); });
            return;
        }
        const auto [command, argument] = m_queue.front();
        m_queue.pop_front();
        m_running.push_back({QApplication::activeModalWidget(), QApplication::activePopupWidget()});
        if (!m_queue.empty()) QTimer::singleShot(0, this, [this] { RunNext(); });
        Run(command, argument);
        m_running.pop_back();
    }

    void Run(const QString& command, const QString& argument) {
        if (command == QLatin1String("clock")) {
            // Worked out when it is carried out: an instant is where the clock then jumps to.
            qint64 step = 0;
            if (ClockStep(argument, &step)) Clock().atStart += step;
        } else if (command == QLatin1String("key")) {
            const QKeySequence sequence = QKeySequence::fromString(argument, QKeySequence::PortableText);
            if (sequence.isEmpty()) return;
            const QKeyCombination k = sequence[0];
            Press(k.key(), k.keyboardModifiers());
        } else if (command == QLatin1String("tap")) {
            // A key pressed and let go at once, as the window system hands it over: the release
            // already waits in the queue while the press is handled, so a handler that lets
            // events run meets it there.
            const QKeySequence sequence = QKeySequence::fromString(argument, QKeySequence::PortableText);
            QWidget* window = KeyboardWindow();
            if (sequence.isEmpty() || !window || !window->windowHandle()) return;
            const QKeyCombination k = sequence[0];
            const QString text = QTest::keyToAscii(k.key()) ? QString(QChar(QTest::keyToAscii(k.key()))) : QString();
            QCoreApplication::postEvent(window->windowHandle(),
                                        new QKeyEvent(QEvent::KeyRelease, k.key(), k.keyboardModifiers(), text));
            QTest::keyPress(window->windowHandle(), k.key(), k.keyboardModifiers());
        } else if (command == QLatin1String("press") || command == QLatin1String("release")) {
            const auto [key, modifiers] = HeldKey(argument);
            QWidget* window = KeyboardWindow();
            if (!window || !window->windowHandle()) return;
            if (command == QLatin1String("press"))
                QTest::keyPress(window->windowHandle(), key, modifiers);
            else
                QTest::keyRelease(window->windowHandle(), key, modifiers & ~ModifierOf(key));
        } else if (command == QLatin1String("type")) {
            for (const QChar c : argument) {
                const char ascii = c.toLatin1();
                QWidget* window = KeyboardWindow();
                if (!window || !window->windowHandle()) return;
                QTest::keyClick(window->windowHandle(), ascii);
            }
        } else if (command == QLatin1String("close")) {
            // The close button of the title bar of the window of that name.
            if (QWidget* w = FindVisible(argument)) w->window()->close();
        } else if (command == QLatin1String("move")) {
            // "move <name> <x> <y>": the window's frame dragged there by its title bar.
            const QStringList parts = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() != 3) return;
            if (QWidget* w = FindVisible(parts[0])) w->window()->move(parts[1].toInt(), parts[2].toInt());
        } else if (command == QLatin1String("clickat")) {
            // "clickat <name> <x> <y>": a left click at that pixel of the widget (a place on a
            // drawn scale).
            const QStringList parts = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() != 3) return;
            QWidget* w = FindVisible(parts[0]);
            if (!w || !w->window()->windowHandle()) return;
            const QPoint at = w->mapTo(w->window(), QPoint(parts[1].toInt(), parts[2].toInt()));
            QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        } else if (command == QLatin1String("rclick")) {
            QWidget* w = FindVisible(argument);
            if (!w || !w->window()->windowHandle()) return;
            // Pop-up menus open at the pointer: it goes where the click is.
            const QPoint local = w->rect().center();
            QCursor::setPos(w->mapToGlobal(local));
            QTest::mouseClick(w->window()->windowHandle(), Qt::RightButton, Qt::NoModifier, w->mapTo(w->window(), local));
        } else {
            // An item of the open menu, by its name or its text.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    if (action->objectName() != argument && QString(action->text()).remove(QLatin1Char('&')) != argument)
                        continue;
                    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                      menu->actionGeometry(action).center());
                    return;
                }
            }
            // A menu of the menu bar of the window in front, by its name or its title; else of
            // another window's menu bar (the mouse reaches every window).
            // "mnu_Window#2": the menu bar of radio 2's window.
            QString menuName = argument, radioNr;
            if (const qsizetype hash = menuName.lastIndexOf(QLatin1Char('#')); hash > 0) {
                radioNr = menuName.mid(hash + 1);
                menuName.truncate(hash);
            }
            for (QWidget* window : VisibleWindows()) {
                if (!radioNr.isEmpty() && window->property("RadioNr").toString() != radioNr) continue;
                for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
                    for (QAction* action : bar->actions()) {
                        const QString title = QString(action->text()).remove(QLatin1Char('&'));
                        const bool named = action->menu() && action->menu()->objectName() == menuName;
                        if (!named && title != menuName) continue;
                        if (!bar->isVisible() || !window->windowHandle()) continue;
                        const QPoint at = bar->mapTo(window, bar->actionGeometry(action).center());
                        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
                        return;
                    }
                }
            }
            QWidget* w = FindVisible(argument);
            if (!w || !w->window()->windowHandle()) return;
            const QPoint at = w->mapTo(w->window(), w->rect().center());
            QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        }
    }

    // A modifier key's own modifier bit: held while it is down.
    static Qt::KeyboardModifiers ModifierOf(Qt::Key key) {
        switch (key) {
        case Qt::Key_Shift: return Qt::ShiftModifier;
        case Qt::Key_Control: return Qt::ControlModifier;
        case Qt::Key_Alt: return Qt::AltModifier;
        default: return Qt::NoModifier;
        }
    }
    static std::pair<Qt::Key, Qt::KeyboardModifiers> HeldKey(const QString& name) {
        static const QHash<QString, Qt::Key> modifiers = {
            {QStringLiteral("Shift"), Qt::Key_Shift}, {QStringLiteral("Ctrl"), Qt::Key_Control},
            {QStringLiteral("Alt"), Qt::Key_Alt}};
        if (modifiers.contains(name)) return {modifiers[name], ModifierOf(modifiers[name])};
        const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
        if (sequence.isEmpty()) return {Qt::Key_unknown, Qt::NoModifier};
        return {sequence[0].key(), sequence[0].keyboardModifiers()};
    }

    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* window = KeyboardWindow();
        if (!window || !window->windowHandle()) return;
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    struct Input {
        QString command, argument;
    };
    // The menu and modal box in front when each input now being carried out began.
    struct Running {
        QPointer<QWidget> modal, popup;
    };
    std::vector<Running> m_running;
    QLocalServer* m_server;
    std::deque<Input> m_queue;
};

}  // namespace

void SetServicesQuery(ServicesQuery query) { gServicesQuery = query; }

void StartTestControl() {
    const QString path = qEnvironmentVariable("TOVO_TEST_CONTROL");
    if (path.isEmpty()) return;
    auto* control = new TestControl(qApp);
    gStallWatch = new StallWatch(control);
    qApp->installEventFilter(new ShownOrderWatch(control));
    if (!control->Listen(path)) qWarning("test control: cannot listen on %s", qPrintable(path));
}

QDateTime TestClockStart() {
    if (qEnvironmentVariableIsEmpty("TOVO_TEST_CONTROL")) return {};
    QDateTime start = QDateTime::fromString(qEnvironmentVariable("TOVO_TEST_CLOCK"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    start.setTimeZone(QTimeZone::utc());
    return start;
}

QDateTime TestClockNow() {
    const TestClock& clock = Clock();
    return QDateTime::fromMSecsSinceEpoch(clock.atStart.load() + clock.running.elapsed(), QTimeZone::utc());
}

}  // namespace Platform
