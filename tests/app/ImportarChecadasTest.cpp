// chelvo-admin importar-checadas: the login's own session (rights, the
// user's department, activity log) around the same import as the window.

#include "admin/Orden.h"
#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace fixtura;

namespace {

// The date given as `puntero` to both employees seeded below.
const QDate kLunes(2024, 2, 26);

class ImportarChecadas : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // Employees 123 and 200 are in departments 1 and 2, so a user limited to department 1 may
        // only touch employee 123's punches.
        calendario(cx, 1);
        empleado(cx, {.clave = 123, .puntero = kLunes, .departamento = 1});
        empleado(cx, {.clave = 200, .puntero = kLunes, .departamento = 2});
        // Turns the activity log on, so an import writes the Bitacora row that comoAdministrador
        // counts.
        ejecuta(cx, QStringLiteral("Update Empresa Set Bitacora = 1"));
        // The file is named after the running test, so each test writes its own file, and the log
        // reference ends in that name, e.g. comoAdministrador.dat.
        archivo = basesDePrueba::carpeta() + u'/'
                  + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                  + QStringLiteral(".dat");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Four records, as the expected output shows: the first and third are accepted, the second
        // has a date-time the import rejects, and the fourth names employee 999, who is not
        // registered.
        f.write("            123    5010320240830001\r\n"
                "            123    5310220240830001\r\n"
                "            200    5010320240831001\r\n"
                "            999    5010320240830001\r\n");
        f.close();
        cx.cierra();
    }

    // A normal user with every right but `derecho` on manual punches.
    void usuario(const QString& login, QChar derecho, int departamento)
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        // All 80 access flags are 'F' except position 4, the manual-punches right, which takes
        // `derecho`; sinElDerechoDeGuardar passes '8' and expects the whole command to be refused.
        QString accesos(80, u'F');
        accesos[4] = derecho;
        // The database grant comes first, then the Usuarios row with level 0 and the department
        // the user is limited to.
        ejecuta(c, QStringLiteral("Grant Normal To ") + login);
        ejecuta(c, QStringLiteral("Insert Into Usuarios (Login, Nivel, Accesos, ClaveDepartamento) "
                                  "Values (:Login, 0, :Accesos, :Depto)"),
                {{"Login", login}, {"Accesos", accesos}, {"Depto", departamento}});
    }

    std::vector<std::string> checadas()
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        // A fresh connection on each call, ordered by employee and date, so the rows the command's
        // own session committed are seen.
        return foto(c, QStringLiteral("Select ClaveEmpleado, Fecha, Origen, Estacion From Checadas Order By 1, 2"));
    }

    QString archivo;
};

TEST_F(ImportarChecadas, comoAdministrador)
{
    const ResultadoDeOrden r = corre({"importar-checadas", ruta, archivo});
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    // Problems are reported per line on standard output and the run still exits with 0; only two
    // rows end up in Checadas.
    EXPECT_EQ(r.salida, QStringLiteral("Línea 2: la fecha y hora no es válida (ddmmaaaahhnnss)\n"
                                       "Línea 4: El empleado 999 no ha sido registrado\n"
                                       "Se procesaron 3 checadas de 4 registros\n"));
    EXPECT_EQ(checadas().size(), 2u);
    Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
    EXPECT_EQ(cuenta(c, QStringLiteral("Select Count(*) From Bitacora Where Referencia = :R"),
                     {{"R", QStringLiteral("Registro Manual de Asistencia. Archivo: comoAdministrador.dat")}}),
              1);

    // Again: the punches are already there.
    const ResultadoDeOrden otra = corre({"importar-checadas", ruta, archivo});
    EXPECT_EQ(otra.codigo, 0);
    EXPECT_TRUE(otra.salida.contains(QStringLiteral("Línea 1: ya registrada\n")));
    EXPECT_TRUE(otra.salida.endsWith(QStringLiteral("Se procesaron 3 checadas de 4 registros\n")));
    EXPECT_EQ(checadas().size(), 2u);
}

TEST_F(ImportarChecadas, unUsuarioDeUnDepartamento)
{
    usuario(QStringLiteral("CAPTURA"), u'F', 1);
    const ResultadoDeOrden r = corre({"importar-checadas", ruta, archivo, "--usuario", "captura"});
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("Línea 3: ¡Usted no tiene acceso a los datos de este empleado!\n")))
        << r.salida.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("Se procesaron 2 checadas de 4 registros\n")));
    const auto filas = checadas();
    ASSERT_EQ(filas.size(), 1u);
    // rfind at position 0 is a starts-with test on foto's "NAME=value " row format.
    EXPECT_EQ(filas[0].rfind("CLAVEEMPLEADO=123 ", 0), 0u) << filas[0];
}

TEST_F(ImportarChecadas, sinElDerechoDeGuardar)
{
    usuario(QStringLiteral("CONSULTA"), u'8', 0);
    const ResultadoDeOrden r = corre({"importar-checadas", ruta, archivo, "--usuario", "consulta"});
    // Without the right, the command is refused before the file is read: exit 1, the message on
    // standard error, and nothing stored.
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, QStringLiteral("Usted no tiene derechos para esta opción\n"));
    EXPECT_TRUE(checadas().empty());
}

TEST_F(ImportarChecadas, usoIncorrectoArchivoYBase)
{
    const QString falta = basesDePrueba::carpeta() + QStringLiteral("/no-hay.dat");
    const struct {
        QStringList args;
        int codigo;
        QString errores;
    } casos[] = {
        {{"importar-checadas", ruta}, 2, QStringLiteral("Faltan la ruta de la base de datos o el archivo de checadas")},
        {{"importar-checadas", ruta, archivo, "otro"}, 2, QStringLiteral("Sobra el argumento «otro»")},
        {{"importar-checadas", ruta, archivo, "--rol", "x"}, 2, QStringLiteral("Opción desconocida: --rol")},
        {{"importar-checadas", ruta, falta}, 1, QStringLiteral("¡El archivo ") + falta + QStringLiteral(" no existe!")},
        {{"importar-checadas", basesDePrueba::carpeta() + QStringLiteral("/no-hay.fdb"), archivo}, 1,
         QStringLiteral("No se pudo abrir la base de datos")},
    };
    for (const auto& c : casos) {
        const ResultadoDeOrden r = corre(c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(c.errores)) << r.errores.toStdString();
    }
    EXPECT_EQ(corre({"importar-checadas", "--help"}).codigo, 0);
    // None of the failing runs stored a punch.
    EXPECT_TRUE(checadas().empty());
}

} // namespace
