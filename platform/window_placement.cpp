#include "platform/window_placement.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <cstdlib>

#include "platform/data_folder.h"

namespace Platform {

namespace {

// The kept-clear areas of a running logger, one "left top width height" line each, in screen
// pixels; absent while it shows none.
QString KeptClearFile() { return QDir(DataFolder()).filePath(QStringLiteral("windows_kept_clear.txt")); }

QList<QPointer<QWidget>>& KeptClearControls() {
    static QList<QPointer<QWidget>> controls;
    return controls;
}

QRect ScreenRectOf(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The place a window placed anew was given for its frame, until its frame is seen there.
constexpr char kPlacedFrameAt[] = "PlacedFrameAt";
// How often it was moved there again after its frame was reported elsewhere.
constexpr char kPlacedFrameTries[] = "PlacedFrameTries";
// A window manager that keeps putting it elsewhere (or the operator dragging it away at once)
// has the last word after these.
constexpr int kMostPlacedFrameTries = 3;

bool IsFramed(QWidget* w) { return w->frameGeometry() != w->geometry(); }

// Whether a window manager draws frames around the windows (a desktop), rather than none (the
// offscreen screen of the tests and tools).
bool FramesDrawn() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Puts the window's frame, not its inside, at that place, whatever the window manager's pace.
// A window the window system knows is placed by its frame: the window manager, framing it now
// or later, puts the frame's corner there. A window moved by its inside while its frame is not
// known yet (shown and not framed yet, or hidden again) gets its frame a border and a title bar
// up-left of the place, on another window's corner. A window never shown is moved: it opens
// with its frame there. One not on the screen yet is placed by its frame again once it is.
void PutFrameAt(QWidget* form, const QPoint& at);

// Places the frame of a window placed anew once it is on the screen (see PutFrameAt).
class FrameOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const QVariant placed = w->property(kPlacedFrameAt);
            if (w->isWindow() && placed.isValid()) PutFrameAt(w, placed.toPoint());
        }
        return false;
    }
};

void PutFrameAt(QWidget* form, const QPoint& at) {
    QWindow* handle = form->windowHandle();
    if (!FramesDrawn() || !handle) {
        form->move(at);
    } else {
        // Moving its inside would make the window manager keep the inside, not the frame, at
        // the place given.
        handle->setFramePosition(at);
        if (handle->isVisible()) return;
    }
    // Not on the screen yet: showing it puts it back where its inside stood, so it is placed by
    // its frame again once it is on the screen.
    if (FramesDrawn() && qApp) {
        static FrameOnShow* onShow = new FrameOnShow(qApp);
        form->removeEventFilter(onShow);
        form->installEventFilter(onShow);
    }
}

// What the window manager adds around a window, as one it has framed has it; borders and a
// title bar as window managers draw them where none is framed yet.
QSize KnownFrameExtra(QWidget* except) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && !w->isMinimized() && w->frameGeometry() != w->geometry())
            return w->frameGeometry().size() - w->size();
    return QSize(8, 32);
}

// The kept-clear controls shown, the frames of the windows holding them, and the frames of
// the program's other windows.
struct KeptClear {
    QList<QRect> controls, keepers, others;
};

KeptClear OwnKeptClear(QWidget* except) {
    KeptClear kept;
    for (const QPointer<QWidget>& control : KeptClearControls()) {
        if (!control || !control->isVisible() || control->window() == except) continue;
        QWidget* window = control->window();
        if (window->isMinimized()) continue;
        kept.controls << ScreenRectOf(control);
        if (!kept.keepers.contains(FrameOf(window))) kept.keepers << FrameOf(window);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && IsOtherWindow(nullptr, w) && !kept.keepers.contains(FrameOf(w))) kept.others << FrameOf(w);
    return kept;
}

// The file's lines: "clear", "window" (holding kept-clear controls) or "other" (any other
// window of the logger), then left, top, width and height.
KeptClear PublishedKeptClear() {
    KeptClear kept;
    QFile file(KeptClearFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return kept;
    while (!file.atEnd()) {
        const QList<QByteArray> n = file.readLine().simplified().split(' ');
        if (n.size() != 5) continue;
        const QRect r(n[1].toInt(), n[2].toInt(), n[3].toInt(), n[4].toInt());
        (n[0] == "window" ? kept.keepers : n[0] == "other" ? kept.others : kept.controls) << r;
    }
    return kept;
}

void Publish() {
    // A program that keeps nothing clear leaves the file to the one that does.
    if (KeptClearControls().isEmpty()) return;
    const KeptClear kept = OwnKeptClear(nullptr);
    if (kept.controls.isEmpty()) {
        QFile::remove(KeptClearFile());
        return;
    }
    QSaveFile file(KeptClearFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    const auto write = [&](const char* kind, const QRect& r) {
        file.write(QStringLiteral("%1 %2 %3 %4 %5\n").arg(QLatin1String(kind)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toLatin1());
    };
    for (const QRect& r : kept.controls) write("clear", r);
    for (const QRect& r : kept.keepers) write("window", r);
    for (const QRect& r : kept.others) write("other", r);
    file.commit();
}

// Writes the areas anew once the windows holding them have shown, moved, changed size or
// closed: a burst of such events writes once.
class KeptClearWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                if (!m_due) {
                    m_due = true;
                    QTimer::singleShot(0, this, [this] {
                        m_due = false;
                        Publish();
                    });
                }
                break;
            default: break;
        }
        return false;
    }

private:
    bool m_due = false;
};

