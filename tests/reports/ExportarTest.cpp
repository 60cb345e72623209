/*
 * Checks the report exports of the data grid and the record grid, either byte for byte or by
 * reading the files back. HTML and text exports are compared whole against expected text that
 * comoWindows turns into Windows-1252 with CR LF. XML is parsed with QXmlStreamReader. Workbooks
 * are opened by a Python openpyxl script that returns each cell as JSON, and those tests skip when
 * python3 cannot be found. The Exportar fixture fills a four-column model with one full row and
 * one of blanks and nulls; ExportarRegistros reuses that model in a record grid, and
 * ExportarConsultaVacia binds a grid to a query with no rows. The save-dialog tests queue answers
 * in a file simulator and record the messages shown.
 */
#include "reports/Exportar.h"
#include "db/ModeloConsulta.h"
#include "support/BaseDePrueba.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"
#include "ui/RejillaDeRegistros.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <initializer_list>

namespace {

// Builds a view column from UTF-8 literals so captions with accents and quotes reach the exports
// intact; longitud and formato are optional and default to 0 and an empty format.
ColumnaDeVista columna(const char* campo, const char* titulo, TipoCampo tipo, unsigned longitud = 0,
                       const char* formato = "")
{
    ColumnaDeVista c;
    c.campo = QString::fromUtf8(campo);
    c.titulo = QString::fromUtf8(titulo);
    c.tipo = tipo;
    c.longitud = longitud;
    c.formato = QString::fromUtf8(formato);
    return c;
}

// Expected files are written here with "\n"; the exports end lines with
// CR LF and write Windows-1252.
QByteArray comoWindows(const char* texto)
{
    // Newlines are replaced first and then the three accented letters; no other letter is mapped,
    // so expected text with any other accent needs its own replacement.
    return QByteArray(texto)
        .replace("\n", "\r\n")
        .replace("\xC3\xA9", "\xE9")   // é
        .replace("\xC3\xB1", "\xF1")   // ñ
        .replace("\xC3\xB3", "\xF3");  // ó
}

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    // A missing file reads as a fixed marker rather than as empty bytes, so a failed write shows
    // up plainly in the byte comparison and cannot match an empty expectation.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
}

// Fixed clock passed to every export so the date line is predictable; the files show it as
// 16/12/2026 07:05:09.
const QDateTime kAhora(QDate(2026, 12, 16), QTime(7, 5, 9));
// Title with an accent, an ampersand and angle brackets, to check escaping in HTML and XML and
// plain copying in text.
const QString kTitulo = QStringLiteral("Nómina & <Semana>");

// Two rows: a full one and one of blanks and nulls.
class Exportar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        fuente.setColumnCount(4);
        // The UTC date with the grid format dd/mm/yy hh:nn becomes 04/03/26 08:15, and the SALARIO
        // format turns 1234.5 into 1,234.50.
        agregaFila({QStringLiteral("José Peña & <Hijos>"), 7, QDateTime(QDate(2026, 3, 4), QTime(8, 15, 30), Qt::UTC),
                    1234.5});
        // Second row: a string of two spaces, two nulls and zero; the exports turn the blanks into
        // empty cells but still print 0.00 for the money column.
        agregaFila({QStringLiteral("  "), QVariant(), QVariant(), 0.0});
        rejilla.setModelo(&fuente, {columna("NOMBRE", "Nombre", TipoCampo::Texto, 20),
                                    columna("CLAVE", "Clave", TipoCampo::Entero),
                                    columna("ENTRADA", "Entrada", TipoCampo::FechaHora, 0, "dd/mm/yy hh:nn"),
                                    columna("SALARIO", "Salario \"diario\"", TipoCampo::Moneda, 0, "###,###,##0.00")});
    }

    // Stores each value under EditRole so the grid sees the raw typed value (string, integer,
    // date, double) and does its own formatting.
    void agregaFila(const QVariantList& valores)
    {
        QList<QStandardItem*> fila;
        for (const QVariant& v : valores) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            fila << item;
        }
        fuente.appendRow(fila);
    }

    QString ruta(const char* nombre) const { return carpeta.filePath(QString::fromLatin1(nombre)); }

    QTemporaryDir carpeta;
    QStandardItemModel fuente;
    TRejillaDeDatos rejilla;
};

