/*
 * Tests the demonstration company. It checks the official holiday dates per year, and it checks
 * llenaEmpresaDemo's catalogs, employees, calendars and holidays for a fixed day. It checks that a
 * second load, or one that fails partway, changes nothing, that the history built by HistoriaDemo
 * contains every kind of attendance day, and that creaEmpresa removes the database when a later
 * load fails. EmpresaDemo gives read helpers that use read-only transactions, plus ejecuta, which
 * commits a single statement. Two databases loaded for the same day must give identical rows, so
 * the history generation is repeatable.
 */
#include "db/Consulta.h"
#include "engine/Fixtura.h"
#include "schema/Creacion.h"
#include "schema/Demo.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// A fixed "today" makes each load repeatable; being in 2024, it makes the loaded holidays 2024's.
const QDate kHoy(2024, 7, 15);

class EmpresaDemo : public PruebaConEmpresa {
protected:
    // Binds at most one named parameter; an empty name means the query takes none.
    std::vector<Fila> lee(const QString& sql, const QString& param = {}, const Valor& valor = {})
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, sql);
        if (!param.isEmpty())
            q.param(param, valor);
        return q.filas();
    }

    // Returns the first column of the first row as a 64-bit count; at(0) throws if the query
    // returns no rows.
    qint64 cuenta(const QString& sql) { return lee(sql).at(0)[0].toLongLong(); }

    // Commits so the change is visible to the later read-only transactions and to the load under
    // test.
    void ejecuta(const QString& sql)
    {
        Transaccion tr(cx);
        Consulta(tr, sql).ejecuta();
        tr.commit();
    }

    // Rows of every table the demonstration writes.
    std::vector<qint64> filasDemo()
    {
        std::vector<qint64> r;
        // Twelve tables, which is why the failed load is compared against twelve zeros.
        for (const char* t : {"Departamentos", "Puestos", "Sucursales", "CentrosDeCosto", "CalendarioMaestro",
                              "CalendarioDetalle", "Festivos", "Empleados", "ASUsuarios", "VacacionesMaestro",
                              "VacacionesDetalle", "CatalogoIncidencias"})
            r.push_back(cuenta(QStringLiteral("Select Count(*) From ") + QString::fromLatin1(t)));
        return r;
    }
};

TEST(FestivosOficiales, lunesDesde2006YTransmisionCadaSeisAnios)
{
    struct Caso {
        int anio;
        std::vector<QDate> fechas;
    } casos[] = {
        // Fixed dates up to 2005.
        {2005, {{2005, 1, 1}, {2005, 2, 5}, {2005, 3, 21}, {2005, 5, 1}, {2005, 9, 16}, {2005, 11, 20}, {2005, 12, 25}}},
        // First year of Monday holidays, but Juárez still on 21 March; a transmission year.
        {2006,
         {{2006, 1, 1}, {2006, 2, 6}, {2006, 3, 21}, {2006, 5, 1}, {2006, 9, 16}, {2006, 11, 20}, {2006, 12, 1},
          {2006, 12, 25}}},
        {2024,
         {{2024, 1, 1}, {2024, 2, 5}, {2024, 3, 18}, {2024, 5, 1}, {2024, 9, 16}, {2024, 11, 18}, {2024, 12, 1},
          {2024, 12, 25}}},
        {2025, {{2025, 1, 1}, {2025, 2, 3}, {2025, 3, 17}, {2025, 5, 1}, {2025, 9, 16}, {2025, 11, 17}, {2025, 12, 25}}},
    };
    // The expected lists show the Monday rule. The first Monday of February and the third Monday
    // of March and November apply from 2006 on. For example, March 2024 starts on a Friday, so its
    // Mondays fall on the 4th, 11th and 18th, and the holiday is on the 18th.
    for (const Caso& c : casos) {
        std::vector<QDate> fechas;
        for (const Festivo& f : festivosOficiales(c.anio))
            fechas.push_back(f.fecha);
        EXPECT_EQ(fechas, c.fechas) << c.anio;
    }
    // Index 2 is the March holiday and index 6 is the 1 December entry present in 2024.
    const auto f2024 = festivosOficiales(2024);
    EXPECT_EQ(f2024[2].descripcion, QStringLiteral("Natalicio de Don Benito Juárez (Inicia la Primavera)"));
    EXPECT_EQ(f2024[6].descripcion, QStringLiteral("Transmisión del Poder Ejecutivo Federal"));
}

