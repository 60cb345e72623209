/*
 * Exercises the report engine from template to output: PreparaReporte fills a Plantilla of bands
 * from a DatosDeReporte, and the resulting ReportePreparado is exported to PDF, painted onto an
 * image, shown in the preview window or read back as page texts. Helpers build a page frame with
 * one master band and a row set that carries user data. The PDF checks run the external pdftotext
 * tool. Templates are also written to bytes and read back, and malformed input must be rejected
 * with an error text.
 */
#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"
#include "reports/VistaPrevia.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString pdfATexto(const QString& ruta)
{
    // Runs pdftotext in layout mode, writing to stdout ("-"), and waits up to 60 s. The pages come
    // out separated by form feeds, which the caller splits on.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page frame plus a master band with the key and the name.
Plantilla lista(double altoDeFila = 10)
{
    Plantilla p = MarcoDePagina(QStringLiteral("Reporte de Prueba"));
    BandaDeReporte datos;
    datos.tipo = TipoBanda::DatosMaestros;
    datos.nombre = QStringLiteral("MasterData1");
    datos.alto = altoDeFila;
    datos.objetos.push_back(textoDeReporte(QStringLiteral("[frxDBDataset.\"Clave\"]"), QRectF(0, 0, 20, 5)));
    datos.objetos.push_back(textoDeReporte(QStringLiteral("[frxDBDataset.\"Nombre\"]"), QRectF(25, 0, 80, 5)));
    // Inserts the data band right after the frame's first band, so bandas[1] is this band, which
    // the round-trip test relies on.
    p.bandas.insert(p.bandas.begin() + 1, datos);
    return p;
}

// Rows are keyed 1 to n and named "Empleado i". With n = 0 there are no rows, but the user data
// that header, footer and summary expressions read is still there.
DatosDeReporte filas(int n)
{
    DatosDeReporte d;
    d.campos = {QStringLiteral("Clave"), QStringLiteral("Nombre")};
    for (int i = 1; i <= n; ++i)
        d.filas.push_back({Valor(i), Valor(QStringLiteral("Empleado %1").arg(i))});
    d.usuario = datosDeUsuario(QStringLiteral("XAXX010101000"), QStringLiteral("Muebles Finos"), QStringLiteral("2.5.60"),
                               QStringLiteral(":/x.fdb"), QStringLiteral("SYSDBA"));
    return d;
}

TEST(MotorDeReporte, tresPaginasNumeradasEnElPdf)
{
    // 247 mm between header and footer hold 24 rows of 10 mm: 60 rows, 3 pages.
    const ReportePreparado r = PreparaReporte(lista(), filas(60));
    ASSERT_EQ(r.totalDePaginas(), 3);
    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/r.pdf");
    // An empty string from ExportaPDF means success; any other value is the error text.
    ASSERT_EQ(ExportaPDF(r, ruta), QString());
    const QString texto = pdfATexto(ruta);
    // SkipEmptyParts drops the piece after the last form feed, so the check asks for at least
    // three pages, not exactly three.
    const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3) << texto.toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Pág.: %1 de 3").arg(i + 1))) << paginas[i].toStdString();
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Reporte de Prueba")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("XAXX010101000 Muebles Finos")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Chelvo 2.0")));
    }
    // Page 1 holds rows 1 to 24, so the break falls between "Empleado 24" and "Empleado 25".
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Empleado 24")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Empleado 25")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Empleado 25")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Empleado 60")));
}

TEST(MotorDeReporte, laVistaPreviaAbreAl100YRecorreLasPaginas)
{
    TfrmVistaPrevia v(PreparaReporte(lista(), filas(60)), QStringLiteral("Reporte de Prueba"));
    v.resize(900, 700);
    EXPECT_DOUBLE_EQ(v.zoom(), 1.0);
    EXPECT_EQ(v.lblPagina()->text(), QStringLiteral("Página 1 de 3"));
    // irAPagina takes a zero-based index and clamps it to the page range: 2 and 9 both land on the
    // last page, 1 on the second and -4 on the first.
    const std::pair<int, QString> casos[] = {{2, "Página 3 de 3"}, {9, "Página 3 de 3"}, {1, "Página 2 de 3"}, {-4, "Página 1 de 3"}};
    for (const auto& [pagina, texto] : casos) {
        v.irAPagina(pagina);
        EXPECT_EQ(v.lblPagina()->text(), texto) << pagina;
    }
    v.setZoom(0.5);
    EXPECT_DOUBLE_EQ(v.zoom(), 0.5);
}

