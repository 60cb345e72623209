/*
 * Builds a company database. aplicaEsquema runs every DDL statement, seed group, dictionary row
 * and role grant from Esquema, and insertaEmpresa writes the single Empresa row. creaEmpresa runs
 * both against a newly created database in a fixed order: schema, the caller's motor, the Empresa
 * row, the caller's despues, then index statistics. If any step throws, it removes the database
 * before rethrowing. An embedded database is built under a hidden temporary name in the target
 * folder and is renamed to its final name only after everything succeeded.
 */
#include "schema/Creacion.h"

#include "platform/Version.h"
#include "db/Consulta.h"
#include "schema/Esquema.h"
#include "schema/Estadisticas.h"
#include "schema/Permisos.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

namespace {

// One statement per transaction. If one fails, everything before it is already committed and
// nothing after it runs.
void ejecutaSolo(const Conexion& cx, const QString& sql)
{
    Transaccion tr(cx);
    Consulta(tr, sql, Consulta::SinParametros).ejecuta();
    tr.commit();
}

// The statements of a group commit together. An exception leaves the Transaccion uncommitted, so
// none of the group stays.
void ejecutaGrupo(const Conexion& cx, const QStringList& sentencias)
{
    Transaccion tr(cx);
    for (const QString& s : sentencias)
        Consulta(tr, s, Consulta::SinParametros).ejecuta();
    tr.commit();
}

} // namespace

void aplicaEsquema(const Conexion& cx, const AvisoDeAvance& avance)
{
    auto aviso = [&](const QString& t) {
        if (avance)
            avance(t);
    };
    // Tables come before the indexes and generators, and all structure comes before the seed rows,
    // dictionary rows and grants that refer to it.
    const Esquema& e = Esquema::instancia();
    for (const TablaEsquema& t : e.tablas()) {
        aviso(QStringLiteral("Tabla ") + t.nombre);
        ejecutaSolo(cx, t.sqlCrear());
    }
    for (const IndiceEsquema& i : e.indices())
        ejecutaSolo(cx, i.sqlCrear());
    for (const QString& g : e.generadores())
        ejecutaSolo(cx, QStringLiteral("Create Generator ") + g);

    aviso(QStringLiteral("Catálogos del sistema"));
    for (const GrupoSemillas& g : e.semillas())
        ejecutaGrupo(cx, g.inserts);

    aviso(QStringLiteral("Diccionario de datos"));
    {
        // One prepared insert is rebound for each dictionary row, and all rows commit together at
        // the end.
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Insert Into Diccionario (Tabla, Campo, Titulo, Descripcion, Alineacion) "
                                      "Values (:Tabla, :Campo, :Titulo, :Descripcion, :Alineacion)"));
        for (const FilaDiccionario& d : e.diccionario()) {
            q.param(QStringLiteral("Tabla"), d.tabla)
                .param(QStringLiteral("Campo"), d.campo)
                .param(QStringLiteral("Titulo"), d.titulo)
                .param(QStringLiteral("Descripcion"), d.descripcion)
                .param(QStringLiteral("Alineacion"), d.alineacion)
                .ejecuta();
        }
        tr.commit();
    }

    aviso(QStringLiteral("Roles y derechos"));
    for (const QString& rol : rolesDeEmpresa()) {
        // Each role is committed by itself before the group of grants that names it runs.
        ejecutaSolo(cx, QStringLiteral("Create Role ") + rol);
        QStringList concesiones;
        for (const Concesion& c : concesionesDeRol(rol))
            concesiones << sqlConcesion(c, rol);
        ejecutaGrupo(cx, concesiones);
    }
}

void insertaEmpresa(const Conexion& cx, const EmpresaNueva& e)
{
    // Only the three payroll values in the message are accepted, checked before any transaction
    // opens.
    if (e.tipoNomina < 0 || e.tipoNomina > 2)
        throw ErrorBD(QStringLiteral("El sistema de nómina debe ser 0 (NOI 5), 1 (NOI 3.5, 4.0 y 4.5) "
                                     "o 2 (ContPAQ i Nóminas y NomiPAQ)"));
    Transaccion tr(cx);
    // Key 1 and fixed defaults for lateness, tolerance and meal times. The one RFC parameter fills
    // both the RFC and CURP columns.
    Consulta q(tr, QStringLiteral(
                       "Insert Into Empresa (ClaveEmpresa, FechaUltimaModificacion, UserNameUltimaModificacion, "
                       "FechaInicioOperaciones, RFC, CURP, RazonSocial, EMail, ControlDeRetardos, MinutosRetardo, "
                       "MinutosHorarioAbierto, Retardos, PeriodoRetardos, ToleranciaEntrada, ToleranciaSalida, "
                       "ToleranciaEntradaComida, ToleranciaSalidaComida, TipoEngine, NivelSeguridad, TipoNomina, "
                       "EntradaComida, SalidaComida, Version) "
                       "Values (1, Current_Timestamp, 'SYSDBA', Current_Timestamp, :RFC, :RFC, :RazonSocial, '', 1, 40, "
                       "50, 3, 7, 40, 840, 15, 15, 2, 5, :TipoNomina, '13:00', '17:00', :Version)"));
    q.param(QStringLiteral("RFC"), e.rfc)
        .param(QStringLiteral("RazonSocial"), e.razonSocial)
        .param(QStringLiteral("TipoNomina"), e.tipoNomina)
        .param(QStringLiteral("Version"), QString::fromLatin1(kVersionChelvo));
    q.ejecuta();
    tr.commit();
}

