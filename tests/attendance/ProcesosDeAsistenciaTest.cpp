// Incidents for a period, reprocessing and the day board without a screen,
// against the engine of a company database.

#include "attendance/AplicacionDeIncidencias.h"
#include "attendance/Reproceso.h"
#include "attendance/TableroDelDia.h"
#include "engine/Fixtura.h"
#include "masterdata/Catalogos.h"
#include "masterdata/ReglasDeIncidencia.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fixtura;

namespace {

// The default period of the requests, Monday 26 February to Friday 1 March 2024: five weekdays.
const QDate kLunes(2024, 2, 26);
const QDate kViernes(2024, 3, 1);

TEST(TextosDeIncidencias, LineaDelMemo)
{
    // The memo line is the code's prefix followed by the employee, the date as dd/MM/yy and the
    // incidence.
    EXPECT_EQ(LineaDeResultado(TextoDeAplicacion(1), 12, QDate(2024, 3, 1), 5),
              QStringLiteral("Procesada = > Empleado: 12 Fecha: 01/03/24 Incidencia: 5"));
    EXPECT_EQ(TextoDeAplicacion(8), QStringLiteral("No se proceso debido a que ya hay dos incidencias en el día = > "));
    // A code with no text of its own gets the generic error prefix.
    EXPECT_EQ(TextoDeAplicacion(42), QStringLiteral("Error al procesar = > "));
    EXPECT_EQ(TextoDeSupresion(1), QStringLiteral("Procesada (Suprimida) = > "));
    // Incidences are placed one millisecond after midnight of their date.
    EXPECT_EQ(InstanteDeIncidencia(kLunes).time(), QTime(0, 0, 0, 1));
}

class Procesos : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        registraVentanasDeCatalogos();
        calendario(cx, 1);
        // Employees 1 and 2 go to department 1 and employee 3 to department 2. The department
        // cases below rely on this split.
        for (int clave : {1, 2, 3}) {
            empleado(cx, {.clave = clave, .puntero = kLunes, .departamento = clave == 3 ? 2 : 1});
            initDia(cx, clave, 30);
        }
        // 5: a whole-day absence with at most 3 a week; 6: a late-arrival permit.
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "DescripcionCorta, Sancion, AfectarDia, EsFalta, MaxSemanal) "
                                   "Values (5, 'Falta justificada', 'FJ', 0, 1, 1, 3)"));
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "DescripcionCorta, Sancion, AfectarDia, EntrarTarde) "
                                   "Values (6, 'Permiso de llegar tarde', 'PLT', 0, 0, 1)"));
        // Built last, over the same database path, once the employees and catalogue rows are in
        // place.
        ctx = std::make_unique<ContextoDePrueba>(ruta);
    }
    void TearDown() override
    {
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }
    // Builds a request over the whole default week. grupo selects the group mode, which the tests
    // show ignores the catalogue's limits.
    PeticionDeIncidencia peticion(int incidencia, std::vector<int> empleados, bool grupo = false)
    {
        PeticionDeIncidencia p;
        p.incidencia = incidencia;
        p.del = kLunes;
        p.al = kViernes;
        p.porGrupo = grupo;
        p.empleados = std::move(empleados);
        return p;
    }
    int incidencias(int empleado)
    {
        // Counts the employee's rows in the incidence register, with the key bound as a parameter.
        return cuenta(cx, QStringLiteral("Select Count(*) From Incidencias Where ClaveEmpleado = :E"), {{"E", empleado}});
    }
    std::vector<std::string> dias(int empleado)
    {
        // Snapshot of every attendance day of the employee, in entry order, used to show that a
        // process left them untouched.
        return foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1 Order By Entrada").arg(empleado));
    }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
    // The instant passed as now. It appears in the memo header as 01/03/2024 09:30:05.
    const QDateTime ahora = instante(kViernes, QTime(9, 30, 5));
};

