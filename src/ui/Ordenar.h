#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class TRejillaDeDatos;
class TRejillaDeRegistros;

// One sort level: a 1-based position in the query's select list.
struct NivelDeOrden {
    int posicion = 0;
    bool descendente = false;
};

// An "Order By" clause made only of select-list positions and " Desc", so
// nothing typed by a person ever reaches the statement.
class ClausulaDeOrden {
public:
    ClausulaDeOrden() = default;
    // "2 Desc, 1"; levels without a position are skipped.
    static ClausulaDeOrden dePosiciones(const std::vector<NivelDeOrden>& niveles);
    static ClausulaDeOrden dePosicion(int posicion) { return dePosiciones({{posicion, false}}); }

    const QString& texto() const { return texto_; }
    bool vacia() const { return texto_.isEmpty(); }
    bool operator==(const ClausulaDeOrden&) const = default;

private:
    QString texto_;
};

// The sort dialog of the data grids: three levels ("A", "B", "C"), each a
// column of the grid (or nothing) and a direction.
class TfrmOrdenarEx : public QDialog {
    Q_OBJECT
public:
    // Lists the grid's column captions in the order of its select list.
    explicit TfrmOrdenarEx(const TRejillaDeDatos& rejilla, QWidget* padre = nullptr);

    QComboBox* cbCampo(int nivel) const { return campos_.at(static_cast<size_t>(nivel)); }
    QComboBox* cbDireccion(int nivel) const { return direcciones_.at(static_cast<size_t>(nivel)); }

    // What the person chose, level by level (position 0: nothing).
    std::vector<NivelDeOrden> niveles() const;
    // "Aceptar": builds the clause and closes.
    void Aceptar();
    const ClausulaDeOrden& clausula() const { return clausula_; }

protected:
    TfrmOrdenarEx(const QStringList& titulos, QWidget* padre);

private:
    void construye(const QStringList& titulos);

    std::vector<QComboBox*> campos_;
    std::vector<QComboBox*> direcciones_;
    ClausulaDeOrden clausula_;
};

// The same dialog over the column titles of a payroll window's record grid.
class TfrmOrdenar : public TfrmOrdenarEx {
    Q_OBJECT
public:
    explicit TfrmOrdenar(const TRejillaDeRegistros& grid, QWidget* padre = nullptr);
};

inline const QString kAscendente = QStringLiteral("Ascendente");
inline const QString kDescendente = QStringLiteral("Descendente");

// Hint of a grid's filter button, which points to this dialog for printing.
inline const QString kHintFiltro =
    QStringLiteral("Agrupar, filtrar y ordenar (para imprmir en un orden diferente use el botón Ordenar)");
