/*
 * Records attendance punches and reads or changes the data around them. A punch goes through the
 * P_REGISTRA_ASISTENCIA procedure and is then looked up in Checadas to learn whether it was
 * stored. Other helpers check a user's department and project reach over an employee, read and
 * write a day's comment, read or shift a day's schedule in Asistencia, and call P_INIT_DIA. Every
 * database helper works inside a Transaccion supplied by the caller and never commits it, except
 * ImportaChecadas, which opens and commits one transaction per punch. The import decodes a punch
 * file into lines, parses each fixed-column line, checks rights, reach and duplicates, registers
 * the punch and records a result for each line.
 */
#include "attendance/RegistroDeChecadas.h"

#include "attendance/MensajeDelMotor.h"
#include "db/Consulta.h"
#include "platform/Codificacion.h"
#include "schema/Estadisticas.h"
#include "ui/Formatos.h"
#include "ui/ContextoDeVentana.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdlib>
#include <limits>

QString RespuestaDeChecada::texto() const
{
    return TextoDelMensaje(mensaje, minutos, retardos);
}

RespuestaDeChecada RegistraChecada(Transaccion& tr, int empleado, const QDateTime& hora, int estacion)
{
    // The same instant is passed to all three :Hora positions. The five result columns fill the
    // response, which keeps its defaults when the procedure returns no row.
    Consulta q(tr, QStringLiteral("Select MENSAJE, MINUTOS, RETARDOS, NOMBRE, AVISO "
                                  "From P_REGISTRA_ASISTENCIA(:Empleado, :Hora, :Hora, :Hora, 1, :Estacion, 0)"));
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Hora"), hora)
        .param(QStringLiteral("Estacion"), estacion);
    RespuestaDeChecada r;
    if (const auto f = q.primera()) {
        r.mensaje = (*f)[0].toInt();
        r.minutos = (*f)[1].toInt();
        r.retardos = (*f)[2].toInt();
        r.nombre = (*f)[3].toString();
        r.aviso = (*f)[4].toString();
    }
    // Whether the punch was stored is read back from Checadas within the same transaction rather
    // than taken from the message code.
    r.guardada = ExisteChecada(tr, empleado, hora);
    return r;
}

int EstacionDeArchivo(int terminal)
{
    // Terminal 0 maps to the manual station, and any other number becomes its negated magnitude,
    // so 7 and -7 both give -7.
    return terminal == 0 ? kEstacionManual : -std::abs(terminal);
}

bool ExisteChecada(Transaccion& tr, int empleado, const QDateTime& hora)
{
    Consulta q(tr, QStringLiteral("Select Count(*) From Checadas Where ClaveEmpleado = :Empleado And Fecha = :Hora"));
    q.param(QStringLiteral("Empleado"), empleado).param(QStringLiteral("Hora"), hora);
    // Count(*) always yields one row, so value() has a row to read; the match is on the exact
    // instant.
    return q.primera().value()[0].toInt() > 0;
}

bool AccesoAlEmpleado(Transaccion& tr, const Sesion& sesion, int empleado)
{
    // A user with neither a department nor a project set reaches every employee.
    if (sesion.DepartamentoUsuario == 0 && sesion.ProyectoUsuario == 0)
        return true;
    Consulta q(tr, QStringLiteral("Select ClaveDepartamento, ClaveProyecto From Empleados Where ClaveEmpleado = :Empleado"));
    q.param(QStringLiteral("Empleado"), empleado);
    const auto f = q.primera();
    // An employee key with no row is not refused here.
    if (!f)
        return true;
    // Each restriction set on the user must match the employee's value, and a restriction set to 0
    // is not checked.
    if (sesion.DepartamentoUsuario != 0 && (*f)[0].toInt() != sesion.DepartamentoUsuario)
        return false;
    if (sesion.ProyectoUsuario != 0 && (*f)[1].toInt() != sesion.ProyectoUsuario)
        return false;
    return true;
}