TEST_F(EmpresaDemo, empleadosActivosConCatalogosQueExisten)
{
    llenaEmpresaDemo(cx, kHoy);

    // All 29 employees are active (Status 0), because the second count is the same as the first.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Empleados Where Status = 0")), 29);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Empleados")), 29);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Departamentos")), 5);
    EXPECT_GE(cuenta(QStringLiteral("Select Count(*) From Puestos")), 6);

    // Every key an employee carries names a row, and every department and
    // position has someone in it.
    EXPECT_EQ(cuenta(QStringLiteral(
                  "Select Count(*) From Empleados E Where "
                  "Not Exists (Select 1 From Departamentos D Where D.ClaveDepartamento = E.ClaveDepartamento) Or "
                  "Not Exists (Select 1 From Puestos P Where P.ClavePuesto = E.ClavePuesto) Or "
                  "(E.HorarioAbierto = 0 And "
                  "Not Exists (Select 1 From CalendarioMaestro C Where C.ClaveCalendario = E.ClaveCalendario)) Or "
                  "Not Exists (Select 1 From Sucursales S Where S.ClaveSucursal = E.ClaveSucursal) Or "
                  "Not Exists (Select 1 From CentrosDeCosto K Where K.ClaveCentroDeCosto = E.ClaveCentroDeCosto)")),
              0);
    // The reverse check: no department or position is left without an employee.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Departamentos D Where Not Exists "
                                    "(Select 1 From Empleados E Where E.ClaveDepartamento = D.ClaveDepartamento)")),
              0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Puestos P Where Not Exists "
                                    "(Select 1 From Empleados E Where E.ClavePuesto = P.ClavePuesto)")),
              0);
    // Scheduled employees use four different calendars; the open-schedule employee uses calendar 0
    // and is excluded here.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(Distinct ClaveCalendario) From Empleados Where HorarioAbierto = 0")), 4);
    // One open schedule (no calendar) and one under attendance control (a calendar gives his days).
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Empleados Where HorarioAbierto = 1 And ClaveCalendario = 0 "
                                    "And ControlDeAsistencia = 0")),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Empleados Where HorarioAbierto = 0 And ClaveCalendario > 0 "
                                    "And ControlDeAsistencia = 1")),
              1);
    // Both sexes appear among the employees.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(Distinct Sexo) From Empleados Where Sexo In ('M', 'F')")), 2);
    EXPECT_EQ(lee(QStringLiteral("Select DescripcionSucursal From Sucursales")).at(0)[0].toString(),
              QStringLiteral("Matriz Guadalajara"));

    // The engine generates days from today on when the pointer was never set.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Empleados Where Extract(Year From FechaCalendario) < 2000")), 29);
}

