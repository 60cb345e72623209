/*
 * Turns attendance days into Aspel NOI movement rows, and those rows into the fixed-width lines of
 * the ".dat" file. CalculaMovimientosNOI35 walks the days in runs of one employee key. It writes
 * absences as it meets them and adds worked and overtime minutes into four week slots; after each
 * run it writes the piecework hours and each week's double and triple overtime.
 * EscribeMovimientosNOI35 checks every row before any byte is produced: the first row with a bad
 * id or date returns only an error. MovimientosNOI35DelPeriodo reads the days with the settings'
 * payroll type and then calculates.
 */
#include "payroll/MovimientosNOI35.h"

#include "platform/Codificacion.h"

#include <algorithm>
#include <array>

bool PeriodoNOI35Valido(const QDate& desde, const QDate& hasta)
{
    // Both ends count. From the 1st to the 28th gives 27 + 1 = 28 and passes; to the 29th gives 29
    // and fails.
    return desde.daysTo(hasta) + 1 <= 28;
}

int SemanaDelPeriodo(const QDate& desde, const QDate& dia)
{
    const qint64 n = desde.daysTo(dia) + 1;
    // With `desde` on the 1st, the 8th gives n = 8 and week 1, and the 22nd gives week 3. Days
    // past the 28th also fall in week 3, and days before `desde` (n ≤ 0) fall in week 0.
    return n <= 7 ? 0 : n <= 14 ? 1 : n <= 21 ? 2 : 3;
}

namespace {

// Minutes as hours with four decimals, after the rounding.
Decimal horas(int minutos, Redondeo r)
{
    // Rounding happens on whole minutes before the conversion, so a rounded quantity can become
    // zero hours.
    return HorasDeMinutos(MinutosRedondeados(minutos, r), true);
}

// The absence code of a day: the incident's short code, its key when the
// short code is blank, and "2" for the automatic absence of accumulated
// lateness.
QString claveDeFalta(const FilaDeAsistencia& d, const AjustesNOI35& a)
{
    // A day with no incident key takes the configured absence code, which defaults to "2".
    if (d.ClaveIncidencia == 0)
        return a.Ausentismo;
    const QString corta = d.DescripcionCorta.trimmed();
    if (corta.isEmpty())
        return QString::number(d.ClaveIncidencia);
    // The comparison ignores case, so "FXR" and "fxr" both become "2".
    return corta.compare(QStringLiteral("fxr"), Qt::CaseInsensitive) == 0 ? QStringLiteral("2") : corta;
}

} // namespace

