/*
 * Writes the rows of a grid to HTML, fixed-width text, XML or an xlsx workbook. Each of the two
 * grid families is first turned into a `Tabla` (chosen columns, model row numbers, and lambdas
 * that read shown text or raw values), and all the writers work only on that. The `Escribe*`
 * functions write to a given path and return an error text, which is empty on success. The
 * `Exporta*` functions wrap them with a save dialog, a wait cursor, an error message and opening
 * the written file, and the record-grid versions then move the grid back to its first record.
 * `Progreso` lets the event loop run during long row loops.
 */
#include "reports/Exportar.h"

#include "platform/Codificacion.h"
#include "ui/Conversiones.h"
#include "ui/DialogoArchivo.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"
#include "ui/RejillaDeRegistros.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <functional>
#include <memory>

namespace {

// One exported column: where it sits in the model, its field metadata, its alignment and its
// on-screen width.
struct ColumnaExportada {
    int indice = 0;  // column of the grid's model
    QString campo;
    QString titulo;
    TipoCampo tipo = TipoCampo::Texto;
    unsigned longitud = 0;
    Alineacion alineacion = Alineacion::Izquierda;
    int ancho = 0;  // pixels
};

// What an export reads of a grid, the same for both families.
struct Tabla {
    std::vector<ColumnaExportada> columnas;
    // Model row numbers in output order. They need not be 0..n-1.
    std::vector<int> filas;
    // `texto` returns the text as the grid formats it. `valor` returns the raw value, which only
    // the xlsx writer of data views uses.
    std::function<QString(int fila, int columna)> texto;
    std::function<Valor(int fila, int columna)> valor;
};

// `leeTodo` loads every row first, so the export covers the whole result and not only the fetched
// part. Columns follow display order, and alignment is derived from the field type. The lambdas
// hold the model pointer, so the `Tabla` must not outlive the grid.
Tabla tablaDeVista(TRejillaDeDatos& vista, bool soloVisibles)
{
    vista.modelo()->leeTodo();
    Tabla t;
    for (int c : vista.columnasEnOrden()) {
        if (soloVisibles && !vista.columnaVisible(c))
            continue;
        const ColumnaDeVista& cv = vista.columna(c);
        t.columnas.push_back({c, cv.campo, cv.titulo, cv.tipo, cv.longitud, alineacionDe(cv.tipo), vista.anchoDeColumna(c)});
    }
    t.filas = vista.modelo()->filasDeDatos();
    ModeloDeRejilla* m = vista.modelo();
    t.texto = [m](int f, int c) { return m->texto(f, c); };
    t.valor = [m](int f, int c) { return m->valor(f, c); };
    return t;
}

// Columns follow model order and take the grid's own alignment. Rows are simply 0 to
// `registros()-1`. The lambdas hold a pointer to the grid.
Tabla tablaDeRegistros(TRejillaDeRegistros& grid, bool soloVisibles)
{
    Tabla t;
    const int n = grid.registros();
    for (int c = 0; c < grid.columnas(); ++c) {
        if (soloVisibles && grid.isColumnHidden(c))
            continue;
        const ColumnaDeVista& cv = grid.columna(c);
        t.columnas.push_back({c, cv.campo, cv.titulo, cv.tipo, cv.longitud, grid.alineacion(c), grid.columnWidth(c)});
    }
    for (int f = 0; f < n; ++f)
        t.filas.push_back(f);
    TRejillaDeRegistros* g = &grid;
    t.texto = [g](int f, int c) { return g->textoDeCampo(f, c); };
    t.valor = [g](int f, int c) { return g->modelo()->valor(f, c); };
    return t;
}

// Progress of a long export; lets the message loop run every 1,000 rows.
class Progreso {
public:
    // A dialog is built only for 1,000 rows or more, and only when a GUI application exists, so
    // runs without a GUI skip it. The empty cancel text leaves it without a cancel button. It
    // appears only after 500 ms.
    explicit Progreso(int total)
    {
        if (total >= 1000 && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            dialogo_ = std::make_unique<QProgressDialog>(QStringLiteral("Exportando..."), QString(), 0, total);
            dialogo_->setWindowTitle(QStringLiteral("Chelvo"));
            dialogo_->setWindowModality(Qt::ApplicationModal);
            dialogo_->setMinimumDuration(500);
        }
    }
    void paso(int i)
    {
        // Acts only on multiples of 1,000: for example, rows 1000 and 2000, but not 1500. Events
        // are processed even when there is no dialog.
        if (i % 1000 != 0)
            return;
        if (dialogo_)
            dialogo_->setValue(i);
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<QProgressDialog> dialogo_;
};

// Text lines in Windows-1252, each ended by CR LF.
class Lineas {
public:
    // Truncates any existing file. A failed open is remembered, so every write is skipped and
    // `cierra` returns the open error.
    explicit Lineas(const QString& ruta) : archivo_(ruta)
    {
        abierto_ = archivo_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    void operator<<(const QString& linea)
    {
        // Writing stops at the first device error, so `cierra` reports that first failure.
        if (abierto_ && archivo_.error() == QFileDevice::NoError)
            archivo_.write(aWindows1252(linea) + "\r\n");
    }
    QString cierra()
    {
        if (!abierto_)
            return archivo_.errorString();
        archivo_.close();
        return archivo_.error() == QFileDevice::NoError ? QString() : archivo_.errorString();
    }

private:
    QFile archivo_;
    bool abierto_ = false;
};

// The files are Windows-1252: a browser that guesses UTF-8 would garble
// every accent without this line.
const char* const kMetaHTML = "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">";

// Pads on the right with spaces and never truncates. For example, "ab" at width 5 gives "ab   ". A
// longer text pushes every later column to the right on that line.
QString relleno(const QString& texto, int ancho)
{
    return texto.size() >= ancho ? texto : texto + QString(ancho - texto.size(), u' ');
}

QString alineacionHTML(Alineacion a)
{
    switch (a) {
    case Alineacion::Centro: return QStringLiteral("center");
    case Alineacion::Derecha: return QStringLiteral("right");
    case Alineacion::Izquierda: break;
    }
    return QStringLiteral("left");
}

void bandaDeTitulo(Lineas& l, const QString& titulo)
{
    l << QStringLiteral("  <TABLE align=center WIDTH=\"100%\" bgcolor=\"#FFFF92\">");
    l << QStringLiteral("    <TR>");
    l << QStringLiteral("      <TD align=center ><FONT SIZE=5>     ") + EscapaHTML(titulo) +
             QStringLiteral("     </FONT></TD>");
    l << QStringLiteral("    </TR>");
    l << QStringLiteral("  </TABLE>");
}

void encabezadosHTML(Lineas& l, const Tabla& t)
{
    l << QStringLiteral("  <TABLE align=center BORDER WIDTH=\"100%\" bgcolor=\"#FFFFFF\">");
    l << QStringLiteral("    <TR>");
    for (const ColumnaExportada& c : t.columnas)
        l << QStringLiteral("      <TH bgcolor=\"#92C8FF\" align=center ><FONT SIZE=3>") + EscapaHTML(c.titulo) +
                 QStringLiteral("</FONT></TH>");
    l << QStringLiteral("    </TR>");
}

void finHTML(Lineas& l)
{
    l << QStringLiteral("  </TABLE>");
    l << QStringLiteral(" </body>");
    l << QStringLiteral("</html>");
}

// The title band, the headings, one row per record and the end of the page.
// An empty value writes the given empty cell; any other is escaped between
// the cell's opening (followed by its alignment) and its closing.
void cuerpoHTML(Lineas& l, const Tabla& t, const QString& titulo, const QString& vacia, const QString& abre,
                const QString& tras, const QString& cierra)
{
    bandaDeTitulo(l, titulo);
    encabezadosHTML(l, t);
    Progreso progreso(static_cast<int>(t.filas.size()));
    for (size_t i = 0; i < t.filas.size(); ++i) {
        l << QStringLiteral("    <TR>");
        for (const ColumnaExportada& c : t.columnas) {
            const QString v = t.texto(t.filas[i], c.indice);
            if (v.trimmed().isEmpty())
                l << vacia;
            else
                l << abre + alineacionHTML(c.alineacion) + tras + EscapaHTML(v) + cierra;
        }
        l << QStringLiteral("    </TR>");
        progreso.paso(static_cast<int>(i) + 1);
    }
    finHTML(l);
}

// Writes the header lines, a blank line, the field names (not the titles) padded to the widths
// from `anchoTXT`, each row padded the same way, and a final blank line.
QString escribeTXT(const Tabla& t, const QStringList& cabecera, const QString& ruta)
{
    Lineas l(ruta);
    for (const QString& linea : cabecera)
        l << linea;
    l << QString();
    std::vector<int> anchos;
    QString linea;
    for (const ColumnaExportada& c : t.columnas) {
        anchos.push_back(anchoTXT(c.tipo, c.longitud, c.campo));
        linea += relleno(c.campo, anchos.back());
    }
    l << linea;
    Progreso progreso(static_cast<int>(t.filas.size()));
    for (size_t i = 0; i < t.filas.size(); ++i) {
        linea.clear();
        for (size_t c = 0; c < t.columnas.size(); ++c)
            linea += relleno(t.texto(t.filas[i], t.columnas[c].indice), anchos[c]);
        l << linea;
        progreso.paso(static_cast<int>(i) + 1);
    }
    l << QString();
    return l.cierra();
}

// `QSaveFile` writes to a temporary file and replaces `ruta` only on `commit`, so a failed export
// leaves any earlier file untouched. Element names are derived from field names. Values pass
// through `LimpiaNombreXML` only when `limpiaValores` is set, which is the data-view case.
QString escribeXML(const Tabla& t, const QString& titulo, const QString& ruta, bool limpiaValores)
{
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return archivo.errorString();
    QXmlStreamWriter xml(&archivo);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("Chelvo"));
    xml.writeStartElement(QStringLiteral("Chelvo"));
    xml.writeTextElement(QStringLiteral("Titulo"), titulo);
    xml.writeStartElement(QStringLiteral("Registros"));
    std::vector<QString> nombres;
    for (const ColumnaExportada& c : t.columnas)
        nombres.push_back(NombreDeElementoXML(c.campo));
    Progreso progreso(static_cast<int>(t.filas.size()));
    for (size_t i = 0; i < t.filas.size(); ++i) {
        xml.writeStartElement(QStringLiteral("Registro"));
        for (size_t c = 0; c < t.columnas.size(); ++c) {
            const QString v = t.texto(t.filas[i], t.columnas[c].indice);
            xml.writeTextElement(nombres[c], limpiaValores ? LimpiaNombreXML(v, true) : v);
        }
        xml.writeEndElement();
        progreso.paso(static_cast<int>(i) + 1);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // When the writer reports an error, `commit` is skipped and the temporary file is discarded.
    if (xml.hasError() || !archivo.commit())
        return archivo.errorString();
    return {};
}

// libxlsxwriter reports errors as codes; its own text says what failed.
QString errorExcel(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

// The title becomes the sheet name only if it is non-empty and libxlsxwriter accepts it as a sheet
// name. Otherwise the library's default name is used.
lxw_worksheet* hojaConTitulo(lxw_workbook* libro, const QString& titulo)
{
    const QByteArray nombre = titulo.toUtf8();
    if (!titulo.isEmpty() && workbook_validate_sheet_name(libro, nombre.constData()) == LXW_NO_ERROR)
        return workbook_add_worksheet(libro, nombre.constData());
    return workbook_add_worksheet(libro, nullptr);
}

// Milliseconds go into fractional seconds. For example, 12 s 250 ms gives 12.25.
lxw_datetime fechaHoraExcel(const QDateTime& t)
{
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
            t.time().second() + t.time().msec() / 1000.0};
}

// Writers keep a raw pointer to the text; the bytes must outlive the call.
lxw_error texto(lxw_worksheet* hoja, int fila, int columna, const QString& t, lxw_format* formato = nullptr)
{
    const QByteArray b = t.toUtf8();
    return worksheet_write_string(hoja, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(columna), b.constData(),
                                  formato);
}

} // namespace

// Escapes only & < > and ". Each character is handled once, so an existing "&amp;" becomes
// "&amp;amp;" and is not left alone.
QString EscapaHTML(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        switch (c.unicode()) {
        case u'&': r += QStringLiteral("&amp;"); break;
        case u'<': r += QStringLiteral("&lt;"); break;
        case u'>': r += QStringLiteral("&gt;"); break;
        case u'"': r += QStringLiteral("&quot;"); break;
        default: r += c;
        }
    }
    return r;
}

// Takes 0.18 characters per pixel, truncated, with a ceiling of 40. For example, 100 px gives 18
// and 300 px (54) gives 40.
int AnchoEnExcel(int pixeles)
{
    const int ancho = static_cast<int>(pixeles * 0.18);
    return ancho > 40 ? 40 : ancho;
}

QString EscribeHTML(TRejillaDeDatos& vista, const QString& titulo, const QString& ruta, const QDateTime& ahora)
{
    // Every column is exported, hidden ones included.
    const Tabla t = tablaDeVista(vista, false);
    Lineas l(ruta);
    // The fixed header lines are ASCII, so Latin-1 conversion keeps them as they are.
    for (const char* s : {"<html>", " <head>", kMetaHTML, "  <title>Chelvo 2.5</title>", " </head>",
                          " <body bgcolor=\"#C0C0C0\">", "  <TABLE align=center WIDTH=\"100%\" bgcolor=\"#C0C0C0\">",
                          "    <TR>", "      <TD align=left ><FONT SIZE=2>Chelvo Ver. 2.5</FONT></TD>", "    </TR>",
                          "  </TABLE>", "  <TABLE align=center WIDTH=\"100%\" bgcolor=\"#C8FFC8\">", "    <TR>"})
        l << QString::fromLatin1(s);
    l << QStringLiteral("      <TD align=left ><FONT SIZE=4>Fecha y Hora ") + formatoFechaHora(ahora) +
             QStringLiteral("</FONT></TD>");
    l << QStringLiteral("    </TR>");
    l << QStringLiteral("  </TABLE>");
    cuerpoHTML(l, t, titulo, QStringLiteral("      <TD>&nbsp;</TD>"), QStringLiteral("      <TD align="),
               QStringLiteral(" >"), QStringLiteral("</TD>"));
    return l.cierra();
}

QString EscribeGridHTML(TRejillaDeRegistros& grid, const QString& titulo, const QString& ruta, const QDateTime& ahora)
{
    // Only visible columns are exported here.
    const Tabla t = tablaDeRegistros(grid, true);
    Lineas l(ruta);
    for (const char* s : {"<html>", " <head>", kMetaHTML, "  <title>Pavex Ver. 1</title>", " </head>",
                          " <body bgcolor=\"#C0C0C0\">", "  <TABLE align=center WIDTH=\"100%\" bgcolor=\"#008080\">",
                          "    <TR>", "      <TD align=left ><FONT SIZE=2>Chelvo Ver. 2</FONT></TD>", "    </TR>",
                          "  </TABLE>", "  <TABLE align=center WIDTH=\"100%\" bgcolor=\"#C8FFC8\">", "    <TR>",
                          "      <TD align=left ><FONT SIZE=4>Chelvo</FONT></TD>", "    </TR>", "    <TR>"})
        l << QString::fromLatin1(s);
    l << QStringLiteral("      <TD align=left ><FONT SIZE=4>Fecha y Hora ") + formatoFechaHora(ahora) +
             QStringLiteral("</FONT></TD>");
    l << QStringLiteral("    </TR>");
    l << QStringLiteral("  </TABLE>");
    cuerpoHTML(l, t, titulo, QStringLiteral("      <TD  ><FONT >&nbsp;</FONT></TD>"), QStringLiteral("      <TD  align="),
               QStringLiteral(" ><FONT >"), QStringLiteral("</FONT></TD>"));
    return l.cierra();
}

QString EscribeTXT(TRejillaDeDatos& vista, const QString& titulo, const QString& ruta, const QDateTime& ahora)
{
    return escribeTXT(tablaDeVista(vista, false),
                      {QStringLiteral("Chelvo Ver. 2.5"), QStringLiteral("Fecha y Hora: ") + formatoFechaHora(ahora), titulo},
                      ruta);
}

QString EscribeGridTXT(TRejillaDeRegistros& grid, const QString& titulo, const QString& ruta, const QDateTime& ahora)
{
    return escribeTXT(tablaDeRegistros(grid, true),
                      {QStringLiteral("Chelvo Ver. 2"), QStringLiteral("(Chelvo)"),
                       QStringLiteral("Fecha y Hora: ") + formatoFechaHora(ahora), titulo},
                      ruta);
}

QString EscribeXML(TRejillaDeDatos& vista, const QString& titulo, const QString& ruta)
{
    return escribeXML(tablaDeVista(vista, false), titulo, ruta, true);
}

QString EscribeGridXML(TRejillaDeRegistros& grid, const QString& titulo, const QString& ruta)
{
    return escribeXML(tablaDeRegistros(grid, true), titulo, ruta, false);
}

QString EscribeExcel(TRejillaDeDatos& vista, const QString& titulo, const QString& ruta)
{
    // Only visible columns go to the workbook. Titles fill row 0 and data starts at row 1.
    const Tabla t = tablaDeVista(vista, true);
    const QByteArray archivo = QFile::encodeName(ruta);
    lxw_workbook* libro = workbook_new(archivo.constData());
    if (!libro)
        return QStringLiteral("No se pudo crear el archivo ") + ruta;
    lxw_worksheet* hoja = hojaConTitulo(libro, titulo);
    lxw_format* fechaHora = workbook_add_format(libro);
    format_set_num_format(fechaHora, "dd/mm/yyyy hh:mm:ss");
    lxw_format* hora = workbook_add_format(libro);
    format_set_num_format(hora, "hh:mm:ss");
    for (size_t c = 0; c < t.columnas.size(); ++c) {
        texto(hoja, 0, static_cast<int>(c), t.columnas[c].titulo);
        // Grid widths are pixels; a workbook column is about 7 pixels a character.
        worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), t.columnas[c].ancho / 7.0,
                             nullptr);
    }
    Progreso progreso(static_cast<int>(t.filas.size()));
    for (size_t i = 0; i < t.filas.size(); ++i) {
        const auto fila = static_cast<lxw_row_t>(i + 1);
        for (size_t c = 0; c < t.columnas.size(); ++c) {
            const ColumnaExportada& col = t.columnas[c];
            const Valor v = t.valor(t.filas[i], col.indice);
            // Null values leave the cell blank, whatever the column type.
            if (v.isNull())
                continue;
            const auto columna = static_cast<lxw_col_t>(c);
            // Numeric types are written as doubles. Date-times use the full date-time format, and
            // timestamp fields use the time-only format. Memo and binary columns stay empty. Any
            // other type is written as the grid's formatted text.
            switch (col.tipo) {
            case TipoCampo::Texto: texto(hoja, static_cast<int>(fila), static_cast<int>(c), v.toString()); break;
            case TipoCampo::EnteroCorto:
            case TipoCampo::Entero:
            case TipoCampo::Moneda: worksheet_write_number(hoja, fila, columna, v.toDouble(), nullptr); break;
            case TipoCampo::FechaHora: {
                lxw_datetime d = fechaHoraExcel(v.toDateTime());
                worksheet_write_datetime(hoja, fila, columna, &d, fechaHora);
                break;
            }
            case TipoCampo::MarcaDeTiempo: {
                lxw_datetime d = fechaHoraExcel(v.toDateTime());
                worksheet_write_datetime(hoja, fila, columna, &d, hora);
                break;
            }
            case TipoCampo::Memo:
            case TipoCampo::Binario: break;
            default:
                texto(hoja, static_cast<int>(fila), static_cast<int>(c), t.texto(t.filas[i], col.indice));
            }
        }
        progreso.paso(static_cast<int>(i) + 1);
    }
    // In libxlsxwriter, paper 1 is US Letter. Margins are given in inches (left, right, top,
    // bottom). The two header/footer options set only their margins and leave the texts empty.
    // Printing is at 35% scale.
    worksheet_gridlines(hoja, LXW_SHOW_SCREEN_GRIDLINES);
    worksheet_center_horizontally(hoja);
    worksheet_set_landscape(hoja);
    worksheet_set_paper(hoja, 1);
    worksheet_set_margins(hoja, 0.1, 0.1, 0.3, 0.5);
    lxw_header_footer_options encabezado = {0.9, nullptr, nullptr, nullptr};
    lxw_header_footer_options pie = {0.3, nullptr, nullptr, nullptr};
    worksheet_set_header_opt(hoja, "", &encabezado);
    worksheet_set_footer_opt(hoja, "", &pie);
    worksheet_set_print_scale(hoja, 35);
    // Closing writes the file and frees the workbook. Its error code becomes the returned text.
    const lxw_error e = workbook_close(libro);
    return e == LXW_NO_ERROR ? QString() : errorExcel(e);
}

