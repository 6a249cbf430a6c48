#pragma once

#include <QString>

#include <exception>

/// @brief A failure that a user sees: one Indonesian message, which is also its text form.
class PesanException : public std::exception
{
public:
    explicit PesanException(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    [[nodiscard]] const QString &message() const noexcept { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

/// What a user reads of the failure `e`: a PesanException's Indonesian message, else `lain`
/// (a library's own text is English and tells a cashier nothing).
[[nodiscard]] inline QString pesanGalat(const std::exception_ptr &e, const QString &lain)
{
    try {
        std::rethrow_exception(e);
    } catch (const PesanException &p) {
        return p.message();
    } catch (...) {
        return lain;
    }
}

/// @brief The failure of a Nexora call.
class ApiException : public PesanException
{
public:
    using PesanException::PesanException;
};

/// @brief Nexora no longer accepts the session's token (HTTP 401): the user must sign in again.
class SesiDitolakException : public ApiException
{
public:
    using ApiException::ApiException;
};

/// @brief The failure of a login.
class AuthException : public PesanException
{
public:
    using PesanException::PesanException;
};

/// @brief The failure of an update step.
class UpdateException : public PesanException
{
public:
    using PesanException::PesanException;
};
