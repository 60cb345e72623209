/*
 * Makes up punches from a schedule and registers them. `horarioDelDia` places a day's scheduled
 * instants on dates. `checadasDelDia` shifts them by a `Desvio` into entry, optional lunch and
 * exit punches. `dispersion` gives repeatable variation to choose those shifts. `registraChecadas`
 * sends each punch through P_REGISTRA_ASISTENCIA, either one committed transaction per punch or
 * one per run of an employee's punches.
 */
#include "schema/PatronDeChecadas.h"

#include "db/Consulta.h"

#include <memory>
#include <optional>

namespace {

// The same instant is bound to all three :Hora positions, and the last argument is always 0.
const QString kRegistra = QStringLiteral(
    "Select MENSAJE From P_REGISTRA_ASISTENCIA(:Empleado, :Hora, :Hora, :Hora, :Origen, :Estacion, 0)");

} // namespace

HorarioDelDia horarioDelDia(const QDate& dia, const QTime& entrada, int minutos, const QTime& inicioComida,
                            int minutosComida)
{
    HorarioDelDia h;
    // Seconds are dropped. Entry 22:00 with 480 minutes puts the exit at 06:00 of the next date.
    h.entrada = instante(dia, QTime(entrada.hour(), entrada.minute()));
    h.salida = h.entrada.addSecs(minutos * 60);
    // Lunch at 02:00 with entry 22:00 goes to the next date, while lunch equal to or after the
    // entry stays on `dia`.
    const QDate diaComida = inicioComida < entrada ? dia.addDays(1) : dia;
    h.inicioComida = instante(diaComida, QTime(inicioComida.hour(), inicioComida.minute()));
    h.finComida = h.inicioComida.addSecs(minutosComida * 60);
    return h;
}

std::vector<ChecadaPlaneada> checadasDelDia(int empleado, const HorarioDelDia& h, const Desvio& d, bool conComida)
{
    std::vector<ChecadaPlaneada> r;
    r.push_back({empleado, h.entrada.addSecs(d.entrada), Momento::Entrada});
    if (conComida) {
        r.push_back({empleado, h.inicioComida.addSecs(d.inicioComida), Momento::InicioComida});
        r.push_back({empleado, h.finComida.addSecs(d.finComida), Momento::FinComida});
    }
    r.push_back({empleado, h.salida.addSecs(d.salida), Momento::Salida});
    return r;
}

int dispersion(int a, int b, int sal, int n)
{
    // A few rounds of multiply and xor-shift: neighbouring inputs land far apart.
    quint32 x = static_cast<quint32>(a) * 0x9E3779B1u;
    x ^= (static_cast<quint32>(b) + 0x7F4A7C15u) * 0x85EBCA6Bu;
    x ^= (static_cast<quint32>(sal) + 0x165667B1u) * 0xC2B2AE35u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    // A value of n at or below 0 is treated as 1, so the result is then always 0.
    return static_cast<int>(x % static_cast<quint32>(n > 0 ? n : 1));
}

std::vector<int> registraChecadas(const Conexion& cx, const std::vector<ChecadaPlaneada>& checadas, TransaccionPor modo,
                                  int origen, int estacion)
{
    std::vector<int> mensajes;
    mensajes.reserve(checadas.size());
    // Each punch gets a new transaction and a new prepared statement, committed at once, so a
    // later failure keeps the earlier punches.
    if (modo == TransaccionPor::Checada) {
        // Prepared inside each transaction, as a window calling once per punch does.
        for (const ChecadaPlaneada& c : checadas) {
            Transaccion tr(cx);
            Consulta q(tr, kRegistra);
            const std::optional<Fila> f = q.param(QStringLiteral("Empleado"), c.empleado)
                                              .param(QStringLiteral("Hora"), c.hora)
                                              .param(QStringLiteral("Origen"), origen)
                                              .param(QStringLiteral("Estacion"), estacion)
                                              .primera();
            tr.commit();
            // When the procedure returns no row, the message recorded is 0.
            mensajes.push_back(f ? (*f)[0].toInt() : 0);
        }
        return mensajes;
    }

    // One statement, prepared once and handed from one employee's transaction to the next.
    std::unique_ptr<Transaccion> tr;
    std::unique_ptr<Consulta> q;
    int empleado = 0;
    for (const ChecadaPlaneada& c : checadas) {
        // A new transaction starts whenever the employee differs from the previous punch, so an
        // employee's punches split into several transactions unless they are adjacent. The
        // previous transaction is committed before the next begins.
        if (!tr || c.empleado != empleado) {
            if (tr)
                tr->commit();
            auto nueva = std::make_unique<Transaccion>(cx);
            if (q)
                q->usaTransaccion(*nueva);
            else
                q = std::make_unique<Consulta>(*nueva, kRegistra);
            // The committed transaction is released only after the statement has moved to the new
            // one.
            tr = std::move(nueva);
            empleado = c.empleado;
        }
        const std::optional<Fila> f = q->param(QStringLiteral("Empleado"), c.empleado)
                                          .param(QStringLiteral("Hora"), c.hora)
                                          .param(QStringLiteral("Origen"), origen)
                                          .param(QStringLiteral("Estacion"), estacion)
                                          .primera();
        mensajes.push_back(f ? (*f)[0].toInt() : 0);
    }
    // Commits the last employee's punches. Empty input opens no transaction and returns an empty
    // list.
    if (tr)
        tr->commit();
    return mensajes;
}
