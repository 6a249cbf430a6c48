#pragma once

#include "app_settings.h"
#include "bootstrap.h"
#include "tema.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <memory>

/// @brief Everything the window needs, built once per process: settings, theme, root and engine.
class Aplikasi
{
public:
    /// Style, fonts and names of the process; call after the QGuiApplication exists, before any view.
    /// With `hurufBertahap` the bundled fonts wait for `muat()`: the icon font and the chosen family
    /// before the view, the others one at a time once the window has drawn its first frame.
    static void siapkanProses(bool hurufBertahap = false);

    explicit Aplikasi(std::unique_ptr<PenyimpanPreferensi> penyimpan = {});
    ~Aplikasi();

    /// Loads the settings and the root view; false when the view could not be built.
    bool muat();

    AppSettings &settings() { return m_settings; }
    TemaAktif &tema() { return *m_tema; }
    Bootstrap &bootstrap() { return *m_bootstrap; }
    QQmlApplicationEngine &engine() { return *m_engine; }
    [[nodiscard]] QQuickWindow *window() const { return m_window; }

private:
    void rapikanMemori();

    AppSettings m_settings;
    std::unique_ptr<TemaAktif> m_tema;
    std::unique_ptr<Bootstrap> m_bootstrap;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
