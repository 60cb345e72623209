/*
 * Runs the five reprocessing choices through the engine's stored procedures. Reprocesa logs the
 * run first. For the incident choice it then repairs the whole Incidencias register in one
 * transaction, calling AjustaIncidenciasDuplicadas and then AjustaIncidencias. After that it runs
 * reprocesaEmpleado for each listed employee in a transaction of his own, committed before the
 * progress callback sees him. The first database error, or a false from the callback, ends the
 * run, and what was already committed stays in the result.
 */
#include "attendance/Reproceso.h"

#include "db/Consulta.h"
#include "ui/ContextoDeVentana.h"

namespace {

// The register's row of one slot that its day does not show: the lateness
// of the day's period is counted again and the incident written back.
int sincronizaRanura(Transaccion& tr, int empleado, int num)
{
    // Slot 1 is the column ClaveIncidencia and any other number is ClaveIncidencia_2. The name is
    // spliced into both statements, so only these two literals reach the SQL text.
    const QString ranura = num == 1 ? QStringLiteral("ClaveIncidencia") : QStringLiteral("ClaveIncidencia_2");
    // Pairs each register row of that slot number with the employee's day rows whose entry lies
    // between the incident date's midnight and the next midnight. Only rows whose slot (null read
    // as 0) differs from the register's key are kept. For example, an incident with key 5 on a day
    // whose slot holds 0 is picked; a day already holding 5 is not.
    Consulta q(tr, QStringLiteral("Select A.NumAsistencia, A.Entrada, I.ClaveIncidencia From Incidencias I "
                                  "Join Asistencia A On A.ClaveEmpleado = I.ClaveEmpleado "
                                  "And A.Entrada >= Cast(I.FechaIncidencia As TimeStamp) "
                                  "And A.Entrada < DateAdd(1 Day To Cast(I.FechaIncidencia As TimeStamp)) "
                                  "Where I.ClaveEmpleado = :Empleado And I.Num = :Num "
                                  "And Coalesce(A.%1, 0) <> I.ClaveIncidencia "
                                  "Order By A.Entrada")
                           .arg(ranura));
    q.param(QStringLiteral("Empleado"), empleado).param(QStringLiteral("Num"), num);
    const std::vector<Fila> filas = q.filas();
    // For each picked row the lateness is recalculated from its entry before the slot gets the
    // register's key; the procedure's MENSAJE row is fetched but not read. The answer is the
    // number of rows picked.
    for (const Fila& f : filas) {
        Consulta r(tr, QStringLiteral("Select MENSAJE From P_CALCULA_RETARDOS(:Empleado, :Entrada)"));
        r.param(QStringLiteral("Empleado"), empleado).param(QStringLiteral("Entrada"), f[1]);
        r.primera();
        Consulta u(tr, QStringLiteral("Update Asistencia Set %1 = :Incidencia Where NumAsistencia = :Num").arg(ranura));
        u.param(QStringLiteral("Incidencia"), f[2]).param(QStringLiteral("Num"), f[0]);
        u.ejecuta();
    }
    return static_cast<int>(filas.size());
}

// The first column of the first row as an integer, or 0 when the procedure returns no row.
int registros(Consulta& q)
{
    const std::optional<Fila> f = q.primera();
    return f ? (*f)[0].toInt() : 0;
}

// Runs one employee's choice inside the caller's transaction and fills only the counts that choice
// produces; the others stay 0.
EmpleadoReprocesado reprocesaEmpleado(Transaccion& tr, const PeticionDeReproceso& p, int empleado)
{
    EmpleadoReprocesado r{.empleado = empleado};
    const QDateTime inicio = instante(p.desde);
    const QDateTime fin = instante(p.hasta);
    // The lateness pass over the period. For Retardos its count is the answer; the two punch
    // choices run it after the punches and drop its count.
    auto retardos = [&] {
        Consulta q(tr, QStringLiteral("Select REGISTROS From P_REPROCESA_RETARDOS(:Empleado, :Desde, :Hasta)"));
        q.param(QStringLiteral("Empleado"), empleado)
            .param(QStringLiteral("Desde"), inicio)
            .param(QStringLiteral("Hasta"), fin);
        return registros(q);
    };
    switch (p.tipo) {
    case TipoDeReproceso::ChecadasSinRecalcular:
    case TipoDeReproceso::ChecadasRecalculando: {
        Consulta q(tr, QStringLiteral("Select REGISTROS, DIASGENERADOS From P_REPROCESA_CHECADAS(:Empleado, :Desde, "
                                      ":Hasta, :Genera, :NumDia, :Semana)"));
        // The punch choices widen the range to 00:00:00.001 of the first day and 23:59:59.999 of
        // the last, so every punch of both end days is inside. Genera is 1 only when calendars are
        // recalculated. With no row back, both counts stay 0.
        q.param(QStringLiteral("Empleado"), empleado)
            .param(QStringLiteral("Desde"), instante(p.desde, QTime(0, 0, 0, 1)))
            .param(QStringLiteral("Hasta"), instante(p.hasta, QTime(23, 59, 59, 999)))
            .param(QStringLiteral("Genera"), p.tipo == TipoDeReproceso::ChecadasRecalculando ? 1 : 0)
            .param(QStringLiteral("NumDia"), p.numDia)
            .param(QStringLiteral("Semana"), p.semana);
        if (const std::optional<Fila> f = q.primera()) {
            r.registros = (*f)[0].toInt();
            r.diasGenerados = (*f)[1].toInt();
        }
        retardos();
        break;
    }
    case TipoDeReproceso::TiempoExtra: {
        Consulta q(tr, QStringLiteral("Select REGISTROS From P_REPROCESA_TIEMPO_EXTRA(:Empleado, :Desde, :Hasta)"));
        q.param(QStringLiteral("Empleado"), empleado)
            .param(QStringLiteral("Desde"), inicio)
            .param(QStringLiteral("Hasta"), fin);
        r.registros = registros(q);
        break;
    }
    case TipoDeReproceso::Retardos:
        r.registros = retardos();
        break;
    // The incident choice ignores the dates: every register row of the employee is matched, slot 1
    // and then slot 2, and the two counts are added.
    case TipoDeReproceso::Incidencias:
        r.incidencias = sincronizaRanura(tr, empleado, 1) + sincronizaRanura(tr, empleado, 2);
        break;
    }
    return r;
}

} // namespace

