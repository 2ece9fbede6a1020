// Build step: writes the shipped partial-call file from a call list (one call a line).
//   tovo_partial_call_writer <call list> <partial-call file>

#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "logdb/partial_call_layout.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s <call list> <partial-call file>\n", argv[0]);
        return 2;
    }
    QString error;
    if (!PartialCallLayout::WriteFromCallList(args[1], args[2], &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
