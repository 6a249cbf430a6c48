#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A picture drawn once into a texture at the item's size in device pixels, and again only when that
// size or what it shows changes; turning or scaling the item moves the texture, not the drawing.
class Lukisan : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit Lukisan(QQuickItem *parent = nullptr);

protected:
    // The picture at `ukuran` device pixels; `dpr` device pixels to a unit. Null draws nothing.
    virtual QImage lukis(QSize ukuran, qreal dpr) const = 0;
    // What the picture shows has changed.
    void perbarui();
    // Sets one of the picture's properties: drawn again, and `berubah` announced, when it changed.
    template<typename T, typename K>
    void ganti(T &nilai, const T &baru, void (K::*berubah)())
    {
        if (nilai == baru)
            return;
        nilai = baru;
        perbarui();
        Q_EMIT(static_cast<K *>(this)->*berubah)();
    }

    QSGNode *updatePaintNode(QSGNode *lama, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &baru, const QRectF &lama) override;
    void itemChange(ItemChange perubahan, const ItemChangeData &data) override;

private:
    bool m_kotor = true;
};

// One of our bundled PNG pictures (the logos), with optionally rounded corners. Read with the PNG
// reader directly: Qt Quick's Image asks for every image format Qt knows before reading a file,
// which loads every image plugin (JPEG, GIF, SVG with its library) into a process that only ever
// shows our PNGs.
class GambarAset : public Lukisan
{
    Q_OBJECT
    QML_ELEMENT
    // A PNG under ":/assets/images/", by file name ("logo-corvane.png").
    Q_PROPERTY(QString nama READ nama WRITE setNama NOTIFY namaChanged)
    // The corners' radius in the item's units; 0 keeps them square.
    Q_PROPERTY(qreal sudut READ sudut WRITE setSudut NOTIFY sudutChanged)

public:
    using Lukisan::Lukisan;

    QString nama() const { return m_nama; }
    void setNama(const QString &nama) { ganti(m_nama, nama, &GambarAset::namaChanged); }
    qreal sudut() const { return m_sudut; }
    void setSudut(qreal sudut) { ganti(m_sudut, sudut, &GambarAset::sudutChanged); }

    // The picture as drawn at `ukuran` device pixels with corners of radius `sudut` device pixels;
    // null when `nama` names no bundled PNG.
    static QImage gambar(const QString &nama, QSize ukuran, qreal sudut);

Q_SIGNALS:
    void namaChanged();
    void sudutChanged();

protected:
    QImage lukis(QSize ukuran, qreal dpr) const override { return gambar(m_nama, ukuran, m_sudut * dpr); }

private:
    QString m_nama;
    qreal m_sudut = 0;
};

// An open ring (the busy indicator's), inset by its stroke, from three o'clock clockwise.
class Busur : public Lukisan
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor warna READ warna WRITE setWarna NOTIFY warnaChanged)
    Q_PROPERTY(qreal tebal READ tebal WRITE setTebal NOTIFY tebalChanged)
    // The ring's length in degrees.
    Q_PROPERTY(qreal sapuan READ sapuan WRITE setSapuan NOTIFY sapuanChanged)

public:
    using Lukisan::Lukisan;

    QColor warna() const { return m_warna; }
    void setWarna(const QColor &warna) { ganti(m_warna, warna, &Busur::warnaChanged); }
    qreal tebal() const { return m_tebal; }
    void setTebal(qreal tebal) { ganti(m_tebal, tebal, &Busur::tebalChanged); }
    qreal sapuan() const { return m_sapuan; }
    void setSapuan(qreal sapuan) { ganti(m_sapuan, sapuan, &Busur::sapuanChanged); }

Q_SIGNALS:
    void warnaChanged();
    void tebalChanged();
    void sapuanChanged();

protected:
    QImage lukis(QSize ukuran, qreal dpr) const override;

private:
    QColor m_warna = Qt::black;
    qreal m_tebal = 2;
    qreal m_sapuan = 270;
};
