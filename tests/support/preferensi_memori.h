/*
 * Keeps preferences in a hash, where the typed readers convert what was written and give nullopt
 * for a missing key or a value that does not convert.
 */
#pragma once

#include "app_settings.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

/// @brief Preferences held in memory; every event (write or notification) goes to one shared log.
class PreferensiMemori final : public PenyimpanPreferensi
{
public:
    QHash<QString, QVariant> isi;
    // Borrowed, not owned: the list must outlive this object's writes. While it is null, writes
    // still store but leave no trace.
    QStringList *log = nullptr;

    std::optional<qint64> bacaInt(const QString &k) override
    {
        bool ok = false;
        const qint64 n = isi.value(k).toLongLong(&ok);
        return isi.contains(k) && ok ? std::optional(n) : std::nullopt;
    }
    std::optional<double> bacaDouble(const QString &k) override
    {
        bool ok = false;
        const double d = isi.value(k).toDouble(&ok);
        return isi.contains(k) && ok ? std::optional(d) : std::nullopt;
    }
    QCoro::Task<> tulis(QString k, QVariant v) override
    {
        isi.insert(k, v);
        if (log)
            log->append(QStringLiteral("tulis ") + k + u'=' + v.toString());
        co_return;
    }
};