TEST_F(Procesos, IndividualConReglasYPorGrupoSinEllas)
{
    QStringList vistas;
    const ProcesoDeIncidencias r =
        AplicaIncidencia(*ctx, peticion(5, {1}), ahora, [&](const QString& l) { vistas << l; });
    ASSERT_TRUE(r.completo);
    EXPECT_EQ(vistas, r.memo);
    // Three header lines plus one line per stored date. The weekly limit of 3 stops Thursday and
    // Friday, so 3 + 3 = 6, and memo[5] is Wednesday 28/02.
    ASSERT_EQ(r.memo.size(), 6);
    EXPECT_EQ(r.memo.mid(0, 3), (QStringList{kEncabezadoDeResultados,
                                             QStringLiteral("Fecha y Hora: 01/03/2024 09:30:05"), QString()}));
    EXPECT_EQ(r.memo[3], QStringLiteral("Procesada = > Empleado: 1 Fecha: 26/02/24 Incidencia: 5"));
    EXPECT_EQ(r.memo[5], QStringLiteral("Procesada = > Empleado: 1 Fecha: 28/02/24 Incidencia: 5"));
    // Dates held back by the weekly rule are not rejections and add no memo line. Each one is
    // shown as kReglaSemanal, twice in all.
    EXPECT_FALSE(r.conRechazos);
    int semanales = 0;
    for (const auto& m : mensajes.mensajes())
        semanales += m.texto == kReglaSemanal;
    EXPECT_EQ(semanales, 2);
    EXPECT_EQ(incidencias(1), 3);

    // A group takes every date whatever the catalogue's limits.
    mensajes.limpia();
    // Group mode gives 3 header lines and 5 result lines, shows no messages, and stores a row for
    // each weekday, with Friday's day carrying incidence 5.
    const ProcesoDeIncidencias g = AplicaIncidencia(*ctx, peticion(5, {2}, true), ahora);
    EXPECT_EQ(g.memo.size(), 8);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(incidencias(2), 5);
    EXPECT_EQ(dia(cx, 2, kViernes)["ClaveIncidencia"].toInt(), 5);

    // The same again is refused by the engine, date by date.
    const ProcesoDeIncidencias otra = AplicaIncidencia(*ctx, peticion(5, {2}, true), ahora);
    // Repeating the request has each date refused as a duplicate and sets conRechazos, while the
    // count stays at 5.
    EXPECT_TRUE(otra.conRechazos);
    EXPECT_EQ(otra.memo[3],
              QStringLiteral("No se proceso debido a que ya hay una incidencia igual = > Empleado: 2 Fecha: 26/02/24 "
                             "Incidencia: 5"));
    EXPECT_EQ(incidencias(2), 5);
}

TEST_F(Procesos, SuprimirYFaltantes)
{
    PeticionDeIncidencia p = peticion(5, {2, 3}, true);
    p.al = kLunes;
    // Applies incidence 5 to employees 2 and 3, for Monday only, as a group.
    AplicaIncidencia(*ctx, p, ahora);
    p.empleados = {2};
    p.porGrupo = false;
    // memo.value returns an empty string when the memo is shorter, so a missing result line fails
    // the comparison rather than indexing past the end.
    const ProcesoDeIncidencias s = SuprimeIncidencia(*ctx, p, ahora);
    EXPECT_EQ(s.memo.value(3), QStringLiteral("Procesada (Suprimida) = > Empleado: 2 Fecha: 26/02/24 Incidencia: 5"));
    EXPECT_EQ(incidencias(2), 0);
    const ProcesoDeIncidencias otra = SuprimeIncidencia(*ctx, p, ahora);
    // Suppressing what is no longer there counts as a rejection, reported as "No esta registrada".
    EXPECT_TRUE(otra.conRechazos);
    EXPECT_EQ(otra.memo.value(3), QStringLiteral("No esta registrada = > Empleado: 2 Fecha: 26/02/24 Incidencia: 5"));
    // Employee 3 was not in the suppression request and keeps his Monday incidence.
    EXPECT_EQ(incidencias(3), 1);

    const struct {
        PeticionDeIncidencia p;
        QString mensaje;
    } faltantes[] = {
        {peticion(0, {2}), kSeleccioneIncidencia},
        {peticion(5, {0}), kSeleccioneEmpleadoIncidencias},
        {peticion(5, {}, true), kGrupoVacio},
    };
    // A missing incidence, employee key 0 or an empty group stops the process before it starts.
    // The memo holds only the 3 header lines, and the matching warning is the last message shown.
    for (const auto& f : faltantes) {
        mensajes.limpia();
        const ProcesoDeIncidencias r = AplicaIncidencia(*ctx, f.p, ahora);
        EXPECT_FALSE(r.iniciado);
        EXPECT_EQ(r.memo.size(), 3);
        EXPECT_EQ(mensajes.ultimo().texto, f.mensaje);
    }
}