QString EscribeGridExcel(TRejillaDeRegistros& grid, const QString& titulo, const QString& ruta, const QDateTime& ahora)
{
    // Hidden columns are exported too. Row 0 holds the title, row 1 the issue time, row 2 the
    // bordered headings, and data starts at row 3.
    const Tabla t = tablaDeRegistros(grid, false);
    const QByteArray archivo = QFile::encodeName(ruta);
    // Rows go to disk as they are written, so a long list never sits in memory.
    lxw_workbook_options opciones = {};
    // In constant-memory mode each row must be written in order, and a row is final once a later
    // row starts. The code below writes rows 0, 1, 2, then 3 upward, which keeps to that.
    opciones.constant_memory = LXW_TRUE;
    lxw_workbook* libro = workbook_new_opt(archivo.constData(), &opciones);
    if (!libro)
        return QStringLiteral("No se pudo crear el archivo ") + ruta;
    lxw_worksheet* hoja = hojaConTitulo(libro, titulo);
    lxw_format* borde = workbook_add_format(libro);
    format_set_border(borde, LXW_BORDER_THIN);
    worksheet_set_header(hoja, "&C(Chelvo)");
    // Excel header codes: &C centres, &N is the total page count and &P the current page.
    worksheet_set_footer(hoja, "&C&N &P");
    texto(hoja, 0, 0, QStringLiteral("(Chelvo) - ") + titulo);
    texto(hoja, 1, 0, QStringLiteral("Emitido el ") + formatoFechaHora(ahora));
    for (size_t c = 0; c < t.columnas.size(); ++c) {
        worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             AnchoEnExcel(t.columnas[c].ancho), nullptr);
        texto(hoja, 2, static_cast<int>(c), t.columnas[c].titulo, borde);
    }
    Progreso progreso(static_cast<int>(t.filas.size()));
    for (size_t i = 0; i < t.filas.size(); ++i) {
        const int fila = static_cast<int>(i) + 3;
        for (size_t c = 0; c < t.columnas.size(); ++c) {
            const QString v = t.texto(t.filas[i], t.columnas[c].indice);
            // Right-aligned columns are written as numbers parsed from their shown text by
            // `TextoANumero`. Every other column is written as text.
            if (t.columnas[c].alineacion == Alineacion::Derecha)
                worksheet_write_number(hoja, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(c), TextoANumero(v),
                                       nullptr);
            else
                texto(hoja, fila, static_cast<int>(c), v);
        }
        progreso.paso(static_cast<int>(i) + 1);
    }
    const lxw_error e = workbook_close(libro);
    return e == LXW_NO_ERROR ? QString() : errorExcel(e);
}

