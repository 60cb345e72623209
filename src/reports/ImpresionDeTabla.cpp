/*
 * Builds the plain table print of a grid. `PlantillaDeTabla` lays out a page header with one
 * caption per visible column and a single data band. `DatosDeTabla` supplies rows whose fields are
 * named C0, C1… in the same visible-column order, so the band's `[frxDBDataset."Ck"]` references
 * line up with the values. Both walk `columnasEnOrden` with the same visibility test; changing one
 * alone would shift values under the wrong captions. `ImprimeTabla` prepares the report from the
 * pair and opens the preview.
 */
#include "reports/ImpresionDeTabla.h"

#include "reports/VistaPrevia.h"
#include "ui/RejillaDeDatos.h"

namespace {
constexpr double kMmPorPixel = 0.22;  // grid pixels to paper, so a 100 px column is 22 mm
}

Plantilla PlantillaDeTabla(const TRejillaDeDatos& vista, const QString& titulo)
{
    // Widths are summed against the portrait frame first; if they overflow its usable width the
    // frame is rebuilt in landscape. For example, columns of 100, 30 and 400 px give 22 + 8 + 88 =
    // 118 mm, with the 30 px column held at the 8 mm minimum.
    Plantilla p = MarcoDePagina(titulo);
    double total = 0;
    std::vector<int> columnas;
    for (int c : vista.columnasEnOrden())
        if (vista.columnaVisible(c)) {
            columnas.push_back(c);
            total += std::max(8.0, vista.anchoDeColumna(c) * kMmPorPixel);
        }
    if (total > p.anchoUtil())
        p = MarcoDePagina(titulo, true);
    // Columns shrink together when they do not fit even across the page.
    const double escala = total > p.anchoUtil() ? p.anchoUtil() / total : 1.0;
    BandaDeReporte* encabezado = p.banda(TipoBanda::EncabezadoDePagina);
    encabezado->alto = 24;
    BandaDeReporte datos;
    datos.tipo = TipoBanda::DatosMaestros;
    datos.nombre = QStringLiteral("MasterData1");
    datos.alto = 4.5;
    double x = 0;
    for (size_t i = 0; i < columnas.size(); ++i) {
        const int c = columnas[i];
        // Same width formula as the sum above, times `escala`, so together the columns never
        // exceed the usable width.
        const double ancho = std::max(8.0, vista.anchoDeColumna(c) * kMmPorPixel) * escala;
        const ColumnaDeVista& col = vista.columna(c);
        const Qt::Alignment a = alineacionQt(alineacionDe(col.tipo)) | Qt::AlignVCenter;
        // Captions sit at y 18 inside the 24 mm page header and values at y 0 in the 4.5 mm data
        // band, sharing x and width so they line up.
        ObjetoDeReporte t = textoDeReporte(col.titulo, QRectF(x, 18, ancho, 5), a);
        t.negrita = true;
        t.tamano = 8;
        encabezado->objetos.push_back(t);
        // The field is named by the visible position `i`, not the grid column `c`, to match
        // `DatosDeTabla`'s numbering.
        ObjetoDeReporte d = textoDeReporte(QStringLiteral("[frxDBDataset.\"C%1\"]").arg(i), QRectF(x, 0, ancho, 4.5), a);
        d.tamano = 8;
        datos.objetos.push_back(d);
        x += ancho;
    }
    // The data band goes directly after the frame's first band.
    p.bandas.insert(p.bandas.begin() + 1, datos);
    return p;
}

DatosDeReporte DatosDeTabla(TRejillaDeDatos& vista, const QHash<QString, QString>& usuario)
{
    DatosDeReporte d;
    d.usuario = usuario;
    ModeloDeRejilla* m = vista.modelo();
    m->leeTodo();
    std::vector<int> columnas;
    for (int c : vista.columnasEnOrden())
        if (vista.columnaVisible(c)) {
            // Field names number only the visible columns, from 0 in display order, so hidden
            // columns leave no gaps.
            d.campos << QStringLiteral("C%1").arg(columnas.size());
            columnas.push_back(c);
        }
    // The grid's own display text, so the print matches what is on screen.
    for (int f : m->filasDeDatos()) {
        std::vector<Valor> fila;
        for (int c : columnas)
            fila.emplace_back(m->texto(f, c));
        d.filas.push_back(std::move(fila));
    }
    return d;
}

ReportePreparado ImprimeTabla(TRejillaDeDatos& vista, const QString& titulo, const QHash<QString, QString>& usuario,
                              QWidget* padre)
{
    ReportePreparado r = PreparaReporte(PlantillaDeTabla(vista, titulo), DatosDeTabla(vista, usuario));
    MuestraVistaPrevia(r, titulo, padre);
    return r;
}
