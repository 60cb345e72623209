/*
 * Applies or removes one incident for one employee or a group over a range of dates, through the
 * database procedures P_APLICA_INCIDENCIAS and P_SUPRIME_INCIDENCIAS. It also offers helpers
 * around the Incidencias table: catalog lookup, the yearly query, column titles and saving
 * observations. AplicaIncidencia and SuprimeIncidencia both go through procesa. procesa validates
 * the request and calls the procedure once per date and employee, each call in a transaction of
 * its own. It turns each returned code into a result line through TextoDeAplicacion or
 * TextoDeSupresion and LineaDeResultado, and on applying it may also write payroll fields. Result
 * lines go to the returned memo and to an optional callback.
 */
#include "attendance/AplicacionDeIncidencias.h"
#include "attendance/Reproceso.h"

#include "db/Consulta.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"

#include <cmath>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");
const QString kErrorAlActualizar = QStringLiteral("Error al actualizar los datos\r\r");
const QString kBitacora = QStringLiteral("Aplicar Incidencias. Empleado:");

enum class Accion { Aplicar, Suprimir };

// Amounts of four decimals, as the payroll system reads them.
double cuatroDecimales(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

// The MENSAJE column is returned as the result code. When no row comes back the result is 0, which
// TextoDeAplicacion reports as a generic error. Num requests the second incident slot of the day
// when segunda is set, and the first otherwise.
int llamaAplicacion(const Conexion& cx, const PeticionDeIncidencia& p, int empleado, const QDate& fecha)
{
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral("Select MENSAJE, DIASGENERADOS From P_APLICA_INCIDENCIAS(:Empleado, :Fecha, "
                                  ":Incidencia, :Tarde, :Temprano, :Folio, :Observaciones, :Num)"));
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Fecha"), InstanteDeIncidencia(fecha))
        .param(QStringLiteral("Incidencia"), p.incidencia)
        .param(QStringLiteral("Tarde"), p.minutosEntrarTarde)
        .param(QStringLiteral("Temprano"), p.minutosSalirTemprano)
        .param(QStringLiteral("Folio"), p.folio)
        .param(QStringLiteral("Observaciones"), p.observaciones)
        .param(QStringLiteral("Num"), p.segunda ? 2 : 1);
    const std::optional<Fila> f = q.primera();
    // Each call commits on its own, so rows already applied stay applied if a later call throws.
    tr.commit();
    return f ? (*f)[0].toInt() : 0;
}

// The register keeps one row per employee, incident and date; the engine
// may have put it in the other slot than the one asked for.
void escribeNomina(const Conexion& cx, const PeticionDeIncidencia& p, int empleado, const QDate& fecha)
{
    // Precondition: p.nomina is set; procesa calls this only then.
    const DatosDeNomina& n = *p.nomina;
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral("Update Incidencias Set PorCienFalta = :Falta, PagaEmpresa = :Paga, "
                                  "PorCienEmpresa = :Empresa, CertificadoIMSS = :Certificado, PorCienIMSS = :IMSS "
                                  "Where ClaveEmpleado = :Empleado And ClaveIncidencia = :Incidencia "
                                  "And FechaIncidencia = :Fecha"));
    // Percentages are rounded to four decimals and the certificate is cut to 20 characters before
    // writing. pagaEmpresa is stored as 1 or 0.
    q.param(QStringLiteral("Falta"), cuatroDecimales(n.porCienFalta))
        .param(QStringLiteral("Paga"), n.pagaEmpresa ? 1 : 0)
        .param(QStringLiteral("Empresa"), cuatroDecimales(n.porCienEmpresa))
        .param(QStringLiteral("Certificado"), n.certificadoIMSS.left(20))
        .param(QStringLiteral("IMSS"), cuatroDecimales(n.porCienIMSS))
        .param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Incidencia"), p.incidencia)
        .param(QStringLiteral("Fecha"), fecha);
    q.ejecuta();
    tr.commit();
}

// Works like llamaAplicacion: the first column is the code, and 0 is returned when no row comes
// back.
int llamaSupresion(const Conexion& cx, const PeticionDeIncidencia& p, int empleado, const QDate& fecha)
{
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral("Select MENSAJE From P_SUPRIME_INCIDENCIAS(:Empleado, :Fecha, :Incidencia, "
                                  ":Folio, :Observaciones)"));
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Fecha"), InstanteDeIncidencia(fecha))
        .param(QStringLiteral("Incidencia"), p.incidencia)
        .param(QStringLiteral("Folio"), p.folio)
        .param(QStringLiteral("Observaciones"), p.observaciones);
    const std::optional<Fila> f = q.primera();
    tr.commit();
    return f ? (*f)[0].toInt() : 0;
}

