/*
 * Builds the NOI 5 spreadsheets of absences and of authorised overtime for a period. TraeDiasNOI5
 * pairs each attendance day with the first incidence record of that employee and date.
 * CalculaFaltas and CalculaHorasExtra turn days into rows of text, and FilasNOI5DelPeriodo picks
 * one of the two. LibroDeFaltas and LibroDeHorasExtra write those rows under a bold header,
 * storing a column as a number when its text parses. A value's position in a row is its column in
 * the sheet, so the computing and writing functions must agree on the layout.
 */
#include "payroll/ExportacionNOI5.h"

#include "db/Consulta.h"
#include "reports/LibroXls.h"

#include <map>

namespace {

QString numero(double v)
{
    // Up to 15 significant digits, with trailing zeros dropped: 7.5 gives "7.5" and 8.0 gives "8".
    return QString::number(v, 'g', 15);
}

QString opcional(const std::optional<double>& v)
{
    // A missing value gives empty text, which celda then leaves unwritten.
    return v ? numero(*v) : QString();
}

QString trabajador(const FilaDeAsistencia& d, bool referencia)
{
    return referencia ? d.Referencia : QString::number(d.ClaveEmpleado);
}

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<double> doble(const Valor& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toVariant().toDouble();
}

// A cell the grid holds: a number where the column takes numbers and the
// text reads as one, otherwise text; an empty cell is not written.
void celda(LibroXls& libro, int fila, int col, const QString& texto, bool numerica, const QString& formato)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    // Text is parsed only for numeric columns: "12a" stays text. Text cells keep the untrimmed
    // string.
    const double v = numerica ? t.toDouble(&ok) : 0;
    if (ok)
        libro.numero(fila, col, v, formato);
    else
        libro.texto(fila, col, texto, false, formato);
}

void encabezado(LibroXls& libro, const QStringList& titulos)
{
    for (int c = 0; c < titulos.size(); ++c) {
        libro.texto(0, c, titulos[c], true);
        // Wide enough for the header in bold.
        libro.anchoDeColumna(c, titulos[c].size() + 3);
    }
    // The page settings are reset before the scale is set, so every sheet gets the same page
    // setup.
    libro.pagina = LibroXls::Pagina();
    libro.pagina.escala = 35;
}

} // namespace

std::vector<DiaNOI5> TraeDiasNOI5(const Conexion& cx, const FiltrosDeEmpleados& filtros, const QDate& desde,
                                  const QDate& hasta, const QDate& hoy)
{
    const std::vector<FilaDeAsistencia> dias = TraeAsistenciaDeNomina(cx, filtros, desde, hasta, hoy);
    std::map<std::pair<int, QDate>, IncidenciaDelDia> incidencias;
    {
        const CondicionDeFiltros c = condicionDeFiltros(filtros);
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral(
                           "Select A.ClaveEmpleado, A.Entrada, C.EsFalta, I.PorCienFalta, I.PagaEmpresa, "
                           "I.PorCienEmpresa, I.CertificadoIMSS, I.PorCienIMSS "
                           "From Asistencia A Join Empleados E On E.ClaveEmpleado = A.ClaveEmpleado "
                           "Left Join CatalogoIncidencias C On C.ClaveIncidencia = A.ClaveIncidencia "
                           "Left Join Incidencias I On I.ClaveEmpleado = A.ClaveEmpleado "
                           "And I.ClaveIncidencia = A.ClaveIncidencia And I.FechaIncidencia = Cast(A.Entrada As Date) "
                           "Where E.Status = 0 And A.TipoDia = 1 And A.Entrada >= :Desde And A.Entrada < :Hasta") +
                           c.sql + QStringLiteral(" Order By A.ClaveEmpleado, A.Entrada, I.Num"));
        // The upper bound is exclusive on the day after hasta, so the whole last day is included.
        // For 1 to 7 March the condition is Entrada < 8 March 00:00.
        q.param(QStringLiteral("Desde"), instante(desde)).param(QStringLiteral("Hasta"), instante(hasta.addDays(1)));
        // Binds the parameters of the filter SQL appended to the Where clause.
        c.aplica(q);
        q.ejecuta();
        while (q.siguiente()) {
            const Fila& f = q.fila();
            const std::pair<int, QDate> llave{f["ClaveEmpleado"].toInt(), f["Entrada"].toDateTime().date()};
            // Rows come ordered by I.Num, so the incidence with the lowest Num is the one kept for
            // the day.
            if (incidencias.count(llave))
                continue;  // the first record of the day
            IncidenciaDelDia i;
            i.EsFalta = f["EsFalta"].toInt();
            i.PorCienFalta = doble(f["PorCienFalta"]);
            // A null PagaEmpresa leaves the optional empty, and it is later written as "N".
            if (!f["PagaEmpresa"].isNull())
                i.PagaEmpresa = f["PagaEmpresa"].toInt();
            i.PorCienEmpresa = doble(f["PorCienEmpresa"]);
            i.CertificadoIMSS = f["CertificadoIMSS"].toString();
            i.PorCienIMSS = doble(f["PorCienIMSS"]);
            incidencias[llave] = i;
        }
        tr.commit();
    }
    std::vector<DiaNOI5> r;
    r.reserve(dias.size());
    for (const FilaDeAsistencia& d : dias) {
        const auto it = incidencias.find({d.ClaveEmpleado, d.Dia});
        // A day with no matching row gets a default IncidenciaDelDia.
        r.push_back({d, it == incidencias.end() ? IncidenciaDelDia() : it->second});
    }
    return r;
}

