// The whole attendance engine against its floors, embedded and over TCP:
//
//  1. punch registration: a month of punches through P_REGISTRA_ASISTENCIA,
//     one transaction per punch, against a bare INSERT into Checadas plus a
//     bare UPDATE of the day's Asistencia row;
//  2. day generation: P_INIT_DIA against plain prepared INSERTs of the same
//     rows plus the pointer's UPDATE, one transaction per employee;
//  3. reprocessing a month (P_REPROCESA_CHECADAS, regenerating the days) of
//     a company whose punches are already registered, one transaction per
//     employee, against deleting the month's rows, inserting as many again
//     and one UPDATE per stored punch;
//  4. reading V_GENERAL_DE_ASISTENCIA for a month against reading the same
//     rows of Asistencia, every row fetched and every column touched;
//  5. scale (embedded): the same reprocessing of a fortnight (per employee)
//     and live punches (per punch) in companies of 100, 1,000 and 10,000
//     employees, each against its floor, measured on a sample of 100
//     employees spread over the company, with the records one reprocessed
//     employee reads and writes.
//
// Each run starts from its own copy of the same prepared company. Prints a
// Markdown table for lines 1 to 4 and another for line 5.
//
//   bench_motor [EMPLEADOS_REGISTRO] [EMPLEADOS_REPROCESO] [CHECADAS_POR_DIA]
//               [--escala[=N,N,…] | --sin-escala]
//               (100, 1000 and 4 unless given; 2 punches a day are entry and exit;
//               --escala runs only line 5)

#include "db/Consulta.h"
#include "schema/Demo.h"
#include "schema/Estadisticas.h"
#include "schema/PatronDeChecadas.h"
#include "support/BaseDePrueba.h"
#include "support/ServidorPrueba.h"
#include "support/Trabajo.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

// The values of a row side by side: a fingerprint two runs can compare.
QString enTexto(const Fila& f)
{
    QStringList partes;
    for (const Valor& v : f.valores())
        partes << v.toString();
    return partes.join(u' ');
}

// Punched and reprocessed month: March 2025. Days are generated from the
// Monday before it, so the month's weekend start has its rows too.
const QDate kMes1(2025, 3, 1);
// Inclusive last day of the month; queries bound it with kMes2 + 1 as the exclusive end.
const QDate kMes2(2025, 3, 31);
// 1 March 2025 is a Saturday; the generated days start five days before it.
const QDate kGeneracion(2025, 2, 24);  // a Monday
constexpr int kDiasGenerados = 60;     // through 24 April: no punch of the month generates more
constexpr int kDiasMes = 31;

// Day generation (line 2): its own company, as bench_dias prepares it.
const QDate kInicioDias(2025, 1, 6);  // a Monday
constexpr int kEmpleadosDias = 1000;
constexpr int kRondasDias = 3;
// Best of three for each of the view and the table.
constexpr int kRondasVista = 3;

// Seconds elapsed since desde on the steady clock.
double segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

// Runs a parameterless statement inside the caller's transaction.
void ejecuta(Transaccion& tr, const QString& sql) { Consulta(tr, sql).ejecuta(); }

// The C strings passed here are UTF-8 source text.
QString texto(const char* s) { return QString::fromUtf8(s); }

// ---------------------------------------------------------------------------
// Companies

// How a copy is opened and where it lives, per connection kind.
struct Via {
    // Shown in the printed lines and in the table's connection column.
    const char* nombre;
    // Opens a database file through this connection kind.
    std::function<Conexion(const QString&)> abre;
    // Maps a copy's base name to a file path in the folder this connection kind reads.
    std::function<QString(const QString&)> ruta;
};

// Makes a writable copy of plantilla under nombre for via and returns its path.
QString copiaDe(const QString& plantilla, const Via& via, const QString& nombre)
{
    const QString ruta = via.ruta(nombre);
    QFile::remove(ruta);
    QFile::copy(plantilla, ruta);
    // Owner read and write, so the copy is writable whatever permissions the template carries.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

// Calendar 1: days 1–5 are Tipo 0, 08:00–17:00 with lunch 13:00–14:00 and 10 minutes' tolerance,
// and days 6 and 7 are Tipo 1. difDias binds DifDias to the day number, as bench_dias does, or to
// 0, as bench_checadas does.
void calendarioDeOficina(Transaccion& tr, bool difDias)
{
    ejecuta(tr, QStringLiteral("Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) "
                               "Values (1, 'Oficina')"));
    Consulta detalle(tr, QStringLiteral(
                             "Insert Into CalendarioDetalle (ClaveCalendario, NumDia, NumDiaComida, DifDias, Tipo, "
                             "Semana, Entrada, Salida, EntradaComida, SalidaComida, EntradaTolerancia, "
                             "SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia, "
                             "MinutosPorTrabajar, MinutosParaComida) Values (1, :Dia, :Dia, :Dif, :Tipo, 1, '08:00', "
                             "'17:00', '13:00', '14:00', 10, 10, 10, 10, 540, 60)"));
    for (int dia = 1; dia <= 7; ++dia)
        detalle.param(QStringLiteral("Dia"), dia)
            .param(QStringLiteral("Dif"), difDias ? dia : 0)
            .param(QStringLiteral("Tipo"), dia <= 5 ? 0 : 1)
            .ejecuta();
}

// Fixed-schedule employees with lateness control on (3 late entries in a
// 15-day period make an absence) and their days generated.
void preparaEmpresaDeChecadas(const Conexion& cx, int empleados, int dias = kDiasGenerados)
{
    {
        Transaccion tr(cx);
        // Lateness control on, so punches leave late rows and automatic absences for
        // huellaDeChecadas to count.
        ejecuta(tr, QStringLiteral("Update Empresa Set ControlDeRetardos = 1, Retardos = 3, PeriodoRetardos = 15"));
        calendarioDeOficina(tr, false);
        // Hired, and last changed, the day their days start: a punch counts
        // the employees changed since its instant (for the terminals), and
        // in a real company that is a handful, not the whole staff.
        Consulta empleado(tr, QStringLiteral(
                                  "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                                  "ClaveCalendario, FechaCalendario, NumDia, Semana, FechaUltimaModificacion) "
                                  "Values (:Clave, 'Empleado', 'De', 'Prueba', 1, :Fecha, 1, 1, :Fecha)"));
        for (int e = 1; e <= empleados; ++e)
            empleado.param(QStringLiteral("Clave"), e).param(QStringLiteral("Fecha"), instante(kGeneracion)).ejecuta();
        tr.commit();
    }
    // Each employee's days are generated through P_INIT_DIA in a transaction of its own; dias
    // defaults to 60, from 24 February through 24 April.
    for (int e = 1; e <= empleados; ++e) {
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Select DIASAGREGADOS From P_INIT_DIA(:E, :N)"))
            .param(QStringLiteral("E"), e)
            .param(QStringLiteral("N"), dias)
            .primera();
        tr.commit();
    }
}

// ---------------------------------------------------------------------------
// Punches

// The type the engine gives each slot, and the columns it fills.
constexpr int kTipoDeSlot[4] = {1, 2, 4, 3};
// Indexed by slot: the SET clause that records the mark, spliced into the UPDATE of the day's row.
const char* const kColumnasDeSlot[4] = {
    "RegistroEntrada = :H, StatusEntrada = 'S', OrigenEntrada = 1",
    "RegistroEntradaComida = :H, StatusEntradaComida = 'S', OrigenEntradaComida = 1",
    "RegistroSalidaComida = :H, StatusSalidaComida = 'S', OrigenSalidaComida = 1",
    "RegistroSalida = :H, StatusSalida = 'S', OrigenSalida = 1"};

