// chelvo-admin tarjeta: the card of one day printed, and saved only when asked,
// by the login's own session (rights and reach of the user).

#include "admin/Orden.h"
#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace fixtura;

namespace {

// Monday and Friday of one week; the employees start on the Monday and the punches fall on the
// Friday.
const QDate kLunes(2024, 2, 26);
const QDate kViernes(2024, 3, 1);

class TarjetaOrden : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        calendario(cx, 1);
        empleado(cx, {.clave = 123, .puntero = kLunes, .departamento = 1});
        empleado(cx, {.clave = 200, .puntero = kLunes, .departamento = 2});
        // Automatic overtime is turned off for every employee, so authorised overtime stays 0
        // unless it is given and saved.
        ejecuta(cx, QStringLiteral("Update Empleados Set TiempoExtraAutomatico = 0"));
        initDia(cx, 123, 30);
        initDia(cx, 200, 30);
        checa(cx, 123, instante(kViernes, QTime(7, 50)));
        checa(cx, 123, instante(kViernes, QTime(17, 20)));
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "DescripcionCorta, Sancion, AfectarDia, ConGoceDeSueldo) "
                                   "Values (5, 'Permiso', 'PER', 0, 1, 1)"));
        cx.cierra();
    }

    // A normal user with every right but `derecho` on the card.
    void usuario(const QString& login, QChar derecho, int departamento)
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        QString accesos(80, u'F');
        accesos[3] = derecho;
        ejecuta(c, QStringLiteral("Grant Normal To ") + login);
        ejecuta(c, QStringLiteral("Insert Into Usuarios (Login, Nivel, Accesos, ClaveDepartamento) "
                                  "Values (:Login, 0, :Accesos, :Depto)"),
                {{"Login", login}, {"Accesos", accesos}, {"Depto", departamento}});
    }

    // Reads the Friday row through a fresh connection, so it sees what the commands committed.
    Fila viernes(int empleado = 123)
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        return dia(c, empleado, kViernes);
    }
};

