// The headers nearly every source file of the tree reads, compiled once. Kept to what the code
// really includes most: a module umbrella here would make every compile load hundreds of
// megabytes it never uses.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QVariant>
#include <QList>
#include <QHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTimer>
#include <QCoreApplication>
#include <QApplication>
#include <QWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QSqlQuery>
#include <QSqlError>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
