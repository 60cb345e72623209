/*
 * Turns attendance days into payroll movement and vacation rows and writes them out as text files,
 * with each line passed through aWindows1252 and ended with CRLF. MovimientosDelPeriodo and
 * VacacionesDelPeriodo fetch the days with TraeAsistenciaDeNomina and pass them to
 * CalculaMovimientos or CalculaVacaciones, which never touch the database themselves. The catalog
 * lookup reaches CalculaMovimientos only as a DescripcionDeClave callback. ArchivoDeMovimientos
 * and ArchivoDeVacaciones insert an E line whenever the employee key changes, so rows must arrive
 * grouped by employee. EscribeArchivoDeNomina stores the finished bytes.
 */
#include "payroll/MovimientosContPAQ.h"

#include "platform/Codificacion.h"

#include <QHash>

#include <algorithm>
#include <QSaveFile>

// The returned callback holds cx by reference, so the connection must outlive it. Each call opens
// its own read-only transaction and matches the key against DescripcionCorta, and an unmatched key
// yields an empty string.
DescripcionDeClave descripcionesDelCatalogo(const Conexion& cx)
{
    return [&cx](const QString& clave) -> QString {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select DescripcionIncidencia From CatalogoIncidencias "
                                      "Where DescripcionCorta=:ClaveIncidencia "));
        q.param(QStringLiteral("ClaveIncidencia"), clave);
        const auto f = q.primera();
        return f ? (*f)[0].toString() : QString();
    };
}

// Each enabled setting adds at most one movement per day. The overtime count resets whenever the
// employee key changes, so days must be grouped by employee.
std::vector<FilaDeMovimiento> CalculaMovimientos(const std::vector<FilaDeAsistencia>& dias, const AjustesContPAQ& a,
                                                 const DescripcionDeClave& descripcion)
{
    std::vector<FilaDeMovimiento> r;
    const bool dobles = a.ExportarHorasExtrasDobles;
    // Triple overtime is exported only when double overtime is exported too.
    const bool triples = a.ExportarHorasExtrasTriples && dobles;
    const int limite = a.HorasExtras * 60;
    int acumulado = 0;
    int empleado = -1;
    for (const FilaDeAsistencia& d : dias) {
        if (d.ClaveEmpleado != empleado) {
            empleado = d.ClaveEmpleado;
            acumulado = 0;
        }
        auto agrega = [&](const QString& clave, const QString& incidencia, const Decimal& valor) {
            r.push_back({d.ClaveEmpleado, d.Nombre, d.Dia, clave, incidencia, valor, d.Referencia});
        };
        const Decimal uno(10000, 4);
        if (a.ExportarFaltasPorAusentismo && d.Estado == kFalta && d.ClaveIncidencia == 0)
            agrega(a.Ausentismo, {}, uno);
        if (a.ExportarRetardos && d.Estado == kAsistencia && d.RetardoEntrada > d.EntradaTolerancia)
            agrega(a.Retardos, {}, HorasDeMinutos(d.RetardoEntrada, a.FraccionesDecimales));
        if (a.ExportarDiasTrabajados && d.Estado == kAsistencia)
            agrega(a.DiasTrabajados, {}, uno);
        if (a.ExportarIncidenciasVarias && d.ClaveIncidencia > 0)
            agrega(d.DescripcionCorta, d.DescripcionIncidencia, uno);
        if (d.TiempoExtraAutorizado > 0 && dobles) {
            // With HorasExtras 9 the limit is 540 minutes. If 500 minutes have accumulated and the
            // day rounds to 120, doble is clamp(40, 0, 120) = 40 and triple is 80. Once the limit
            // is passed, doble is 0 and the whole day counts as triple.
            const int q = MinutosRedondeados(d.TiempoExtraAutorizado, a.redondeo);
            const int doble = std::clamp(limite - acumulado, 0, q);
            const int triple = q - doble;
            if (doble > 0)
                agrega(a.ClaveTiempoExtraDoble, {}, HorasDeMinutos(doble, a.FraccionesDecimales));
            if (triple > 0 && triples)
                agrega(a.ClaveTiempoExtraTriple, {}, HorasDeMinutos(triple, a.FraccionesDecimales));
            // The rounded minutes are added even when triple rows are not exported, so the limit
            // still applies to later days.
            acumulado += q;
        }
    }
    // Each distinct settings key is looked up once. Any row whose key equals one of them gets that
    // catalog description, including an incidencias-varias row whose short description matches,
    // and with no callback the description becomes empty.
    const QStringList claves = {a.Ausentismo, a.Retardos, a.DiasTrabajados, a.ClaveTiempoExtraDoble,
                                a.ClaveTiempoExtraTriple};
    QHash<QString, QString> descripciones;
    for (const QString& clave : claves)
        if (!descripciones.contains(clave))
            descripciones.insert(clave, descripcion ? descripcion(clave) : QString());
    for (FilaDeMovimiento& f : r)
        if (descripciones.contains(f.ClaveIncidencia))
            f.Incidencia = descripciones.value(f.ClaveIncidencia);
    return r;
}

