/*
 * Decides whether an incident may be applied to an employee on a date. It reads the incident's
 * limits from CatalogoIncidencias in a read-only transaction and counts existing incidents in the
 * year, month, fortnight, week and consecutive-day windows. It then checks the weekday flag and
 * runs up to five custom SQL rules, and the first refusal wins. Each rule text is first screened
 * by consultaDeReglaPermitida, which uses the small lexer `lee`. It then runs in its own read-only
 * transaction that is rolled back. ChecaReglasIncidencia shows the refusal's message.
 */
#include "masterdata/ReglasDeIncidencia.h"

#include "db/Consulta.h"
#include "db/ParametrosSql.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"

#include <QLocale>
#include <QStringList>
#include <array>

namespace {

// The server's "attempted update during read-only transaction".
constexpr long kIscReadOnlyTrans = 335544361;

// The words of a statement outside literals and comments, in lower case,
// and where its first ";" outside them lies (-1 when none). A literal or
// comment left open runs to the end.
struct Lectura {
    // Words are collected only up to the first semicolon.
    QStringList palabras;
    qsizetype puntoYComa = -1;
    // Turns false as soon as any code follows the first semicolon.
    bool soloBlancosTrasPuntoYComa = true;
};

// Single pass: each branch sets `fin` just past one token, and the loop jumps there.
Lectura lee(const QString& sql)
{
    Lectura r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype fin = i + 1;
        bool esCodigo = false;
        // In a quoted token a doubled quote is an escape, so 'it''s' is one literal. Single-quoted
        // text is skipped whole, while double-quoted text counts as code but adds no word.
        if (c == u'\'' || c == u'"') {
            fin = i + 1;
            while (fin < n) {
                if (sql[fin] == c) {
                    if (fin + 1 < n && sql[fin + 1] == c) {
                        fin += 2;
                        continue;
                    }
                    ++fin;
                    break;
                }
                ++fin;
            }
            if (c == u'"')
                esCodigo = true;  // a quoted name is still part of the statement
        } else if ((c == u'q' || c == u'Q') && i + 2 < n && sql[i + 1] == u'\'' && (i == 0 || !parteDeNombreSql(sql[i - 1]))) {
            const QChar cierre = cierreDeLiteralQ(sql[i + 2]);
            fin = i + 3;
            while (fin + 1 < n && !(sql[fin] == cierre && sql[fin + 1] == u'\''))
                ++fin;
            fin = std::min(fin + 2, n);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment ends before its newline, and the newline is then read as a blank.
            const qsizetype j = sql.indexOf(u'\n', i);
            fin = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            fin = j < 0 ? n : j + 2;
        } else if (inicioDeNombreSql(c)) {
            while (fin < n && parteDeNombreSql(sql[fin]))
                ++fin;
            if (r.puntoYComa < 0)
                r.palabras << sql.mid(i, fin - i).toLower();
            esCodigo = true;
        } else if (c == u';') {
            if (r.puntoYComa < 0)
                r.puntoYComa = i;
        } else if (!c.isSpace()) {
            esCodigo = true;
        }
        if (esCodigo && r.puntoYComa >= 0)
            r.soloBlancosTrasPuntoYComa = false;
        i = fin;
    }
    return r;
}

bool tieneSecuencia(const QStringList& palabras)
{
    for (qsizetype i = 0; i < palabras.size(); ++i) {
        if (palabras[i] == u"gen_id")
            return true;
        // Catches both gen_id calls and NEXT VALUE FOR, three consecutive words.
        if (i + 2 < palabras.size() && palabras[i] == u"next" && palabras[i + 1] == u"value" && palabras[i + 2] == u"for")
            return true;
    }
    return false;
}

ResultadoDeReglas acepta()
{
    return {true, {}};
}

ResultadoDeReglas rechaza(const QString& mensaje = {})
{
    return {false, mensaje};
}

struct Limites {
    // A limit of 0 or less means that window is not checked.
    int anual = 0, mensual = 0, quincenal = 0, semanal = 0, consecutivos = 0;
    // Index 0 is Monday, matching dayOfWeek() - 1.
    std::array<int, 7> dias{};  // Monday first
    std::array<QString, 5> reglas;
};

int cuenta(Transaccion& tr, int incidencia, int empleado, const QDate& desde, const QDate& hasta, bool fechasDistintas,
           bool& hayFila)
{
    // The consecutive check counts distinct dates, so two incidents on one day count once. Between
    // includes both ends.
    Consulta q(tr, QStringLiteral("Select Count(%1) As Cuantas From Incidencias "
                                  "Where ClaveEmpleado=:ClaveEmpleado And ClaveIncidencia=:ClaveIncidencia "
                                  "And FechaIncidencia Between :Desde And :Hasta")
                       .arg(fechasDistintas ? QStringLiteral("Distinct FechaIncidencia") : QStringLiteral("*")));
    q.param(QStringLiteral("ClaveEmpleado"), empleado)
        .param(QStringLiteral("ClaveIncidencia"), incidencia)
        .param(QStringLiteral("Desde"), desde)
        .param(QStringLiteral("Hasta"), hasta);
    const auto f = q.primera();
    // The caller treats a missing row as a failed query.
    hayFila = f.has_value();
    return f ? (*f)[0].toInt() : 0;
}

