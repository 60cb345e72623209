/*
 * Holds the employee rules that need no screen. It maps the schedule type to and from its two
 * flags, counts a calendar's weeks and places the day-generation pointer, builds the seniority and
 * age texts, picks the name for the time clocks, and reads and writes state labels. Each function
 * is independent and reads only its arguments.
 */
#include "masterdata/ReglasDeEmpleado.h"

#include <algorithm>
#include <cstdlib>

BanderasDeHorario BanderasDe(TipoHorario tipo)
{
    // Normal leaves both flags 0, and each open type sets exactly one. TipoHorarioDe checks
    // control first, so {1, 1} reads back as AbiertoConControl.
    switch (tipo) {
    case TipoHorario::Abierto:
        return {1, 0};
    case TipoHorario::AbiertoConControl:
        return {0, 1};
    case TipoHorario::Normal:
        break;
    }
    return {0, 0};
}

TipoHorario TipoHorarioDe(int horarioAbierto, int controlDeAsistencia)
{
    if (controlDeAsistencia == 1)
        return TipoHorario::AbiertoConControl;
    if (horarioAbierto == 1)
        return TipoHorario::Abierto;
    return TipoHorario::Normal;
}

namespace {

// Weeks counted up to and including `hasta` (0 based).
int semanaHasta(const std::vector<int>& dias, size_t hasta)
{
    // A new week starts at each Monday that follows a Sunday. Example: days {1…7, 1, 2} with hasta
    // 8 give week 2.
    int semana = 1;
    for (size_t i = 1; i <= hasta && i < dias.size(); ++i) {
        if (dias[i] == 1 && dias[i - 1] == 7)
            ++semana;
    }
    return semana;
}

} // namespace

int SemanasDelCalendario(const std::vector<int>& dias)
{
    // An empty calendar counts as one week.
    return dias.empty() ? 1 : semanaHasta(dias, dias.size() - 1);
}

PunteroDeCalendario PunteroDeGeneracion(const std::vector<int>& dias, int posicion, bool horarioAbierto, bool checoHoy,
                                        const QDate& hoy)
{
    // An open schedule, or an empty calendar, uses `posicion` unchecked as the day number, today,
    // week 1, and ignores checoHoy.
    if (horarioAbierto)
        return {hoy, posicion, 1};
    if (dias.empty())
        return {hoy, posicion, 1};
    // Clamps the 1-based position into the calendar and makes it 0-based. With 14 days, 0 becomes
    // index 0 and 99 becomes index 13.
    const size_t p = static_cast<size_t>(std::clamp(posicion, 1, static_cast<int>(dias.size())) - 1);
    const int w = SemanasDelCalendario(dias);
    PunteroDeCalendario r{hoy, dias[p], semanaHasta(dias, p)};
    // Same one-day advance as PunteroReanclado, wrapping the day and then the week within `w`.
    if (checoHoy) {
        r.fecha = hoy.addDays(1);
        if (++r.numDia > 7) {
            r.numDia = 1;
            if (++r.semana > w)
                r.semana = 1;
        }
    }
    return r;
}

namespace {

QString parte(int n, const char* uno, const char* varios)
{
    return QString::number(n) + QString::fromUtf8(n == 1 ? uno : varios);
}

int diasEntre(const QDate& a, const QDate& b)
{
    // The absolute value makes the argument order irrelevant.
    return static_cast<int>(std::llabs(a.daysTo(b)));
}

Antiguedad calcula(const QDate& inicio, const QDate& hoy)
{
    Antiguedad r;
    const int dias = diasEntre(inicio, hoy);
    // Years and months come from average lengths. Example: 1162 days give 1162 / 365.25 = 3 years
    // and 1162 / 30.4375 = 38 total months.
    int anios = static_cast<int>(dias / 365.25);
    int meses = static_cast<int>(dias / 30.4375);
    const int mesesTotales = meses;
    QDate ancla = inicio;
    if (anios > 0) {
        // A 29 February moves to the 28th in a common year.
        ancla = inicio.addYears(anios);
        // The months left are counted from the anniversary, and the days left from the anniversary
        // moved by those months.
        meses = static_cast<int>(diasEntre(hoy, ancla) / 30.4375);
    }
    int d = diasEntre(hoy, ancla);
    if (meses > 0) {
        ancla = ancla.addMonths(meses);  // clamped to the month's length
        d = diasEntre(hoy, ancla);
    }
    QString texto;
    if (anios > 0)
        texto += parte(anios, " año ", " años ");
    if (meses > 0)
        texto += parte(meses, " mes ", " meses ");
    if (d > 0)
        texto += parte(d, " día ", " días ");
    // The totals are always appended, so equal dates give only "  (Meses: 0  Días: 0)".
    texto += QStringLiteral("  (Meses: %1  Días: %2)").arg(mesesTotales).arg(dias);
    r.texto = texto;
    r.anios = anios;
    // Integer division: 14 years give 2 quinquenios.
    r.quinquenios = anios / 5;
    return r;
}

} // namespace

Antiguedad CalculaAntiguedad(const QDate& contratacion, const QDate& hoy)
{
    if (contratacion > hoy) {
        Antiguedad r;
        r.texto = QStringLiteral("Sin antigüedad");
        r.futura = true;
        return r;
    }
    return calcula(contratacion, hoy);
}

Antiguedad CalculaEdad(const QDate& nacimiento, const QDate& hoy)
{
    if (nacimiento > hoy) {
        Antiguedad r;
        r.texto = QStringLiteral("?");
        r.futura = true;
        return r;
    }
    Antiguedad r = calcula(nacimiento, hoy);
    // An age carries no quinquenios.
    r.quinquenios = 0;
    return r;
}

QString NombreParaTerminal(const QString& escrito, const QString& nombre, const QString& paterno,
                           const QString& materno)
{
    // A typed name is used trimmed. Otherwise the three names are joined with single spaces as
    // given, empty parts included.
    const QString t = escrito.trimmed();
    if (!t.isEmpty())
        return t;
    return nombre + u' ' + paterno + u' ' + materno;
}

int ClaveEstadoDeEtiqueta(const QString& etiqueta)
{
    // Uses the first "(" and the first ")". In "(14) Jalisco (Jal.)" the text between them is
    // "14". Any non-number gives 0.
    const int abre = static_cast<int>(etiqueta.indexOf(u'('));
    const int cierra = static_cast<int>(etiqueta.indexOf(u')'));
    if (abre < 0 || cierra <= abre)
        return 0;
    bool ok = false;
    const int clave = etiqueta.mid(abre + 1, cierra - abre - 1).trimmed().toInt(&ok);
    return ok ? clave : 0;
}

QString EtiquetaDeEstado(int clave, const QString& estado, const QString& abreviado)
{
    // The two-string arg fills %2 and %3 in one pass, so a "%" inside the state's name is not
    // substituted again.
    return QStringLiteral("(%1) %2 (%3)").arg(clave).arg(estado, abreviado);
}