KeptClearWatch* Watch() {
    static KeptClearWatch* watch = new KeptClearWatch(qApp);
    return watch;
}

bool IsClear(const QRect& r, const QList<QRect>& others) {
    return std::none_of(others.begin(), others.end(), [&](const QRect& o) { return r.intersects(o); });
}

// A window whose top-left corner stands within a title bar's height of another's hides that
// one's title and corner: the operator sees one window where there are two.
constexpr int kCornerReach = 40;

bool IsOnACorner(const QPoint& p, const QList<QPoint>& corners) {
    return std::any_of(corners.begin(), corners.end(), [&](const QPoint& c) {
        return std::abs(c.x() - p.x()) < kCornerReach && std::abs(c.y() - p.y()) < kCornerReach;
    });
}

// The place nearest to the one wanted, for a frame of that outer size, that meets the test.
// With windows to weigh, the place that covers the least of them comes first: a window that
// must cover others spreads over what is least used rather than piling onto its neighbours.
template <typename Test>
std::optional<QPoint> NearestPlace(const QRect& area, const QSize& outer, const QPoint& wanted, Test clear,
                                   const QList<QRect>& weighed = {}) {
    constexpr int kStep = 8;
    std::optional<QPoint> best;
    qint64 bestCovered = 0, bestDistance = 0;
    for (int y = area.top(); y + outer.height() <= area.bottom() + 1; y += kStep)
        for (int x = area.left(); x + outer.width() <= area.right() + 1; x += kStep) {
            // Sideways before downwards: windows line up along the top of the screen.
            const qint64 dx = x - wanted.x(), dy = y - wanted.y();
            const qint64 distance = dx * dx + 4 * dy * dy;
            if (best && bestCovered == 0 && distance >= bestDistance) continue;
            const QRect r(QPoint(x, y), outer);
            if (!clear(r)) continue;
            qint64 covered = 0;
            for (const QRect& w : weighed) {
                const QRect both = r.intersected(w);
                covered += qint64(both.width()) * both.height();
            }
            if (best && (covered > bestCovered || (covered == bestCovered && distance >= bestDistance))) continue;
            best = QPoint(x, y);
            bestCovered = covered;
            bestDistance = distance;
        }
    return best;
}

}  // namespace

void KeepClear(QWidget* control) {
    if (!control) return;
    KeptClearControls().removeAll(nullptr);
    if (!KeptClearControls().contains(control)) KeptClearControls() << control;
    if (qApp) control->window()->installEventFilter(Watch());
}

QList<QRect> KeptClearOf(QWidget* window) {
    QList<QRect> areas;
    for (const QPointer<QWidget>& control : KeptClearControls())
        if (control && control->isVisible() && control->window() == window) areas << ScreenRectOf(control);
    return areas;
}

namespace {
constexpr char kPlacedAfter[] = "PlacedAfterWindow";
}  // namespace

void PlaceAfter(QWidget* companion, QWidget* form) {
    companion->setProperty(kPlacedAfter, QVariant::fromValue(static_cast<QObject*>(form)));
}

bool IsOtherWindow(QWidget* form, QWidget* w) {
    if (w == form || !w->isVisible() || w->isMinimized()) return false;
    if (form && w->property(kPlacedAfter).value<QObject*>() == form) return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

QSize FrameExtra(QWidget* form) {
    if (form->isVisible() && (form->frameGeometry() != form->geometry() || !FramesDrawn()))
        return form->frameGeometry().size() - form->size();
    // A window the window manager has not framed yet (just shown, or not yet), on a desktop:
    // the frame the others have. The offscreen screen draws none.
    if (FramesDrawn()) return KnownFrameExtra(form);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOtherWindow(form, w)) return w->frameGeometry().size() - w->size();
    // The first window a program shows: borders and a title bar as window systems draw them,
    // so that it opens wholly on the screen whatever they add.
    return QSize(8, 32);
}

