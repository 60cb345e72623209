/*
 * Builds the statements of the time and attendance reports and the windows that show them. Each
 * report is an InformeDeTiempo record in a static table. A record names its builder function (for
 * example ConsultaPuntualidad), its default order, its printed columns and flags that add extra
 * controls. TfrmReporteDeTiempo reads its controls into ParametrosDeTiempo, passes them to the
 * record's builder and opens the resulting SQL and parameters in the grid. Most builders share
 * filtrosComunes for the name, key, period and user-binding filters and ordena for the order.
 * TfrmReporteDiasIncompletos is a separate window with a second grid of one day's punches, and
 * ChecadasDat, EscribeDat and ArchivoDat export punches to a fixed-width text file.
 */
#include "reports/ReportesDeTiempo.h"

#include "db/Consulta.h"
#include "db/ErrorBD.h"
#include "platform/Rutas.h"
#include "platform/Version.h"
#include "reports/Reportes.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"
#include "db/ModeloConsulta.h"
#include "reports/DatosDeAsistencia.h"
#include "reports/ImpresionDeTabla.h"
#include "reports/VistaPrevia.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStringEncoder>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QDateEdit>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The full name is upper-cased so that it can be compared with the upper-cased name prefix that
// filtrosComunes binds.
const QString kNombreCompleto = QStringLiteral(
    "Upper(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, ''))");
// This is the same concatenation without Upper, aliased Nombre. It is the displayed name, and the
// default order "Nombre" refers to this alias.
const QString kNombre = QStringLiteral(
    "Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, '') As Nombre");

// The catalogues every member shows next to the employee.
const QString kCatalogosDelEmpleado = QStringLiteral(
    " Left Join Puestos P On P.ClavePuesto = E.ClavePuesto"
    " Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento"
    " Left Join CalendarioMaestro C On C.ClaveCalendario = E.ClaveCalendario"
    " Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal");
// Every column here is a plain column, so resumen can list the same text in both Select and Group
// By.
const QString kColumnasDelEmpleado = QStringLiteral(
    "E.ClavePuesto, P.DescripcionPuesto, E.ClaveDepartamento, D.DescripcionDepartamento, E.ClaveCalendario, "
    "C.DescripcionCalendario, E.ClaveSucursal, S.DescripcionSucursal");

// Hours and minutes of a number of minutes as "hh:mm": the hours keep their
// CHAR(2) width below 100 and widen above it, the minutes are CHAR(`ancho`).
QString horasYMinutos(const QString& minutos, int ancho = 2)
{
    // Integer division of the minute count by 60 gives the hours. For example, 135 minutes gives 2
    // hours and Mod(135, 60) gives 15 minutes.
    const QString h = QStringLiteral("Cast((%1) / 60 As Integer)").arg(minutos);
    // Char(2) cannot hold three or more digits, so from 100 hours on the hours are cast to
    // VarChar(11) instead. 6000 minutes therefore shows 100 hours, not a cast error.
    return QStringLiteral("Case When %1 < 100 Then Cast(%1 As Char(2)) Else Cast(%1 As VarChar(11)) End || ':' || "
                          "Cast(Mod((%2), 60) As Char(%3))")
        .arg(h, minutos)
        .arg(ancho);
}

// Name, key range, period on `campoFecha` and the user's department or
// project; `activos` adds the employee status.
void filtrosComunes(ConsultaArmada& c, const ParametrosDeTiempo& p, const QString& campoFecha, bool activos = true)
{
    // The period is compared against the expression the caller passes, which lets the incident log
    // compare whole days instead of timestamps.
    c.sql += QStringLiteral(" Where %1 Like :Nombre and %2 Between :FechaINI and :FechaFIN").arg(kNombreCompleto, campoFecha);
    // The name filter is always present. A blank name binds just "%", which matches every name.
    c.parametros.emplace_back(QStringLiteral("Nombre"), p.nombre.trimmed().toUpper() + u'%');
    c.parametros.emplace_back(QStringLiteral("FechaINI"), instante(p.desde, p.horaINI));
    c.parametros.emplace_back(QStringLiteral("FechaFIN"), instante(p.hasta, p.horaFIN));
    // Every caller in this file uses the default, so only employees with Status 0 are included.
    if (activos)
        c.sql += QStringLiteral(" and E.Status = 0");
    // The key range applies only when both ends are above 0 and in order. For example, 5 to 3, or
    // 0 to 9, adds no key filter at all.
    if (p.claveINI > 0 && p.claveFIN > 0 && p.claveINI <= p.claveFIN) {
        c.sql += QStringLiteral(" and E.ClaveEmpleado Between :ClaveEmpleadoINI and :ClaveEmpleadoFIN");
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleadoINI"), p.claveINI);
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleadoFIN"), p.claveFIN);
    }
    // A user bound to a department or a project sees only that department's or project's
    // employees, in addition to the other filters.
    if (p.departamentoUsuario > 0) {
        c.sql += QStringLiteral(" and E.ClaveDepartamento = :ClaveDepartamento");
        c.parametros.emplace_back(QStringLiteral("ClaveDepartamento"), p.departamentoUsuario);
    }
    if (p.proyectoUsuario > 0) {
        c.sql += QStringLiteral(" and E.ClaveProyecto = :ClaveProyecto");
        c.parametros.emplace_back(QStringLiteral("ClaveProyecto"), p.proyectoUsuario);
    }
}

// The order: select positions from the sort dialog, else the member's own.
void ordena(ConsultaArmada& c, const QString& orden, const QString& porOmision)
{
    // Anything that EsOrdenDePosiciones rejects is replaced by the member's default order. An
    // empty result adds no Order By clause.
    const QString o = EsOrdenDePosiciones(orden) ? orden : porOmision;
    if (!o.isEmpty())
        c.sql += QStringLiteral(" Order By ") + o;
}

// Minutes early or late of each event, computed only when the slot was
// punched: entry late, exit early, meal start early, meal end late.
const char* const kDesvioDeEvento[] = {
    "A.RetardoEntrada",
    "Case When A.StatusSalida = 'S' Then DateDiff(Minute, A.RegistroSalida, A.Salida) Else 0 End",
    "Case When A.StatusEntradaComida = 'S' Then DateDiff(Minute, A.RegistroEntradaComida, A.EntradaComida) Else 0 End",
    "Case When A.StatusSalidaComida = 'S' Then DateDiff(Minute, A.SalidaComida, A.RegistroSalidaComida) Else 0 End",
};
// Parallel to kDesvioDeEvento: index e - 1 of each array belongs to event e (1 entry, 2 exit, 3
// meal start, 4 meal end).
const char* const kStatusDeEvento[] = {"A.StatusEntrada", "A.StatusSalida", "A.StatusEntradaComida",
                                       "A.StatusSalidaComida"};

// The bounds of each range: "A tiempo" below 1, then 1–10 … 46–60, then above 60.
struct Rango { int desde, hasta; };
// The entries are indexed by range number minus one. Range 1 uses only hasta, giving "< 1"; range
// 7 uses only desde, giving "> 60"; ranges 2 to 6 use both bounds with Between, which includes
// both ends.
const Rango kRangos[] = {{0, 1}, {1, 10}, {11, 20}, {21, 30}, {31, 45}, {46, 60}, {60, 0}};

// Worked minutes of a day with or without lateness deducted.
QString minutosLaborados(bool descontar)
{
    // Without deduction this is the worked minutes less authorised overtime and the recorded meal
    // minutes. For example, 540 - 60 - 45 = 435.
    if (!descontar)
        return QStringLiteral("(A.MinutosTrabajados - A.TiempoExtraAutorizado - A.MinutosDeComida)");
    // The meal is deducted only for employees with DescontarComida = 1. When both meal punches
    // exist the recorded meal minutes are used; otherwise the scheduled MinutosParaComida are
    // used.
    const QString comida = QStringLiteral(
        "(Case When E.DescontarComida = 1 Then (Case When A.StatusEntradaComida = 'S' and A.StatusSalidaComida = 'S' "
        "Then A.MinutosDeComida Else A.MinutosParaComida End) Else 0 End)");
    // Lateness is subtracted only when it exceeds the tolerance. For example, with 540 worked, 60
    // overtime, a delay of 15 against a tolerance of 10 and a 45-minute meal, the result is 540 -
    // (60 + 15) - 45 = 420.
    return QStringLiteral("(Case When A.RetardoEntrada <= A.EntradaTolerancia Then A.MinutosTrabajados - "
                          "A.TiempoExtraAutorizado - %1 Else A.MinutosTrabajados - (A.TiempoExtraAutorizado + "
                          "A.RetardoEntrada) - %1 End)")
        .arg(comida);
}