namespace {

// The frame every export shares: ask for the name, write, open.
void exporta(const PeticionDeArchivo& peticion, bool esExcel, const std::function<QString(const QString&)>& escribe)
{
    const std::optional<QString> nombre = PideArchivoParaGuardar(nullptr, peticion);
    if (!nombre && esExcel)
        return;  // a cancelled workbook says nothing
    if (!nombre || nombre->trimmed().isEmpty()) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneArchivo);
        return;
    }
    QString error;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        error = escribe(*nombre);
        QApplication::restoreOverrideCursor();
    }
    if (!error.isEmpty()) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + error);
        return;
    }
    AbreArchivoExportado(*nombre);
}

const PeticionDeArchivo kHTML{QStringLiteral("html"), QStringLiteral("*.html"), QStringLiteral(" | *.html")};
const PeticionDeArchivo kXML{QStringLiteral("xml"), QStringLiteral("*.xml"), QStringLiteral(" | *.xml")};
const PeticionDeArchivo kTXT{QStringLiteral("txt"), QStringLiteral("*.txt"), QStringLiteral(" | *.txt")};
const PeticionDeArchivo kExcel{QStringLiteral("xlsx"), QStringLiteral("*.xlsx"), QStringLiteral("Excel | *.xlsx")};

} // namespace

