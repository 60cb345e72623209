/*
 * Exercises ModeloDeCalendario, the in-memory grid of calendar rows, and its round trip through
 * the CalendarioMaestro and CalendarioDetalle tables. Most tests build a model, change it through
 * iniciaFila, pega, cambiaGeneral or fijaNumDias, and read rows back from dias() or week numbers
 * from semanas(). Pasting entry or lunch values recomputes the row's exit, lunch end and effective
 * hours, so the assertions read those derived fields. The database test first inserts a master
 * row, then writes the detail with escribeDetalle. It checks the raw columns and then reloads
 * through leeCalendario to compare with the model it saved.
 */
#include "db/Consulta.h"
#include "masterdata/ModeloDeCalendario.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

// Compares times as HH:mm text, so seconds play no part and a failing assertion prints a readable
// value.
QString hm(const QTime& t) { return t.toString(QStringLiteral("HH:mm")); }

// A new calendar: Monday to Friday 08:00-19:00 with lunch 13:00-14:00 and
// 10 effective hours, the weekend at rest.
TEST(ModeloDeCalendario, unCalendarioNuevo)
{
    const ModeloDeCalendario m;
    ASSERT_EQ(m.numDias(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const DiaDeCalendario& d = m.dias()[static_cast<size_t>(i)];
        EXPECT_EQ(d.dia, i + 1);
        // Rows 0 to 4 are Monday to Friday because dia counts from 1 at row 0.
        if (i < 5) {
            EXPECT_EQ(d.tipo, kLabor);
            EXPECT_EQ(hm(d.entrada), "08:00");
            EXPECT_EQ(hm(d.salida), "19:00");
            EXPECT_EQ(d.diaSalida, d.dia);
            EXPECT_EQ(hm(d.entradaComida), "13:00");
            EXPECT_EQ(hm(d.salidaComida), "14:00");
            // Eleven hours from 08:00 to 19:00, less the one-hour lunch, give 10.
            EXPECT_DOUBLE_EQ(d.horasEfectivas, 10.0);
            EXPECT_EQ(d.toleranciaEntrada, 10);
            EXPECT_EQ(d.toleranciaSalida, 0);
            EXPECT_EQ(d.toleranciaEntradaComida, 10);
            EXPECT_EQ(d.toleranciaSalidaComida, 10);
        } else {
            EXPECT_EQ(d.tipo, kDescanso);
            EXPECT_EQ(hm(d.entrada), "00:00");
            // A rest day has nothing to work, so minutosPorTrabajar() is 0.
            EXPECT_EQ(d.minutosPorTrabajar(), 0);
            EXPECT_EQ(d.toleranciaEntrada, 0);
            EXPECT_DOUBLE_EQ(d.horasEfectivas, 0.0);
        }
    }
}

// Exit and lunch end cross midnight onto the next day of the week; Sunday
// wraps to Monday; a lunch as long as the work is no lunch.
TEST(ModeloDeCalendario, salidasYComidasQueCruzanElDia)
{
    // fila is the 0-based row, so fila 6 is Sunday (dia 7) and fila 2 is Wednesday. Traced: 22:00
    // plus 10 hours on Wednesday gives 08:00 on day 4, and 08:00 plus 72 hours on Monday gives
    // 08:00 on Thursday, day 4. Effective hours are work less lunch: 10 - 1 = 9 and 72 - 1 = 71. A
    // 1-hour lunch inside 1 hour of work is dropped, which leaves 1.0 hours and a 00:00 lunch end.
    const struct {
        const char* nombre;
        int fila;
        QTime entrada;
        int horas;
        QTime comida;
        int horasComida;
        const char* salida;
        int diaSalida;
        const char* finComida;
        int diaFinComida;
        double efectivas;
    } casos[] = {
        {"de noche en domingo", 6, QTime(22, 0), 10, QTime(2, 0), 1, "08:00", 1, "03:00", 7, 9.0},
        {"de noche entre semana", 2, QTime(22, 0), 10, QTime(23, 30), 1, "08:00", 4, "00:30", 4, 9.0},
        {"tres días seguidos", 0, QTime(8, 0), 72, QTime(13, 0), 1, "08:00", 4, "14:00", 1, 71.0},
        {"comida igual al trabajo", 1, QTime(8, 0), 1, QTime(8, 30), 1, "09:00", 2, "00:00", 2, 1.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ModeloDeCalendario m;
        // iniciaFila makes the row a working day before the pastes. Minutes are pasted as 0, so
        // the work length is whole hours.
        m.iniciaFila(c.fila, kLabor);
        m.pega(c.fila, ColumnaDeCalendario::Entrada, c.entrada);
        m.pega(c.fila, ColumnaDeCalendario::Horas, c.horas);
        m.pega(c.fila, ColumnaDeCalendario::Minutos, 0);
        m.pega(c.fila, ColumnaDeCalendario::EntradaComida, c.comida);
        m.pega(c.fila, ColumnaDeCalendario::HorasComida, c.horasComida);
        const DiaDeCalendario& d = m.dias()[static_cast<size_t>(c.fila)];
        EXPECT_EQ(hm(d.salida), c.salida);
        EXPECT_EQ(d.diaSalida, c.diaSalida);
        EXPECT_EQ(hm(d.salidaComida), c.finComida);
        EXPECT_EQ(d.diaSalidaComida, c.diaFinComida);
        EXPECT_DOUBLE_EQ(d.horasEfectivas, c.efectivas);
    }
}

// Weeks: 1 at the start, one more at every Monday after a Sunday.
TEST(ModeloDeCalendario, semanasDelCiclo)
{
    ModeloDeCalendario m;
    // Fourteen rows from Monday: rows 0-6 are week 1 and rows 7-13 are week 2.
    m.fijaNumDias(14);
    std::vector<int> esperadas(7, 1);
    esperadas.insert(esperadas.end(), 7, 2);
    EXPECT_EQ(m.semanas(), esperadas);

    // From a Wednesday the week changes at the first Monday.
    for (int i = 0; i < m.numDias(); ++i)
        m.dia(i).dia = (i + 2) % 7 + 1;
    // Rows now start on Wednesday, since (i + 2) % 7 + 1 gives 3 at row 0, 7 at row 4 and 1 at row
    // 5. The next Monday falls at row 12, so row 13 is already in week 3.
    const std::vector<int> desdeMiercoles = m.semanas();
    EXPECT_EQ(desdeMiercoles[4], 1);  // Sunday
    EXPECT_EQ(desdeMiercoles[5], 2);  // Monday
    EXPECT_EQ(desdeMiercoles[13], 3);
}

// Pasted values stop at what the column takes.
TEST(ModeloDeCalendario, pegarRespetaLosLimites)
{
    // The caps seen here are 180 minutes for tolerances, 72 for hours and 59 for minutes. A value
    // in range, such as 30, is stored as pasted.
    const struct {
        ColumnaDeCalendario columna;
        int pegado;
        int guardado;
    } casos[] = {
        {ColumnaDeCalendario::ToleranciaEntrada, 200, 180}, {ColumnaDeCalendario::ToleranciaEntrada, 30, 30},
        {ColumnaDeCalendario::ToleranciaSalidaComida, 181, 180}, {ColumnaDeCalendario::Horas, 99, 72},
        {ColumnaDeCalendario::Minutos, 75, 59},
    };
    for (const auto& c : casos) {
        ModeloDeCalendario m;
        m.pega(0, c.columna, c.pegado);
        const DiaDeCalendario& d = m.dias()[0];
        // Picks the field that the pasted column writes to.
        const int guardado = c.columna == ColumnaDeCalendario::ToleranciaEntrada       ? d.toleranciaEntrada
                             : c.columna == ColumnaDeCalendario::ToleranciaSalidaComida ? d.toleranciaSalidaComida
                             : c.columna == ColumnaDeCalendario::Horas                  ? d.horas
                                                                                        : d.minutos;
        EXPECT_EQ(guardado, c.guardado) << c.pegado;
    }
}

// A general control goes into every working day, never into rest days;
// more days keep the rows there are.
TEST(ModeloDeCalendario, generalesYNumeroDeDias)
{
    ModeloDeCalendario m;
    // A per-row tolerance on Wednesday, so the resizes below can show that they keep it.
    m.pega(2, ColumnaDeCalendario::ToleranciaEntrada, 25);
    // Moving the general entry to 07:00 moves Monday's exit to 18:00, keeping the 11-hour span.
    // Saturday, a rest day, stays at 00:00.
    m.cambiaGeneral(ColumnaDeCalendario::Entrada, QTime(7, 0));
    EXPECT_EQ(hm(m.dias()[0].entrada), "07:00");
    EXPECT_EQ(hm(m.dias()[0].salida), "18:00");
    EXPECT_EQ(hm(m.dias()[5].entrada), "00:00");
    // Growing to 9 rows adds rows 7 and 8, and row 7 continues the week as Monday.
    m.fijaNumDias(9);
    EXPECT_EQ(m.dias()[2].toleranciaEntrada, 25);
    EXPECT_EQ(m.dias()[7].dia, 1);
    EXPECT_EQ(m.dias()[7].tipo, kLabor);
    EXPECT_EQ(hm(m.dias()[7].entrada), "07:00");  // new rows take today's general values
    m.fijaNumDias(3);
    EXPECT_EQ(m.numDias(), 3);
    // Zero days is raised to one row.
    m.fijaNumDias(0);
    EXPECT_EQ(m.numDias(), 1);
}

// Fixture giving the tests the database connection cx from PruebaConEmpresa.
class CalendarioGuardado : public PruebaConEmpresa {};

// What is saved is what loads again, in grid order; odd stored times load
// with the editor's defaults.
TEST_F(CalendarioGuardado, guardaYLeeDeNuevo)
{
    ModeloDeCalendario m;
    m.fijaNumDias(14);
    // Thursday entering at 22:00 keeps the 11-hour span, so it leaves at 09:00 the next day. The
    // raw Salida column is checked for that value.
    m.pega(3, ColumnaDeCalendario::Entrada, QTime(22, 0));
    {
        Transaccion tr(cx);
        // The master row with key 9 goes in before its detail rows.
        Consulta(tr, QStringLiteral("Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario) "
                                    "Values (9, 'Dos semanas')"))
            .ejecuta();
        escribeDetalle(tr, 9, m);
        tr.commit();
    }
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        // Ordering by DifDias returns the rows in grid order. The columns come back as 0 DifDias,
        // 1 NumDia, 2 Semana, 3 Tipo, 4 Salida.
        const std::vector<Fila> filas = Consulta(tr, QStringLiteral("Select DifDias, NumDia, Semana, Tipo, Salida "
                                                                    "From CalendarioDetalle Where ClaveCalendario = 9 "
                                                                    "Order By DifDias"))
                                            .filas();
        ASSERT_EQ(filas.size(), 14u);
        // Row 7 is the Monday that opens week 2.
        EXPECT_EQ(filas[7][1].toInt(), 1);
        EXPECT_EQ(filas[7][2].toInt(), 2);
        EXPECT_EQ(filas[6][3].toInt(), 1);
        EXPECT_EQ(hm(filas[3][4].toTime()), "09:00");
        const std::optional<ModeloDeCalendario> leido = leeCalendario(tr, 9);
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->numDias(), 14);
        for (size_t i = 0; i < 14; ++i) {
            EXPECT_EQ(leido->dias()[i].tipo, m.dias()[i].tipo) << i;
            EXPECT_EQ(hm(leido->dias()[i].salida), hm(m.dias()[i].salida)) << i;
            EXPECT_EQ(leido->dias()[i].diaSalida, m.dias()[i].diaSalida) << i;
        }
        // A key with no stored calendar loads as an empty optional.
        EXPECT_FALSE(leeCalendario(tr, 10));
    }

    // A 5000-minute day and a 300-minute lunch load with the editor's defaults.
    {
        Transaccion tr(cx);
        // DifDias = 1 is the first grid row. 5000 minutes is more than the 72-hour cap (4320
        // minutes) that pasting keeps.
        Consulta(tr, QStringLiteral("Update CalendarioDetalle Set MinutosPorTrabajar = 5000, MinutosParaComida = 300 "
                                    "Where ClaveCalendario = 9 And DifDias = 1"))
            .ejecuta();
        const std::optional<ModeloDeCalendario> leido = leeCalendario(tr, 9);
        ASSERT_TRUE(leido);
        // The row falls back to 11 hours, 0 minutes and no lunch, and the general work hours read
        // 11 too.
        EXPECT_EQ(leido->dias()[0].horas, 11);
        EXPECT_EQ(leido->dias()[0].minutos, 0);
        EXPECT_EQ(leido->dias()[0].minutosParaComida(), 0);
        EXPECT_EQ(leido->generales().horasLabor, 11);
    }
}

} // namespace