// Per employee: days, total and average as hours, total and average minutes.
ConsultaDeTiempo resumen(const ParametrosDeTiempo& p, const QString& minutos, const QString& condicion,
                         const QStringList& titulos, bool conRfc)
{
    // `titulos` needs five entries, used in this order: the day count, total hours, average hours,
    // total minutes and average minutes.
    ConsultaDeTiempo r;
    ConsultaArmada& c = r.consulta;
    // The total and the average are shown twice: as hours and minutes (with minutes cast to
    // Char(5)) and as plain minute numbers. The column aliases come from `titulos`.
    QStringList sel = {QStringLiteral("E.ClaveEmpleado"), kNombre,
                       QStringLiteral("Count(*) As \"%1\"").arg(titulos[0]),
                       horasYMinutos(QStringLiteral("Sum(%1)").arg(minutos), 5) + QStringLiteral(" As \"%1\"").arg(titulos[1]),
                       horasYMinutos(QStringLiteral("Avg(%1)").arg(minutos), 5) + QStringLiteral(" As \"%1\"").arg(titulos[2]),
                       QStringLiteral("Sum(%1) As \"%2\"").arg(minutos, titulos[3]),
                       QStringLiteral("Avg(%1) As \"%2\"").arg(minutos, titulos[4])};
    // The three name parts are grouped because the Nombre column concatenates them. Every other
    // column outside an aggregate must also be listed here.
    QStringList grupo = {QStringLiteral("E.ClaveEmpleado"), QStringLiteral("E.Nombre"), QStringLiteral("E.ApellidoPaterno"),
                         QStringLiteral("E.ApellidoMaterno")};
    // RFC and CURP are added to Select and Group By together, so the statement stays valid either
    // way.
    if (conRfc) {
        sel << QStringLiteral("E.RFC") << QStringLiteral("E.CURP");
        grupo << QStringLiteral("E.RFC") << QStringLiteral("E.CURP");
    }
    sel << QStringLiteral("E.Referencia") << kColumnasDelEmpleado;
    grupo << QStringLiteral("E.Referencia") << kColumnasDelEmpleado;
    c.sql = QStringLiteral("Select ") + sel.join(QStringLiteral(", ")) +
            QStringLiteral(" From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado") +
            kCatalogosDelEmpleado;
    filtrosComunes(c, p, QStringLiteral("A.Entrada"));
    // The member's condition is appended after the common filters and before Group By, so it
    // restricts rows, not groups.
    c.sql += QStringLiteral(" and ") + condicion;
    c.sql += QStringLiteral(" Group By ") + grupo.join(QStringLiteral(", "));
    ordena(c, p.orden, QStringLiteral("1"));
    return r;
}

} // namespace

ConsultaDeTiempo ConsultaPuntualidad(const ParametrosDeTiempo& p)
{
    ConsultaDeTiempo r;
    // The statement is built only if at least one of ranges 1 to 6 is checked. Otherwise the
    // window shows kSeleccioneUnRango instead.
    bool hayRango = false;
    for (int rango : p.rangos)
        hayRango = hayRango || (rango >= 1 && rango <= 6);
    if (!hayRango) {
        r.error = kSeleccioneUnRango;
        return r;
    }
    QList<int> eventos;
    // Events outside 1 to 4 are dropped and duplicates are removed. Each event and range pair then
    // yields unique parameter names.
    for (int e : p.eventos)
        if (e >= 1 && e <= 4 && !eventos.contains(e))
            eventos << e;
    if (eventos.isEmpty()) {
        r.error = kSeleccioneTipoDeRegistro;
        return r;
    }
    std::sort(eventos.begin(), eventos.end());
    QList<int> rangos;
    // Ranges are limited to 1 to 7 and deduplicated, so kRangos[x - 1] is always in bounds.
    for (int x : p.rangos)
        if (x >= 1 && x <= 7 && !rangos.contains(x))
            rangos << x;
    std::sort(rangos.begin(), rangos.end());

    ConsultaArmada& c = r.consulta;
    // Columns 4 to 7 show the deviation of each event in minutes, using the same expressions that
    // the range conditions below test.
    c.sql = QStringLiteral("Select E.ClaveEmpleado, E.Referencia, ") + kNombre +
            QStringLiteral(", Cast(A.Entrada As Date) As Fecha, A.RetardoEntrada, ") +
            QString::fromLatin1(kDesvioDeEvento[1]) + QStringLiteral(" As RetardoSalida, ") +
            QString::fromLatin1(kDesvioDeEvento[2]) + QStringLiteral(" As RetardoEntradaComida, ") +
            QString::fromLatin1(kDesvioDeEvento[3]) + QStringLiteral(" As RetardoSalidaComida, ") +
            QStringLiteral("A.RegistroEntrada, A.RegistroSalida, A.RegistroEntradaComida, A.RegistroSalidaComida, ") +
            kColumnasDelEmpleado +
            QStringLiteral(", E.FechaUltimaModificacion, E.FechaDeContratacion, E.FechaDeInicioDeLabores, "
                           "A.StatusEntrada, A.StatusSalida, A.StatusEntradaComida, A.StatusSalidaComida, "
                           "A.Entrada, A.Salida, A.EntradaComida, A.SalidaComida"
                           " From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado") +
            kCatalogosDelEmpleado;
    filtrosComunes(c, p, QStringLiteral("A.Entrada"));
    // Every checked event must have been punched.
    for (int e : eventos)
        c.sql += QStringLiteral(" and %1 = 'S'").arg(QString::fromLatin1(kStatusDeEvento[e - 1]));
    // One group of alternatives: any checked event in any checked range.
    QStringList o;
    for (int e : eventos) {
        const QString desvio = QString::fromLatin1(kDesvioDeEvento[e - 1]);
        for (int x : rangos) {
            // Parameter names combine event and range. For example, event 2 with range 3 gives
            // ":E2R3D" and ":E2R3H", bound to 11 and 20.
            const QString base = QStringLiteral("E%1R%2").arg(e).arg(x);
            if (x == 1) {
                o << QStringLiteral("(%1) < :%2").arg(desvio, base);
                c.parametros.emplace_back(base, kRangos[0].hasta);
            } else if (x == 7) {
                o << QStringLiteral("(%1) > :%2").arg(desvio, base);
                c.parametros.emplace_back(base, kRangos[6].desde);
            } else {
                o << QStringLiteral("(%1) Between :%2D and :%2H").arg(desvio, base);
                c.parametros.emplace_back(base + u'D', kRangos[x - 1].desde);
                c.parametros.emplace_back(base + u'H', kRangos[x - 1].hasta);
            }
        }
    }
    // All alternatives sit in one parenthesised Or, so a row is kept if any checked event falls in
    // any checked range.
    c.sql += QStringLiteral(" and (") + o.join(QStringLiteral(" or ")) + u')';
    ordena(c, p.orden, QStringLiteral("Nombre"));
    return r;
}

