#pragma once

#include "json.h"

#include <QMetaType>
#include <QString>

/// @brief The signed-in user that every screen after the login carries.
struct UserSession
{
    QString token;
    QString username;
    QString namaKaryawan;
    QString idKaryawan;
    QString company;
    QString perusahaan;
    QString role;

    [[nodiscard]] QString displayName() const { return namaKaryawan.isEmpty() ? username : namaKaryawan; }

    /// From the login answer and the company code the user typed.
    [[nodiscard]] static UserSession fromLogin(const Json &jawaban, const QString &company);
    /// From the stored form; throws Json::type_error when a present value is not a string.
    [[nodiscard]] static UserSession fromJson(const Json &j);
    [[nodiscard]] Json toJson() const;

    bool operator==(const UserSession &) const = default;
};
Q_DECLARE_METATYPE(UserSession)