// The head of an HTML export up to its header row, in the file's own
// form (Windows-1252, CR LF), for a title and the column captions as
// written there.
QByteArray inicioHTML(const char* titulo, std::initializer_list<const char*> titulos)
{
    // The header block is fixed text except for the date line, which matches kAhora.
    QByteArray r = comoWindows(R"(<html>
 <head>
  <meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
  <title>Chelvo 2.5</title>
 </head>
 <body bgcolor="#C0C0C0">
  <TABLE align=center WIDTH="100%" bgcolor="#C0C0C0">
    <TR>
      <TD align=left ><FONT SIZE=2>Chelvo Ver. 2.5</FONT></TD>
    </TR>
  </TABLE>
  <TABLE align=center WIDTH="100%" bgcolor="#C8FFC8">
    <TR>
      <TD align=left ><FONT SIZE=4>Fecha y Hora 16/12/2026 07:05:09</FONT></TD>
    </TR>
  </TABLE>
  <TABLE align=center WIDTH="100%" bgcolor="#FFFF92">
    <TR>
)");
    // The title sits between five spaces on each side.
    r += comoWindows((QByteArray("      <TD align=center ><FONT SIZE=5>     ") + titulo + "     </FONT></TD>\n").constData());
    r += comoWindows(R"(    </TR>
  </TABLE>
  <TABLE align=center BORDER WIDTH="100%" bgcolor="#FFFFFF">
    <TR>
)");
    // One TH per caption in the order given; callers pass the captions already escaped, as the
    // file holds them.
    for (const char* t : titulos)
        r += comoWindows(
            (QByteArray("      <TH bgcolor=\"#92C8FF\" align=center ><FONT SIZE=3>") + t + "</FONT></TH>\n").constData());
    r += comoWindows("    </TR>\n");
    return r;
}

// Escaped forms of kTitulo and of the SALARIO caption with its double quotes.
const QByteArray kInicioHTML = inicioHTML("Nómina &amp; &lt;Semana&gt;",
                                          {"Nombre", "Clave", "Entrada", "Salario &quot;diario&quot;"});

const char* const kFinHTML = R"(  </TABLE>
 </body>
</html>
)";

} // namespace

TEST_F(Exportar, htmlByteAByte)
{
    rejilla.ocultaColumna(3);  // hidden columns are still written
    ASSERT_EQ(EscribeHTML(rejilla, kTitulo, ruta("a.html"), kAhora), QString());
    // The text column is left-aligned, CLAVE and ENTRADA are centered and money is right-aligned;
    // blank and null cells become &nbsp; with no alignment, while 0.0 still prints as 0.00.
    const char* filas = R"(    <TR>
      <TD align=left >José Peña &amp; &lt;Hijos&gt;</TD>
      <TD align=center >7</TD>
      <TD align=center >04/03/26 08:15</TD>
      <TD align=right >1,234.50</TD>
    </TR>
    <TR>
      <TD>&nbsp;</TD>
      <TD>&nbsp;</TD>
      <TD>&nbsp;</TD>
      <TD align=right >0.00</TD>
    </TR>
)";
    EXPECT_EQ(lee(ruta("a.html")), kInicioHTML + comoWindows(filas) + comoWindows(kFinHTML));
}

TEST_F(Exportar, txtByteAByte)
{
    ASSERT_EQ(EscribeTXT(rejilla, kTitulo, ruta("a.txt"), kAhora), QString());
    // The text export heads columns with field names rather than captions and pads each column to
    // a fixed width; the blank second row keeps only the money value, and the file ends with an
    // empty line.
    const char* esperado = R"(Chelvo Ver. 2.5
Fecha y Hora: 16/12/2026 07:05:09
Nómina & <Semana>

NOMBRE                         CLAVE          ENTRADA                  SALARIO           
José Peña & <Hijos>            7              04/03/26 08:15           1,234.50          
                                                                       0.00              

)";
    EXPECT_EQ(lee(ruta("a.txt")), comoWindows(esperado));
}