ConsultaDeTiempo ConsultaTiempoExtra(const ParametrosDeTiempo& p)
{
    ConsultaDeTiempo r;
    ConsultaArmada& c = r.consulta;
    // Punch times are shown only for slots whose status is 'S'; other slots show null.
    auto checada = [](const char* evento) {
        return QStringLiteral("Case When A.Status%1 = 'S' Then A.Registro%1 Else Null End As Registro%1")
            .arg(QString::fromLatin1(evento));
    };
    // For an unpunched slot the origin is blank; otherwise origin 0 shows "Reloj" and any other
    // value shows "Manual".
    auto origen = [](const char* evento) {
        return QStringLiteral("Case When A.Status%1 <> 'S' Then '' When A.Origen%1 = 0 Then 'Reloj' Else 'Manual' End "
                              "As Origen%1")
            .arg(QString::fromLatin1(evento));
    };
    // Meal times far before the day are the schedule's placeholders.
    auto comida = [](const char* evento) {
        return QStringLiteral("Case When A.%1 < A.Entrada - 3000 Then Null Else A.%1 End As %1")
            .arg(QString::fromLatin1(evento));
    };
    const QStringList sel = {
        QStringLiteral("E.ClaveEmpleado"), kNombre,
        QStringLiteral("Case When A.TipoDia = 1 and A.StatusAsistencia = 1 and A.Entrada <= Current_Timestamp Then "
                       "'Falta' Else 'Normal' End As StatusDia"),
        QStringLiteral("A.Entrada"),
        horasYMinutos(QStringLiteral("A.TiempoExtraAutorizado")) + QStringLiteral(" As TiempoExtra"),
        horasYMinutos(QStringLiteral("A.MinutosTrabajados - A.TiempoExtraAutorizado - A.MinutosDeComida")) +
            QStringLiteral(" As TiempoTrabajado"),
        horasYMinutos(QStringLiteral("A.MinutosDeComida")) + QStringLiteral(" As TiempoDeComida"),
        checada("Entrada"), checada("Salida"), checada("EntradaComida"), checada("SalidaComida"),
        QStringLiteral("Case When A.RetardoEntrada < 0 Then 0 Else A.RetardoEntrada End As RetardoEntrada"),
        QStringLiteral("T.DescripcionTipoDia"), QStringLiteral("A.ClaveIncidencia"), QStringLiteral("CI.DescripcionIncidencia"),
        QStringLiteral("A.Salida"), comida("EntradaComida"), comida("SalidaComida"),
        QStringLiteral("Case When A.HorarioAbierto = 1 Then 'Si' Else 'No' End As HorarioAbierto"),
        QStringLiteral("A.MinutosTrabajados"), QStringLiteral("A.MinutosDeComida"), QStringLiteral("A.MinutosPorTrabajar"),
        QStringLiteral("A.MinutosParaComida"), QStringLiteral("E.RFC"), QStringLiteral("E.CURP"),
        QStringLiteral("E.Referencia"), kColumnasDelEmpleado, origen("Entrada"), origen("Salida")};
    c.sql = QStringLiteral("Select ") + sel.join(QStringLiteral(", ")) +
            QStringLiteral(" From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado"
                           " Left Join TipoDia T On T.TipoDia = A.TipoDia"
                           " Left Join CatalogoIncidencias CI On CI.ClaveIncidencia = A.ClaveIncidencia") +
            kCatalogosDelEmpleado;
    filtrosComunes(c, p, QStringLiteral("A.Entrada"));
    // Only days with authorised overtime above 0 are listed.
    c.sql += QStringLiteral(" and A.TiempoExtraAutorizado > 0");
    ordena(c, p.orden, QStringLiteral("Nombre"));
    return r;
}

ConsultaDeTiempo ConsultaTiempoLaborado(const ParametrosDeTiempo& p)
{
    ConsultaDeTiempo r;
    ConsultaArmada& c = r.consulta;
    // The checkbox changes only the minutes shown. The filter below always uses the undeducted
    // figure, so checking it never removes days from the list.
    const QString m = minutosLaborados(p.descontarRetardos);
    const QString sinDescontar = minutosLaborados(false);
    c.sql = QStringLiteral("Select E.ClaveEmpleado, ") + kNombre +
            QStringLiteral(", Cast(A.Entrada As Date) As Fecha, ") + horasYMinutos(m) + QStringLiteral(" As HorasTrabajadas, ") +
            horasYMinutos(QStringLiteral("A.MinutosDeComida")) + QStringLiteral(" As HorasDeComida, ") + m +
            QStringLiteral(" As MinutosTrabajados, A.MinutosDeComida, E.RFC, E.CURP, E.Referencia, ") +
            kColumnasDelEmpleado +
            QStringLiteral(" From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado") +
            kCatalogosDelEmpleado;
    filtrosComunes(c, p, QStringLiteral("A.Entrada"));
    // A day is listed when its undeducted worked time is above 0. For example, 30 minutes late on
    // a 20-minute day still lists the day, with a negative deducted figure.
    c.sql += QStringLiteral(" and ") + sinDescontar + QStringLiteral(" > 0");
    ordena(c, p.orden, QStringLiteral("Nombre"));
    return r;
}

ConsultaDeTiempo ConsultaIncidencias(const ParametrosDeTiempo& p)
{
    ConsultaDeTiempo r;
    ConsultaArmada& c = r.consulta;
    auto siNo = [](const char* campo) {
        return QStringLiteral("Case When CI.%1 = 1 Then 'Si' Else 'No' End As %1").arg(QString::fromLatin1(campo));
    };
    // With the log checked, the statement reads BitacoraIncidencias and shows each apply or delete
    // operation; otherwise it reads the applied incidences. Both branches use the same common
    // filters.
    if (p.bitacora) {
        const QStringList sel = {
            QStringLiteral("Case When B.Status = 0 Then 'Aplicó' Else 'Suprimió' End As \"Operación\""),
            QStringLiteral("B.LoginAplico"), QStringLiteral("B.FechaAplico As \"En la Fecha\""),
            QStringLiteral("B.ClaveIncidencia"), QStringLiteral("CI.DescripcionIncidencia"), QStringLiteral("CI.DescripcionCorta"),
            QStringLiteral("B.FechaIncidencia"), QStringLiteral("E.ClaveEmpleado"), kNombre, siNo("AfectarDia"),
            siNo("ConGoceDeSueldo"), siNo("EntrarTarde"), siNo("SalirTemprano"), siNo("Sancion"), QStringLiteral("B.Folio"),
            QStringLiteral("B.Observaciones"), kColumnasDelEmpleado};
        c.sql = QStringLiteral("Select ") + sel.join(QStringLiteral(", ")) +
                QStringLiteral(" From BitacoraIncidencias B Join Empleados E On E.ClaveEmpleado = B.ClaveEmpleado"
                               " Left Join CatalogoIncidencias CI On CI.ClaveIncidencia = B.ClaveIncidencia") +
                kCatalogosDelEmpleado;
        // The log keeps the incident's day as a timestamp at midnight: the
        // period compares days, or the first day's entries would fall out.
        filtrosComunes(c, p, QStringLiteral("Cast(B.FechaIncidencia As Date)"));
    } else {
        const QStringList sel = {
            QStringLiteral("I.ClaveIncidencia"), QStringLiteral("CI.DescripcionIncidencia"), QStringLiteral("CI.DescripcionCorta"),
            QStringLiteral("I.FechaIncidencia"), QStringLiteral("E.ClaveEmpleado"), kNombre,
            QStringLiteral("Case When CI.EsFalta = 1 Then 'Si' Else 'No' End As \"Es Falta\""),
            QStringLiteral("CI.Dia7 As \"7o. Día\""), QStringLiteral("CI.PTU"), QStringLiteral("CI.INFONAVIT"),
            QStringLiteral("Case When CI.IMSS = 'A' Then 'Ausentismo' Else 'Incapacidad' End As IMSS"),
            QStringLiteral("I.PorCienFalta As \"% Falta\""),
            QStringLiteral("Case When I.PagaEmpresa = 1 Then 'Si' Else 'No' End As \"Paga Empresa\""),
            QStringLiteral("I.PorCienEmpresa As \"% Empresa\""), QStringLiteral("I.CertificadoIMSS As \"Certificado IMSS\""),
            QStringLiteral("I.PorCienIMSS As \"% IMSS\""), QStringLiteral("I.LoginAplico"), QStringLiteral("I.FechaAplico"),
            kColumnasDelEmpleado};
        c.sql = QStringLiteral("Select ") + sel.join(QStringLiteral(", ")) +
                QStringLiteral(" From Incidencias I Join Empleados E On E.ClaveEmpleado = I.ClaveEmpleado"
                               " Left Join CatalogoIncidencias CI On CI.ClaveIncidencia = I.ClaveIncidencia") +
                kCatalogosDelEmpleado;
        filtrosComunes(c, p, QStringLiteral("I.FechaIncidencia"));
    }
    // Positions follow each branch's select list. In the ordinary branch 4, 1, 6 are date,
    // incidence key and name; in the log branch the same positions are incidence key, operation
    // and short description.
    ordena(c, p.orden, QStringLiteral("4,1,6"));
    return r;
}

ConsultaDeTiempo ConsultaResumenIncidencias(const ParametrosDeTiempo& p)
{
    ConsultaDeTiempo r;
    ConsultaArmada& c = r.consulta;
    // Days are counted distinct by date, while Incidencias counts rows, so two rows on one day
    // count as one day and two incidences.
    c.sql = QStringLiteral("Select E.ClaveEmpleado, ") + kNombre +
            QStringLiteral(", A.ClaveIncidencia, CI.DescripcionIncidencia, Count(Distinct Cast(A.Entrada As Date)) As "
                           "\"Días\", Count(*) As Incidencias, E.Referencia, E.ClavePuesto, E.ClaveDepartamento, "
                           "E.ClaveCalendario, E.ClaveSucursal"
                           " From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado"
                           " Join CatalogoIncidencias CI On CI.ClaveIncidencia = A.ClaveIncidencia");
    filtrosComunes(c, p, QStringLiteral("A.Entrada"));
    // Rows without an incidence (key 0 or below) are excluded before grouping. There is one group
    // per employee and incidence key.
    c.sql += QStringLiteral(" and A.ClaveIncidencia > 0 Group By E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, "
                            "E.ApellidoMaterno, A.ClaveIncidencia, CI.DescripcionIncidencia, E.Referencia, "
                            "E.ClavePuesto, E.ClaveDepartamento, E.ClaveCalendario, E.ClaveSucursal");
    ordena(c, p.orden, QStringLiteral("1"));
    return r;
}