std::vector<FilaDeTextos> CalculaFaltas(const std::vector<DiaNOI5>& dias, const AjustesNOI5& a)
{
    std::vector<FilaDeTextos> r;
    for (const DiaNOI5& x : dias) {
        const FilaDeAsistencia& d = x.dia;
        // Only past work days: today and later may still be punched.
        if (d.TipoDia != 1 || (d.Estado != kFalta && d.Estado != kNoHaChecadoSuSalida))
            continue;
        const IncidenciaDelDia& i = x.incidencia;
        QString tipo, porCien;
        // A day with no incidence key is an absence of the configured type at 100%. An incidence
        // whose catalogue entry is not an absence (EsFalta not 1) drops the day.
        if (d.ClaveIncidencia == 0) {
            tipo = QString::number(a.Ausentismo);
            porCien = QStringLiteral("100");
        } else if (i.EsFalta == 1) {
            tipo = QString::number(d.ClaveIncidencia);
            porCien = opcional(i.PorCienFalta);
        } else {
            continue;
        }
        // Each absence day is its own row, with the same start and end date. The name goes in
        // column 9, which LibroDeFaltas does not write.
        r.push_back({trabajador(d, a.Referencia), tipo, porCien,
                     i.PagaEmpresa.value_or(0) == 1 ? QStringLiteral("S") : QStringLiteral("N"),
                     opcional(i.PorCienEmpresa), i.CertificadoIMSS, opcional(i.PorCienIMSS), fecha(d.Dia), fecha(d.Dia),
                     d.Nombre});
    }
    return r;
}

QString HorasNOI5(int minutos, Redondeo r)
{
    switch (r) {
    case Redondeo::HorasCompletas:
        // Integer division truncates: 95 minutes gives "1".
        return QString::number(minutos / 60);
    case Redondeo::MediasHoras:
        // Only the remainder is rounded: 95 minutes gives 1 + 0.5 = "1.5", and 80 gives "1".
        return numero(minutos / 60 + (minutos % 60 >= 30 ? 0.5 : 0.0));
    case Redondeo::ParteFraccionaria:
        break;
    }
    // 95 minutes gives "1.58333333333333".
    return numero(minutos / 60.0);
}

