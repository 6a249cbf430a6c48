#pragma once

#include "errors.h"
#include "session.h"

#include <QByteArray>
#include <QList>

#include <QCoroTask>

#include <optional>

/// @brief What a login gives: the session, and whether it could be remembered for the next start.
struct HasilLogin
{
    UserSession session;
    /// False when the credential store refused it: the session then lives for this run only.
    bool diingat = true;
};

/// @brief Signs in to Nexora, remembers the session across restarts and forgets it on logout.
class AuthService
{
public:
    /// The headers of every Nexora request, in order; token and company only when given.
    [[nodiscard]] static QList<std::pair<QByteArray, QByteArray>> headers(const QString &token = {},
                                                                          const QString &company = {});

    /// Throws AuthException with the message to show on every expected failure.
    [[nodiscard]] QCoro::Task<HasilLogin> login(const QString &company, const QString &username,
                                                const QString &password) const;
    /// The remembered session, or none; never fails.
    [[nodiscard]] QCoro::Task<std::optional<UserSession>> loadSession() const;
    [[nodiscard]] QCoro::Task<> logout() const;

    /// Name of the stored session in the credential store.
    static inline const QString namaSesi = QStringLiteral("session");
};

/// Whether an employee position is a cashier's: it contains "kasir" in any letter case.
[[nodiscard]] bool isKasir(const std::optional<QString> &jabatan);
