#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

// An Excel 97-2003 workbook (BIFF8) with one worksheet: text and number
// cells, a bold font, custom number formats, column widths and the page
// setup, written into an OLE2 compound file (stream "Workbook").
class LibroXls {
public:
    struct Pagina {
        bool imprimeCuadricula = false;
        bool centradoHorizontal = true;
        bool horizontal = true;     // landscape
        int papel = 1;              // 1 letter
        int escala = 100;           // print scale, percent
        double margenSuperior = 0.3, margenInferior = 0.5, margenIzquierdo = 0.1, margenDerecho = 0.1;
        double margenEncabezado = 0.9, margenPie = 0.3;  // inches
    };

    // A sheet name Excel refuses (blank, longer than 31, or with : \ / ? * [ ])
    // becomes "Hoja1".
    explicit LibroXls(const QString& nombreHoja);

    QString nombreHoja() const { return hoja_; }
    static bool nombreDeHojaValido(const QString& nombre);

    // Rows and columns from 0. A cell written twice keeps the last value.
    // `formato` is an Excel number format ("##0.00"); empty: general.
    void texto(int fila, int columna, const QString& valor, bool negrita = false, const QString& formato = QString());
    void numero(int fila, int columna, double valor, const QString& formato = QString(), bool negrita = false);
    // Width in characters.
    void anchoDeColumna(int columna, double caracteres);

    Pagina pagina;

    // The "Workbook" stream.
    QByteArray flujo() const;
    // Writes the compound file; "" on success, otherwise the reason.
    QString guarda(const QString& ruta) const;

private:
    struct Celda {
        bool esNumero = false;
        QString texto;
        double numero = 0;
        int xf = 15;
    };
    int xfDe(const QString& formato, bool negrita);

    QString hoja_;
    std::map<std::pair<int, int>, Celda> celdas_;
    std::map<int, double> anchos_;
    QStringList formatos_;                         // custom formats, codes from 164
    std::vector<std::pair<int, bool>> xfs_;        // cell XFs after the default: (format code, bold)
};