TEST_F(Exportar, resultadoVacioDaArchivosCompletos)
{
    // Removing every row keeps the columns, so each format must still write its complete header.
    fuente.removeRows(0, fuente.rowCount());
    ASSERT_EQ(EscribeHTML(rejilla, kTitulo, ruta("v.html"), kAhora), QString());
    EXPECT_EQ(lee(ruta("v.html")), kInicioHTML + comoWindows(kFinHTML));
    ASSERT_EQ(EscribeTXT(rejilla, QStringLiteral("Vacío"), ruta("v.txt"), kAhora), QString());
    // The title is written in Windows-1252, and the header line of field names is followed
    // directly by an empty line with no data rows.
    EXPECT_EQ(lee(ruta("v.txt")), QByteArray("Chelvo Ver. 2.5\r\nFecha y Hora: 16/12/2026 07:05:09\r\nVac\xEDo\r\n\r\n"
                                             "NOMBRE                         CLAVE          ENTRADA                  "
                                             "SALARIO           \r\n\r\n"));
}

TEST_F(Exportar, xmlConNombresValidos)
{
    // A separate one-row model whose field names hold a space, a percent sign, a leading digit and
    // an accent, none of which is valid in an XML element name as it stands.
    QStandardItemModel m(1, 3);
    m.setData(m.index(0, 0), QStringLiteral("Ángel O'Neil"));
    m.setData(m.index(0, 1), 2.5);
    m.setData(m.index(0, 2), QStringLiteral("x<y & z"));
    TRejillaDeDatos r;
    r.setModelo(&m, {columna("Hora Entrada", "Hora", TipoCampo::Texto, 30), columna("% Falta", "Falta", TipoCampo::Real),
                     columna("7o. Día", "Día", TipoCampo::Texto, 10)});
    ASSERT_EQ(EscribeXML(r, kTitulo, ruta("a.xml")), QString());

    QFile f(ruta("a.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList elementos, textos;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // Every start element must be in the namespace the export declares; the failure
            // message names the offending element.
            EXPECT_EQ(xml.namespaceUri(), QStringLiteral("Chelvo")) << xml.name().toString().toStdString();
            elementos << xml.name().toString();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            textos << xml.text().toString();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Expected name rewriting: spaces and the percent sign become underscores, a leading digit
    // gets an underscore prefix, and the accent on the i is dropped.
    EXPECT_EQ(elementos, (QStringList{"Chelvo", "Titulo", "Registros", "Registro", "Hora_Entrada", "__Falta", "_7o._Dia"}));
    // Values are rewritten too: spaces become underscores and the apostrophe becomes a space,
    // while <, & and the real 2.5 come back as written once the reader unescapes them.
    EXPECT_EQ(textos, (QStringList{kTitulo, QStringLiteral("Ángel_O Neil"), "2.5", "x<y_&_z"}));
}

TEST_F(Exportar, xmlVacioTieneRegistrosVacio)
{
    fuente.removeRows(0, fuente.rowCount());
    // With no rows, the records element must be written self-closed.
    ASSERT_EQ(EscribeXML(rejilla, kTitulo, ruta("v.xml")), QString());
    const QByteArray xml = lee(ruta("v.xml"));
    EXPECT_TRUE(xml.contains("<Registros/>")) << xml.toStdString();
}

namespace {

// Returns the interpreter to run, or an empty string when none is found; the workbook tests skip
// on empty.
QString python()
{
    // Debian's own interpreter carries python3-openpyxl even when another one comes first.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Each cell of the first sheet as [row, column, value, type, number format].
QJsonObject leeLibro(const QString& ruta)
{
    // The script prints one JSON object holding the sheet names, every non-empty cell of the first
    // sheet in row order, the page setup, the margins in the order top, header, left, right,
    // bottom, footer, the centered header and footer text, and the column widths.
    const char* guion = R"(
import json, sys, openpyxl
libro = openpyxl.load_workbook(sys.argv[1])
hoja = libro.worksheets[0]
celdas = [[c.row, c.column, str(c.value), c.data_type, c.number_format]
          for fila in hoja.iter_rows() for c in fila if c.value is not None]
ps = hoja.page_setup
print(json.dumps({"hojas": libro.sheetnames, "celdas": celdas,
                  "orientacion": ps.orientation, "papel": str(ps.paperSize), "escala": str(ps.scale),
                  "centrado": bool(hoja.print_options.horizontalCentered),
                  "margenes": [hoja.page_margins.top, hoja.page_margins.header, hoja.page_margins.left,
                               hoja.page_margins.right, hoja.page_margins.bottom, hoja.page_margins.footer],
                  "encabezado": hoja.oddHeader.center.text, "pie": hoja.oddFooter.center.text,
                  "anchos": {k: v.width for k, v in hoja.column_dimensions.items()}}))
)";
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta});
    // Waits up to a minute; a nonzero exit fails the test with the script's stderr, and output
    // that is not JSON gives an empty object, so the later checks fail rather than crash.
    p.waitForFinished(60000);
    const QByteArray salida = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(salida).object();
}

// Builds one expected cell in the script's shape; General is the number format openpyxl reports
// for a cell with no format set.
QJsonArray celda(int fila, int columna, const char* valor, const char* tipo, const char* formato = "General")
{
    return QJsonArray{fila, columna, QString::fromUtf8(valor), QString::fromLatin1(tipo), QString::fromLatin1(formato)};
}

// Compact JSON text, so a failed comparison prints both arrays readably.
std::string json(const QJsonArray& a)
{
    return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST_F(Exportar, excelSeLeeConSusTipos)
{
    if (python().isEmpty())
        GTEST_SKIP() << "python3 no está instalado";
    rejilla.ocultaColumna(1);  // the workbook takes visible columns only
    ASSERT_EQ(EscribeExcel(rejilla, QStringLiteral("Asistencia"), ruta("a.xlsx")), QString());
    const QJsonObject libro = leeLibro(ruta("a.xlsx"));
    EXPECT_EQ(libro["hojas"].toArray(), QJsonArray{"Asistencia"});
    // Hiding CLAVE moves Entrada and Salario to columns 2 and 3. The date is stored as a real date
    // with a full format and the money as a plain number, and row 3 has no column 2 cell because
    // the null date writes nothing.
    const QJsonArray esperadas{celda(1, 1, "Nombre", "s"),
                               celda(1, 2, "Entrada", "s"),
                               celda(1, 3, "Salario \"diario\"", "s"),
                               celda(2, 1, "José Peña & <Hijos>", "s"),
                               celda(2, 2, "2026-03-04 08:15:30", "d", "dd/mm/yyyy hh:mm:ss"),
                               celda(2, 3, "1234.5", "n"),
                               celda(3, 1, "  ", "s"),
                               celda(3, 3, "0", "n")};
    EXPECT_EQ(json(libro["celdas"].toArray()), json(esperadas));
    EXPECT_EQ(libro["orientacion"].toString(), QStringLiteral("landscape"));
    EXPECT_EQ(libro["papel"].toString(), QStringLiteral("1"));
    EXPECT_EQ(libro["escala"].toString(), QStringLiteral("35"));
    EXPECT_TRUE(libro["centrado"].toBool());
    // Margins in the script's order: top, header, left, right, bottom, footer.
    EXPECT_EQ(libro["margenes"].toArray(), (QJsonArray{0.3, 0.9, 0.1, 0.1, 0.5, 0.3}));
}

TEST_F(Exportar, excelSinTituloValidoTomaLaHojaPorOmision)
{
    if (python().isEmpty())
        GTEST_SKIP() << "python3 no está instalado";
    fuente.removeRows(0, fuente.rowCount());
    // A title with brackets and a slash is not accepted as a sheet name, so the sheet keeps the
    // name Sheet1.
    ASSERT_EQ(EscribeExcel(rejilla, QStringLiteral("Reporte [1/2]"), ruta("v.xlsx")), QString());
    const QJsonObject libro = leeLibro(ruta("v.xlsx"));
    EXPECT_EQ(libro["hojas"].toArray(), QJsonArray{"Sheet1"});
    EXPECT_EQ(libro["celdas"].toArray().size(), 4);  // the caption row only
}

// The frame: the chosen name is written and opened; no name says so.
TEST_F(Exportar, dialogoDeGuardado)
{
    using Exportacion = void (*)(TRejillaDeDatos&, const QString&);
    // Each case pairs an exporter with its extension, the filter it must request and whether
    // cancelling stays silent; only the workbook export shows nothing on cancel.
    const struct {
        Exportacion exporta;
        const char* extension;
        const char* filtro;
        bool cancelarCalla;
    } casos[] = {
        {ExportaHTML, "html", " | *.html", false},
        {ExportaXML, "xml", " | *.xml", false},
        {ExportaTXT, "txt", " | *.txt", false},
        {ExportaExcel, "xlsx", "Excel | *.xlsx", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.extension);
        RegistroDeMensajes mensajes;
        SimuladorDeArchivos archivos;
        archivos.fijaAhora(kAhora);
        const QString destino = ruta("salida.") + QString::fromLatin1(c.extension);
        // The simulator answers the three dialogs in this order: cancel, a blank name, then the
        // real path.
        archivos.responde(std::nullopt);
        archivos.responde(QStringLiteral("   "));
        archivos.responde(destino);
        c.exporta(rejilla, kTitulo);  // cancelled
        EXPECT_EQ(mensajes.mensajes().size(), c.cancelarCalla ? 0 : 1);
        mensajes.limpia();
        c.exporta(rejilla, kTitulo);  // blank name
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione un Nombre de Archivo"));
        EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Informacion);
        mensajes.limpia();
        c.exporta(rejilla, kTitulo);
        EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
        // The third call must write a non-empty file and open it, and the first of the three
        // recorded requests must carry the extension, a *.ext starting name and the filter.
        EXPECT_TRUE(QFileInfo(destino).size() > 0);
        EXPECT_EQ(archivos.abiertos(), QStringList{destino});
        ASSERT_EQ(archivos.peticiones().size(), 3);
        EXPECT_EQ(archivos.peticiones()[0].extension, QString::fromLatin1(c.extension));
        EXPECT_EQ(archivos.peticiones()[0].nombreInicial, QStringLiteral("*.") + c.extension);
        EXPECT_EQ(archivos.peticiones()[0].filtro, QString::fromLatin1(c.filtro));
    }
}

TEST_F(Exportar, errorDeEscrituraSeMuestra)
{
    RegistroDeMensajes mensajes;
    SimuladorDeArchivos archivos;
    // A path under folders that do not exist makes the write fail; the failure must appear as one
    // error message, and nothing may be opened.
    archivos.responde(ruta("no/existe/a.html"));
    ExportaHTML(rejilla, kTitulo);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.ultimo().tipo, TipoMensaje::Error);
    EXPECT_TRUE(archivos.abiertos().isEmpty());
}

