#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// @brief The sales-count prompt: were there sales today, and how many (1 to 50).
class PromptController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString teks READ teks WRITE setTeks NOTIFY teksChanged)
    Q_PROPERTY(bool dijawab READ dijawab NOTIFY dijawabChanged)
    Q_PROPERTY(QString galat READ galat NOTIFY galatChanged)
    Q_PROPERTY(bool bisaKurang READ bisaKurang NOTIFY teksChanged)
    Q_PROPERTY(bool bisaTambah READ bisaTambah NOTIFY teksChanged)
    Q_PROPERTY(QString tanggal READ tanggal CONSTANT)

public:
    static constexpr int maksimal = 50;

    explicit PromptController(QObject *parent = nullptr);

    [[nodiscard]] QString teks() const { return m_teks; }
    /// Keeps only the digits of what was typed or pasted, and clears the error.
    void setTeks(const QString &t);
    [[nodiscard]] bool dijawab() const { return m_dijawab; }
    [[nodiscard]] QString galat() const { return m_galat; }
    [[nodiscard]] bool bisaKurang() const;
    [[nodiscard]] bool bisaTambah() const;
    [[nodiscard]] QString tanggal() const;

    Q_INVOKABLE void ada();
    Q_INVOKABLE void tidakAda();
    Q_INVOKABLE void kembali();
    Q_INVOKABLE void kurang();
    Q_INVOKABLE void tambah();
    Q_INVOKABLE void lanjut();

    /// The count text as a number; a run of digits too long for any integer reads as very large.
    [[nodiscard]] static std::optional<qint64> baca(const QString &teks);

Q_SIGNALS:
    void teksChanged();
    void dijawabChanged();
    void galatChanged();
    /// The dialog closes with this count, or with 0 for no sales.
    void selesai(int jumlah);

private:
    void setGalat(const QString &g);
    void setJumlah(qint64 n);

    QString m_teks = QStringLiteral("1");
    bool m_dijawab = false;
    QString m_galat;
};