// Relies on ChecadaPlaneada::momento counting 0 to 3 in the slot order of kTipoDeSlot and
// kColumnasDeSlot. In that order lunch end is type 4 and exit type 3, so the type is not slot + 1
// as in bench_checadas.
int slotDe(const ChecadaPlaneada& c) { return static_cast<int>(c.momento); }

// Entries spread from 10 minutes early to 20 late around 08:00 (tolerance
// 10, so about a third are late); lunch and exit near their times. With two
// a day, entry and exit only. Employee by employee, in time order.
std::vector<ChecadaPlaneada> checadas(const std::vector<int>& empleados, const QDate& desde, const QDate& hasta,
                                      int porDia)
{
    // Punches for the listed employees and dates, with weekends left out, employee by employee and
    // then day by day.
    std::vector<ChecadaPlaneada> r;
    for (int e : empleados)
        for (QDate d = desde; d <= hasta; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5)
                continue;
            // Days are counted from kMes1, not from desde, so a date's offsets are the same
            // whatever range is asked for; the scale fortnight starts at i = 2.
            const int i = static_cast<int>(kMes1.daysTo(d));
            const int v = (e * 31 + i * 7) % 31;
            // Offsets in seconds for entry, lunch start, lunch end and exit. For e = 1 on 3 March,
            // i = 2 and v = 14, giving 240, 240, 120 and 840 seconds.
            const Desvio desvio{(v - 10) * 60, (v % 5) * 60, (v % 4) * 60, (v % 20) * 60};
            // The day's schedule is built from the calendar's own figures, 08:00 with 540 minutes
            // and lunch at 13:00 for 60. Any porDia other than 4 keeps only entry and exit.
            for (const ChecadaPlaneada& c :
                 checadasDelDia(e, horarioDelDia(d, QTime(8, 0), 540, QTime(13, 0), 60), desvio, porDia == 4))
                r.push_back(c);
        }
    return r;
}

// Employees 1 … n.
std::vector<int> primeros(int n)
{
    // An n of 0 or less gives an empty list.
    std::vector<int> r;
    for (int e = 1; e <= n; ++e)
        r.push_back(e);
    return r;
}

// The whole month for employees 1 to empleados; at 4 a day over March's 21 weekdays, that is 84
// punches each.
std::vector<ChecadaPlaneada> checadas(int empleados, int porDia)
{
    return checadas(primeros(empleados), kMes1, kMes2, porDia);
}

// NumAsistencia of every (employee, date) row.
std::map<std::pair<int, QDate>, int> numerosDeFila(const Conexion& cx)
{
    // Every row of the table, read through a cursor before any timing.
    std::map<std::pair<int, QDate>, int> numero;
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select ClaveEmpleado, Entrada, NumAsistencia From Asistencia"));
    q.ejecuta();
    // Keyed by the date of Entrada; if two rows share employee and date, the one read last wins.
    while (q.siguiente())
        numero[{q.fila()[0].toInt(), q.fila()[1].toDateTime().date()}] = q.fila()[2].toInt();
    return numero;
}

// Times registration through registraChecadas, one transaction per punch.
double registroMotor(const Conexion& cx, const std::vector<ChecadaPlaneada>& ps)
{
    const auto t0 = Reloj::now();
    registraChecadas(cx, ps, TransaccionPor::Checada);
    return segundos(t0);
}

// Times the floor: per punch, one transaction with a bare INSERT into Checadas and an UPDATE of
// the day's row, which numerosDeFila found beforehand.
double registroPiso(const Conexion& cx, const std::vector<ChecadaPlaneada>& ps)
{
    auto numero = numerosDeFila(cx);  // found before the clock starts
    const auto t0 = Reloj::now();
    for (const ChecadaPlaneada& p : ps) {
        Transaccion tr(cx);
        Consulta ins(tr, QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, "
                                        "Estacion) Values (Gen_Id(NumChecada, 1), :E, :H, :T, 1, 0)"));
        // The engine's type for the slot, so Checadas ends up with the same types either way.
        ins.param(QStringLiteral("E"), p.empleado)
            .param(QStringLiteral("H"), p.hora)
            .param(QStringLiteral("T"), kTipoDeSlot[slotDe(p)])
            .ejecuta();
        // The slot's clause is spliced into the SQL text, so the statement is built anew for each
        // punch.
        Consulta upd(tr, QStringLiteral("Update Asistencia Set %1 Where NumAsistencia = :N")
                             .arg(texto(kColumnasDeSlot[slotDe(p)])));
        // A date with no row gets a zero entry from operator[] and an UPDATE of NumAsistencia 0.
        upd.param(QStringLiteral("H"), p.hora).param(QStringLiteral("N"), numero[{p.empleado, p.hora.date()}]).ejecuta();
        tr.commit();
    }
    return segundos(t0);
}

// What the punches left on the month of the first `empleados` employees:
// registration live and reprocessing must agree on it.
QString huellaDeChecadas(const Conexion& cx, int empleados)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // The Asistencia sums cover only employees 1 to N within the month, while the three subqueries
    // on Checadas and Incidencias filter by employee alone. :N appears four times and is bound
    // once.
    const Fila f = Consulta(tr, QStringLiteral(
                                    "Select Count(*), Sum(Iif(StatusEntrada = 'S', 1, 0) + Iif(StatusSalida = 'S', 1, 0) "
                                    "+ Iif(StatusEntradaComida = 'S', 1, 0) + Iif(StatusSalidaComida = 'S', 1, 0)), "
                                    "Sum(RetardoEntrada), Sum(NumRetardo), Sum(MinutosTrabajados), "
                                    "Sum(MinutosDeComida), Sum(StatusAsistencia), "
                                    "Sum(Iif(ClaveIncidencia > 0 Or ClaveIncidencia_2 > 0, 1, 0)), "
                                    "(Select Count(*) From Checadas Where ClaveEmpleado <= :N), "
                                    "(Select Sum(TipoChecada) From Checadas Where ClaveEmpleado <= :N), "
                                    "(Select Count(*) From Incidencias Where ClaveEmpleado <= :N) "
                                    "From Asistencia Where ClaveEmpleado <= :N And Entrada >= :D1 And Entrada < :D2"))
                       .param(QStringLiteral("N"), empleados)
                       .param(QStringLiteral("D1"), instante(kMes1))
                       .param(QStringLiteral("D2"), instante(kMes2.addDays(1)))
                       .primera()
                       .value();
    return enTexto(f);
}

// ---------------------------------------------------------------------------
// Day rows written plainly

struct FilaDia {
    int numDia;
    // 1 for a workday, 2 weekend, 3 vacation and 4 holiday, as filasDeUnEmpleado assigns them.
    int tipoDia;
    // 1 only on an ordinary weekday, otherwise 0.
    int status;
    QDateTime entrada, salida, entradaComida, salidaComida;
    int minutos, minutosComida;
};

