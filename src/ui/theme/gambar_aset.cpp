/*
 * Paints pictures into images and shows them as scene graph textures. A change of size, window,
 * pixel ratio or content sets m_kotor through perbarui(); the next updatePaintNode() then calls
 * the subclass's lukis() and uploads the result. While the flag is clear, the existing texture is
 * reused and just the node's rectangle is set.
 */
#include "gambar_aset.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

using namespace Qt::StringLiterals;

Lukisan::Lukisan(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would never call updatePaintNode().
    setFlag(ItemHasContents);
}

void Lukisan::perbarui()
{
    m_kotor = true;
    update();
}

void Lukisan::geometryChange(const QRectF &baru, const QRectF &lama)
{
    QQuickItem::geometryChange(baru, lama);
    // A mere move keeps the texture.
    if (baru.size() != lama.size())
        perbarui();
}

void Lukisan::itemChange(ItemChange perubahan, const ItemChangeData &data)
{
    QQuickItem::itemChange(perubahan, data);
    // A texture belongs to the window that made it, so a change of scene needs a new one.
    if (perubahan == ItemDevicePixelRatioHasChanged || perubahan == ItemSceneChange)
        perbarui();
}

QSGNode *Lukisan::updatePaintNode(QSGNode *lama, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(lama);
    QQuickWindow *w = window();
    // The old node is ours to delete before returning null; the missing node then forces a redraw
    // once the item has a size again.
    if (!w || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (m_kotor || !node) {
        m_kotor = false;
        const qreal dpr = w->effectiveDevicePixelRatio();
        // Rounded up so that the edge is covered: 10.2 units at a ratio of 1.5 are 15.3, hence 16
        // pixels.
        const QSize ukuran(qMax(1, int(std::ceil(width() * dpr))), qMax(1, int(std::ceil(height() * dpr))));
        const QImage img = lukis(ukuran, dpr);
        if (img.isNull()) {
            delete node;
            return nullptr;
        }
        if (!node) {
            node = w->createImageNode();
            // The node frees its texture when a new one replaces it and when it is deleted itself.
            node->setOwnsTexture(true);
            node->setFiltering(QSGTexture::Linear);
        }
        node->setTexture(w->createTextureFromImage(img));
    }
    node->setRect(boundingRect());
    return node;
}

QImage GambarAset::gambar(const QString &nama, QSize ukuran, qreal sudut)
{
    // A bare file name only: nothing outside the bundled pictures is read.
    if (nama.isEmpty() || nama.contains(u'/') || nama.contains(u'\\') || ukuran.isEmpty())
        return {};
    QImageReader baca(u":/assets/images/"_s + nama, "png");
    // Told the format, the reader still asks every plugin whether it reads it, unless it is told
    // not to guess.
    baca.setAutoDetectImageFormat(false);
    QImage asli = baca.read();
    if (asli.isNull())
        return {};
    if (asli.size() != ukuran)
        asli = asli.scaled(ukuran, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (sudut <= 0)
        return asli;
    QImage bulat(ukuran, QImage::Format_ARGB32_Premultiplied);
    bulat.fill(Qt::transparent);
    QPainter p(&bulat);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath jalur;
    jalur.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(ukuran)), sudut, sudut);
    p.setPen(Qt::NoPen);
    // Filling the path with the picture as brush gives smooth corners, where a clip path would
    // leave them jagged.
    p.setBrush(QBrush(asli));
    p.drawPath(jalur);
    return bulat;
}

QImage Busur::lukis(QSize ukuran, qreal dpr) const
{
    QImage img(ukuran, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pena(m_warna, m_tebal * dpr, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pena);
    // A stroke lies half outside its path, so the arc is drawn inside the image's edge. At a ratio
    // of 2 the default pen is 4 pixels wide and reaches 2 beyond the arc, within the inset of 4.
    const qreal sisip = 2 * dpr;
    // QPainter counts degrees anticlockwise in sixteenths.
    p.drawArc(QRectF(QPointF(0, 0), QSizeF(ukuran)).adjusted(sisip, sisip, -sisip, -sisip), 0,
              -int(std::lround(m_sapuan * 16)));
    return img;
}