// ---------------------------------------------------------------------------
// A real query that finds nothing still writes every header.

class ExportarConsultaVacia : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        // The condition NumBitacora < 0 is meant to match no row; SetUp checks that the grid still
        // reports the four selected columns.
        consulta = std::make_unique<ModeloConsulta>(
            cx, QStringLiteral("Select NumBitacora,UserName,Fecha,Referencia From Bitacora Where NumBitacora < 0"));
        rejilla.setConsulta(consulta.get());
        ASSERT_EQ(rejilla.columnas(), 4);
    }

    QString ruta(const char* nombre) const { return carpeta.filePath(QString::fromLatin1(nombre)); }

    QTemporaryDir carpeta;
    std::unique_ptr<ModeloConsulta> consulta;
    TRejillaDeDatos rejilla;
};

TEST_F(ExportarConsultaVacia, cuatroArchivosConSusEncabezados)
{
    rejilla.show();  // as a window shows it: the grid asks for its first rows
    QCoreApplication::processEvents();
    // Confirms that the fetch triggered by showing the grid still returned no rows before any
    // export runs.
    ASSERT_EQ(rejilla.modelo()->rowCount(), 0);

    ASSERT_EQ(EscribeHTML(rejilla, QStringLiteral("Bitácora"), ruta("v.html"), kAhora), QString());
    // Captions are the upper-cased field names; comoWindows does not map the title's accented
    // letter, so its UTF-8 pair is swapped here for the single Windows-1252 byte.
    EXPECT_EQ(lee(ruta("v.html")),
              inicioHTML("Bitácora", {"NUMBITACORA", "USERNAME", "FECHA", "REFERENCIA"})
                      .replace("\xC3\xA1", "\xE1") +
                  comoWindows(kFinHTML));

    ASSERT_EQ(EscribeTXT(rejilla, QStringLiteral("Bitácora"), ruta("v.txt"), kAhora), QString());
    // The last column of the text header is padded to 91 characters.
    EXPECT_EQ(lee(ruta("v.txt")),
              QByteArray("Chelvo Ver. 2.5\r\nFecha y Hora: 16/12/2026 07:05:09\r\nBit\xE1" "cora\r\n\r\n") +
                  QByteArray("NUMBITACORA          USERNAME                       FECHA                    ") +
                  QByteArray("REFERENCIA").leftJustified(91, ' ') + QByteArray("\r\n\r\n"));

    ASSERT_EQ(EscribeXML(rejilla, QStringLiteral("Bitácora"), ruta("v.xml")), QString());
    // The XML export is UTF-8 with LF endings and four-space indentation, unlike the Windows-1252,
    // CR LF HTML and text files.
    EXPECT_EQ(lee(ruta("v.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                             "<Chelvo xmlns=\"Chelvo\">\n"
                                             "    <Titulo>Bit\xC3\xA1" "cora</Titulo>\n"
                                             "    <Registros/>\n"
                                             "</Chelvo>\n"));

    if (python().isEmpty())
        GTEST_SKIP() << "python3 no está instalado";
    ASSERT_EQ(EscribeExcel(rejilla, QStringLiteral("Bitácora"), ruta("v.xlsx")), QString());
    // The workbook holds only the caption row, in four columns.
    EXPECT_EQ(json(leeLibro(ruta("v.xlsx"))["celdas"].toArray()),
              json(QJsonArray{celda(1, 1, "NUMBITACORA", "s"), celda(1, 2, "USERNAME", "s"), celda(1, 3, "FECHA", "s"),
                              celda(1, 4, "REFERENCIA", "s")}));
}

// ---------------------------------------------------------------------------
// The record grid of the payroll windows.

class ExportarRegistros : public Exportar {
protected:
    void SetUp() override
    {
        Exportar::SetUp();
        // Same model, now in a record grid with no number formats, so values print raw, as 1234.5
        // and 0.
        grid.setModelo(&fuente, {columna("NOMBRE", "Nombre", TipoCampo::Texto, 20),
                                 columna("CLAVE", "Clave", TipoCampo::Entero),
                                 columna("ENTRADA", "Entrada", TipoCampo::FechaHora),
                                 columna("SALARIO", "Salario", TipoCampo::Moneda)});
        // CLAVE is right-aligned here, unlike the centered integer in the data-grid HTML.
        grid.setAlineacion(1, Alineacion::Derecha);
        grid.setColumnHidden(2, true);  // hidden columns are left out of HTML, XML and text
        // Pixel widths; the AnchoEnExcel table below maps 300 to 40 and 100 to 18.
        grid.setColumnWidth(0, 300);
        grid.setColumnWidth(1, 100);
    }

    TRejillaDeRegistros grid;
};

TEST_F(ExportarRegistros, htmlByteAByte)
{
    ASSERT_EQ(EscribeGridHTML(grid, QStringLiteral("Faltas"), ruta("g.html"), kAhora), QString());
    // Each data cell wraps its text in FONT; blanks become &nbsp; with no alignment except in the
    // money column, and ENTRADA is absent because it is hidden.
    const char* esperado = R"(<html>
 <head>
  <meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
  <title>Pavex Ver. 1</title>
 </head>
 <body bgcolor="#C0C0C0">
  <TABLE align=center WIDTH="100%" bgcolor="#008080">
    <TR>
      <TD align=left ><FONT SIZE=2>Chelvo Ver. 2</FONT></TD>
    </TR>
  </TABLE>
  <TABLE align=center WIDTH="100%" bgcolor="#C8FFC8">
    <TR>
      <TD align=left ><FONT SIZE=4>Chelvo</FONT></TD>
    </TR>
    <TR>
      <TD align=left ><FONT SIZE=4>Fecha y Hora 16/12/2026 07:05:09</FONT></TD>
    </TR>
  </TABLE>
  <TABLE align=center WIDTH="100%" bgcolor="#FFFF92">
    <TR>
      <TD align=center ><FONT SIZE=5>     Faltas     </FONT></TD>
    </TR>
  </TABLE>
  <TABLE align=center BORDER WIDTH="100%" bgcolor="#FFFFFF">
    <TR>
      <TH bgcolor="#92C8FF" align=center ><FONT SIZE=3>Nombre</FONT></TH>
      <TH bgcolor="#92C8FF" align=center ><FONT SIZE=3>Clave</FONT></TH>
      <TH bgcolor="#92C8FF" align=center ><FONT SIZE=3>Salario</FONT></TH>
    </TR>
    <TR>
      <TD  align=left ><FONT >José Peña &amp; &lt;Hijos&gt;</FONT></TD>
      <TD  align=right ><FONT >7</FONT></TD>
      <TD  align=right ><FONT >1234.5</FONT></TD>
    </TR>
    <TR>
      <TD  ><FONT >&nbsp;</FONT></TD>
      <TD  ><FONT >&nbsp;</FONT></TD>
      <TD  align=right ><FONT >0</FONT></TD>
    </TR>
  </TABLE>
 </body>
</html>
)";
    EXPECT_EQ(lee(ruta("g.html")), comoWindows(esperado));
}