// One custom rule: true when it lets the incident through.
ResultadoDeReglas evaluaRegla(const Conexion& cx, const QString& texto, int incidencia, int empleado, const QDate& fecha)
{
    // Text screening comes first, and any rejection shows the command.
    const QString permitida = consultaDeReglaPermitida(texto);
    if (permitida.isEmpty())
        return rechaza(MensajeComandoNoPermitido(texto));
    // Its own read-only transaction, never committed: a rule reads and
    // nothing it does stays.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    try {
        Consulta q(tr, permitida);
        // The server's statement type is checked too, so text that passed screening but is not a
        // SELECT is still refused.
        if (q.tipo() != TipoSentencia::Select)
            return rechaza(MensajeComandoNoPermitido(texto));
        // This error lands in the catch below and is rethrown there, because it lacks the
        // read-only code.
        if (q.columnas().posicion(QStringLiteral("Valor")) < 0)
            throw ErrorBD(QStringLiteral("La consulta no tiene la columna «Valor»"));
        // Only parameters the query itself declares are bound, matched without regard to case.
        for (const QString& p : q.parametros()) {
            if (p.compare(QStringLiteral("ClaveIncidencia"), Qt::CaseInsensitive) == 0)
                q.param(p, incidencia);
            else if (p.compare(QStringLiteral("ClaveEmpleado"), Qt::CaseInsensitive) == 0)
                q.param(p, empleado);
            else if (p.compare(QStringLiteral("Fecha"), Qt::CaseInsensitive) == 0)
                q.param(p, fecha);
        }
        q.ejecuta();
        QString valor;
        bool hayFila = false;
        // The last row's Valor decides. Rows "V" then "F" refuse.
        while (q.siguiente()) {
            hayFila = true;
            valor = q.fila()[QStringLiteral("Valor")].toString();
        }
        q.cierra();
        tr.rollback();
        // No rows, or any value other than "V", refuse without a message.
        if (!hayFila || valor != u"V")
            return rechaza();
        return acepta();
    } catch (const ErrorBD& e) {
        // A rule that tried to write (through a procedure) is a forbidden
        // command like any other.
        if (e.tieneCodigo(kIscReadOnlyTrans))
            return rechaza(MensajeComandoNoPermitido(texto));
        throw;
    }
}

} // namespace

QString MensajeIncidenciaNoRegistrada(int clave)
{
    return QStringLiteral("La clave de incidencia %1 no ha sido registrada").arg(clave);
}

QString nombreDelDia(const QDate& fecha)
{
    // Spanish (Mexico) names regardless of the system locale, for example "domingo".
    return QLocale(QLocale::Spanish, QLocale::Mexico).dayName(fecha.dayOfWeek(), QLocale::LongFormat).toLower();
}

QString MensajeDiaNoPermitido(const QDate& fecha)
{
    return QStringLiteral("¡El día ") + nombreDelDia(fecha) + QStringLiteral(" no se puede aplicar esta incidencia!");
}

QString MensajeComandoNoPermitido(const QString& consulta)
{
    return kComandoNoPermitido + QStringLiteral("\r\r") + consulta;
}

Intervalo quincenaDe(const QDate& fecha)
{
    // Example: 20 February 2024 gives 16 to 29 February, and 3 March gives 1 to 15 March.
    if (fecha.day() < 16)
        return {QDate(fecha.year(), fecha.month(), 1), QDate(fecha.year(), fecha.month(), 15)};
    return {QDate(fecha.year(), fecha.month(), 16), QDate(fecha.year(), fecha.month(), fecha.daysInMonth())};
}

Intervalo semanaDe(const QDate& fecha)
{
    // Goes back dayOfWeek - 1 days. A Wednesday (3) goes back 2 to Monday.
    const QDate lunes = fecha.addDays(1 - fecha.dayOfWeek());
    return {lunes, lunes.addDays(6)};
}

QString consultaDeReglaPermitida(const QString& texto)
{
    const QString minusculas = texto.toLower();
    // A plain substring test on the lower-cased text, so it also hits literals and comments.
    for (const char* palabra : {"insert", "select into", "update", "delete", "create"}) {
        if (minusculas.contains(QLatin1String(palabra)))
            return {};
    }
    const Lectura l = lee(texto);
    // The first word, after comments are skipped, must be select or with.
    if (l.palabras.isEmpty() || (l.palabras.first() != u"select" && l.palabras.first() != u"with"))
        return {};
    // Only blanks or comments may follow the first semicolon. "select 1 as Valor; -- fin" passes
    // and is sent as "select 1 as Valor".
    if (!l.soloBlancosTrasPuntoYComa)
        return {};
    // Sequences move outside any transaction, even a read-only one.
    if (minusculas.contains(QLatin1String("gen_id")) || tieneSecuencia(l.palabras))
        return {};
    return l.puntoYComa < 0 ? texto : texto.left(l.puntoYComa);
}

