#include "app/Accesos.h"

#include "app/Opciones.h"

namespace {

bool esReporte(int k)
{
    return k == 2 || k == 3 || (k >= 8 && k <= 16) || (k >= 20 && k <= 22) || (k >= 31 && k <= 37) ||
           (k >= 44 && k <= 49);
}

} // namespace

void InitAccesos(TablaDeAccesos& tabla)
{
    for (int k = 1; k <= kNumAccesos; ++k) {
        TAcceso& a = tabla[static_cast<size_t>(k - 1)];
        a = TAcceso();
        a.Posicion = k;
    }
    for (int k = 1; k <= 55; ++k) {
        TAcceso& a = tabla[static_cast<size_t>(k - 1)];
        a.Opcion = k == 7 ? opcion(6)->menu : opcion(k)->menu;
        a.EsReporte = esReporte(k);
    }
}

bool PoneAccesos(TablaDeAccesos& tabla, const QString& accesos)
{
    const QString s = accesos.trimmed();
    if (s.size() < kNumAccesos)
        return false;
    for (TAcceso& a : tabla) {
        if (a.Opcion.trimmed().isEmpty())
            continue;
        const TAcceso d = HexToAcceso(s[a.Posicion - 1]);
        a.Abrir = d.Abrir;
        a.Nuevo = d.Nuevo;
        a.Guardar = d.Guardar;
        a.Suprimir = d.Suprimir;
    }
    return true;
}

void QuitaAccesos(TablaDeAccesos& tabla)
{
    for (TAcceso& a : tabla) {
        if (a.Opcion.trimmed().isEmpty())
            continue;
        a.Abrir = a.Nuevo = a.Guardar = a.Suprimir = false;
    }
}

TAcceso TraeAcceso(const TablaDeAccesos& tabla, const QString& opcion, const QString& usuario)
{
    for (const TAcceso& a : tabla) {
        if (!a.Opcion.isEmpty() && a.Opcion.compare(opcion, Qt::CaseInsensitive) == 0) {
            TAcceso r = a;
            if (usuario.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 && !r.EsReporte)
                r.Abrir = r.Nuevo = r.Guardar = r.Suprimir = true;
            return r;
        }
    }
    return TAcceso();
}

TAcceso HexToAcceso(QChar digito)
{
    TAcceso a;
    const char16_t c = digito.unicode();
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    if (v < 0)
        return a;  // anything else, lower case included, grants nothing
    a.Abrir = v & 8;
    a.Nuevo = v & 4;
    a.Guardar = v & 2;
    a.Suprimir = v & 1;
    return a;
}

QChar AccesoToStrHex(const TAcceso& a)
{
    const int v = (a.Abrir ? 8 : 0) | (a.Nuevo ? 4 : 0) | (a.Guardar ? 2 : 0) | (a.Suprimir ? 1 : 0);
    return QChar(u"0123456789ABCDEF"[v]);
}

QString AccesosAdministrador()
{
    return QString(kNumAccesos, u'F');
}

QString AccesosNormal()
{
    return QStringLiteral("00888888888888888888888888888888880008888888800000088888888888888888888888888888");
}

QString AccesosDeTabla(const TablaDeAccesos& tabla)
{
    QString s(kNumAccesos, u'0');
    for (const TAcceso& a : tabla)
        if (a.Posicion >= 1 && a.Posicion <= kNumAccesos && !a.Opcion.isEmpty())
            s[a.Posicion - 1] = AccesoToStrHex(a);
    return s;
}
