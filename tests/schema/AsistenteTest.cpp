/*
 * Tests the data behind the new-company assistant: official and non-official holidays for an
 * inclusive range of years, the login proposed from a user's name, the payroll incidence catalogs,
 * and llenaEmpresaNueva, which fills an empty company from OpcionesDeAsistente. The LlenaEmpresa
 * fixture adds read-only helpers that return key/text pairs or a single count. The fill tests
 * start from porOmision, switch items off or skip whole catalogs, and then check row counts,
 * renumbered keys, each calendar's schedule, the holiday flags and that the stored queries run.
 */
#include "db/Consulta.h"
#include "schema/Asistente.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

namespace {

// Builds QStrings from UTF-8 literals so that accented expected values compare correctly.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(FestivosDelAsistente, oficialesPorAnio)
{
    const auto a2024 = festivosOficialesDesde(2024, 2024);
    EXPECT_EQ(a2024.size(), 8u);  // a transmission year
    EXPECT_EQ(a2024[6].fecha, QDate(2024, 12, 1));

    const auto a2025 = festivosOficialesDesde(2025, 2025);
    std::vector<QDate> fechas;
    for (const auto& f : a2025)
        fechas.push_back(f.fecha);
    const std::vector<QDate> esperadas = {QDate(2025, 1, 1),  QDate(2025, 2, 3),   QDate(2025, 3, 17), QDate(2025, 5, 1),
                                          QDate(2025, 9, 16), QDate(2025, 11, 17), QDate(2025, 12, 25)};
    EXPECT_EQ(fechas, esperadas);
    for (const auto& f : a2025)
        EXPECT_TRUE(f.incluir);

    // Before the Monday rule these dates stay fixed: 21 March in 2006 and 20 November in 2005.
    EXPECT_EQ(festivosOficialesDesde(2006, 2006)[2].fecha, QDate(2006, 3, 21));
    EXPECT_EQ(festivosOficialesDesde(2005, 2005)[5].fecha, QDate(2005, 11, 20));
    // A range that ends before it starts gives nothing.
    EXPECT_TRUE(festivosOficialesDesde(2025, 2024).empty());
    EXPECT_TRUE(festivosNoOficialesDesde(2025, 2024).empty());
    // The range includes both ends and joins the years' lists: 8 holidays for 2024 plus 7 for 2025
    // gives 15.
    EXPECT_EQ(festivosOficialesDesde(2024, 2025).size(), 15u);
}

TEST(FestivosDelAsistente, diaDelPadreEsElSegundoDomingoDeJunio)
{
    // Of 2025's 14 non-official days, index 9 is the second Sunday of June: 1 June 2025 is a
    // Sunday, so the second is the 8th.
    const auto v = festivosNoOficialesDesde(2025, 2025);
    ASSERT_EQ(v.size(), 14u);
    EXPECT_EQ(v[9].descripcion, u8("Día del Padre"));
    EXPECT_EQ(v[9].fecha, QDate(2025, 6, 8));
}

TEST(LoginPropuesto, soloLetrasYNoReservado)
{
    // Each pair is a name and the expected login. Plain lowercase letters and "Operador" are kept.
    // Accents, spaces, digits, an empty name, a reserved word in any case and 21 letters all fall
    // back to "Chelvo".
    const std::pair<const char*, const char*> casos[] = {
        {"josé", "Chelvo"}, {"maria", "maria"}, {"", "Chelvo"},     {"Admin", "Chelvo"}, {"juan perez", "Chelvo"},
        {"user1", "Chelvo"}, {"SUPERVISOR", "Chelvo"}, {"abcdefghijklmnopqrstu", "Chelvo"}, {"Operador", "Operador"}};
    for (const auto& [nombre, esperado] : casos)
        EXPECT_EQ(loginPropuesto(u8(nombre)), u8(esperado)) << nombre;
}

class LlenaEmpresa : public PruebaConEmpresa {
protected:
    // Reads the first two columns as key and text in a read-only transaction; the caller's SQL
    // fixes the order.
    std::vector<std::pair<int, QString>> claves(const QString& sql)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        std::vector<std::pair<int, QString>> r;
        for (const Fila& f : Consulta(tr, sql).filas())
            r.emplace_back(f[0].toInt(), f[1].toString());
        return r;
    }
    // Returns the first column of the first row, for Count(*) queries.
    int cuenta(const QString& sql)
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        return Consulta(tr, sql).primera().value()[0].toInt();
    }
};