TEST_F(ExportarRegistros, txtByteAByte)
{
    ASSERT_EQ(EscribeGridTXT(grid, QStringLiteral("Faltas"), ruta("g.txt"), kAhora), QString());
    // The record-grid text adds a bracketed line after the version line and leaves out the hidden
    // ENTRADA column.
    const char* esperado = R"(Chelvo Ver. 2
(Chelvo)
Fecha y Hora: 16/12/2026 07:05:09
Faltas

NOMBRE                         CLAVE          SALARIO           
José Peña & <Hijos>            7              1234.5            
                                              0                 

)";
    EXPECT_EQ(lee(ruta("g.txt")), comoWindows(esperado));
}

TEST_F(ExportarRegistros, excelConTodasLasColumnas)
{
    if (python().isEmpty())
        GTEST_SKIP() << "python3 no está instalado";
    RegistroDeMensajes mensajes;
    SimuladorDeArchivos archivos;
    archivos.fijaAhora(kAhora);
    archivos.responde(ruta("g.xlsx"));
    // Selects the second record so the test can check that the export moves the cursor back to the
    // first.
    grid.selectRow(1);
    ExportaGridExcel(grid, QStringLiteral("Faltas"));
    EXPECT_EQ(grid.currentIndex().row(), 0);  // back on the first record
    const QJsonObject libro = leeLibro(ruta("g.xlsx"));
    EXPECT_EQ(libro["hojas"].toArray(), QJsonArray{"Faltas"});
    // Title and issue date fill rows 1 and 2, captions row 3 and data from row 4. Every column is
    // written, hidden ENTRADA included, with the date as text; the null CLAVE of row 5 becomes 0,
    // while the null date writes no cell.
    const QJsonArray esperadas{celda(1, 1, "(Chelvo) - Faltas", "s"),
                               celda(2, 1, "Emitido el 16/12/2026 07:05:09", "s"),
                               celda(3, 1, "Nombre", "s"),
                               celda(3, 2, "Clave", "s"),
                               celda(3, 3, "Entrada", "s"),
                               celda(3, 4, "Salario", "s"),
                               celda(4, 1, "José Peña & <Hijos>", "s"),
                               celda(4, 2, "7", "n"),
                               celda(4, 3, "04/03/2026 08:15:30", "s"),
                               celda(4, 4, "1234.5", "n"),
                               celda(5, 1, "  ", "s"),
                               celda(5, 2, "0", "n"),
                               celda(5, 4, "0", "n")};
    EXPECT_EQ(json(libro["celdas"].toArray()), json(esperadas));
    EXPECT_EQ(libro["encabezado"].toString(), QStringLiteral("(Chelvo)"));
    // In Excel header and footer codes, &N is the page count and &P the page number.
    EXPECT_EQ(libro["pie"].toString(), QStringLiteral("&N &P"));
}

TEST(AnchoEnExcel, pixelesACaracteres)
{
    // 222 and 223 fall on either side of a step, 223 and 300 both give 40, and zero pixels give
    // zero width.
    const std::pair<int, int> casos[] = {{300, 40}, {100, 18}, {222, 39}, {223, 40}, {0, 0}};
    for (const auto& [pixeles, ancho] : casos)
        EXPECT_EQ(AnchoEnExcel(pixeles), ancho) << pixeles;
}
