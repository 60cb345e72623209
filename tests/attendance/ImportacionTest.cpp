// Punch-file import over a company database: what each line becomes, the
// rows the engine stores, the counts, and the user's reach.

#include "attendance/RegistroDeChecadas.h"
#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "support/ImprimeQt.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace fixtura;

namespace {

// Monday 26 February 2024. Every punch in the mixed file falls on Friday 1 March of that same
// week.
const QDate kLunes(2024, 2, 26);

// Employees 123 and 124 of department 1, 200 of department 2, all on an
// 08:00-17:00 calendar with lunch 13:00-14:00; 125 on a calendar without
// days.
void preparaEmpresa(const Conexion& cx)
{
    calendario(cx, 1);
    maestro(cx, 9);
    empleado(cx, {.clave = 123, .puntero = kLunes, .departamento = 1});
    empleado(cx, {.clave = 124, .puntero = kLunes, .departamento = 1});
    empleado(cx, {.clave = 200, .puntero = kLunes, .departamento = 2});
    empleado(cx, {.clave = 125, .calendario = 9, .puntero = kLunes, .departamento = 1});
}

// One line of each kind, CR LF between them.
const char* const kLineasMixtas[] = {
    "            123    5010320240830001",  // 1 registered, terminal -5
    "            123    5310220240830001",  // 2 31 February
    "",                                     // 3 blank
    "            123    5010320240830001",  // 4 the first again
    "            999    1010320240800001",  // 5 unknown employee
    "            124    0010320240805001",  // 6 terminal 0
    "            123   -5010320241700011",  // 7 exported manual punch
    "            abc    5010320240830001",  // 8 not a key
    "            125    1010320240800001",  // 9 calendar without days
};

// Ends every line with fin, the last one included. The empty third entry becomes a blank line, so
// the file always has nine lines, and a reader that counts lines must reach 9.
QByteArray archivoMixto(const QByteArray& fin = "\r\n")
{
    QByteArray r;
    for (const char* l : kLineasMixtas)
        r += QByteArray(l) + fin;
    return r;
}

class Importacion : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        preparaEmpresa(cx);
        // The context is built only after the company rows exist, over the same database path
        // ruta.
        ctx = std::make_unique<ContextoDePrueba>(ruta);
    }
    void TearDown() override
    {
        // The context was opened on ruta, so it is released before the base fixture's own teardown
        // runs.
        ctx.reset();
        PruebaConEmpresa::TearDown();
    }

    // Writes under the test data folder and prefixes the current test's name, so each test gets
    // its own file. Truncate drops content left from an earlier run. A failed open is only
    // recorded as a failure, and the path is still returned.
    QString escribe(const QByteArray& bytes, const QString& nombre = QStringLiteral("Checadas.dat"))
    {
        const QString archivo = basesDePrueba::carpeta() + u'/' + QString::fromLatin1(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()) + u'-' + nombre;
        QFile f(archivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return archivo;
    }

    std::vector<std::string> checadas(const Conexion& c)
    {
        // Ordering by employee and instant makes the snapshot a stable list to compare. Each row
        // prints as "COLUMN=value " pairs, as the expected rows below show.
        return foto(c, QStringLiteral("Select ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion From Checadas "
                                      "Order By ClaveEmpleado, Fecha"));
    }

    RegistroDeMensajes mensajes;
    std::unique_ptr<ContextoDePrueba> ctx;
};

