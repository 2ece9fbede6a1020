#pragma once
// One contact (QSO) while the program works with it.

#include <QObject>
#include <QString>

class Contact : public QObject {
    Q_OBJECT
public:
    explicit Contact(QObject* parent = nullptr) : QObject(parent) {}

    const QString& CallSign() const { return m_callSign; }
    // Setting the call it already holds does nothing at all.
    void SetCallSign(const QString& call) {
        if (call == m_callSign) return;
        const QString old = m_callSign;
        m_callSign = call;
        emit CallsignChanged(old, call);
    }
    // Re-announces a call change, e.g. so an entry window re-evaluates it under new rules.
    void CallChanged(const QString& oldCall, const QString& newCall) { emit CallsignChanged(oldCall, newCall); }

signals:
    void CallsignChanged(const QString& oldCall, const QString& newCall);

private:
    QString m_callSign;
};