std::vector<FilaNOI35> CalculaMovimientosNOI35(const std::vector<FilaDeAsistencia>& dias, const QDate& desde,
                                                const QDate& hasta, const AjustesNOI35& a)
{
    std::vector<FilaNOI35> r;
    // Every date written for this period, both days and period ends, moves by the same number of
    // days; the shift is zero when `Desplazar` is off.
    const int desplaza = a.desplazamiento();
    const bool dobles = a.ExportarHorasExtrasDobles;
    // Triple overtime depends on doubles also being exported; with doubles off, each employee's
    // run skips both further below.
    const bool triples = a.ExportarHorasExtrasTriples && dobles;
    const Decimal uno(100, 2);
    // The outer loop never advances `i`; the inner loop consumes one employee's consecutive days.
    // Days must arrive grouped by key: a key that reappears later starts a fresh run with new week
    // totals.
    for (size_t i = 0; i < dias.size();) {
        const FilaDeAsistencia& primero = dias[i];
        // These are per-employee minute totals indexed by SemanaDelPeriodo, one slot per week of
        // the period.
        std::array<int, 4> trabajados{};
        std::array<int, 4> extra{};
        auto agrega = [&](const QDate& fecha, const QString& clave, const QString& incidencia, const Decimal& valor,
                          const QDate& fin) {
            // Every row of the run takes its name and reference from the run's first day.
            r.push_back({primero.ClaveEmpleado, primero.Nombre, fecha, clave, incidencia, valor, fin, primero.Referencia});
        };
        for (; i < dias.size() && dias[i].ClaveEmpleado == primero.ClaveEmpleado; ++i) {
            const FilaDeAsistencia& d = dias[i];
            const int semana = SemanaDelPeriodo(desde, d.Dia);
            // Absences are written only outside piecework. Each is dated on its own shifted day,
            // has no end date, and uses kAusentismo as its text when the day has no incident key.
            if (!a.AplicaDestajo && a.ExportarFaltasPorAusentismo && d.Estado == kFalta)
                agrega(d.Dia.addDays(desplaza), claveDeFalta(d, a),
                       d.ClaveIncidencia == 0 ? kAusentismo : d.DescripcionIncidencia, uno, QDate());
            // Worked time excludes overtime and is capped at the scheduled minutes. For example,
            // 540 worked minutes with 60 of overtime and 480 scheduled count as 480; with 420
            // scheduled they count as 420. A negative schedule counts as 0.
            const int trabajado = d.MinutosTrabajados - d.TiempoExtra;
            if (trabajado > 0)
                trabajados[size_t(semana)] += std::min(trabajado, std::max(d.MinutosPorTrabajar, 0));
            // Negative authorized overtime adds nothing.
            extra[size_t(semana)] += std::max(d.TiempoExtraAutorizado, 0);
        }
        const QDate inicio = desde.addDays(desplaza);
        const QDate fin = hasta.addDays(desplaza);
        if (a.AplicaDestajo) {
            int total = 0;
            for (int m : trabajados)
                total += m;
            // Piecework writes one row for the whole period under the wage code, and only when the
            // rounded hours stay above zero.
            if (total > 0 && horas(total, a.redondeo) > Decimal())
                agrega(inicio, a.ClaveSueldo, kHorasDeLabor, horas(total, a.redondeo), fin);
        }
        if (!dobles)
            continue;
        for (int m : extra) {
            // Nine hours a week are double; from ten hours on the rest is triple.
            const int q = MinutosRedondeados(m, a.redondeo);
            // For example, q = 590 stays fully double. With q = 600, doble is 540 and triple is
            // 60; with q = 720, doble is 540 and triple is 180. Each week gives its own rows, all
            // dated at the period start.
            const int doble = q < 600 ? q : 540;
            const int triple = q - doble;
            if (doble > 0)
                agrega(inicio, a.ClaveTiempoExtraDoble, kTiempoExtraDoble, HorasDeMinutos(doble, true), fin);
            if (triple > 0 && triples)
                agrega(inicio, a.ClaveTiempoExtraTriple, kTiempoExtraTriple, HorasDeMinutos(triple, true), fin);
        }
    }
    return r;
}

QString CampoIzquierda(const QString& texto, int ancho)
{
    // Text longer than `ancho` comes back unchanged and is never cut.
    return texto.size() >= ancho ? texto : texto + QString(ancho - texto.size(), u' ');
}

QString CampoDerecha(const QString& texto, int ancho)
{
    return texto.size() >= ancho ? texto : QString(ancho - texto.size(), u' ') + texto;
}

QString ClaveNoCabe(const QString& id)
{
    return QStringLiteral("La clave del trabajador «%1» no cabe en 5 caracteres; no se generó el archivo").arg(id);
}

namespace {

QString ddmmyy(const QDate& d)
{
    return d.toString(QStringLiteral("ddMMyy"));
}

// Eleven zeros, written twice on every line.
const QString kCeros = QStringLiteral("00000000000");

} // namespace

