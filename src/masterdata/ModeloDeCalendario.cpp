/*
 * Keeps an attendance calendar being edited as a vector of days and re-derives each day's exit,
 * lunch end, their weekdays and effective hours from the entry times and durations. Each editing
 * method here ends by calling recalcula, which runs its passes in a fixed order, so the derived
 * fields follow the inputs. generales_ holds what a fresh row takes and what cambiaGeneral copies
 * into "Labor" rows; iniciales_ is what nuevo resets it to. leeCalendario turns CalendarioDetalle
 * rows into a model through cargaDetalle, and escribeDetalle writes detalle() back, with week
 * numbers from semanas().
 */
#include "masterdata/ModeloDeCalendario.h"

#include "db/Consulta.h"

#include <algorithm>

namespace {

constexpr int kMinutosDelDia = 24 * 60;

// Minutes since midnight; seconds are dropped.
int minutosDe(const QTime& t)
{
    return t.hour() * 60 + t.minute();
}

// Wraps any minute count, negative included, into 0 … 1439 before splitting it: 1500 gives 60, so
// 01:00, and -30 gives 1410, so 23:30.
QTime horaDe(int minutos)
{
    const int m = ((minutos % kMinutosDelDia) + kMinutosDelDia) % kMinutosDelDia;
    return QTime(m / 60, m % 60);
}

// Hours and minutes only: seconds never reach a schedule.
QTime sinSegundos(const QTime& t)
{
    // An invalid time, such as a QVariant that holds no time, becomes midnight.
    return t.isValid() ? QTime(t.hour(), t.minute()) : QTime(0, 0);
}

// A day of the week moved forward by whole days: 8 … 10 become 1 … 3.
int diaMas(int dia, int dias)
{
    // Days stay in 1 … 7 for a non-negative `dias`: Sunday (7) plus 1 gives (6 + 1) % 7 + 1 = 1,
    // Monday.
    return (dia - 1 + dias) % 7 + 1;
}

// The day a stretch of `minutos` starting at `inicio` on `dia` ends on.
int diaAlTerminar(int dia, const QTime& inicio, int minutos)
{
    // Whole days crossed by the stretch: Monday at 20:00 for 11 h is 1200 + 660 = 1860 minutes,
    // 1860 / 1440 = 1, so Tuesday.
    return diaMas(dia, (minutosDe(inicio) + minutos) / kMinutosDelDia);
}

// Negative values become 0 and values above `maximo` become `maximo`.
int acotado(int valor, int maximo)
{
    return std::clamp(valor, 0, maximo);
}

// Used for every time of a "Descanso" day and for the lunch of a day without lunch.
const QTime kMedianoche(0, 0);

} // namespace

ModeloDeCalendario::ModeloDeCalendario(GeneralesDeCalendario iniciales)
    : iniciales_(iniciales), generales_(iniciales)
{
    nuevo();
}

void ModeloDeCalendario::nuevo()
{
    // generales_ is reset before clearing, so the seven new rows take the initial values; after
    // clear() every row has an empty tipo and fijaNumDias initialises all of them.
    generales_ = iniciales_;
    dias_.clear();
    fijaNumDias(7);
}

void ModeloDeCalendario::fijaNumDias(int n)
{
    // 0 becomes 1 and 400 becomes 365.
    n = std::clamp(n, 1, kMaximoDeDias);
    dias_.resize(static_cast<size_t>(n));
    // Rows run in order because iniciaFila reads the day of the row before; only rows whose tipo
    // is still empty (those just added by resize) are reset.
    for (int i = 0; i < n; ++i)
        if (dias_[static_cast<size_t>(i)].tipo.isEmpty())
            iniciaFila(i);
    recalcula();
}

