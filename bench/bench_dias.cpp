// Day generation against its floor: P_INIT_DIA for 1,000 employees × 90
// days, and the same rows written by a plain prepared INSERT (plus the
// pointer's UPDATE), one transaction per employee in both, embedded and over
// TCP. Each run starts from its own copy of the same prepared company.

#include "db/Consulta.h"
#include "schema/Demo.h"
#include "support/BaseDePrueba.h"
#include "support/ServidorPrueba.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// 1,000 employees × 90 days make 90,000 Asistencia rows per run, the divisor of the per-row
// figures.
constexpr int kEmpleados = 1000;
constexpr int kDias = 90;
// Best of three: every round times both paths, each on a fresh copy of the template.
constexpr int kRondas = 3;
const QDate kInicio(2025, 1, 6);  // a Monday

// Seconds since desde on the steady clock.
double segundos(std::chrono::steady_clock::time_point desde)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

// Runs a parameterless statement inside the caller's transaction.
void ejecuta(Transaccion& tr, const QString& sql) { Consulta(tr, sql).ejecuta(); }

// One calendar (Monday to Friday 08:00–17:00, lunch 13:00–14:00, weekends
// rest), the year's holidays, a vacation week and the employees.
void prepara(const Conexion& cx)
{
    // Everything goes in one transaction, committed at the end; it runs once, on the template.
    Transaccion tr(cx);
    ejecuta(tr, QStringLiteral("Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) "
                               "Values (1, 'Oficina')"));
    // DifDias is bound to the day number, so day n gets n.
    Consulta detalle(tr, QStringLiteral(
                             "Insert Into CalendarioDetalle (ClaveCalendario, NumDia, NumDiaComida, DifDias, Tipo, "
                             "Semana, Entrada, Salida, EntradaComida, SalidaComida, EntradaTolerancia, "
                             "SalidaTolerancia, EntradaComidaTolerancia, SalidaComidaTolerancia, MinutosPorTrabajar, "
                             "MinutosParaComida) Values (1, :Dia, :Dia, :Dia, :Tipo, 1, '08:00', '17:00', '13:00', "
                             "'14:00', 10, 10, 10, 10, 540, 60)"));
    for (int dia = 1; dia <= 7; ++dia)
        detalle.param(QStringLiteral("Dia"), dia).param(QStringLiteral("Tipo"), dia <= 5 ? 0 : 1).ejecuta();
    Consulta festivo(tr, QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) "
                                        "Values (:Fecha, :Descripcion, 'S')"));
    // The year's official holidays, the same list that filasDeUnEmpleado marks.
    for (const Festivo& f : festivosOficiales(kInicio.year()))
        festivo.param(QStringLiteral("Fecha"), f.fecha).param(QStringLiteral("Descripcion"), f.descripcion).ejecuta();
    Consulta vacacion(tr, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (1, :Fecha)"));
    // kInicio + 28 to + 32: Monday 3 to Friday 7 February 2025, the days filasDeUnEmpleado marks
    // as vacation.
    for (int i = 0; i < 5; ++i)
        vacacion.param(QStringLiteral("Fecha"), kInicio.addDays(28 + i)).ejecuta();
    Consulta empleado(tr, QStringLiteral(
                              "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                              "ClaveCalendario, ClaveVacaciones, FechaCalendario, NumDia, Semana) "
                              "Values (:Clave, 'Empleado', 'De', 'Prueba', 1, :Vacaciones, :Fecha, 1, 1)"));
    // e % 2 gives odd employees ClaveVacaciones 1, the set inserted above, and even ones 0, which
    // has no dates here.
    for (int e = 1; e <= kEmpleados; ++e)
        empleado.param(QStringLiteral("Clave"), e)
            .param(QStringLiteral("Vacaciones"), e % 2)  // half of them take the vacation week
            .param(QStringLiteral("Fecha"), instante(kInicio))
            .ejecuta();
    tr.commit();
}

// Times the engine: one transaction per employee, each generating kDias days through P_INIT_DIA.
double motor(const Conexion& cx)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int e = 1; e <= kEmpleados; ++e) {
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Select DIASAGREGADOS, AVISO From P_INIT_DIA(:Empleado, :Dias)"));
        const Fila f = q.param(QStringLiteral("Empleado"), e).param(QStringLiteral("Dias"), kDias).primera().value();
        // A short count prints the procedure's AVISO but does not stop the run; huella shows the
        // difference afterwards.
        if (f[0].toInt() != kDias)
            std::fprintf(stderr, "P_INIT_DIA: %s\n", f[1].toString().toLocal8Bit().constData());
        tr.commit();
    }
    return segundos(t0);
}

