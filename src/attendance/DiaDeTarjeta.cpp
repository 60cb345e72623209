/*
 * Backs the attendance card. It finds an employee by key, RFC, CURP or reference, reads his
 * punches and his day's row, and lets the card assign or remove punches in four slots before
 * totals are recomputed and saved. DiaDeTarjeta holds the schedule instants E, LS, LE and X, the
 * punches PE, PLS, PLE and PX, and their flags. ActAsistencia fills them; Asigna, Quita, PonStatus
 * and CambiaHorario change them. ActTiempos recomputes the totals, and GuardaDia writes the row,
 * applies or removes the incident and runs the database recompute. The history and print functions
 * read the year's rows.
 */
#include "attendance/DiaDeTarjeta.h"

#include "ui/ContextoDeVentana.h"
#include "attendance/RegistroDeChecadas.h"
#include "reports/DatosDeAsistencia.h"
#include "reports/Reportes.h"

#include <QLocale>
#include <algorithm>
#include <map>

namespace {

const char* const kDiasLargos[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
const char* const kMesesCortos[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

// Null database instants become instanteVacio, the same empty value that Quita and ActAsistencia
// give an unset slot.
QDateTime instanteDe(const Valor& v)
{
    return v.isNull() ? instanteVacio() : v.toDateTime();
}

// A status column counts as set only when it reads S after trimming; any other text, and null,
// reads as not set.
bool esS(const Valor& v)
{
    return v.toString().trimmed() == u"S";
}

QString ss(bool s)
{
    return s ? QStringLiteral("S") : QStringLiteral("N");
}

// Drops seconds and milliseconds, so the card's minute differences ignore them.
QDateTime alMinuto(const QDateTime& t)
{
    QDateTime r = t;
    r.setTime(QTime(t.time().hour(), t.time().minute()));
    return r;
}

} // namespace

const QStringList& TiposDeDiaDeTarjeta()
{
    // Indexes are the day types stored in TipoDia. The labels at 3 and 4 are the types that
    // CalculaVacacionesYFestivos counts.
    static const QStringList l = {QStringLiteral("No definido"), QStringLiteral("Labor"), QStringLiteral("Descanso"),
                                  QStringLiteral("Vacaciones"), QStringLiteral("Festivo")};
    return l;
}

const QStringList& StatusDeTarjeta()
{
    static const QStringList l = {QStringLiteral("Normal"), QStringLiteral("Falta")};
    return l;
}

int MinutosDeTarjeta(const QDateTime& a, const QDateTime& b)
{
    // Both instants are cut to the minute first: 08:00:59 to 08:30:01 gives 30. An end before the
    // start gives a negative count.
    return static_cast<int>(alMinuto(a).secsTo(alMinuto(b)) / 60);
}

QString FormatoDeTiempo(int minutos)
{
    // Zero and negative counts show as 00:00. Otherwise hours are unpadded and minutes use two
    // digits, so 125 gives 2:05 and 600 gives 10:00.
    if (minutos <= 0)
        return QStringLiteral("00:00");
    return QStringLiteral("%1:%2").arg(minutos / 60).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

QString FormatoDeTarjeta(const QDateTime& hora)
{
    // dayOfWeek runs from Monday = 1, matching the list that starts at lunes, so a Friday at 8:30
    // prints "viernes 08:30".
    return QString::fromUtf8(kDiasLargos[hora.date().dayOfWeek() - 1]) + u' ' + hora.toString(QStringLiteral("HH:mm"));
}

// --- Employee ------------------------------------------------------------------

namespace {

const char* columnaDeBusqueda(BusquedaDeEmpleado por)
{
    // Each enum value maps to a fixed column name; the trailing return covers values outside the
    // enum.
    switch (por) {
    case BusquedaDeEmpleado::Clave: return "ClaveEmpleado";
    case BusquedaDeEmpleado::RFC: return "RFC";
    case BusquedaDeEmpleado::CURP: return "CURP";
    case BusquedaDeEmpleado::Referencia: return "Referencia";
    }
    return "ClaveEmpleado";
}

} // namespace

std::optional<EmpleadoDeTarjeta> BuscaEmpleadoDeTarjeta(Transaccion& tr, BusquedaDeEmpleado por, const QString& valor)
{
    // The column comes from a fixed list, never from the input.
    Consulta q(tr, QStringLiteral("Select ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, RFC, CURP, Referencia, "
                                  "FotoEmpleado, ClaveDepartamento, ClaveProyecto, TiempoExtraAntes, TiempoExtraDespues, "
                                  "TiempoExtraAutomatico, TiempoExtraEnCualquierDia, DescontarComida From Empleados "
                                  "Where %1 = :Valor Order By ClaveEmpleado")
                       .arg(QString::fromLatin1(columnaDeBusqueda(por))));
    // A key that does not parse as a number returns no employee before the query runs, so "12a" is
    // treated as not found.
    if (por == BusquedaDeEmpleado::Clave) {
        bool ok = false;
        const int clave = valor.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        q.param(QStringLiteral("Valor"), clave);
    } else {
        q.param(QStringLiteral("Valor"), valor.trimmed());
    }
    // Only the first row is used. With Order By ClaveEmpleado, an RFC, CURP or reference shared by
    // several employees yields the lowest key.
    const auto f = q.primera();
    if (!f)
        return std::nullopt;
    EmpleadoDeTarjeta e;
    e.clave = (*f)["ClaveEmpleado"].toInt();
    // The three name parts are trimmed and joined by single spaces, so an empty maternal surname
    // leaves a trailing space.
    e.nombre = (*f)["Nombre"].toString().trimmed() + u' ' + (*f)["ApellidoPaterno"].toString().trimmed() + u' '
               + (*f)["ApellidoMaterno"].toString().trimmed();
    e.rfc = (*f)["RFC"].toString().trimmed();
    e.curp = (*f)["CURP"].toString().trimmed();
    e.referencia = (*f)["Referencia"].toString().trimmed();
    e.foto = (*f)["FotoEmpleado"].toByteArray();
    e.departamento = (*f)["ClaveDepartamento"].toInt();
    e.proyecto = (*f)["ClaveProyecto"].toInt();
    e.tiempoExtraAntes = (*f)["TiempoExtraAntes"].toInt();
    e.tiempoExtraDespues = (*f)["TiempoExtraDespues"].toInt();
    e.tiempoExtraAutomatico = (*f)["TiempoExtraAutomatico"].toInt();
    e.tiempoExtraEnCualquierDia = (*f)["TiempoExtraEnCualquierDia"].toInt();
    e.descontarComida = (*f)["DescontarComida"].toInt();
    return e;
}

QString MensajeDeNoEncontrado(BusquedaDeEmpleado por, const QString& valor)
{
    switch (por) {
    case BusquedaDeEmpleado::Clave:
        return QStringLiteral("La clave de Empleado ") + valor + QStringLiteral(" no ha sido registrada");
    case BusquedaDeEmpleado::RFC: return QStringLiteral("El RFC ") + valor + QStringLiteral(" no ha sido registrado");
    case BusquedaDeEmpleado::CURP: return QStringLiteral("El CURP ") + valor + QStringLiteral(" no ha sido registrado");
    case BusquedaDeEmpleado::Referencia:
        return QStringLiteral("La Referencia ") + valor + QStringLiteral(" no ha sido registrada");
    }
    return {};
}

QStringList ValoresDeBusqueda(Transaccion& tr, const Sesion& sesion, BusquedaDeEmpleado por)
{
    const QString columna = QString::fromLatin1(columnaDeBusqueda(por));
    // The column comes from the same fixed list. Null and empty values are left out, and Order By
    // 1 sorts by the value itself.
    QString sql = QStringLiteral("Select %1 From Empleados Where Coalesce(%1, '') <> ''").arg(columna);
    if (sesion.DepartamentoUsuario != 0)
        sql += QStringLiteral(" And ClaveDepartamento = :Departamento");
    if (sesion.ProyectoUsuario != 0)
        sql += QStringLiteral(" And ClaveProyecto = :Proyecto");
    sql += QStringLiteral(" Order By 1");
    Consulta q(tr, sql);
    // Parameters are bound under the same conditions that appended their clauses, so each name in
    // the text gets a value.
    if (sesion.DepartamentoUsuario != 0)
        q.param(QStringLiteral("Departamento"), sesion.DepartamentoUsuario);
    if (sesion.ProyectoUsuario != 0)
        q.param(QStringLiteral("Proyecto"), sesion.ProyectoUsuario);
    QStringList r;
    for (const Fila& f : q.filas())
        r << f[0].toString().trimmed();
    return r;
}

// --- Punches -------------------------------------------------------------------

QString MarcaDeChecada(int tipo)
{
    // Unknown types give an empty mark rather than a letter.
    switch (tipo) {
    case 0: return QStringLiteral("X");
    case 1: return QStringLiteral("E");
    case 2: return QStringLiteral("EC");
    case 3: return QStringLiteral("S");
    case 4: return QStringLiteral("SC");
    default: return {};
    }
}

QString OrigenDeChecada(int origen)
{
    // Codes outside 0 to 2 show as No definido.
    switch (origen) {
    case 0: return QStringLiteral("Reloj");
    case 1: return QStringLiteral("Manual");
    case 2: return QStringLiteral("Por Archivo");
    default: return QStringLiteral("No definido");
    }
}

std::vector<ChecadaDeTarjeta> TraeChecadas(Transaccion& tr, int empleado, const QDate& fecha)
{
    Consulta q(tr, QStringLiteral("Select NumChecada, Fecha, TipoChecada, Origen From Checadas "
                                  "Where ClaveEmpleado = :Empleado And Fecha >= :Desde And Fecha < :Hasta "
                                  "Order By Fecha, NumChecada"));
    // The window runs from the start of the date to the start of two days later, so the following
    // day's punches are listed too, ordered by time and then by number.
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Desde"), instante(fecha))
        .param(QStringLiteral("Hasta"), instante(fecha.addDays(2)));
    std::vector<ChecadaDeTarjeta> r;
    for (const Fila& f : q.filas())
        r.push_back({f[0].toInt(), f[1].toDateTime(), f[2].toInt(), f[3].toInt()});
    return r;
}

void UpdateChecada(const Conexion& cx, int numChecada, int tipo)
{
    // Runs in its own transaction and commits only after the update has executed.
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral("Update Checadas Set TipoChecada = :Tipo Where NumChecada = :Num"));
    q.param(QStringLiteral("Tipo"), tipo).param(QStringLiteral("Num"), numChecada);
    q.ejecuta();
    tr.commit();
}

// --- The day -------------------------------------------------------------------

std::vector<Fila> DiaDeTarjeta::TraeAsistencia(Transaccion& tr, int empleado, const QDate& fecha)
{
    // Only rows whose Entrada falls on the date are read, earliest first and then by row number.
    Consulta q(tr, QStringLiteral("Select * From V_GENERAL_DE_ASISTENCIA Where ClaveEmpleado = :Empleado "
                                  "And Entrada >= :Dia And Entrada < :Siguiente Order By Entrada, NumAsistencia"));
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Dia"), instante(fecha))
        .param(QStringLiteral("Siguiente"), instante(fecha.addDays(1)));
    return q.filas();
}

void DiaDeTarjeta::ActAsistencia(const Fila& f, const Fila& primera, const EmpleadoDeTarjeta& emp, const QDate& dia)
{
    // f supplies the schedule, slots and tolerances, while primera supplies the loaded incident,
    // its minutes, folio and observations.
    fecha = dia;
    empleado = f["ClaveEmpleado"].toInt();
    numAsistencia = f["NumAsistencia"].toInt();
    horarioAbierto = f["HorarioAbierto"].toString().trimmed() == u"Si";
    controlDeAsistencia = f["ControlDeAsistencia"].toInt();
    entradaTolerancia = f["EntradaTolerancia"].toInt();
    salidaTolerancia = f["SalidaTolerancia"].toInt();
    entradaComidaTolerancia = f["EntradaComidaTolerancia"].toInt();
    salidaComidaTolerancia = f["SalidaComidaTolerancia"].toInt();
    limiteParaChecar = f["LimiteParaChecar"].toInt();
    horarioGeneralComida = f["HorarioGeneralComida"].toInt();

    // incidenciaCargada keeps the incident as read, so GuardaDia can tell an incident removed on
    // the card from one never set.
    incidenciaCargada = primera["ClaveIncidencia"].toInt();
    minutosEntrarTarde = primera["MinutosEntrarTarde"].toInt();
    minutosSalirTemprano = primera["MinutosSalirTemprano"].toInt();
    folio = primera["Folio"].toString().trimmed();
    observaciones = primera["Observaciones"].toString();

    tipoDia = f["TipoDia"].toInt();
    E = instanteDe(f["Entrada"]);
    X = instanteDe(f["Salida"]);
    // Lunch schedule instants are kept only when the schedule allows more than one lunch minute;
    // otherwise they stay empty.
    const bool conComida = f["MinutosParaComida"].toInt() > 1;
    LS = conComida ? instanteDe(f["EntradaComida"]) : instanteVacio();
    LE = conComida ? instanteDe(f["SalidaComida"]) : instanteVacio();
    sE = esS(f["StatusEntrada"]);
    sLS = esS(f["StatusEntradaComida"]);
    sLE = esS(f["StatusSalidaComida"]);
    sX = esS(f["StatusSalida"]);
    // A punch instant is read only when its status flag is S, so a registro value behind any other
    // flag is ignored.
    PE = sE ? instanteDe(f["RegistroEntrada"]) : instanteVacio();
    PLS = sLS ? instanteDe(f["RegistroEntradaComida"]) : instanteVacio();
    PLE = sLE ? instanteDe(f["RegistroSalidaComida"]) : instanteVacio();
    PX = sX ? instanteDe(f["RegistroSalida"]) : instanteVacio();
    // A labour day with no exit punch starts as Falta; every other case starts as Normal.
    status = (tipoDia == kTipoDiaLabor && !sX) ? kStatusFalta : kStatusNormal;
    incidencia = f["ClaveIncidencia"].toInt();
    descripcionIncidencia = f["DescripcionIncidencia"].toString().trimmed();
    // The authorised overtime is stored in minutes and split for the card: 135 becomes 2 hours and
    // 15 minutes.
    const int aut = f["TiempoExtraAutorizado"].toInt();
    horasAutorizadas = aut / 60;
    minutosAutorizados = aut % 60;
    descontarComida = emp.descontarComida != 0;
    // MPT and MPC are derived from the schedule instants just read: E to X and LS to LE.
    MPT = MinutosDeTarjeta(E, X);
    MPC = MinutosDeTarjeta(LS, LE);
}

bool DiaDeTarjeta::punchada(Ranura r) const
{
    switch (r) {
    case Ranura::Entrada: return sE;
    case Ranura::EntradaComida: return sLS;
    case Ranura::SalidaComida: return sLE;
    case Ranura::Salida: return sX;
    }
    return false;
}

QDateTime DiaDeTarjeta::checada(Ranura r) const
{
    switch (r) {
    case Ranura::Entrada: return PE;
    case Ranura::EntradaComida: return PLS;
    case Ranura::SalidaComida: return PLE;
    case Ranura::Salida: return PX;
    }
    return {};
}

QString DiaDeTarjeta::ValidaAsignacion(Ranura r, const QDateTime& p) const
{
    switch (r) {
    case Ranura::Entrada:
        // An entry must come before an exit that is already punched, and it must fall on the
        // schedule's day of the month.
        if (sX && !(p < PX))
            return QStringLiteral("La hora de entrada no es válida");
        if (p.date().day() != E.date().day())
            return QStringLiteral("La entrada no es del día");
        return {};
    case Ranura::EntradaComida:
        if (!sE)
            return QStringLiteral("Su seleccione primero la entrada");
        // The lunch start must come after the entry. When the lunch end is punched, the lunch
        // start must not come after it.
        if (!(p > PE) || (sLE && p > PLE))
            return QStringLiteral("Su selección no es válida");
        return {};
    case Ranura::SalidaComida:
        if (!sLS)
            return QStringLiteral("Su seleccione primero la entrada a comer");
        if (!(p > PLS))
            return QStringLiteral("Su selección no es válida");
        return {};
    case Ranura::Salida:
        if (!sE)
            return QStringLiteral("Seleccione primero la hora de entrada");
        if (!(p > PE))
            return QStringLiteral("La hora de salida no es válida");
        return {};
    }
    return {};
}

QString DiaDeTarjeta::Asigna(Ranura r, const QDateTime& p)
{
    const QString error = ValidaAsignacion(r, p);
    if (!error.isEmpty())
        return error;
    // An open schedule, or any nonzero controlDeAsistencia, lets the punches move the scheduled
    // entry and exit.
    const bool abierto = horarioAbierto || controlDeAsistencia != 0;
    switch (r) {
    case Ranura::Entrada:
        // The punch is stored and flagged. In a closed schedule E keeps the scheduled entry, so
        // lateness is still measured against it.
        PE = p;
        sE = true;
        if (abierto)
            E = p;
        break;
    case Ranura::EntradaComida:
        PLS = p;
        sLS = true;
        break;
    case Ranura::SalidaComida:
        PLE = p;
        sLE = true;
        break;
    case Ranura::Salida:
        // Worked: with X at 18:00 and salidaTolerancia 10 the bound is 17:50. In a closed schedule
        // an exit at 17:45 becomes the new X, while one at 17:55 leaves X at 18:00.
        PX = p;
        sX = true;
        // An early exit shortens the day's schedule.
        if (abierto || p < X.addSecs(-60LL * salidaTolerancia))
            X = p;
        break;
    }
    return {};
}

void DiaDeTarjeta::Quita(Ranura r)
{
    switch (r) {
    // Only the punch and its flag are cleared; schedule instants that Asigna moved keep their new
    // values.
    case Ranura::Entrada: sE = false; PE = instanteVacio(); break;
    case Ranura::EntradaComida: sLS = false; PLS = instanteVacio(); break;
    case Ranura::SalidaComida: sLE = false; PLE = instanteVacio(); break;
    case Ranura::Salida: sX = false; PX = instanteVacio(); break;
    }
}

void DiaDeTarjeta::PonStatus(int s)
{
    status = s;
    // Falta clears all four slots; any other status leaves the punches untouched.
    if (s == kStatusFalta)
        for (Ranura r : {Ranura::Entrada, Ranura::EntradaComida, Ranura::SalidaComida, Ranura::Salida})
            Quita(r);
}

void DiaDeTarjeta::CambiaHorario(const QDateTime& e, const QDateTime& x, const QDateTime& ls, const QDateTime& le,
                                 int mpt, int mpc)
{
    // The instants and minute counts are taken as given, with no check that they agree; Prepara
    // later recomputes MPT and MPC from the instants.
    E = e;
    X = x;
    LS = ls;
    LE = le;
    MPT = mpt;
    MPC = mpc;
}

int DiaDeTarjeta::MinutosTrabajadosDelMotor(const Conexion& cx) const
{
    // Without a row, or without both entry and exit punches, the engine is not called and the
    // result is 0.
    if (numAsistencia == 0 || !sE || !sX)
        return 0;
    // The engine reads the row: the card's values go in, the answer comes
    // back, and nothing stays.
    Transaccion tr(cx);
    Consulta u(tr, QStringLiteral("Update Asistencia Set Entrada = :E, Salida = :X, RegistroEntrada = :PE, "
                                  "RegistroSalida = :PX, StatusEntrada = :SE, StatusSalida = :SX, TipoDia = :TipoDia, "
                                  "MinutosPorTrabajar = :MPT Where NumAsistencia = :Num"));
    u.param(QStringLiteral("E"), E)
        .param(QStringLiteral("X"), X)
        .param(QStringLiteral("PE"), PE)
        .param(QStringLiteral("PX"), PX)
        .param(QStringLiteral("SE"), ss(sE))
        .param(QStringLiteral("SX"), ss(sX))
        .param(QStringLiteral("TipoDia"), tipoDia)
        .param(QStringLiteral("MPT"), MPT)
        .param(QStringLiteral("Num"), numAsistencia);
    u.ejecuta();
    Consulta q(tr, QStringLiteral("Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:Num)"));
    q.param(QStringLiteral("Num"), numAsistencia);
    const auto f = q.primera();
    // A procedure that returns no row counts as 0 minutes.
    const int w = f ? (*f)[0].toInt() : 0;
    // The rollback undoes the Update, so the stored row keeps its values while the card gets the
    // engine's minutes.
    tr.rollback();
    return w;
}

void DiaDeTarjeta::Prepara()
{
    // MPT and MPC are taken from the schedule before the snap below, so on a non-labour day the
    // minutes to work stay the scheduled ones.
    MPT = MinutosDeTarjeta(E, X);
    MPC = MinutosDeTarjeta(LS, LE);
    // On any day type other than labour, the punched entry and exit replace the scheduled ones, so
    // the engine sees the real span.
    if (tipoDia != kTipoDiaLabor) {
        if (sE)
            E = PE;
        if (sX)
            X = PX;
    }
}

void DiaDeTarjeta::ActTiempos(const Conexion& cx, const EmpleadoDeTarjeta& emp)
{
    // Prepara must run first, because it sets the E and X that MinutosTrabajadosDelMotor writes
    // for the engine.
    Prepara();
    Calcula(emp, MinutosTrabajadosDelMotor(cx));
}

void DiaDeTarjeta::Calcula(const EmpleadoDeTarjeta& emp, int w)
{
    autorizado = horasAutorizadas * 60 + minutosAutorizados;
    retardo = W = comida = tiempoExtra = laborado = 0;
    // Lunch counts the punched minutes when both lunch slots are set. Otherwise it is MPC when
    // descontarSinRegistro is set, and 0 when it is not.
    if (sLS && sLE)
        comida = MinutosDeTarjeta(PLS, PLE);
    else
        comida = descontarSinRegistro ? MPC : 0;
    const bool completo = sE && sX;
    // An incomplete day keeps lateness, extra time and worked minutes at 0 and resets the status
    // from the day type.
    if (!completo) {
        status = tipoDia == kTipoDiaLabor ? kStatusFalta : kStatusNormal;
        W = 0;
    } else {
        // Worked: MPT 540, E 08:00, PE 08:10 and engine W 560 give retardo 10, tiempoExtra 20 and
        // laborado 530. An entry before E makes retardo negative and laborado larger.
        retardo = MinutosDeTarjeta(E, PE);
        W = w;
        tiempoExtra = W - MPT;
        laborado = MPT - retardo;
    }
    // Lunch comes off laborado in both branches whenever the employee's descontarComida is set.
    if (descontarComida)
        laborado -= comida;
    // On any day type other than labour, an employee with tiempoExtraEnCualquierDia 1 gets the
    // whole punched span as both worked and extra time. If that day is incomplete, worked time,
    // extra time and the authorisation are set to 0.
    if (tipoDia != kTipoDiaLabor && emp.tiempoExtraEnCualquierDia == 1) {
        if (!completo) {
            laborado = tiempoExtra = autorizado = 0;
        } else {
            laborado = tiempoExtra = MinutosDeTarjeta(PE, PX);
        }
    }
}

// --- Save ----------------------------------------------------------------------

GuardadoDeTarjeta GuardaDia(ContextoDeVentana& ctx, DiaDeTarjeta& d, const EmpleadoDeTarjeta& emp,
                            const std::function<void(const QString&)>& muestra)
{
    // Errors are collected in r.errores and also passed to muestra when one is given. Only a
    // failure of the first update stops the save.
    GuardadoDeTarjeta r;
    auto error = [&](const QString& texto) {
        r.errores << texto;
        if (muestra)
            muestra(texto);
    };
    // The log call comes before the updates, so it runs even when the save fails.
    ctx.RegistraBitacora(QStringLiteral("Tarjeta de Asistencia. Modificó: ") + QString::number(emp.clave));
    const Conexion& cx = ctx.conexion();
    try {
        // The full row and the day's comment are committed together in one transaction.
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral(
                           "Update Asistencia Set StatusAsistencia = :Status, TipoDia = :TipoDia, Entrada = :E, "
                           "EntradaComida = :LS, Salida = :X, SalidaComida = :LE, RetardoEntrada = :Retardo, "
                           "RegistroEntrada = :PE, RegistroEntradaComida = :PLS, RegistroSalidaComida = :PLE, "
                           "RegistroSalida = :PX, StatusEntrada = :SE, StatusEntradaComida = :SLS, "
                           "StatusSalidaComida = :SLE, StatusSalida = :SX, MinutosPorTrabajar = :MPT, "
                           "MinutosParaComida = :MPC, MinutosTrabajados = :W, MinutosDeComida = :Comida, "
                           "TiempoExtra = :Extra, TiempoExtraAutorizado = :Autorizado Where NumAsistencia = :Num"));
        q.param(QStringLiteral("Status"), d.status)
            .param(QStringLiteral("TipoDia"), d.tipoDia)
            .param(QStringLiteral("E"), d.E)
            .param(QStringLiteral("LS"), d.LS)
            .param(QStringLiteral("X"), d.X)
            .param(QStringLiteral("LE"), d.LE)
            // Lateness only of a punched entry: the empty instant is no time.
            .param(QStringLiteral("Retardo"), d.sE ? MinutosDeTarjeta(d.E, d.PE) : 0)
            .param(QStringLiteral("PE"), d.PE)
            .param(QStringLiteral("PLS"), d.PLS)
            .param(QStringLiteral("PLE"), d.PLE)
            .param(QStringLiteral("PX"), d.PX)
            .param(QStringLiteral("SE"), ss(d.sE))
            .param(QStringLiteral("SLS"), ss(d.sLS))
            .param(QStringLiteral("SLE"), ss(d.sLE))
            .param(QStringLiteral("SX"), ss(d.sX))
            .param(QStringLiteral("MPT"), d.MPT)
            .param(QStringLiteral("MPC"), d.MPC)
            .param(QStringLiteral("W"), d.W)
            .param(QStringLiteral("Comida"), d.comida)
            .param(QStringLiteral("Extra"), d.tiempoExtra)
            .param(QStringLiteral("Autorizado"), d.autorizado)
            .param(QStringLiteral("Num"), d.numAsistencia);
        q.ejecuta();
        EscribeComentario(tr, emp.clave, d.fecha, d.comentario, ctx.sesion().UsuarioActual);
        tr.commit();
    } catch (const ErrorBD& e) {
        error(kErrorAlActualizarTarjeta + e.mensaje());
        return r;
    }
    // guardado is true once the row is written, even if the incident or recompute steps below
    // fail.
    r.guardado = true;

    const QDateTime fechaDelDia = instante(d.fecha);
    try {
        // An incident removed on the card (loaded nonzero, now 0) is suppressed using the loaded
        // folio and observations. A nonzero incident is applied only after
        // ctx.ChecaReglasIncidencia accepts it.
        if (d.incidencia == 0 && d.incidenciaCargada != 0) {
            Transaccion tr(cx);
            Consulta q(tr, QStringLiteral("Select MENSAJE From P_SUPRIME_INCIDENCIAS(:Empleado, :Fecha, :Incidencia, "
                                          ":Folio, :Observaciones)"));
            q.param(QStringLiteral("Empleado"), emp.clave)
                .param(QStringLiteral("Fecha"), fechaDelDia)
                .param(QStringLiteral("Incidencia"), d.incidenciaCargada)
                .param(QStringLiteral("Folio"), d.folio)
                .param(QStringLiteral("Observaciones"), d.observaciones);
            q.primera();
            tr.commit();
        } else if (d.incidencia != 0) {
            if (!ctx.ChecaReglasIncidencia(d.incidencia, emp.clave, d.fecha)) {
                // A rejected incident is cleared on the card and flagged, and the save goes on.
                d.incidencia = 0;
                r.incidenciaRechazada = true;
            } else {
                Transaccion tr(cx);
                Consulta q(tr, QStringLiteral("Select MENSAJE, DIASGENERADOS From P_APLICA_INCIDENCIAS(:Empleado, "
                                              ":Fecha, :Incidencia, :Tarde, :Temprano, :Folio, :Observaciones, 1)"));
                q.param(QStringLiteral("Empleado"), emp.clave)
                    .param(QStringLiteral("Fecha"), fechaDelDia)
                    .param(QStringLiteral("Incidencia"), d.incidencia)
                    .param(QStringLiteral("Tarde"), d.minutosEntrarTarde)
                    .param(QStringLiteral("Temprano"), d.minutosSalirTemprano)
                    .param(QStringLiteral("Folio"), d.folio)
                    .param(QStringLiteral("Observaciones"), d.observaciones);
                q.primera();
                tr.commit();
            }
        }
    } catch (const ErrorBD& e) {
        error(kErrorAlActualizarTarjeta + e.mensaje());
    }

    try {
        Transaccion tr(cx);
        // The engine recomputes the stored row from what was written above; its result is
        // committed but not read.
        Consulta q(tr, QStringLiteral("Select MINUTOSTRABAJADOS From P_CALCULA_DIA(:Num)"));
        q.param(QStringLiteral("Num"), d.numAsistencia);
        q.primera();
        tr.commit();
    } catch (const ErrorBD& e) {
        error(QStringLiteral("Error: \r\r") + e.mensaje());
    }
    try {
        // A hand authorisation survives the engine's recompute.
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Update Asistencia Set TiempoExtraAutorizado = :Autorizado "
                                      "Where NumAsistencia = :Num"));
        q.param(QStringLiteral("Autorizado"), d.autorizado).param(QStringLiteral("Num"), d.numAsistencia);
        q.ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        error(kErrorAlActualizarTarjeta + e.mensaje());
    }
    // mensajeFinal is set whenever the row was written, even when errors were collected after
    // that.
    r.mensajeFinal = kRegistroModificado;
    return r;
}