ProcesoDeIncidencias procesa(ContextoDeVentana& ctx, const PeticionDeIncidencia& p, const QDateTime& ahora,
                             const LineaDeProceso& linea, QWidget* padre, Accion accion)
{
    ProcesoDeIncidencias r;
    // Each line goes to r.memo and, when a callback is set, to the callback at once, so a window
    // can show progress while the loop runs.
    auto escribe = [&](const QString& texto) {
        r.memo << texto;
        if (linea)
            linea(texto);
    };
    // The header is written before validation. A refused request therefore still returns a memo
    // with these three lines, with iniciado false.
    escribe(kEncabezadoDeResultados);
    escribe(QStringLiteral("Fecha y Hora: ") + ahora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    escribe(QString());

    if (p.incidencia == 0) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneIncidencia, {kAceptar}, padre);
        return r;
    }
    // An individual request carries its one employee first, and 0 there means none was chosen. A
    // group request only needs a non-empty list.
    if (p.empleados.empty() || (!p.porGrupo && p.empleados.front() == 0)) {
        Mensaje(TipoMensaje::Informacion, p.porGrupo ? kGrupoVacio : kSeleccioneEmpleadoIncidencias, {kAceptar},
                padre);
        return r;
    }
    // A period that ends before it starts has no date: said, not run.
    if (!p.del.isValid() || !p.al.isValid() || p.del > p.al) {
        Mensaje(TipoMensaje::Informacion, kVerifiqueFechas, {kAceptar}, padre);
        return r;
    }
    // From here on the bitácora entry is always written, even when a database error stops the
    // loop.
    r.iniciado = true;
    const Conexion& cx = ctx.conexion();
    try {
        // Dates form the outer loop and employees the inner one, so the memo lists every employee
        // for one date before moving to the next. The d.isValid() test also stops the loop should
        // addDays leave the valid date range.
        for (QDate d = p.del; d.isValid() && d <= p.al; d = d.addDays(1)) {
            for (int empleado : p.empleados) {
                int codigo = 0;
                QString texto;
                if (accion == Accion::Aplicar) {
                    // Rule checks run only for an individual request. An employee who fails them
                    // gets no procedure call and no result line.
                    if (!p.porGrupo && !ctx.ChecaReglasIncidencia(p.incidencia, empleado, d))
                        continue;
                    codigo = llamaAplicacion(cx, p, empleado, d);
                    texto = TextoDeAplicacion(codigo);
                } else {
                    codigo = llamaSupresion(cx, p, empleado, d);
                    texto = TextoDeSupresion(codigo);
                }
                escribe(LineaDeResultado(texto, empleado, d, p.incidencia));
                // Any code other than 1 counts as a refusal. Payroll fields are written only after
                // a successful apply.
                if (codigo != 1)
                    r.conRechazos = true;
                else if (accion == Accion::Aplicar && p.nomina)
                    escribeNomina(cx, p, empleado, d);
            }
        }
        r.completo = true;
    } catch (const ErrorBD& e) {
        // A database error ends the whole run: completo stays false, and the calls committed
        // before it are kept.
        r.error = e.mensaje();
        Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, padre);
    }
    // A group run is logged as "Varios" and an individual one by the first employee's number.
    const QString quien = p.porGrupo ? QStringLiteral("Varios") : QString::number(p.empleados.front());
    const QString que = accion == Accion::Aplicar ? QStringLiteral(" Incidencia: ")
                                                  : QStringLiteral(" Suprimió Incidencia: ");
    ctx.RegistraBitacora(kBitacora + quien + que + QString::number(p.incidencia));
    return r;
}

QString siNo(const char* columna, const char* alias)
{
    // Example: siNo("C.Sancion", "Sancion") gives "Case When C.Sancion = 1 Then 'Si' Else 'No' End
    // As Sancion", so null or any value other than 1 shows as 'No'.
    return QStringLiteral("Case When %1 = 1 Then 'Si' Else 'No' End As %2")
        .arg(QString::fromLatin1(columna), QString::fromLatin1(alias));
}

} // namespace