TEST_F(EmpresaDemo, nombresConAcentosEnEmpleadosYTerminales)
{
    llenaEmpresaDemo(cx, kHoy);

    // Binding an accented surname as a parameter checks that accents survive in both Empleados and
    // ASUsuarios. The terminal name is the given name plus both surnames.
    const auto nunez = lee(QStringLiteral("Select E.Nombre, E.ApellidoMaterno, A.Nombre From Empleados E "
                                          "Join ASUsuarios A On A.ID = E.ClaveEmpleado Where E.ApellidoPaterno = :A"),
                           QStringLiteral("A"), QStringLiteral("Núñez"));
    ASSERT_EQ(nunez.size(), 1u);
    EXPECT_EQ(nunez[0][1].toString(), QStringLiteral("Castañeda"));
    EXPECT_EQ(nunez[0][2].toString(), nunez[0][0].toString() + QStringLiteral(" Núñez Castañeda"));

    // One terminal user per employee: same key, full name, same department.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From ASUsuarios")), 29);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From ASUsuarios A Join Empleados E On E.ClaveEmpleado = A.ID "
                                    "Where A.Nombre = E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno "
                                    "And A.ClaveDepartamento = E.ClaveDepartamento")),
              29);

    // RFC and CURP look like the real ones and open with the person's data.
    const QRegularExpression rfc(QStringLiteral("^[A-Z]{4}(\\d{6})[1-9A-Z]{2}\\d$"));
    const QRegularExpression curp(QStringLiteral("^[A-Z]{4}(\\d{6})[HM]JC[A-Z]{3}[0A]\\d$"));
    QSet<QString> rfcs;
    for (const Fila& f : lee(QStringLiteral("Select RFC, CURP, FechaDeNacimiento, Sexo From Empleados"))) {
        const QString nacimiento = f[2].toDateTime().date().toString(QStringLiteral("yyMMdd"));
        const auto r = rfc.match(f[0].toString());
        const auto c = curp.match(f[1].toString());
        ASSERT_TRUE(r.hasMatch()) << f[0].toString().toStdString();
        ASSERT_TRUE(c.hasMatch()) << f[1].toString().toStdString();
        EXPECT_EQ(r.captured(1), nacimiento);
        EXPECT_EQ(c.captured(1), nacimiento);
        // Character 10 of the CURP encodes sex: a stored F expects M, and anything else expects H.
        EXPECT_EQ(f[1].toString().at(10), f[3].toString() == u"F" ? u'M' : u'H');
        rfcs.insert(f[0].toString());
    }
    // 29 distinct RFCs for 29 employees means no two employees share one.
    EXPECT_EQ(rfcs.size(), 29);
}

TEST_F(EmpresaDemo, salariosExactos)
{
    llenaEmpresaDemo(cx, kHoy);

    const auto ebanista = lee(QStringLiteral("Select SalarioDiario From Puestos Where DescripcionPuesto = 'Ebanista'"));
    ASSERT_EQ(ebanista.size(), 1u);
    // Decimal holds an unscaled integer and a scale: 3150400 at scale 4 is 315.0400, as the string
    // form confirms.
    EXPECT_EQ(ebanista[0][0].toDecimal(), Decimal(3150400, 4));
    EXPECT_EQ(ebanista[0][0].toDecimal().toString(), QStringLiteral("315.0400"));
    // Each employee's salary equals his position's daily salary exactly, and every position's
    // salary is positive.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Empleados E Join Puestos P On P.ClavePuesto = E.ClavePuesto "
                                    "Where E.Salario <> P.SalarioDiario")),
              0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Puestos Where SalarioDiario <= 0")), 0);
}

