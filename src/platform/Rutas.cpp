/*
 * Helpers for program folders, the login and host names, and opening a file in the desktop's
 * application. DirectorioPrograma passes the application's folder and the per-user data folder to
 * DirectorioEscribible. That function returns a cleaned absolute path ending in a slash.
 */
#include "platform/Rutas.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

QString conSeparador(const QString& carpeta)
{
    // cleanPath strips a trailing slash, so one is appended back; the root "/" already ends in
    // one.
    return carpeta.endsWith(u'/') ? carpeta : carpeta + u'/';
}

}  // namespace

QString DirectorioEscribible(const QString& preferido, const QString& alterno)
{
    const QFileInfo info(preferido);
    if (!preferido.isEmpty() && info.isDir() && info.isWritable())
        return conSeparador(QDir::cleanPath(info.absoluteFilePath()));
    const QString carpeta = alterno.isEmpty() ? QDir::homePath() : alterno;
    // The result of mkpath is ignored: the fallback path is returned whether or not it could be
    // created.
    QDir().mkpath(carpeta);
    return conSeparador(QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()));
}

QString DirectorioPrograma()
{
    // Without a QCoreApplication the preferred path is empty, which sends DirectorioEscribible
    // straight to the per-user data folder.
    const QString programa =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return DirectorioEscribible(
        programa, QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString NombreUsuarioSistema()
{
#ifdef Q_OS_UNIX
    // The password entry of the effective user comes first. USER, LOGNAME and USERNAME are tried
    // in that order only when it gives no non-empty name.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
#endif
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString nombre = qEnvironmentVariable(variable);
        if (!nombre.isEmpty())
            return nombre;
    }
    return QString();
}

QString NombreEquipo()
{
    return QSysInfo::machineHostName();
}

bool AbrirArchivo(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || !info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
