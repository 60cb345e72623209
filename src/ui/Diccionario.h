#pragma once

#include <QHash>
#include <QString>
#include <vector>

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