const QStringList& TiposDeReproceso()
{
    // The order must follow TipoDeReproceso's values 0 to 4, because TextoDeReproceso looks the
    // text up by the enum's number.
    static const QStringList t = {QStringLiteral("Checadas sin recalcular calendarios"),
                                  QStringLiteral("Tiempo Extra"), QStringLiteral("Retardos"),
                                  QStringLiteral("Checadas recalculando calendarios"), QStringLiteral("Incidencias")};
    return t;
}

QString TextoDeReproceso(TipoDeReproceso t)
{
    // QStringList::value gives an empty string for a number outside the list.
    return TiposDeReproceso().value(static_cast<int>(t));
}

QString MensajeDeErrorDeReproceso(int empleado, const QString& error)
{
    return QStringLiteral("Error al reprocesar al empleado ") + QString::number(empleado) + QStringLiteral("\r\r")
        + error;
}

int AjustaIncidenciasDuplicadas(Transaccion& tr)
{
    // Every row of a duplicated group, each group together and in the order
    // the rows were stored, so the first of each group is known.
    Consulta q(tr, QStringLiteral(
                       "Select I.ClaveEmpleado, I.FechaIncidencia, I.FechaAplico, I.ClaveIncidencia, I.Observaciones, "
                       "I.LoginAplico, I.PorCienFalta, I.PagaEmpresa, I.PorCienEmpresa, I.CertificadoIMSS, "
                       "I.PorCienIMSS, I.Folio From Incidencias I "
                       "Where (Select Count(*) From Incidencias J Where J.ClaveEmpleado = I.ClaveEmpleado "
                       "  And J.FechaIncidencia = I.FechaIncidencia "
                       "  And J.FechaAplico Is Not Distinct From I.FechaAplico "
                       "  And J.ClaveIncidencia = I.ClaveIncidencia "
                       "  And J.Observaciones Is Not Distinct From I.Observaciones "
                       "  And J.LoginAplico Is Not Distinct From I.LoginAplico) > 1 "
                       "Order By 1, 2, 3, 4, 5, 6, I.Rdb$Db_Key"));
    // The subquery keeps rows of groups larger than one that are equal in the six columns; Is Not
    // Distinct From lets two nulls match. Ordering by those columns and then Rdb$Db_Key puts each
    // group together, with its first-stored row first. mismoGrupo repeats the equality (null-ness,
    // then text) to find where a group ends.
    const std::vector<Fila> filas = q.filas();
    auto mismoGrupo = [](const Fila& a, const Fila& b) {
        for (int i = 0; i < 6; ++i)
            if (a[i].isNull() != b[i].isNull() || a[i].toString() != b[i].toString())
                return false;
        return true;
    };
    int quitadas = 0;
    // Each pass rebuilds the group from i to j. The delete removes every copy matching the first
    // row's six columns, and the insert puts back one row with the first row's twelve columns and
    // Num 1. Example: three equal rows mean three deleted, one inserted, and 2 added to the
    // answer.
    for (size_t i = 0; i < filas.size();) {
        const Fila& primera = filas[i];
        size_t j = i + 1;
        while (j < filas.size() && mismoGrupo(primera, filas[j]))
            ++j;
        Consulta borra(tr, QStringLiteral(
                               "Delete From Incidencias Where ClaveEmpleado = :Empleado And FechaIncidencia = :Fecha "
                               "And FechaAplico Is Not Distinct From :Aplico And ClaveIncidencia = :Incidencia "
                               "And Observaciones Is Not Distinct From :Observaciones "
                               "And LoginAplico Is Not Distinct From :Login"));
        const char* const nombres[] = {"Empleado", "Fecha", "Aplico", "Incidencia", "Observaciones", "Login"};
        for (int k = 0; k < 6; ++k)
            borra.param(QString::fromLatin1(nombres[k]), primera[k]);
        borra.ejecuta();
        Consulta pon(tr, QStringLiteral(
                             "Insert Into Incidencias (ClaveEmpleado, FechaIncidencia, FechaAplico, ClaveIncidencia, "
                             "Observaciones, LoginAplico, PorCienFalta, PagaEmpresa, PorCienEmpresa, CertificadoIMSS, "
                             "PorCienIMSS, Folio, Num) Values (:C0, :C1, :C2, :C3, :C4, :C5, :C6, :C7, :C8, :C9, "
                             ":C10, :C11, 1)"));
        for (int k = 0; k < 12; ++k)
            pon.param(QStringLiteral("C%1").arg(k), primera[k]);
        pon.ejecuta();
        quitadas += static_cast<int>(j - i) - 1;
        i = j;
    }
    return quitadas;
}