// The rows the generator makes for `dias` dates from `inicio` (a Monday), with
// the holidays given and, when `vacaciones`, the vacation dates given.
std::vector<FilaDia> filasDeUnEmpleado(const QDate& inicio, int dias, const std::vector<QDate>& festivos,
                                       const std::vector<QDate>& vacaciones)
{
    std::vector<FilaDia> r;
    for (int i = 0; i < dias; ++i) {
        const QDate d = inicio.addDays(i);
        const int numDia = d.dayOfWeek();
        // Each date is looked up in both lists. A date in both gets tipo 3, with the holiday's
        // midnight instants and zero minutes.
        const bool v = std::find(vacaciones.begin(), vacaciones.end(), d) != vacaciones.end();
        const bool f = std::find(festivos.begin(), festivos.end(), d) != festivos.end();
        FilaDia x{numDia, numDia <= 5 ? 1 : 2, numDia <= 5 ? 1 : 0, {}, {}, {}, {}, 540, 60};
        if (v || f) {
            x.tipoDia = v ? 3 : 4;
            x.status = 0;
        }
        if (f) {
            // Holidays get all four instants at midnight and no minutes.
            x.entrada = x.salida = x.entradaComida = x.salidaComida = instante(d);
            x.minutos = x.minutosComida = 0;
        } else {
            // Weekends that are not holidays still carry the calendar's hours, with status 0.
            x.entrada = instante(d, QTime(8, 0));
            x.salida = instante(d, QTime(17, 0));
            x.entradaComida = instante(d, QTime(13, 0));
            x.salidaComida = instante(d, QTime(14, 0));
        }
        r.push_back(x);
    }
    return r;
}

// Every Asistencia column a newly generated day sets: schedule and minutes bound from a FilaDia,
// the four Registro instants from instanteVacio, and literals for the rest, with NumAsistencia
// drawn from its generator. Shared by diasPiso, reprocesoPiso (with Returning appended) and the
// scale load.
const QString kInsertaDia = QStringLiteral(
    "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, NumDia, Semana, TipoDia, "
    "StatusAsistencia, Entrada, Salida, EntradaComida, SalidaComida, RegistroEntrada, "
    "RegistroSalida, RegistroEntradaComida, RegistroSalidaComida, StatusEntrada, "
    "StatusSalida, StatusEntradaComida, StatusSalidaComida, OrigenEntrada, OrigenSalida, "
    "OrigenEntradaComida, OrigenSalidaComida, RetardoEntrada, RetardoSalida, "
    "RetardoEntradaComida, RetardoSalidaComida, EntradaTolerancia, SalidaTolerancia, "
    "EntradaComidaTolerancia, SalidaComidaTolerancia, MinutosPorTrabajar, "
    "MinutosTrabajados, MinutosParaComida, MinutosDeComida, MinutosEntrarTarde, "
    "MinutosSalirTemprano, TiempoExtra, TiempoExtraAutorizado, ClaveIncidencia, "
    "ClaveIncidencia_2, ClaveIncidencia_3, ClaveIncidencia_4, Revisar, NumRetardo, "
    "ClaveCalendario, HorarioAbierto, ControlDeAsistencia, HorarioEntradaAbierto) "
    "Values (Gen_Id(NumAsistencia, 1), :Empleado, :NumDia, 1, :TipoDia, :Status, :Entrada, "
    ":Salida, :EntradaComida, :SalidaComida, :Vacio, :Vacio, :Vacio, :Vacio, 'N', 'N', 'N', "
    "'N', 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 10, 10, :Minutos, 0, :MinutosComida, 0, 0, 0, 0, "
    "0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0)");

// Binds one employee's day onto an INSERT built from kInsertaDia and returns it, so the caller
// picks ejecuta, or primera when Returning is appended.
Consulta& conFila(Consulta& ins, int empleado, const FilaDia& x)
{
    // Computed once, on the first call.
    static const QDateTime vacio = instanteVacio();
    return ins.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("NumDia"), x.numDia)
        .param(QStringLiteral("TipoDia"), x.tipoDia)
        .param(QStringLiteral("Status"), x.status)
        .param(QStringLiteral("Entrada"), x.entrada)
        .param(QStringLiteral("Salida"), x.salida)
        .param(QStringLiteral("EntradaComida"), x.entradaComida)
        .param(QStringLiteral("SalidaComida"), x.salidaComida)
        .param(QStringLiteral("Vacio"), vacio)
        .param(QStringLiteral("Minutos"), x.minutos)
        .param(QStringLiteral("MinutosComida"), x.minutosComida);
}

// ---------------------------------------------------------------------------
// 2. Day generation

std::vector<QDate> festivosDeDias()
{
    // The official holidays of 2025, as preparaEmpresaDeDias inserts them.
    std::vector<QDate> r;
    for (const Festivo& f : festivosOficiales(kInicioDias.year()))
        r.push_back(f.fecha);
    return r;
}

std::vector<QDate> vacacionesDeDias()
{
    std::vector<QDate> r;
    // kInicioDias + 28 to + 32: Monday 3 to Friday 7 February 2025.
    for (int i = 0; i < 5; ++i)
        r.push_back(kInicioDias.addDays(28 + i));
    return r;
}

// One calendar, the year's holidays, a vacation week for half of them.
void preparaEmpresaDeDias(const Conexion& cx)
{
    Transaccion tr(cx);
    // DifDias on, as bench_dias prepares its company.
    calendarioDeOficina(tr, true);
    Consulta festivo(tr, QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) "
                                        "Values (:Fecha, :Descripcion, 'S')"));
    for (const Festivo& f : festivosOficiales(kInicioDias.year()))
        festivo.param(QStringLiteral("Fecha"), f.fecha).param(QStringLiteral("Descripcion"), f.descripcion).ejecuta();
    Consulta vacacion(tr, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (1, :Fecha)"));
    for (const QDate& d : vacacionesDeDias())
        vacacion.param(QStringLiteral("Fecha"), d).ejecuta();
    Consulta empleado(tr, QStringLiteral(
                              "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                              "ClaveCalendario, ClaveVacaciones, FechaCalendario, NumDia, Semana) "
                              "Values (:Clave, 'Empleado', 'De', 'Prueba', 1, :Vacaciones, :Fecha, 1, 1)"));
    // Odd employees get vacation set 1; even ones get 0, which has no dates.
    for (int e = 1; e <= kEmpleadosDias; ++e)
        empleado.param(QStringLiteral("Clave"), e)
            .param(QStringLiteral("Vacaciones"), e % 2)
            .param(QStringLiteral("Fecha"), instante(kInicioDias))
            .ejecuta();
    tr.commit();
}

// Times the engine: one transaction per employee, each generating dias days.
double diasMotor(const Conexion& cx, int dias)
{
    const auto t0 = Reloj::now();
    for (int e = 1; e <= kEmpleadosDias; ++e) {
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Select DIASAGREGADOS, AVISO From P_INIT_DIA(:Empleado, :Dias)"));
        const Fila f = q.param(QStringLiteral("Empleado"), e).param(QStringLiteral("Dias"), dias).primera().value();
        // A short count prints AVISO and carries on; huellaDeDias shows the difference.
        if (f[0].toInt() != dias)
            std::fprintf(stderr, "P_INIT_DIA: %s\n", f[1].toString().toLocal8Bit().constData());
        tr.commit();
    }
    return segundos(t0);
}

