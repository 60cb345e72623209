// chelvo-admin consulta: the custom query window's checks and run, without a screen.

#include "admin/Orden.h"
#include "db/Consulta.h"
#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Adds departments 7 'Ventas' and 8 'Almacén' and stored query 1, which selects the descriptions
// starting with 'A'. It then closes the fixture connection before the commands open the database.
class ConsultaOrden : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) "
                                    "Values (7, 'Ventas')")).ejecuta();
        Consulta(tr, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) "
                                    "Values (8, 'Almacén')")).ejecuta();
        Consulta q(tr, QStringLiteral("Insert Into Consultas (ClaveConsulta, DescripcionConsulta, SQL) Values (1, :D, :S)"));
        q.param(QStringLiteral("D"), QStringLiteral("Departamentos con A"))
            .param(QStringLiteral("S"), QStringLiteral("Select ClaveDepartamento, DescripcionDepartamento From Departamentos "
                                                       "Where DescripcionDepartamento Like 'A%' Order By 1"));
        q.ejecuta();
        tr.commit();
        cx.cierra();
    }

    // Counts departments through a fresh embedded connection; the rejection test uses this to show
    // that nothing changed.
    int departamentos()
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        return fixtura::filas(c, QStringLiteral("Select ClaveDepartamento From Departamentos")).size();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ConsultaOrden, imprimeLosRenglonesOEscribeLaExportacion)
{
    // Without --salida the rows are printed tab-separated under upper-case column names.
    // Timestamps print as "yyyy-MM-dd HH:mm:ss" and a null prints as an empty field.
    ResultadoDeOrden r = corre({"consulta", ruta, "--sql",
                                "Select ClaveDepartamento, DescripcionDepartamento, Cast('2024-03-01 08:30' As Timestamp) As T, "
                                "Cast(Null As Integer) As N From Departamentos Where ClaveDepartamento In (7, 8) Order By 1"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("CLAVEDEPARTAMENTO\tDESCRIPCIONDEPARTAMENTO\tT\tN\n"
                                       "7\tVentas\t2024-03-01 08:30:00\t\n"
                                       "8\tAlmacén\t2024-03-01 08:30:00\t\n"));

    // A stored query, exported under its description.
    const QString html = dir.filePath(QStringLiteral("c.html"));
    // With --clave and --salida the stored query runs and is exported, and only the row count is
    // printed.
    r = corre({"consulta", ruta, "--clave", "1", "--salida", html});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("Registros: 1\n"));
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pagina = f.readAll();
    // The page carries the query's description, and only the 'Almacén' row matches the 'A%'
    // filter.
    EXPECT_TRUE(pagina.contains("Departamentos con A"));
    EXPECT_TRUE(pagina.contains("Almac"));
    EXPECT_FALSE(pagina.contains("Ventas"));
}

TEST_F(ConsultaOrden, rechazosDeLaVentana)
{
    const int antes = departamentos();
    struct Caso { QStringList args; const char* mensaje; };
    // Each rejected run exits with 1 and writes no export file. The cases are a non-select
    // statement, a select word hidden in a comment before an update, a generator call, an empty
    // result, an unknown column and a stored query that does not exist.
    const Caso casos[] = {
        {{"--sql", "Delete From Departamentos"}, "Escriba un comando SQL válido"},
        {{"--sql", "/* select */ update Departamentos set DescripcionDepartamento = 'x'"}, "Este comando no esta permitido"},
        {{"--sql", "Select Gen_Id(GenEmpleados, 1) From RDB$Database"}, "Este comando no esta permitido"},
        {{"--sql", "Select * From Departamentos Where ClaveDepartamento = -5"}, "Su consulta no tiene resultados"},
        {{"--sql", "Select NoHay From Departamentos"}, "Error al actualizar los datos"},
        {{"--clave", "99"}, "Esta Consulta no ha sido registrada"},
    };
    for (const Caso& c : casos) {
        const QString salida = dir.filePath(QStringLiteral("no.html"));
        const ResultadoDeOrden r = corre(QStringList{"consulta", ruta} + c.args + QStringList{"--salida", salida});
        EXPECT_EQ(r.codigo, 1) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.mensaje))) << r.errores.toStdString();
        EXPECT_FALSE(QFile::exists(salida));
    }
    // An unchanged count shows that none of the rejected statements ran.
    EXPECT_EQ(departamentos(), antes);
    // Usage errors.
    for (const QStringList& a : {QStringList{}, QStringList{"--sql", "Select 1 From RDB$Database", "--clave", "1"},
                                 QStringList{"--clave", "x"}, QStringList{"--clave", "0"},
                                 QStringList{"--clave", "1", "--salida", "c.pdf"}})
        EXPECT_EQ(corre(QStringList{"consulta", ruta} + a).codigo, 2) << a.join(u' ').toStdString();
}