void ModeloDeCalendario::iniciaFila(int fila, const QString& tipo)
{
    // at() throws std::out_of_range for a row that doesn't exist.
    DiaDeCalendario& d = dias_.at(static_cast<size_t>(fila));
    d.entrada = sinSegundos(generales_.entrada);
    d.horas = generales_.horasLabor;
    d.minutos = generales_.minutosLabor;
    d.horasComida = generales_.horasComida;
    d.minutosComida = generales_.minutosComida;
    d.entradaComida = sinSegundos(generales_.comida);
    // The first row is Monday and each other row is the day after the previous row, so a row after
    // Sunday is Monday.
    d.dia = fila == 0 ? 1 : diaMas(dias_[static_cast<size_t>(fila - 1)].dia, 1);
    d.toleranciaEntrada = 10;
    d.toleranciaSalida = 0;
    d.toleranciaEntradaComida = 10;
    d.toleranciaSalidaComida = 10;
    d.diaEntradaComida = d.dia;
    // A given type wins; otherwise days 6 and 7 are "Descanso" and 1 … 5 "Labor".
    d.tipo = !tipo.isEmpty() ? tipo : d.dia > 5 ? kDescanso : kLabor;
    recalcula();
}

void ModeloDeCalendario::cambiaGeneral(ColumnaDeCalendario columna, const QVariant& valor)
{
    switch (columna) {
    case ColumnaDeCalendario::Entrada: generales_.entrada = sinSegundos(valor.toTime()); break;
    case ColumnaDeCalendario::EntradaComida: generales_.comida = sinSegundos(valor.toTime()); break;
    case ColumnaDeCalendario::Horas: generales_.horasLabor = acotado(valor.toInt(), 72); break;
    case ColumnaDeCalendario::Minutos: generales_.minutosLabor = acotado(valor.toInt(), 59); break;
    case ColumnaDeCalendario::HorasComida: generales_.horasComida = acotado(valor.toInt(), 4); break;
    case ColumnaDeCalendario::MinutosComida: generales_.minutosComida = acotado(valor.toInt(), 59); break;
    // No rows change and recalcula does not run.
    default: return;  // tolerances have no general control
    }
    for (DiaDeCalendario& d : dias_) {
        // Only "Labor" rows take the general value; recalcula would zero these fields on
        // "Descanso" rows anyway.
        if (d.tipo != kLabor)
            continue;
        switch (columna) {
        case ColumnaDeCalendario::Entrada: d.entrada = generales_.entrada; break;
        case ColumnaDeCalendario::EntradaComida: d.entradaComida = generales_.comida; break;
        case ColumnaDeCalendario::Horas: d.horas = generales_.horasLabor; break;
        case ColumnaDeCalendario::Minutos: d.minutos = generales_.minutosLabor; break;
        case ColumnaDeCalendario::HorasComida: d.horasComida = generales_.horasComida; break;
        case ColumnaDeCalendario::MinutosComida: d.minutosComida = generales_.minutosComida; break;
        default: break;
        }
    }
    recalcula();
}

void ModeloDeCalendario::pega(int fila, ColumnaDeCalendario columna, const QVariant& valor)
{
    DiaDeCalendario& d = dias_.at(static_cast<size_t>(fila));
    switch (columna) {
    case ColumnaDeCalendario::Entrada: d.entrada = sinSegundos(valor.toTime()); break;
    case ColumnaDeCalendario::EntradaComida: d.entradaComida = sinSegundos(valor.toTime()); break;
    case ColumnaDeCalendario::Horas: d.horas = acotado(valor.toInt(), 72); break;
    // Pasted lunch hours may go up to 72, where the general control allows 4; recalcula then drops
    // any lunch that reaches the working time.
    case ColumnaDeCalendario::HorasComida: d.horasComida = acotado(valor.toInt(), 72); break;
    case ColumnaDeCalendario::Minutos: d.minutos = acotado(valor.toInt(), 59); break;
    case ColumnaDeCalendario::MinutosComida: d.minutosComida = acotado(valor.toInt(), 59); break;
    case ColumnaDeCalendario::ToleranciaEntrada: d.toleranciaEntrada = acotado(valor.toInt(), 180); break;
    case ColumnaDeCalendario::ToleranciaSalida: d.toleranciaSalida = acotado(valor.toInt(), 180); break;
    case ColumnaDeCalendario::ToleranciaEntradaComida: d.toleranciaEntradaComida = acotado(valor.toInt(), 180); break;
    case ColumnaDeCalendario::ToleranciaSalidaComida: d.toleranciaSalidaComida = acotado(valor.toInt(), 180); break;
    }
    recalcula();
}