// Maps the code returned by P_APLICA_INCIDENCIAS to the prefix of a result line. Codes outside
// 1–9, including the 0 returned when no row comes back, fall to the generic error.
QString TextoDeAplicacion(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("Procesada = > ");
    case 2: return QStringLiteral("No se proceso debido a que ya hay una incidencia igual = > ");
    case 3: return QStringLiteral("No existe en el catálogo = > ");
    case 4: return QStringLiteral("El empleado no esta dado de alta = > ");
    case 5: return QStringLiteral("No se puede aplicar la incidencia de uso interno: FXR = > ");
    case 6: return QStringLiteral("Ya estan las dos incidencias ocupadas = > ");
    case 7: return QStringLiteral("Las Incidencias son incompatibles, una es sancion y la otra no = > ");
    case 8: return QStringLiteral("No se proceso debido a que ya hay dos incidencias en el día = > ");
    case 9: return QStringLiteral("Error: No hay calendario = > ");
    default: return QStringLiteral("Error al procesar = > ");
    }
}

// Removal knows codes 1–5; any other code, including 0, is reported as a generic error.
QString TextoDeSupresion(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("Procesada (Suprimida) = > ");
    case 2: return QStringLiteral("No esta registrada = > ");
    case 3: return QStringLiteral("No existe en el catálogo = > ");
    case 4: return QStringLiteral("El empleado no esta dado de alta = > ");
    case 5: return QStringLiteral("Incidencia de uso interno: FXR = > ");
    default: return QStringLiteral("Error al procesar = > ");
    }
}

QString LineaDeResultado(const QString& texto, int empleado, const QDate& fecha, int incidencia)
{
    // The date is written as dd/MM/yy with a two-digit year, after the prefix text from
    // TextoDeAplicacion or TextoDeSupresion.
    return texto + QStringLiteral("Empleado: ") + QString::number(empleado) + QStringLiteral(" Fecha: ")
        + fecha.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" Incidencia: ") + QString::number(incidencia);
}

QDateTime InstanteDeIncidencia(const QDate& fecha)
{
    // The procedures receive the date at one millisecond past midnight, while the direct
    // Incidencias updates in this file pass the plain date.
    return instante(fecha, QTime(0, 0, 0, 1));
}

std::optional<IncidenciaDelCatalogo> TraeIncidenciaDelCatalogo(const Conexion& cx, int clave)
{
    // The lookup uses a read-only transaction and returns nullopt when the key has no row. Each
    // flag is true only when its column equals 1, so null or any other value reads as false.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, AfectarDia, "
                                  "ConGoceDeSueldo, Sancion, EntrarTarde, SalirTemprano, EsFalta "
                                  "From CatalogoIncidencias Where ClaveIncidencia = :Clave"));
    q.param(QStringLiteral("Clave"), clave);
    const std::optional<Fila> f = q.primera();
    if (!f)
        return std::nullopt;
    IncidenciaDelCatalogo i;
    i.clave = (*f)[0].toInt();
    i.descripcion = (*f)[1].toString();
    i.descripcionCorta = (*f)[2].toString();
    i.afectarDia = (*f)[3].toInt() == 1;
    i.conGoceDeSueldo = (*f)[4].toInt() == 1;
    i.sancion = (*f)[5].toInt() == 1;
    i.entrarTarde = (*f)[6].toInt() == 1;
    i.salirTemprano = (*f)[7].toInt() == 1;
    i.esFalta = (*f)[8].toInt() == 1;
    return i;
}

QString MensajeIncidenciaDesconocida(int clave)
{
    return QStringLiteral("La clave de la Incidencia ") + QString::number(clave) + QStringLiteral(" no ha sido registrada");
}

ProcesoDeIncidencias AplicaIncidencia(ContextoDeVentana& ctx, const PeticionDeIncidencia& p, const QDateTime& ahora,
                                      const LineaDeProceso& linea, QWidget* padre)
{
    return procesa(ctx, p, ahora, linea, padre, Accion::Aplicar);
}

ProcesoDeIncidencias SuprimeIncidencia(ContextoDeVentana& ctx, const PeticionDeIncidencia& p, const QDateTime& ahora,
                                       const LineaDeProceso& linea, QWidget* padre)
{
    return procesa(ctx, p, ahora, linea, padre, Accion::Suprimir);
}

