// chelvo-admin reporte-general: the report's query and files without a screen.

#include "admin/Orden.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Every report covers the week from Monday 2024-01-08 to Sunday 2024-01-14 over three prepared
// days. dir gives each test its own output folder.
class ReporteGeneral : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        preparaAsistenciaDePrueba(cx);
        diaDePrueba(cx, 1, 1, 8, 1, false, false, 0);         // Monday, absent
        diaDePrueba(cx, 2, 1, 14, 2, true, true, 480);        // Sunday rest day worked
        diaDePrueba(cx, 3, 2, 9, 1, true, false, 0);          // no exit punch
    }

    ResultadoDeOrden reporte(const QStringList& opciones)
    {
        return corre(QStringList{"reporte-general", ruta, "--desde", "2024-01-08", "--hasta", "2024-01-14"} + opciones);
    }

    // Returns an empty array when the file cannot be opened, so a missing file fails the content
    // comparison instead of stopping the test.
    static QByteArray lee(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

} // namespace

// When --salida is a folder, the file name is built from the end date and the payroll letter. The
// file must match byte for byte: a CAB header, DET rows, and #EOF, each line ending in CRLF.
TEST_F(ReporteGeneral, durodEnUnaCarpetaTomaElNombrePropuesto)
{
    const ResultadoDeOrden r = reporte({"--formato", "durod", "--salida", dir.path(), "--nomina", "S",
                                        "--claves-durod", "11,12,13,14,15", "--incluir-dias-varios"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(lee(dir.filePath(QStringLiteral("20240114_Matriz_S.txt"))),
              QByteArray("CAB|08/01/2024|14/01/2024|S|\r\n"
                         "DET|R-1|11|08/01/2024|100|\r\n"
                         "DET|R-1|12|14/01/2024|100|\r\n"
                         "DET|R-1|15|14/01/2024|100|\r\n"
                         "DET|2|11|09/01/2024|100|\r\n"
                         "#EOF\r\n"));
}

// Each case makes the report's own condition fail. The command exits with code 1, the error stream
// holds only that message, and no output file is created. An unknown format is a command-line
// error and exits with code 2.
TEST_F(ReporteGeneral, condicionFallidaNoEscribeNada)
{
    struct Caso { QStringList opciones; const char* mensaje; };
    const Caso casos[] = {
        {{"--formato", "durod", "--nomina", "M"}, "Error en el Rango Mensual"},
        {{"--formato", "durod", "--nomina", "C"}, "Seleccione un rango de 14 días"},
        {{"--formato", "prenomina", "--nombre", "Zoe"}, "No hay registros"},
    };
    for (const Caso& c : casos) {
        const QString salida = dir.filePath(QStringLiteral("x.out"));
        const ResultadoDeOrden r = reporte(c.opciones + QStringList{"--salida", salida});
        EXPECT_EQ(r.codigo, 1);
        EXPECT_EQ(r.errores.trimmed(), QString::fromUtf8(c.mensaje));
        EXPECT_FALSE(QFile::exists(salida));
    }
    EXPECT_EQ(reporte({"--formato", "pdf", "--salida", "x"}).codigo, 2);
}

// With the logged-in user bound to department 7, the list holds a single row, employee 2's.
TEST_F(ReporteGeneral, listaConLaRestriccionDelUsuario)
{
    {
        // The logged-in user is bound to department 7.
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Insert Into Usuarios (Login, Nivel, ClaveDepartamento) Values ('SYSDBA', 1, 7)"))
            .ejecuta();
        tr.commit();
    }
    const QString salida = dir.filePath(QStringLiteral("lista.txt"));
    ResultadoDeOrden r = reporte({"--formato", "lista", "--salida", salida});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    const QList<QByteArray> lineas = lee(salida).split('\n');
    // Splitting on '\n' yields the header, one data row, and the empty piece after the final
    // newline.
    ASSERT_EQ(lineas.size(), 3);  // names, one row, the final LF
    EXPECT_TRUE(lineas[0].startsWith("CLAVEEMPLEADO|NOMBRE|STATUSASISTENCIA|ENTRADA|HORASTRABAJADAS|"));
    EXPECT_TRUE(lineas[1].startsWith("2|Beto Ruiz Paz|")) << lineas[1].constData();
    EXPECT_TRUE(lineas[1].contains("|2024-01-09 08:00:00|")) << lineas[1].constData();
    EXPECT_TRUE(lineas[2].isEmpty());

    // The grid exports need what chelvo-admin makes for this command: a
    // QApplication on the offscreen platform.
    static int argc = 1;
    static char nombre[] = "test_admin";
    static char* argv[] = {nombre, nullptr};
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    // The txt grid export, limited to keys 2 to 2, must write a file containing the report title.
    r = reporte({"--formato", "txt", "--salida", dir.filePath(QStringLiteral("r.txt")), "--claves", "2-2"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(lee(dir.filePath(QStringLiteral("r.txt"))).contains("Reporte de Asistencia"));
}
