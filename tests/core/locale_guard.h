#pragma once
// Pins the user's locale for one test and restores it afterwards.

#include <QLocale>

namespace TestSupport {

class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_old); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    QLocale m_old;
};

inline QLocale UsEnglish() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale German() { return QLocale(QLocale::German, QLocale::Germany); }

}  // namespace TestSupport
