#pragma once

// The QML modules are static: each executable that shows a view imports them once.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(SalvaroPlugin)
Q_IMPORT_QML_PLUGIN(SalvaroStylePlugin)