ConsultaDeTiempo ConsultaResumenPuntualidad(const ParametrosDeTiempo& p)
{
    // Only days with worked minutes and a delay beyond the tolerance are counted, so the "Días
    // laborados" column counts late days and the totals are minutes late.
    return resumen(p, QStringLiteral("A.RetardoEntrada"),
                   QStringLiteral("A.MinutosTrabajados > 0 and A.RetardoEntrada > A.EntradaTolerancia"),
                   {QStringLiteral("Días laborados"), QStringLiteral("Total de horas de retardo"),
                    QStringLiteral("% horas de retardo"), QStringLiteral("Total de minutos de retardo"),
                    QStringLiteral("% de minutos de retardo")},
                   false);
}

ConsultaDeTiempo ConsultaResumenTiempoExtra(const ParametrosDeTiempo& p)
{
    // Only days with worked minutes and authorised overtime are counted, and the totals are
    // overtime minutes.
    return resumen(p, QStringLiteral("A.TiempoExtraAutorizado"),
                   QStringLiteral("A.MinutosTrabajados > 0 and A.TiempoExtraAutorizado > 0"),
                   {QStringLiteral("Días laborados"), QStringLiteral("Total de horas de extra"),
                    QStringLiteral("% horas de extra"), QStringLiteral("Total de minutos extra"),
                    QStringLiteral("% de minutos extra")},
                   false);
}

ConsultaDeTiempo ConsultaResumenTiempoLaborado(const ParametrosDeTiempo& p)
{
    // The summed minutes follow the deduction checkbox, but the filter uses the undeducted figure,
    // as in the daily report.
    return resumen(p, minutosLaborados(p.descontarRetardos), minutosLaborados(false) + QStringLiteral(" > 0"),
                   {QStringLiteral("Días laborados"), QStringLiteral("Total de horas laboradas"),
                    QStringLiteral("% horas laboradas"), QStringLiteral("Total de minutos laborados"),
                    QStringLiteral("% de minutos laborados")},
                   true);
}

ConsultaDeTiempo ConsultaTickets(const ParametrosDeTiempo& p)
{
    ConsultaDeTiempo r;
    ConsultaArmada& c = r.consulta;
    c.sql = QStringLiteral("Select T.NumTicket, E.ClaveEmpleado, ") + kNombre +
            QStringLiteral(", T.FechaEmisionTicket, T.ClaveTipoTicket, TT.DescripcionTipoTicket, "
                           "Coalesce(AU.Nombre, '') || ' ' || Coalesce(AU.ApellidoPaterno, '') || ' ' || "
                           "Coalesce(AU.ApellidoMaterno, '') As Autorizo, P.DescripcionPuesto, D.DescripcionDepartamento, "
                           "S.DescripcionSucursal"
                           " From Tickets T Join Empleados E On E.ClaveEmpleado = T.ClaveEmpleado"
                           " Left Join TipoTicket TT On TT.ClaveTipoTicket = T.ClaveTipoTicket"
                           " Left Join Empleados AU On AU.ClaveEmpleado = T.Autorizo") +
            kCatalogosDelEmpleado;
    filtrosComunes(c, p, QStringLiteral("T.FechaEmisionTicket"));
    // Only tickets with Status 0 are listed.
    c.sql += QStringLiteral(" and T.Status = 0");
    ordena(c, p.orden, QStringLiteral("NumTicket"));
    return r;
}

ConsultaDeTiempo ConsultaChecadas(const ParametrosDeTiempo& p)
{
    ConsultaDeTiempo r;
    ConsultaArmada& c = r.consulta;
    c.sql = QStringLiteral("Select Ch.NumChecada, E.ClaveEmpleado, ") + kNombre +
            QStringLiteral(", Ch.Fecha, Ch.TipoChecada, TC.DescripcionTipoChecada, Case Ch.Origen When 0 Then 'Reloj' "
                           "When 1 Then 'Manual' When 10 Then 'ChelvoServer' Else 'Por archivo' End As Origen, "
                           "E.Referencia, Ch.Estacion, E.ClavePuesto, P.DescripcionPuesto, E.ClaveDepartamento, "
                           "D.DescripcionDepartamento, E.ClaveCalendario, C.DescripcionCalendario, Ch.Origen As NumOrigen"
                           " From Checadas Ch Join Empleados E On E.ClaveEmpleado = Ch.ClaveEmpleado"
                           " Left Join TipoChecada TC On TC.TipoChecada = Ch.TipoChecada") +
            kCatalogosDelEmpleado;
    filtrosComunes(c, p, QStringLiteral("Ch.Fecha"));
    if (p.tipoChecada >= 0) {
        c.sql += QStringLiteral(" and Ch.TipoChecada = :TipoChecada");
        c.parametros.emplace_back(QStringLiteral("TipoChecada"), p.tipoChecada);
    }
    ordena(c, p.orden, QStringLiteral("1"));
    return r;
}

std::vector<ChecadaDat> ChecadasDat(const DatosDeReporte& d)
{
    // Field names are looked up in upper case. If any of the four fields is missing, the result is
    // empty and ExportarDat warns instead of writing a file.
    const int clave = d.campos.indexOf(QStringLiteral("CLAVEEMPLEADO"));
    const int estacion = d.campos.indexOf(QStringLiteral("ESTACION"));
    const int fecha = d.campos.indexOf(QStringLiteral("FECHA"));
    const int origen = d.campos.indexOf(QStringLiteral("NUMORIGEN"));
    std::vector<ChecadaDat> r;
    if (clave < 0 || estacion < 0 || fecha < 0 || origen < 0)
        return r;
    for (const std::vector<Valor>& f : d.filas)
        r.push_back({f[clave].toInt(), f[estacion].toInt(), f[fecha].toDateTime(), f[origen].toInt()});
    return r;
}

QString EscribeDat(const std::vector<ChecadaDat>& filas, const QString& ruta)
{
    QString texto;
    // Each line is fixed-width: key right-aligned in 15 characters, station in 5, the timestamp as
    // 14 digits (ddMMyyyyHHmmss), the origin in at least one digit, then CRLF. That is 35
    // characters before the line end; a two-digit origin widens the line by one.
    for (const ChecadaDat& c : filas)
        texto += QString::asprintf("%15d%5d%s%1d", c.clave, c.estacion,
                                   qPrintable(c.fecha.toString(QStringLiteral("ddMMyyyyHHmmss"))), c.origen) +
                 QStringLiteral("\r\n");
    // The text is written as Windows-1252 bytes, not UTF-8.
    QStringEncoder windows1252("windows-1252");
    const QByteArray bytes = windows1252.encode(texto);
    QFile f(ruta);
    // Opening in Append mode adds to an existing file of the same name instead of replacing it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("No se pudo abrir el archivo %1: %2").arg(ruta, f.errorString());
    // A short write or a failed flush is reported with the file name and the system's error text.
    // An empty return means success.
    if (f.write(bytes) != bytes.size() || !f.flush())
        return QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, f.errorString());
    return {};
}

QString ArchivoDat(const QString& carpeta, const QDateTime& ahora)
{
    // The name is the timestamp in yyMMddHHmmss form followed by "_Checadas.dat", in the given
    // folder. Two exports within the same second therefore share one file.
    return QDir(carpeta).filePath(ahora.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("_Checadas.dat"));
}

