#include "ui/Diccionario.h"

namespace {

QString llave(const QString& tabla, const QString& campo)
{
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
    porTablaCampo_.insert(llave(d.Tabla, d.Campo), i);
    if (!porCampo_.contains(d.Campo.trimmed().toUpper()))
        porCampo_.insert(d.Campo.trimmed().toUpper(), i);
}

const TDic* TVMDiccionario::busca(const QString& tabla, const QString& campo) const
{
    const auto it = porTablaCampo_.constFind(llave(tabla, campo));
    return it == porTablaCampo_.constEnd() ? nullptr : &entradas_[static_cast<size_t>(*it)];
}

const TDic* TVMDiccionario::buscaCampo(const QString& campo) const
{
    const auto it = porCampo_.constFind(campo.trimmed().toUpper());
    return it == porCampo_.constEnd() ? nullptr : &entradas_[static_cast<size_t>(*it)];
}