TEST_F(EmpresaDemo, calendariosDeSieteDiasConSuHorario)
{
    llenaEmpresaDemo(cx, kHoy);

    struct Caso {
        const char* descripcion;
        QTime entrada, salida, comida, finComida;
        int minutos;
        std::vector<int> tipos;  // day 1 (Monday) … 7: 0 work, 1 rest
    } casos[] = {
        {"Horario Normal de Oficina", {8, 30}, {19, 0}, {14, 0}, {15, 0}, 630, {0, 0, 0, 0, 0, 1, 1}},
        {"Horario Diurno", {6, 0}, {14, 0}, {12, 0}, {13, 0}, 480, {0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        // One row per weekday, ordered by NumDia. NumDiaComida and DifDias both equal the day
        // number, and every row is in week 1.
        const auto filas = lee(
            QStringLiteral("Select D.NumDia, D.NumDiaComida, D.DifDias, D.Semana, D.Tipo, D.Entrada, D.Salida, "
                           "D.EntradaComida, D.SalidaComida, D.EntradaTolerancia, D.SalidaTolerancia, "
                           "D.EntradaComidaTolerancia, D.SalidaComidaTolerancia, D.MinutosPorTrabajar, "
                           "D.MinutosParaComida From CalendarioDetalle D Join CalendarioMaestro M "
                           "On M.ClaveCalendario = D.ClaveCalendario Where M.DescripcionCalendario = :D Order By D.NumDia"),
            QStringLiteral("D"), QString::fromUtf8(c.descripcion));
        ASSERT_EQ(filas.size(), 7u);
        std::vector<int> tipos;
        for (int i = 0; i < 7; ++i) {
            const Fila& f = filas[static_cast<size_t>(i)];
            EXPECT_EQ(f[0].toInt(), i + 1);
            EXPECT_EQ(f[1].toInt(), i + 1);
            EXPECT_EQ(f[2].toInt(), i + 1);
            EXPECT_EQ(f[3].toInt(), 1);
            tipos.push_back(f[4].toInt());
            EXPECT_EQ(f[5].toTime(), c.entrada);
            EXPECT_EQ(f[6].toTime(), c.salida);
            EXPECT_EQ(f[7].toTime(), c.comida);
            EXPECT_EQ(f[8].toTime(), c.finComida);
            // The four tolerances are always 20, 10, 10 and 10 minutes, whatever the calendar.
            EXPECT_EQ((std::vector<int>{f[9].toInt(), f[10].toInt(), f[11].toInt(), f[12].toInt()}),
                      (std::vector<int>{20, 10, 10, 10}));
            // The engine derives the exit from the minutes to work.
            EXPECT_EQ(f[13].toInt(), c.minutos);
            // The minutes include the meal hour: 8:30 plus 630 minutes is 19:00, and 6:00 plus 480
            // minutes is 14:00.
            EXPECT_EQ(c.entrada.addSecs(f[13].toInt() * 60), c.salida);
            EXPECT_EQ(f[14].toInt(), 60);
        }
        EXPECT_EQ(tipos, c.tipos);
    }
    // Every demo calendar is a complete week.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CalendarioMaestro M Where "
                                    "(Select Count(Distinct NumDia) From CalendarioDetalle D "
                                    "Where D.ClaveCalendario = M.ClaveCalendario) <> 7")),
              0);
    // With exactly seven distinct days per calendar, the detail count is seven times the master
    // count.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CalendarioDetalle")),
              7 * cuenta(QStringLiteral("Select Count(*) From CalendarioMaestro")));
}

TEST_F(EmpresaDemo, festivosOficialesDelAnioEnCurso)
{
    llenaEmpresaDemo(cx, kHoy);

    // The official rows match festivosOficiales(2024) date for date, and the total of 8 shows that
    // no non-official days are loaded.
    std::vector<QDate> fechas;
    for (const Fila& f : lee(QStringLiteral("Select Fecha From Festivos Where Oficial = 'S' Order By Fecha")))
        fechas.push_back(f[0].toDate());
    std::vector<QDate> esperadas;
    for (const Festivo& f : festivosOficiales(2024))
        esperadas.push_back(f.fecha);
    EXPECT_EQ(fechas, esperadas);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Festivos")), 8);
    // 18 March 2024 is the third Monday, where the March holiday falls that year.
    EXPECT_EQ(lee(QStringLiteral("Select DescripcionFestivo From Festivos Where Fecha = :F"), QStringLiteral("F"),
                  QDate(2024, 3, 18))
                  .at(0)[0]
                  .toString(),
              QStringLiteral("Natalicio de Don Benito Juárez (Inicia la Primavera)"));
}

// A second load on a populated company must throw "ya tiene registros" and leave every table's
// count as it was.
TEST_F(EmpresaDemo, segundaCargaFallaYConservaLaPrimera)
{
    llenaEmpresaDemo(cx, kHoy);
    const std::vector<qint64> antes = filasDemo();
    try {
        llenaEmpresaDemo(cx, kHoy);
        FAIL() << "la segunda carga debió fallar";
    } catch (const ErrorBD& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("ya tiene registros"))) << e.mensaje().toStdString();
    }
    EXPECT_EQ(filasDemo(), antes);
}

TEST_F(EmpresaDemo, unErrorEnElUltimoEmpleadoNoDejaNada)
{
    // The last terminal user is refused, after every other row was written.
    ejecuta(QStringLiteral("Alter Table ASUsuarios Add Constraint CK_PruebaDemo Check (ID <> 29)"));
    EXPECT_THROW(llenaEmpresaDemo(cx, kHoy), ErrorBD);
    EXPECT_EQ(filasDemo(), std::vector<qint64>(12, 0));
    // The Bitacora flag on Empresa stays 0 after the failed load; a full history load sets it to
    // 1.
    EXPECT_EQ(cuenta(QStringLiteral("Select Bitacora From Empresa")), 0);
}