namespace {

std::vector<InformeDeTiempo> construyeInformes()
{
    std::vector<InformeDeTiempo> l;
    InformeDeTiempo i;
    // `i` is reset before each member, so flags such as conRangos or columnaDeCuenta do not carry
    // over from the previous one.
    i = {};
    i.opcion = 9;
    i.ventana = QStringLiteral("TfrmReportePuntualidad");
    i.pestana = QStringLiteral("tsReportePuntualidad");
    i.plantilla = clavesDeReporte::Puntualidad;
    i.orden = QStringLiteral("Nombre");
    i.titulo = i.ayuda = QStringLiteral("Reporte de Puntualidad");
    i.consulta = ConsultaPuntualidad;
    // Each column is title, result field, printed width, and an optional format passed unchanged
    // into the template. The field must match a column name or alias in the member's statement.
    i.columnas = {{"Clave", "ClaveEmpleado", 14}, {"Nombre", "Nombre", 62}, {"Fecha", "Fecha", 20, "dd/mm/yyyy"},
                  {"Entrada", "RegistroEntrada", 18, "hh:nn"}, {"Ret. Ent.", "RetardoEntrada", 16},
                  {"Salida", "RegistroSalida", 18, "hh:nn"}, {"Ant. Sal.", "RetardoSalida", 16},
                  {"Ini. Comida", "RegistroEntradaComida", 20, "hh:nn"}, {"Ant. Com.", "RetardoEntradaComida", 16},
                  {"Fin Comida", "RegistroSalidaComida", 20, "hh:nn"}, {"Ret. Com.", "RetardoSalidaComida", 16},
                  {"Departamento", "DescripcionDepartamento", 41}};
    i.conRangos = true;
    l.push_back(i);

    i = {};
    i.opcion = 10;
    i.ventana = QStringLiteral("TfrmReporteTiempoExtra");
    i.pestana = QStringLiteral("tsReporteTiempoExtra");
    i.plantilla = clavesDeReporte::TiempoExtra;
    i.orden = QStringLiteral("Nombre");
    i.titulo = QStringLiteral("Reporte de tiempo extra");
    i.ayuda = QStringLiteral("Reporte de Tiempo Extra");
    i.consulta = ConsultaTiempoExtra;
    i.columnas = {{"Clave", "ClaveEmpleado", 14}, {"Nombre", "Nombre", 60}, {"Día", "StatusDia", 15},
                  {"Fecha", "Entrada", 20, "dd/mm/yyyy"}, {"T. Extra", "TiempoExtra", 16},
                  {"Trabajado", "TiempoTrabajado", 18}, {"Comida", "TiempoDeComida", 16},
                  {"Entrada", "RegistroEntrada", 18, "hh:nn"}, {"Salida", "RegistroSalida", 18, "hh:nn"},
                  {"Origen Ent.", "OrigenEntrada", 20}, {"Origen Sal.", "OrigenSalida", 20},
                  {"Incidencia", "DescripcionIncidencia", 22}};
    l.push_back(i);

    i = {};
    i.opcion = 11;
    i.ventana = QStringLiteral("TfrmReporteTiempoLaborado");
    i.pestana = QStringLiteral("tsReporteTiempoLaborado");
    i.plantilla = clavesDeReporte::TiempoLaborado;
    i.orden = QStringLiteral("Nombre");
    i.titulo = QStringLiteral("Reporte de tiempo laborado");
    i.ayuda = QStringLiteral("Reporte de Tiempo Laborado");
    i.consulta = ConsultaTiempoLaborado;
    i.columnas = {{"Clave", "ClaveEmpleado", 16}, {"Nombre", "Nombre", 75}, {"Fecha", "Fecha", 24, "dd/mm/yyyy"},
                  {"Horas trabajadas", "HorasTrabajadas", 30}, {"Horas de comida", "HorasDeComida", 30},
                  {"Minutos trabajados", "MinutosTrabajados", 32}, {"Departamento", "DescripcionDepartamento", 70}};
    i.conDescontar = true;
    l.push_back(i);

    i = {};
    i.opcion = 12;
    i.ventana = QStringLiteral("TfrmReporteChecadas");
    i.pestana = QStringLiteral("tsReporteChecadas");
    i.plantilla = clavesDeReporte::Checadas;
    i.orden = QStringLiteral("1");
    i.titulo = QStringLiteral("Reporte de checadas");
    i.ayuda = QStringLiteral("Reporte de Checadas");
    i.consulta = ConsultaChecadas;
    i.columnas = {{"Checada", "NumChecada", 18}, {"Clave", "ClaveEmpleado", 16}, {"Nombre", "Nombre", 75},
                  {"Fecha", "Fecha", 36, "dd/mm/yyyy hh:nn:ss"}, {"Tipo", "DescripcionTipoChecada", 40},
                  {"Origen", "Origen", 26}, {"Estación", "Estacion", 18}, {"Departamento", "DescripcionDepartamento", 48}};
    // The checks member keeps a grid menu and counts on column 0 (NumChecada). It also gets the
    // type, time and DAT controls.
    i.conMenuDeRejilla = true;
    i.columnaDeCuenta = 0;
    i.conChecadas = true;
    l.push_back(i);

    i = {};
    i.opcion = 13;
    i.ventana = QStringLiteral("TfrmReporteIncidencias");
    i.pestana = QStringLiteral("tsReporteIncidencias");
    i.plantilla = clavesDeReporte::Incidencias;
    i.orden = QStringLiteral("4,1,6");
    i.titulo = QStringLiteral("Reporte de incidencias");
    i.ayuda = QStringLiteral("Reporte de Incidencias");
    i.consulta = ConsultaIncidencias;
    i.columnas = {{"Clave", "ClaveEmpleado", 16}, {"Nombre", "Nombre", 70}, {"Fecha", "FechaIncidencia", 24, "dd/mm/yyyy"},
                  {"Inc.", "ClaveIncidencia", 12}, {"Incidencia", "DescripcionIncidencia", 70},
                  {"Aplicó", "LoginAplico", 30}, {"Departamento", "DescripcionDepartamento", 55}};
    // The incidents member adds the log checkbox, whose state is passed to ConsultaIncidencias as
    // p.bitacora.
    i.conBitacora = true;
    i.conMenuDeRejilla = true;
    l.push_back(i);

    i = {};
    i.opcion = 16;
    i.ventana = QStringLiteral("TfrmReporteTickets");
    i.pestana = QStringLiteral("tsReporteTickets");
    i.plantilla = clavesDeReporte::Tickets;
    i.orden = QStringLiteral("NumTicket");
    i.titulo = QStringLiteral("Reporte de checadas");
    i.ayuda = QStringLiteral("Reporte de Checadas");
    i.consulta = ConsultaTickets;
    i.columnas = {{"Ticket", "NumTicket", 16}, {"Clave", "ClaveEmpleado", 16}, {"Nombre", "Nombre", 70},
                  {"Emisión", "FechaEmisionTicket", 34, "dd/mm/yyyy hh:nn"}, {"Tipo", "DescripcionTipoTicket", 45},
                  {"Autorizó", "Autorizo", 60}, {"Departamento", "DescripcionDepartamento", 36}};
    l.push_back(i);

    // Each field name equals its title because resumen aliases the columns with these same
    // strings. The texts here must stay identical to those passed by the ConsultaResumen
    // functions.
    auto columnasDeResumen = [](const char* total, const char* promedio, const char* minutos, const char* promMin) {
        return std::vector<ColumnaDeTiempo>{{"Clave", "ClaveEmpleado", 16},
                                            {"Nombre", "Nombre", 80},
                                            {"Días laborados", "Días laborados", 28},
                                            {total, total, 34},
                                            {promedio, promedio, 34},
                                            {minutos, minutos, 34},
                                            {promMin, promMin, 31}};
    };
    i = {};
    i.opcion = 44;
    i.ventana = QStringLiteral("TfrmReporteResumenPuntualidad");
    i.pestana = QStringLiteral("tsReporteResumenPuntualidad");
    i.plantilla = clavesDeReporte::ResumenPuntualidad;
    i.orden = QStringLiteral("1");
    i.titulo = QStringLiteral("Catálogo de Empleados");
    i.ayuda = QStringLiteral("Resumen de Puntualidad");
    i.consulta = ConsultaResumenPuntualidad;
    i.columnas = columnasDeResumen("Total de horas de retardo", "% horas de retardo", "Total de minutos de retardo",
                                   "% de minutos de retardo");
    l.push_back(i);

    i = {};
    i.opcion = 45;
    i.ventana = QStringLiteral("TfrmReporteResumenTiempoExtra");
    i.pestana = QStringLiteral("tsReporteResumenTiempoExtra");
    i.plantilla = clavesDeReporte::ResumenTiempoExtra;
    i.orden = QStringLiteral("1");
    i.titulo = QStringLiteral("Resumen de tiempo extra");
    i.ayuda = QStringLiteral("Resumen de Tiempo Extra");
    i.consulta = ConsultaResumenTiempoExtra;
    i.columnas = columnasDeResumen("Total de horas de extra", "% horas de extra", "Total de minutos extra",
                                   "% de minutos extra");
    l.push_back(i);

    i = {};
    i.opcion = 46;
    i.ventana = QStringLiteral("TfrmReporteResumenTiempoLaborado");
    i.pestana = QStringLiteral("tsReporteResumenTiempoLaborado");
    i.plantilla = clavesDeReporte::ResumenTiempoLaborado;
    i.orden = QStringLiteral("1");
    i.titulo = QStringLiteral("Resumen de tiempo laborado");
    i.ayuda = QStringLiteral("Resumen de Tiempo Laborado");
    i.consulta = ConsultaResumenTiempoLaborado;
    i.columnas = columnasDeResumen("Total de horas laboradas", "% horas laboradas", "Total de minutos laborados",
                                   "% de minutos laborados");
    i.conDescontar = true;
    l.push_back(i);

    i = {};
    // The four summary members use the same seven-column layout and differ only in their aggregate
    // titles.
    i.opcion = 47;
    i.ventana = QStringLiteral("TfrmReporteResumenIncidencias");
    i.pestana = QStringLiteral("tsReporteResumenIncidencias");
    i.plantilla = clavesDeReporte::ResumenIncidencias;
    i.orden = QStringLiteral("1");
    i.titulo = QStringLiteral("Resumen de incidencias");
    i.ayuda = QStringLiteral("Resumen de Incidencias");
    i.consulta = ConsultaResumenIncidencias;
    // This member has no grid menu, so Ejecutar does not call aplicaDisenoYCuenta for it.
    i.columnas = {{"Clave", "ClaveEmpleado", 16}, {"Nombre", "Nombre", 85}, {"Inc.", "ClaveIncidencia", 14},
                  {"Incidencia", "DescripcionIncidencia", 85}, {"Días", "Días", 22},
                  {"Incidencias", "Incidencias", 25}, {"Referencia", "Referencia", 30}};
    l.push_back(i);
    return l;
}

// The text is read as a number and truncated, so "12.7" gives 12. Blank or non-numeric text gives
// 0, which the filters treat as no key.
int entero(const QLineEdit* e) { return static_cast<int>(e->text().trimmed().toDouble()); }

// Returns the 1-based positions of checked items. Position k in the ranges list is range k of
// kRangos, and in the events list it is event k. A null list gives an empty list.
QList<int> marcados(const QListWidget* l)
{
    QList<int> r;
    for (int i = 0; l && i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            r << i + 1;
    return r;
}

} // namespace

const std::vector<InformeDeTiempo>& InformesDeTiempo()
{
    // Built once on first use, so the pointers returned by InformeDeTiempoDeOpcion stay valid for
    // the rest of the program.
    static const std::vector<InformeDeTiempo> l = construyeInformes();
    return l;
}

const InformeDeTiempo* InformeDeTiempoDeOpcion(int opcion)
{
    for (const InformeDeTiempo& i : InformesDeTiempo())
        if (i.opcion == opcion)
            return &i;
    return nullptr;
}

Plantilla PlantillaDeTiempo(const InformeDeTiempo& informe)
{
    // Starts from the page frame under the member's title. Column titles go at the header's former
    // bottom edge, and the header grows by 6 to hold them.
    Plantilla p = MarcoDePagina(informe.titulo, true);
    BandaDeReporte* encabezado = p.banda(TipoBanda::EncabezadoDePagina);
    const double y = encabezado->alto;
    encabezado->alto += 6;
    BandaDeReporte datos;
    datos.tipo = TipoBanda::DatosMaestros;
    datos.nombre = QStringLiteral("MasterData1");
    datos.alto = 5;
    double x = 0;
    // Columns are placed side by side. For example, Puntualidad's widths 14 and 62 put its first
    // three columns at x 0, 14 and 76. Each object is one unit narrower than its column, leaving a
    // gap.
    for (const ColumnaDeTiempo& c : informe.columnas) {
        ObjetoDeReporte t = textoDeReporte(QString::fromUtf8(c.titulo), QRectF(x, y, c.ancho - 1, 5));
        t.negrita = true;
        t.tamano = 8;
        encabezado->objetos.push_back(t);
        ObjetoDeReporte d = textoDeReporte(QStringLiteral("[frxDBDataset.\"%1\"]").arg(QString::fromUtf8(c.campo)),
                                           QRectF(x, 0, c.ancho - 1, 5));
        d.tamano = 8;
        d.formato = QString::fromLatin1(c.formato);
        datos.objetos.push_back(d);
        x += c.ancho;
    }
    BandaDeReporte sumario;
    sumario.tipo = TipoBanda::Sumario;
    sumario.nombre = QStringLiteral("ReportSummary1");
    sumario.alto = 8;
    // The summary band prints the row count under the data.
    ObjetoDeReporte cuenta = textoDeReporte(QStringLiteral("Registros: [COUNT]"), QRectF(0, 2, 60, 5));
    cuenta.negrita = true;
    cuenta.tamano = 9;
    sumario.objetos.push_back(cuenta);
    // The data and summary bands are inserted right after the frame's first band, in that order.
    p.bandas.insert(p.bandas.begin() + 1, {datos, sumario});
    return p;
}

TfrmReporteDeTiempo::TfrmReporteDeTiempo(ContextoDeVentana& ctx, const InformeDeTiempo& informe, QWidget* padre)
    : TVentanaDeReporte(ctx.conexion(), ctx.sesion().NivelUsuario, informe.plantilla, informe.titulo,
                        UsuarioDeReporte(ctx.sesion()), padre),
      informe_(informe), ctx_(ctx)
{
    setObjectName(informe.pestana);
    usaDiccionario(&ctx.diccionario());
    usaContexto(ctx, informe.ayuda);
    fijaOrden(informe.orden);
    // A row opens the employee catalogue using the ClaveEmpleado field.
    fijaSalto({1, QStringLiteral("mnuEmpleados"), QStringLiteral("NGS"), 0, false, QStringLiteral("ClaveEmpleado")});

    QGridLayout* form = ParametrosDeEmpleadoYPeriodo(this, nombre_, claveINI_, claveFIN_, fechaINI_, fechaFIN_, 56);
    // Builds a checkable list whose first `marcadosAlInicio` items start checked. Its fixed size
    // fits all rows, so nothing scrolls.
    auto lista = [this](const char* nombre, const QStringList& items, int marcadosAlInicio) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(nombre));
        for (int k = 0; k < items.size(); ++k) {
            auto* it = new QListWidgetItem(items[k], l);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(k < marcadosAlInicio ? Qt::Checked : Qt::Unchecked);
        }
        // Every item in sight, no scroll bars.
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setFixedSize(l->sizeHintForColumn(0) + 2 * l->frameWidth() + 6,
                        l->sizeHintForRow(0) * l->count() + 2 * l->frameWidth() + 2);
        return l;
    };
    if (informe.conRangos) {
        // The first three ranges start checked, from on-time to 20 minutes, along with the first
        // event, the entry. A fresh window therefore passes both checks in ConsultaPuntualidad.
        rangos_ = lista("clbRango",
                        {QStringLiteral("A tiempo"), QStringLiteral("De 1 a 10 minutos"), QStringLiteral("De 11 a 20 minutos"),
                         QStringLiteral("De 21 a 30 minutos"), QStringLiteral("De 31 a 45 minutos"),
                         QStringLiteral("De 46 a 60 minutos"), QStringLiteral("Más de 60 minutos")},
                        3);
        eventos_ = lista("cblTipoAsistencia",
                         {QStringLiteral("Al Entrar (minutos después)"), QStringLiteral("Al Salir (minutos antes)"),
                          QStringLiteral("Al Entrar a comer (minutos antes)"),
                          QStringLiteral("Al Salir de comer (minutos después)")},
                         1);
        // Under the parameter bar: beside it the two lists would not fit 1024 pixels.
        auto* listas = new QHBoxLayout;
        listas->addWidget(rangos_);
        listas->addWidget(eventos_, 0, Qt::AlignTop);
        listas->addStretch(1);
        ponBajoLaBarra(listas);
    }
    if (informe.conChecadas) {
        tipoChecada_ = new QComboBox(this);
        tipoChecada_->setObjectName(QStringLiteral("cbTipoChecada"));
        // Item data is the type key. -1 stands for all types and is skipped by ConsultaChecadas.
        tipoChecada_->addItem(QStringLiteral("Todos"), -1);
        bool hayTipos = false;
        try {
            Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
            Consulta q(tr, QStringLiteral("Select * From TipoChecada Order By TipoChecada "));
            for (const Fila& f : q.filas()) {
                const int tipo = f[QStringLiteral("TIPOCHECADA")].toInt();
                tipoChecada_->addItem(QStringLiteral("%1-%2").arg(tipo).arg(f[QStringLiteral("DESCRIPCIONTIPOCHECADA")].toString()),
                                      tipo);
                hayTipos = true;
            }
        } catch (const ErrorBD&) {
        }
        if (!hayTipos)
            Mensaje(TipoMensaje::Error, kSinTiposDeChecada, {QStringLiteral("Aceptar")}, this);
        // The times and the type under the parameter bar, which is full.
        QHBoxLayout* fila = FilaDeHoras(this, horaINI_, horaFIN_);
        fila->addWidget(new QLabel(QStringLiteral("Tipo"), this));
        fila->addWidget(tipoChecada_);
        fila->addStretch(1);
        ponBajoLaBarra(fila);
        // A special export: beside the grid's own ones.
        QAction* dat = menuOpcionesVarias()->addAction(QStringLiteral("Exportar a DAT (Uno interno)"));
        dat->setObjectName(QStringLiteral("mnuExportarDat"));
        connect(dat, &QAction::triggered, this, [this] { ExportarDat(); });
        // The second print command is added to the print button's own menu.
        QAction* corvena = btnImprimir()->menu()->addAction(QStringLiteral("Instituto Corvena"));
        corvena->setObjectName(QStringLiteral("mnuInstitutoCorvena"));
        connect(corvena, &QAction::triggered, this, &TfrmReporteDeTiempo::InstitutoCorvena);
    }
    if (informe.conDescontar) {
        descontar_ = new QCheckBox(QStringLiteral("Descontar Retardos"), this);
        descontar_->setObjectName(QStringLiteral("cbDescontarRetardos"));
        descontar_->setChecked(true);
        // The deduction and log checkboxes share grid row 2. No member in the table sets both
        // flags.
        form->addWidget(descontar_, 2, 0, 1, 4);
    }
    if (informe.conBitacora) {
        bitacora_ = new QCheckBox(QStringLiteral("Bitácora"), this);
        bitacora_->setObjectName(QStringLiteral("cbBitacora"));
        form->addWidget(bitacora_, 2, 0, 1, 4);
    }
    panelDeParametros()->insertLayout(0, form);
    // Enter in the name or either key box runs the query.
    for (QLineEdit* e : {nombre_, claveINI_, claveFIN_})
        connect(e, &QLineEdit::returnPressed, this, &TfrmReporteDeTiempo::Ejecutar);
    if (informe.conMenuDeRejilla)
        construyeMenuDeRejilla(DirectorioPrograma() + informe.ventana.mid(4) + QStringLiteral(".ini"));
}

