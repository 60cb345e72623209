/*
 * Stores report templates as blobs in the Reportes table, one row per key, and moves them between
 * that table and files on disk. CarpetaDeReportes makes the per-user folder and
 * ArchivoTemporalDeReporte names a key's file in it. TraeReporte fills that file from the stored
 * blob and returns its path, or an empty string that tells the caller to use its built-in
 * template. ActualizaReporte works the other way: it reads a file and inserts, replaces or deletes
 * the row of one key inside one transaction.
 */
#include "reports/Reportes.h"

#include "db/Consulta.h"
#include "db/ErrorBD.h"
#include "ui/Mensaje.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString CarpetaDeReportes()
{
    // With no writable per-user location the system temp folder is used instead, so a folder name
    // is always returned.
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString carpeta = base + QStringLiteral("/Reportes/");
    QDir().mkpath(carpeta);
    // Permissions are set to owner-only on every call, including when the folder already existed.
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return carpeta;
}

QString ArchivoTemporalDeReporte(const QString& carpeta, int clave)
{
    QString c = carpeta;
    // A folder without a trailing slash gets one. An empty folder stays empty, so the result is a
    // bare relative name such as "Temp5.fr3".
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c + QStringLiteral("Temp") + QString::number(clave) + QStringLiteral(".fr3");
}

QString TraeReporte(const Conexion& cx, const QString& carpeta, int clave)
{
    if (clave == 0)
        return {};
    try {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select Reporte From Reportes Where ClaveReporte = :ClaveReporte "));
        q.param(QStringLiteral("ClaveReporte"), clave);
        const std::optional<Fila> f = q.primera();
        // A missing row and a null blob both mean there is no stored template, and the caller
        // falls back to its own.
        if (!f || (*f)[0].isNull())
            return {};
        const QString ruta = ArchivoTemporalDeReporte(carpeta, clave);
        QFile archivo(ruta);
        // Truncate drops what a longer earlier copy left in the same temporary file.
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray bytes = (*f)[0].toByteArray();
        // A short write returns "" rather than a path to a partial template.
        if (archivo.write(bytes) != bytes.size())
            return {};
        return ruta;
    } catch (const ErrorBD&) {
        return {};
    }
}

bool ActualizaReporte(const Conexion& cx, int nivelUsuario, int clave, const QString& archivo)
{
    if (clave == 0)
        return false;
    // The level check comes before the file is read, so a user without rights never opens the
    // file.
    if (nivelUsuario != 1) {
        Mensaje(TipoMensaje::Advertencia, kSinDerechosReporte);
        return false;
    }
    QByteArray contenido;
    const bool borrar = archivo.trimmed().isEmpty();
    // The file is read before the transaction starts, so a file error leaves the database
    // untouched.
    if (!borrar) {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) {
            Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + f.errorString());
            return false;
        }
        contenido = f.readAll();
    }
    try {
        Transaccion tr(cx);
        Consulta cuenta(tr, QStringLiteral("Select Count(*) as Existe From Reportes Where ClaveReporte = :ClaveReporte "));
        cuenta.param(QStringLiteral("ClaveReporte"), clave);
        const std::optional<Fila> f = cuenta.primera();
        // The count query always gives one row. No row here means the table could not be read.
        if (!f) {
            Mensaje(TipoMensaje::Error, kErrorTablaDeReportes);
            return false;
        }
        QString sql;
        // Deleting needs no existence check. Otherwise a count of 0 chooses Insert and any other
        // count chooses Update.
        if (borrar)
            sql = QStringLiteral("Delete From Reportes Where ClaveReporte=:ClaveReporte ");
        else if ((*f)[0].toLongLong() != 0)
            sql = QStringLiteral("Update Reportes Set Reporte=:Reporte Where ClaveReporte=:ClaveReporte ");
        else
            sql = QStringLiteral("Insert Into Reportes (ClaveReporte,Reporte) Values (:ClaveReporte,:Reporte) ");
        Consulta q(tr, sql);
        q.param(QStringLiteral("ClaveReporte"), clave);
        if (!borrar)
            q.param(QStringLiteral("Reporte"), contenido);
        q.ejecuta();
        // Commit comes only after the statement runs. An ErrorBD thrown before it skips the
        // commit, and the error is shown to the user.
        tr.commit();
        return true;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje());
        return false;
    }
}
