// The pieces every payroll window and command share: the options of the
// payroll commands and the export tabs' rounding group and overtime boxes.

#include "payroll/OpcionesDeNomina.h"
#include "payroll/PanelDeNomina.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QWidget>

// RedondeoDeOrden, ElementoDeOrden and FiltrosDeOrden each return an empty string on success or
// the message for the rejected option, and write their result through the last argument.
TEST(OpcionesDeNomina, redondeoListaYFiltrosConSusRechazos)
{
    struct Caso {
        OpcionesDeOrden v;
        Redondeo esperado;
        QString problema;
    };
    // Values are matched exactly, so "Medias" and the empty string are refused. Since r starts as
    // MediasHoras and MediasHoras is also the default passed in, the refused cases only show that
    // r ends as MediasHoras.
    const Caso casos[] = {
        {{}, Redondeo::MediasHoras, {}},  // without the option, the command's own default
        {{{"redondeo", "completas"}}, Redondeo::HorasCompletas, {}},
        {{{"redondeo", "medias"}}, Redondeo::MediasHoras, {}},
        {{{"redondeo", "fraccion"}}, Redondeo::ParteFraccionaria, {}},
        {{{"redondeo", "Medias"}}, Redondeo::MediasHoras, QStringLiteral("--redondeo debe ser completas, medias o fraccion")},
        {{{"redondeo", ""}}, Redondeo::MediasHoras, QStringLiteral("--redondeo debe ser completas, medias o fraccion")},
    };
    for (const Caso& c : casos) {
        Redondeo r = Redondeo::MediasHoras;
        // The option value is streamed into each failure, so a failing case names itself.
        EXPECT_EQ(RedondeoDeOrden(c.v, Redondeo::MediasHoras, r), c.problema) << c.v.value("redondeo").toStdString();
        EXPECT_EQ(r, c.esperado) << c.v.value("redondeo").toStdString();
    }

    const QStringList tipos = {QStringLiteral("Todos"), QStringLiteral("Semanal"), QStringLiteral("Especial")};
    int posicion = 0;
    // With the key absent, posicion keeps its 0 and no message is returned.
    EXPECT_EQ(ElementoDeOrden({}, QStringLiteral("tipo-nomina"), tipos, posicion), QString());
    EXPECT_EQ(posicion, 0);
    // " especial " is found as "Especial" at index 2, so surrounding spaces and letter case do not
    // matter for this lookup.
    EXPECT_EQ(ElementoDeOrden({{"tipo-nomina", " especial "}}, QStringLiteral("tipo-nomina"), tipos, posicion), QString());
    EXPECT_EQ(posicion, 2);
    // The message lists every element of tipos, the last joined by "o". posicion keeps the 2 from
    // the previous call, so a refusal does not reset it.
    EXPECT_EQ(ElementoDeOrden({{"tipo-nomina", "Mensual"}}, QStringLiteral("tipo-nomina"), tipos, posicion),
              QStringLiteral("--tipo-nomina debe ser Todos, Semanal o Especial"));
    EXPECT_EQ(posicion, 2);

    FiltrosDeEmpleados f;
    // Every given key fills its field; calendario is not given, so ClaveCalendario stays 0, and
    // the name is kept exactly as written.
    EXPECT_EQ(FiltrosDeOrden({{"departamento", "3"}, {"sucursal", "4"}, {"empleado-ini", "10"}, {"empleado-fin", "20"},
                              {"nombre", "ana"}},
                             f),
              QString());
    EXPECT_EQ(f.ClaveDepartamento, 3);
    EXPECT_EQ(f.ClaveCalendario, 0);
    EXPECT_EQ(f.ClaveSucursal, 4);
    EXPECT_EQ(f.ClaveEmpleadoINI, 10);
    EXPECT_EQ(f.ClaveEmpleadoFIN, 20);
    EXPECT_EQ(f.Nombre, QStringLiteral("ana"));
    // A negative number, text, a decimal and an empty value are each refused with the option's
    // name prefixed by "--"; g is fresh for each value so no earlier result carries over.
    for (const char* malo : {"-1", "x", "1.5", ""}) {
        FiltrosDeEmpleados g;
        EXPECT_EQ(FiltrosDeOrden({{"puesto", malo}}, g), QStringLiteral("--puesto debe ser un número entero")) << malo;
    }
}