// Times the floor: per employee, one transaction writes the precomputed rows with one INSERT and
// then moves the employee's pointer.
double diasPiso(const Conexion& cx, int dias)
{
    // Indexed by e % 2: odd employees, who hold vacation set 1, take the rows with the vacation
    // dates. With 31 days, only 3 to 5 February of that week fall in range.
    const std::vector<FilaDia> filas[2] = {filasDeUnEmpleado(kInicioDias, dias, festivosDeDias(), {}),
                                           filasDeUnEmpleado(kInicioDias, dias, festivosDeDias(), vacacionesDeDias())};
    // With 31 days this is 6 February 2025, a Thursday, the first date with no row.
    const QDate siguiente = kInicioDias.addDays(dias);
    const auto t0 = Reloj::now();
    for (int e = 1; e <= kEmpleadosDias; ++e) {
        Transaccion tr(cx);
        Consulta ins(tr, kInsertaDia);
        for (const FilaDia& x : filas[e % 2])
            conFila(ins, e, x).ejecuta();
        // The pointer as generation leaves it. huellaDeDias's last column sums FechaCalendario and
        // NumDia, so it must match.
        Consulta puntero(tr, QStringLiteral("Update Empleados Set FechaCalendario = :Fecha, NumDia = :Dia, Semana = 1, "
                                            "ClaveCalendario = 1, HorarioAbierto = 0, ControlDeAsistencia = 0, "
                                            "HorarioEntradaAbierto = 0 Where ClaveEmpleado = :Empleado"));
        puntero.param(QStringLiteral("Fecha"), instante(siguiente))
            .param(QStringLiteral("Dia"), siguiente.dayOfWeek())
            .param(QStringLiteral("Empleado"), e)
            .ejecuta();
        tr.commit();
    }
    return segundos(t0);
}

QString huellaDeDias(const Conexion& cx)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // Sums over every row; times count as minutes from 2025-01-01, so the sums are plain numbers.
    const Fila f = Consulta(tr, QStringLiteral(
                                    "Select Count(*), Sum(TipoDia), Sum(StatusAsistencia), Sum(NumDia), "
                                    "Sum(MinutosPorTrabajar), Sum(MinutosParaComida), "
                                    "Sum(DateDiff(Minute From Cast('2025-01-01' As TimeStamp) To Entrada)), "
                                    "Sum(DateDiff(Minute From Cast('2025-01-01' As TimeStamp) To Salida)), "
                                    "Sum(DateDiff(Minute From Cast('2025-01-01' As TimeStamp) To EntradaComida)), "
                                    "Sum(DateDiff(Minute From Cast('2025-01-01' As TimeStamp) To SalidaComida)), "
                                    "(Select Sum(DateDiff(Day From Cast('2025-01-01' As TimeStamp) To "
                                    "FechaCalendario) + NumDia) From Empleados) "
                                    "From Asistencia"))
                       .primera()
                       .value();
    return enTexto(f);
}

// ---------------------------------------------------------------------------
// 3. Reprocessing

struct Reproceso {
    // Wall time for all the listed employees together.
    double segundos = 0;
    long long registros = 0;  // punches registered again, as the engine counts them
    long long dias = 0;       // days it generated
};

// Times P_REPROCESA_CHECADAS for each listed employee over the date range, one transaction per
// employee, and adds up what the procedure reports.
Reproceso reprocesoMotor(const Conexion& cx, const std::vector<int>& empleados, const QDate& desde,
                         const QDate& hasta)
{
    Reproceso r;
    // The range runs from one millisecond after midnight of desde to the last millisecond of
    // hasta.
    const QDateTime d1 = instante(desde, QTime(0, 0, 0, 1));
    const QDateTime d2 = instante(hasta, QTime(23, 59, 59, 999));
    const auto t0 = Reloj::now();
    for (int e : empleados) {
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Select REGISTROS, DIASGENERADOS "
                                      "From P_REPROCESA_CHECADAS(:E, :D1, :D2, 1, :NumDia, 1)"));
        // :NumDia is the weekday of desde: 6 for 1 March 2025, and 1 for the Monday that opens the
        // scale fortnight.
        const Fila f = q.param(QStringLiteral("E"), e)
                           .param(QStringLiteral("D1"), d1)
                           .param(QStringLiteral("D2"), d2)
                           .param(QStringLiteral("NumDia"), desde.dayOfWeek())
                           .primera()
                           .value();
        // Summed over employees and printed next to the punch and day counts they are compared
        // with.
        r.registros += f[0].toInt();
        r.dias += f[1].toInt();
        tr.commit();
    }
    r.segundos = segundos(t0);
    return r;
}

Reproceso reprocesoMotor(const Conexion& cx, int empleados)
{
    // The month, for employees 1 to empleados.
    return reprocesoMotor(cx, primeros(empleados), kMes1, kMes2);
}

// Times the floor of reprocessing. Per employee, in one transaction, it deletes the range's rows,
// inserts fresh days, then runs one UPDATE per stored punch.
double reprocesoPiso(const Conexion& cx, const std::vector<int>& empleados, const QDate& desde, const QDate& hasta)
{
    // The stored punches of the month, read before the clock starts.
    std::map<int, std::vector<std::pair<QDateTime, int>>> porEmpleado;
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select ClaveEmpleado, Fecha, TipoChecada From Checadas "
                                      "Where Fecha >= :D1 And Fecha < :D2 Order By ClaveEmpleado, Fecha"));
        // The exclusive end is the midnight after hasta, so every punch of hasta is read.
        q.param(QStringLiteral("D1"), instante(desde)).param(QStringLiteral("D2"), instante(hasta.addDays(1))).ejecuta();
        while (q.siguiente())
            porEmpleado[q.fila()[0].toInt()].push_back({q.fila()[1].toDateTime(), q.fila()[2].toInt()});
    }
    // No holidays or vacation, since preparaEmpresaDeChecadas sets none; 1 to 31 March gives 31
    // rows.
    const std::vector<FilaDia> filas = filasDeUnEmpleado(desde, static_cast<int>(desde.daysTo(hasta)) + 1, {}, {});
    // The inverse of kTipoDeSlot; a type not in it falls to slot 0, entry.
    auto slotDeTipo = [](int tipo) {
        for (int s = 0; s < 4; ++s)
            if (kTipoDeSlot[s] == tipo)
                return s;
        return 0;
    };
    const auto t0 = Reloj::now();
    for (int e : empleados) {
        Transaccion tr(cx);
        Consulta del(tr, QStringLiteral("Delete From Asistencia Where ClaveEmpleado = :E And Entrada >= :D1 "
                                        "And Entrada < :D2"));
        del.param(QStringLiteral("E"), e)
            .param(QStringLiteral("D1"), instante(desde))
            .param(QStringLiteral("D2"), instante(hasta.addDays(1)))
            .ejecuta();
        // Returning NumAsistencia makes the insert yield the new key, which primera reads.
        Consulta ins(tr, kInsertaDia + QStringLiteral(" Returning NumAsistencia"));
        std::vector<int> numero(filas.size());
        // numero[i] is the new row for the date desde + i.
        for (size_t i = 0; i < filas.size(); ++i)
            numero[i] = conFila(ins, e, filas[i]).primera().value()[0].toInt();
        // One statement per slot, built once per employee and rebound for every punch, where
        // registroPiso builds its UPDATE per punch.
        Consulta upd[4] = {
            Consulta(tr, QStringLiteral("Update Asistencia Set %1 Where NumAsistencia = :N").arg(texto(kColumnasDeSlot[0]))),
            Consulta(tr, QStringLiteral("Update Asistencia Set %1 Where NumAsistencia = :N").arg(texto(kColumnasDeSlot[1]))),
            Consulta(tr, QStringLiteral("Update Asistencia Set %1 Where NumAsistencia = :N").arg(texto(kColumnasDeSlot[2]))),
            Consulta(tr, QStringLiteral("Update Asistencia Set %1 Where NumAsistencia = :N").arg(texto(kColumnasDeSlot[3])))};
        // operator[] gives an employee with no stored punches an empty list, so only the delete
        // and the inserts run. Each punch's day offset from desde picks its row, and the read
        // above keeps every punch between desde and hasta.
        for (const auto& [hora, tipo] : porEmpleado[e])
            upd[slotDeTipo(tipo)]
                .param(QStringLiteral("H"), hora)
                .param(QStringLiteral("N"), numero[static_cast<size_t>(desde.daysTo(hora.date()))])
                .ejecuta();
        tr.commit();
    }
    return segundos(t0);
}

