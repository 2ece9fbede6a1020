#include "core/window_registry.h"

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

}  // namespace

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
