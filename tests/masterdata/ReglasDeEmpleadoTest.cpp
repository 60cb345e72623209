/*
 * Checks the employee rules with table-driven cases and no database: the schedule type against its
 * two stored flags, where the calendar generator points next, seniority and age as text with
 * quinquennia, the terminal name and the state label. Each test builds plain inputs, calls one
 * rule and compares every field it cares about.
 */
#include "masterdata/ReglasDeEmpleado.h"

#include <gtest/gtest.h>

namespace {

// Builds n weeks of weekday numbers 1..7 starting at primerDia. For example, semanas(1, 3) gives
// 3,4,5,6,7,1,2, so a calendar that starts on Wednesday reaches Monday at position 6.
std::vector<int> semanas(int n, int primerDia = 1)
{
    std::vector<int> d;
    for (int i = 0; i < 7 * n; ++i)
        d.push_back((primerDia - 1 + i) % 7 + 1);
    return d;
}

TEST(ReglasDeEmpleado, tipoHorarioYSusBanderasVanYVienen)
{
    // Each row must map both ways: the type to its flags, and the two flags back to the same type.
    struct Caso {
        TipoHorario tipo;
        BanderasDeHorario banderas;
    } casos[] = {
        {TipoHorario::Normal, {0, 0}},
        {TipoHorario::Abierto, {1, 0}},
        {TipoHorario::AbiertoConControl, {0, 1}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(BanderasDe(c.tipo), c.banderas) << static_cast<int>(c.tipo);
        EXPECT_EQ(TipoHorarioDe(c.banderas.horarioAbierto, c.banderas.controlDeAsistencia), c.tipo);
    }
    // Attendance control wins when both are stored.
    EXPECT_EQ(TipoHorarioDe(1, 1), TipoHorario::AbiertoConControl);
}

TEST(ReglasDeEmpleado, punteroDeGeneracion)
{
    // A fixed today. Cases that checked in today expect the pointer on manana; the rest stay on t.
    const QDate t(2024, 5, 15);
    const QDate manana = t.addDays(1);
    struct Caso {
        const char* nombre;
        std::vector<int> dias;
        // One-based position in dias. Position 10 of two weeks is the third entry of week 2, so
        // numDia 3 and semana 2. With an open schedule numDia is the raw position and the week
        // stays 1.
        int posicion;
        bool abierto;
        bool checoHoy;
        PunteroDeCalendario esperado;
    } casos[] = {
        {"una semana", semanas(1), 3, false, false, {t, 3, 1}},
        {"dos semanas, posición en la segunda", semanas(2), 10, false, false, {t, 3, 2}},
        {"dos semanas, último día", semanas(2), 14, false, false, {t, 7, 2}},
        {"checó hoy: martes a miércoles", semanas(1), 2, false, true, {manana, 3, 1}},
        {"checó hoy: domingo a lunes, semana vuelve a 1 (W=1)", semanas(1), 7, false, true, {manana, 1, 1}},
        {"checó hoy: domingo de la primera semana a lunes de la segunda", semanas(2), 7, false, true, {manana, 1, 2}},
        {"checó hoy: domingo de la última semana a lunes de la primera", semanas(2), 14, false, true, {manana, 1, 1}},
        {"inicia en miércoles: el lunes abre la segunda semana", semanas(1, 3), 6, false, false, {t, 1, 2}},
        {"horario abierto: el día es la posición, semana 1", semanas(2), 11, true, false, {t, 11, 1}},
        {"horario abierto aunque haya checado", semanas(1), 4, true, true, {t, 4, 1}},
    };
    for (const Caso& c : casos) {
        const PunteroDeCalendario p = PunteroDeGeneracion(c.dias, c.posicion, c.abierto, c.checoHoy, t);
        EXPECT_EQ(p.fecha, c.esperado.fecha) << c.nombre;
        EXPECT_EQ(p.numDia, c.esperado.numDia) << c.nombre;
        EXPECT_EQ(p.semana, c.esperado.semana) << c.nombre;
    }
    // The week count is not dias.size()/7. Seven days starting on Wednesday hold a Monday mid-list
    // and count as two weeks.
    EXPECT_EQ(SemanasDelCalendario(semanas(1)), 1);
    EXPECT_EQ(SemanasDelCalendario(semanas(3)), 3);
    EXPECT_EQ(SemanasDelCalendario(semanas(1, 3)), 2);
}

TEST(ReglasDeEmpleado, antiguedad)
{
    struct Caso {
        QDate inicio;
        QDate hoy;
        const char* texto;
        // Quinquenios are whole years divided by five: 15 years give 3, and both 14 and 11 years
        // give 2.
        int quinquenios;
    } casos[] = {
        // 29 February moves to the 28th in common years.
        {QDate(2008, 2, 29), QDate(2023, 3, 1), "15 años 1 día   (Meses: 180  Días: 5479)", 3},
        {QDate(2008, 2, 29), QDate(2022, 6, 15), "14 años 3 meses 18 días   (Meses: 171  Días: 5220)", 2},
        // Singular parts, then plural ones.
        {QDate(2022, 1, 1), QDate(2023, 2, 2), "1 año 1 mes 1 día   (Meses: 13  Días: 397)", 0},
        {QDate(2020, 1, 1), QDate(2023, 3, 4), "3 años 2 meses 3 días   (Meses: 38  Días: 1158)", 0},
        {QDate(2010, 6, 15), QDate(2021, 6, 20), "11 años 5 días   (Meses: 132  Días: 4023)", 2},
        {QDate(2024, 1, 31), QDate(2024, 3, 1), "30 días   (Meses: 0  Días: 30)", 0},
        {QDate(2024, 3, 10), QDate(2024, 3, 10), "  (Meses: 0  Días: 0)", 0},
    };
    // Zero parts are dropped from the text, so equal dates leave only the two leading spaces and
    // the totals.
    for (const Caso& c : casos) {
        const Antiguedad a = CalculaAntiguedad(c.inicio, c.hoy);
        EXPECT_EQ(a.texto, QString::fromUtf8(c.texto)) << c.inicio.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(a.quinquenios, c.quinquenios) << c.inicio.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(a.futura);
    }
    // A start after today is flagged futura, with a fixed text and no quinquennia.
    const Antiguedad futura = CalculaAntiguedad(QDate(2030, 1, 1), QDate(2024, 3, 10));
    EXPECT_TRUE(futura.futura);
    EXPECT_EQ(futura.texto, QStringLiteral("Sin antigüedad"));
    EXPECT_EQ(futura.quinquenios, 0);
}

TEST(ReglasDeEmpleado, edad)
{
    const Antiguedad e = CalculaEdad(QDate(2000, 2, 29), QDate(2023, 3, 1));
    EXPECT_EQ(e.anios, 23);
    EXPECT_EQ(e.quinquenios, 0);  // age never gives quinquennia
    EXPECT_TRUE(e.texto.startsWith(QStringLiteral("23 años ")));
    // Age uses "?" as its future text, not the seniority wording.
    const Antiguedad futura = CalculaEdad(QDate(2025, 1, 1), QDate(2024, 3, 10));
    EXPECT_TRUE(futura.futura);
    EXPECT_EQ(futura.texto, QStringLiteral("?"));
}

TEST(ReglasDeEmpleado, nombreParaTerminalYClaveDeEstado)
{
    // The nickname is trimmed. A blank one falls back to the name and both surnames joined by
    // single spaces.
    EXPECT_EQ(NombreParaTerminal(QStringLiteral("  Juanito  "), QStringLiteral("Juan"), QStringLiteral("Pérez"), QStringLiteral("Gómez")),
              QStringLiteral("Juanito"));
    EXPECT_EQ(NombreParaTerminal(QStringLiteral("   "), QStringLiteral("Juan"), QStringLiteral("Pérez"), QStringLiteral("Gómez")),
              QStringLiteral("Juan Pérez Gómez"));

    // The key is read from the leading parenthesised number. Empty text, a label without
    // parentheses or a non-numeric key all give 0.
    struct Caso {
        QString etiqueta;
        int clave;
    } casos[] = {
        {EtiquetaDeEstado(14, QStringLiteral("Jalisco"), QStringLiteral("Jal.")), 14},
        {QStringLiteral("(9) Ciudad de México (CDMX)"), 9},
        {QString(), 0},
        {QStringLiteral("Jalisco"), 0},
        {QStringLiteral("(x) Jalisco (Jal.)"), 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ClaveEstadoDeEtiqueta(c.etiqueta), c.clave) << c.etiqueta.toStdString();
    // The label format that ClaveEstadoDeEtiqueta reads back: (key) name (abbreviation).
    EXPECT_EQ(EtiquetaDeEstado(14, QStringLiteral("Jalisco"), QStringLiteral("Jal.")), QStringLiteral("(14) Jalisco (Jal.)"));
}

} // namespace
