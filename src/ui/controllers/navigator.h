#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <vector>

template<typename T>
class QPromise;

/// @brief The controller of one screen as the navigator holds it: created in C++ with typed
/// arguments, handed to its page as the page's `ctrl`, closed with a result.
class Layar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Layar dibuat oleh controller")

public:
    using QObject::QObject;

    /// Asks the navigator to close this screen; whoever opened it receives `hasil`.
    Q_INVOKABLE void tutup(const QVariant &hasil = {});

    /// Runs once when the screen leaves the stack by any way (back, replace, window closing),
    /// before it is destroyed. Work that must outlive the screen is started here.
    virtual void ditutup() { }

    /// Whether the window may close now without losing work: a screen holding unsaved work
    /// saves it first and answers false when that fails.
    virtual QCoro::Task<bool> amanDitutup();
};

/// @brief The one owner of navigation: a stack of screens, each a page with its controller.
/// Controllers open screens on top and await their result; one StackView shows the stack.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int kedalaman READ kedalaman NOTIFY kedalamanChanged)
    Q_PROPERTY(Layar *atas READ atas NOTIFY kedalamanChanged)
    /// The window may close: every screen said so, or the user chose to close anyway.
    Q_PROPERTY(bool bolehKeluar READ bolehKeluar NOTIFY bolehKeluarChanged)

public:
    // No default argument: a default-constructible singleton would be built anew by QML instead
    // of being taken from create().
    explicit Navigator(QObject *parent);
    ~Navigator() override;

    /// The process-wide navigator (created on first use); tests may put their own in place.
    static Navigator *instance();
    static void pasang(Navigator *n);
    static Navigator *create(QQmlEngine *, QJSEngine *);

    /// The page of a screen by its QML file name in the module, e.g. "HomeScreen".
    [[nodiscard]] static QUrl halaman(const QString &nama);

    /// Opens a screen on top (taking ownership of `c`); ends with the result it closed with,
    /// or an empty value when it was removed without one (replaced, window closing).
    QCoro::Task<QVariant> buka(const QUrl &halaman, Layar *c);
    /// Replaces the whole stack by one screen (login ↔ home); the screens below are closed.
    void ganti(const QUrl &halaman, Layar *c);
    /// Closes `c` and every screen above it; `c` hands back `hasil`.
    void tutup(Layar *c, const QVariant &hasil = {});
    /// Closes every screen, top first: the window is going away.
    void tutupSemua();

    [[nodiscard]] int kedalaman() const { return int(m_tumpukan.size()); }
    [[nodiscard]] Layar *atas() const;
    [[nodiscard]] Layar *di(int i) const;
    [[nodiscard]] QUrl halamanDi(int i) const;

    [[nodiscard]] bool bolehKeluar() const { return m_bolehKeluar; }
    /// The window is asked to close: the screens save what they hold; then bolehKeluar turns
    /// true, or `tanyaKeluar` asks the user first. A save that takes longer than `batas` counts
    /// as failed, so a stuck disk never keeps the window open without a word.
    Q_INVOKABLE void mintaKeluar();
    QCoro::Task<> _mintaKeluar(std::chrono::milliseconds batas = std::chrono::seconds(4));
    /// The user's answer to tanyaKeluar: close anyway, or keep the window open.
    Q_INVOKABLE void jawabKeluar(bool tutup);

    /// The view asks for what it must show when it is (re)built: one entry per screen.
    Q_INVOKABLE [[nodiscard]] QVariantList isi() const;

Q_SIGNALS:
    void kedalamanChanged();
    /// A page to push on the StackView with its controller.
    void didorong(const QUrl &halaman, Layar *ctrl);
    /// The StackView shows only this page now.
    void diganti(const QUrl &halaman, Layar *ctrl);
    /// Pop the StackView down to `jumlah` pages.
    void dikeluarkan(int jumlah);
    void bolehKeluarChanged();
    /// Some work could not be saved: the view asks whether to close anyway.
    void tanyaKeluar();

private:
    struct Entri
    {
        QUrl halaman;
        Layar *ctrl = nullptr;
        std::shared_ptr<QPromise<QVariant>> janji;
    };
    void _lepas(Entri &e, const QVariant &hasil);

    std::vector<Entri> m_tumpukan;
    bool m_bolehKeluar = false;
    bool m_memintaKeluar = false;
};