// --- Historial -------------------------------------------------------------------

const QStringList& EstadisticasDeHistorial()
{
    static const QStringList l = {QStringLiteral("Faltas o Ausentismo"), QStringLiteral("Número de Retardos"),
                                  QStringLiteral("Horas de labor"), QStringLiteral("Tiempo acumulado en Retados"),
                                  QStringLiteral("Tiempo Extra")};
    return l;
}

QStringList InitPeriodos(PeriodoDeHistorial p)
{
    QStringList r;
    // Months give 12 labels, fortnights give 24 (a first and second half per month) and weeks give
    // 54, numbered from 1.
    switch (p) {
    case PeriodoDeHistorial::Mes:
        for (const char* m : kMesesCortos)
            r << QString::fromLatin1(m);
        break;
    case PeriodoDeHistorial::Quincena:
        for (const char* m : kMesesCortos)
            r << QStringLiteral("1a de ") + QString::fromLatin1(m) << QStringLiteral("2a de ") + QString::fromLatin1(m);
        break;
    case PeriodoDeHistorial::Semana:
        for (int i = 1; i <= 54; ++i)
            r << QString::number(i);
        break;
    }
    return r;
}

int NumeroDeQuincena(const QDate& d)
{
    // Worked: 15 March gives (3 - 1) * 2 + 1 = 5 and 16 March gives 6, so the second half of
    // December is 24.
    return (d.month() - 1) * 2 + (d.day() <= 15 ? 1 : 2);
}

