// Rulesmith: the editor of user-defined contest files.
#include <QApplication>
#include <QDir>

#include "contest-file-editor/rulesmith_window.h"
#include "platform/data_folder.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Rulesmith");
    Platform::EnsureDataFolder();
    // The optional file path may arrive in pieces when it holds blanks and was not quoted.
    const QString commandLine = app.arguments().mid(1).join(' ');
    Rulesmith window(commandLine);
    window.show();
    return app.exec();
}
