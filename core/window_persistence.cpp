#include "core/window_persistence.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <QPalette>
#include <QWidget>
#include <QWindow>

#include "core/globals.h"
#include "platform/min_max.h"
#include "core/vb_compat.h"
#include "core/window_layouts.h"
#include "core/window_registry.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/window_placement.h"

namespace SharedCode {

namespace {

// Set on a window whose stored position was applied: the operator's layout decides.
constexpr char kLayoutRestored[] = "LayoutRestored";
// Set while a window shown has not yet been looked at in its window manager's frame.
constexpr char kFramedLookDue[] = "FramedLookDue";
constexpr int kFramedLookMs = 200;

QString IniPath(const QString& fileSuffix) { return gIniFilePath + fileSuffix; }

QString SectionOf(QWidget* form, const QString& suffix) { return form->objectName() + suffix; }

QString Read(const QString& fileSuffix, const QString& section, const QString& key, const QString& fallback) {
    return Platform::IniFile(IniPath(fileSuffix)).Read(section, key, fallback);
}

void Write(const QString& fileSuffix, const QString& section, const QString& key, const QString& value) {
    Platform::IniFile ini(IniPath(fileSuffix));
    ini.Write(section, key, value);
}

int ReadNumber(const QString& fileSuffix, const QString& section, const QString& key, int fallback) {
    return static_cast<int>(VB::Round(VB::Val(Read(fileSuffix, section, key, QString::number(fallback)))));
}

int StateCode(QWidget* form) {
    if (form->isMinimized()) return 1;
    if (form->isMaximized()) return 2;
    return 0;
}

QString TrueFalse(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

bool IsStored(const QString& fileSuffix, const QString& section, const char* key) {
    return !Read(fileSuffix, section, key, QString()).trimmed().isEmpty();
}

// A window with neither of its stored position values (or size values) has none; one of them
// alone still counts, the other staying as it is.
bool IsPlaced(const QString& fileSuffix, const QString& section) {
    return IsStored(fileSuffix, section, "Top") || IsStored(fileSuffix, section, "Left");
}
bool IsSized(const QString& fileSuffix, const QString& section) {
    return IsStored(fileSuffix, section, "Width") || IsStored(fileSuffix, section, "Height");
}

// The stored size; a value not stored is the window's own.
QSize StoredSize(QWidget* form, const QString& fileSuffix, const QString& section) {
    return QSize(TwipsToPixels(ReadNumber(fileSuffix, section, "Width", PixelsToTwips(form->width()))),
                 TwipsToPixels(ReadNumber(fileSuffix, section, "Height", PixelsToTwips(form->height()))));
}

using Platform::AvailableArea;
using Platform::FrameExtra;
using Platform::IsOtherWindow;

// The size a window without a stored size opens at: what its content asks for, never below
// its smallest usable size, and no larger than the screen where the content allows.
QSize ShowingSize(QWidget* form) {
    const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
    const QSize room = AvailableArea(form).size() - FrameExtra(form);
    return form->size().expandedTo(form->sizeHint()).boundedTo(room).expandedTo(least).boundedTo(form->maximumSize());
}

void PlaceOnFreeSpot(QWidget* form, const QSize& size) { Platform::PlaceAnew(form, size, AvailableArea(form).topLeft()); }

// The available area of the screen that holds most of the window's frame where it stands now;
// the window's own screen where it stands on none (a monitor that is gone).
QRect AreaHolding(QWidget* form, const QRect& frame) {
    QRect best = AvailableArea(form);
    qint64 most = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect both = screen->availableGeometry().intersected(frame);
        const qint64 shown = qint64(both.width()) * both.height();
        if (shown > most) {
            most = shown;
            best = screen->availableGeometry();
        }
    }
    return best;
}

// A window put back where the operator left it shows whole: a place that no longer fits the
// screen (a smaller screen, a lower resolution, a monitor gone) is moved in until the right and
// bottom edges of its frame show too, not only its top-left corner. It keeps its size where the
// screen has room for it, else it becomes as large as the screen allows.
// size: the size the window is restored at (its stored one, while it is not restored yet);
// at: the place it was put. A hidden window that was framed before may report a place a frame's
// width off the one it was given, so only a place that must change is given again: otherwise
// each restore would creep by the frame.
void KeepRestoredWindowWhole(QWidget* form, const QSize& size, const QPoint& at) {
    const QSize extra = FrameExtra(form);
    const QRect area = AreaHolding(form, QRect(at, size + extra));
    const QSize inner = size.boundedTo(area.size() - extra).expandedTo(form->minimumSize());
    if (inner != size) form->resize(inner);
    const QSize outer = inner + extra;
    const int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != at) form->move(x, y);
}

}  // namespace

