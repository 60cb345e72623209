#pragma once

#include "db/Consulta.h"

#include <QAbstractTableModel>
#include <memory>
#include <utility>
#include <vector>

// A read-only table model over a select. It opens its own read-only
// transaction and fetches rows in batches as the view scrolls, so a grid
// of 100 000 rows shows its first screen at once.
class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    using Parametros = std::vector<std::pair<QString, Valor>>;

    ModeloConsulta(const Conexion& cx, const QString& sql, const Parametros& parametros = {},
                   QObject* padre = nullptr);
    ~ModeloConsulta() override;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    bool setHeaderData(int seccion, Qt::Orientation orientacion, const QVariant& valor, int rol = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& padre = {}) const override;
    void fetchMore(const QModelIndex& padre = {}) override;

    // Reads every remaining row (before totals, exports and the like).
    void leeTodo();
    const Fila& fila(int i) const { return filas_.at(static_cast<size_t>(i)); }
    const Columnas& columnas() const { return consulta_->columnas(); }
    void tamanoDeLote(int n) { lote_ = n; }

private:
    Transaccion tr_;
    std::unique_ptr<Consulta> consulta_;
    std::vector<Fila> filas_;
    QStringList titulos_;
    bool fin_ = false;
    int lote_ = 256;
};
