#pragma once

#include <QFile>
#include <QString>

#include <sched.h>

#include <cstdio>

// A judged figure: one line that scripts/bench gathers into its summary table, so a miss cannot
// scroll by unseen. A benchmark returns hasil::kode() so that any miss also fails its exit status.
namespace hasil {

inline bool &adaMeleset()
{
    static bool meleset = false;
    return meleset;
}

/// Prints `@hasil|measure|ours|reference|target|tercapai or meleset` and remembers a miss.
inline void catat(const QString &ukuran, const QString &kita, const QString &rujukan, const QString &target,
                  bool tercapai)
{
    if (!tercapai)
        adaMeleset() = true;
    std::printf("@hasil|%s|%s|%s|%s|%s\n", qPrintable(ukuran), qPrintable(kita),
                qPrintable(rujukan.isEmpty() ? QStringLiteral("-") : rujukan), qPrintable(target),
                tercapai ? "tercapai" : "meleset");
    std::fflush(stdout);
}

/// Milliseconds as the table shows them.
// A reference that could not be run reports -1: said so, not printed as a time.
inline QString ms(double v)
{
    if (v < 0)
        return QStringLiteral("tidak terukur");
    return QString::number(v, 'f', v < 10 ? 2 : 1) + QStringLiteral(" ms");
}

inline QString mib(double v)
{
    return QString::number(v, 'f', 0) + QStringLiteral(" MiB");
}

inline QString kali(double v)
{
    if (v < 0)
        return QStringLiteral("-");
    return QString::number(v, 'f', 2) + QStringLiteral("x");
}

/// Runs `kerja` with the calling thread, and every thread it starts, on processor 1 alone, as
/// `taskset -c 1` runs the reference: the figure then does not depend on the other cores.
template<typename F>
auto diSatuInti(F &&kerja)
{
    cpu_set_t semula, satu;
    sched_getaffinity(0, sizeof semula, &semula);
    CPU_ZERO(&satu);
    CPU_SET(1, &satu);
    sched_setaffinity(0, sizeof satu, &satu);
    struct Pulihkan
    {
        cpu_set_t mask;
        ~Pulihkan() { sched_setaffinity(0, sizeof mask, &mask); }
    } pulihkan{semula};
    return kerja();
}

/// Resident memory of this process now, and the most it held since the last `mulaiPuncak()`.
inline double rssMiB(const char *medan = "VmRSS:")
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &baris : f.readAll().split('\n'))
        if (baris.startsWith(medan))
            return baris.mid(qsizetype(qstrlen(medan))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

inline double puncakMiB()
{
    return rssMiB("VmHWM:");
}

/// Starts the peak over again from the current resident memory (Linux 4.0 and later).
inline bool mulaiPuncak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

inline QString beban()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QString();
}

/// The exit status: 0 when every judged figure met its target.
inline int kode()
{
    return adaMeleset() ? 2 : 0;
}

} // namespace hasil