namespace {

// The comments of a day, whatever time of it they were stored with.
const QString kDelDia = QStringLiteral(" Where ClaveEmpleado = :Empleado And Fecha >= :Dia And Fecha < :Siguiente");

// Binds the half-open range from the start of the day to the start of the next day, filling the
// three parameters of kDelDia.
Consulta& delDia(Consulta& q, int empleado, const QDate& dia)
{
    return q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Dia"), instante(dia))
        .param(QStringLiteral("Siguiente"), instante(dia.addDays(1)));
}

} // namespace

bool ExisteComentario(Transaccion& tr, int empleado, const QDate& dia)
{
    Consulta q(tr, QStringLiteral("Select Count(*) From Comentarios") + kDelDia);
    return delDia(q, empleado, dia).primera().value()[0].toInt() > 0;
}

QString LeeComentario(Transaccion& tr, int empleado, const QDate& dia)
{
    // When the day holds several comments, the most recently applied one is returned; no comment
    // gives an empty string.
    Consulta q(tr, QStringLiteral("Select Comentario From Comentarios") + kDelDia + QStringLiteral(" Order By FechaAplico Desc"));
    const auto f = delDia(q, empleado, dia).primera();
    return f ? (*f)[0].toString() : QString();
}

void EscribeComentario(Transaccion& tr, int empleado, const QDate& dia, const QString& texto, const QString& login)
{
    // An empty text always takes the Update branch, so it blanks any existing comments of the day
    // and never inserts an empty one.
    const bool actualiza = texto.isEmpty() || ExisteComentario(tr, empleado, dia);
    // The Update rewrites every comment row of the day, and the Insert stores the start of the day
    // as Fecha.
    Consulta q(tr, actualiza ? QStringLiteral("Update Comentarios Set Comentario = :Comentario, LoginAplico = :Login, "
                                              "FechaAplico = Current_Timestamp") + kDelDia
                             : QStringLiteral("Insert Into Comentarios (ClaveEmpleado, Fecha, LoginAplico, FechaAplico, "
                                              "Comentario) Values (:Empleado, :Dia, :Login, Current_Timestamp, :Comentario)"));
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Dia"), instante(dia))
        .param(QStringLiteral("Comentario"), texto)
        .param(QStringLiteral("Login"), login.left(20));
    if (actualiza)
        q.param(QStringLiteral("Siguiente"), instante(dia.addDays(1)));
    q.ejecuta();
}

// ---------------------------------------------------------------------------

QDateTime HoraTecleada(const QDate& fecha, const QTime& hora)
{
    // The seconds are always set to 1: 08:30:45 becomes 08:30:01 on the given date.
    return instante(fecha, QTime(hora.hour(), hora.minute(), 1));
}

std::optional<HorarioDelDia> LeeHorarioDelDia(Transaccion& tr, int empleado, const QDate& fecha)
{
    Consulta q(tr, QStringLiteral("Select Entrada, EntradaComida, SalidaComida, Salida, MinutosParaComida "
                                  "From Asistencia Where ClaveEmpleado = :Empleado And Entrada >= :Dia "
                                  "And Entrada < :Siguiente Order By Entrada, NumAsistencia"));
    q.param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Dia"), instante(fecha))
        .param(QStringLiteral("Siguiente"), instante(fecha.addDays(1)));
    const std::vector<Fila> filas = q.filas();
    if (filas.empty())
        return std::nullopt;
    // When the day has several rows, the last one by Entrada and then NumAsistencia is used; no
    // row gives nullopt.
    const Fila& f = filas.back();
    return HorarioDelDia{f[0].toDateTime(), f[1].toDateTime(), f[2].toDateTime(), f[3].toDateTime(), f[4].toInt()};
}

void GeneraDiasDelEmpleado(Transaccion& tr, int empleado)
{
    // The result row is fetched only to run the procedure, and its columns are ignored.
    Consulta q(tr, QStringLiteral("Select DIASAGREGADOS, AVISO From P_INIT_DIA(:Empleado, 30)"));
    q.param(QStringLiteral("Empleado"), empleado);
    q.primera();
}