void creaEmpresa(const ParametrosConexion& p, const EmpresaNueva& e, const AvisoDeAvance& avance,
                 const std::function<void(const Conexion&)>& motor,
                 const std::function<void(const Conexion&)>& despues)
{
    auto aviso = [&](const QString& t) {
        if (avance)
            avance(t);
    };
    // A blank or whitespace-only server name means a local embedded file.
    const bool embebida = p.servidor.trimmed().isEmpty();
    ParametrosConexion enObra = p;
    if (embebida) {
        const QFileInfo archivo(p.baseDeDatos);
        // Both checks run before anything is created, so an existing file is never opened or
        // touched.
        if (archivo.exists())
            throw ErrorBD(QStringLiteral("El archivo %1 ya existe; no se sobrescribe").arg(p.baseDeDatos));
        if (!archivo.absoluteDir().exists())
            throw ErrorBD(QStringLiteral("No existe la carpeta %1").arg(archivo.absolutePath()));
        // Same folder, so the final rename stays on one file system.
        do {
            // An 8-hex-digit random suffix, drawn again while a file with that name exists. For
            // example, empresa.fdb is built as .empresa.fdb.1a2b3c4d.creando.
            enObra.baseDeDatos = archivo.absoluteDir().filePath(
                QStringLiteral(".%1.%2.creando").arg(archivo.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                             QLatin1Char('0')));
        } while (QFileInfo::exists(enObra.baseDeDatos));
    }
    Conexion cx;
    try {
        cx = Conexion::crea(enObra);
    } catch (const ErrorBD& error) {
        // On a server, the name clash shows only in the error, either as the system errno EEXIST
        // or in the message text. It gets its own message, and the engine codes are kept.
        if (!embebida && (error.errorDelSistema() == EEXIST || error.mensaje().contains(QStringLiteral("File exists"))))
            throw ErrorBD(QStringLiteral("El archivo %1 ya existe en el servidor %2; no se sobrescribe")
                              .arg(p.baseDeDatos, p.servidor.trimmed()),
                          error.sqlcode(), error.codigos(), error.sqlstate(), error.errorDelSistema());
        throw ErrorBD(QStringLiteral("No se pudo crear la base de datos %1\r\r%2").arg(p.baseDeDatos, error.mensaje()),
                      error.sqlcode(), error.codigos(), error.sqlstate(), error.errorDelSistema());
    }
    // Nothing half-built is left behind.
    auto limpia = [&] {
        // Dropping through the open connection is tried first. If that throws, the connection is
        // closed and, for an embedded file, the temporary file is deleted from disk.
        if (cx.activa()) {
            try {
                cx.eliminaBaseDeDatos();
                return;
            } catch (const ErrorBD&) {
                cx.cierra();
            }
        }
        if (embebida)
            QFile::remove(enObra.baseDeDatos);
    };
    try {
        aplicaEsquema(cx, avance);
        // motor and despues are optional, and an empty function is skipped.
        if (motor) {
            aviso(QStringLiteral("Procedimientos y vista de asistencia"));
            motor(cx);
        }
        // Last of the structure: its presence is what makes a company.
        aviso(QStringLiteral("Datos de la empresa"));
        insertaEmpresa(cx, e);
        if (despues)
            despues(cx);
        // Seeded tables have rows from the start: their indexes are measured
        // now rather than at the first login.
        aviso(QStringLiteral("Estadísticas de los índices"));
        recalculaEstadisticas(cx);
    } catch (const ErrorBD& error) {
        // Cleanup runs before the error is rewrapped. Any other exception goes through the same
        // cleanup and is rethrown unchanged.
        limpia();
        throw ErrorBD(QStringLiteral("Error al actualizar los datos\r\r%1").arg(error.mensaje()), error.sqlcode(),
                      error.codigos(), error.sqlstate());
    } catch (...) {
        limpia();
        throw;
    }
    if (embebida) {
        // The database is closed before the rename so that the file is no longer held open.
        cx.cierra();
        // QFile::rename never replaces an existing file.
        if (!QFile::rename(enObra.baseDeDatos, p.baseDeDatos)) {
            // The connection is already closed here, so limpia goes straight to deleting the
            // temporary file.
            limpia();
            throw ErrorBD(QFileInfo::exists(p.baseDeDatos)
                              ? QStringLiteral("El archivo %1 ya existe; no se sobrescribe").arg(p.baseDeDatos)
                              : QStringLiteral("No se pudo dar su nombre al archivo %1").arg(p.baseDeDatos));
        }
    }
}