double reprocesoPiso(const Conexion& cx, int empleados)
{
    return reprocesoPiso(cx, primeros(empleados), kMes1, kMes2);
}

// ---------------------------------------------------------------------------
// 4. Reading the view

struct Lectura {
    // Starts high, so the first timed read always becomes the best.
    double segundos = 1e9;
    long long filas = 0;
    long long valores = 0;  // non-null values touched
};

// Reads every row of the named table or view for the month and counts the rows and the non-null
// values; the timing also covers the transaction's start and commit.
Lectura lee(const Conexion& cx, const QString& desde)
{
    Lectura r;
    const auto t0 = Reloj::now();
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // desde names the source and is spliced into the SQL text.
    Consulta q(tr, QStringLiteral("Select * From %1 Where Entrada >= :D1 And Entrada < :D2").arg(desde));
    q.param(QStringLiteral("D1"), instante(kMes1)).param(QStringLiteral("D2"), instante(kMes2.addDays(1))).ejecuta();
    while (q.siguiente()) {
        ++r.filas;
        for (const Valor& v : q.fila().valores())
            r.valores += v.isNull() ? 0 : 1;
    }
    tr.commit();
    r.segundos = segundos(t0);
    return r;
}

// ---------------------------------------------------------------------------
// 5. Scale: the same work in companies of different sizes

// A fortnight punched and reprocessed, and a live day after it. The days run
// from the Monday before through the live day's look-ahead and a little more.
const QDate kEscala1(2025, 3, 3);   // a Monday
// The fortnight's ten weekdays, 3 to 14 March.
const QDate kEscala2(2025, 3, 14);  // a Friday
const QDate kEnVivo(2025, 3, 17);   // the Monday after
// 40 days from 24 February end on 4 April, past the live day of 17 March.
constexpr int kDiasEscala = 40;     // 24 February to 4 April
// Capped at the company size by muestra.
constexpr int kMuestra = 100;       // employees measured in every size

// Per-employee and per-punch times for one company size, plus the record counters taken for one
// reprocessed employee and one live punch.
struct Escala {
    int empleados = 0;
    // Seconds to build and load the template, including the engine's reprocessing of the sample.
    double preparacion = 0;
    double reprocesoMotor = 0, reprocesoPiso = 0;  // per employee
    double vivoMotor = 0, vivoPiso = 0;            // per punch
    Trabajo trabajo;                               // one employee reprocessed
    Trabajo trabajoEnVivo;                         // one live punch
};

// Employees spread over the whole company, the same count in every size.
std::vector<int> muestra(int empleados)
{
    // Evenly spaced keys: 1000 employees give 1, 11, 21 … 991, and 10,000 give 1, 101 … 9901. A
    // company of 100 or fewer is measured whole. The long long keeps k × empleados within range.
    std::vector<int> r;
    const int n = std::min(kMuestra, empleados);
    for (int k = 0; k < n; ++k)
        r.push_back(1 + static_cast<int>(static_cast<long long>(k) * empleados / n));
    return r;
}