std::vector<QDateTime> ChecadasDelHorario(const HorarioDelDia& h)
{
    // Example: with meal minutes the list is entry, meal start, meal end and exit plus one second.
    // With 0 or fewer meal minutes it holds only the entry and the exit plus one second.
    std::vector<QDateTime> r{h.entrada};
    if (h.minutosParaComida > 0) {
        r.push_back(h.entradaComida);
        r.push_back(h.salidaComida);
    }
    r.push_back(h.salida.addSecs(1));
    return r;
}

QString MensajeSinCalendarioDelDia(int empleado, const QDate& fecha)
{
    return QStringLiteral("No se ha generado el calendario del empleado ") + QString::number(empleado)
        + QStringLiteral(" del día ") + formatoFecha(fecha);
}

int RecorreHorario(Transaccion& tr, int empleado, const QDate& fecha, int minutos)
{
    // The rows are those whose entry falls on the date before the shift.
    Consulta q(tr, QStringLiteral("Update Asistencia Set "
                                  "Entrada = DateAdd(Cast(:Minutos As Integer) Minute To Entrada), "
                                  "Salida = DateAdd(Cast(:Minutos As Integer) Minute To Salida), "
                                  "EntradaComida = Case When MinutosParaComida > 0 "
                                  "  Then DateAdd(Cast(:Minutos As Integer) Minute To EntradaComida) Else EntradaComida End, "
                                  "SalidaComida = Case When MinutosParaComida > 0 "
                                  "  Then DateAdd(Cast(:Minutos As Integer) Minute To SalidaComida) Else SalidaComida End "
                                  "Where ClaveEmpleado = :Empleado And Entrada >= :Dia And Entrada < :Siguiente"));
    // A negative :Minutos moves the times earlier. Meal times move only on rows that have meal
    // minutes. The count of updated rows is returned, and it is 0 when the day has no rows.
    q.param(QStringLiteral("Minutos"), minutos)
        .param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("Dia"), instante(fecha))
        .param(QStringLiteral("Siguiente"), instante(fecha.addDays(1)));
    q.ejecuta();
    return static_cast<int>(q.filasAfectadas());
}

// ---------------------------------------------------------------------------

namespace {

QString recortado(const QString& s)
{
    // Strips only spaces and tabs from both ends, unlike QString::trimmed, so any other
    // surrounding whitespace stays and makes the later number checks fail.
    qsizetype a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t'))
        ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t'))
        --b;
    return s.mid(a, b - a);
}

bool sonDigitos(QStringView s)
{
    // An empty view does not count as digits, and only ASCII 0–9 pass.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A decimal integer with an optional sign, within `int`.
bool leeEntero(const QString& texto, int& valor)
{
    // When the result is false, `valor` is left unchanged.
    QStringView s(texto);
    bool negativo = false;
    if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negativo = s[0] == u'-';
        s = s.mid(1);
    }
    if (!sonDigitos(s))
        return false;
    qint64 v = 0;
    for (QChar c : s) {
        v = v * 10 + (c.unicode() - u'0');
        // The check runs after each digit, so a long run of digits stops before the 64-bit value
        // can overflow. Magnitudes up to the int maximum pass for either sign.
        if (v > std::numeric_limits<int>::max())
            return false;
    }
    valor = static_cast<int>(negativo ? -v : v);
    return true;
}

// Reads `cuantos` characters from `desde` as a decimal number with no checks, so callers pass only
// spans already known to be digits.
int numero(QStringView s, qsizetype desde, qsizetype cuantos)
{
    int v = 0;
    for (QChar c : s.mid(desde, cuantos))
        v = v * 10 + (c.unicode() - u'0');
    return v;
}

} // namespace