TEST_F(Procesos, PermisosYDatosDeNomina)
{
    PeticionDeIncidencia p = peticion(6, {1});
    p.al = kLunes;
    p.minutosEntrarTarde = 90;
    AplicaIncidencia(*ctx, p, ahora);
    // The late-arrival minutes of incidence 6 are written onto the attendance day.
    EXPECT_EQ(dia(cx, 1, kLunes)["MinutosEntrarTarde"].toInt(), 90);

    // The absence with its payroll details, then once more: the answer 2
    // leaves the recorded details alone.
    p = peticion(5, {2});
    p.al = kLunes;
    p.folio = QStringLiteral("F-7");
    p.nomina = DatosDeNomina{.porCienFalta = 60.123456, .pagaEmpresa = true, .porCienEmpresa = 40,
                             .certificadoIMSS = QStringLiteral("AB123"), .porCienIMSS = 0};
    AplicaIncidencia(*ctx, p, ahora);
    const QString sql = QStringLiteral("Select PorCienFalta, PagaEmpresa, PorCienEmpresa, CertificadoIMSS, Folio "
                                       "From Incidencias Where ClaveEmpleado = 2");
    Fila f = una(cx, sql);
    // 60.123456 is stored rounded to four decimals, 60.1235, and pagaEmpresa true is stored as 1.
    EXPECT_DOUBLE_EQ(f[0].toDouble(), 60.1235);
    EXPECT_EQ(f[1].toInt(), 1);
    EXPECT_EQ(f[3].toString(), QStringLiteral("AB123"));
    EXPECT_EQ(f[4].toString(), QStringLiteral("F-7"));
    p.nomina = DatosDeNomina{};
    // The second application is rejected, and the stored payroll details stay as first written.
    const ProcesoDeIncidencias otra = AplicaIncidencia(*ctx, p, ahora);
    EXPECT_TRUE(otra.conRechazos);
    f = una(cx, sql);
    EXPECT_DOUBLE_EQ(f[0].toDouble(), 60.1235);
    EXPECT_EQ(f[3].toString(), QStringLiteral("AB123"));
    // Slot 2 asked on a day whose slot 1 is free: the engine uses slot 1
    // and the details still reach the register row.
    p.empleados = {3};
    p.segunda = true;
    p.nomina = DatosDeNomina{};
    p.nomina->porCienFalta = 25;
    AplicaIncidencia(*ctx, p, ahora);
    // Employee 3 ends with one register row, and it holds the 25 percent.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Num From Incidencias Where ClaveEmpleado = 3")), 1);
    EXPECT_DOUBLE_EQ(una(cx, QStringLiteral("Select PorCienFalta From Incidencias Where ClaveEmpleado = 3"))[0].toDouble(),
                     25.0);
}

