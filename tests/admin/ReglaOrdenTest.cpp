// chelvo-admin regla.

#include "admin/Orden.h"
#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// Incident 5 is set up with AplicaDomingo 0 and MaxMensual 1, and employee 1 already has it
// applied on 2026-04-06. The Sunday and monthly-limit cases below rely on these values.
class OrdenRegla : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, AplicaDomingo, "
                                   "MaxMensual) Values (5, 'Permiso', 0, 1)"));
        empleado(cx, {.clave = 1});
        ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
                                   "Values (5, 1, '2026-04-06')"));
    }

    // Stores the rule SQL in SQLRegla1 of incident 5. Each case calls it first, so no rule carries
    // over from the case before.
    void regla(const QString& sql)
    {
        ejecuta(cx, QStringLiteral("Update CatalogoIncidencias Set SQLRegla1 = :Sql Where ClaveIncidencia = 5"),
                {{"Sql", sql}});
    }
};

// 2026-05-17 is a Sunday, and 2026-04-07 falls in the same month as the incident already applied.
// A rule returning 'V' allows the incident and one returning 'F' refuses it. In the prohibited
// case, the rule's text is echoed with its \r shown as \n, although it only selects. Every case
// exits with code 0 and writes nothing to the error stream, since a refusal is a normal answer.
TEST_F(OrdenRegla, respondeComoLaVentana)
{
    struct Caso {
        const char* nombre;
        const char* regla;
        const char* fecha;
        const char* salida;
    };
    const Caso casos[] = {
        {"pasa", "", "2026-05-18", "Se puede aplicar\n"},
        {"domingo", "", "2026-05-17", "¡El día domingo no se puede aplicar esta incidencia!\nNo se puede aplicar\n"},
        {"mensual", "", "2026-04-07", "¡La regla mensual no permite aplicar esta incidencia!\nNo se puede aplicar\n"},
        {"regla V", "Select 'V' As Valor From Rdb$Database", "2026-05-18", "Se puede aplicar\n"},
        {"regla F", "Select 'F' As Valor From Rdb$Database", "2026-05-18", "No se puede aplicar\n"},
        {"prohibida", "Select 'V' As Valor\rFrom Rdb$Database Where 'x' <> 'deleted'", "2026-05-18",
         "Este comando no esta permitido:\n\nSelect 'V' As Valor\nFrom Rdb$Database Where 'x' <> 'deleted'\n"
         "No se puede aplicar\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        regla(QString::fromUtf8(c.regla));
        const ResultadoDeOrden r = corre({"regla", ruta, "5", "1", c.fecha});
        EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
        EXPECT_EQ(r.salida, QString::fromUtf8(c.salida));
        EXPECT_TRUE(r.errores.isEmpty());
    }
    // An incident key that is not in the catalog is reported on standard output, followed by the
    // refusal line.
    const ResultadoDeOrden r = corre({"regla", ruta, "99", "1", "2026-05-18"});
    EXPECT_EQ(r.salida, QStringLiteral("La clave de incidencia 99 no ha sido registrada\nNo se puede aplicar\n"));
}

// A rule with a wrong column name and one with broken SQL are database errors, not refusals: exit
// code 1, an "Error: " prefix, and nothing on standard output.
TEST_F(OrdenRegla, erroresDeLaBase)
{
    for (const char* sql : {"Select 1 As Otra From Rdb$Database", "Select 'V' As Valor Frm Rdb$Database"}) {
        SCOPED_TRACE(sql);
        regla(QString::fromUtf8(sql));
        const ResultadoDeOrden r = corre({"regla", ruta, "5", "1", "2026-05-18"});
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.errores.startsWith(QStringLiteral("Error: "))) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty());
    }
}

// A missing date, non-numeric keys, a date not written AAAA-MM-DD, an extra argument and an
// unknown option each exit with code 2 and print the regla usage text.
TEST_F(OrdenRegla, rechazaLoQueNoEntiende)
{
    const QStringList casos[] = {
        {"regla", ruta, "5", "1"},
        {"regla", ruta, "cinco", "1", "2026-05-18"},
        {"regla", ruta, "5", "uno", "2026-05-18"},
        {"regla", ruta, "5", "1", "18/05/2026"},
        {"regla", ruta, "5", "1", "2026-05-18", "sobra"},
        {"regla", ruta, "5", "1", "2026-05-18", "--otra", "x"},
    };
    for (const QStringList& args : casos) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ResultadoDeOrden r = corre(args);
        EXPECT_EQ(r.codigo, 2);
        EXPECT_TRUE(r.errores.contains(QStringLiteral("Uso: chelvo-admin regla")));
    }
    const ResultadoDeOrden ayuda = corre({"regla", "--help"});
    EXPECT_EQ(ayuda.codigo, 0);
    EXPECT_TRUE(ayuda.salida.startsWith(QStringLiteral("Uso: chelvo-admin regla RUTA INCIDENCIA EMPLEADO AAAA-MM-DD")));
}

} // namespace