ParametrosDeTiempo TfrmReporteDeTiempo::parametros() const
{
    ParametrosDeTiempo p;
    p.nombre = nombre_->text().trimmed();
    p.claveINI = entero(claveINI_);
    p.claveFIN = entero(claveFIN_);
    p.desde = fechaINI_->date();
    p.hasta = fechaFIN_->date();
    // The user's department and project come from the session, not from a control, so the user
    // cannot widen them.
    p.departamentoUsuario = ctx_.sesion().DepartamentoUsuario;
    p.proyectoUsuario = ctx_.sesion().ProyectoUsuario;
    p.orden = ordenActual();
    p.rangos = marcados(rangos_);
    p.eventos = marcados(eventos_);
    // Checkboxes that this member does not create give false.
    p.descontarRetardos = descontar_ && descontar_->isChecked();
    p.bitacora = bitacora_ && bitacora_->isChecked();
    if (informe_.conChecadas) {
        p.horaINI = horaINI_->time();
        p.horaFIN = horaFIN_->time();
        p.tipoChecada = tipoChecada_->currentData().toInt();
    }
    return p;
}

void TfrmReporteDeTiempo::Ejecutar()
{
    const ConsultaDeTiempo c = informe_.consulta(parametros());
    if (!c.error.isEmpty()) {
        // A builder error is shown as a warning and the grid keeps its previous rows.
        Mensaje(TipoMensaje::Advertencia, c.error, {QStringLiteral("Aceptar")}, this);
        return;
    }
    abreConsulta(c.consulta.sql, c.consulta.parametros);
    if (informe_.conMenuDeRejilla)
        aplicaDisenoYCuenta(informe_.columnaDeCuenta);
}

