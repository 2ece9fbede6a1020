/*
 * Saves and restores an operator's whole window layout, and works out the top-left bound of the
 * desktop. Saving hands a fixed list of windows to SaveWindow; restoring goes through the same
 * windows in its own order, gets those not yet loaded from the installed services, and then lets
 * RestoreWindow apply what the file holds. The two directions meet only in the section key, name
 * plus suffix, so a suffix must be spelled alike on both sides, blank included. SetServices has to
 * come before a restore that should create windows.
 */
#include "core/window_layouts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "platform/min_max.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "platform/msg_box.h"

namespace {

void TraceSkipped(const QString& what) {
    TovoLoggerCommon::TraceLine(QStringLiteral("Window layout: ") + what + QStringLiteral(" not available, skipped"),
                                TovoLoggerCommon::kTraceGeneral);
}

// Runs whatever is queued, other handlers included, so a window pointer held across this call
// relies on none of them deleting that window.
void ProcessPendingEvents() { QCoreApplication::processEvents(); }

// Without a radio number FindLoadedForm picks the window with the lowest RadioNr; with one, only a
// window whose RadioNr equals it is closed.
void CloseIfLoaded(const QString& name, const QString& radioNr = {}) {
    if (QWidget* w = SharedCode::FindLoadedForm(name, radioNr)) w->close();
}

// The default services, and the installed ones.
WindowLayoutServices gDefaultServices;
WindowLayoutServices* gServices = nullptr;
// Looked up anew at each call, so SetServices takes effect at once, and nullptr leads back to the
// defaults.
WindowLayoutServices& Services() { return gServices ? *gServices : gDefaultServices; }

}  // namespace

QWidget* WindowLayoutServices::LoadWindow(const QString& name) {
    if (QWidget* w = SharedCode::FindLoadedForm(name, QString())) return w;
    TraceSkipped(name);
    return nullptr;
}

QWidget* WindowLayoutServices::ShowDigitalWindow(int n) {
    QWidget* w = SharedCode::FindLoadedForm(n == 2 ? QStringLiteral("DigitalIo2") : QStringLiteral("DigitalInterface"),
                                            QString());
    if (w) w->show();
    return w;
}

QWidget* WindowLayoutServices::ShowBandMap(int n) {
    QWidget* w = SharedCode::FindLoadedForm(QStringLiteral("GraphicalBandMap"), QString::number(n));
    if (w) w->show();
    return w;
}

QWidget* WindowLayoutServices::ShowSecondEntryWindow() {
    QWidget* w = SharedCode::FindLoadedForm(QStringLiteral("EntryWindow"), QStringLiteral("2"));
    if (w) w->show();
    return w;
}

