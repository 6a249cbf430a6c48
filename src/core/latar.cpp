#include "latar.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace latar {

void rendahkan()
{
    thread_local bool sudah = false;
    if (sudah)
        return;
    sudah = true;
#ifdef Q_OS_LINUX
    // Qt's thread priorities do nothing under Linux's default scheduler; a thread's nice value does.
    setpriority(PRIO_PROCESS, pid_t(gettid()), 5);
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}

} // namespace latar