namespace {

// The 1-based period of a date; `semana` is the database's week number.
int periodoDe(PeriodoDeHistorial p, const QDate& d, int semana)
{
    switch (p) {
    case PeriodoDeHistorial::Mes: return d.month();
    case PeriodoDeHistorial::Quincena: return NumeroDeQuincena(d);
    case PeriodoDeHistorial::Semana: return semana;
    }
    return 1;
}

} // namespace

Historial CalculaHistorial(Transaccion& tr, int empleado, int anio, EstadisticaDeHistorial e, PeriodoDeHistorial p,
                           const QDate& hoy)
{
    Historial h;
    // Absences and late arrivals are counts; the other statistics are minutes.
    h.enMinutos = e != EstadisticaDeHistorial::Faltas && e != EstadisticaDeHistorial::Retardos;
    const QStringList etiquetas = InitPeriodos(p);
    h.renglones.resize(static_cast<size_t>(etiquetas.size()));
    for (int i = 0; i < etiquetas.size(); ++i)
        h.renglones[static_cast<size_t>(i)].periodo = etiquetas[i];
    auto suma = [&](int periodo, double valor, double justificadas) {
        // Periods outside the labels are dropped, such as a week number 0 or one above 54.
        if (periodo < 1 || periodo > static_cast<int>(h.renglones.size()))
            return;
        h.renglones[static_cast<size_t>(periodo - 1)].valor += valor;
        h.renglones[static_cast<size_t>(periodo - 1)].justificadas += justificadas;
    };
    const QDate inicio(anio, 1, 1);
    // The end is exclusive, so in the current year today's rows are left out.
    const QDate fin = std::min(QDate(anio + 1, 1, 1), hoy);

    Consulta q(tr, QStringLiteral(
                       "Select A.Entrada, Extract(Week From A.Entrada) As Semana, A.TipoDia, A.StatusEntrada, "
                       "A.StatusSalida, A.RetardoEntrada, A.EntradaTolerancia, A.MinutosTrabajados, A.MinutosDeComida, "
                       "A.TiempoExtraAutorizado, Coalesce(I.Sancion, -1) As Sancion "
                       "From Asistencia A Left Join CatalogoIncidencias I On I.ClaveIncidencia = A.ClaveIncidencia "
                       "And A.ClaveIncidencia > 0 "
                       "Where A.ClaveEmpleado = :Empleado And A.Entrada >= :Desde And A.Entrada < :Hasta"));
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Desde"), instante(inicio))
        .param(QStringLiteral("Hasta"), instante(fin));
    const bool semanal = p == PeriodoDeHistorial::Semana;
    for (const Fila& f : q.filas()) {
        const QDate d = f["Entrada"].toDateTime().date();
        const int periodo = periodoDe(p, d, f["Semana"].toInt());
        const bool labor = f["TipoDia"].toInt() == kTipoDiaLabor;
        const bool entrada = esS(f["StatusEntrada"]);
        const bool completo = entrada && esS(f["StatusSalida"]);
        // Sancion is -1 when the day has no incident, so a day counts as justified only when its
        // incident has Sancion 0.
        const int sancion = f["Sancion"].toInt();
        switch (e) {
        case EstadisticaDeHistorial::Faltas:
            // An absence is a labour day without an entry punch. Weekly views mark it justified
            // from the day's own incident.
            if (labor && !entrada)
                suma(periodo, 1, semanal && sancion == 0 ? 1 : 0);
            break;
        case EstadisticaDeHistorial::Retardos:
            // A late arrival counts only when the recorded minutes exceed that day's entry
            // tolerance: 6 against 5 counts, 5 against 5 does not.
            if (labor && entrada && f["RetardoEntrada"].toInt() > f["EntradaTolerancia"].toInt())
                suma(periodo, 1, 0);
            break;
        case EstadisticaDeHistorial::HorasDeLabor:
            if (completo)
                suma(periodo, f["MinutosTrabajados"].toInt() - f["MinutosDeComida"].toInt(), 0);
            break;
        case EstadisticaDeHistorial::TiempoEnRetardos:
            if (completo)
                suma(periodo, f["RetardoEntrada"].toInt(), 0);
            break;
        case EstadisticaDeHistorial::TiempoExtra:
            if (completo)
                suma(periodo, f["TiempoExtraAutorizado"].toInt(), 0);
            break;
        }
    }

    // Justified incidents from the incident register (weekly absences were
    // counted above from the day's own incident).
    if (e == EstadisticaDeHistorial::Faltas || e == EstadisticaDeHistorial::Retardos) {
        // Weekly late-arrival justification drops the ConGoceDeSueldo = 1 condition that the other
        // periods require.
        const QString condicion = e == EstadisticaDeHistorial::Faltas
                                      ? QStringLiteral("C.AfectarDia > 0 And C.ConGoceDeSueldo = 1 And C.Sancion = 0")
                                      : (semanal ? QStringLiteral("C.EntrarTarde > 0 And C.Sancion = 0")
                                                 : QStringLiteral("C.EntrarTarde > 0 And C.ConGoceDeSueldo = 1 "
                                                                  "And C.Sancion = 0"));
        // Weekly absences skip the register, since they were justified in the loop above.
        if (!(semanal && e == EstadisticaDeHistorial::Faltas)) {
            Consulta j(tr, QStringLiteral("Select I.FechaIncidencia, Extract(Week From I.FechaIncidencia) As Semana "
                                          "From Incidencias I Join CatalogoIncidencias C "
                                          "On C.ClaveIncidencia = I.ClaveIncidencia "
                                          "Where I.ClaveEmpleado = :Empleado And I.FechaIncidencia >= :Desde "
                                          "And I.FechaIncidencia < :Hasta And ")
                                + condicion);
            j.param(QStringLiteral("Empleado"), empleado)
                .param(QStringLiteral("Desde"), inicio)
                .param(QStringLiteral("Hasta"), fin);
            // Each register row adds one justified entry to its period and nothing to the value.
            for (const Fila& f : j.filas())
                suma(periodoDe(p, f[0].toDate(), f[1].toInt()), 0, 1);
        }
    }
    // The total row sums every period's value and justified count.
    for (const RenglonDeHistorial& r : h.renglones) {
        h.total.valor += r.valor;
        h.total.justificadas += r.justificadas;
    }
    h.total.periodo = QStringLiteral("Total");
    return h;
}

