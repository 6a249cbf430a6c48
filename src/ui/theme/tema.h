#pragma once

#include "tok.h"

#include <QObject>
#include <QVariantAnimation>
#include <QQmlEngine>
#include <QQmlPropertyMap>

#include <optional>

class AppSettings;

/// @brief Whether the desktop asks for dark windows.
namespace skemaSistem {
[[nodiscard]] bool gelap();
}

/// @brief The theme the views draw with now: built from the settings, animated between changes.
///
/// In the splash phase it is always dark at the platform's text size; in the application phase
/// it follows the settings' mode, accent, font and text scale.
class TemaAktif : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Tema)
    QML_SINGLETON
    Q_PROPERTY(Tok tok READ tok NOTIFY tokChanged)
    Q_PROPERTY(bool gelap READ gelap NOTIFY temaChanged)
    Q_PROPERTY(QString keluarga READ keluarga NOTIFY temaChanged)
    Q_PROPERTY(double skala READ skala NOTIFY temaChanged)
    Q_PROPERTY(QQmlPropertyMap *teks READ teks CONSTANT)
    Q_PROPERTY(bool aplikasi READ aplikasi NOTIFY temaChanged)
    Q_PROPERTY(QColor aksen READ aksen NOTIFY temaChanged)

public:
    explicit TemaAktif(AppSettings *settings, QObject *parent = nullptr);

    [[nodiscard]] Tok tok() const { return m_tok; }
    [[nodiscard]] const TemaData &tujuan() const { return m_tujuan; }
    [[nodiscard]] bool gelap() const { return m_tujuan.gelap; }
    /// The family every text is drawn in; the application's font when the setting names none.
    [[nodiscard]] QString keluarga() const;
    [[nodiscard]] double skala() const;
    /// The text styles by name (QFont values), at the current text scale: every text of the views
    /// takes one. One object whose values change with the theme: a view reads one font from it
    /// without the whole set being made and converted again for every text it creates.
    [[nodiscard]] QQmlPropertyMap *teks() const { return m_teks; }
    /// Style `nama` drawn in another family (the font list shows each font in itself); an empty
    /// family is the application's font.
    Q_INVOKABLE [[nodiscard]] QFont teksDalam(const QString &nama, const QString &keluarga) const;
    /// The line height in pixels of the text style drawn with `font`, or 0 for a style that keeps
    /// the font's own (and for a font no style gives); the style's Label applies it.
    Q_INVOKABLE [[nodiscard]] double tinggiBaris(const QFont &font) const;
    /// For the colours the views draw that are not tokens (the accent swatches): a line or mark
    /// in `garis` where it stands out 3 : 1 from `latar`, else the text colour; text that reads on `latar`.
    Q_INVOKABLE [[nodiscard]] QColor garisDi(const QColor &garis, const QColor &latar) const
    {
        return warna::garisDi(garis, latar, m_tok.text);
    }
    Q_INVOKABLE [[nodiscard]] QColor teksDiAtas(const QColor &latar) const { return warna::teksDiAtas(latar); }
    [[nodiscard]] bool aplikasi() const { return m_aplikasi; }
    [[nodiscard]] QColor aksen() const;
    [[nodiscard]] int durasiMs() const { return m_aplikasi ? 250 : 200; }

    /// Leaves the splash phase; there is no way back.
    void keAplikasi();
    /// Re-reads the desktop's choice of light or dark (tests and the platform's change event).
    void segarkanSistem();

    static void pasang(TemaAktif *tema);
    static TemaAktif *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
    void tokChanged();
    void temaChanged();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void bangun(bool animasi);

    AppSettings *m_settings;
    bool m_aplikasi = false;
    bool m_sistemGelap = false;
    TemaData m_tujuan;
    QQmlPropertyMap *m_teks;
    Tok m_tok;
    Tok m_dari;
    QVariantAnimation m_animasi;
};
