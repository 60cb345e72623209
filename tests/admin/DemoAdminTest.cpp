/*
 * Runs chelvo-admin "crear --demo" in-process for two cases, checks each new file with
 * "verificar", then opens it directly and reads its rows. Each case names its own file in the test
 * database folder and substitutes that path for the RUTA placeholder. The first case must get the
 * demo company's fixed name, RFC and payroll type 2. The second passes its own company name, so
 * the company row must hold that name, an empty RFC and payroll type 0, while the demo employees
 * and their history are still created.
 */
#include "admin/Orden.h"
#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

// Forwards to corre, so every call here yields the exit code and both captured text streams.
ResultadoDeOrden orden(const QStringList& args)
{
    return corre(args);
}

TEST(ChelvoAdminDemo, creaUnaEmpresaDeDemostracionCompleta)
{
    struct Caso {
        const char* archivo;
        QStringList args;  // "RUTA" stands for the new file
        QString razonSocial;
        QString rfc;
        int tipoNomina;
    } casos[] = {
        {"demo.fdb", {"crear", "--demo", "RUTA"}, "Muebles Finos de Jalisco, S.A. de C.V.", "MFJ920315AB1", 2},
        // A company name of one's own keeps the ordinary defaults.
        {"demo-propia.fdb", {"crear", "RUTA", "--razon-social", "Tortillería Doña Chayo", "--demo"}, "Tortillería Doña Chayo", "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        const QString ruta = basesDePrueba::carpeta() + u'/' + QString::fromLatin1(c.archivo);
        QStringList args = c.args;
        // replaceInStrings acts on each argument, so the path replaces RUTA wherever the case put
        // it, whether before or after the options.
        args.replaceInStrings(QStringLiteral("RUTA"), ruta);
        const ResultadoDeOrden r = orden(args);
        ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.contains(QStringLiteral("Base de datos creada"))) << r.salida.toStdString();

        // The exact text doubles as a check that verificar reported no schema difference lines.
        const ResultadoDeOrden v = orden({"verificar", ruta});
        EXPECT_EQ(v.codigo, 0) << v.salida.toStdString() << v.errores.toStdString();
        EXPECT_EQ(v.salida, QStringLiteral("El esquema está completo.\n"));

        // Opens the new file with the embedded engine in a read-only transaction, so the checks
        // below cannot alter the demo data.
        Conexion cx = Conexion::abre(basesDePrueba::embebida(ruta));
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        // One of the 29 was discharged last month.
        EXPECT_EQ(Consulta(tr, QStringLiteral("Select Count(*) From Empleados Where Status = 0")).primera().value()[0].toInt(),
                  28);
        // Its history went through the engine and into the activity log.
        for (const char* sql : {"Select Count(*) From Checadas Where TipoChecada > 0",
                                "Select Count(*) From Asistencia Where StatusSalida = 'S'",
                                "Select Count(*) From Bitacora"})
            EXPECT_GT(Consulta(tr, QString::fromLatin1(sql)).primera().value()[0].toInt(), 0) << sql;
        // primera() is unwrapped with value(), so the test relies on Empresa holding a row once
        // crear has finished.
        const Fila empresa =
            Consulta(tr, QStringLiteral("Select RazonSocial, RFC, TipoNomina From Empresa")).primera().value();
        EXPECT_EQ(empresa[0].toString(), c.razonSocial);
        EXPECT_EQ(empresa[1].toString(), c.rfc);
        EXPECT_EQ(empresa[2].toInt(), c.tipoNomina);
    }
}

} // namespace
