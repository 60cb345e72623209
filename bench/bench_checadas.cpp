// Punch registration against its floor: four punches a working day for a
// month, one transaction per punch as the manual-punch window does, for
// fixed-schedule employees with lateness control on. The floor writes the
// same punches with one bare INSERT into Checadas and one bare UPDATE of the
// day's Asistencia row each. Embedded; each run starts from its own copy of
// the same prepared company (days already generated).
//
//   bench_checadas [EMPLEADOS]     (1000 unless given)

#include "db/Consulta.h"
#include "support/BaseDePrueba.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Start of the punched month. kSemanas weeks from it give 28 dates, and checadas keeps the 20
// weekdays, so the default 1000 employees make 80,000 punches.
const QDate kInicio(2025, 3, 3);  // a Monday
constexpr int kSemanas = 4;

// Seconds elapsed since desde on the steady clock, which wall-clock adjustments cannot move.
double segundos(std::chrono::steady_clock::time_point desde)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

// Runs a statement that takes no parameters inside the caller's transaction and ignores any
// result; the caller still commits.
void ejecuta(Transaccion& tr, const QString& sql) { Consulta(tr, sql).ejecuta(); }

// One planned punch. slot orders the day's four marks; piso uses it to pick the Asistencia columns
// and, plus one, as the TipoChecada it inserts.
struct Punch {
    int empleado;
    QDateTime hora;
    int slot;  // 0 entry, 1 lunch start, 2 lunch end, 3 exit
};

// Entries spread from 10 minutes early to 20 late around 08:00 (tolerance
// 10, so about a third are late); lunch and exit near their times.
std::vector<Punch> checadas(int empleados)
{
    std::vector<Punch> r;
    for (int e = 1; e <= empleados; ++e)
        for (int i = 0; i < kSemanas * 7; ++i) {
            const QDate d = kInicio.addDays(i);
            // dayOfWeek runs from 1 (Monday) to 7 (Sunday). Days 6 and 7 are the calendar's rest
            // days (Tipo 1 in prepara), so they get no punches.
            if (d.dayOfWeek() > 5)
                continue;
            // v falls in 0–30 and sets every offset of the day. For e = 1, i = 2 it gives (31 +
            // 14) % 31 = 14, so entry at 08:04, lunch start 13:04, lunch end 14:02 and exit 17:14.
            const int v = (e * 31 + i * 7) % 31;
            // The entry offset is v − 10 minutes, from −10 to +20. Values of v from 21 to 30, ten
            // of the 31, put it more than 10 minutes after 08:00.
            r.push_back({e, instante(d, QTime(8, 0).addSecs((v - 10) * 60)), 0});
            r.push_back({e, instante(d, QTime(13, 0).addSecs((v % 5) * 60)), 1});
            r.push_back({e, instante(d, QTime(14, 0).addSecs((v % 4) * 60)), 2});
            r.push_back({e, instante(d, QTime(17, 0).addSecs((v % 20) * 60)), 3});
        }
    // Ordered by employee, then day, then slot, so each employee's punches reach the engine in
    // time order.
    return r;
}