// The whole demo company as `crear --demo` leaves it, for a fixed today (a
// Wednesday): history from 1 June to Tuesday 16 July 2024.
class HistoriaDemo : public EmpresaDemo {
protected:
    // Static, so it can also fill a second connection. Loading the catalogs comes first, then
    // generating days, then recording the history, all for Wednesday 17 July 2024.
    static void llena(const Conexion& c)
    {
        const QDate hoy(2024, 7, 17);
        llenaEmpresaDemo(c, hoy);
        generaDiasDemo(c, hoy);
        registraHistoriaDemo(c, hoy);
    }
};

TEST_F(HistoriaDemo, cadaClaseDeDiaExiste)
{
    llena(cx);

    // Working-day rows of the history, and a day's punches.
    const QString historia = QStringLiteral("Entrada >= '2024-06-01' And Entrada < '2024-07-17'");
    struct Caso {
        const char* clase;
        QString sql;  // counts rows of that kind
    } casos[] = {
        {"a tiempo con comida",
         QStringLiteral("Select Count(*) From Asistencia Where TipoDia = 1 And StatusEntrada = 'S' And "
                        "StatusEntradaComida = 'S' And StatusSalidaComida = 'S' And StatusSalida = 'S' And "
                        "StatusAsistencia = 0 And RetardoEntrada <= EntradaTolerancia And MinutosDeComida > 0 And ") +
             historia},
        {"retardo",
         QStringLiteral("Select Count(*) From Asistencia Where TipoDia = 1 And StatusEntrada = 'S' And "
                        "RetardoEntrada > EntradaTolerancia And NumRetardo > 0 And ClaveIncidencia = 0 And ") +
             historia},
        {"falta automática por retardos",
         QStringLiteral("Select Count(*) From Asistencia A Join CatalogoIncidencias C On C.ClaveIncidencia = "
                        "A.ClaveIncidencia Join Incidencias I On I.ClaveEmpleado = A.ClaveEmpleado And "
                        "I.ClaveIncidencia = A.ClaveIncidencia And I.FechaIncidencia = Cast(A.Entrada As Date) "
                        "Where C.DescripcionCorta = 'FXR' And A.NumRetardo = 3 And A.RetardoEntrada > A.EntradaTolerancia")},
        {"día laborable sin checadas",
         QStringLiteral("Select Count(*) From Asistencia A Where A.TipoDia = 1 And A.StatusAsistencia = 1 And "
                        "A.StatusEntrada = 'N' And A.StatusSalida = 'N' And A.ClaveIncidencia = 0 And "
                        "A.ClaveIncidencia_2 = 0 And A.Entrada < '2024-07-17' And Not Exists (Select 1 From Checadas C "
                        "Where C.ClaveEmpleado = A.ClaveEmpleado And Cast(C.Fecha As Date) = Cast(A.Entrada As Date))")},
        {"tiempo extra autorizado",
         QStringLiteral("Select Count(*) From Asistencia Where TiempoExtraAutorizado >= 60 And "
                        "TiempoExtraAutorizado = TiempoExtra And ") +
             historia},
        {"tiempo extra sin autorizar",
         QStringLiteral("Select Count(*) From Asistencia Where TiempoExtra >= 60 And TiempoExtraAutorizado = 0 And ") +
             historia},
        {"turno nocturno con salida al día siguiente",
         QStringLiteral("Select Count(*) From Asistencia Where ClaveCalendario = 4 And StatusSalida = 'S' And "
                        "StatusSalidaComida = 'S' And Cast(RegistroSalida As Date) = DateAdd(1 Day To Cast(Entrada As Date)) "
                        "And Cast(RegistroEntradaComida As Date) = Cast(RegistroSalida As Date) And ") +
             historia},
        // Rows an open schedule's punches made: no calendar behind them.
        {"horario abierto",
         QStringLiteral("Select Count(*) From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado "
                        "Where E.HorarioAbierto = 1 And A.ClaveCalendario = 0 And A.StatusEntrada = 'S' And "
                        "A.StatusSalida = 'S' And A.MinutosTrabajados = A.MinutosPorTrabajar And "
                        "A.MinutosTrabajados > 0 And A.Entrada >= '2024-06-01' And A.Entrada < '2024-07-17'")},
        {"control de asistencia",
         QStringLiteral("Select Count(*) From Asistencia Where ControlDeAsistencia = 1 And TipoDia = 1 And "
                        "StatusEntrada = 'S' And StatusSalida = 'S' And MinutosTrabajados > 0 And ") +
             historia},
        {"vacaciones",
         QStringLiteral("Select Count(*) From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado "
                        "Where A.TipoDia = 3 And E.ClaveVacaciones = 1 And A.StatusEntrada = 'N' And "
                        "A.Entrada >= '2024-06-01' And A.Entrada < '2024-07-17'")},
        {"permiso",
         QStringLiteral("Select Count(*) From Asistencia A Join CatalogoIncidencias C On C.ClaveIncidencia = "
                        "A.ClaveIncidencia Where C.DescripcionCorta = 'PFC' And A.StatusEntrada = 'N' And Exists "
                        "(Select 1 From BitacoraIncidencias B Where B.ClaveEmpleado = A.ClaveEmpleado And "
                        "B.ClaveIncidencia = A.ClaveIncidencia And B.Status = 0)")},
        {"incapacidad",
         QStringLiteral("Select Count(*) From Asistencia A Join CatalogoIncidencias C On C.ClaveIncidencia = "
                        "A.ClaveIncidencia Join Incidencias I On I.ClaveEmpleado = A.ClaveEmpleado And "
                        "I.ClaveIncidencia = A.ClaveIncidencia And I.FechaIncidencia = Cast(A.Entrada As Date) "
                        "Where C.DescripcionCorta = 'IS' And A.StatusEntrada = 'N'")},
        {"baja sin checadas desde su fecha",
         QStringLiteral("Select Count(*) From Empleados E Where E.Status = 2 And E.FechaDeFinDeLabores > '2024-06-01' "
                        "And E.FechaDeFinDeLabores < '2024-07-17' And Exists (Select 1 From Checadas C Where "
                        "C.ClaveEmpleado = E.ClaveEmpleado And C.Fecha < E.FechaDeFinDeLabores) And Not Exists "
                        "(Select 1 From Checadas C Where C.ClaveEmpleado = E.ClaveEmpleado And "
                        "C.Fecha >= E.FechaDeFinDeLabores)")},
    };
    // Each kind of day has to appear at least once in the history.
    for (const Caso& c : casos)
        EXPECT_GT(cuenta(c.sql), 0) << c.clase;

    // The sick leave covers three working days; only one employee collected an
    // automatic absence, exactly once.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Incidencias I Join CatalogoIncidencias C On "
                                    "C.ClaveIncidencia = I.ClaveIncidencia Where C.DescripcionCorta = 'IS'")),
              3);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Incidencias I Join CatalogoIncidencias C On "
                                    "C.ClaveIncidencia = I.ClaveIncidencia Where C.DescripcionCorta = 'FXR'")),
              1);
    // Every punch was typed in the manual-punch window, found its slot, and none is dated today or later.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Checadas Where TipoChecada = 0 Or Origen <> 1 Or "
                                    "Estacion <> -1000 Or Fecha >= '2024-07-17'")),
              0);
    // Last night's shift is still at work: entry punched, exit pending.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Asistencia Where ClaveCalendario = 4 And "
                                    "Entrada >= '2024-07-16' And Entrada < '2024-07-17' And StatusEntrada = 'S' And "
                                    "StatusSalida = 'N'")),
              1);
}

