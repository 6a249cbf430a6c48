import QtQuick

// An image with rounded corners, clipped by a canvas path (no effect modules in Qt 6.4).
Canvas {
    id: kanvas

    property url sumber
    property real sudut: 20

    onSumberChanged: loadImage(sumber)
    onImageLoaded: requestPaint()
    onWidthChanged: requestPaint()
    Component.onCompleted: loadImage(sumber)

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (!isImageLoaded(sumber))
            return
        const r = sudut
        ctx.beginPath()
        ctx.moveTo(r, 0)
        ctx.arcTo(width, 0, width, height, r)
        ctx.arcTo(width, height, 0, height, r)
        ctx.arcTo(0, height, 0, 0, r)
        ctx.arcTo(0, 0, width, 0, r)
        ctx.closePath()
        ctx.clip()
        ctx.drawImage(sumber, 0, 0, width, height)
    }
}