// The rows the generator makes, worked out here so the floor does nothing
// but write them.
struct Fila90 {
    // ISO weekday, 1 for Monday to 7 for Sunday.
    int numDia;
    // 1 for a workday, 2 weekend, 3 vacation and 4 holiday, as filasDeUnEmpleado assigns them.
    int tipoDia;
    // 1 only on an ordinary weekday; 0 on weekends, vacation and holidays.
    int status;
    QDateTime entrada, salida, entradaComida, salidaComida;
    // Minutes to work and for lunch: 540 and 60, or 0 and 0 on a holiday.
    int minutos, minutosComida;
};

// Works out, without the database, the rows for one employee from kInicio, with the vacation week
// only when vacaciones is true; piso writes these verbatim.
std::vector<Fila90> filasDeUnEmpleado(bool vacaciones)
{
    std::vector<QDate> festivos;
    for (const Festivo& f : festivosOficiales(kInicio.year()))
        festivos.push_back(f.fecha);
    std::vector<Fila90> r;
    for (int i = 0; i < kDias; ++i) {
        const QDate d = kInicio.addDays(i);
        const int numDia = d.dayOfWeek();
        // i from 28 to 32, the five dates that prepara puts in VacacionesDetalle.
        const bool v = vacaciones && i >= 28 && i < 33;
        const bool f = std::find(festivos.begin(), festivos.end(), d) != festivos.end();
        // Defaults: weekdays get tipo 1 and status 1, weekends tipo 2 and status 0, and both get
        // 540 and 60 minutes.
        Fila90 x{numDia, numDia <= 5 ? 1 : 2, numDia <= 5 ? 1 : 0, {}, {}, {}, {}, 540, 60};
        if (v || f) {
            // A date that is both vacation and holiday gets tipo 3, yet the next branch gives it
            // the holiday's midnight instants and zero minutes.
            x.tipoDia = v ? 3 : 4;
            x.status = 0;
        }
        if (f) {
            // All four instants at midnight of the date.
            x.entrada = x.salida = x.entradaComida = x.salidaComida = instante(d);
            x.minutos = x.minutosComida = 0;
        } else {
            // Weekends that are not holidays also carry 08:00–17:00 and 13:00–14:00, as the
            // calendar's rows 6 and 7 do.
            x.entrada = instante(d, QTime(8, 0));
            x.salida = instante(d, QTime(17, 0));
            x.entradaComida = instante(d, QTime(13, 0));
            x.salidaComida = instante(d, QTime(14, 0));
        }
        r.push_back(x);
    }
    return r;
}

// Times the floor: per employee, one transaction writes the 90 precomputed rows with one prepared
// INSERT, then runs the pointer UPDATE.
double piso(const Conexion& cx)
{
    // Indexed by e % 2: odd employees take filas[1], the set with the vacation week, matching the
    // ClaveVacaciones that prepara gave them.
    const std::vector<Fila90> filas[2] = {filasDeUnEmpleado(false), filasDeUnEmpleado(true)};
    const QDateTime vacio = instanteVacio();
    // kInicio + 90 is Sunday 6 April 2025, the first date with no row, which becomes each
    // employee's FechaCalendario.
    const QDateTime siguiente = instante(kInicio.addDays(kDias));
    const auto t0 = std::chrono::steady_clock::now();
    for (int e = 1; e <= kEmpleados; ++e) {
        Transaccion tr(cx);
        // Prepared once per employee transaction and rebound for each of the 90 rows; the columns
        // a fresh day leaves at 0, 'N' or 10 are literals.
        Consulta ins(tr, QStringLiteral(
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
                             "0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0)"));
        for (const Fila90& x : filas[e % 2])
            ins.param(QStringLiteral("Empleado"), e)
                .param(QStringLiteral("NumDia"), x.numDia)
                .param(QStringLiteral("TipoDia"), x.tipoDia)
                .param(QStringLiteral("Status"), x.status)
                .param(QStringLiteral("Entrada"), x.entrada)
                .param(QStringLiteral("Salida"), x.salida)
                .param(QStringLiteral("EntradaComida"), x.entradaComida)
                .param(QStringLiteral("SalidaComida"), x.salidaComida)
                .param(QStringLiteral("Vacio"), vacio)
                .param(QStringLiteral("Minutos"), x.minutos)
                .param(QStringLiteral("MinutosComida"), x.minutosComida)
                .ejecuta();
        // Moves the employee's pointer past the written days. huella's last column sums
        // FechaCalendario and NumDia over Empleados, so this must match what P_INIT_DIA leaves.
        Consulta puntero(tr, QStringLiteral("Update Empleados Set FechaCalendario = :Fecha, NumDia = :Dia, Semana = 1, "
                                            "ClaveCalendario = 1, HorarioAbierto = 0, ControlDeAsistencia = 0, "
                                            "HorarioEntradaAbierto = 0 Where ClaveEmpleado = :Empleado"));
        // The weekday of 6 April is 7.
        puntero.param(QStringLiteral("Fecha"), siguiente)
            .param(QStringLiteral("Dia"), kInicio.addDays(kDias).dayOfWeek())
            .param(QStringLiteral("Empleado"), e)
            .ejecuta();
        tr.commit();
    }
    return segundos(t0);
}