TEST_F(Importacion, archivoMixto)
{
    const QString archivo = escribe(archivoMixto());
    const ImportacionDeChecadas r = ImportaChecadas(*ctx, archivo);
    EXPECT_EQ(r.estado, EstadoDeImportacion::Leido);
    EXPECT_EQ(r.procesadas, 6);
    EXPECT_EQ(r.leidas, 9);
    EXPECT_EQ(r.mensajeFinal(), QStringLiteral("Se procesaron 6 checadas de 9 registros"));
    const std::vector<std::string> filas = {
        "CLAVEEMPLEADO=123 FECHA=2024-03-01 08:30:00.000 TIPOCHECADA=1 ORIGEN=1 ESTACION=-5 ",
        "CLAVEEMPLEADO=123 FECHA=2024-03-01 17:00:01.000 TIPOCHECADA=3 ORIGEN=1 ESTACION=-5 ",
        "CLAVEEMPLEADO=124 FECHA=2024-03-01 08:05:00.000 TIPOCHECADA=1 ORIGEN=1 ESTACION=-1000 ",
    };
    EXPECT_EQ(checadas(cx), filas) << diferencias(checadas(cx), filas);
    // The report names just the lines that stored nothing, each with its number in the file and
    // the reason.
    const QStringList informe = {
        QStringLiteral("Línea 2: la fecha y hora no es válida (ddmmaaaahhnnss)"),
        QStringLiteral("Línea 3: línea en blanco"),
        QStringLiteral("Línea 4: ya registrada"),
        QStringLiteral("Línea 5: El empleado 999 no ha sido registrado"),
        QStringLiteral("Línea 8: la clave del empleado no es un número mayor que 0"),
        QStringLiteral("Línea 9: El calendario 9 no esta definido"),
    };
    EXPECT_EQ(r.informe(), informe);
    ASSERT_EQ(r.lineas.size(), 9u);
    const ResultadoDeLinea esperados[] = {ResultadoDeLinea::Registrada,   ResultadoDeLinea::Omitida,
                                          ResultadoDeLinea::Omitida,      ResultadoDeLinea::YaRegistrada,
                                          ResultadoDeLinea::NoRegistrada, ResultadoDeLinea::Registrada,
                                          ResultadoDeLinea::Registrada,   ResultadoDeLinea::Omitida,
                                          ResultadoDeLinea::NoRegistrada};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(r.lineas[i].resultado, esperados[i]) << "línea " << i + 1;

    // The same file again stores nothing and counts the same.
    const auto asistencia = foto(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia"));
    const ImportacionDeChecadas otra = ImportaChecadas(*ctx, archivo);
    EXPECT_EQ(otra.procesadas, 6);
    EXPECT_EQ(otra.leidas, 9);
    EXPECT_EQ(checadas(cx), filas);
    EXPECT_EQ(foto(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia")), asistencia);
    for (int linea : {1, 4, 6, 7})
        EXPECT_EQ(otra.lineas[static_cast<size_t>(linea - 1)].resultado, ResultadoDeLinea::YaRegistrada) << linea;
}

TEST_F(Importacion, lasCopiasDelArchivoGuardanLasMismasFilas)
{
    // Latin-1 text of the CR LF file, the source for the UTF-16 copy.
    const QString texto = QString::fromLatin1(archivoMixto());
    // The variants are: LF or lone CR line ends, a UTF-8 byte order mark, UTF-16 LE with its mark,
    // and a file whose last CR LF is replaced by a Ctrl-Z byte.
    const struct {
        const char* nombre;
        QByteArray bytes;
    } copias[] = {
        {"LF", archivoMixto("\n")},
        {"CR", archivoMixto("\r")},
        {"UTF-8 con marca", QByteArray("\xEF\xBB\xBF") + archivoMixto()},
        {"UTF-16", [&] {
             QStringEncoder a(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
             return QByteArray(a.encode(texto));
         }()},
        {"sin fin en la última línea y Ctrl-Z", archivoMixto().chopped(2) + "\x1A"},
    };
    // Reference import of the plain CR LF file into the fixture's own database.
    ImportaChecadas(*ctx, escribe(archivoMixto()));
    const auto esperadas = checadas(cx);
    for (const auto& c : copias) {
        // Each variant gets its own copy of the company database, named after it with spaces
        // turned into hyphens (e.g. "UTF-8-con-marca"), so no variant finds rows stored by
        // another.
        const QString base = basesDePrueba::copiaEmpresa(QString::fromLatin1(c.nombre).replace(u' ', u'-'));
        Conexion otra = Conexion::abre(basesDePrueba::embebida(base));
        // The copy gets the same employees and calendars before its import.
        preparaEmpresa(otra);
        {
            // The inner block ends this context before the rows are read through otra.
            ContextoDePrueba ctxOtro(base);
            const ImportacionDeChecadas r = ImportaChecadas(ctxOtro, escribe(c.bytes, QString::fromLatin1(c.nombre) + QStringLiteral(".dat")));
            EXPECT_EQ(r.procesadas, 6) << c.nombre;
            EXPECT_EQ(r.leidas, 9) << c.nombre;
        }
        // Every variant must store exactly the rows of the CR LF reference import.
        EXPECT_EQ(checadas(otra), esperadas) << c.nombre << diferencias(checadas(otra), esperadas);
    }
}

TEST_F(Importacion, usuarioDeUnDepartamento)
{
    // Eighty 'F' characters as the user's access string, passed as they are to comoUsuario.
    QString accesos(80, u'F');
    ctx->comoUsuario(QStringLiteral("CAPTURA"), accesos);
    // With department 1, employee 200 of department 2 is out of reach, while 123 is within it.
    ctx->sesion().DepartamentoUsuario = 1;
    const QString archivo = escribe("            200    5010320240830001\r\n"
                                    "            123    5010320240830001\r\n");
    const ImportacionDeChecadas r = ImportaChecadas(*ctx, archivo);
    // The refused line is read, but unlike the unknown employee of the mixed file it is not
    // counted as processed: 1 of 2.
    EXPECT_EQ(r.procesadas, 1);
    EXPECT_EQ(r.leidas, 2);
    EXPECT_EQ(r.informe(), QStringList{QStringLiteral("Línea 1: ¡Usted no tiene acceso a los datos de este empleado!")});
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas Where ClaveEmpleado = 200")), 0);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas Where ClaveEmpleado = 123")), 1);
}

TEST_F(Importacion, sinElDerechoDeGuardarNoSeLeeNada)
{
    QString accesos(80, u'F');
    accesos[4] = u'8';  // manual punches: open only
    ctx->comoUsuario(QStringLiteral("CAPTURA"), accesos);
    const ImportacionDeChecadas r = ImportaChecadas(*ctx, escribe(archivoMixto()));
    // The right is checked before the file is read. No line is read, so leidas stays 0 and the
    // table stays empty.
    EXPECT_EQ(r.estado, EstadoDeImportacion::SinDerechos);
    EXPECT_EQ(r.leidas, 0);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas")), 0);
}

TEST_F(Importacion, archivoQueNoSePuedeLeer)
{
    // A path to a file that is not there, an empty path and a path to a folder each give a
    // different state.
    EXPECT_EQ(ImportaChecadas(*ctx, basesDePrueba::carpeta() + QStringLiteral("/no-existe.dat")).estado,
              EstadoDeImportacion::NoExiste);
    EXPECT_EQ(ImportaChecadas(*ctx, QString()).estado, EstadoDeImportacion::SinArchivo);
    const ImportacionDeChecadas carpeta = ImportaChecadas(*ctx, basesDePrueba::carpeta());
    EXPECT_EQ(carpeta.estado, EstadoDeImportacion::NoLegible);
    // Nothing was read, so the closing text reports 0 of 0.
    EXPECT_EQ(carpeta.mensajeFinal(), QStringLiteral("Se procesaron 0 checadas de 0 registros"));
}

TEST_F(Importacion, cancelarEntreLineasDejaLoHecho)
{
    int llamadas = 0;
    const ImportacionDeChecadas r = ImportaChecadas(*ctx, escribe(archivoMixto()), [&](int n, int m) {
        ++llamadas;
        EXPECT_LE(n, m);
        return m < 1;  // stop after the first line
    });
    EXPECT_EQ(r.estado, EstadoDeImportacion::Cancelado);
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(r.mensajeFinal(), QStringLiteral("Se procesaron 1 checadas de 1 registros"));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas")), 1);
}

TEST_F(Importacion, unErrorDeLaBaseQuedaEnSuLineaYSigue)
{
    // The database refuses employee 123's punches: that line fails, rolled
    // back whole, and the next one still goes in.
    ejecuta(cx, QStringLiteral("Create Exception E_CHECADA_RECHAZADA 'checada rechazada'"));
    // The Before Insert trigger raises the exception for employee 123 only, so the insert for 124
    // is not affected.
    ejecuta(cx, QStringLiteral("Create Trigger T_CHECADA_RECHAZADA For Checadas Before Insert As Begin "
                               "If (New.ClaveEmpleado = 123) Then Exception E_CHECADA_RECHAZADA; End"));
    const ImportacionDeChecadas r = ImportaChecadas(*ctx, escribe("            123    5010320240830001\r\n"
                                                                  "            124    5010320240805001\r\n"));
    EXPECT_EQ(r.estado, EstadoDeImportacion::Leido);
    // The failed line still counts as processed, which gives 2.
    EXPECT_EQ(r.procesadas, 2);
    ASSERT_EQ(r.lineas.size(), 2u);
    EXPECT_EQ(r.lineas[0].resultado, ResultadoDeLinea::ErrorDeBaseDeDatos);
    // The line's reason carries the text of the database exception.
    EXPECT_TRUE(r.lineas[0].motivo.contains(QStringLiteral("checada rechazada"))) << r.lineas[0].motivo.toStdString();
    EXPECT_EQ(r.lineas[1].resultado, ResultadoDeLinea::Registrada);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas Where ClaveEmpleado = 123")), 0);
    // No attendance day of 123 has entry status S, so the engine's work for that line is gone
    // along with the punch.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = 123 "
                                        "And StatusEntrada = 'S'")), 0);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas Where ClaveEmpleado = 124")), 1);
}

} // namespace