int AjustaIncidencias(Transaccion& tr)
{
    // Each employee and date holding more than one row under the same Num is one clash.
    Consulta q(tr, QStringLiteral("Select ClaveEmpleado, FechaIncidencia From Incidencias "
                                  "Group By ClaveEmpleado, FechaIncidencia, Num Having Count(*) > 1"));
    const std::vector<Fila> choques = q.filas();
    int cambiadas = 0;
    for (const Fila& f : choques) {
        // Within a clash, the rows whose FechaAplico equals the latest for that employee and date
        // move to Num 2. filasAfectadas counts every one of them, so two rows sharing the latest
        // time both count.
        Consulta u(tr, QStringLiteral("Update Incidencias Set Num = 2 Where ClaveEmpleado = :Empleado "
                                      "And FechaIncidencia = :Fecha And FechaAplico = (Select Max(FechaAplico) "
                                      "From Incidencias Where ClaveEmpleado = :Empleado And FechaIncidencia = :Fecha)"));
        u.param(QStringLiteral("Empleado"), f[0]).param(QStringLiteral("Fecha"), f[1]);
        u.ejecuta();
        cambiadas += static_cast<int>(u.filasAfectadas());
    }
    return cambiadas;
}

ResultadoDeReproceso Reprocesa(ContextoDeVentana& ctx, const PeticionDeReproceso& p, const AvanceDeReproceso& avance)
{
    ResultadoDeReproceso r;
    ctx.RegistraBitacora(QStringLiteral("Reproceso ") + TextoDeReproceso(p.tipo) + QStringLiteral(" Periodo ")
                         + p.desde.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
                         + p.hasta.toString(QStringLiteral("dd/MM/yyyy")));
    const Conexion& cx = ctx.conexion();
    // The register repair commits before any employee runs. If it fails, the run ends with only
    // error set.
    if (p.tipo == TipoDeReproceso::Incidencias) {
        try {
            Transaccion tr(cx);
            AjustaIncidenciasDuplicadas(tr);
            AjustaIncidencias(tr);
            tr.commit();
        } catch (const ErrorBD& e) {
            r.error = e.mensaje();
            return r;
        }
    }
    // Each employee commits before he is added to hechos. On an error his transaction goes out of
    // scope uncommitted, his key and the server's text are returned, and no later employee runs.
    for (int empleado : p.empleados) {
        EmpleadoReprocesado hecho;
        try {
            Transaccion tr(cx);
            hecho = reprocesaEmpleado(tr, p, empleado);
            tr.commit();
        } catch (const ErrorBD& e) {
            r.empleadoConError = empleado;
            r.error = e.mensaje();
            return r;
        }
        r.hechos.push_back(hecho);
        // Cancelling needs a false while employees remain, so a false after the last one still
        // leaves ok() true.
        if (avance && !avance(static_cast<int>(r.hechos.size()), hecho)
            && r.hechos.size() < p.empleados.size()) {
            r.cancelado = true;
            return r;
        }
    }
    return r;
}
