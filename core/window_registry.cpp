#include "core/window_registry.h"

#include <QHash>
#include <QWidget>

#include "core/window_persistence.h"

namespace WindowRegistry {
namespace {

QHash<QString, Opener>& Openers() {
    static QHash<QString, Opener> openers;
    return openers;
}

}  // namespace

void Register(const QString& name, Opener open) { Openers().insert(name, std::move(open)); }

bool IsRegistered(const QString& name) { return Openers().contains(name); }

void Clear() { Openers().clear(); }

QWidget* Window(const QString& name) {
    if (QWidget* loaded = SharedCode::FindLoadedForm(name, QString())) return loaded;
    const auto it = Openers().constFind(name);
    if (it == Openers().constEnd() || !*it) return nullptr;
    return (*it)();
}

bool Show(const QString& name) {
    QWidget* w = Window(name);
    if (!w) return false;
    w->showNormal();
    return true;
}

}  // namespace WindowRegistry