// Runs once, on the template that every timed copy is made from. Company settings, calendar and
// employees go in one transaction, then each employee's days are generated in a transaction of its
// own.
void prepara(const Conexion& cx, int empleados)
{
    {
        Transaccion tr(cx);
        // Lateness control on, so the engine has late entries and automatic absences to record and
        // resumen has them to count.
        ejecuta(tr, QStringLiteral("Update Empresa Set ControlDeRetardos = 1, Retardos = 3, PeriodoRetardos = 15"));
        ejecuta(tr, QStringLiteral("Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) "
                                   "Values (1, 'Oficina')"));
        // One prepared statement, rebound for the seven weekdays. Days 1 to 5 are Tipo 0, with
        // 08:00–17:00, lunch 13:00–14:00 and 10 minutes' tolerance on each mark; days 6 and 7 are
        // Tipo 1.
        Consulta detalle(tr, QStringLiteral(
                                 "Insert Into CalendarioDetalle (ClaveCalendario, NumDia, NumDiaComida, DifDias, Tipo, "
                                 "Semana, Entrada, Salida, EntradaComida, SalidaComida, EntradaTolerancia, "
                                 "SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia, "
                                 "MinutosPorTrabajar, MinutosParaComida) Values (1, :Dia, :Dia, 0, :Tipo, 1, '08:00', "
                                 "'17:00', '13:00', '14:00', 10, 10, 10, 10, 540, 60)"));
        for (int dia = 1; dia <= 7; ++dia)
            detalle.param(QStringLiteral("Dia"), dia).param(QStringLiteral("Tipo"), dia <= 5 ? 0 : 1).ejecuta();
        Consulta empleado(tr, QStringLiteral(
                                  "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                                  "ClaveCalendario, FechaCalendario, NumDia, Semana) "
                                  "Values (:Clave, 'Empleado', 'De', 'Prueba', 1, :Fecha, 1, 1)"));
        for (int e = 1; e <= empleados; ++e)
            empleado.param(QStringLiteral("Clave"), e).param(QStringLiteral("Fecha"), instante(kInicio)).ejecuta();
        tr.commit();
    }
    // Far enough ahead that no punch of the month generates more days.
    for (int e = 1; e <= empleados; ++e) {
        Transaccion tr(cx);
        // 60 days from the employees' FechaCalendario, 3 March, reach 1 May, past the last punched
        // weekday, 28 March. DIASAGREGADOS is fetched but not checked.
        Consulta(tr, QStringLiteral("Select DIASAGREGADOS From P_INIT_DIA(:E, 60)"))
            .param(QStringLiteral("E"), e)
            .primera();
        tr.commit();
    }
}

// Times the engine path: every punch runs in its own transaction through P_REGISTRA_ASISTENCIA,
// with the punch instant bound to all three :H markers and the returned MENSAJE fetched and
// dropped.
double motor(const Conexion& cx, const std::vector<Punch>& ps)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (const Punch& p : ps) {
        Transaccion tr(cx);
        // Built inside the loop, as piso builds its two statements, so both paths pay the same
        // per-punch statement setup.
        Consulta q(tr, QStringLiteral("Select MENSAJE From P_REGISTRA_ASISTENCIA(:E, :H, :H, :H, 1, 0, 0)"));
        q.param(QStringLiteral("E"), p.empleado).param(QStringLiteral("H"), p.hora).primera();
        tr.commit();
    }
    return segundos(t0);
}

// Times the floor for the same punches: per punch, one transaction with a bare INSERT into
// Checadas and an UPDATE of the day's Asistencia row, found through a map filled before timing
// starts.
double piso(const Conexion& cx, const std::vector<Punch>& ps)
{
    // The day's row of each punch, found before the clock starts.
    std::map<std::pair<int, QDate>, int> numero;
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        // Keyed by employee and the date part of Entrada; if two rows share a key, the one read
        // last wins.
        for (const Fila& f : Consulta(tr, QStringLiteral("Select ClaveEmpleado, Entrada, NumAsistencia "
                                                         "From Asistencia")).filas())
            numero[{f[0].toInt(), f[1].toDateTime().date()}] = f[2].toInt();
    }
    // Indexed by Punch::slot: the SET clause that records each of the four marks, in entry, lunch
    // start, lunch end, exit order.
    static const char* const columnas[] = {"RegistroEntrada = :H, StatusEntrada = 'S', OrigenEntrada = 1",
                                           "RegistroEntradaComida = :H, StatusEntradaComida = 'S', OrigenEntradaComida = 1",
                                           "RegistroSalidaComida = :H, StatusSalidaComida = 'S', OrigenSalidaComida = 1",
                                           "RegistroSalida = :H, StatusSalida = 'S', OrigenSalida = 1"};
    const auto t0 = std::chrono::steady_clock::now();
    for (const Punch& p : ps) {
        Transaccion tr(cx);
        Consulta ins(tr, QStringLiteral("Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, "
                                        "Estacion) Values (Gen_Id(NumChecada, 1), :E, :H, :T, 1, 0)"));
        // TipoChecada is slot + 1, so 1 to 4 in slot order.
        ins.param(QStringLiteral("E"), p.empleado)
            .param(QStringLiteral("H"), p.hora)
            .param(QStringLiteral("T"), p.slot + 1)
            .ejecuta();
        // The slot's clause is spliced into the SQL text, giving four distinct statements; only :H
        // and :N are bound.
        Consulta upd(tr, QStringLiteral("Update Asistencia Set %1 Where NumAsistencia = :N")
                             .arg(QString::fromLatin1(columnas[p.slot])));
        // operator[] adds a zero entry for an (employee, date) pair that has no row, and the
        // UPDATE then looks for NumAsistencia 0.
        upd.param(QStringLiteral("H"), p.hora)
            .param(QStringLiteral("N"), numero[{p.empleado, p.hora.date()}])
            .ejecuta();
        tr.commit();
    }
    return segundos(t0);
}

