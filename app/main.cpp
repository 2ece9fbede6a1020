#include <QApplication>

#include "core/globals.h"
#include "core/program_startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(CommonWithVemb::kProgramTitle);
    if (!SharedCode::Main()) {
        SharedCode::EndProgram();
        return 1;
    }
    const int result = app.exec();
    SharedCode::EndProgram();
    return result;
}