TEST_F(Procesos, ObservacionesDelAnio)
{
    PeticionDeIncidencia p = peticion(5, {1});
    p.al = kLunes;
    p.observaciones = QStringLiteral("Antes");
    AplicaIncidencia(*ctx, p, ahora);
    // Returns true and replaces the text that AplicaIncidencia stored.
    EXPECT_TRUE(GuardaObservaciones(*ctx, 1, kLunes, 5, 1, QStringLiteral("Después")));
    Fila f = una(cx, QStringLiteral("Select Observaciones From Incidencias Where ClaveEmpleado = 1"));
    EXPECT_EQ(f[0].toString(), QStringLiteral("Después"));
    // With its parameters bound to the whole of 2024, the year query for employee 1 finds the
    // single Monday incidence.
    EXPECT_EQ(filas(cx, ConsultaDeIncidenciasDelAnio(1, 2024, true, ClausulaDeOrden::dePosicion(1)).sql,
                    {{"Empleado", 1}, {"Desde", QDate(2024, 1, 1)}, {"Hasta", QDate(2024, 12, 31)}})
                  .size(),
              1u);

    // Saving needs the Guardar right of the option.
    ctx->comoUsuario(QStringLiteral("CONSULTA"), QString(80, u'8'));
    // With every access character '8', saving is refused with kSinAcceso and the text stays
    // "Después".
    EXPECT_FALSE(GuardaObservaciones(*ctx, 1, kLunes, 5, 1, QStringLiteral("Otra")));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
    f = una(cx, QStringLiteral("Select Observaciones From Incidencias Where ClaveEmpleado = 1"));
    EXPECT_EQ(f[0].toString(), QStringLiteral("Después"));
}

// --- Reprocessing --------------------------------------------------------------------

PeticionDeReproceso reproceso(TipoDeReproceso tipo, std::vector<int> empleados)
{
    // Builds a request over the default week for the given employees. The remaining fields are the
    // same in every test.
    return {.empleados = std::move(empleados), .tipo = tipo, .desde = kLunes, .hasta = kViernes, .numDia = 1,
            .semana = 1};
}

TEST_F(Procesos, RecalculandoCalendariosConElHorarioNuevo)
{
    // Punches at 08:30 and 17:05 against the 08:00 entry give a 30-minute delay.
    checa(cx, 1, instante(kLunes, QTime(8, 30)));
    checa(cx, 1, instante(kLunes, QTime(17, 5)));
    EXPECT_EQ(dia(cx, 1, kLunes)["RetardoEntrada"].toInt(), 30);
    ejecuta(cx, QStringLiteral("Update CalendarioDetalle Set Entrada = '09:00:00' Where ClaveCalendario = 1"));
    const ResultadoDeReproceso r = Reprocesa(*ctx, reproceso(TipoDeReproceso::ChecadasRecalculando, {1}));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.hechos.size(), 1u);
    // The two punches were replayed, and five days, Monday to Friday, were rebuilt from the
    // changed calendar.
    EXPECT_EQ(r.hechos[0].registros, 2);
    EXPECT_EQ(r.hechos[0].diasGenerados, 5);
    const Fila f = dia(cx, 1, kLunes);
    EXPECT_EQ(f["Entrada"].toDateTime(), instante(kLunes, QTime(9, 0)));
    // Arriving at 08:30 against 09:00 is now -30 minutes, while the registered entry stays at
    // 08:30.
    EXPECT_EQ(f["RetardoEntrada"].toInt(), -30);
    EXPECT_EQ(f["RegistroEntrada"].toDateTime(), instante(kLunes, QTime(8, 30)));
    EXPECT_EQ(dia(cx, 1, kViernes)["Entrada"].toDateTime(), instante(kViernes, QTime(9, 0)));
}

