/*
 * Keeps the stack of open screens and tells the view about each change through signals. Opening
 * pushes an entry whose promise the opener awaits; closing takes entries off, signals the view,
 * then releases them top first, which finishes those promises. Entries change before signals go
 * out, so handlers already see the new stack. Closing the window is a separate path that asks
 * every screen whether its work is saved.
 */
#include "navigator.h"

#include <QFuture>
#include <QPromise>
#include <QTimer>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

// Returns a reference to the static pointer, so callers can both read and replace the installed
// navigator.
Navigator *&dipasang()
{
    static Navigator *n = nullptr;
    return n;
}

} // namespace

void Layar::tutup(const QVariant &hasil)
{
    Navigator::instance()->tutup(this, hasil);
}

QCoro::Task<bool> Layar::amanDitutup()
{
    co_return true;
}

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

// Closing the screens finishes their promises, so openers are not left waiting. The shared pointer
// is cleared only if it names this object, as another navigator may have been installed since.
Navigator::~Navigator()
{
    tutupSemua();
    if (dipasang() == this)
        dipasang() = nullptr;
}

Navigator *Navigator::instance()
{
    if (!dipasang())
        dipasang() = new Navigator(nullptr);
    return dipasang();
}

void Navigator::pasang(Navigator *n)
{
    dipasang() = n;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    auto *n = instance();
    // Without this the QML engine could take ownership and delete an object that C++ still uses.
    QQmlEngine::setObjectOwnership(n, QQmlEngine::CppOwnership);
    return n;
}

QUrl Navigator::halaman(const QString &nama)
{
    return QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/"_s + nama + u".qml"_s);
}

Layar *Navigator::atas() const
{
    return m_tumpukan.empty() ? nullptr : m_tumpukan.back().ctrl;
}

Layar *Navigator::di(int i) const
{
    return i >= 0 && i < kedalaman() ? m_tumpukan[size_t(i)].ctrl : nullptr;
}

QUrl Navigator::halamanDi(int i) const
{
    return i >= 0 && i < kedalaman() ? m_tumpukan[size_t(i)].halaman : QUrl();
}

void Navigator::mintaKeluar()
{
    _mintaKeluar();
}

QCoro::Task<> Navigator::_mintaKeluar(std::chrono::milliseconds batas)
{
    // Does nothing once closing is allowed or while an earlier request is still collecting
    // answers.
    if (m_bolehKeluar || m_memintaKeluar)
        co_return;
    m_memintaKeluar = true;
    QPointer<Navigator> self(this);
    auto janji = std::make_shared<QPromise<bool>>();
    janji->start();
    QFuture<bool> f = janji->future();
    // The timer and the coroutine below race to finish the promise, and each checks whether the
    // other was first. With a limit of 4 s, a save that takes 5 s counts as false and its late
    // answer is ignored.
    QTimer::singleShot(batas, this, [janji] {
        if (!janji->future().isFinished()) {
            janji->addResult(false);
            janji->finish();
        }
    });
    // Guarded pointers are copied, top screen first, because screens can close and be destroyed
    // while others are still saving.
    std::vector<QPointer<Layar>> layar;
    for (auto k = m_tumpukan.rbegin(); k != m_tumpukan.rend(); ++k)
        layar.emplace_back(k->ctrl);
    [](std::vector<QPointer<Layar>> layar, std::shared_ptr<QPromise<bool>> janji) -> QCoro::Task<> {
        bool aman = true;
        for (const QPointer<Layar> &l : layar) {
            if (!l)
                continue;
            auto t = l->amanDitutup();
            // The await stands left of &&, so every remaining screen is still asked to save after
            // one has answered false.
            aman = co_await std::move(t) && aman;
        }
        if (!janji->future().isFinished()) {
            janji->addResult(aman);
            janji->finish();
        }
    }(std::move(layar), janji);
    const bool aman = co_await f;
    if (!self)
        co_return;
    m_memintaKeluar = false;
    if (aman)
        jawabKeluar(true);
    else
        Q_EMIT tanyaKeluar();
}

void Navigator::jawabKeluar(bool tutup)
{
    if (!tutup || m_bolehKeluar)
        return;
    m_bolehKeluar = true;
    Q_EMIT bolehKeluarChanged();
}

QVariantList Navigator::isi() const
{
    QVariantList l;
    for (const auto &e : m_tumpukan)
        l.append(QVariantMap{{u"halaman"_s, e.halaman}, {u"ctrl"_s, QVariant::fromValue(e.ctrl)}});
    return l;
}

// Takes ownership of c, which must not be null. The push and signals happen before the first
// suspension, so a caller that drops the task still opens the screen. The wait ends when _lepas()
// finishes the promise.
QCoro::Task<QVariant> Navigator::buka(const QUrl &halaman, Layar *c)
{
    auto janji = std::make_shared<QPromise<QVariant>>();
    janji->start();
    QFuture<QVariant> f = janji->future();
    c->setParent(this);
    QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
    m_tumpukan.push_back({halaman, c, janji});
    Q_EMIT kedalamanChanged();
    Q_EMIT didorong(halaman, c);
    QVariant hasil = co_await std::move(f);
    co_return hasil;
}

void Navigator::ganti(const QUrl &halaman, Layar *c)
{
    std::vector<Entri> lama;
    lama.swap(m_tumpukan);
    c->setParent(this);
    QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
    // No promise is stored, since nobody waits for a screen put in place this way; _lepas() allows
    // for that.
    m_tumpukan.push_back({halaman, c, nullptr});
    Q_EMIT kedalamanChanged();
    Q_EMIT diganti(halaman, c);
    for (auto it = lama.rbegin(); it != lama.rend(); ++it)
        _lepas(*it, {});
}

// For a stack A, B, C, closing B gives sisa = 1 and moves out B and C. C is released first with an
// empty value, then B, the last in reverse order, with hasil. A screen no longer on the stack is
// ignored, so closing twice is harmless.
void Navigator::tutup(Layar *c, const QVariant &hasil)
{
    auto it = std::find_if(m_tumpukan.begin(), m_tumpukan.end(), [c](const Entri &e) { return e.ctrl == c; });
    if (it == m_tumpukan.end())
        return;
    const auto sisa = int(it - m_tumpukan.begin());
    std::vector<Entri> keluar(std::make_move_iterator(it), std::make_move_iterator(m_tumpukan.end()));
    m_tumpukan.erase(it, m_tumpukan.end());
    Q_EMIT kedalamanChanged();
    Q_EMIT dikeluarkan(sisa);
    for (auto k = keluar.rbegin(); k != keluar.rend(); ++k)
        _lepas(*k, k == keluar.rend() - 1 ? hasil : QVariant());
}

void Navigator::tutupSemua()
{
    if (m_tumpukan.empty())
        return;
    std::vector<Entri> keluar;
    keluar.swap(m_tumpukan);
    Q_EMIT kedalamanChanged();
    Q_EMIT dikeluarkan(0);
    for (auto k = keluar.rbegin(); k != keluar.rend(); ++k)
        _lepas(*k, {});
}

// Calls ditutup() while the controller is still whole, then schedules its deletion, and only then
// hands the result to the opener. The controller is the timer's context, so if it is destroyed
// earlier the timer does nothing.
void Navigator::_lepas(Entri &e, const QVariant &hasil)
{
    e.ctrl->ditutup();
    // The page still shows its controller during the pop transition.
    QTimer::singleShot(500, e.ctrl, &QObject::deleteLater);
    if (e.janji) {
        e.janji->addResult(hasil);
        e.janji->finish();
    }
}
