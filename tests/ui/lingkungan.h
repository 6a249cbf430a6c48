#pragma once

// What every test that shows a screen sets up first: the application's settings, theme and root as
// its views read them, and a QML engine that finds our module.
#include "aplikasi.h"
#include "app_settings.h"
#include "bootstrap.h"
#include "preferensi_memori.h"
#include "tema.h"

#include <QQmlEngine>

#include <QCoroTask>

#include <memory>

class LingkunganTampilan
{
public:
    /// `tersimpan`: the preferences as stored before the start (e.g. a text size or a theme).
    explicit LingkunganTampilan(const QHash<QString, QVariant> &tersimpan = {})
    {
        Aplikasi::siapkanProses();
        auto pref = std::make_unique<PreferensiMemori>();
        pref->isi = tersimpan;
        this->pref = pref.get();
        settings = std::make_unique<AppSettings>(std::move(pref));
        QCoro::waitFor(settings->load());
        SettingsScope::pasang(settings.get());
        tema = std::make_unique<TemaAktif>(settings.get());
        tema->keAplikasi();
        TemaAktif::pasang(tema.get());
        boot = std::make_unique<Bootstrap>(tema.get());
        Bootstrap::pasang(boot.get());
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    ~LingkunganTampilan()
    {
        engine.reset();
        SettingsScope::pasang(nullptr);
        TemaAktif::pasang(nullptr);
    }
    LingkunganTampilan(const LingkunganTampilan &) = delete;
    LingkunganTampilan &operator=(const LingkunganTampilan &) = delete;

    PreferensiMemori *pref = nullptr; // owned by `settings`
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<TemaAktif> tema;
    std::unique_ptr<Bootstrap> boot;
    std::unique_ptr<QQmlEngine> engine;
};