TEST_F(HistoriaDemo, vistaGeneralYBitacora)
{
    llena(cx);

    // For June, the view returns exactly as many rows as Asistencia, so it neither drops nor
    // duplicates rows.
    const qint64 vista = cuenta(QStringLiteral("Select Count(*) From V_GENERAL_DE_ASISTENCIA "
                                               "Where Entrada >= '2024-06-01' And Entrada < '2024-07-01'"));
    EXPECT_GT(vista, 0);
    EXPECT_EQ(vista, cuenta(QStringLiteral("Select Count(*) From Asistencia "
                                           "Where Entrada >= '2024-06-01' And Entrada < '2024-07-01'")));

    // After the history is loaded, the Empresa flag is 1 and the Bitacora table has entries.
    EXPECT_EQ(cuenta(QStringLiteral("Select Bitacora From Empresa")), 1);
    EXPECT_GT(cuenta(QStringLiteral("Select Count(*) From Bitacora")), 0);
    // One entry per punch typed, as the manual-punch window writes it.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Bitacora Where Referencia Starting With "
                                    "'Registro Manual de Asistencia. Empleado: '")),
              cuenta(QStringLiteral("Select Count(*) From Checadas")));
    // Each manual-punch entry matches a punch with the same date and employee key, appended to the
    // fixed prefix.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Bitacora B Where Referencia Starting With "
                                    "'Registro Manual de Asistencia. Empleado: ' And Not Exists (Select 1 From "
                                    "Checadas C Where C.Fecha = B.Fecha And 'Registro Manual de Asistencia. Empleado: ' "
                                    "|| C.ClaveEmpleado = B.Referencia)")),
              0);
    // One entry per application run and one for the discharge.
    for (const char* texto : {"Aplicar Incidencias. Empleado:3 Incidencia: 6",
                              "Aplicar Incidencias. Empleado:12 Incidencia: 11", "Empleados. Modificó: 29"})
        EXPECT_EQ(lee(QStringLiteral("Select Count(*) From Bitacora Where Referencia = :R"), QStringLiteral("R"),
                      QString::fromUtf8(texto))
                      .at(0)[0]
                      .toInt(),
                  1)
            << texto;
    // Numbered in the order things happened.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Bitacora A Join Bitacora B On B.NumBitacora = "
                                    "A.NumBitacora + 1 Where B.Fecha < A.Fecha")),
              0);
}