QString TfrmReporteDeTiempo::ExportarDat()
{
    // The export uses the rows currently loaded in the grid, not a new query.
    const std::vector<ChecadaDat> filas = ChecadasDat(datosActuales());
    if (filas.empty()) {
        Mensaje(TipoMensaje::Advertencia, kSeleccioneChecadas, {QStringLiteral("Aceptar")}, this);
        return {};
    }
    QString archivo;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // The file name takes its time from the database server. If no row comes back, the local
        // clock is used.
        Consulta q(tr, QStringLiteral("Select Current_Timestamp From RDB$Database"));
        const auto f = q.primera();
        // The files go in the Checadas subfolder of the program folder, created on demand.
        const QString carpeta = DirectorioPrograma() + QStringLiteral("Checadas");
        QDir().mkpath(carpeta);
        archivo = ArchivoDat(carpeta, f ? (*f)[0].toDateTime() : QDateTime::currentDateTime());
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
        return {};
    }
    const QString error = EscribeDat(filas, archivo);
    if (!error.isEmpty()) {
        Mensaje(TipoMensaje::Error, error, {QStringLiteral("Aceptar")}, this);
        return {};
    }
    Mensaje(TipoMensaje::Informacion, QStringLiteral("Se generó el archivo: ") + archivo, {QStringLiteral("Aceptar")}, this);
    ModeloDeRejilla* m = rejilla()->modelo();
    // After a successful export the current row returns to the first row.
    if (m->rowCount() > 0)
        rejilla()->vista()->setCurrentIndex(m->index(0, 0));
    return archivo;
}

void TfrmReporteDeTiempo::InstitutoCorvena()
{
    // This orders by columns 2 and 4 of ConsultaChecadas (employee key, then punch time) and runs
    // the query again before the template is filled.
    fijaOrden(QStringLiteral("2,4"));
    Ejecutar();
    // The built-in template is filled from the fresh rows and stored as the last report before it
    // is previewed.
    guardaUltimo(PreparaReporte(PlantillaDeChecadasCorvena(), datosActuales()));
    MuestraVistaPrevia(ultimoReporte(), titulo(), this);
}

void TfrmReporteDeTiempo::muestraClave(const QString& clave)
{
    // The text is passed to MuestraClaveEnRango together with the name and key boxes, and the
    // query then runs with whatever they hold.
    MuestraClaveEnRango(clave, nombre_, claveINI_, claveFIN_);
    Ejecutar();
}

ConsultaArmada ConsultaDiasIncompletos(const ParametrosDeDiasIncompletos& p)
{
    // The missing punch and its pair's, per kind.
    static const char* const kCondicion[] = {
        "A.StatusEntrada = 'N' and A.StatusSalida = 'S'",
        "A.StatusEntrada = 'S' and A.StatusSalida = 'N'",
        "A.StatusEntradaComida = 'N' and A.StatusSalidaComida = 'S'",
        "A.StatusEntradaComida = 'S' and A.StatusSalidaComida = 'N'",
    };
    ConsultaArmada c;
    c.sql = QStringLiteral("Select A.ClaveEmpleado, ") + kNombre +
            QStringLiteral(", A.Entrada, A.StatusEntrada, A.StatusSalida, A.StatusEntradaComida, A.StatusSalidaComida, "
                           "A.ClaveIncidencia, CI.DescripcionIncidencia, A.ClaveIncidencia_2 As \"Segunda Incidencia\", "
                           "CI2.DescripcionIncidencia As \"Descripción Incidencia (2)\", A.NumAsistencia"
                           " From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado"
                           " Left Join CatalogoIncidencias CI On CI.ClaveIncidencia = A.ClaveIncidencia"
                           " Left Join CatalogoIncidencias CI2 On CI2.ClaveIncidencia = A.ClaveIncidencia_2"
                           " Where A.TipoDia = 1 and E.Status = 0 and A.Entrada Between :FechaINI and :FechaFIN and ") +
            QString::fromLatin1(kCondicion[std::clamp(p.tipo, 1, 4) - 1]);
    // The period runs from one millisecond after midnight on the first day to 23:59:59.999 on the
    // last day.
    c.parametros = {{QStringLiteral("FechaINI"), instante(p.desde, QTime(0, 0, 0, 1))},
                    {QStringLiteral("FechaFIN"), instante(p.hasta, QTime(23, 59, 59, 999))}};
    // The employee key is optional: 0 or less lists every employee.
    if (p.empleado > 0) {
        c.sql += QStringLiteral(" and A.ClaveEmpleado = :ClaveEmpleado");
        c.parametros.emplace_back(QStringLiteral("ClaveEmpleado"), p.empleado);
    }
    if (p.departamentoUsuario > 0) {
        c.sql += QStringLiteral(" and E.ClaveDepartamento = :ClaveDepartamento");
        c.parametros.emplace_back(QStringLiteral("ClaveDepartamento"), p.departamentoUsuario);
    }
    if (p.proyectoUsuario > 0) {
        c.sql += QStringLiteral(" and E.ClaveProyecto = :ClaveProyecto");
        c.parametros.emplace_back(QStringLiteral("ClaveProyecto"), p.proyectoUsuario);
    }
    ordena(c, p.orden, QStringLiteral("1,3"));
    return c;
}

