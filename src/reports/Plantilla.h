#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

// A report template: pure data (page, bands, objects), never code. It is
// stored as versioned XML; fields appear in texts as [frxDBDataset."Campo"],
// [frxUserDataSet."Empresa"], [Page], [TotalPages#], [Date], [Time] and the
// aggregates [SUM(<frxDBDataset."Campo">)], [COUNT], [MIN(…)], [MAX(…)].
// All lengths are millimetres.

enum class TipoObjeto { Texto, Linea, Rectangulo, Imagen };

struct ObjetoDeReporte {
    TipoObjeto tipo = TipoObjeto::Texto;
    QString nombre;
    QRectF rect;          // within its band
    QString texto;        // Texto: the text with its [fields]
    QString campo;        // Imagen: the blob field of frxDBDataset
    QString formato;      // display format of every field in the text
    QString fuente = QStringLiteral("Arial");
    int tamano = 10;      // points
    bool negrita = false;
    bool cursiva = false;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    bool marco = false;
    QColor relleno;       // invalid: transparent
    QColor color = Qt::black;
    double grosor = 0.3;  // lines and frames
    QString visibleSi;    // condition; blank: always shown
};

enum class TipoBanda { EncabezadoDePagina, EncabezadoDeGrupo, DatosMaestros, PieDeGrupo, Sumario, PieDePagina };

struct BandaDeReporte {
    TipoBanda tipo = TipoBanda::DatosMaestros;
    QString nombre;
    double alto = 6;
    QString condicion;  // group header: the expression whose change starts a group
    QString visibleSi;
    std::vector<ObjetoDeReporte> objetos;
};

struct Plantilla {
    static constexpr int kVersion = 1;
    QString titulo;
    double ancho = 210, alto = 297;  // A4
    bool horizontal = false;
    double margenIzquierdo = 10, margenSuperior = 10, margenDerecho = 10, margenInferior = 10;
    std::vector<BandaDeReporte> bandas;

    QSizeF tamanoDePagina() const { return horizontal ? QSizeF(alto, ancho) : QSizeF(ancho, alto); }
    double anchoUtil() const { return tamanoDePagina().width() - margenIzquierdo - margenDerecho; }
    BandaDeReporte* banda(TipoBanda tipo);
};

// The XML text of a template (UTF-8).
QByteArray EscribePlantilla(const Plantilla& p);
// Reads a template; nullopt with `error` set when the bytes are not one of
// ours (another program's file, a newer version, broken XML).
std::optional<Plantilla> LeePlantilla(const QByteArray& bytes, QString* error = nullptr);

// The page frame every built-in template shares: A4, 10 mm margins; a page
// header with the title in a full-width light-yellow box, the company right
// aligned, "Chelvo 2.0" and a line; a page footer with a line and
// "Pág.: [Page] de [TotalPages#]".
Plantilla MarcoDePagina(const QString& titulo, bool horizontal = false);

ObjetoDeReporte textoDeReporte(const QString& texto, const QRectF& rect,
                               Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);

QString nombreDeBanda(TipoBanda tipo);  // the caption the designer shows
QString nombreDeObjeto(TipoObjeto tipo);

inline const QString kPiePagina = QStringLiteral("Pág.: [Page] de [TotalPages#]");