void ExportaHTML(TRejillaDeDatos& vista, const QString& titulo)
{
    exporta(kHTML, false, [&](const QString& ruta) { return EscribeHTML(vista, titulo, ruta, Ahora()); });
}

void ExportaXML(TRejillaDeDatos& vista, const QString& titulo)
{
    exporta(kXML, false, [&](const QString& ruta) { return EscribeXML(vista, titulo, ruta); });
}

void ExportaTXT(TRejillaDeDatos& vista, const QString& titulo)
{
    exporta(kTXT, false, [&](const QString& ruta) { return EscribeTXT(vista, titulo, ruta, Ahora()); });
}

void ExportaExcel(TRejillaDeDatos& vista, const QString& titulo)
{
    exporta(kExcel, true, [&](const QString& ruta) { return EscribeExcel(vista, titulo, ruta); });
}

void ExportaGridHTML(TRejillaDeRegistros& grid, const QString& titulo)
{
    exporta(kHTML, false, [&](const QString& ruta) { return EscribeGridHTML(grid, titulo, ruta, Ahora()); });
    // The grid goes back to its first record after every attempt, whether it was written,
    // cancelled or failed.
    grid.primerRegistro();
}

void ExportaGridXML(TRejillaDeRegistros& grid, const QString& titulo)
{
    exporta(kXML, false, [&](const QString& ruta) { return EscribeGridXML(grid, titulo, ruta); });
    grid.primerRegistro();
}