std::vector<FilaDeTextos> CalculaHorasExtra(const std::vector<FilaDeAsistencia>& dias, const QDate& desde,
                                            const AjustesNOI5& a)
{
    std::vector<FilaDeTextos> r;
    // One row per employee, created on that employee's first day with overtime. The map holds the
    // row's index in r.
    std::map<int, size_t> filaDe;
    for (const FilaDeAsistencia& d : dias) {
        if (d.TiempoExtraAutorizado <= 0)
            continue;
        auto it = filaDe.find(d.ClaveEmpleado);
        if (it == filaDe.end()) {
            // Layout: worker, week start, days per week, hours per day, seven blank day columns (4
            // to 10), and the name in column 11.
            FilaDeTextos f = {trabajador(d, a.Referencia), fecha(desde), QString::number(int(a.DiasPorSemana)),
                              QString::number(int(a.HorasPorDia))};
            for (int i = 0; i < 7; ++i)
                f << QString();
            f << d.Nombre;
            r.push_back(f);
            it = filaDe.emplace(d.ClaveEmpleado, r.size() - 1).first;
        }
        // Sunday in the first day column, Saturday in the last.
        const int columna = 4 + d.Dia.dayOfWeek() % 7;
        // Qt numbers Monday 1 to Sunday 7, so Sunday gives column 4 and Saturday 4 + 6 = 10. A
        // second day on the same weekday overwrites the first.
        r[it->second][columna] = HorasNOI5(d.TiempoExtraAutorizado, a.redondeo);
    }
    return r;
}

std::vector<FilaDeTextos> FilasNOI5DelPeriodo(const Conexion& cx, const FiltrosDeEmpleados& filtros, const QDate& desde,
                                              const QDate& hasta, const QDate& hoy, const AjustesNOI5& a,
                                              bool horasExtra, bool* sinDias)
{
    if (horasExtra) {
        const std::vector<FilaDeAsistencia> dias = TraeAsistenciaDeNomina(cx, filtros, desde, hasta, hoy);
        // sinDias reports that there were no attendance days at all, which differs from producing
        // no rows. A null pointer is allowed.
        if (sinDias)
            *sinDias = dias.empty();
        return CalculaHorasExtra(dias, desde, a);
    }
    const std::vector<DiaNOI5> dias = TraeDiasNOI5(cx, filtros, desde, hasta, hoy);
    if (sinDias)
        *sinDias = dias.empty();
    return CalculaFaltas(dias, a);
}

LibroXls LibroDeFaltas(const std::vector<FilaDeTextos>& filas)
{
    LibroXls libro(kHojaNOI);
    encabezado(libro, {QStringLiteral("Clave trabajador"), QStringLiteral("Tipo falta"), QStringLiteral("% falta"),
                       QStringLiteral("Pagado por empresa"), QStringLiteral("% pagado por emp."),
                       QStringLiteral("Certificado imss"), QStringLiteral("% pagado por imss"),
                       QStringLiteral("Fecha inicio"), QStringLiteral("Fecha fin")});
    // One format per column 0 to 6. An empty format marks a text column, as columns 3 and 5 are.
    const QString formatos[] = {QStringLiteral("##########0"), QStringLiteral("####0"), QStringLiteral("##0"), {},
                                QStringLiteral("##0"), {}, QStringLiteral("##0")};
    for (size_t i = 0; i < filas.size(); ++i) {
        const int fila = int(i) + 1;
        for (int c = 0; c < 7; ++c)
            celda(libro, fila, c, filas[i].value(c), !formatos[c].isEmpty(), formatos[c]);
        // The dates are written as text, not as spreadsheet dates.
        celda(libro, fila, 7, filas[i].value(7), false, {});
        celda(libro, fila, 8, filas[i].value(8), false, {});
    }
    return libro;
}

LibroXls LibroDeHorasExtra(const std::vector<FilaDeTextos>& filas, Redondeo r)
{
    LibroXls libro(kHojaNOI);
    encabezado(libro, {QStringLiteral("Clave trabajador"), QStringLiteral("Semana"), QStringLiteral("Días por semana"),
                       QStringLiteral("Horas por día"), QStringLiteral("Domingo"), QStringLiteral("Lunes"),
                       QStringLiteral("Martes"), QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                       QStringLiteral("Viernes"), QStringLiteral("Sabado")});
    const QString horas = r == Redondeo::HorasCompletas ? QStringLiteral("##0") : QStringLiteral("##0.00");
    for (size_t i = 0; i < filas.size(); ++i) {
        const int fila = int(i) + 1;
        celda(libro, fila, 0, filas[i].value(0), true, QStringLiteral("##0"));
        // Column 1 holds the week date as text; the name in column 11 is not written.
        celda(libro, fila, 1, filas[i].value(1), false, QStringLiteral("##0"));
        for (int c = 2; c < 11; ++c)
            celda(libro, fila, c, filas[i].value(c), true, c < 4 ? QStringLiteral("##0") : horas);
    }
    return libro;
}
