#include "platform/ClavePrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <openssl/rand.h>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr int largoClave = 39;

constexpr QFile::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions deOtros = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                     | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QString& archivoElegido()
{
    static QString ruta;
    return ruta;
}

QString rutaArchivo()
{
    if (!archivoElegido().isEmpty())
        return archivoElegido();
    const QString variable = qEnvironmentVariable("CHELVO_CLAVE_PROGRAMA_ARCHIVO");
    if (!variable.isEmpty())
        return variable;
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (carpeta.isEmpty())
        throw std::runtime_error("No hay carpeta de configuración para la clave del programa");
    return carpeta + QStringLiteral("/clave-programa");
}

[[noreturn]] void falla(const char* mensaje, const QString& ruta)
{
    throw std::runtime_error(QString::fromUtf8(mensaje).append(ruta).toStdString());
}

bool esClaveValida(const QByteArray& texto)
{
    if (texto.size() != largoClave)
        return false;
    for (char c : texto)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

QByteArray claveAlAzar()
{
    unsigned char azar[(largoClave + 1) / 2];
    if (RAND_bytes(azar, int(sizeof azar)) != 1)
        throw std::runtime_error("No se pudo generar la clave del programa");
    return QByteArray(reinterpret_cast<const char*>(azar), sizeof azar)
        .toHex().toUpper().left(largoClave);
}

// Writes a fresh key beside the final name and moves it into place only
// when complete. The temporary file is created owner-only, so the key is
// never readable by others, not even for a moment. The move refuses to
// replace an existing file: if another process created the key meanwhile,
// that one wins and is what the caller reads.
void creaArchivo(const QString& ruta)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta))
        falla("No se pudo crear la carpeta de la clave del programa: ", carpeta);

    QTemporaryFile temporal(ruta + QStringLiteral(".XXXXXX"));
    if (!temporal.open() || !temporal.setPermissions(soloDueno))
        falla("No se pudo crear el archivo de la clave del programa: ", ruta);
    const QByteArray clave = claveAlAzar() + '\n';
    bool escrito = temporal.write(clave) == clave.size() && temporal.flush();
#ifdef Q_OS_UNIX
    // A crash after the rename must not leave an empty key behind.
    escrito = escrito && ::fsync(temporal.handle()) == 0;
#endif
    if (!escrito)
        falla("No se pudo escribir el archivo de la clave del programa: ", ruta);
    if (temporal.rename(ruta)) {
        temporal.setAutoRemove(false);
        return;
    }
    if (!QFileInfo::exists(ruta))
        falla("No se pudo crear el archivo de la clave del programa: ", ruta);
}

}  // namespace

QString clavePrograma()
{
    const QString ruta = rutaArchivo();
    if (!QFileInfo::exists(ruta))
        creaArchivo(ruta);

    QFile archivo(ruta);
    if (archivo.permissions() & deOtros) {
        if (!archivo.setPermissions(soloDueno))
            falla("No se pudo proteger el archivo de la clave del programa: ", ruta);
    }
    if (!archivo.open(QIODevice::ReadOnly))
        falla("No se pudo leer el archivo de la clave del programa: ", ruta);
    const QByteArray texto = archivo.readAll().trimmed();
    if (!esClaveValida(texto))
        falla("El archivo de la clave del programa está dañado: ", ruta);
    return QString::fromLatin1(texto);
}

void usaArchivoClavePrograma(const QString& ruta)
{
    archivoElegido() = ruta;
}
