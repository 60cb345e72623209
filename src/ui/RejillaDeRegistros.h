#pragma once

#include "ui/RejillaDeDatos.h"

#include <QTableView>

// The plain record grid of the payroll windows: column i shows field i of
// its source, each column with its own alignment. No grouping or filters.
class TRejillaDeRegistros : public QTableView {
    Q_OBJECT
public:
    explicit TRejillaDeRegistros(QWidget* padre = nullptr);

    // The source is not owned.
    void setModelo(QAbstractItemModel* fuente, std::vector<ColumnaDeVista> columnas);
    ModeloDeRejilla* modelo() const { return modelo_; }

    int columnas() const { return modelo_->columnCount(); }
    const ColumnaDeVista& columna(int i) const { return modelo_->columna(i); }
    // Starts as the field kind's alignment.
    Alineacion alineacion(int columna) const;
    void setAlineacion(int columna, Alineacion a);

    // Every record, read to the end of the source.
    int registros();
    // The field's value as text.
    QString textoDeCampo(int registro, int columna) const;
    void primerRegistro();

private:
    ModeloDeRejilla* modelo_;
    std::vector<Alineacion> alineaciones_;
};