ConsultaArmada ConsultaChecadasDelDia(int empleado, const QDate& dia)
{
    // Types and origins are mapped to text in the statement itself. The day runs from 00:00 to
    // 23:59:59.999, ordered by time.
    return {QStringLiteral("Select NumChecada, Fecha, Case TipoChecada When 0 Then 'Indefinida' When 1 Then 'Entrada' "
                           "When 2 Then 'EntradaComida' When 3 Then 'Salida' When 4 Then 'SalidaComida' End As TipoChecada, "
                           "Case Origen When 0 Then 'Reloj' When 1 Then 'Manual' Else 'Por archivo' End As Origen "
                           "From Checadas Where ClaveEmpleado = :ClaveEmpleado and Fecha Between :Desde and :Hasta "
                           "Order By Fecha"),
            {{QStringLiteral("ClaveEmpleado"), empleado},
             {QStringLiteral("Desde"), instante(dia, QTime(0, 0))},
             {QStringLiteral("Hasta"), instante(dia, QTime(23, 59, 59, 999))}}};
}

TfrmReporteDiasIncompletos::TfrmReporteDiasIncompletos(ContextoDeVentana& ctx, QWidget* padre)
    : TVentanaDeReporte(ctx.conexion(), ctx.sesion().NivelUsuario, 0, kTituloDiasIncompletos,
                        UsuarioDeReporte(ctx.sesion()), padre),
      ctx_(ctx)
{
    setObjectName(QStringLiteral("tsReporteDiasIncompletos"));
    usaDiccionario(&ctx.diccionario());
    usaContexto(ctx, kTituloDiasIncompletos);
    // Positions 1 and 3 are the employee key and the entry time.
    fijaOrden(QStringLiteral("1,3"));
    // Printed from the grid itself: no stored templates to design.
    mnuDisenarReporte()->setVisible(false);
    mnuReporteOriginal()->setVisible(false);
    auto* form = new QGridLayout;
    empleado_ = EditorDeClave(this, "edClaveEmpleado");
    fechaINI_ = EditorDeFecha(this, "dtFechaINI");
    fechaFIN_ = EditorDeFecha(this, "dtFechaFIN");
    form->addWidget(new QLabel(QStringLiteral("Empleado"), this), 0, 0);
    form->addWidget(empleado_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Del"), this), 0, 2);
    form->addWidget(fechaINI_, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("al"), this), 1, 2);
    form->addWidget(fechaFIN_, 1, 3);
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("cbTipo"));
    tipo_->addItems({QStringLiteral("Falta la Entrada"), QStringLiteral("Falta la Salida"),
                     QStringLiteral("Falta el Inicio de Comida"), QStringLiteral("Falta el Final de Comida")});
    // The kind starts at "Falta la Salida".
    tipo_->setCurrentIndex(1);
    form->addWidget(new QLabel(QStringLiteral("Tipo"), this), 2, 0);
    form->addWidget(tipo_, 2, 1, 1, 3);
    panelDeParametros()->insertLayout(0, form);
    connect(empleado_, &QLineEdit::returnPressed, this, &TfrmReporteDiasIncompletos::Ejecutar);

    // The second grid under the first, following its current row.
    checadas_ = new TRejillaDeDatos(this);
    checadas_->setObjectName(QStringLiteral("dbgChecadas"));
    checadas_->muestraHerramientasDeFiltro(false);
    auto* capa = qobject_cast<QVBoxLayout*>(layout());
    auto* division = new QSplitter(Qt::Vertical, this);
    // The main grid is swapped for a vertical splitter that holds it above the punches grid, three
    // parts to one.
    capa->replaceWidget(rejilla(), division);
    division->addWidget(rejilla());
    division->addWidget(checadas_);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 1);
    construyeMenuDeRejilla(DirectorioPrograma() + QStringLiteral("ReporteDiasIncompletos.ini"));
}

TfrmReporteDiasIncompletos::~TfrmReporteDiasIncompletos()
{
    // The model is detached first: modeloChecadas_ is destroyed before the base widget deletes its
    // child grids, and the grid must not keep a pointer to it.
    checadas_->setConsulta(nullptr);
}

ParametrosDeDiasIncompletos TfrmReporteDiasIncompletos::parametros() const
{
    ParametrosDeDiasIncompletos p;
    p.empleado = entero(empleado_);
    p.desde = fechaINI_->date();
    p.hasta = fechaFIN_->date();
    p.tipo = tipo_->currentIndex() + 1;
    p.departamentoUsuario = ctx_.sesion().DepartamentoUsuario;
    p.proyectoUsuario = ctx_.sesion().ProyectoUsuario;
    p.orden = ordenActual();
    return p;
}

void TfrmReporteDiasIncompletos::Ejecutar()
{
    const ConsultaArmada c = ConsultaDiasIncompletos(parametros());
    abreConsulta(c.sql, c.parametros);
    // Column 11 is NumAsistencia, which the count uses.
    aplicaDisenoYCuenta(11);
    // Ejecutar can run many times, and UniqueConnection keeps a single connection to the current
    // selection model.
    if (QItemSelectionModel* s = rejilla()->vista()->selectionModel())
        connect(s, &QItemSelectionModel::currentChanged, this, &TfrmReporteDiasIncompletos::muestraChecadas,
                Qt::UniqueConnection);
    ModeloDeRejilla* m = rejilla()->modelo();
    if (m->rowCount() > 0)
        rejilla()->vista()->setCurrentIndex(m->index(0, 0));
    // This is called directly because setting the same row again, or having no rows, may not emit
    // currentChanged.
    muestraChecadas();
}

void TfrmReporteDiasIncompletos::muestraChecadas()
{
    const int f = filaEnfocada();
    int empleado = -1;
    QDate dia;
    if (f >= 0) {
        ModeloDeRejilla* m = rejilla()->modelo();
        // Columns 0 and 2 of ConsultaDiasIncompletos are the employee key and the entry timestamp,
        // whose date picks the day.
        empleado = m->valor(f, 0).toInt();
        dia = m->valor(f, 2).toDateTime().date();
    }
    // With no focused row, key -1 and a fixed day are used, so the lower grid still gets a new
    // query instead of keeping the previous row's punches.
    const ConsultaArmada c = ConsultaChecadasDelDia(empleado, dia.isValid() ? dia : QDate(1900, 1, 1));
    try {
        auto nuevo = std::make_unique<ModeloConsulta>(cx_, c.sql, c.parametros);
        // The grid is switched to the new model before the old one is released by the move. If the
        // model's constructor throws, the grid keeps its old model.
        checadas_->setConsulta(nuevo.get());
        modeloChecadas_ = std::move(nuevo);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
    }
}

Plantilla TfrmReporteDiasIncompletos::plantillaIncorporada() const
{
    return PlantillaDeTabla(*rejilla(), kTituloDiasIncompletos);
}

void TfrmReporteDiasIncompletos::Imprimir()
{
    if (!rejilla()->isVisible())
        rejilla()->ajustaAnchos();
    guardaUltimo(ImprimeTabla(*rejilla(), kTituloDiasIncompletos, usuarioDeReporte(), this));
}

void registraReportesDeTiempo()
{
    // The incomplete-days window is registered under option 15, outside the table.
    registraVentana(15, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmReporteDiasIncompletos(ctx); });
    for (const InformeDeTiempo& i : InformesDeTiempo()) {
        const int opcion = i.opcion;
        // The option is captured by value and looked up again when the window opens. It always
        // matches, because it came from the same static table.
        registraVentana(opcion, [opcion](ContextoDeVentana& ctx) -> QWidget* {
            return new TfrmReporteDeTiempo(ctx, *InformeDeTiempoDeOpcion(opcion));
        });
    }
}
