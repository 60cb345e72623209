// chelvo-admin reporte with the time and incident reports.

#include "admin/Orden.h"
#include "db/Consulta.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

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

    QTemporaryDir dir;
};

} // namespace

TEST_F(ReportesDeTiempoOrden, rangosEventosYCondicionFallida)
{
    struct Caso { QStringList opciones; const char* registros; };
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
    r = reporte(QStringLiteral("11"), dir.filePath(QStringLiteral("t.pdf")), {"--descontar-retardos", "N"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("Registros: 3\n"));
}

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
    for (int vez = 0; vez < 2; ++vez) {
        const ResultadoDeOrden r = reporte(QStringLiteral("12"), dat, {"--tipo-checada", "3", "--hora-hasta", "18:00"});
        ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    }
    QFile f(dat);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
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
