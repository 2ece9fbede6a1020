#pragma once
// The exceptions of the code base. Every failure carries an error number and a description,
// the pair that the error log and the status line report ("13 - Type mismatch").
// Numbers below 1000 follow the classic run-time error numbers, so logs read the same
// whatever part of the program failed.

#include <QString>
#include <exception>
#include <string>

namespace ErrNumber {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int InternalError = 51;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int FileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int Database = 3000;  // failures reported by the log database
inline constexpr int AddressNotValid = 10014;  // the network layer's "bad address"
}  // namespace ErrNumber

class TovoError : public std::exception {
public:
    TovoError(int number, QString description);

    int Number() const noexcept { return m_number; }
    const QString& Description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

// The classic errors; the description defaults to the classic text and may be given
// in full when the failure has more to say.
class InvalidCallError : public TovoError {
public:
    explicit InvalidCallError(const QString& description = QStringLiteral("Invalid procedure call or argument"))
        : TovoError(ErrNumber::InvalidCall, description) {}
};

class OverflowError : public TovoError {
public:
    explicit OverflowError(const QString& description = QStringLiteral("Overflow"))
        : TovoError(ErrNumber::Overflow, description) {}
};

class SubscriptOutOfRangeError : public TovoError {
public:
    explicit SubscriptOutOfRangeError(const QString& description = QStringLiteral("Subscript out of range"))
        : TovoError(ErrNumber::SubscriptOutOfRange, description) {}
};

class DivisionByZeroError : public TovoError {
public:
    explicit DivisionByZeroError(const QString& description = QStringLiteral("Division by zero"))
        : TovoError(ErrNumber::DivisionByZero, description) {}
};

class TypeMismatchError : public TovoError {
public:
    explicit TypeMismatchError(const QString& description = QStringLiteral("Type mismatch"))
        : TovoError(ErrNumber::TypeMismatch, description) {}
};

class ObjectNotSetError : public TovoError {
public:
    explicit ObjectNotSetError(
        const QString& description = QStringLiteral("Object variable or With block variable not set"))
        : TovoError(ErrNumber::ObjectNotSet, description) {}
};

// File and folder failures: File not found (53), Permission denied (70),
// Path/File access error (75), Path not found (76), ...
class FileError : public TovoError {
public:
    FileError(int number, const QString& description) : TovoError(number, description) {}
    static FileError NotFound(const QString& path);
    static FileError PathNotFound(const QString& path);
    static FileError Access(const QString& path);
};

// Failures of the log database; the number is the database layer's own.
class DatabaseError : public TovoError {
public:
    explicit DatabaseError(const QString& description, int number = ErrNumber::Database)
        : TovoError(number, description) {}
};

// Number and description of a caught exception.
struct ErrorInfo {
    int number = 0;
    QString description;
};

// Any exception, ours or the library's, as number and description; an empty pointer
// gives number 0 and an empty description.
ErrorInfo DescribeError(std::exception_ptr error);
