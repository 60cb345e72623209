/*
 * Stores string preferences through a fresh QSettings opened on each call, either the per-user
 * Chelvo store or an INI file chosen with usaArchivo. Each operation first resolves the name to
 * the spelling already stored. So reads, writes and removals match names without regard to case,
 * and a rewrite keeps the existing spelling.
 */
#include "platform/Preferencias.h"

#include <QSettings>

#include <memory>

namespace {

// Shared by abre and usaArchivo; empty means the per-user store.
QString& archivoAlterno()
{
    static QString ruta;
    return ruta;
}

std::unique_ptr<QSettings> abre()
{
    if (!archivoAlterno().isEmpty())
        return std::make_unique<QSettings>(archivoAlterno(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Chelvo"), QStringLiteral("Chelvo"));
}

// The stored spelling of a name, matched without regard to case.
QString nombreGuardado(const QSettings& s, const QString& nombre)
{
    // An exact match is the fast path. Otherwise only the keys of the top level are scanned, and
    // the first case-insensitive match wins.
    if (s.contains(nombre))
        return nombre;
    const QStringList claves = s.childKeys();
    for (const QString& clave : claves)
        if (clave.compare(nombre, Qt::CaseInsensitive) == 0)
            return clave;
    return QString();
}

}  // namespace

QString Preferencias::lee(const QString& nombre)
{
    const auto s = abre();
    const QString clave = nombreGuardado(*s, nombre);
    return clave.isEmpty() ? QString() : s->value(clave).toString();
}

void Preferencias::escribe(const QString& nombre, const QString& valor)
{
    const auto s = abre();
    const QString clave = nombreGuardado(*s, nombre);
    // A new name is stored with the caller's spelling. sync writes to disk before this QSettings
    // is destroyed.
    s->setValue(clave.isEmpty() ? nombre : clave, valor);
    s->sync();
}

void Preferencias::borra(const QString& nombre)
{
    const auto s = abre();
    const QString clave = nombreGuardado(*s, nombre);
    if (!clave.isEmpty()) {
        s->remove(clave);
        s->sync();
    }
}

void Preferencias::usaArchivo(const QString& ruta)
{
    archivoAlterno() = ruta;
}