// Parses a fixed-column punch line: characters 1–15 hold the employee key, 16–20 the terminal, and
// 21 onward the date and time. Each field is stripped of spaces and tabs first, and the first
// failing check sets `motivo` and leaves `valida` false.
LineaDeChecada LeeLineaDeChecada(const QString& linea)
{
    LineaDeChecada r;
    if (recortado(linea).isEmpty()) {
        r.motivo = QStringLiteral("línea en blanco");
        return r;
    }
    int empleado = 0;
    // The key must be a positive int: a sign is allowed, but 0 and -5 are refused.
    if (!leeEntero(recortado(linea.left(15)), empleado) || empleado <= 0) {
        r.motivo = QStringLiteral("la clave del empleado no es un número mayor que 0");
        return r;
    }
    int terminal = 0;
    // A line of 15 characters or fewer leaves this field empty, which is refused; the terminal may
    // be 0 or negative.
    if (!leeEntero(recortado(linea.mid(15, 5)), terminal)) {
        r.motivo = QStringLiteral("el número de terminal no es un número");
        return r;
    }
    const QString texto = recortado(linea.mid(20, 100));
    const QStringView t(texto);
    QDateTime hora;
    // Only the first 14 characters after stripping are read as ddmmaaaahhnnss, and anything after
    // them is ignored.
    if (t.size() >= 14 && sonDigitos(t.left(14))) {
        // Digits 1–2 are the day, 3–4 the month and 5–8 the year, so an impossible day such as 31
        // in month 04 makes the date invalid.
        const QDate dia(numero(t, 4, 4), numero(t, 2, 2), numero(t, 0, 2));
        const int h = numero(t, 8, 2), mi = numero(t, 10, 2), se = numero(t, 12, 2);
        // Year 0000 and times with an hour of 24 or 60 minutes or seconds are refused; hhnnss
        // 074530 gives 07:45:30.
        if (dia.isValid() && dia.year() >= 1 && QTime::isValid(h, mi, se, 0))
            hora = instante(dia, QTime(h, mi, se));
    }
    if (!hora.isValid()) {
        r.motivo = QStringLiteral("la fecha y hora no es válida (ddmmaaaahhnnss)");
        return r;
    }
    r.valida = true;
    r.empleado = empleado;
    r.terminal = terminal;
    r.hora = hora;
    return r;
}

QStringList LineasDelArchivo(const QByteArray& bytes)
{
    QString texto;
    // A UTF-16 byte-order mark picks the byte order and is dropped. Otherwise a leading UTF-8 mark
    // is removed and the bytes go to deWindows1252.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        texto = d.decode(bytes.mid(2));
    } else {
        texto = deWindows1252(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    }
    // At most one trailing U+001A character is dropped.
    if (texto.endsWith(QChar(0x1A)))
        texto.chop(1);
    QStringList lineas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // CR, LF and CRLF each end one line: "a\r\nb\n\nc" gives "a", "b", "" and "c", and a
        // terminator at the very end adds no empty line.
        if (c != u'\r' && c != u'\n')
            continue;
        lineas << texto.mid(inicio, i - inicio);
        if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    // A last line without a terminator is kept.
    if (inicio < texto.size())
        lineas << texto.mid(inicio);
    return lineas;
}

QString ImportacionDeChecadas::mensajeFinal() const
{
    return QStringLiteral("Se procesaron %1 checadas de %2 registros").arg(procesadas).arg(leidas);
}

QStringList ImportacionDeChecadas::informe() const
{
    QStringList r;
    // Lists each line that was not registered, numbered from 1 as in the file, with its reason.
    for (const LineaImportada& l : lineas)
        if (l.resultado != ResultadoDeLinea::Registrada)
            r << QStringLiteral("Línea %1: %2").arg(l.numero).arg(l.motivo);
    return r;
}

QString MensajeArchivoNoExiste(const QString& nombre)
{
    return QStringLiteral("¡El archivo ") + nombre + QStringLiteral(" no existe!");
}

