/*
 * Keeps the service addresses in one process-wide object, filled from buildconfig on first use.
 * The setters test an address with http::urlAman before changing anything. The getters return
 * copies and nothing announces a change, so a caller that kept an earlier value must ask again.
 */
#include "config.h"

#include "buildconfig.h"
#include "http.h"

namespace config {

namespace {

struct Nilai
{
    QUrl api = QUrl(QString::fromUtf8(buildconfig::apiUrl));
    QString origin = QString::fromUtf8(buildconfig::webOrigin);
    QUrl update = QUrl(QString::fromUtf8(buildconfig::updateUrl));
};

Nilai &nilai()
{
    static Nilai n;
    return n;
}

QUrl tanpaGarisAkhir(QUrl url)
{
    QString path = url.path();
    // All trailing slashes go, so "/api//" becomes "/api" and a caller can append "/Welcome/login"
    // without doubling the slash.
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path);
    return url;
}

} // namespace

QUrl apiUrl()
{
    return nilai().api;
}

QString webOrigin()
{
    return nilai().origin;
}

QUrl updateUrl()
{
    return nilai().update;
}

QString companySite()
{
    return QString::fromUtf8(buildconfig::companySite);
}

bool setApiUrl(const QUrl &url)
{
    if (!http::urlAman(url))
        return false;
    nilai().api = tanpaGarisAkhir(url);
    return true;
}

bool setWebOrigin(const QString &origin)
{
    if (!http::urlAman(QUrl(origin)))
        return false;
    QString o = origin;
    while (o.endsWith(u'/'))
        o.chop(1);
    nilai().origin = o;
    return true;
}

bool setUpdateUrl(const QUrl &url)
{
    if (!http::urlAman(url))
        return false;
    // Unlike the other two addresses, this one is kept exactly as given, trailing slash included.
    nilai().update = url;
    return true;
}

} // namespace config
