#pragma once

#include <QString>

// The user's preferences, which the Windows program kept in the registry
// under "\Software\Chelvo". Here they live in QSettings, organisation and
// application "Chelvo" (~/.config/Chelvo/Chelvo.conf on Linux).
// Names are case-insensitive, as registry value names are.
class Preferencias
{
public:
    // A missing value reads as blank.
    static QString lee(const QString& nombre);
    static void escribe(const QString& nombre, const QString& valor);
    static void borra(const QString& nombre);

    // Redirects the storage to an INI file so tests never touch the user's
    // real settings; an empty path returns to the normal place.
    static void usaArchivo(const QString& ruta);
};