// Builds a company of the given size in its own template, then times engine and floor on separate
// copies for the same sample employees and the same live punches.
Escala escala(int empleados, int porDia)
{
    Escala r;
    r.empleados = empleados;
    const auto t0 = Reloj::now();
    const QString plantilla = basesDePrueba::copiaEmpresa(QStringLiteral("bench-motor-escala-%1").arg(empleados));
    const std::vector<int> medidos = muestra(empleados);
    {
        // The whole company is loaded plainly (the rows the generator makes,
        // the punches with the types registration gives them, a weekly
        // incident each); the sample is then reprocessed by the engine, so
        // its rows, lateness and absences are what live punching leaves.
        Conexion cx = Conexion::abre(basesDePrueba::embebida(plantilla));
        // 24 February + 40 is Saturday 5 April, the first date past the loaded rows. It becomes
        // every employee's FechaCalendario, since these days are inserted, not generated.
        const QDate siguiente = kGeneracion.addDays(kDiasEscala);
        {
            Transaccion tr(cx);
            ejecuta(tr, QStringLiteral("Update Empresa Set ControlDeRetardos = 1, Retardos = 3, PeriodoRetardos = 15"));
            calendarioDeOficina(tr, false);
            Consulta empleado(tr, QStringLiteral(
                                      "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                                      "ClaveCalendario, FechaCalendario, NumDia, Semana, FechaUltimaModificacion) "
                                      "Values (:Clave, 'Empleado', 'De', 'Prueba', 1, :Siguiente, :NumDia, 1, :Alta)"));
            // Last changed on the day their days start, as in preparaEmpresaDeChecadas.
            for (int e = 1; e <= empleados; ++e)
                empleado.param(QStringLiteral("Clave"), e)
                    .param(QStringLiteral("Siguiente"), instante(siguiente))
                    .param(QStringLiteral("NumDia"), siguiente.dayOfWeek())
                    .param(QStringLiteral("Alta"), instante(kGeneracion))
                    .ejecuta();
            tr.commit();
        }
        const std::vector<FilaDia> filas = filasDeUnEmpleado(kGeneracion, kDiasEscala, {}, {});
        // 500 employees per transaction, so 10,000 employees take 20 transactions of 20,000 rows
        // each.
        for (int desde = 1; desde <= empleados; desde += 500) {
            Transaccion tr(cx);
            Consulta ins(tr, kInsertaDia);
            for (int e = desde; e < desde + 500 && e <= empleados; ++e)
                for (const FilaDia& x : filas)
                    conFila(ins, e, x).ejecuta();
            tr.commit();
        }
        {
            Transaccion tr(cx);
            Consulta ins(tr, QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, "
                                            "Origen, Estacion) Values (Gen_Id(NumChecada, 1), :E, :H, :T, 1, 0)"));
            // Every employee's fortnight of punches goes in one transaction, with the type the
            // engine gives each slot.
            for (const ChecadaPlaneada& p : checadas(primeros(empleados), kEscala1, kEscala2, porDia))
                ins.param(QStringLiteral("E"), p.empleado)
                    .param(QStringLiteral("H"), p.hora)
                    .param(QStringLiteral("T"), kTipoDeSlot[slotDe(p)])
                    .ejecuta();
            Consulta inc(tr, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, "
                                            "Num, LoginAplico, Folio, FechaAplico, Observaciones) "
                                            "Values (14, :E, :F, 2, 'SYSDBA', '0', Current_TimeStamp, '')"));
            // d runs over 24 February, 3 March and 10 March, stopping before the live day, and e %
            // 5 shifts each incident 0 to 4 days, Monday to Friday of that week, giving three per
            // employee.
            for (int e = 1; e <= empleados; ++e)
                for (QDate d = kGeneracion; d < kEnVivo; d = d.addDays(7))
                    inc.param(QStringLiteral("E"), e).param(QStringLiteral("F"), d.addDays(e % 5)).ejecuta();
            tr.commit();
        }
        // As the next SYSDBA login would after such a load.
        recalculaEstadisticas(cx);
        // Closed and reopened after the statistics are recalculated, before the sample is
        // reprocessed.
        cx.cierra();
        cx = Conexion::abre(basesDePrueba::embebida(plantilla));
        reprocesoMotor(cx, medidos, kEscala1, kEscala2);
        {
            // Counting all three tables reads every row, as main does for its reprocessing
            // template.
            Transaccion tr(cx, ModoTransaccion::SoloLectura);
            Consulta(tr, QStringLiteral("Select Count(*) From Asistencia")).primera();
            Consulta(tr, QStringLiteral("Select Count(*) From Checadas")).primera();
            Consulta(tr, QStringLiteral("Select Count(*) From Incidencias")).primera();
        }
        cx.cierra();
    }
    r.preparacion = segundos(t0);

    // The sample's punches on 17 March only; 100 employees at 4 a day give 400.
    const std::vector<ChecadaPlaneada> enVivo = checadas(medidos, kEnVivo, kEnVivo, porDia);
    const Via via{"embebida", [](const QString& ruta) { return Conexion::abre(basesDePrueba::embebida(ruta)); },
                  [](const QString& n) { return basesDePrueba::carpeta() + QStringLiteral("/%1.fdb").arg(n); }};
    {
        const QString ruta = copiaDe(plantilla, via, QStringLiteral("bench-motor-escala-motor"));
        Conexion cx = via.abre(ruta);
        // One employee's work first, on a connection that has done nothing else.
        const Trabajo antes = trabajoDeLaConexion(cx);
        // The last sample employee is reprocessed alone, so the counters show one employee's
        // records.
        reprocesoMotor(cx, {medidos.back()}, kEscala1, kEscala2);
        r.trabajo = diferencia(antes, trabajoDeLaConexion(cx));
        // The other sample employees are timed together, and the time is divided per employee.
        std::vector<int> resto(medidos.begin(), medidos.end() - 1);
        r.reprocesoMotor = reprocesoMotor(cx, resto, kEscala1, kEscala2).segundos / static_cast<double>(resto.size());
        const Trabajo antesDeChecar = trabajoDeLaConexion(cx);
        // Likewise the first live punch is registered alone, and the other punches are timed and
        // divided per punch.
        registroMotor(cx, {enVivo.front()});
        r.trabajoEnVivo = diferencia(antesDeChecar, trabajoDeLaConexion(cx));
        const std::vector<ChecadaPlaneada> resto2(enVivo.begin() + 1, enVivo.end());
        r.vivoMotor = registroMotor(cx, resto2) / static_cast<double>(resto2.size());
        cx.cierra();
        QFile::remove(ruta);
    }
    {
        const QString ruta = copiaDe(plantilla, via, QStringLiteral("bench-motor-escala-piso"));
        Conexion cx = via.abre(ruta);
        // The floor runs the same employees and the same live punches as the engine, leaving out
        // the two measured alone.
        std::vector<int> resto(medidos.begin(), medidos.end() - 1);
        r.reprocesoPiso = reprocesoPiso(cx, resto, kEscala1, kEscala2) / static_cast<double>(resto.size());
        const std::vector<ChecadaPlaneada> resto2(enVivo.begin() + 1, enVivo.end());
        r.vivoPiso = registroPiso(cx, resto2) / static_cast<double>(resto2.size());
        cx.cierra();
        QFile::remove(ruta);
    }
    // The template is removed once both copies are measured.
    QFile::remove(plantilla);
    std::printf("  %d empleados (preparada en %.0f s): reproceso %.2f / %.2f ms por empleado, "
                "checada en vivo %.2f / %.2f ms\n",
                empleados, r.preparacion, r.reprocesoMotor * 1e3, r.reprocesoPiso * 1e3, r.vivoMotor * 1e3,
                r.vivoPiso * 1e3);
    std::printf("%sUna checada en vivo:\n%s", enTexto(r.trabajo).toUtf8().constData(),
                enTexto(r.trabajoEnVivo).toUtf8().constData());
    std::fflush(stdout);
    return r;
}

