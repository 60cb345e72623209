// chelvo-admin reporte with the time and incident reports.

#include "admin/Orden.h"
#include "db/Consulta.h"
#include "engine/Fixtura.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Fixture on top of PruebaConEmpresa: it loads the shared attendance data, then three test days
// whose lateness the comments beside them give; the connection stays open for the tests that add
// punches and log rows.
class ReportesDeTiempoOrden : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        preparaAsistenciaDePrueba(cx);
        diaDePrueba(cx, 1, 1, 8, 1, true, true, 485);          // on time
        diaDePrueba(cx, 2, 1, 9, 1, true, true, 500, 20, 10);  // 20 minutes late
        diaDePrueba(cx, 3, 2, 9, 1, true, true, 480, 75, 10);  // 75 minutes late
    }

    ResultadoDeOrden reporte(const QString& opcion, const QString& archivo, const QStringList& opciones)
    {
        return corre(QStringList{"reporte", ruta, opcion, archivo, "--desde", "2024-01-08", "--hasta", "2024-01-14"} +
                     opciones);
    }

    // Temporary directory for the report files of each test.
    QTemporaryDir dir;
};

} // namespace

// Option 9 (the lateness report) written to HTML, with the count printed for each set of filters.
TEST_F(ReportesDeTiempoOrden, rangosEventosYCondicionFallida)
{
    struct Caso { QStringList opciones; const char* registros; };
    // With the default ranges, the 20- and 75-minute days make two rows; ranges 6,7 leave only the
    // 75-minute day; adding --texto beto to range 3 leaves none; the --de and --a pair narrows the
    // wider list to one row.
    const Caso casos[] = {
        {{}, "Registros: 2\n"},                              // entry ranges 1–3
        {{"--rangos", "6,7"}, "Registros: 1\n"},             // more than 60
        {{"--rangos", "3", "--texto", "beto"}, "Registros: 0\n"},
        {{"--rangos", "1,2,3,7", "--de", "2", "--a", "2"}, "Registros: 1\n"},
    };
    for (const Caso& c : casos) {
        const ResultadoDeOrden r = reporte(QStringLiteral("9"), dir.filePath(QStringLiteral("p.html")), c.opciones);
        ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
        EXPECT_EQ(r.salida, QString::fromLatin1(c.registros)) << c.opciones.join(u' ').toStdString();
    }
    // The window's message, exit 1, no file.
    const QString archivo = dir.filePath(QStringLiteral("nada.html"));
    // Range 7 alone fails the report's condition: exit 1 with the window's message on stderr and
    // no file on disk.
    ResultadoDeOrden r = reporte(QStringLiteral("9"), archivo, {"--rangos", "7"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.contains(QStringLiteral("Seleccione un rango")));
    EXPECT_FALSE(QFile::exists(archivo));
    // Options of another member, bad lists and dates are usage errors.
    for (const QStringList& o : {QStringList{"--rangos", "8"}, QStringList{"--eventos", "0"},
                                 QStringList{"--bitacora"}, QStringList{"--descontar-retardos", "X"},
                                 QStringList{"--desde", "2024-13-01"}, QStringList{"--estatus", "1"}}) {
        r = reporte(QStringLiteral("9"), archivo, o);
        EXPECT_EQ(r.codigo, 2) << o.join(u' ').toStdString();
    }
    // Option 11 accepts --descontar-retardos N and reports all three days.
    r = reporte(QStringLiteral("11"), dir.filePath(QStringLiteral("t.pdf")), {"--descontar-retardos", "N"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("Registros: 3\n"));
}

// Employee 1 gets two punches on 2024-01-08, one of type 1 at 08:00 and one of type 3 at 17:00;
// the filters --tipo-checada 3 and --hora-hasta 18:00 keep only the second.
TEST_F(ReportesDeTiempoOrden, checadasAlArchivoDat)
{
    {
        Transaccion tr(cx);
        for (const char* s : {"Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
                              "Values (1, 1, '2024-01-08 08:00:00', 1, 0, 5)",
                              "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
                              "Values (2, 1, '2024-01-08 17:00:00', 3, 1, 5)"})
            Consulta(tr, QString::fromLatin1(s)).ejecuta();
        tr.commit();
    }
    const QString dat = dir.filePath(QStringLiteral("checadas.dat"));
    // The export runs twice into the same path, and the file then holds two identical lines, so
    // writing a .dat adds to an existing file instead of replacing it.
    for (int vez = 0; vez < 2; ++vez) {
        const ResultadoDeOrden r = reporte(QStringLiteral("12"), dat, {"--tipo-checada", "3", "--hora-hasta", "18:00"});
        ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    }
    QFile f(dat);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each exported punch is one fixed-width line ending in CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("              1    5080120241700001\r\n"
                                      "              1    5080120241700001\r\n"));
    // No rows: the window's message, exit 1, no file.
    const QString nada = dir.filePath(QStringLiteral("nada.dat"));
    const ResultadoDeOrden r = reporte(QStringLiteral("12"), nada, {"--tipo-checada", "4"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.contains(QStringLiteral("Seleccione un conjunto de checadas")));
    EXPECT_FALSE(QFile::exists(nada));
    // .dat only for the punch report.
    EXPECT_EQ(reporte(QStringLiteral("9"), nada, {}).codigo, 2);
    EXPECT_EQ(reporte(QStringLiteral("12"), nada, {"--hora-desde", "25:00"}).codigo, 2);
}

// Round trip: two punches for different employees, days and terminals are exported to .dat,
// deleted from the table, and then read back by `importar-checadas` from that file.
TEST_F(ReportesDeTiempoOrden, datVuelveAEntrarPorLaImportacion)
{
    {
        Transaccion tr(cx);
        for (const char* s : {"Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
                              "Values (1, 1, '2024-01-08 08:02:00', 1, 0, 5)",
                              "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
                              "Values (2, 2, '2024-01-09 17:31:00', 3, 0, 7)"})
            Consulta(tr, QString::fromLatin1(s)).ejecuta();
        tr.commit();
    }
    const QString dat = dir.filePath(QStringLiteral("ida.dat"));
    ResultadoDeOrden r = reporte(QStringLiteral("12"), dat, {});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    {
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Delete From Checadas")).ejecuta();
        tr.commit();
    }
    // The connection is closed before the import command opens the database; the check after the
    // import uses a fresh connection.
    cx.cierra();
    // Read back by the punch import: the same employees, instants and terminals.
    r = corre({"importar-checadas", ruta, dat});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("Se procesaron 2 checadas de 2 registros\n"))) << r.salida.toStdString();
    Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
    // Ordered by employee key, so row i belongs to employee i+1, matching the order of the two
    // arrays below.
    const std::vector<Fila> leidas = fixtura::filas(c, QStringLiteral("Select ClaveEmpleado, Fecha, Estacion From Checadas Order By 1"));
    ASSERT_EQ(leidas.size(), 2u);
    const QDateTime instantes[] = {QDateTime(QDate(2024, 1, 8), QTime(8, 2)), QDateTime(QDate(2024, 1, 9), QTime(17, 31))};
    const int estaciones[] = {-5, -7};  // a terminal's number read from a file is kept negative
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(leidas[i][0].toInt(), i + 1);
        EXPECT_EQ(leidas[i][1].toDateTime(), instantes[i]);
        EXPECT_EQ(leidas[i][2].toInt(), estaciones[i]);
    }
}

