/*
 * Builds the day board's SQL. delDia gives the shared From and Where clauses, and Generales and
 * ConsultaDelDia add the select list, the group filter and the order on top of them. The three
 * condition strings are shared, so the counts and the lists pick the same rows.
 */
#include "attendance/TableroDelDia.h"

#include "db/Consulta.h"
#include "ui/Sesion.h"

namespace {

// The entry counts as punched only with 'S'; a null status is read as 'N'. Past means the entry
// plus LimiteParaChecar minutes (0 when null) lies before :Ahora.
const QString kLlego = QStringLiteral("A.StatusEntrada = 'S'");
const QString kNoLlego = QStringLiteral("Coalesce(A.StatusEntrada, 'N') <> 'S'");
const QString kPasado = QStringLiteral("DateAdd(Coalesce(E.LimiteParaChecar, 0) Minute To A.Entrada) < :Ahora");

// Today's working-day rows of active employees the user may see.
ConsultaSql delDia(const Sesion& s, const QDateTime& ahora)
{
    // Today runs from midnight of ahora's date to the next midnight. The department and project
    // filters are each added only when the session's value is nonzero, so a user with both sees
    // only employees matching both.
    ConsultaSql c{QStringLiteral("From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado "
                                 "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
                                 "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
                                 "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
                                 "Where A.Entrada >= :Hoy And A.Entrada < :Manana And A.TipoDia = 1 "
                                 "And E.Status = 0"),
                  {{QStringLiteral("Hoy"), instante(ahora.date())},
                   {QStringLiteral("Manana"), instante(ahora.date().addDays(1))}}};
    if (s.DepartamentoUsuario != 0) {
        c.sql += QStringLiteral(" And E.ClaveDepartamento = :DepartamentoUsuario");
        c.parametros.emplace_back(QStringLiteral("DepartamentoUsuario"), s.DepartamentoUsuario);
    }
    if (s.ProyectoUsuario != 0) {
        c.sql += QStringLiteral(" And E.ClaveProyecto = :ProyectoUsuario");
        c.parametros.emplace_back(QStringLiteral("ProyectoUsuario"), s.ProyectoUsuario);
    }
    return c;
}

} // namespace

CuentasDelDia Generales(Transaccion& tr, const Sesion& sesion, const QDateTime& ahora)
{
    const ConsultaSql base = delDia(sesion, ahora);
    // One row of four sums, where Coalesce turns an empty day into zeros. Example: 10 rows, 6 with
    // 'S' and 4 without, one of them past its limit, give 10, 6, 4 and 1.
    Consulta q(tr, QStringLiteral("Select Count(*), "
                                  "Coalesce(Sum(Case When %1 Then 1 Else 0 End), 0), "
                                  "Coalesce(Sum(Case When %2 Then 1 Else 0 End), 0), "
                                  "Coalesce(Sum(Case When %2 And %3 Then 1 Else 0 End), 0) ")
                           .arg(kLlego, kNoLlego, kPasado)
                       + base.sql);
    for (const auto& [nombre, valor] : base.parametros)
        q.param(nombre, valor);
    q.param(QStringLiteral("Ahora"), ahora);
    CuentasDelDia c;
    if (const std::optional<Fila> f = q.primera()) {
        c.porAsistir = (*f)[0].toInt();
        c.yaLlegaron = (*f)[1].toInt();
        c.noHanLlegado = (*f)[2].toInt();
        c.yaNoLlegaron = (*f)[3].toInt();
    }
    return c;
}

ConsultaSql ConsultaDelDia(GrupoDelDia grupo, const Sesion& sesion, const QDateTime& ahora, const ClausulaDeOrden& orden)
{
    const ConsultaSql base = delDia(sesion, ahora);
    ConsultaSql c{QStringLiteral("Select E.ClaveEmpleado, Coalesce(E.Nombre, '') || ' ' || "
                                 "Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, '') As Nombre, "
                                 "A.Entrada, P.DescripcionPuesto, D.DescripcionDepartamento, S.DescripcionSucursal ")
                      + base.sql,
                  base.parametros};
    switch (grupo) {
    case GrupoDelDia::YaLlegaron: c.sql += QStringLiteral(" And ") + kLlego; break;
    case GrupoDelDia::NoHanLlegado: c.sql += QStringLiteral(" And ") + kNoLlego; break;
    case GrupoDelDia::YaNoLlegaron:
        c.sql += QStringLiteral(" And ") + kNoLlego + QStringLiteral(" And ") + kPasado;
        // Only this group's text holds :Ahora, so only this group binds it.
        c.parametros.emplace_back(QStringLiteral("Ahora"), ahora);
        break;
    }
    // With no order chosen, rows go by the first column, the employee key.
    c.sql += QStringLiteral(" Order By ") + (orden.vacia() ? QStringLiteral("1") : orden.texto());
    return c;
}
