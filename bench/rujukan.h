#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The V8 peers (node), the engine of the web application a user would otherwise use.
namespace rujukan {

/// $PEERS_DIR, or ../shared/peers (from a checkout beside the team's shared folder; elsewhere set
/// PEERS_DIR, or the reference is reported as not measured).
inline QString folderPeers()
{
    return qEnvironmentVariable("PEERS_DIR", QStringLiteral("../shared/peers"));
}

/// Runs a peer and gives what it printed; `satuInti` runs it on processor 1 alone (taskset -c 1),
/// as ours is measured there.
inline QString node(const QStringList &args, bool satuInti = false)
{
    QProcess p;
    if (satuInti)
        p.start(QStringLiteral("taskset"),
                QStringList{QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("node")} + args);
    else
        p.start(QStringLiteral("node"), args);
    if (!p.waitForFinished(600000))
        return QStringLiteral("(node tidak selesai)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

/// The first group of `pola` in `teks` as a number; -1 when it is not there.
inline double angka(const QString &teks, const QString &pola)
{
    const auto m = QRegularExpression(pola).match(teks);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

/// The best time v8-list.js printed.
inline double terbaikV8(const QString &teks)
{
    return angka(teks, QStringLiteral(R"(best of \d+: ([\d.]+) ms)"));
}

} // namespace rujukan