QRect FrameOf(QWidget* w) {
    // A window placed whose frame is not seen at its place yet will stand there.
    const QVariant placed = w->property(kPlacedFrameAt);
    if (FramesDrawn() && placed.isValid())
        return QRect(placed.toPoint(), IsFramed(w) ? w->frameGeometry().size() : w->size() + KnownFrameExtra(w));
    if (!FramesDrawn() || IsFramed(w)) return w->frameGeometry();
    // Not framed yet: the frame will stand where the window was put, the window inside it.
    return QRect(w->pos(), w->size() + KnownFrameExtra(w));
}

QRect AvailableArea(QWidget* form) {
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

namespace {

// A window not shown yet has no frame and no laid-out menu bar: its menu bar is taken as the
// strip along its top that the bar will need.
void AddWindow(Surroundings& around, QWidget* w) {
    const QRect frame = FrameOf(w);
    around.windows << frame;
    around.corners << frame.topLeft();
    // A window just placed elsewhere is seen at its old place until the window manager has
    // moved it: its menu bar goes with the frame it is about to have.
    const QPoint moving = frame.topLeft() - w->frameGeometry().topLeft();
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        if (!bar->isVisibleTo(w) || bar->window() != w) continue;
        around.menuBars << (w->isVisible() ? ScreenRectOf(bar).translated(moving)
                                           : QRect(w->geometry().topLeft(), QSize(w->width(), bar->sizeHint().height())));
    }
}

}  // namespace

Surroundings SurroundingsOf(QWidget* form) {
    Surroundings around;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOtherWindow(form, w)) AddWindow(around, w);
    KeptClear kept = OwnKeptClear(form);
    // A program without areas of its own keeps clear of those the logger beside it shows, and
    // off its windows' corners; it covers them only where it must.
    if (KeptClearControls().isEmpty()) {
        kept = PublishedKeptClear();
        for (const QRect& r : kept.keepers + kept.others) around.corners << r.topLeft();
        around.windows << kept.others;
    }
    around.keptClear = kept.controls;
    around.keepersOfClear = kept.keepers;
    return around;
}

void SharePlace(QWidget* window) {
    if (qApp && window) window->installEventFilter(Watch());
}

bool IsDialog(QWidget* form) { return form->isModal() || qobject_cast<QDialog*>(form); }

QSize SmallestSize(QWidget* form, const QSize& size) {
    const QSize room = AvailableArea(form).size() - FrameExtra(form);
    if (IsDialog(form)) {
        const QSize hint = form->sizeHint();
        return (hint.isValid() ? size.expandedTo(hint) : size).boundedTo(room).boundedTo(form->maximumSize()).expandedTo(form->minimumSize());
    }
    // A window that places its controls itself tells no smallest size: it may open shorter by
    // a third (its lists scroll), never narrower, so that its controls keep their rows.
    const QSize hint = form->minimumSizeHint();
    return (hint.isValid() ? hint : QSize(size.width(), size.height() * 2 / 3)).expandedTo(form->minimumSize()).boundedTo(room);
}

