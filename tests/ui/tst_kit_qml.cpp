/*
 * Prepares the process for the QML tests: settings held in memory are loaded, then the theme is
 * built on them and the bootstrap on the theme, each registered globally before the QML engine is
 * available.
 */
#include "aplikasi.h"
#include "bantu.h"
#include "bootstrap.h"
#include "plugin_qml.h"
#include "tema.h"

#include <QQmlEngine>
#include <QtQuickTest>

// The kit's pieces whose motion or layout is the behaviour, tested in QML (tests/ui/qml).
class Persiapan : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        Aplikasi::siapkanProses();
        m_settings = std::make_unique<AppSettings>(std::make_unique<PreferensiMemori>());
        QCoro::waitFor(m_settings->load());
        SettingsScope::pasang(m_settings.get());
        m_tema = std::make_unique<TemaAktif>(m_settings.get());
        m_tema->keAplikasi();
        TemaAktif::pasang(m_tema.get());
        m_boot = std::make_unique<Bootstrap>(m_tema.get());
        Bootstrap::pasang(m_boot.get());
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanupTestCase() { SettingsScope::pasang(nullptr); }

private:
    // Each object below holds a pointer to the one above it. Members are destroyed in reverse
    // order, so keep this order.
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<TemaAktif> m_tema;
    std::unique_ptr<Bootstrap> m_boot;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_kit_qml, Persiapan)

#include "tst_kit_qml.moc"