void PlaceNear(QWidget* form, const QSize& size, const QPoint& wanted, const QList<QWidget*>& windowsToCome,
               const QList<QRect>& controlsKeptClear) {
    Platform::PlaceAnew(form, size, wanted, windowsToCome, controlsKeptClear);
}

namespace {

// Windows that no stored layout places (dialogs, boxes) open where the toolkit puts them,
// unless that stands badly (Platform::StandsBadly).
class FirstShowPlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // On a desktop the window manager frames a window only after it is shown, and may then
        // put it a border's width off the place it was given: looked at again once it shows.
        if (event->type() == QEvent::Expose && !watched->isWidgetType()) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == watched && w->isVisible() && w->property(kFramedLookDue).toBool()) {
                    w->setProperty(kFramedLookDue, false);
                    // Only the frame's edges are looked at again: the windows shown since stand
                    // in front of this one and it keeps clear of them no longer.
                    const auto keep = w->property(kLayoutRestored).toBool() ? &KeepWhole : &KeepFramedOnScreen;
                    QTimer::singleShot(0, w, [w, keep] {
                        Platform::KeepPlacedFrame(w, true);
                        keep(w);
                    });
                    // The frame's extents may reach the program a moment after the window shows.
                    QTimer::singleShot(kFramedLookMs, w, [w, keep] { keep(w); });
                }
            return false;
        }
        if (event->type() == QEvent::Move && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            Platform::KeepPlacedFrame(static_cast<QWidget*>(watched));
            return false;
        }
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !IsOtherWindow(nullptr, w)) return false;
        w->setProperty(kFramedLookDue, true);
        Platform::SharePlace(w);
        // A dialog the operator placed opens there, yet whole: a size stored from a smaller
        // content (another report in the same window) is grown to what it holds now.
        const auto keep = w->property(kLayoutRestored).toBool() ? &KeepWhole : &KeepInView;
        keep(w);
        // A box may size itself to its text as it shows: looked at again once it has.
        QTimer::singleShot(0, w, [w, keep] { keep(w); });
        return false;
    }

private:
    static void KeepWhole(QWidget* w) {
        if (!w->isVisible() || !Platform::IsDialog(w)) return;
        const QSize least = Platform::SmallestSize(w, w->size());
        const QRect frame(w->pos(), least + FrameExtra(w));
        if (least != w->size() || !AvailableArea(w).contains(frame)) Platform::PlaceAnew(w, least, w->pos());
    }

    static void KeepFramedOnScreen(QWidget* w) {
        Platform::KeepPlacedFrame(w);
        if (w->isVisible() && !AvailableArea(w).contains(Platform::FrameOf(w))) Platform::PlaceAnew(w, w->size(), w->pos());
    }

    // A box the operator must answer first may stand over the call box; any other window
    // keeps clear of it.
    static void KeepInView(QWidget* w) {
        if (!w->isVisible()) return;
        if (Platform::StandsBadly(w, !w->isModal())) Platform::PlaceAnew(w, w->size(), w->pos());
    }
};

}  // namespace

int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