void ModeloDeCalendario::recalcula()
{
    // A lunch that takes the whole working time is no lunch.
    for (DiaDeCalendario& d : dias_)
        if (d.minutosParaComida() >= d.minutosPorTrabajar()) {
            d.horasComida = 0;
            d.minutosComida = 0;
        }
    for (DiaDeCalendario& d : dias_) {
        // With no working time the exit and both lunch days fall on the row's own day, whatever
        // its type.
        if (d.horas == 0 && d.minutos == 0) {
            d.salida = d.entrada;
            d.diaSalida = d.dia;
            d.diaEntradaComida = d.dia;
            d.diaSalidaComida = d.dia;
        }
        // A rest day loses every time, duration and tolerance, and all its days become the row's
        // day.
        if (d.tipo == kDescanso) {
            d.horas = d.minutos = d.horasComida = d.minutosComida = 0;
            d.entrada = d.salida = d.entradaComida = d.salidaComida = kMedianoche;
            d.horasEfectivas = 0;
            d.toleranciaEntrada = d.toleranciaSalida = d.toleranciaEntradaComida = d.toleranciaSalidaComida = 0;
            d.diaSalida = d.diaEntradaComida = d.diaSalidaComida = d.dia;
        } else if (d.tipo == kLabor) {
            // 08:00 plus 11 h gives 19:00 the same day; 22:00 plus 11 h is 1980 minutes, so 09:00
            // on the next day.
            d.salida = horaDe(minutosDe(d.entrada) + d.minutosPorTrabajar());
            d.diaSalida = diaAlTerminar(d.dia, d.entrada, d.minutosPorTrabajar());
        }
    }
    for (DiaDeCalendario& d : dias_) {
        if (d.tipo != kLabor)
            continue;
        // Without lunch, both lunch times are midnight and the lunch tolerances are zero.
        if (d.minutosParaComida() == 0) {
            d.entradaComida = d.salidaComida = kMedianoche;
            d.toleranciaEntradaComida = d.toleranciaSalidaComida = 0;
            d.diaEntradaComida = d.diaSalidaComida = d.dia;
        } else {
            d.salidaComida = horaDe(minutosDe(d.entradaComida) + d.minutosParaComida());
            // Counted from the lunch's own day, not the row's: 23:30 plus 60 minutes is 1470, so
            // 00:30 on the day after diaEntradaComida.
            d.diaSalidaComida = diaAlTerminar(d.diaEntradaComida, d.entradaComida, d.minutosParaComida());
        }
    }
    for (DiaDeCalendario& d : dias_)
        if (d.tipo == kLabor)
            d.horasEfectivas = (d.minutosPorTrabajar() - d.minutosParaComida()) / 60.0;
}

std::vector<int> ModeloDeCalendario::semanas() const
{
    std::vector<int> r;
    int semana = 1;
    for (size_t i = 0; i < dias_.size(); ++i) {
        // Only a Monday right after a Sunday opens a new week: days 3, 4, 5, 6, 7, 1 give 1, 1, 1,
        // 1, 1, 2.
        if (i > 0 && dias_[i].dia == 1 && dias_[i - 1].dia == 7)
            ++semana;
        r.push_back(semana);
    }
    return r;
}