ImportacionDeChecadas ImportaChecadas(ContextoDeVentana& ctx, const QString& ruta, const AvanceDeImportacion& avance)
{
    ImportacionDeChecadas r;
    // The checks run in this order: the manual-registration save right, a non-blank path,
    // existence, an openable file that is not a folder, and a complete read. The first failure
    // sets the state and returns before any line is read.
    if (!ctx.TraeAcceso(kMenuRegistroManual).Guardar) {
        r.estado = EstadoDeImportacion::SinDerechos;
        return r;
    }
    if (ruta.trimmed().isEmpty()) {
        r.estado = EstadoDeImportacion::SinArchivo;
        return r;
    }
    const QFileInfo info(ruta);
    if (!info.exists()) {
        r.estado = EstadoDeImportacion::NoExiste;
        return r;
    }
    QFile archivo(ruta);
    if (info.isDir() || !archivo.open(QIODevice::ReadOnly)) {
        r.estado = EstadoDeImportacion::NoLegible;
        r.error = info.isDir() ? QStringLiteral("es una carpeta") : archivo.errorString();
        return r;
    }
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError) {
        r.estado = EstadoDeImportacion::NoLegible;
        r.error = archivo.errorString();
        return r;
    }
    archivo.close();

    const QStringList lineas = LineasDelArchivo(bytes);
    Sesion& sesion = ctx.sesion();
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const int numero = static_cast<int>(i) + 1;
        // Every line counts as read, blank and malformed ones included, and those keep the
        // parser's reason as Omitida.
        ++r.leidas;
        const LineaDeChecada l = LeeLineaDeChecada(lineas[i]);
        LineaImportada hecho{numero, ResultadoDeLinea::Omitida, l.motivo};
        if (l.valida) {
            // Starts true, so a database error still counts the line as processed; only a refused
            // reach keeps it out of `procesadas`.
            bool alcance = true;
            try {
                // One punch, one transaction: a conflict with a terminal
                // registering the same employee only means trying again.
                reintenta(sesion.cx, [&](const Conexion& cx) {
                    // reintenta may run this more than once, so each attempt opens its own
                    // transaction and overwrites `hecho` and `alcance`.
                    Transaccion tr(cx);
                    alcance = AccesoAlEmpleado(tr, sesion, l.empleado);
                    if (!alcance) {
                        hecho = {numero, ResultadoDeLinea::Omitida, kSinAccesoAlEmpleado};
                        // Returns before the commit; this attempt has only read.
                        return;
                    }
                    // A punch already stored at that exact instant is reported and not sent again.
                    if (ExisteChecada(tr, l.empleado, l.hora)) {
                        hecho = {numero, ResultadoDeLinea::YaRegistrada, kYaRegistrada};
                        return;
                    }
                    const RespuestaDeChecada resp = RegistraChecada(tr, l.empleado, l.hora, EstacionDeArchivo(l.terminal));
                    // The commit happens whatever the procedure answered, and the stored flag then
                    // decides the result.
                    tr.commit();
                    if (resp.guardada) {
                        hecho = {numero, ResultadoDeLinea::Registrada, resp.texto()};
                    } else {
                        const QString aviso = resp.aviso.trimmed();
                        // For a punch that was not stored, the procedure's notice is preferred,
                        // and the message text is used only when the notice is blank.
                        hecho = {numero, ResultadoDeLinea::NoRegistrada, aviso.isEmpty() ? resp.texto() : aviso};
                    }
                });
            } catch (const ErrorBD& e) {
                hecho = {numero, ResultadoDeLinea::ErrorDeBaseDeDatos, QStringLiteral("Error: ") + e.mensaje()};
            }
            if (alcance)
                ++r.procesadas;
        }
        r.lineas.push_back(hecho);
        // A false from the progress callback cancels the import, except after the last line, where
        // the import is complete anyway.
        if (avance && !avance(r.procesadas, r.leidas) && i + 1 < lineas.size()) {
            r.estado = EstadoDeImportacion::Cancelado;
            break;
        }
    }
    // The log entry is written after every run that reached the lines, cancelled ones included,
    // and it names only the file.
    ctx.RegistraBitacora(QStringLiteral("Registro Manual de Asistencia. Archivo: ") + info.fileName());
    // A large file can double the attendance a company had: the index
    // statistics follow when this login may measure them.
    if (r.procesadas > 0)
        recalculaEstadisticasSiHaceFalta(sesion.cx);
    return r;
}