void imprimeEscala(const std::vector<Escala>& es)
{
    if (es.empty())
        return;
    std::printf("\n| empleados | reproceso por empleado | piso | razón | checada en vivo | piso | razón |\n"
                "|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Escala& e : es)
        std::printf("| %d | %.2f ms | %.2f ms | %.2f | %.2f ms | %.2f ms | %.2f |\n", e.empleados,
                    e.reprocesoMotor * 1e3, e.reprocesoPiso * 1e3, e.reprocesoMotor / e.reprocesoPiso,
                    e.vivoMotor * 1e3, e.vivoPiso * 1e3, e.vivoMotor / e.vivoPiso);
    // Growth compares the first size with the last in the order given, not the smallest with the
    // largest.
    const Escala& a = es.front();
    const Escala& b = es.back();
    std::printf("\nCrecimiento %d → %d empleados: reproceso %.2f×, checada en vivo %.2f×\n", a.empleados,
                b.empleados, b.reprocesoMotor / a.reprocesoMotor, b.vivoMotor / a.vivoMotor);
    std::printf("Trabajo de un empleado reprocesado (%d empleados):\n%s", b.empleados,
                enTexto(b.trabajo).toUtf8().constData());
    std::printf("Trabajo de una checada en vivo (%d empleados):\n%s", b.empleados,
                enTexto(b.trabajoEnVivo).toUtf8().constData());
}

// ---------------------------------------------------------------------------
// The table

struct Linea {
    QString medicion;
    QString via;
    double motor, piso;
    QString unidad;  // per-unit figures
};

// Filled by anota in measuring order and printed as the final table.
std::vector<Linea> lineas;

void anota(const QString& medicion, const char* via, double motor, double piso, double unidades, const char* que)
{
    // Per-unit figures in microseconds to one decimal; for example, 4 s over 80,000 units gives
    // 50.0.
    const QString unidad = QStringLiteral("%1 / %2 us por %3")
                               .arg(motor * 1e6 / unidades, 0, 'f', 1)
                               .arg(piso * 1e6 / unidades, 0, 'f', 1)
                               .arg(texto(que));
    lineas.push_back({medicion, texto(via), motor, piso, unidad});
    // Printed as each line is measured, so partial results show even if a later step throws.
    std::printf("  %s, %s: motor %.2f s, piso %.2f s, razón %.2f (%s)\n", medicion.toUtf8().constData(), via, motor,
                piso, motor / piso, unidad.toUtf8().constData());
    std::fflush(stdout);
}

void avisa(const char* que, const QString& a, const QString& b)
{
    // Equal strings print once; different ones print both, a first and b second.
    if (a != b)
        std::printf("  ¡%s difieren!\n    %s\n    %s\n", que, a.toUtf8().constData(), b.toUtf8().constData());
    else
        std::printf("  %s coinciden: %s\n", que, a.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    // Taken before any work, so the scale-only run reports the whole program; the full run reports
    // from inicio instead.
    const auto inicioDelPrograma = Reloj::now();
    QCoreApplication app(argc, argv);
    // "--escala" alone, or "--escala=100,1000": only the scale table, of those
    // sizes; "--sin-escala": lines 1 to 4 only.
    std::vector<int> tamanos = {100, 1000, 10000};
    bool soloEscala = false;
    bool sinEscala = false;
    QStringList numeros;
    // Flags may come anywhere. Every other argument is positional, in the order employees to
    // register, employees to reprocess, punches a day.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--sin-escala") {
            sinEscala = true;
        } else if (a.startsWith(QStringLiteral("--escala"))) {
            soloEscala = true;
            if (a.startsWith(QStringLiteral("--escala="))) {
                tamanos.clear();
                // mid(9) drops "--escala=". Sizes that are unreadable or below 1 become 1, and
                // "--escala=" with nothing after it measures no size.
                for (const QString& t : a.mid(9).split(u',', Qt::SkipEmptyParts))
                    tamanos.push_back(std::max(1, t.toInt()));
            }
        } else {
            numeros << a;
        }
    }
    // A positional value that is not a number, or is below 1, gives 1.
    const int nRegistro = numeros.size() > 0 ? std::max(1, numeros[0].toInt()) : 100;
    const int nReproceso = numeros.size() > 1 ? std::max(1, numeros[1].toInt()) : 1000;
    // Only exactly 2 gives two punches a day; any other value gives 4.
    const int porDia = numeros.size() > 2 && numeros[2].toInt() == 2 ? 2 : 4;
    // --escala wins over --sin-escala when both are given.
    if (soloEscala) {
        try {
            std::printf("5. Escala: reproceso de %s a %s (%d empleados de muestra) y checadas en vivo del %s.\n",
                        kEscala1.toString(Qt::ISODate).toUtf8().constData(),
                        kEscala2.toString(Qt::ISODate).toUtf8().constData(), kMuestra,
                        kEnVivo.toString(Qt::ISODate).toUtf8().constData());
            std::vector<Escala> es;
            for (int n : tamanos)
                es.push_back(escala(n, porDia));
            imprimeEscala(es);
        } catch (const ErrorBD& e) {
            std::fprintf(stderr, "Error: %s\n", e.mensaje().toLocal8Bit().constData());
            return 1;
        }
        std::printf("Tiempo total: %.0f s\n", segundos(inicioDelPrograma));
        return 0;
    }
    const int diasGeneracion = kDiasMes;
    const auto inicio = Reloj::now();

    // With the defaults and March's 21 weekdays, 100 × 84 = 8,400 punches to register and 1000 ×
    // 84 = 84,000 to reprocess.
    const std::vector<ChecadaPlaneada> psRegistro = checadas(nRegistro, porDia);
    const std::vector<ChecadaPlaneada> psReproceso = checadas(nReproceso, porDia);
    const QString mes = QStringLiteral("%1–%2").arg(kMes1.toString(Qt::ISODate), kMes2.toString(Qt::ISODate));
    std::printf("Motor contra su piso. Mes: %s, %d checadas por día laborable.\n", mes.toUtf8().constData(), porDia);
    std::printf("1. Registro: %d empleados, %zu checadas, una transacción por checada.\n", nRegistro, psRegistro.size());
    std::printf("2. Generación: %d empleados × %d días, una transacción por empleado (mejor de %d).\n", kEmpleadosDias,
                diasGeneracion, kRondasDias);
    std::printf("3. Reproceso del mes: %d empleados, %zu checadas ya registradas, una transacción por empleado.\n",
                nReproceso, psReproceso.size());
    std::printf("4. Vista: %d empleados × %d días (mejor de %d).\n", nReproceso, kDiasMes, kRondasVista);
    std::fflush(stdout);

    try {
        // Company of line 1: days generated, no punches.
        const QString plantillaRegistro = basesDePrueba::copiaEmpresa(QStringLiteral("bench-motor-registro"));
        {
            Conexion cx = Conexion::abre(basesDePrueba::embebida(plantillaRegistro));
            // Days through 24 April, so registration never needs to generate more.
            preparaEmpresaDeChecadas(cx, nRegistro);
            cx.cierra();
        }
        // Company of line 2: nothing generated yet.
        const QString plantillaDias = basesDePrueba::copiaEmpresa(QStringLiteral("bench-motor-dias"));
        {
            Conexion cx = Conexion::abre(basesDePrueba::embebida(plantillaDias));
            preparaEmpresaDeDias(cx);
            cx.cierra();
        }
        // Company of lines 3 and 4: the month's punches stored and then
        // registered by the engine itself (a reprocessing of the month), so
        // rows, lateness and automatic absences are what live punching leaves.
        const QString plantillaReproceso = basesDePrueba::copiaEmpresa(QStringLiteral("bench-motor-reproceso"));
        {
            const auto t0 = Reloj::now();
            Conexion cx = Conexion::abre(basesDePrueba::embebida(plantillaReproceso));
            preparaEmpresaDeChecadas(cx, nReproceso);
            {
                Transaccion tr(cx);
                // The month's punches go in bare, in one transaction, with the engine's types.
                Consulta ins(tr, QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, "
                                                "Origen, Estacion) Values (Gen_Id(NumChecada, 1), :E, :H, :T, 1, 0)"));
                for (const ChecadaPlaneada& p : psReproceso)
                    ins.param(QStringLiteral("E"), p.empleado)
                        .param(QStringLiteral("H"), p.hora)
                        .param(QStringLiteral("T"), kTipoDeSlot[slotDe(p)])
                        .ejecuta();
                tr.commit();
            }
            // The engine then reprocesses them, so the template holds what live punching would
            // have left.
            reprocesoMotor(cx, nReproceso);
            {
                // Leaves no garbage behind for the copies to collect.
                Transaccion tr(cx, ModoTransaccion::SoloLectura);
                Consulta(tr, QStringLiteral("Select Count(*) From Asistencia")).primera();
                Consulta(tr, QStringLiteral("Select Count(*) From Checadas")).primera();
                Consulta(tr, QStringLiteral("Select Count(*) From Incidencias")).primera();
            }
            cx.cierra();
            std::printf("  (empresa del reproceso preparada en %.0f s)\n", segundos(t0));
            std::fflush(stdout);
        }

        ServidorPrueba& servidor = ServidorPrueba::instancia();
        // TCP copies live in the test server's data folder and are opened through its parameters.
        const Via vias[2] = {
            {"embebida", [](const QString& r) { return Conexion::abre(basesDePrueba::embebida(r)); },
             [](const QString& n) { return basesDePrueba::carpeta() + QStringLiteral("/%1.fdb").arg(n); }},
            {"TCP", [&servidor](const QString& r) { return Conexion::abre(servidor.parametros(r)); },
             [&servidor](const QString& n) { return servidor.carpetaDatos() + QStringLiteral("/%1.fdb").arg(n); }}};

        for (const Via& via : vias) {
            // 1. Punch registration.
            {
                QString huellaMotor;
                double tMotor = 0, tPiso = 0;
                // The engine runs on copy 0 and the floor on copy 1, in that fixed order; only the
                // engine's result is fingerprinted.
                for (int vez = 0; vez < 2; ++vez) {
                    const QString ruta = copiaDe(plantillaRegistro, via, QStringLiteral("bench-motor-1-%1").arg(vez));
                    Conexion cx = via.abre(ruta);
                    if (vez == 0) {
                        tMotor = registroMotor(cx, psRegistro);
                        huellaMotor = huellaDeChecadas(cx, nRegistro);
                    } else {
                        tPiso = registroPiso(cx, psRegistro);
                    }
                    cx.cierra();
                    QFile::remove(ruta);
                }
                // The same punches of the same employees, reprocessed.
                Conexion cx = Conexion::abre(basesDePrueba::embebida(plantillaReproceso));
                // Compared against the reprocessing template, opened embedded whatever via is. Its
                // employees 1 to n got the same punches, since checadas depends only on the
                // employee and the date. The two can agree only when nRegistro is not above
                // nReproceso, because huellaMotor covers all nRegistro employees.
                avisa("registro en vivo y reproceso", huellaMotor, huellaDeChecadas(cx, std::min(nRegistro, nReproceso)));
                cx.cierra();
                anota(QStringLiteral("1. registro de checadas (%1 empl.)").arg(nRegistro), via.nombre, tMotor, tPiso,
                      static_cast<double>(psRegistro.size()), "checada");
            }
            // 2. Day generation.
            {
                double tMotor = 1e9, tPiso = 1e9;
                QString hMotor, hPiso;
                for (int ronda = 0; ronda < kRondasDias; ++ronda)
                    for (int vez = 0; vez < 2; ++vez) {
                        // Same alternation as bench_dias: the engine goes first in even rounds.
                        const bool esMotor = (vez == 0) == (ronda % 2 == 0);
                        // One name for every copy; copiaDe removes the previous copy first.
                        const QString ruta = copiaDe(plantillaDias, via, QStringLiteral("bench-motor-2"));
                        Conexion cx = via.abre(ruta);
                        if (esMotor) {
                            tMotor = std::min(tMotor, diasMotor(cx, diasGeneracion));
                            hMotor = huellaDeDias(cx);
                        } else {
                            tPiso = std::min(tPiso, diasPiso(cx, diasGeneracion));
                            hPiso = huellaDeDias(cx);
                        }
                        cx.cierra();
                        QFile::remove(ruta);
                    }
                avisa("filas generadas", hMotor, hPiso);
                anota(QStringLiteral("2. generación de días (%1 × %2)").arg(kEmpleadosDias).arg(diasGeneracion),
                      via.nombre, tMotor, tPiso, static_cast<double>(kEmpleadosDias) * diasGeneracion, "fila");
            }
            // 3. Reprocessing, and 4. the view on what it left.
            {
                const QString rutaMotor = copiaDe(plantillaReproceso, via, QStringLiteral("bench-motor-3-0"));
                Conexion cxMotor = via.abre(rutaMotor);
                // Reprocesses a month that the template has already reprocessed once.
                const Reproceso r = reprocesoMotor(cxMotor, nReproceso);
                const QString rutaPiso = copiaDe(plantillaReproceso, via, QStringLiteral("bench-motor-3-1"));
                double tPiso = 0;
                {
                    Conexion cx = via.abre(rutaPiso);
                    tPiso = reprocesoPiso(cx, nReproceso);
                    cx.cierra();
                    QFile::remove(rutaPiso);
                }
                // REGISTROS is printed beside the punch count and DIASGENERADOS beside employees ×
                // 31, so the two pairs can be compared.
                std::printf("  reproceso: REGISTROS %lld (checadas %zu), DIASGENERADOS %lld (días %d)\n", r.registros,
                            psReproceso.size(), r.dias, nReproceso * kDiasMes);
                {
                    Conexion cx = Conexion::abre(basesDePrueba::embebida(plantillaReproceso));
                    // The template, before, against the engine's copy, after; equal fingerprints
                    // mean a second reprocessing leaves the same sums.
                    avisa("antes y después del reproceso", huellaDeChecadas(cx, nReproceso),
                          huellaDeChecadas(cxMotor, nReproceso));
                    cx.cierra();
                }
                anota(QStringLiteral("3. reproceso del mes (%1 empl.)").arg(nReproceso), via.nombre, r.segundos, tPiso,
                      static_cast<double>(nReproceso), "empleado");

                Lectura vista, tabla;
                for (int ronda = 0; ronda < kRondasVista; ++ronda)
                    for (int vez = 0; vez < 2; ++vez) {
                        const bool esVista = (vez == 0) == (ronda % 2 == 0);
                        const Lectura l = lee(cxMotor, esVista ? QStringLiteral("V_GENERAL_DE_ASISTENCIA")
                                                               : QStringLiteral("Asistencia"));
                        Lectura& mejor = esVista ? vista : tabla;
                        // The whole Lectura of the fastest run is kept, counts included.
                        if (l.segundos < mejor.segundos)
                            mejor = l;
                    }
                std::printf("  vista: %lld filas, %lld valores; tabla: %lld filas, %lld valores\n", vista.filas,
                            vista.valores, tabla.filas, tabla.valores);
                if (vista.filas != tabla.filas)
                    std::printf("  ¡la vista y la tabla no dan las mismas filas!\n");
                // Here the motor column is the view's time and the piso column the table's, per
                // table row.
                anota(QStringLiteral("4. lectura de la vista (%1 filas)").arg(tabla.filas), via.nombre, vista.segundos,
                      tabla.segundos, static_cast<double>(tabla.filas), "fila");
                cxMotor.cierra();
                QFile::remove(rutaMotor);
            }
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "Error: %s\n", e.mensaje().toLocal8Bit().constData());
        return 1;
    }

    // One Markdown row per anota call, in measuring order.
    std::printf("\n| medición | conexión | motor | piso | razón |\n|---|---|---:|---:|---:|\n");
    for (const Linea& l : lineas)
        std::printf("| %s | %s | %.2f s | %.2f s | %.2f |\n", l.medicion.toUtf8().constData(),
                    l.via.toUtf8().constData(), l.motor, l.piso, l.motor / l.piso);
    std::printf("\nPor unidad (motor / piso):\n");
    for (const Linea& l : lineas)
        std::printf("  %s, %s: %s\n", l.medicion.toUtf8().constData(), l.via.toUtf8().constData(),
                    l.unidad.toUtf8().constData());
    if (!sinEscala) {
        std::printf("\n5. Escala: reproceso de %s a %s (%d empleados de muestra) y checadas en vivo del %s.\n",
                    kEscala1.toString(Qt::ISODate).toUtf8().constData(),
                    kEscala2.toString(Qt::ISODate).toUtf8().constData(), kMuestra,
                    kEnVivo.toString(Qt::ISODate).toUtf8().constData());
        try {
            std::vector<Escala> es;
            for (int n : tamanos)
                es.push_back(escala(n, porDia));
            imprimeEscala(es);
        } catch (const ErrorBD& e) {
            std::fprintf(stderr, "Error: %s\n", e.mensaje().toLocal8Bit().constData());
            return 1;
        }
    }
    // Measured from after argument parsing.
    std::printf("Tiempo total: %.0f s\n", segundos(inicio));
    return 0;
}