TEST_F(Procesos, SinRecalcularYPeriodoVacio)
{
    checa(cx, 1, instante(kLunes, QTime(7, 55)));
    checa(cx, 1, instante(kLunes, QTime(17, 5)));
    ASSERT_EQ(dia(cx, 1, kLunes)["StatusSalida"].toString(), QStringLiteral("S"));
    // Removing the 17:05 punch leaves only the entry punch on Monday.
    ejecuta(cx, QStringLiteral("Delete From Checadas Where ClaveEmpleado = 1 And Fecha = :F"),
            {{"F", instante(kLunes, QTime(17, 5))}});
    ASSERT_TRUE(Reprocesa(*ctx, reproceso(TipoDeReproceso::ChecadasSinRecalcular, {1})).ok());
    const Fila f = dia(cx, 1, kLunes);
    // Replaying without recalculating clears the exit and the worked minutes but keeps the entry.
    EXPECT_EQ(f["StatusSalida"].toString(), QStringLiteral("N"));
    EXPECT_EQ(f["StatusEntrada"].toString(), QStringLiteral("S"));
    EXPECT_EQ(f["MinutosTrabajados"].toInt(), 0);

    // Overtime over a period without rows: nothing to do, nothing changed.
    const auto antes = foto(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia"));
    PeticionDeReproceso vacio = reproceso(TipoDeReproceso::TiempoExtra, {1, 2});
    // A single day in June 2023, for which no attendance rows exist.
    vacio.desde = vacio.hasta = QDate(2023, 6, 1);
    const ResultadoDeReproceso r = Reprocesa(*ctx, vacio);
    ASSERT_TRUE(r.ok());
    // There is one entry per requested employee, each with 0 records, and the table is unchanged.
    EXPECT_EQ(r.hechos.size(), 2u);
    EXPECT_EQ(r.hechos[0].registros, 0);
    const auto despues = foto(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia"));
    EXPECT_EQ(antes, despues) << diferencias(antes, despues);
}

TEST_F(Procesos, CancelarYErrorDejanEmpleadosEnteros)
{
    ejecuta(cx, QStringLiteral("Update CalendarioDetalle Set Entrada = '09:00:00' Where ClaveCalendario = 1"));
    const auto dos = dias(2), tres = dias(3);
    const ResultadoDeReproceso c = Reprocesa(*ctx, reproceso(TipoDeReproceso::ChecadasRecalculando, {1, 2, 3}),
                                             [](int, const EmpleadoReprocesado&) { return false; });
    EXPECT_TRUE(c.cancelado);
    ASSERT_EQ(c.hechos.size(), 1u);
    EXPECT_EQ(dia(cx, 1, kViernes)["Entrada"].toDateTime(), instante(kViernes, QTime(9, 0)));
    EXPECT_EQ(dias(2), dos);
    EXPECT_EQ(dias(3), tres);

    // The engine fails on the second employee: only he is rolled back.
    ejecuta(cx, QStringLiteral("Create Exception E_PRUEBA 'falla de prueba'"));
    ejecuta(cx, QStringLiteral("Create Trigger T_PRUEBA For Asistencia Before Insert As Begin "
                               "If (New.ClaveEmpleado = 2) Then Exception E_PRUEBA; End"));
    cx.cierra();
    cx = Conexion::abre(basesDePrueba::embebida(ruta));
    ctx = std::make_unique<ContextoDePrueba>(ruta);
    ejecuta(cx, QStringLiteral("Update CalendarioDetalle Set Entrada = '10:00:00' Where ClaveCalendario = 1"));
    const ResultadoDeReproceso e =
        Reprocesa(*ctx, reproceso(TipoDeReproceso::ChecadasRecalculando, {1, 2, 3}));
    // Employee 2 fails and the run ends there. Only employee 1 is in hechos, with his Friday at
    // 10:00, while employees 2 and 3 are left as they were.
    EXPECT_EQ(e.empleadoConError, 2);
    EXPECT_TRUE(e.error.contains(QStringLiteral("falla de prueba"))) << e.error.toStdString();
    EXPECT_EQ(e.hechos.size(), 1u);
    EXPECT_EQ(dia(cx, 1, kViernes)["Entrada"].toDateTime(), instante(kViernes, QTime(10, 0)));
    EXPECT_EQ(dias(2), dos);
    EXPECT_EQ(dias(3), tres);
    // The error text for the user opens with the employee's number followed by two carriage
    // returns.
    EXPECT_TRUE(MensajeDeErrorDeReproceso(2, e.error).startsWith(QStringLiteral("Error al reprocesar al empleado 2\r\r")));
}

TEST_F(Procesos, EmpleadosConHorariosDesplazados)
{
    // Employee 2's Monday carries day 7; employee 1's rows match their weekdays.
    ejecuta(cx, QStringLiteral("Update Asistencia Set NumDia = 7 Where ClaveEmpleado = 2 And NumDia = 1"));
    Sesion s;
    FiltroDeEmpleados desplazados;
    desplazados.desplazados = true;
    const ConsultaSql q = ConsultaDeEmpleados(s, desplazados, ClausulaDeOrden::dePosicion(1));
    Transaccion tr(cx);
    // Only employee 2, whose Monday row carries day 7, counts as shifted.
    EXPECT_EQ(ClavesDeConsulta(tr, q), std::vector<int>{2});
    // The user's department and the key range.
    s.DepartamentoUsuario = 1;
    // A department-1 session limits the list to employees 1 and 2.
    EXPECT_EQ(ClavesDeConsulta(tr, ConsultaDeEmpleados(s, {}, ClausulaDeOrden::dePosicion(1))), (std::vector<int>{1, 2}));
    s.DepartamentoUsuario = 0;
    FiltroDeEmpleados rango;
    rango.claveInicial = 2;
    rango.claveFinal = 3;
    EXPECT_EQ(ClavesDeConsulta(tr, ConsultaDeEmpleados(s, rango, ClausulaDeOrden::dePosicion(1))),
              (std::vector<int>{2, 3}));
    // A name containing a quote and an or-clause returns no keys, rather than every employee.
    EXPECT_EQ(ClavesDeConsulta(tr, ConsultaDeEmpleados(s, {.nombre = QStringLiteral("ana lópez' or 1=1")},
                                                       ClausulaDeOrden::dePosicion(1))),
              std::vector<int>{});
}

TEST_F(Procesos, RangoDeClavesDeLasListas)
{
    // The apply-incidents group keeps to its range always; the command
    // line's lists when the end is set; the reprocessing list only when
    // both ends are above 0 and in order.
    using R = RangoDeClaves;
    // With Siempre, a start of 0 means from the lowest key, and a reversed or empty range gives no
    // one. With ConFin, a reversed or empty range gives everyone. With ConAmbosExtremos, a start
    // of 0 also gives everyone, and 1–1 gives just employee 1.
    const struct {
        int inicial, final;
        R rango;
        std::vector<int> claves;
    } casos[] = {
        {2, 3, R::Siempre, {2, 3}},          {0, 2, R::Siempre, {1, 2}},
        {3, 2, R::Siempre, {}},              {0, 0, R::Siempre, {}},
        {2, 3, R::ConFin, {2, 3}},           {0, 2, R::ConFin, {1, 2}},
        {3, 2, R::ConFin, {1, 2, 3}},        {0, 0, R::ConFin, {1, 2, 3}},
        {2, 3, R::ConAmbosExtremos, {2, 3}}, {0, 2, R::ConAmbosExtremos, {1, 2, 3}},
        {3, 2, R::ConAmbosExtremos, {1, 2, 3}}, {1, 1, R::ConAmbosExtremos, {1}},
    };
    Sesion s;
    Transaccion tr(cx);
    for (const auto& c : casos) {
        FiltroDeEmpleados f;
        f.claveInicial = c.inicial;
        f.claveFinal = c.final;
        f.rango = c.rango;
        // Inactive employees are not filtered out, so only the range decides.
        f.soloActivos = false;
        EXPECT_EQ(ClavesDeConsulta(tr, ConsultaDeEmpleados(s, f, ClausulaDeOrden::dePosicion(1))), c.claves)
            << c.inicial << "-" << c.final << " " << static_cast<int>(c.rango);
    }
}

TEST_F(Procesos, ReparacionDelRegistroDeIncidencias)
{
    const QDateTime aplico = instante(kLunes, QTime(10, 0));
    // Two identical register rows for employee 1 on Monday, both in slot 2, with folio F-1 and 50
    // percent.
    for (int i = 0; i < 2; ++i)
        ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, "
                                   "LoginAplico, FechaAplico, Observaciones, Folio, PorCienFalta) "
                                   "Values (5, 1, :F, 2, 'SYSDBA', :A, Null, 'F-1', 50)"),
                {{"F", kLunes}, {"A", aplico}});
    const ResultadoDeReproceso r = Reprocesa(*ctx, reproceso(TipoDeReproceso::Incidencias, {1}));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const std::vector<Fila> f = filas(cx, QStringLiteral("Select Num, Folio, PorCienFalta From Incidencias"));
    ASSERT_EQ(f.size(), 1u);
    // Reprocessing the incidences leaves one row, now in slot 1, which keeps its folio and
    // percentage.
    EXPECT_EQ(f[0][0].toInt(), 1);
    EXPECT_EQ(f[0][1].toString(), QStringLiteral("F-1"));
    EXPECT_EQ(f[0][2].toDouble(), 50.0);
    // The day's slot shows the register again.
    EXPECT_EQ(dia(cx, 1, kLunes)["ClaveIncidencia"].toInt(), 5);
    // hechos counts that employee's single remaining incidence.
    EXPECT_EQ(r.hechos.at(0).incidencias, 1);

    // Two rows of one date in one slot: the later becomes slot 2.
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, "
                               "LoginAplico, FechaAplico) Values (6, 1, :F, 1, 'SYSDBA', :A)"),
            {{"F", kLunes}, {"A", aplico.addSecs(60)}});
    Transaccion tr(cx);
    // Returns how many rows it moved: here only the incidence 6 row, which was applied a minute
    // later.
    EXPECT_EQ(AjustaIncidencias(tr), 1);
    tr.commit();
    // cuenta yields the query's single value, here Num, so 2 shows that the later row moved to
    // slot 2.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Num From Incidencias Where ClaveIncidencia = 6")), 2);
}