void SaveWindowState(QWidget* form, const QString& sectionSuffix, const QString& fileSuffix) {
    Write(fileSuffix, SectionOf(form, sectionSuffix), "WindowState", QString::number(StateCode(form)));
}

void RestoreWindowState(QWidget* form, const QString& sectionSuffix, const QString& fileSuffix) {
    switch (ReadNumber(fileSuffix, SectionOf(form, sectionSuffix), "WindowState", StateCode(form))) {
        case 1: form->setWindowState(Qt::WindowMinimized); break;
        case 2: form->setWindowState(Qt::WindowMaximized); break;
        default: form->setWindowState(Qt::WindowNoState); break;
    }
}

void SaveWindowPosition(QWidget* form, const QString& sectionSuffix, const QString& fileSuffix) {
    if (StateCode(form) != 0) return;
    const QString section = SectionOf(form, sectionSuffix);
    Write(fileSuffix, section, "Top", QString::number(PixelsToTwips(form->y())));
    Write(fileSuffix, section, "Left", QString::number(PixelsToTwips(form->x())));
}

void RestoreWindowPosition(QWidget* form, const QString& sectionSuffix, const QString& fileSuffix) {
    const QString section = SectionOf(form, sectionSuffix);
    if (!IsPlaced(fileSuffix, section)) {
        const bool sized = IsSized(fileSuffix, section);
        const QSize size = sized ? StoredSize(form, fileSuffix, section) : ShowingSize(form);
        PlaceOnFreeSpot(form, size);
        return;
    }
    int top = ReadNumber(fileSuffix, section, "Top", PixelsToTwips(form->y()));
    int left = ReadNumber(fileSuffix, section, "Left", PixelsToTwips(form->x()));
    // A window saved on a monitor that is gone must not open above or left of the desktop.
    SysInfo::UpdateMonitorBounds();
    top = CommonWithVemb::MaxOf(top, gMinMonitorTop);
    left = CommonWithVemb::MaxOf(left, gMinMonitorLeft);
    const QPoint at(TwipsToPixels(left), TwipsToPixels(top));
    form->move(at);
    KeepRestoredWindowWhole(form, IsSized(fileSuffix, section) ? StoredSize(form, fileSuffix, section) : form->size(), at);
    form->setProperty(kLayoutRestored, true);
}

bool HasStoredPosition(QWidget* form, const QString& sectionSuffix, const QString& fileSuffix) {
    const QString section = SectionOf(form, sectionSuffix);
    return !Read(fileSuffix, section, "Left", QString()).isEmpty() && !Read(fileSuffix, section, "Top", QString()).isEmpty();
}

void SaveWindowSize(QWidget* form, const QString& sectionSuffix, const QString& fileSuffix) {
    if (StateCode(form) != 0) return;
    const QString section = SectionOf(form, sectionSuffix);
    Write(fileSuffix, section, "Height", QString::number(PixelsToTwips(form->height())));
    Write(fileSuffix, section, "Width", QString::number(PixelsToTwips(form->width())));
}

void RestoreWindowSize(QWidget* form, const QString& sectionSuffix, const QString& fileSuffix) {
    const QString section = SectionOf(form, sectionSuffix);
    if (!IsSized(fileSuffix, section)) {
        form->resize(ShowingSize(form));
        if (!IsPlaced(fileSuffix, section))
            PlaceOnFreeSpot(form, form->size());
        return;
    }
    form->resize(StoredSize(form, fileSuffix, section));
    if (IsPlaced(fileSuffix, section)) KeepRestoredWindowWhole(form, form->size(), form->pos());
}

void SaveWindowIsOpen(bool isOpen, const QString& section, const QString& fileSuffix) {
    Write(fileSuffix, section, "IsOpen", TrueFalse(isOpen));
}

bool WasWindowOpen(const QString& section, const QString& fileSuffix) {
    return Read(fileSuffix, section, "IsOpen", "False") == QLatin1String("True");
}

