#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include "core/globals.h"
#include "platform/data_folder.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(CommonWithVemb::kProgramTitle);
    Platform::EnsureDataFolder();
    QDir::setCurrent(Platform::DataFolder());
    QMainWindow window;
    window.setWindowTitle(CommonWithVemb::kProgramTitle);
    window.show();
    return app.exec();
}