TEST_F(TarjetaOrden, MuestraElDiaSinEscribir)
{
    // Without --guardar, the card only shows the values given by --tiempo-extra and --incidencia.
    const ResultadoDeOrden r = corre({"tarjeta", ruta, "123", "2024-03-01", "--tiempo-extra", "1:30", "--incidencia", "5"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    const QStringList lineas = r.salida.split(u'\n', Qt::SkipEmptyParts);
    // Five summary lines, then one tab-separated line with four fields for each of the two
    // punches; field 1 holds the instant.
    ASSERT_EQ(lineas.size(), 7) << r.salida.toStdString();
    EXPECT_EQ(lineas.mid(0, 5), (QStringList{QStringLiteral("Estatus: Normal"), QStringLiteral("Retardo: -10"),
                                             QStringLiteral("Tiempo laborado: 9:10"),
                                             QStringLiteral("Tiempo Extra: 0:20"),
                                             QStringLiteral("Tiempo extra autorizado: 1:30")}));
    const QStringList entrada = lineas[5].split(u'\t');
    ASSERT_EQ(entrada.size(), 4) << lineas[5].toStdString();
    EXPECT_EQ(entrada[1], QStringLiteral("2024-03-01 07:50:00"));
    EXPECT_EQ(lineas[6].split(u'\t').value(1), QStringLiteral("2024-03-01 17:20:00"));

    // Without --guardar nothing of the above reaches the row.
    const Fila f = viernes();
    EXPECT_EQ(f["TiempoExtraAutorizado"].toInt(), 0);
    EXPECT_EQ(f["ClaveIncidencia"].toInt(), 0);
}

TEST_F(TarjetaOrden, GuardarEscribeComoElBoton)
{
    // --guardar ends the output with the same message the save button shows.
    const ResultadoDeOrden r = corre({"tarjeta", ruta, "123", "2024-03-01", "--tiempo-extra", "1:30", "--guardar"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("El registro ha sido Modificado\n"))) << r.salida.toStdString();
    Fila f = viernes();
    // 1:30 is stored as 90 minutes, while TiempoExtra keeps the 20 minutes the card showed as
    // 0:20.
    EXPECT_EQ(f["TiempoExtraAutorizado"].toInt(), 90);
    EXPECT_EQ(f["TiempoExtra"].toInt(), 20);

    // An incident on the absent day of the other employee, then taken away with 0.
    ASSERT_EQ(corre({"tarjeta", ruta, "200", "2024-03-01", "--incidencia", "5", "--guardar"}).codigo, 0);
    EXPECT_EQ(viernes(200)["ClaveIncidencia"].toInt(), 5);
    const ResultadoDeOrden quita = corre({"tarjeta", ruta, "200", "2024-03-01", "--incidencia", "0", "--guardar"});
    ASSERT_EQ(quita.codigo, 0) << quita.errores.toStdString();
    EXPECT_EQ(viernes(200)["ClaveIncidencia"].toInt(), 0);
}

// Three users: '8' may look at the card but not save it; '0' may not even look and gets nothing on
// stdout; 'F' with department 1 is refused employee 200 of department 2. The logins are given in
// lower case to --usuario.
TEST_F(TarjetaOrden, DerechosYAlcanceDelUsuario)
{
    usuario(QStringLiteral("CONSULTA"), u'8', 0);
    // Looking is allowed with the open right; saving is not.
    EXPECT_EQ(corre({"tarjeta", ruta, "123", "2024-03-01", "--usuario", "consulta"}).codigo, 0);
    const ResultadoDeOrden r =
        corre({"tarjeta", ruta, "123", "2024-03-01", "--tiempo-extra", "2:00", "--guardar", "--usuario", "consulta"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, QStringLiteral("Usted no tiene derechos para esta opción\n"));
    // The refused save leaves the stored overtime at 0.
    EXPECT_EQ(viernes()["TiempoExtraAutorizado"].toInt(), 0);

    usuario(QStringLiteral("NADIE"), u'0', 0);
    const ResultadoDeOrden nadie = corre({"tarjeta", ruta, "123", "2024-03-01", "--usuario", "nadie"});
    EXPECT_EQ(nadie.codigo, 1);
    EXPECT_EQ(nadie.errores, QStringLiteral("Usted no tiene derechos para esta opción\n"));
    EXPECT_TRUE(nadie.salida.isEmpty());

    usuario(QStringLiteral("CAPTURA"), u'F', 1);
    const ResultadoDeOrden otro = corre({"tarjeta", ruta, "200", "2024-03-01", "--usuario", "captura"});
    EXPECT_EQ(otro.codigo, 1);
    EXPECT_EQ(otro.errores, QStringLiteral("¡Usted no tiene acceso a los datos de este empleado!\n"));
    EXPECT_TRUE(otro.salida.isEmpty());
}

TEST_F(TarjetaOrden, PdfDeLaTarjetaImpresa)
{
    // Runs with and without --sin-foto; each run must end its output with the file name, and the
    // text must hold the title, the employee, the dd/MM/yyyy date, both punch times and the
    // signature line. pdftotext is called by absolute path and is not skipped.
    QTemporaryDir carpeta;
    for (const bool sinFoto : {false, true}) {
        const QString pdf = carpeta.filePath(sinFoto ? QStringLiteral("sin.pdf") : QStringLiteral("con.pdf"));
        QStringList args{"tarjeta", ruta, "123", "2024-03-01", "--pdf", pdf};
        if (sinFoto)
            args << QStringLiteral("--sin-foto");
        const ResultadoDeOrden r = corre(args);
        ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.endsWith(QStringLiteral("Archivo: ") + pdf + u'\n')) << r.salida.toStdString();
        QProcess p;
        p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished());
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* esperado : {"Tarjeta de Asistencia", "Empleado: 123", "01/03/2024", "07:50", "17:20",
                                     "Firma del empleado"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    }
    // A day without a row writes nothing.
    const QString nada = carpeta.filePath(QStringLiteral("nada.pdf"));
    // 2025-03-01 has no day row: exit 1 and no file.
    EXPECT_EQ(corre({"tarjeta", ruta, "123", "2025-03-01", "--pdf", nada}).codigo, 1);
    EXPECT_FALSE(QFileInfo::exists(nada));
}

TEST_F(TarjetaOrden, UsoIncorrectoYDatosQueNoHay)
{
    // Usage errors exit 2, and data that is missing (employee, day row, database file) exits 1;
    // only a substring of stderr is checked.
    const struct {
        QStringList args;
        int codigo;
        QString errores;
    } casos[] = {
        {{"tarjeta", ruta, "123"}, 2, QStringLiteral("Faltan la ruta, el empleado o la fecha")},
        {{"tarjeta", ruta, "123", "2024-03-01", "otro"}, 2, QStringLiteral("Sobra el argumento «otro»")},
        {{"tarjeta", ruta, "Ana", "2024-03-01"}, 2, QStringLiteral("Clave de empleado inválida: «Ana»")},
        {{"tarjeta", ruta, "123", "01/03/2024"}, 2, QStringLiteral("Fecha inválida: «01/03/2024»")},
        {{"tarjeta", ruta, "123", "2024-03-01", "--tiempo-extra", "1:75"}, 2,
         QStringLiteral("Tiempo extra inválido: «1:75»")},
        {{"tarjeta", ruta, "123", "2024-03-01", "--incidencia", "-1"}, 2,
         QStringLiteral("Clave de incidencia inválida: «-1»")},
        {{"tarjeta", ruta, "123", "2024-03-01", "--tiempo-extra"}, 2, QStringLiteral("Falta el valor de --tiempo-extra")},
        {{"tarjeta", ruta, "123", "2024-03-01", "--rol", "x"}, 2, QStringLiteral("Opción desconocida: --rol")},
        {{"tarjeta", ruta, "123", "2024-03-01", "--sin-foto"}, 2, QStringLiteral("--sin-foto sólo sirve con --pdf")},
        {{"tarjeta", ruta, "999", "2024-03-01"}, 1, QStringLiteral("La clave de Empleado 999 no ha sido registrada")},
        {{"tarjeta", ruta, "123", "2025-03-01"}, 1, QStringLiteral("¡No hay registro de asistencia!")},
        {{"tarjeta", basesDePrueba::carpeta() + QStringLiteral("/no-hay.fdb"), "123", "2024-03-01"}, 1,
         QStringLiteral("No se pudo abrir la base de datos")},
    };
    for (const auto& c : casos) {
        const ResultadoDeOrden r = corre(c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(c.errores)) << c.args.join(u' ').toStdString() << ": " << r.errores.toStdString();
    }
    // --help exits 0 even without a path.
    EXPECT_EQ(corre({"tarjeta", "--help"}).codigo, 0);
}

} // namespace