TEST(MotorDeReporte, gruposConSumasYSumario)
{
    Plantilla p = MarcoDePagina(QStringLiteral("Importes"));
    // Sets up a header band grouped on Depto that prints its row count and a master band whose
    // "grande" marker shows only above 15. A group footer prints SUM, MIN and MAX, and a summary
    // band prints a formatted grand total.
    BandaDeReporte cabeza{TipoBanda::EncabezadoDeGrupo, QStringLiteral("GroupHeader1"), 6,
                          QStringLiteral("[frxDBDataset.\"Depto\"]"), {}, {}};
    cabeza.objetos.push_back(textoDeReporte(QStringLiteral("Depto [frxDBDataset.\"Depto\"] ([COUNT])"), QRectF(0, 0, 80, 5)));
    BandaDeReporte datos{TipoBanda::DatosMaestros, QStringLiteral("MasterData1"), 6, {}, {}, {}};
    datos.objetos.push_back(textoDeReporte(QStringLiteral("Fila [frxDBDataset.\"Importe\"]"), QRectF(0, 0, 80, 5)));
    ObjetoDeReporte grande = textoDeReporte(QStringLiteral("grande"), QRectF(90, 0, 20, 5));
    grande.visibleSi = QStringLiteral("[frxDBDataset.\"Importe\"] > 15");
    datos.objetos.push_back(grande);
    BandaDeReporte pie{TipoBanda::PieDeGrupo, QStringLiteral("GroupFooter1"), 6, {}, {}, {}};
    pie.objetos.push_back(textoDeReporte(
        QStringLiteral("Total [frxDBDataset.\"Depto\"]: [SUM(<frxDBDataset.\"Importe\">,MasterData1)] "
                       "min [MIN(<frxDBDataset.\"Importe\">)] max [MAX(<frxDBDataset.\"Importe\">)]"),
        QRectF(0, 0, 150, 5)));
    BandaDeReporte sumario{TipoBanda::Sumario, QStringLiteral("ReportSummary1"), 6, {}, {}, {}};
    ObjetoDeReporte total = textoDeReporte(QStringLiteral("Gran total [SUM(<frxDBDataset.\"Importe\">)]"), QRectF(0, 0, 80, 5));
    total.formato = QStringLiteral("#,##0.00");
    sumario.objetos.push_back(total);
    p.bandas.insert(p.bandas.begin() + 1, {cabeza, datos, pie, sumario});

    DatosDeReporte d;
    d.campos = {QStringLiteral("Depto"), QStringLiteral("Importe")};
    // Group A sums 10 + 20 + 5 = 35, with min 5 and max 20, and "grande" follows only 20 and 1200.
    // The grand total 1235 formats as "1,235.00".
    d.filas = {{Valor("A"), Valor(10)}, {Valor("A"), Valor(20)}, {Valor("A"), Valor(5)}, {Valor("B"), Valor(1200)}};
    const ReportePreparado r = PreparaReporte(p, d);
    ASSERT_EQ(r.totalDePaginas(), 1);
    QStringList cuerpo = r.textos(0);
    cuerpo.removeFirst();  // title, company, program
    cuerpo.removeFirst();
    cuerpo.removeFirst();
    cuerpo.removeLast();  // page numbers
    EXPECT_EQ(cuerpo, (QStringList{
                          "Depto A (3)", "Fila 10", "Fila 20", "grande", "Fila 5",
                          "Total A: 35 min 5 max 20",
                          "Depto B (1)", "Fila 1200", "grande",
                          "Total B: 1200 min 1200 max 1200",
                          "Gran total 1,235.00",
                      }));
}

TEST(MotorDeReporte, imagenDesdeUnCampoBlob)
{
    // Encodes a 40x40 red PNG in memory to serve as the blob field value.
    QImage roja(40, 40, QImage::Format_RGB32);
    roja.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    roja.save(&b, "PNG");

    // The template has no page frame, so the image band is its only band.
    Plantilla p;
    BandaDeReporte datos{TipoBanda::DatosMaestros, QStringLiteral("MasterData1"), 40, {}, {}, {}};
    ObjetoDeReporte foto;
    foto.tipo = TipoObjeto::Imagen;
    foto.campo = QStringLiteral("Foto");
    foto.rect = QRectF(20, 10, 30, 30);
    datos.objetos.push_back(foto);
    p.bandas.push_back(datos);
    DatosDeReporte d;
    d.campos = {QStringLiteral("Foto")};
    d.filas = {{Valor(png)}};
    const ReportePreparado r = PreparaReporte(p, d);
    ASSERT_EQ(r.totalDePaginas(), 1);

    QImage hoja(210, 297, QImage::Format_RGB32);  // 1 px per mm
    hoja.fill(Qt::white);
    QPainter pintor(&hoja);
    // Paints page 0 at scale 1.0 onto an A4-sized image, one pixel per millimetre.
    PintaPagina(pintor, r, 0, 1.0);
    pintor.end();
    // Margin 10 + x 20 = 30; margin 10 + y 10 = 20: the picture's middle is red.
    EXPECT_EQ(hoja.pixelColor(45, 35), QColor(Qt::red));
    EXPECT_EQ(hoja.pixelColor(5, 5), QColor(Qt::white));
}