std::vector<FilaDeVacacion> CalculaVacaciones(const std::vector<FilaDeAsistencia>& dias)
{
    std::vector<FilaDeVacacion> r;
    for (const FilaDeAsistencia& d : dias)
        if (d.TipoDia == 3)
            r.push_back({d.ClaveEmpleado, d.Nombre, d.Dia, d.Referencia});
    return r;
}

namespace {

// Qt pads but does not truncate here, so text longer than ancho widens the line and shifts every
// later column.
QString izquierda(const QString& s, int ancho)
{
    return s.leftJustified(ancho, u' ');
}

QString derecha(const QString& s, int ancho)
{
    return s.rightJustified(ancho, u' ');
}

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString identificador(int clave, const QString& referencia, bool usaReferencia)
{
    return usaReferencia ? referencia.trimmed() : QString::number(clave);
}

QByteArray enArchivo(const QStringList& lineas)
{
    QByteArray r;
    for (const QString& l : lineas)
        r += aWindows1252(l) + "\r\n";
    return r;
}

} // namespace

QByteArray ArchivoDeMovimientos(const std::vector<FilaDeMovimiento>& filas, const AjustesContPAQ& a)
{
    QStringList lineas;
    bool primera = true;
    int anterior = 0;
    for (const FilaDeMovimiento& f : filas) {
        // The first row always opens an E line; anterior then tracks the employee key, so a key
        // that comes back after another starts a second E block.
        if (primera || f.ClaveEmpleado != anterior)
            lineas << QStringLiteral("E       ") + izquierda(identificador(f.ClaveEmpleado, f.Referencia, a.Referencia), 7) +
                          QString(88, u' ');
        primera = false;
        anterior = f.ClaveEmpleado;
        // The description is cut to its field so value, date and year keep
        // their columns.
        lineas << QStringLiteral("D ") + izquierda(a.TipoDeNomina, 23) + derecha(QString::number(a.Periodo), 3) +
                      derecha(QStringLiteral("2"), 2) + QString(19, u' ') + izquierda(f.Incidencia.left(34), 34) +
                      derecha(f.Valor.conEscala(2).toString(), 15) + u' ' + izquierda(fecha(f.Fecha), 15) + u' ' +
                      izquierda(f.Fecha.toString(QStringLiteral("yyyy")), 4) + u' ' + QString(27, u' ');
    }
    return enArchivo(lineas);
}

QByteArray ArchivoDeVacaciones(const std::vector<FilaDeVacacion>& filas, bool referencia)
{
    QStringList lineas;
    bool primera = true;
    int anterior = 0;
    for (const FilaDeVacacion& f : filas) {
        if (primera || f.ClaveEmpleado != anterior)
            lineas << QStringLiteral("E") + izquierda(identificador(f.ClaveEmpleado, f.Referencia, referencia), 7);
        primera = false;
        anterior = f.ClaveEmpleado;
        const QString dia = fecha(f.Fecha);
        // The day's date in dd/MM/yyyy fills three of the pipe-separated fields.
        lineas << QStringLiteral("V") + f.Fecha.toString(QStringLiteral("yyyy")) + QStringLiteral("|1|0.00|") + dia +
                      u'|' + dia + QStringLiteral("||") + dia;
    }
    return enArchivo(lineas);
}

QString NombreDeArchivoDeMovimientos(int periodo)
{
    return QStringLiteral("MovimientoDYH_%1.txt").arg(periodo);
}

std::vector<FilaDeMovimiento> MovimientosDelPeriodo(const Conexion& cx, const FiltrosDeEmpleados& filtros,
                                                    const QDate& desde, const QDate& hasta, const QDate& hoy,
                                                    const AjustesContPAQ& a, bool* sinDias)
{
    const std::vector<FilaDeAsistencia> dias = TraeAsistenciaDeNomina(cx, filtros, desde, hasta, hoy);
    // Reports empty attendance separately from an empty result, since enabled settings can still
    // produce no movement from days that exist.
    if (sinDias)
        *sinDias = dias.empty();
    return CalculaMovimientos(dias, a, descripcionesDelCatalogo(cx));
}

std::vector<FilaDeVacacion> VacacionesDelPeriodo(const Conexion& cx, const FiltrosDeEmpleados& filtros,
                                                 const QDate& desde, const QDate& hasta, const QDate& hoy)
{
    // The extra true argument marks this as the vacation fetch; only CalculaVacaciones filtering
    // follows.
    return CalculaVacaciones(TraeAsistenciaDeNomina(cx, filtros, desde, hasta, hoy, true));
}

QString EscribeArchivoDeNomina(const QString& ruta, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. On any failure
    // the error text is returned and the target stays as it was; an empty string means success.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return f.errorString();
    return {};
}