// What the engine left: punches by type, late rows and automatic absences.
QString resumen(const Conexion& cx)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    QStringList partes;
    for (const Fila& f : Consulta(tr, QStringLiteral("Select TipoChecada, Count(*) From Checadas Group By 1")).filas())
        partes << QStringLiteral("tipo %1: %2").arg(f[0].toInt()).arg(f[1].toInt());
    // Rdb$Database holds a single row, so the two counts come back together in one row.
    const Fila f = Consulta(tr, QStringLiteral("Select (Select Count(*) From Asistencia Where NumRetardo > 0), "
                                               "(Select Count(*) From Incidencias) From Rdb$Database"))
                       .primera()
                       .value();
    partes << QStringLiteral("retardos contados: %1").arg(f[0].toInt())
           << QStringLiteral("faltas automáticas: %1").arg(f[1].toInt());
    return partes.join(QStringLiteral(", "));
}

} // namespace

// Builds the punches once and prepares one template, then gives motor and piso each a fresh copy,
// so neither sees the other's rows.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument, or one below 1, gives 1, since atoi returns 0 for text it cannot
    // read.
    const int empleados = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const std::vector<Punch> ps = checadas(empleados);
    std::printf("Registro de checadas: %d empleados × %d semanas, %zu checadas, una transacción por checada, "
                "embebida\n",
                empleados, kSemanas, ps.size());
    try {
        const QString plantilla = basesDePrueba::copiaEmpresa(QStringLiteral("bench-checadas"));
        {
            Conexion cx = Conexion::abre(basesDePrueba::embebida(plantilla));
            prepara(cx, empleados);
            // Closed before any copy is taken, so the copies come from a database no attachment
            // holds open.
            cx.cierra();
        }
        double tiempos[2] = {0, 0};
        for (int vez = 0; vez < 2; ++vez) {
            const QString ruta = basesDePrueba::carpeta() + QStringLiteral("/bench-checadas-%1.fdb").arg(vez);
            QFile::copy(plantilla, ruta);
            // Owner read and write, so the copy is writable whatever permissions the template
            // carries.
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
            Conexion cx = Conexion::abre(basesDePrueba::embebida(ruta));
            // Copy 0 times the engine and copy 1 the floor; only the engine's copy is summarised.
            tiempos[vez] = vez == 0 ? motor(cx, ps) : piso(cx, ps);
            if (vez == 0)
                std::printf("  motor: %s\n", resumen(cx).toUtf8().constData());
            cx.cierra();
            QFile::remove(ruta);
        }
        // Microseconds per punch for each second of total time. 80,000 punches give 12.5, so 4 s
        // reads as 50 us a punch; a razón above 1 means the engine is slower than the floor.
        const double us = 1e6 / static_cast<double>(ps.size());
        std::printf("P_REGISTRA_ASISTENCIA %7.2f s (%7.1f us/checada)   INSERT + UPDATE %7.2f s (%7.1f us/checada)   "
                    "razón %.2f\n",
                    tiempos[0], tiempos[0] * us, tiempos[1], tiempos[1] * us, tiempos[0] / tiempos[1]);
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "Error: %s\n", e.mensaje().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