ConsultaSql ConsultaDeIncidenciasDelAnio(int empleado, int anio, bool nomina, const ClausulaDeOrden& orden)
{
    // Builds the SQL text and its parameters without running it. With nomina, the payroll columns
    // come before the flag columns. Left joins keep incidents whose catalog or employee row is
    // missing, with those columns null, and Coalesce turns missing name parts into empty text.
    QString sql = QStringLiteral(
        "Select I.FechaIncidencia, I.ClaveIncidencia, C.DescripcionIncidencia, C.DescripcionCorta, I.ClaveEmpleado, "
        "Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, '') "
        "As NombreEmpleado, ");
    if (nomina)
        sql += siNo("C.EsFalta", "EsFalta") + QStringLiteral(", C.Dia7, C.PTU, C.INFONAVIT, ")
            + QStringLiteral("Case When C.IMSS = 'A' Then 'Ausentismo' Else 'Incapacidad' End As IMSS, ")
            + QStringLiteral("I.PorCienFalta, ") + siNo("I.PagaEmpresa", "PagaEmpresa")
            + QStringLiteral(", I.PorCienEmpresa, I.CertificadoIMSS, I.PorCienIMSS, ");
    sql += siNo("C.AfectarDia", "AfectarDia") + QStringLiteral(", ") + siNo("C.ConGoceDeSueldo", "ConGoceDeSueldo")
        + QStringLiteral(", ") + siNo("C.EntrarTarde", "EntrarTarde") + QStringLiteral(", ")
        + siNo("C.SalirTemprano", "SalirTemprano") + QStringLiteral(", ") + siNo("C.Sancion", "Sancion");
    sql += QStringLiteral(
        ", I.Folio, I.Observaciones, I.LoginAplico, I.FechaAplico, P.DescripcionPuesto, D.DescripcionDepartamento, "
        "M.DescripcionCalendario, S.DescripcionSucursal, I.Num "
        "From Incidencias I "
        "Left Join CatalogoIncidencias C On C.ClaveIncidencia = I.ClaveIncidencia "
        "Left Join Empleados E On E.ClaveEmpleado = I.ClaveEmpleado "
        "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
        "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
        "Left Join CalendarioMaestro M On M.ClaveCalendario = E.ClaveCalendario "
        "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
        "Where I.ClaveEmpleado = :Empleado And I.FechaIncidencia Between :Desde And :Hasta");
    // The Order By clause is appended only when the clause has terms.
    if (!orden.vacia())
        sql += QStringLiteral(" Order By ") + orden.texto();
    // The range runs from 1 January to 31 December of anio, and Between includes both ends.
    return {sql,
            {{QStringLiteral("Empleado"), empleado},
             {QStringLiteral("Desde"), QDate(anio, 1, 1)},
             {QStringLiteral("Hasta"), QDate(anio, 12, 31)}}};
}

QString TituloDeIncidenciasDelAnio(const QString& campo)
{
    static const QHash<QString, QString> t = {
        {QStringLiteral("NOMBREEMPLEADO"), QStringLiteral("Nombre")},
        {QStringLiteral("ESFALTA"), QStringLiteral("Es Falta")},
        {QStringLiteral("DIA7"), QStringLiteral("7o. Día")},
        {QStringLiteral("PORCIENFALTA"), QStringLiteral("% Falta")},
        {QStringLiteral("PAGAEMPRESA"), QStringLiteral("Paga Empresa")},
        {QStringLiteral("PORCIENEMPRESA"), QStringLiteral("% Empresa")},
        {QStringLiteral("CERTIFICADOIMSS"), QStringLiteral("Certificado IMSS")},
        {QStringLiteral("PORCIENIMSS"), QStringLiteral("% IMSS")},
    };
    // The field name is matched in any case, and a field without an entry returns an empty string.
    return t.value(campo.toUpper());
}

bool GuardaObservaciones(ContextoDeVentana& ctx, int empleado, const QDate& fecha, int incidencia, int num,
                         const QString& texto, QWidget* padre)
{
    // Nothing is written without the Guardar right of the apply-incidents menu and a chosen
    // employee. Both refusals return false after telling the user.
    if (!ctx.TraeAcceso(kMenuAplicarIncidencias).Guardar) {
        ctx.SinAcceso();
        return false;
    }
    if (empleado == 0) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un empleado con con incidencias"), {kAceptar},
                padre);
        return false;
    }
    try {
        Transaccion tr(ctx.conexion());
        Consulta q(tr, QStringLiteral("Update Incidencias Set Observaciones = :Texto Where ClaveEmpleado = :Empleado "
                                      "And FechaIncidencia = :Fecha And ClaveIncidencia = :Incidencia And Num = :Num"));
        // Observations are cut to 250 characters and stored only on the row matching employee,
        // date, incidence and slot Num.
        q.param(QStringLiteral("Texto"), texto.left(250))
            .param(QStringLiteral("Empleado"), empleado)
            .param(QStringLiteral("Fecha"), fecha)
            .param(QStringLiteral("Incidencia"), incidencia)
            .param(QStringLiteral("Num"), num);
        q.ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error al actualizar los datos.\r\r") + e.mensaje(), {kAceptar},
                padre);
        return false;
    }
    return true;
}