void ModeloDeCalendario::cargaDetalle(const std::vector<DetalleDeCalendario>& guardados)
{
    dias_.clear();
    for (const DetalleDeCalendario& g : guardados) {
        DiaDeCalendario d;
        // Stored type 1 is "Descanso"; every other value loads as "Labor".
        d.tipo = g.tipo == 1 ? kDescanso : kLabor;
        d.dia = std::clamp(g.numDia, 1, 7);
        d.entrada = sinSegundos(g.entrada);
        // 690 minutes loads as 11 h 30 min; 0, negative or more than 4320 minutes (72 h) loads as
        // 11 h 0 min.
        const bool trabajo = g.minutosPorTrabajar > 0 && g.minutosPorTrabajar <= 4320;
        d.horas = trabajo ? g.minutosPorTrabajar / 60 : 11;
        d.minutos = trabajo ? g.minutosPorTrabajar % 60 : 0;
        // 240 minutes is 4 h, the general lunch limit.
        const bool comida = g.minutosParaComida > 0 && g.minutosParaComida <= 240;
        d.horasComida = comida ? g.minutosParaComida / 60 : 0;
        d.minutosComida = comida ? g.minutosParaComida % 60 : 0;
        d.diaEntradaComida = std::clamp(g.numDiaComida, 1, 7);
        d.entradaComida = sinSegundos(g.entradaComida);
        // Tolerances load as stored, with no limit, and stored exit and lunch-end times are not
        // read: recalcula derives them again.
        d.toleranciaEntrada = g.toleranciaEntrada;
        d.toleranciaSalida = g.toleranciaSalida;
        d.toleranciaEntradaComida = g.toleranciaEntradaComida;
        d.toleranciaSalidaComida = g.toleranciaSalidaComida;
        dias_.push_back(d);
    }
    // With no stored days the model stays empty and the general controls keep their earlier
    // values.
    if (!dias_.empty()) {
        const DiaDeCalendario& primero = dias_.front();
        generales_.entrada = primero.entrada;
        generales_.comida = primero.entradaComida;
        generales_.horasLabor = primero.horas;
        generales_.minutosLabor = primero.minutos;
        generales_.horasComida = primero.horasComida;
        generales_.minutosComida = primero.minutosComida;
    }
    recalcula();
}

std::vector<DetalleDeCalendario> ModeloDeCalendario::detalle() const
{
    std::vector<DetalleDeCalendario> r;
    const std::vector<int> semana = semanas();
    for (size_t i = 0; i < dias_.size(); ++i) {
        const DiaDeCalendario& d = dias_[i];
        DetalleDeCalendario g;
        // Rows are numbered again 1 … n by grid position, whatever DifDias they were loaded with.
        g.difDias = static_cast<int>(i) + 1;
        g.numDia = d.dia;
        g.numDiaComida = d.diaEntradaComida;
        g.tipo = d.tipo == kDescanso ? 1 : 0;
        g.semana = semana[i];
        g.entrada = d.entrada;
        g.salida = d.salida;
        g.entradaComida = d.entradaComida;
        g.salidaComida = d.salidaComida;
        g.toleranciaEntrada = d.toleranciaEntrada;
        g.toleranciaSalida = d.toleranciaSalida;
        g.toleranciaEntradaComida = d.toleranciaEntradaComida;
        g.toleranciaSalidaComida = d.toleranciaSalidaComida;
        // Durations are stored as totals: 11 h 30 min becomes 690.
        g.minutosPorTrabajar = d.minutosPorTrabajar();
        g.minutosParaComida = d.minutosParaComida();
        r.push_back(g);
    }
    return r;
}