namespace SaveAndRestoreAllWindows {

void SetServices(WindowLayoutServices* services) { gServices = services; }

// A suffix does two jobs: appended to the name it makes the section, and trimmed it selects the
// RadioNr. " 1" thus gives section "GraphicalBandMap 1" and radio 1, while "2" without a blank
// gives "EntryWindow2".
void SaveAllWindowPositions(const QString& s) {
    for (const char* name : {"Log", "InfoWindow", "SuperCheckPartial", "PacketWindow", "AvailableMultsAndQs",
                             "ScoreSummary", "MultsByBand", "DigitalInterface", "DigitalIo2"})
        SaveWindow(QString::fromLatin1(name), s);
    SaveWindow(QStringLiteral("GraphicalBandMap"), s, QStringLiteral(" 1"));
    SaveWindow(QStringLiteral("GraphicalBandMap"), s, QStringLiteral(" 2"));
    SaveWindow(QStringLiteral("EntryWindow"), s, QStringLiteral("2"));
    SaveWindow(QStringLiteral("EntryWindow"), s);
    SaveExternalWindow(QStringLiteral("RTTY Engine 1"), s);
    SaveExternalWindow(QStringLiteral("RTTY Engine 2"), s);
    SaveWindow(QStringLiteral("PSKEngine"), s);
    SaveWindow(QStringLiteral("PSKEngine2"), s);
}

namespace {

void RestoreDigitalWindows(const QString& s) {
    using CommonWithVemb::GetSetting;
    const QString none = QStringLiteral("None");
    if (SharedCode::WasWindowOpen(QStringLiteral("DigitalInterface"), s)) {
        // A type that was never set reads as "None" too, so the operator gets the message instead
        // of a window.
        if (GetSetting(QStringLiteral("Digital 1 Type"), none) != none) {
            // Shown before RestoreWindow runs, which then finds the window loaded and only has to
            // place it.
            if (Services().ShowDigitalWindow(1)) {
                Services().ReloadEntryButtons();
                RestoreWindow(QStringLiteral("DigitalInterface"), s);
            } else {
                TraceSkipped(QStringLiteral("DigitalInterface"));
            }
        } else {
            MsgBox(TovoLoggerCommon::DigitalInterfaceNotConfigured(1), vbOKOnly);
        }
    } else {
        CloseIfLoaded(QStringLiteral("DigitalInterface"));
    }
    ProcessPendingEvents();

    if (SharedCode::WasWindowOpen(QStringLiteral("DigitalIo2"), s)) {
        if (GetSetting(QStringLiteral("Digital 2 Type"), none) != none &&
            SharedCode::IsFormLoaded(QStringLiteral("DigitalInterface")) && !Services().ShowDigitalWindow(2))
            TraceSkipped(QStringLiteral("DigitalIo2"));
        Services().ReloadEntryButtons();
        RestoreWindow(QStringLiteral("DigitalIo2"), s);
    } else {
        CloseIfLoaded(QStringLiteral("DigitalIo2"));
    }
    ProcessPendingEvents();
}

void RestoreBandMap(const QString& s, int n) {
    const QString suffix = QStringLiteral(" ") + QString::number(n);
    // With gSO1V set, band map 2 is closed even if the layout has it open; band map 1 follows the
    // file alone.
    const bool wanted = SharedCode::WasWindowOpen(QStringLiteral("GraphicalBandMap") + suffix, s) && (n == 1 || !gSO1V);
    if (!wanted) {
        CloseIfLoaded(QStringLiteral("GraphicalBandMap"), QString::number(n));
        return;
    }
    if (Services().ShowBandMap(n))
        RestoreWindow(QStringLiteral("GraphicalBandMap"), s, suffix);
    else
        TraceSkipped(QStringLiteral("GraphicalBandMap") + suffix);
}

void RestoreSecondEntryWindow(const QString& s) {
    if (!SharedCode::WasWindowOpen(QStringLiteral("EntryWindow2"), s) || gSO1V) {
        CloseIfLoaded(QStringLiteral("EntryWindow"), QStringLiteral("2"));
        return;
    }
    if (Services().ShowSecondEntryWindow())
        RestoreWindow(QStringLiteral("EntryWindow"), s, QStringLiteral("2"));
    else
        TraceSkipped(QStringLiteral("EntryWindow2"));
}

}  // namespace

void RestoreAllWindowPositions(const QString& s) {
    CommonWithVemb::Guard("EntryWindow", "RestoreAllWindowPositions", [&] {
        for (const char* name : {"Log", "InfoWindow", "SuperCheckPartial", "PacketWindow", "AvailableMultsAndQs",
                                 "ScoreSummary", "MultsByBand"})
            RestoreWindow(QString::fromLatin1(name), s);
        RestoreDigitalWindows(s);
        RestoreBandMap(s, 2);
        RestoreBandMap(s, 1);
        // From here on two windows named EntryWindow may be loaded. The last loop below passes no
        // suffix and so places the one with the lower RadioNr.
        RestoreSecondEntryWindow(s);
        RestoreExternalWindow(QStringLiteral("RTTY Engine 1"), s);
        RestoreExternalWindow(QStringLiteral("RTTY Engine 2"), s);
        for (const char* name : {"PSKEngine", "PSKEngine2", "EntryWindow"}) RestoreWindow(QString::fromLatin1(name), s);
    });
}

void SaveWindow(const QString& name, const QString& s, const QString& sectionSuffix) {
    QWidget* w = SharedCode::FindLoadedForm(name, sectionSuffix);
    if (w) {
        // These three build their section from the window's objectName, which equals name because
        // FindLoadedForm matches it exactly. Position and size are written only in the normal
        // state, so a maximised or minimised window keeps its earlier values in the file.
        SharedCode::SaveWindowPosition(w, sectionSuffix, s);
        SharedCode::SaveWindowSize(w, sectionSuffix, s);
        SharedCode::SaveWindowState(w, sectionSuffix, s);
    }
    // Written even when the window is not loaded: it then reads as closed, and its stored geometry
    // stays in the file.
    SharedCode::SaveWindowIsOpen(w && w->isVisible(), name + sectionSuffix, s);
}

void RestoreWindow(const QString& name, const QString& s, const QString& sectionSuffix) {
    // A window recorded as closed is left as it stands; closing is up to the callers that use
    // CloseIfLoaded.
    if (!SharedCode::WasWindowOpen(name + sectionSuffix, s)) return;
    QWidget* w = SharedCode::FindLoadedForm(name, sectionSuffix);
    if (!w) {
        // A window that exists once per radio is made by the layout's own steps, never by name.
        if (!sectionSuffix.isEmpty() || !(w = Services().LoadWindow(name))) {
            TraceSkipped(name + sectionSuffix);
            return;
        }
        w->show();
        ProcessPendingEvents();
    }
    // Brought back to normal first, so a layout without a WindowState leaves it normal:
    // RestoreWindowState falls back on the current state.
    if (w->isMinimized()) {
        w->showNormal();
        ProcessPendingEvents();
    }
    w->show();
    // Showing may queue a placement check (InstallWindowPlacement); run now, it cannot move the
    // window after the stored place is applied.
    ProcessPendingEvents();
    // Position comes before size, as RestoreWindowSize checks the frame against where the window
    // then stands. State comes last, so that the geometry is given to a normal window before it is
    // maximised or minimised.
    SharedCode::RestoreWindowPosition(w, sectionSuffix, s);
    SharedCode::RestoreWindowSize(w, sectionSuffix, s);
    SharedCode::RestoreWindowState(w, sectionSuffix, s);
}

// Another program's windows cannot be found by title, moved or closed from here on every
// desktop (Wayland forbids it outright), and the outside engines of the other platform do
// not exist here: such a window is recorded as not open, and a restore leaves every other
// program's windows as they are.
void SaveExternalWindow(const QString& title, const QString& s, const QString& sectionSuffix) {
    SharedCode::SaveWindowIsOpen(false, title + sectionSuffix, s);
}

void RestoreExternalWindow(const QString& title, const QString& s, const QString& sectionSuffix) {
    // Only a section that already says True leaves a trace line; SaveExternalWindow writes False.
    if (SharedCode::WasWindowOpen(title + sectionSuffix, s)) TraceSkipped(title + sectionSuffix);
}

}  // namespace SaveAndRestoreAllWindows

namespace SysInfo {

void UpdateMonitorBounds() {
    QList<QRect> areas;
    for (QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    UpdateMonitorBounds(areas);
}

// Left and top are minimised separately, so the corner found may lie on no screen. Areas starting
// at (0, 40) and (-1920, 0) give left -28800 (-1920 * 15) and top 0.
void UpdateMonitorBounds(const QList<QRect>& workAreas) {
    gMinMonitorLeft = 100000;
    gMinMonitorTop = 100000;
    for (const QRect& area : workAreas) {
        gMinMonitorLeft = CommonWithVemb::MinOf(gMinMonitorLeft, SharedCode::PixelsToTwips(area.left()));
        gMinMonitorTop = CommonWithVemb::MinOf(gMinMonitorTop, SharedCode::PixelsToTwips(area.top()));
    }
}

// A QString carries its length, so text after a NUL is kept: "a", NUL, "b" becomes "ab".
QString RemoveNulls(const QString& text) {
    QString out = text;
    out.remove(QChar(u'\0'));
    return out;
}

}  // namespace SysInfo