// Three parts: the lateness list on stdout, the activity log filtered by user-name prefix, and the
// --corvena PDF that only the punch report accepts.
TEST_F(ReportesDeTiempoOrden, listaEnLaSalidaBitacoraYTarjetaCorvena)
{
    // "-": the list on standard output, nothing else.
    ResultadoDeOrden r = reporte(QStringLiteral("9"), QStringLiteral("-"), {"--rangos", "6,7"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    // With "-" as the file, stdout holds one header line and one data row (Beto's 75-minute day),
    // and no count line.
    const QStringList lineas = r.salida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 2) << r.salida.toStdString();
    // The header is compared case-insensitively; the fields are separated by '|'.
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("CLAVEEMPLEADO|"), Qt::CaseInsensitive)) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("2||Beto Ruiz Paz|2024-01-09|75|"))) << lineas[1].toStdString();
    EXPECT_FALSE(r.salida.contains(QStringLiteral("Registros:")));

    // The activity log by user-name prefix and dates.
    {
        Transaccion tr(cx);
        int n = 1;
        // Three log rows, numbered 9001 to 9003, all on 2024-01-09 and with the same reference
        // text; only the user name differs.
        for (const char* u : {"ana", "SYSDBA", "anselmo"}) {
            Consulta q(tr, QStringLiteral("Insert Into Bitacora (NumBitacora, UserName, Fecha, Referencia, Opcion, SubOpcion) "
                                          "Values (:N, :U, '2024-01-09 10:00:00', 'Puestos. Modificó: 2', 0, 0)"));
            q.param(QStringLiteral("N"), 9000 + n++).param(QStringLiteral("U"), QString::fromLatin1(u));
            q.ejecuta();
        }
        tr.commit();
    }
    struct Caso { QStringList opciones; int registros; };
    // Prefix "an" matches ana and anselmo, "sys" matches SYSDBA whatever the case, no prefix gives
    // all three, and --hasta 2024-01-08 ends the range before the log day.
    const Caso casos[] = {{{"--usuario-bitacora", "an"}, 2}, {{"--usuario-bitacora", "sys"}, 1}, {{}, 3},
                          {{"--usuario-bitacora", "an", "--hasta", "2024-01-08"}, 0}};
    for (const Caso& c : casos) {
        r = reporte(QStringLiteral("49"), QStringLiteral("-"), c.opciones);
        ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
        EXPECT_EQ(r.salida.count(QStringLiteral("Puestos. Modificó: 2")), c.registros) << c.opciones.join(u' ').toStdString();
    }
    // --usuario-bitacora belongs to option 49 only.
    EXPECT_EQ(reporte(QStringLiteral("9"), QStringLiteral("-"), {"--usuario-bitacora", "an"}).codigo, 2);

    // The customer card is a PDF of the punch report only.
    const QString pdf = dir.filePath(QStringLiteral("corvena.pdf"));
    r = reporte(QStringLiteral("12"), pdf, {"--corvena"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first five bytes must be the PDF file signature.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // --corvena with an HTML name, or on option 9, is a usage error.
    EXPECT_EQ(reporte(QStringLiteral("12"), dir.filePath(QStringLiteral("c.html")), {"--corvena"}).codigo, 2);
    EXPECT_EQ(reporte(QStringLiteral("9"), dir.filePath(QStringLiteral("c.pdf")), {"--corvena"}).codigo, 2);
}