void ExportaGridTXT(TRejillaDeRegistros& grid, const QString& titulo)
{
    exporta(kTXT, false, [&](const QString& ruta) { return EscribeGridTXT(grid, titulo, ruta, Ahora()); });
    grid.primerRegistro();
}

void ExportaGridExcel(TRejillaDeRegistros& grid, const QString& titulo)
{
    exporta(kExcel, true, [&](const QString& ruta) { return EscribeGridExcel(grid, titulo, ruta, Ahora()); });
    grid.primerRegistro();
}

// Writes a header line of field names, then one line per row, joined with `separador` and ended by
// '\n'. Nulls become empty. Dates and times use fixed year-first formats, and bytes become hex.
// Values are written as they are, without quoting.
QString TextoDeLista(const QStringList& campos, const std::vector<std::vector<Valor>>& filas, QChar separador)
{
    auto texto = [](const Valor& v) -> QString {
        switch (v.tipo()) {
        case Valor::Tipo::Nulo: return {};
        case Valor::Tipo::FechaHora: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case Valor::Tipo::Fecha: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case Valor::Tipo::Hora: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        case Valor::Tipo::Bytes: return QString::fromLatin1(v.toByteArray().toHex());
        default: return v.toString();
        }
    };
    QString t = campos.join(separador) + u'\n';
    for (const auto& f : filas) {
        QStringList v;
        for (const Valor& x : f)
            v << texto(x);
        t += v.join(separador) + u'\n';
    }
    return t;
}
