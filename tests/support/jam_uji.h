#pragma once

#include "jam.h"

#include <QList>

/// A clock the test moves by hand and a pause that returns at once, recording what was asked.
struct JamUji
{
    qint64 sekarang = 0;
    QDateTime kini = QDateTime(QDate(2026, 1, 10), QTime(12, 0));
    QList<qint64> tidur;

    Jam jam()
    {
        Jam j;
        j.sekarangMs = [this] { return sekarang; };
        j.kini = [this] { return kini; };
        j.tidur = [this](std::chrono::milliseconds d) -> QCoro::Task<> {
            tidur.append(d.count());
            co_return;
        };
        return j;
    }
};
