/*
 * Builds the exceptions that carry a number and a text, and maps a caught exception back to that
 * pair. Library exceptions are given the number of the nearest classic error.
 */
#include "core/errors.h"

#include <new>
#include <stdexcept>

// The parameter has been moved from by the time m_what is built, so that reads the member. This
// relies on m_description being declared before m_what.
TovoError::TovoError(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toStdString()) {}

FileError FileError::NotFound(const QString& path) {
    return FileError(ErrNumber::FileNotFound, QStringLiteral("File not found: ") + path);
}

FileError FileError::PathNotFound(const QString& path) {
    return FileError(ErrNumber::PathNotFound, QStringLiteral("Path not found: ") + path);
}

FileError FileError::Access(const QString& path) {
    return FileError(ErrNumber::FileAccess, QStringLiteral("Path/File access error: ") + path);
}

namespace {
QString WhatOr(const std::exception& e, const char* fallback) {
    const QString what = QString::fromLocal8Bit(e.what());
    return what.isEmpty() ? QString::fromLatin1(fallback) : what;
}
}  // namespace

ErrorInfo DescribeError(std::exception_ptr error) {
    // Rethrowing an empty pointer is undefined, so it is answered first.
    if (!error) return {};
    try {
        // Rethrowing lets the handlers sort the error by type. Their order matters: std::exception
        // is a base of the types above it and would take them if it came first.
        std::rethrow_exception(error);
    } catch (const TovoError& e) {
        return {e.Number(), e.Description()};
    } catch (const std::bad_alloc&) {
        return {ErrNumber::OutOfMemory, QStringLiteral("Out of memory")};
    } catch (const std::out_of_range& e) {
        return {ErrNumber::SubscriptOutOfRange, WhatOr(e, "Subscript out of range")};
    } catch (const std::overflow_error& e) {
        return {ErrNumber::Overflow, WhatOr(e, "Overflow")};
    } catch (const std::invalid_argument& e) {
        return {ErrNumber::InvalidCall, WhatOr(e, "Invalid procedure call or argument")};
    } catch (const std::exception& e) {
        return {ErrNumber::InternalError, WhatOr(e, "Internal error")};
    } catch (...) {
        return {ErrNumber::InternalError, QStringLiteral("Internal error")};
    }
}