// What both runs must leave behind, to be sure they did the same work.
QString huella(const Conexion& cx)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // Counts and sums over every Asistencia row, with each time taken as minutes from 2025-01-01,
    // plus one sum over the employees' pointers.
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
    QStringList partes;
    // The values joined by spaces, in select order, into one comparable string.
    for (const Valor& v : f.valores())
        partes << v.toString();
    return partes.join(u' ');
}

// For kRondas rounds, copies the template twice, once per path, and keeps each path's best time
// and the fingerprint of its last copy.
void mide(const char* via, const QString& plantilla, const std::function<Conexion(const QString&)>& abre,
          const std::function<QString(int)>& destino)
{
    double tMotor = 1e9, tPiso = 1e9;
    QString hMotor, hPiso;
    int n = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        // Each goes first every other round.
        for (int vez = 0; vez < 2; ++vez) {
            // Round 0 runs the engine on vez 0, round 1 on vez 1, and round 2 on vez 0 again.
            const bool esMotor = (vez == 0) == (ronda % 2 == 0);
            // n rises from 1 to 6, so no two copies share a file name.
            const QString ruta = destino(++n);
            // Every run starts from the template as prepared, never from another run's leftovers.
            QFile::copy(plantilla, ruta);
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
            {
                Conexion cx = abre(ruta);
                if (esMotor) {
                    tMotor = std::min(tMotor, motor(cx));
                    hMotor = huella(cx);
                } else {
                    tPiso = std::min(tPiso, piso(cx));
                    hPiso = huella(cx);
                }
                // Closed before the file is removed.
                cx.cierra();
            }
            QFile::remove(ruta);
        }
    }
    // A mismatch is reported on stderr, but the times are still printed.
    if (hMotor != hPiso)
        std::fprintf(stderr, "%s: las filas difieren\n  motor %s\n  piso  %s\n", via, hMotor.toLatin1().constData(),
                     hPiso.toLatin1().constData());
    // 1e6 / 90,000 ≈ 11.11, turning seconds into microseconds per row.
    const double us = 1e6 / (kEmpleados * kDias);
    std::printf("%-9s P_INIT_DIA %7.2f s (%6.2f us/fila)   INSERT preparado %7.2f s (%6.2f us/fila)   razón %.2f\n",
                via, tMotor, tMotor * us, tPiso, tPiso * us, tMotor / tPiso);
}

} // namespace

// Prepares one template over an embedded attachment, then measures embedded and over TCP from
// copies of it.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("Generación de días: %d empleados × %d días, una transacción por empleado (mejor de %d)\n", kEmpleados,
                kDias, kRondas);
    try {
        // Closed after preparing, so the template's file can be copied.
        const QString plantilla = basesDePrueba::copiaEmpresa(QStringLiteral("bench-dias"));
        {
            Conexion cx = Conexion::abre(basesDePrueba::embebida(plantilla));
            prepara(cx);
            cx.cierra();
        }
        mide("embebida", plantilla, [](const QString& r) { return Conexion::abre(basesDePrueba::embebida(r)); },
             [](int n) { return basesDePrueba::carpeta() + QStringLiteral("/bench-dias-%1.fdb").arg(n); });
        ServidorPrueba& s = ServidorPrueba::instancia();
        // TCP copies go into the test server's data folder and are opened through its parameters.
        mide("TCP", plantilla, [&s](const QString& r) { return Conexion::abre(s.parametros(r)); },
             [&s](int n) { return s.carpetaDatos() + QStringLiteral("/bench-dias-%1.fdb").arg(n); });
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "Error: %s\n", e.mensaje().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