TEST_F(LlenaEmpresa, excluirRenumeraYCadaCalendarioLlevaSuHorario)
{
    OpcionesDeAsistente o = OpcionesDeAsistente::porOmision(QDate(2025, 3, 1));
    // Switching off the second department and the second calendar makes the later ones move up, so
    // Compras gets key 2 and "Horario Vespertino" becomes calendar 2.
    o.departamentos[1].incluir = false;  // "Ventas"
    o.calendarios[1] = false;            // "Horario Diurno"
    // A blank position adds no row, so the count below is that of the enabled defaults.
    o.puestos.push_back({QStringLiteral("   "), true});  // blank rows are skipped
    o.tipoNomina = 1;
    llenaEmpresaNueva(cx, o);

    const auto deptos = claves(QStringLiteral("Select ClaveDepartamento, DescripcionDepartamento From Departamentos Order By 1"));
    ASSERT_EQ(deptos.size(), 12u);
    EXPECT_EQ(deptos[0], std::make_pair(1, u8("Dirección")));
    EXPECT_EQ(deptos[1], std::make_pair(2, u8("Compras")));
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Puestos")), 26);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Sucursales")), 6);
    // The defaults fill no cost centers.
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CentrosDeCosto")), 0);

    const auto cals = claves(QStringLiteral("Select ClaveCalendario, DescripcionCalendario From CalendarioMaestro Order By 1"));
    ASSERT_EQ(cals.size(), 5u);
    EXPECT_EQ(cals[1], std::make_pair(2, u8("Horario Vespertino")));
    EXPECT_EQ(cals[4], std::make_pair(5, u8("Vigilancia")));
    // Each key holds the schedule of its own calendar, not of its row.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    struct Esperado {
        int clave, dias;
        QTime entrada;
        int minutos;
    };
    // Checks the first day of week 1 for each key, plus the key's total day rows. Calendar 4 has
    // 21 rows, three weeks of 7; calendar 5 works a full 1440-minute day.
    for (const Esperado& e : {Esperado{1, 7, QTime(8, 0), 660}, Esperado{2, 7, QTime(14, 0), 450},
                              Esperado{3, 7, QTime(21, 30), 510}, Esperado{4, 21, QTime(6, 0), 480},
                              Esperado{5, 7, QTime(6, 0), 1440}}) {
        Consulta q(tr, QStringLiteral("Select Entrada, MinutosPorTrabajar From CalendarioDetalle "
                                      "Where ClaveCalendario = :C And Semana = 1 And NumDia = 1"));
        q.param(QStringLiteral("C"), e.clave);
        const auto f = q.primera();
        ASSERT_TRUE(f) << e.clave;
        EXPECT_EQ((*f)[0].toTime(), e.entrada) << e.clave;
        EXPECT_EQ((*f)[1].toInt(), e.minutos) << e.clave;
        Consulta n(tr, QStringLiteral("Select Count(*) From CalendarioDetalle Where ClaveCalendario = :C"));
        n.param(QStringLiteral("C"), e.clave);
        EXPECT_EQ(n.primera().value()[0].toInt(), e.dias) << e.clave;
    }
    // The rotating shift: its third week starts at night; the guard rests on 2, 4, 5, 6, 7.
    Consulta turno(tr, QStringLiteral("Select Entrada, DifDias From CalendarioDetalle Where ClaveCalendario = 4 "
                                      "And Semana = 3 And NumDia = 1"));
    const auto t3 = turno.primera();
    ASSERT_TRUE(t3);
    EXPECT_EQ((*t3)[0].toTime(), QTime(21, 30));
    EXPECT_EQ((*t3)[1].toInt(), 15);
    // List aggregates the ordered rest days (Tipo 1) into a comma-separated string, so the check
    // compares one text value.
    Consulta descansos(tr, QStringLiteral("Select List(NumDia) From (Select NumDia From CalendarioDetalle "
                                          "Where ClaveCalendario = 5 And Tipo = 1 Order By NumDia)"));
    EXPECT_EQ(descansos.primera().value()[0].toString(), QStringLiteral("2,4,5,6,7"));
}

