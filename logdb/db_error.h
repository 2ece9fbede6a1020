#pragma once
// Failures of the log database. The numbers are those the error log has always shown for
// database failures, so callers that test a number (a duplicate key on logging) keep working.

#include <QString>
#include <stdexcept>

namespace DBInterface {

namespace DbErrNumber {
inline constexpr int Failure = 3000;          // a statement that cannot run
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int ReadOnly = 3027;
inline constexpr int RecordDeleted = 3167;
inline constexpr int NotSupported = 3251;
inline constexpr int ItemNotFound = 3265;
}  // namespace DbErrNumber

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& description, int number = DbErrNumber::Failure)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int Number() const noexcept { return m_number; }
    const QString& Description() const noexcept { return m_description; }

private:
    int m_number;
    QString m_description;
};

}  // namespace DBInterface