std::pair<int, int> CalculaVacacionesYFestivos(Transaccion& tr, int empleado, int anio, const QDate& hoy)
{
    // Counts rows with TipoDia 3 and 4, the Vacaciones and Festivo labels of TiposDeDiaDeTarjeta,
    // over the same year window as the history. No row gives (0, 0).
    Consulta q(tr, QStringLiteral("Select Sum(IIf(TipoDia = 3, 1, 0)), Sum(IIf(TipoDia = 4, 1, 0)) From Asistencia "
                                  "Where ClaveEmpleado = :Empleado And Entrada >= :Desde And Entrada < :Hasta"));
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Desde"), instante(QDate(anio, 1, 1)))
        .param(QStringLiteral("Hasta"), instante(std::min(QDate(anio + 1, 1, 1), hoy)));
    const auto f = q.primera();
    return f ? std::pair{(*f)[0].toInt(), (*f)[1].toInt()} : std::pair{0, 0};
}

DatosDeReporte DatosDeTarjetaImpresa(const Conexion& cx, const Sesion& s, int clave, const QDate& fecha)
{
    ParametrosDeAsistencia p;
    p.claveINI = clave;
    p.claveFIN = clave;
    // Covers one employee (start and end key are the same) over the whole date, up to its last
    // millisecond.
    p.desde = QDateTime(fecha, QTime(0, 0));
    p.hasta = QDateTime(fecha, QTime(23, 59, 59, 999));
    p.estatus = -1;
    p.incluirDiasVarios = true;
    p.orden = QStringLiteral("4");
    DatosDeReporte d = DatosDeConsulta(cx, ConsultaDeAsistencia(p));
    d.usuario = UsuarioDeReporte(s);
    return d;
}

ImpresionConPlantilla ImpresionDeTarjeta(const Conexion& cx, bool conFoto)
{
    // conFoto picks the report key and passes a builder for the matching template.
    return ImpresionConPlantilla(cx, conFoto ? clavesDeReporte::TarjetasConFoto : clavesDeReporte::TarjetasSinFoto,
                                 [conFoto] { return PlantillaDeTarjetas(conFoto); });
}
