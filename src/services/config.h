#pragma once

#include <QString>
#include <QUrl>

/// @brief The addresses this build talks to: compiled-in defaults, replaced from the command line.
namespace config {

[[nodiscard]] QUrl apiUrl();
[[nodiscard]] QString webOrigin();
[[nodiscard]] QUrl updateUrl();
[[nodiscard]] QString companySite();

/// Each setter refuses an address that would send secrets in the clear (plain HTTP to anything
/// but a loopback host) and returns false, keeping the previous value.
bool setApiUrl(const QUrl &url);
bool setWebOrigin(const QString &origin);
bool setUpdateUrl(const QUrl &url);

} // namespace config