TEST(MotorDeReporte, plantillaGuardadaYLeidaDaLasMismasPaginas)
{
    // Landscape with 7 mm rows, so 40 rows span more than one page. Bold, a fill colour and a
    // visibility condition on the name text are attributes that must survive writing.
    Plantilla p = lista(7);
    p.horizontal = true;
    p.bandas[1].objetos[1].negrita = true;
    p.bandas[1].objetos[1].relleno = QColor(0xFF, 0xFF, 0xCC);
    p.bandas[1].objetos[1].visibleSi = QStringLiteral("[frxDBDataset.\"Clave\"] <> 3");
    const std::optional<Plantilla> leida = LeePlantilla(EscribePlantilla(p));
    ASSERT_TRUE(leida);
    // Writing the read template again must give the same bytes, and both templates must lay out
    // identical pages.
    EXPECT_EQ(EscribePlantilla(*leida), EscribePlantilla(p));
    const ReportePreparado a = PreparaReporte(p, filas(40));
    const ReportePreparado b = PreparaReporte(*leida, filas(40));
    ASSERT_EQ(a.totalDePaginas(), b.totalDePaginas());
    ASSERT_GT(a.totalDePaginas(), 1);
    for (int i = 0; i < a.totalDePaginas(); ++i)
        EXPECT_EQ(a.textos(i), b.textos(i));
    // The condition hides the name on the row where Clave is 3.
    EXPECT_FALSE(a.textos(0).contains(QStringLiteral("Empleado 3")));
}

TEST(MotorDeReporte, loQueNoEsPlantillaNoSeLee)
{
    // Empty input, non-XML bytes, another report format, an unsupported version, unknown elements,
    // an oversized band height and truncated XML must all be rejected.
    const char* casos[] = {
        "",
        "basura binaria \x01\x02",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"4.7\"><TfrxReportPage/></TfrxReport>",
        "<ChelvoReporte version=\"99\"/>",
        "<ChelvoReporte version=\"1\"><script>borra()</script></ChelvoReporte>",
        "<ChelvoReporte version=\"1\"><banda tipo=\"DatosMaestros\" alto=\"1e9\"/></ChelvoReporte>",
        "<ChelvoReporte version=\"1\"><banda tipo=\"DatosMaestros\"><codigo/></banda></ChelvoReporte>",
        "<ChelvoReporte version=\"1\"><banda tipo=\"DatosMaestros\">",
    };
    for (const char* c : casos) {
        QString error;
        EXPECT_FALSE(LeePlantilla(QByteArray(c), &error)) << c;
        // Every rejection must also fill in the error text.
        EXPECT_FALSE(error.isEmpty()) << c;
    }
    // A freshly written page frame must read back.
    EXPECT_TRUE(LeePlantilla(EscribePlantilla(MarcoDePagina(QStringLiteral("x")))));
}

TEST(MotorDeReporte, laClaveNuncaLlegaALaPlantilla)
{
    Plantilla p;
    BandaDeReporte s{TipoBanda::Sumario, QStringLiteral("S"), 6, {}, {}, {}};
    // The text places the password field between angle brackets, next to the user name.
    s.objetos.push_back(textoDeReporte(QStringLiteral("<[frxUserDataSet.\"Password\"]>[frxUserDataSet.\"UserName\"]"), QRectF(0, 0, 80, 5)));
    p.bandas.push_back(s);
    DatosDeReporte d = filas(0);
    // Even with a password in the user data, the rendered text leaves it blank. With no data rows
    // the summary still gives a single page whose only text is "<>SYSDBA".
    d.usuario[QStringLiteral("Password")] = QStringLiteral("secreta");
    EXPECT_EQ(PreparaReporte(p, d).textos(0), QStringList{QStringLiteral("<>SYSDBA")});
}

} // namespace
