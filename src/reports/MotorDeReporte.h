#pragma once

#include "db/Valor.h"
#include "reports/Plantilla.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <vector>

class QPainter;
class QPrinter;

// What a template reads: "frxDBDataset" (the window's result set, columns in
// query order) and "frxUserDataSet" (Empresa, Version, DataBaseName,
// UserName, Password — the last always empty — and any extra variables).
struct DatosDeReporte {
    QStringList campos;
    std::vector<std::vector<Valor>> filas;
    QHash<QString, QString> usuario;

    int columna(const QString& campo) const;  // -1 when missing, any case
};

// One object placed on a prepared page, its fields already expanded except
// [TotalPages#], which is only known after the last page.
struct ElementoPreparado {
    ObjetoDeReporte objeto;  // style; rect in page millimetres
    QString texto;
    QImage imagen;
};

struct PaginaPreparada {
    std::vector<ElementoPreparado> elementos;
};

struct ReportePreparado {
    QSizeF pagina;  // millimetres
    bool horizontal = false;
    std::vector<PaginaPreparada> paginas;
    int totalDePaginas() const { return static_cast<int>(paginas.size()); }
    // Every text of a page as painted (for tests and find).
    QStringList textos(int pagina) const;
};

// First pass: lays the bands out on pages (page header and footer on each,
// group headers and footers where the group expression changes, the master
// data band per row, the summary at the end).
ReportePreparado PreparaReporte(const Plantilla& plantilla, const DatosDeReporte& datos,
                                const QDateTime& ahora = QDateTime::currentDateTime());

// Second pass: paints one page at `pxPorMm` device pixels per millimetre.
void PintaPagina(QPainter& p, const ReportePreparado& r, int pagina, double pxPorMm);

// Writes every page to a PDF file; "" on success, otherwise the error.
QString ExportaPDF(const ReportePreparado& r, const QString& ruta);
void ImprimeReporte(const ReportePreparado& r, QPrinter& impresora);

// The text of a value as reports show it, in `formato` when given.
QString textoDeReporte(const Valor& v, const QString& formato);

// The fields of frxUserDataSet every report offers.
QHash<QString, QString> datosDeUsuario(const QString& rfc, const QString& razonSocial, const QString& version,
                                       const QString& baseDeDatos, const QString& usuario);
// The same fields for the session's company and user.
QHash<QString, QString> UsuarioDeReporte(const struct Sesion& s);