void RestoreFont(QWidget* control, const QString& section) {
    QFont f = control->font();
    const QString name = Read({}, section, "FontName", f.family());
    if (name.isEmpty()) return;
    f.setFamily(name);
    const double size = VB::Val(Read({}, section, "FontSize", QString::number(f.pointSizeF())));
    if (size > 0) f.setPointSizeF(size);
    f.setBold(Read({}, section, "FontBold", TrueFalse(f.bold())) == QLatin1String("True"));
    f.setItalic(Read({}, section, "FontItalic", TrueFalse(f.italic())) == QLatin1String("True"));
    f.setUnderline(Read({}, section, "FontUnderline", TrueFalse(f.underline())) == QLatin1String("True"));
    f.setStrikeOut(Read({}, section, "FontStrikethru", TrueFalse(f.strikeOut())) == QLatin1String("True"));
    control->setFont(f);
    const QString color = Read({}, section, "FontColor", QString());
    if (!color.isEmpty()) {
        // The stored colour is the classic 0x00BBGGRR number.
        const auto bgr = static_cast<quint32>(VB::Val(color));
        QPalette p = control->palette();
        p.setColor(QPalette::Text, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        p.setColor(QPalette::WindowText, p.color(QPalette::Text));
        control->setPalette(p);
    }
}

bool ChooseFont(QWidget* control, const QString& section) {
    const std::optional<QFont> chosen = Platform::ShowFontDialog(control->font(), control);
    if (!chosen) return false;
    control->setFont(*chosen);
    if (section.isEmpty()) return true;
    const QFont f = control->font();
    Write({}, section, "FontName", f.family());
    Write({}, section, "FontSize", QString::number(f.pointSizeF()));
    Write({}, section, "FontBold", TrueFalse(f.bold()));
    Write({}, section, "FontItalic", TrueFalse(f.italic()));
    Write({}, section, "FontUnderline", TrueFalse(f.underline()));
    Write({}, section, "FontStrikethru", TrueFalse(f.strikeOut()));
    const QColor c = control->palette().color(QPalette::Text);
    Write({}, section, "FontColor", QString::number(c.red() | (c.green() << 8) | (c.blue() << 16)));
    return true;
}

bool IsFormLoaded(const QString& name) { return FindLoadedForm(name, QString()) != nullptr; }

bool IsFormVisible(const QString& name) {
    QWidget* w = FindLoadedForm(name, QString());
    return w && w->isVisible();
}

bool IsFormLoadedForRadio(const QString& name, const QString& radioNrText) {
    return FindLoadedForm(name, radioNrText) != nullptr;
}

QWidget* FindLoadedForm(const QString& name, const QString& radioNrText) {
    const QString wanted = radioNrText.trimmed();
    // The toolkit lists its windows in no fixed order: without a radio number the window of
    // the lowest one is taken, as the first loaded (radio 1's) is the one meant.
    QWidget* found = nullptr;
    int foundNr = 0;
    for (QWidget* w : WindowRegistry::LoadedWindows()) {
        if (w->objectName() != name) continue;
        const QVariant nr = w->property("RadioNr");
        if (!wanted.isEmpty()) {
            if (nr.isValid() && nr.toInt() == static_cast<int>(VB::Val(wanted))) return w;
            continue;
        }
        const int n = nr.isValid() ? nr.toInt() : 0;
        if (!found || n < foundNr) {
            found = w;
            foundNr = n;
        }
    }
    return found;
}

void InstallWindowPlacement() {
    static FirstShowPlacement* placement = nullptr;
    if (!placement && qApp) {
        placement = new FirstShowPlacement(qApp);
        qApp->installEventFilter(placement);
    }
}

int MonitorMinLeft() {
    SysInfo::UpdateMonitorBounds();
    return gMinMonitorLeft;
}

int MonitorMinTop() {
    SysInfo::UpdateMonitorBounds();
    return gMinMonitorTop;
}

}  // namespace SharedCode