TEST_F(LlenaEmpresa, incidenciasConsultasYFestivos)
{
    struct Caso {
        int tipo;
        int filas;
        int clave;
        const char* corta;
    };
    // Each case gives a payroll type, its catalog size, and one key whose short description is
    // checked. For type 0 only the size is checked.
    for (const Caso& c : {Caso{1, 22, 14, "j"}, Caso{2, 15, 7, "PRSS"}, Caso{0, 19, 0, ""}}) {
        const auto v = incidenciasDeNomina(c.tipo);
        ASSERT_EQ(static_cast<int>(v.size()), c.filas) << c.tipo;
        if (c.clave > 0) {
            EXPECT_EQ(v[static_cast<size_t>(c.clave - 1)].corta, u8(c.corta)) << c.tipo;
        }
    }

    OpcionesDeAsistente o = OpcionesDeAsistente::porOmision(QDate(2025, 3, 1));
    // Skipping these catalogs leaves their tables empty, which also means no calendar detail rows.
    o.sinDepartamentos = o.sinPuestos = o.sinSucursales = o.sinCalendarios = true;
    o.festivos = festivosOficialesDesde(2025, 2026);
    // Excluding the first official holiday, 1 January 2025, leaves that date with no row, while
    // the other official rows of the two years are written.
    o.festivos[0].incluir = false;
    o.festivosNoOficiales = festivosNoOficialesDesde(2025, 2025);
    o.tipoNomina = 2;
    llenaEmpresaNueva(cx, o);

    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Departamentos")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CalendarioDetalle")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Festivos Where Oficial = 'S'")), 13);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Festivos Where Oficial = 'N'")), 14);
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From Festivos Where Fecha = '2025-01-01'")), 0);
    // Payroll type 2 writes its own key 7 and also key 100, FXR, which is flagged as a sanction
    // that affects the day.
    EXPECT_EQ(claves(QStringLiteral("Select ClaveIncidencia, DescripcionCorta From CatalogoIncidencias Where ClaveIncidencia In (7, 100) Order By 1")),
              (std::vector<std::pair<int, QString>>{{7, u8("PRSS")}, {100, u8("FXR")}}));
    EXPECT_EQ(cuenta(QStringLiteral("Select Count(*) From CatalogoIncidencias Where ClaveIncidencia = 100 And Sancion = 1 And AfectarDia = 1")), 1);
    const auto consultas = claves(QStringLiteral("Select ClaveConsulta, DescripcionConsulta From Consultas Order By 1"));
    ASSERT_EQ(consultas.size(), 2u);
    EXPECT_EQ(consultas[1].second, u8("¿Quien no ha registrado su foto?"));
    // The stored queries run.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // Every query the company receives must run against the new schema without throwing.
    for (const Fila& f : Consulta(tr, QStringLiteral("Select SQL From Consultas")).filas())
        EXPECT_NO_THROW(Consulta(tr, f[0].toString()).filas());
}

TEST_F(LlenaEmpresa, noi5LlevaSusBanderas)
{
    OpcionesDeAsistente o = OpcionesDeAsistente::porOmision(QDate(2025, 3, 1));
    o.tipoNomina = 0;
    llenaEmpresaNueva(cx, o);
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    const auto f = Consulta(tr, QStringLiteral("Select DescripcionIncidencia, EsFalta, Dia7, PTU, INFONAVIT, IMSS "
                                               "From CatalogoIncidencias Where ClaveIncidencia = 9"))
                       .primera();
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[0].toString(), u8("Ausent. sin 7o. dia"));
    EXPECT_EQ((*f)[1].toInt(), 1);
    // Joins the four one-letter flags of incidence 9 for type 0 into one string, so one comparison
    // covers them all.
    EXPECT_EQ((*f)[2].toString() + (*f)[3].toString() + (*f)[4].toString() + (*f)[5].toString(), QStringLiteral("NSSA"));
}

} // namespace