// --- Day board --------------------------------------------------------------------------

TEST_F(Procesos, TableroDelDia)
{
    // Starts from an empty attendance table, so only the rows added below count.
    ejecuta(cx, QStringLiteral("Delete From Asistencia"));
    // Status 2 makes employee 3 the inactive one of the fourth row.
    ejecuta(cx, QStringLiteral("Update Empleados Set Status = 2 Where ClaveEmpleado = 3"));
    const QDate hoy(2024, 1, 8);
    diaDePrueba(cx, 1, 1, 8, 1, false, false, 0);   // due 08:00, not here
    diaDePrueba(cx, 2, 2, 8, 1, true, false, 0);    // arrived
    diaDePrueba(cx, 3, 2, 8, 2, false, false, 0);   // rest day
    diaDePrueba(cx, 4, 3, 8, 1, false, false, 0);   // inactive
    diaDePrueba(cx, 5, 1, 9, 1, false, false, 0);   // tomorrow
    Sesion s;
    Transaccion tr(cx);
    // At 08:59, employees 1 and 2 are due: 2 has arrived, 1 has not yet, and nobody counts as no
    // longer arriving. The rest day, the inactive employee and tomorrow's row are left out.
    CuentasDelDia c = Generales(tr, s, instante(hoy, QTime(8, 59)));
    EXPECT_EQ(c.porAsistir, 2);
    EXPECT_EQ(c.yaLlegaron, 1);
    EXPECT_EQ(c.noHanLlegado, 1);
    EXPECT_EQ(c.yaNoLlegaron, 0);
    // By 09:05, employee 1 also counts as no longer arriving.
    c = Generales(tr, s, instante(hoy, QTime(9, 5)));
    EXPECT_EQ(c.yaNoLlegaron, 1);
    auto claves = [&](const ConsultaSql& q) { return ClavesDeConsulta(tr, q); };
    EXPECT_EQ(claves(NoLlegaron(s, instante(hoy, QTime(9, 5)))), std::vector<int>{1});
    EXPECT_EQ(claves(NoLlegaron(s, instante(hoy, QTime(8, 59)))), std::vector<int>{});
    EXPECT_EQ(claves(YaLlegaron(s, instante(hoy, QTime(9, 5)))), std::vector<int>{2});
    EXPECT_EQ(claves(NoHanLlegado(s, instante(hoy, QTime(9, 5)))), std::vector<int>{1});
    // A department user sees only his own.
    s.DepartamentoUsuario = 2;
    // Department 2 holds only employee 3, who is inactive, so nobody is due.
    EXPECT_EQ(Generales(tr, s, instante(hoy, QTime(9, 5))).porAsistir, 0);
    tr.commit();
    // Two rows today count twice.
    diaDePrueba(cx, 6, 1, 8, 1, false, false, 0);
    Transaccion tr2(cx);
    // Employee 1 now has two rows for today, and each is counted: 2.
    EXPECT_EQ(Generales(tr2, Sesion{}, instante(hoy, QTime(9, 5))).noHanLlegado, 2);
}

} // namespace