ArchivoNOI35 EscribeMovimientosNOI35(const std::vector<FilaNOI35>& filas, const AjustesNOI35& a)
{
    // These descriptions select the period-line layout. The check compares the grid's Incidencia
    // column after trimming, so editing that cell changes the layout of its line.
    static const QStringList periodicas = {kAusentismo, kSueldo, kTiempoExtraDoble, kTiempoExtraTriple, kHorasDeLabor};
    ArchivoNOI35 r;
    QString texto;
    int renglon = 0;
    for (const FilaNOI35& f : filas) {
        ++renglon;
        // Three checks run in order (width over 5, empty id, invalid date). The first failure
        // returns empty bytes and a message, with `renglon` giving the 1-based row.
        const QString id = a.Referencia ? f.Referencia.trimmed() : QString::number(f.ClaveEmpleado);
        if (id.size() > 5)
            return {{}, ClaveNoCabe(id)};
        if (id.isEmpty())
            return {{},
                    QStringLiteral("El empleado %1 no tiene referencia; no se generó el archivo").arg(f.ClaveEmpleado)};
        if (!f.Fecha.isValid())
            return {{}, QStringLiteral("Falta la fecha del renglón %1; no se generó el archivo").arg(renglon)};
        // Only a reference with left alignment chosen is padded on the right; numeric keys are
        // always right-aligned, so 42 becomes "   42".
        const QString campoId = a.Referencia && a.ReferenciaALaIzquierda ? CampoIzquierda(id, 5) : CampoDerecha(id, 5);
        QString clave = f.ClaveIncidencia.trimmed();
        const QString dia = ddmmyy(f.Fecha);
        QString linea;
        if (periodicas.contains(f.Incidencia.trimmed())) {
            // Piecework movements span the period; the others one day.
            const QDate fin = a.AplicaDestajo && f.FechaFinal.isValid() ? f.FechaFinal : f.Fecha;
            // The line holds the id, the concept, '4', the start and end dates as ddMMyy, 'S', 22
            // zeros, and the value with two decimals padded to 30.
            linea = campoId + clave + u'4' + dia + ddmmyy(fin) + u'S' + kCeros + kCeros +
                    CampoIzquierda(f.Valor.conEscala(2).toString(), 30);
        } else if (const QString c = clave.toLower(); c == u"p" || c == u"q" || c == u"r") {
            // The codes p, q and r, in either case, mark disabilities; their percentage comes from
            // the settings and is padded to 27 after a "1" padded to 3.
            const int porciento = c == u"p" ? a.IncapacidadP : c == u"q" ? a.IncapacidadQ : a.IncapacidadR;
            linea = campoId + QStringLiteral("F0004") + dia + dia + clave + kCeros + kCeros + CampoIzquierda(QStringLiteral("1"), 3) +
                    CampoIzquierda(QString::number(porciento), 27);
        } else {
            // Any other absence code keeps the one-day layout, with "fxr" written as "2".
            if (clave.compare(QStringLiteral("fxr"), Qt::CaseInsensitive) == 0)
                clave = QStringLiteral("2");
            linea = campoId + QStringLiteral("F0004") + dia + dia + clave + kCeros + kCeros +
                    CampoIzquierda(QStringLiteral("1"), 30);
        }
        texto += linea + QStringLiteral("\r\n");
    }
    // The encoding runs once, and only after every row has passed its checks.
    r.bytes = aWindows1252(texto);
    return r;
}

std::vector<FilaNOI35> MovimientosNOI35DelPeriodo(const Conexion& cx, FiltrosDeEmpleados filtros, const QDate& desde,
                                                  const QDate& hasta, const QDate& hoy, const AjustesNOI35& a,
                                                  bool* sinDias)
{
    // `filtros` is a copy, so forcing the settings' payroll type (0 filters nothing) leaves the
    // caller's filters untouched.
    filtros.TipoNomina = a.TipoNomina;
    const std::vector<FilaDeAsistencia> dias = TraeAsistenciaDeNomina(cx, filtros, desde, hasta, hoy);
    // The flag reflects the raw days, not the rows: days that yield no movement give an empty
    // result with `sinDias` false.
    if (sinDias)
        *sinDias = dias.empty();
    return CalculaMovimientosNOI35(dias, desde, hasta, a);
}
