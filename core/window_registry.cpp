#include "core/window_registry.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QDialog>
#include <QPointer>
#include <utility>
#include <QWidget>

#include "core/window_persistence.h"

namespace WindowRegistry {
namespace {

QHash<QString, Opener>& Openers() {
    static QHash<QString, Opener> openers;
    return openers;
}

QList<QPointer<QWidget>>& Opened() {
    static QList<QPointer<QWidget>> opened;
    return opened;
}

QPointer<QWidget>& OwnerSlot() {
    static QPointer<QWidget> owner;
    return owner;
}

// The widgets that became top-level windows since the watch began: every widget is made (a
// Create event), moved (a ParentChange event) and, once the toolkit no longer counts it, left
// (a Destroy event) in view of the application's event filter. Those no longer windows leave
// the list at the next look.
class WindowWatch : public QObject {
public:
    static WindowWatch& Instance() {
        static WindowWatch watch;
        return watch;
    }

    QList<QWidget*> Windows() {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app) return {};
        if (m_app != app) {
            // Windows made before the watch (or under an earlier application) are taken as
            // they stand.
            m_windows.clear();
            app->installEventFilter(this);
            m_app = app;
            for (QWidget* w : QApplication::topLevelWidgets()) m_windows.append(w);
        }
        Compact();
        QList<QWidget*> windows;
        windows.reserve(m_windows.size());
        for (const QPointer<QWidget>& w : std::as_const(m_windows)) windows.append(w.data());
        return windows;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Create || type == QEvent::ParentChange) && object->isWidgetType()) {
            auto* w = static_cast<QWidget*>(object);
            // A widget is made once; one that changes parent may have been a window before.
            if (w->isWindow() && (type == QEvent::Create || !m_windows.contains(w))) m_windows.append(w);
            // Widgets made without a parent and put into a layout come and go in numbers.
            if (m_windows.size() > 2 * m_compacted + 64) Compact();
        } else if (type == QEvent::Destroy && object->isWidgetType()) {
            m_windows.removeIf([object](const QPointer<QWidget>& w) { return w == object; });
        }
        return false;
    }

private:
    void Compact() {
        m_windows.removeIf([](const QPointer<QWidget>& w) {
            return !w || !w->isWindow() || w->windowType() == Qt::Desktop;
        });
        m_compacted = m_windows.size();
    }

    QPointer<QApplication> m_app;
    QList<QPointer<QWidget>> m_windows;
    qsizetype m_compacted = 0;
};

}  // namespace

QList<QWidget*> LoadedWindows() { return WindowWatch::Instance().Windows(); }

void Register(const QString& name, Opener open) { Openers().insert(name, std::move(open)); }

bool IsRegistered(const QString& name) { return Openers().contains(name); }

void Clear() { Openers().clear(); }

QWidget* Window(const QString& name) {
    if (QWidget* loaded = SharedCode::FindLoadedForm(name, QString())) return loaded;
    const auto it = Openers().constFind(name);
    if (it == Openers().constEnd() || !*it) return nullptr;
    QWidget* w = (*it)();
    if (w && !Opened().contains(w)) Opened().append(w);
    return w;
}

void UnloadAll() {
    const QList<QPointer<QWidget>> opened = std::exchange(Opened(), {});
    for (const QPointer<QWidget>& w : opened) delete w.data();
}

bool Show(const QString& name) {
    QWidget* w = Window(name);
    if (!w) return false;
    w->showNormal();
    return true;
}

bool Exec(const QString& name, QWidget* parent) {
    auto* dialog = qobject_cast<QDialog*>(Window(name));
    if (!dialog) return false;
    // Modal over the window it was asked from, as a dialog made with that parent would be.
    dialog->setParent(parent, dialog->windowFlags());
    QPointer<QDialog> shown(dialog);
    dialog->exec();
    delete shown.data();
    return true;
}

QWidget* Owner() { return OwnerSlot().data(); }

void SetOwner(QWidget* owner) { OwnerSlot() = owner; }

}  // namespace WindowRegistry