// The second argument of ParametrosDeOrden becomes the database. Without "usuario" the user is
// SYSDBA with role Administrador, and any other user gets Normal.
TEST(OpcionesDeNomina, laBaseDeLaEmpresaYSuRol)
{
    const ParametrosConexion sysdba = ParametrosDeOrden({{"clave", "x"}}, QStringLiteral("/tmp/e.fdb"));
    EXPECT_EQ(sysdba.baseDeDatos, QStringLiteral("/tmp/e.fdb"));
    EXPECT_EQ(sysdba.usuario, QStringLiteral("SYSDBA"));
    EXPECT_EQ(sysdba.rol, QStringLiteral("Administrador"));
    EXPECT_EQ(sysdba.clave, QStringLiteral("x"));
    const ParametrosConexion otro =
        ParametrosDeOrden({{"usuario", "ana"}, {"servidor", "srv"}, {"clave", "y"}}, QStringLiteral("e.fdb"));
    EXPECT_EQ(otro.servidor, QStringLiteral("srv"));
    EXPECT_EQ(otro.rol, QStringLiteral("Normal"));
    // " sysdba " still gives Administrador, so the user is compared after trimming and without
    // regard to case.
    EXPECT_EQ(ParametrosDeOrden({{"usuario", " sysdba "}}, {}).rol, QStringLiteral("Administrador"));
}

TEST(PanelDeNomina, redondeoPeriodoYDoblesConTriples)
{
    QWidget w;
    auto* forma = new QFormLayout(&w);
    const TPeriodoDeNomina p = AgregaPeriodo(*forma, "dtIni", "dtFin");
    p.fin->setDate(QDate(2024, 3, 20));
    // The end was set to 20 March first; setting the start to 4 March brings the end back to 4
    // March, so moving the start moves the end even when the start is earlier.
    p.inicio->setDate(QDate(2024, 3, 4));
    EXPECT_EQ(p.fin->date(), QDate(2024, 3, 4));  // the start carries the end along
    EXPECT_EQ(p.inicio->displayFormat(), QStringLiteral("dd/MM/yyyy"));

    auto* grupo = new TGrupoDeRedondeo(QStringLiteral("Redondeo"));
    forma->addRow(grupo);
    // setRedondeo and redondeo round-trip all three values.
    for (Redondeo r : {Redondeo::HorasCompletas, Redondeo::MediasHoras, Redondeo::ParteFraccionaria}) {
        grupo->setRedondeo(r);
        EXPECT_EQ(grupo->redondeo(), r);
    }
    // Button id 0 is HorasCompletas and id 2 ParteFraccionaria; a click changes the group's value
    // just as setRedondeo does.
    grupo->botones()->button(0)->click();
    EXPECT_EQ(grupo->redondeo(), Redondeo::HorasCompletas);
    EXPECT_EQ(grupo->botones()->button(0)->text(), QStringLiteral("Horas completas"));
    EXPECT_EQ(grupo->botones()->button(2)->text(), QStringLiteral("Parte fraccionaria"));

    auto* dobles = CreaCasilla("cbDobles", QStringLiteral("Horas extras dobles"));
    auto* triples = CreaCasilla("cbTriples", QStringLiteral("Horas extras triples"));
    // Once linked, checking triples also checks doubles, and unchecking doubles also unchecks
    // triples.
    EnlazaDoblesYTriples(dobles, triples);
    triples->setChecked(true);
    EXPECT_TRUE(dobles->isChecked());
    dobles->setChecked(false);
    EXPECT_FALSE(triples->isChecked());
    // Settings: triples only together with doubles.
    struct Caso {
        bool d, t, dobles, triples;
    };
    // Each case gives the requested d and t, then the expected boxes; asking for triples without
    // doubles leaves both unchecked.
    for (const Caso c : {Caso{true, true, true, true}, Caso{true, false, true, false}, Caso{false, true, false, false},
                         Caso{false, false, false, false}}) {
        PonDoblesYTriples(dobles, triples, c.d, c.t);
        EXPECT_EQ(dobles->isChecked(), c.dobles);
        EXPECT_EQ(triples->isChecked(), c.triples);
    }
    // The two boxes were never added to w's layout, so the test deletes them itself.
    delete dobles;
    delete triples;
}
