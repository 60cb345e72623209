#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The company database as data: every table, index, generator, seed row and
// dictionary row, read from the files beside this one. This is the only
// place where a layout is written; creation, verification and the upgrade
// all work from it.

struct ColumnaEsquema {
    QString nombre;
    QString tipo;        // SQL type as declared: "VARCHAR(20)", "DECIMAL(12,4)", "BLOB SUB_TYPE TEXT"
    QString porOmision;  // SQL default expression, or blank for none
    bool noNulo = false;
    QString definicion() const;  // "Nombre VARCHAR(20) Default '' Not Null"
};

struct TablaEsquema {
    QString nombre;
    std::vector<ColumnaEsquema> columnas;
    QString llave;  // primary key column, or blank
    QStringList generadores;
    const ColumnaEsquema* columna(const QString& nombre) const;
    QString sqlCrear() const;
};

struct IndiceEsquema {
    QString nombre;
    QString tabla;
    QStringList columnas;
    bool unico = false;  // "UNICO" as a fourth field of its INDICE line
    QString sqlCrear() const;
};

struct GrupoSemillas {
    QString tabla;
    QStringList inserts;
};

struct FilaDiccionario {
    QString tabla;
    QString campo;
    QString titulo;
    QString descripcion;
    QString alineacion;  // I left, D right, C centred, F
};

class Esquema {
public:
    static const Esquema& instancia();

    const std::vector<TablaEsquema>& tablas() const { return tablas_; }
    const TablaEsquema* tabla(const QString& nombre) const;
    const std::vector<IndiceEsquema>& indices() const { return indices_; }
    const IndiceEsquema* indice(const QString& nombre) const;
    QStringList generadores() const;
    const std::vector<GrupoSemillas>& semillas() const { return semillas_; }
    const GrupoSemillas* semillasDe(const QString& tabla) const;
    const std::vector<FilaDiccionario>& diccionario() const { return diccionario_; }

private:
    Esquema();
    std::vector<TablaEsquema> tablas_;
    std::vector<IndiceEsquema> indices_;
    std::vector<GrupoSemillas> semillas_;
    std::vector<FilaDiccionario> diccionario_;
};
