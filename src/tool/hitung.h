#pragma once

#include "json.h"

#include <QString>

/// @brief Everything the application computes for one sale in the draft format, as one object.
[[nodiscard]] Json hitungPenjualan(const Json &draft, const QString &company);