void PlaceAnew(QWidget* form, const QSize& wantedSize, const QPoint& wanted, const QList<QWidget*>& windowsToCome,
               const QList<QRect>& controlsKeptClear, const QList<QRect>& neverCovered) {
    const QRect area = AvailableArea(form);
    const QSize frame = FrameExtra(form);
    // A window opens usable: a dialog as large as its content asks, a tool window never below
    // its smallest usable size, as far as the screen allows.
    const QSize size = wantedSize.expandedTo(SmallestSize(form, wantedSize));
    Surroundings around = SurroundingsOf(form);
    for (QWidget* w : windowsToCome)
        if (w && w != form && !w->isVisible()) AddWindow(around, w);
    for (const QRect& control : controlsKeptClear) {
        around.keptClear << control;
        for (const QRect& window : std::as_const(around.windows))
            if (window.contains(control) && !around.keepersOfClear.contains(window)) around.keepersOfClear << window;
    }
    const QList<QRect> covered = around.windows + around.keepersOfClear;
    const QList<QRect> keepers = around.menuBars + around.keepersOfClear;
    const QList<QRect> controls = around.menuBars + around.keptClear;
    const auto coversNothing = [&](const QRect& r) { return IsClear(r, covered) && IsClear(r, neverCovered); };
    const auto coversToolWindowsOnly = [&](const QRect& r) {
        return IsClear(r, keepers) && IsClear(r, neverCovered) && !IsOnACorner(r.topLeft(), around.corners);
    };
    const auto coversNoControl = [&](const QRect& r) {
        return IsClear(r, controls) && IsClear(r, neverCovered) && !IsOnACorner(r.topLeft(), around.corners);
    };
    const auto placeAt = [&](const QPoint& at, const QSize& inner) {
        if (FramesDrawn()) {
            form->setProperty(kPlacedFrameAt, at);
            form->setProperty(kPlacedFrameTries, 0);
        }
        if (inner != form->size()) form->resize(inner);
        PutFrameAt(form, at);
    };
    // Smaller, where it must be, in steps down to its smallest usable size: the largest size
    // that finds a place, shorter before narrower where two are as large (tables and lists
    // scroll). A window too wide for the room left beside the others so becomes narrower
    // rather than only as short as it can be. A dialog keeps the size it asks for.
    const QSize least = SmallestSize(form, size).boundedTo(size);
    QList<QSize> sizes;
    constexpr int kSteps = 8;
    for (int kw = 0; kw <= kSteps; ++kw)
        for (int kh = 0; kh <= kSteps; ++kh)
            sizes << QSize(size.width() - (size.width() - least.width()) * kw / kSteps,
                           size.height() - (size.height() - least.height()) * kh / kSteps);
    std::stable_sort(sizes.begin(), sizes.end(), [](const QSize& a, const QSize& b) {
        return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
    });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    if (const auto at = NearestPlace(area, size + frame, wanted, coversNothing)) return placeAt(*at, size);
    // Tool windows are covered before the window shrinks, and it shrinks before it covers the
    // lower rows of a window holding kept-clear controls; where it must, it covers the least of
    // them, at its smallest usable size.
    for (const QSize& inner : sizes)
        if (const auto at = NearestPlace(area, inner + frame, wanted, coversToolWindowsOnly, around.windows)) return placeAt(*at, inner);
    if (const auto at = NearestPlace(area, least + frame, wanted, coversNoControl, around.windows + around.keepersOfClear))
        return placeAt(*at, least);
    // No place at any usable size is clear of them: at its smallest usable size, wholly on the
    // screen, where it covers the fewest kept-clear controls, then the fewest menu bars, then
    // stands off the others' corners. It never opens smaller than it can be used.
    const QSize outer = least + frame;
    const auto count = [](const QList<QRect>& rects, const QRect& r) {
        return std::count_if(rects.begin(), rects.end(), [&](const QRect& o) { return r.intersects(o); });
    };
    constexpr int kStep = 8;
    std::optional<QPoint> best;
    std::tuple<qsizetype, qsizetype, qsizetype, bool, qint64> bestScore;
    const int right = std::max(area.left(), area.right() + 1 - outer.width());
    const int bottom = std::max(area.top(), area.bottom() + 1 - outer.height());
    // In steps, and at the right and bottom edges themselves: a window as wide as the room
    // beside the others fits only flush with the screen's edge.
    const auto places = [](int from, int to) {
        QList<int> at;
        for (int v = from; v < to; v += kStep) at << v;
        at << to;
        return at;
    };
    const QList<int> xs = places(area.left(), right);
    for (int y : places(area.top(), bottom))
        for (int x : xs) {
            const QRect r(QPoint(x, y), outer);
            const qint64 dx = x - wanted.x(), dy = y - wanted.y();
            const std::tuple score{count(neverCovered, r), count(around.keptClear, r), count(around.menuBars, r),
                                   IsOnACorner(r.topLeft(), around.corners), dx * dx + 4 * dy * dy};
            if (!best || score < bestScore) {
                best = QPoint(x, y);
                bestScore = score;
            }
        }
    placeAt(best.value_or(area.topLeft()), least);
}

void KeepPlacedFrame(QWidget* form, bool exposed) {
    const QVariant placed = form->property(kPlacedFrameAt);
    if (!placed.isValid() || !form->isVisible()) return;
    const QPoint at = placed.toPoint();
    if (!IsFramed(form)) {
        // Not framed yet: where its frame will stand is not known. Shown on the screen without
        // one, it gets none: its place is its own.
        if (!exposed) return;
        form->setProperty(kPlacedFrameAt, QVariant());
        if (form->pos() != at) PutFrameAt(form, at);
        return;
    }
    const int tries = form->property(kPlacedFrameTries).toInt();
    if (form->frameGeometry().topLeft() == at || tries >= kMostPlacedFrameTries) {
        form->setProperty(kPlacedFrameAt, QVariant());
        return;
    }
    // Looked at again when the window manager reports the frame after this move.
    form->setProperty(kPlacedFrameTries, tries + 1);
    PutFrameAt(form, at);
}

bool StandsBadly(QWidget* form, bool keepClearOfControls) {
    const QRect frame(FrameOf(form).topLeft(), form->size() + FrameExtra(form));
    if (!AvailableArea(form).contains(frame)) return true;
    const QSize least = SmallestSize(form, form->size());
    if (form->width() < least.width() || form->height() < least.height()) return true;
    const Surroundings around = SurroundingsOf(form);
    if (!IsClear(frame, around.menuBars) || IsOnACorner(frame.topLeft(), around.corners)) return true;
    return keepClearOfControls && !IsClear(frame, around.keptClear);
}

}  // namespace Platform
