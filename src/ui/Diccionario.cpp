/*
 * Keeps the data dictionary in one vector with two hash indexes of positions into it, one keyed by
 * TABLE.FIELD and one by field alone. It also applies dictionary titles to grid columns and finds
 * spreadsheet columns by their header hint. agrega fills the vector and both indexes together, and
 * limpia empties all three so no index outlives its entries.
 */
#include "ui/Diccionario.h"

#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QTableWidget>

namespace {

QString llave(const QString& tabla, const QString& campo)
{
    // Both parts are trimmed and upper-cased, so " dept " with "clave" and "DEPT" with "CLAVE"
    // give the same key "DEPT.CLAVE".
    return tabla.trimmed().toUpper() + u'.' + campo.trimmed().toUpper();
}

} // namespace

void TVMDiccionario::limpia()
{
    entradas_.clear();
    porTablaCampo_.clear();
    porCampo_.clear();
}

void TVMDiccionario::agrega(const TDic& d)
{
    const int i = static_cast<int>(entradas_.size());
    entradas_.push_back(d);
    // A repeated table and field overwrites this index, so busca finds the last one loaded, while
    // porCampo_ keeps the first.
    porTablaCampo_.insert(llave(d.Tabla, d.Campo), i);
    if (!porCampo_.contains(d.Campo.trimmed().toUpper()))
        porCampo_.insert(d.Campo.trimmed().toUpper(), i);
}

const TDic* TVMDiccionario::busca(const QString& tabla, const QString& campo) const
{
    const auto it = porTablaCampo_.constFind(llave(tabla, campo));
    // The pointer aims into the vector, which a later agrega may reallocate, so it stays valid
    // only until the dictionary changes.
    return it == porTablaCampo_.constEnd() ? nullptr : &entradas_[static_cast<size_t>(*it)];
}

const TDic* TVMDiccionario::buscaCampo(const QString& campo) const
{
    const auto it = porCampo_.constFind(campo.trimmed().toUpper());
    return it == porCampo_.constEnd() ? nullptr : &entradas_[static_cast<size_t>(*it)];
}

TDic TVMDiccionario::Busca(const QString& campo) const
{
    const TDic* d = buscaCampo(campo);
    return d ? *d : TDic{};
}

void TVMDiccionario::AplicaAVista(TRejillaDeDatos& vista) const
{
    ModeloDeRejilla* m = vista.modelo();
    for (int c = 0; c < m->columnCount(); ++c) {
        const ColumnaDeVista& col = m->columna(c);
        if (col.campo.isEmpty())
            continue;
        // The row of the column's own table, when the result names it and
        // the dictionary has one; otherwise the field's first row.
        const TDic* propia = col.tabla.isEmpty() ? nullptr : busca(col.tabla, col.campo);
        const TDic d = propia ? *propia : Busca(col.campo);
        if (!d.Titulo.trimmed().isEmpty())
            m->setTitulo(c, d.Titulo);
        const QString formato = formatoDeVista(col.tipo);
        if (!formato.isEmpty())
            m->setFormato(c, formato);
    }
}

int TColumnName::Columna(const QString& nombre) const
{
    // The first column whose hint matches, ignoring case, wins. Empty header cells are skipped.
    for (int c = 1; c < grid_.columnCount(); ++c) {
        const QTableWidgetItem* item = grid_.item(fila_, c);
        if (item && item->toolTip().compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    }
    Mensaje(TipoMensaje::Informacion, kColumnaNoDefinida + nombre);
    return -1;
}