TEST_F(HistoriaDemo, elMismoDiaDaLasMismasFilas)
{
    llena(cx);
    // A separate database copied as demo-otra and filled for the same day has to match the first
    // table by table.
    Conexion otra = Conexion::abre(basesDePrueba::embebida(basesDePrueba::copiaEmpresa(QStringLiteral("demo-otra"))));
    llena(otra);

    for (const char* sql : {"Select * From Asistencia Order By NumAsistencia", "Select * From Checadas Order By NumChecada",
                            "Select * From Bitacora Order By NumBitacora",
                            "Select * From Incidencias Order By ClaveEmpleado, FechaIncidencia, ClaveIncidencia",
                            "Select * From BitacoraIncidencias Order By ClaveEmpleado, FechaIncidencia, ClaveIncidencia"}) {
        const auto a = fixtura::foto(cx, QString::fromLatin1(sql));
        const auto b = fixtura::foto(otra, QString::fromLatin1(sql));
        // A non-empty snapshot keeps the equality from passing trivially on two empty results.
        EXPECT_FALSE(a.empty()) << sql;
        EXPECT_EQ(a, b) << sql << fixtura::diferencias(a, b);
    }
    otra.cierra();
}

TEST(CreaEmpresaConCarga, unaFallaDespuesDeCargarBorraLaBase)
{
    const QString ruta = basesDePrueba::carpeta() + QStringLiteral("/demo-fallida.fdb");
    bool cargo = false;
    try {
        // The fifth argument runs after the company is complete. It loads the demo, then throws,
        // so the failure comes after data was written.
        creaEmpresa(basesDePrueba::embebida(ruta), {QStringLiteral("Demo"), QStringLiteral("XAXX010101000"), 2}, {}, {},
                    [&](const Conexion& cx) {
                        llenaEmpresaDemo(cx, kHoy);
                        cargo = true;
                        throw ErrorBD(QStringLiteral("falla de prueba"));
                    });
        FAIL() << "creaEmpresa debió fallar";
    } catch (const ErrorBD& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("falla de prueba"))) << e.mensaje().toStdString();
    }
    EXPECT_TRUE(cargo);
    // The failure after loading must also delete the database file.
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

} // namespace