ResultadoDeReglas EvaluaReglasIncidencia(const Conexion& cx, int incidencia, int empleado, const QDate& fecha)
{
    // A zero key refuses silently.
    if (incidencia == 0 || empleado == 0)
        return rechaza();

    Limites lim;
    {
        // The limits and counts read in a transaction of their own.
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select MaxAnual, MaxMensual, MaxQuincenal, MaxSemanal, MaxConsecutivos, "
                                      "AplicaLunes, AplicaMartes, AplicaMiercoles, AplicaJueves, AplicaViernes, "
                                      "AplicaSabado, AplicaDomingo, SQLRegla1, SQLRegla2, SQLRegla3, SQLRegla4, SQLRegla5 "
                                      "From CatalogoIncidencias Where ClaveIncidencia=:ClaveIncidencia"));
        q.param(QStringLiteral("ClaveIncidencia"), incidencia);
        const auto f = q.primera();
        if (!f)
            return rechaza(MensajeIncidenciaNoRegistrada(incidencia));
        const Fila& r = *f;
        lim.anual = r[0].toInt();
        lim.mensual = r[1].toInt();
        lim.quincenal = r[2].toInt();
        lim.semanal = r[3].toInt();
        lim.consecutivos = r[4].toInt();
        for (int d = 0; d < 7; ++d)
            lim.dias[static_cast<size_t>(d)] = r[5 + d].isNull() ? 1 : r[5 + d].toInt();
        for (int k = 0; k < 5; ++k)
            lim.reglas[static_cast<size_t>(k)] = r[12 + k].toString();

        struct Conteo {
            int limite;
            Intervalo intervalo;
            bool fechasDistintas;
            // Refers to the header's global message strings, which outlive the array.
            const QString& mensaje;
        };
        // Example: M = 2 and fecha the 10th give the window 7th to 9th with limit 3, so it refuses
        // only when all three dates carry one.
        const int m = lim.consecutivos;
        const Conteo conteos[] = {
            {lim.anual, {QDate(fecha.year(), 1, 1), QDate(fecha.year(), 12, 31)}, false, kReglaAnual},
            {lim.mensual, {QDate(fecha.year(), fecha.month(), 1), QDate(fecha.year(), fecha.month(), fecha.daysInMonth())},
             false, kReglaMensual},
            {lim.quincenal, quincenaDe(fecha), false, kReglaQuincenal},
            {lim.semanal, semanaDe(fecha), false, kReglaSemanal},
            // Refused when every one of the M + 1 days before carries one.
            {m > 0 ? m + 1 : 0, {fecha.addDays(-(m + 1)), fecha.addDays(-1)}, true, kReglaConsecutivos},
        };
        for (const Conteo& c : conteos) {
            if (c.limite <= 0)
                continue;
            bool hayFila = false;
            const int n = cuenta(tr, incidencia, empleado, c.intervalo.desde, c.intervalo.hasta, c.fechasDistintas, hayFila);
            if (!hayFila)
                return rechaza(kErrorEnConsultaDeIncidencias);
            // Refuses once the existing count reaches the limit: with a yearly limit of 3 and 3
            // already recorded, a fourth is refused.
            if (n >= c.limite)
                return rechaza(c.mensaje);
        }
    }

    // The weekday is checked after the counts, so a count refusal takes precedence.
    if (lim.dias[static_cast<size_t>(fecha.dayOfWeek() - 1)] == 0)
        return rechaza(MensajeDiaNoPermitido(fecha));

    // Rules run in order 1 to 5, blank ones are skipped, and the first refusal is returned with
    // its message or its silence.
    for (const QString& regla : lim.reglas) {
        if (regla.trimmed().isEmpty())
            continue;
        const ResultadoDeReglas r = evaluaRegla(cx, regla, incidencia, empleado, fecha);
        if (!r.aplica)
            return r;
    }
    return acepta();
}

bool ChecaReglasIncidencia(ContextoDeVentana& ctx, int incidencia, int empleado, const QDate& fecha)
{
    const ResultadoDeReglas r = EvaluaReglasIncidencia(ctx.conexion(), incidencia, empleado, fecha);
    // Silent refusals show nothing.
    if (!r.mensaje.isEmpty())
        Mensaje(TipoMensaje::Informacion, r.mensaje, {QStringLiteral("Aceptar")}, ctx.ventanaPrincipal());
    return r.aplica;
}
