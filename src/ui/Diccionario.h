#pragma once

#include <QHash>
#include <QString>
#include <vector>

class QTableWidget;
class TRejillaDeDatos;

// One entry of the data dictionary: how a column is titled and aligned in
// grids and reports.
struct TDic {
    QString Tabla;
    QString Campo;
    QString Titulo;
    QString Descripcion;
    QString Alineacion;  // I left, D right, C centred
};

// The dictionary loaded at login, looked up by table and column without
// regard to case.
class TVMDiccionario {
public:
    void Limpia() { limpia(); }
    void Agrega(const TDic& d) { agrega(d); }
    // A copy of the first entry of the field, in load order; all texts
    // empty when there is none.
    TDic Busca(const QString& campo) const;
    // Captions from the dictionary (when its title is not blank) and the
    // display format of each column's kind. A column read unchanged from a
    // table takes that table's row when there is one. Unbound columns are
    // skipped.
    void AplicaAVista(TRejillaDeDatos& vista) const;

    void limpia();
    void agrega(const TDic& d);
    const TDic* busca(const QString& tabla, const QString& campo) const;
    // The first entry for a column of any table.
    const TDic* buscaCampo(const QString& campo) const;
    int size() const { return static_cast<int>(entradas_.size()); }
    const std::vector<TDic>& entradas() const { return entradas_; }

private:
    std::vector<TDic> entradas_;
    QHash<QString, int> porTablaCampo_;
    QHash<QString, int> porCampo_;
};

// Finds a column of a spreadsheet grid by the hint (tool tip) of its header
// cell: row 0 for TColumnName, row 1 for TColumnNameOne. Column 0 (row
// numbers) is never searched. An unknown name says so and gives -1.
class TColumnName {
public:
    explicit TColumnName(QTableWidget& grid, int filaDeEncabezado = 0) : grid_(grid), fila_(filaDeEncabezado) {}
    int Columna(const QString& nombre) const;

private:
    QTableWidget& grid_;
    int fila_;
};

class TColumnNameOne : public TColumnName {
public:
    explicit TColumnNameOne(QTableWidget& grid) : TColumnName(grid, 1) {}
};

inline const QString kDiccionarioSuprimido = QStringLiteral("Error: ¡El diccionario ha sido suprimiro!");
inline const QString kColumnaNoDefinida = QStringLiteral("Nombre de columna no definido: ");
