// chelvo-admin importar-listas: a text file taken as a paste into the import
// window's grid, imported through the login's own session and rights.

#include "admin/Orden.h"
#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace fixtura;

namespace {

class ImportarListas : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // Closes the fixture's connection so the command's process can open the database on its
        // own.
        cx.cierra();
    }

    QString archivo(const QByteArray& texto)
    {
        // The name depends only on the running test, so each call overwrites the same file;
        // catalogosYEmpleados relies on this to write one list after another.
        const QString r = basesDePrueba::carpeta() + u'/' +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".txt");
        QFile f(r);
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function that returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return r;
    }

    std::vector<std::string> filas(const QString& sql)
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        // A new connection on each call sees what the command's process committed.
        return foto(c, sql);
    }
};

TEST_F(ImportarListas, catalogosYEmpleados)
{
    // The key column is left blank, so keys 1 and 2 are assigned; the echoed grid shows D'Alba
    // with the apostrophe replaced by a space.
    const QString deptos = archivo("\tVentas\tVEN\n\tD'Alba\tDAL\n");
    ResultadoDeOrden r = corre({"importar-listas", ruta, "departamentos", deptos});
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    // Each imported row is echoed, then the imported count over the total, here 2/2.
    EXPECT_EQ(r.salida, QStringLiteral("1\tVentas\tVEN\n2\tD Alba\tDAL\n2/2\n"));

    // Numbered first, then written over keys 1 and 2.
    const QString numerados = archivo("x\tUno\tU\n\tDos\tD\n");
    // With --generar-claves the given key 'x' is replaced by numbering from 1, so both rows
    // overwrite the departments written above and the table still has two rows.
    r = corre({"importar-listas", ruta, "departamentos", numerados, "--generar-claves"});
    EXPECT_EQ(r.salida, QStringLiteral("1\tUno\tU\n2\tDos\tD\n2/2\n"));
    EXPECT_EQ(filas(QStringLiteral("Select ClaveDepartamento, DescripcionDepartamento From Departamentos Order By 1")),
              (std::vector<std::string>{"CLAVEDEPARTAMENTO=1 DESCRIPCIONDEPARTAMENTO=Uno ",
                                        "CLAVEDEPARTAMENTO=2 DESCRIPCIONDEPARTAMENTO=Dos "}));

    // By CURP; the third row's date stops the import after the first two.
    const QString empleados = archivo("\t\tCURP1\tAna\n"
                                      "\t\tCURP2\tLuis\tGil\n"
                                      "\t\tCURP3\tEva\t\t\t\t\t\t\t\t\t\t\t31/02/2020\n");
    // Matching on the description column; the third row carries an impossible date.
    r = corre({"importar-listas", ruta, "empleados", empleados, "--no-repetir", "descripcion"});
    EXPECT_EQ(r.codigo, 1);
    // The failure goes to standard error with exit 1, naming the row, the column and the rejected
    // value.
    EXPECT_EQ(r.errores, QStringLiteral("Error al actualizar los datos.\n\nRenglón 3: FechaDeContratacion "
                                        "«31/02/2020» no es una fecha válida\n"));
    // Five pieces: the three echoed rows, the "3/3" count and the empty string after the final
    // newline.
    const QStringList lineas = r.salida.split(u'\n');
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("1\t\tCURP1\tAna\t")));
    // 21 tabs mean 22 columns: the row is echoed padded out to the full width of the employee
    // grid.
    EXPECT_EQ(lineas[0].count(u'\t'), 21);
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("2\t\tCURP2\tLuis\tGil\t")));
    // The row that failed keeps its empty key, while the first two rows received keys 1 and 2.
    EXPECT_TRUE(lineas[2].startsWith(QStringLiteral("\t\tCURP3\t")));
    EXPECT_EQ(lineas[3], QStringLiteral("3/3"));
    // The first two rows stay stored even though the import stopped at the third.
    EXPECT_EQ(filas(QStringLiteral("Select ClaveEmpleado, CURP From Empleados Order By 1")).size(), 2u);
}

TEST_F(ImportarListas, sinElDerechoDeGuardar)
{
    Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
    QString accesos(80, u'F');
    // Position 42 holds 'D', and the test expects this user to be refused the puestos import.
    accesos[42] = u'D';
    ejecuta(c, QStringLiteral("Grant Normal To CONSULTA"));
    ejecuta(c, QStringLiteral("Insert Into Usuarios (Login, Nivel, Accesos) Values ('CONSULTA', 0, :Accesos)"),
            {{"Accesos", accesos}});
    c.cierra();
    const ResultadoDeOrden r =
        corre({"importar-listas", ruta, "puestos", archivo("\tChofer\tCHO\n"), "--usuario", "consulta"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, QStringLiteral("Usted no tiene derechos para esta opción\n"));
    // A refused import leaves the table empty.
    EXPECT_TRUE(filas(QStringLiteral("Select ClavePuesto From Puestos")).empty());
}

TEST_F(ImportarListas, usoIncorrecto)
{
    const QString a = archivo("\tUno\tU\n");
    const QString falta = basesDePrueba::carpeta() + QStringLiteral("/no-hay.txt");
    const struct {
        QStringList args;
        int codigo;
        QString errores;
    } casos[] = {
        {{"importar-listas", ruta, "puestos"}, 2, QStringLiteral("Faltan la ruta, la lista o el archivo")},
        {{"importar-listas", ruta, "sucursales", a}, 2, QStringLiteral("Lista desconocida: «sucursales»")},
        {{"importar-listas", ruta, "puestos", a, "--no-repetir", "rfc"}, 2,
         QStringLiteral("--no-repetir debe ser clave o descripcion")},
        {{"importar-listas", ruta, "puestos", falta}, 1, QStringLiteral("¡El archivo ") + falta + QStringLiteral(" no existe!")},
    };
    for (const auto& c : casos) {
        const ResultadoDeOrden r = corre(c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(c.errores)) << r.errores.toStdString();
    }
    EXPECT_EQ(corre({"importar-listas", "--help"}).codigo, 0);
    // None of the failing runs wrote a puesto.
    EXPECT_TRUE(filas(QStringLiteral("Select ClavePuesto From Puestos")).empty());
}

} // namespace
