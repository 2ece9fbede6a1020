/*
 * Returns the installed Log window services, first requesting the window when none are set.
 */
#include "logdb/log_window_services.h"

#include "core/station_services.h"
#include "core/window_registry.h"

LogWindowServices& LoadedLogWindow() {
    if (!gLogWindowServices) WindowRegistry::Window(QStringLiteral("Log"));
    return Installed(gLogWindowServices);
}