std::optional<ModeloDeCalendario> leeCalendario(Transaccion& tr, int clave)
{
    Consulta q(tr, QStringLiteral("Select * From CalendarioDetalle Where ClaveCalendario=:ClaveCalendario "
                                  "Order By DifDias "));
    q.param(QStringLiteral("ClaveCalendario"), clave);
    std::vector<DetalleDeCalendario> guardados;
    for (const Fila& f : q.filas()) {
        DetalleDeCalendario g;
        g.difDias = f["DifDias"].toInt();
        g.numDia = f["NumDia"].toInt();
        g.numDiaComida = f["NumDiaComida"].toInt();
        g.tipo = f["Tipo"].toInt();
        g.semana = f["Semana"].toInt();
        g.entrada = f["Entrada"].toTime();
        g.salida = f["Salida"].toTime();
        g.entradaComida = f["EntradaComida"].toTime();
        g.salidaComida = f["SalidaComida"].toTime();
        g.toleranciaEntrada = f["EntradaTolerancia"].toInt();
        g.toleranciaSalida = f["SalidaTolerancia"].toInt();
        g.toleranciaEntradaComida = f["EntradaComidaTolerancia"].toInt();
        g.toleranciaSalidaComida = f["SalidaComidaTolerancia"].toInt();
        g.minutosPorTrabajar = f["MinutosPorTrabajar"].toInt();
        g.minutosParaComida = f["MinutosParaComida"].toInt();
        guardados.push_back(g);
    }
    // A calendar with no detail rows gives no model, not an empty one.
    if (guardados.empty())
        return std::nullopt;
    // Built with the default general values, which cargaDetalle then replaces with the first
    // day's.
    ModeloDeCalendario m;
    m.cargaDetalle(guardados);
    return m;
}

void escribeDetalle(Transaccion& tr, int clave, const ModeloDeCalendario& modelo)
{
    // Every existing row of the calendar is deleted first, so days removed from the grid do not
    // stay stored; this only takes effect with the caller's transaction.
    Consulta(tr, QStringLiteral("Delete From CalendarioDetalle Where ClaveCalendario=:ClaveCalendario"))
        .param(QStringLiteral("ClaveCalendario"), clave)
        .ejecuta();
    Consulta q(tr, QStringLiteral(
                       "Insert Into CalendarioDetalle (ClaveCalendario, DifDias, NumDia, NumDiaComida, Tipo, Semana, "
                       "Fecha, Entrada, Salida, EntradaComida, SalidaComida, EntradaTolerancia, SalidaTolerancia, "
                       "EntradaComidaTolerancia, SalidaComidaTolerancia, MinutosPorTrabajar, MinutosParaComida) "
                       "Values (:Clave, :DifDias, :NumDia, :NumDiaComida, :Tipo, :Semana, Current_Timestamp, "
                       ":Entrada, :Salida, :EntradaComida, :SalidaComida, :TE, :TS, :TEC, :TSC, :Trabajo, :Comida)"));
    // One insert statement is prepared and every parameter is bound again for each day; Fecha is
    // set by the database's current timestamp.
    for (const DetalleDeCalendario& g : modelo.detalle())
        q.param(QStringLiteral("Clave"), clave)
            .param(QStringLiteral("DifDias"), g.difDias)
            .param(QStringLiteral("NumDia"), g.numDia)
            .param(QStringLiteral("NumDiaComida"), g.numDiaComida)
            .param(QStringLiteral("Tipo"), g.tipo)
            .param(QStringLiteral("Semana"), g.semana)
            .param(QStringLiteral("Entrada"), g.entrada)
            .param(QStringLiteral("Salida"), g.salida)
            .param(QStringLiteral("EntradaComida"), g.entradaComida)
            .param(QStringLiteral("SalidaComida"), g.salidaComida)
            .param(QStringLiteral("TE"), g.toleranciaEntrada)
            .param(QStringLiteral("TS"), g.toleranciaSalida)
            .param(QStringLiteral("TEC"), g.toleranciaEntradaComida)
            .param(QStringLiteral("TSC"), g.toleranciaSalidaComida)
            .param(QStringLiteral("Trabajo"), g.minutosPorTrabajar)
            .param(QStringLiteral("Comida"), g.minutosParaComida)
            .ejecuta();
}
