/*
 * Keeps an INI file as its list of lines, each with its own line end, so lines that are not edited
 * round-trip byte for byte. Lookups scan that list: a section runs from its header to the next
 * header, names compare case-insensitively, and the first matching section or key wins. Edits
 * change, insert or remove list entries in place. contenido() re-encodes the list and guarda()
 * writes it through QSaveFile. The ilegible_ flag, set when an existing file fails to open, blocks
 * guarda() until cargaContenido() replaces the lines.
 */
#include "platform/ArchivoIni.h"

#include "platform/Codificacion.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The line end given to every line this class inserts.
const QByteArray finWindows = QByteArrayLiteral("\r\n");

// The blanks Windows skips around names and values (0x1A is the old EOF mark).
bool esBlanco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x1A);
}

// Trims only the esBlanco set; '\n' never reaches here because lines are split on it.
QString recorta(QStringView s)
{
    qsizetype i = 0;
    qsizetype j = s.size();
    while (i < j && esBlanco(s[i]))
        ++i;
    while (j > i && esBlanco(s[j - 1]))
        --j;
    return s.mid(i, j - i).toString();
}

// Text after the first ']' is ignored, so "[ Datos ] x" names "Datos"; a '[' with no ']' is not a
// header.
bool esEncabezado(const QString& linea, QString* nombre)
{
    const QString t = recorta(linea);
    if (!t.startsWith(u'['))
        return false;
    const qsizetype cierre = t.indexOf(u']');
    if (cierre < 0)
        return false;
    if (nombre)
        *nombre = recorta(QStringView(t).mid(1, cierre - 1));
    return true;
}

// Splits at the first '=', so "Ruta = a=b" is key "Ruta" with value "a=b". Comments, headers,
// lines without '=' and lines with an empty name such as "=x" are not keys.
bool esClave(const QString& linea, QString* clave, QString* valor = nullptr)
{
    const QString t = recorta(linea);
    if (t.isEmpty() || t.startsWith(u';') || esEncabezado(t, nullptr))
        return false;
    const qsizetype igual = t.indexOf(u'=');
    if (igual < 0)
        return false;
    const QString nombre = recorta(QStringView(t).left(igual));
    if (nombre.isEmpty())
        return false;
    if (clave)
        *clave = nombre;
    if (valor)
        *valor = recorta(QStringView(t).mid(igual + 1));
    return true;
}

bool mismoNombre(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// An empty path or a missing file leaves no lines, with cargado_ and ilegible_ false, so guarda()
// will create the file.
ArchivoIni::ArchivoIni(const QString& ruta) : ruta_(ruta)
{
    if (ruta_.isEmpty() || !QFileInfo::exists(ruta_))
        return;
    QFile archivo(ruta_);
    if (!archivo.open(QIODevice::ReadOnly)) {
        error_ = archivo.errorString();
        ilegible_ = true;
        return;
    }
    cargaContenido(archivo.readAll());
    cargado_ = true;
}

void ArchivoIni::cargaContenido(const QByteArray& bytes)
{
    lineas_.clear();
    // Clearing the flag lets guarda() write content supplied here even after a failed read.
    ilegible_ = false;
    const QString texto = deWindows1252(bytes);
    qsizetype inicio = 0;
    // "a\r\nb\nc" becomes ("a","\r\n"), ("b","\n"), ("c",""); a text ending in '\n' adds no empty
    // final line because the loop stops at the end.
    while (inicio < texto.size()) {
        const qsizetype salto = texto.indexOf(u'\n', inicio);
        if (salto < 0) {
            lineas_.append({texto.mid(inicio), QByteArray()});
            break;
        }
        // The salto > inicio test keeps an empty line "\n" from looking at the previous line's
        // last character.
        const bool conCR = salto > inicio && texto[salto - 1] == u'\r';
        lineas_.append({texto.mid(inicio, salto - inicio - (conCR ? 1 : 0)),
                        conCR ? finWindows : QByteArrayLiteral("\n")});
        inicio = salto + 1;
    }
}

// Only the first header with the name is returned, so reads and key lookups see only the first
// copy of a duplicated section.
int ArchivoIni::buscaSeccion(const QString& seccion) const
{
    const QString buscada = recorta(seccion);
    QString nombre;
    for (int i = 0; i < lineas_.size(); ++i)
        if (esEncabezado(lineas_[i].texto, &nombre) && mismoNombre(nombre, buscada))
            return i;
    return -1;
}

// Returns the next header's index, or lineas_.size() when the section runs to the end.
int ArchivoIni::finDeSeccion(int encabezado) const
{
    int i = encabezado + 1;
    while (i < lineas_.size() && !esEncabezado(lineas_[i].texto, nullptr))
        ++i;
    return i;
}

int ArchivoIni::buscaClave(int encabezado, const QString& clave) const
{
    // A missing section (-1 from buscaSeccion) passes straight through as "no key".
    if (encabezado < 0)
        return -1;
    const QString buscada = recorta(clave);
    const int fin = finDeSeccion(encabezado);
    QString nombre;
    for (int i = encabezado + 1; i < fin; ++i)
        if (esClave(lineas_[i].texto, &nombre) && mismoNombre(nombre, buscada))
            return i;
    return -1;
}

void ArchivoIni::agregaLinea(int posicion, const QString& texto)
{
    // The line before may be an unterminated last line.
    if (posicion > 0 && lineas_[posicion - 1].fin.isEmpty())
        lineas_[posicion - 1].fin = finWindows;
    lineas_.insert(posicion, {texto, finWindows});
}

QString ArchivoIni::leeCadena(const QString& seccion, const QString& clave,
                              const QString& porOmision) const
{
    const int i = buscaClave(buscaSeccion(seccion), clave);
    if (i < 0)
        return porOmision;
    QString valor;
    esClave(lineas_[i].texto, nullptr, &valor);
    // Quotes are dropped only when they match at both ends: "'abc'" gives abc, "\"abc'" is kept as
    // is, and a lone quote stays because the size must be at least 2.
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'')
        && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

int ArchivoIni::leeEntero(const QString& seccion, const QString& clave, int porOmision) const
{
    const QString valor = leeCadena(seccion, clave);
    if (valor.isEmpty())
        return porOmision;
    qsizetype i = 0;
    // "-12abc" sets negativo, reads the digits 1 and 2 into 12 and gives -12; "abc" stops at once
    // and gives 0, and so does "-" alone.
    const bool negativo = valor[0] == u'-';
    if (valor[0] == u'-' || valor[0] == u'+')
        ++i;
    // Unsigned arithmetic wraps on overflow the way the Windows parser does.
    quint32 numero = 0;
    for (; i < valor.size() && valor[i] >= u'0' && valor[i] <= u'9'; ++i)
        numero = numero * 10u + quint32(valor[i].unicode() - u'0');
    // Negating in unsigned arithmetic and then converting gives the signed value: "-5" becomes
    // 4294967291u, which converts to -5.
    return int(negativo ? 0u - numero : numero);
}

void ArchivoIni::escribeCadena(const QString& seccion, const QString& clave, const QString& valor)
{
    const QString nombreSeccion = recorta(seccion);
    const QString nombreClave = recorta(clave);
    // Blank section or key names are ignored without an error; the value itself is not trimmed.
    if (nombreSeccion.isEmpty() || nombreClave.isEmpty())
        return;

    const int encabezado = buscaSeccion(nombreSeccion);
    if (encabezado < 0) {
        // A new section goes at the end of the file, with the key right under it.
        agregaLinea(lineas_.size(), u'[' + nombreSeccion + u']');
        agregaLinea(lineas_.size(), nombreClave + u'=' + valor);
        return;
    }

    const int existente = buscaClave(encabezado, nombreClave);
    if (existente >= 0) {
        // Keep the key where it is and as it was first spelled.
        QString nombre;
        esClave(lineas_[existente].texto, &nombre);
        // Rewriting the line drops any blanks that were around '='.
        lineas_[existente].texto = nombre + u'=' + valor;
        return;
    }

    // A new key goes after the section's last key, before any trailing
    // blank lines or comments that separate it from the next section.
    int posicion = encabezado + 1;
    // With no keys in the section, the new key goes right under the header. In "[A]", "k=1", "",
    // ";c", "[B]", a new key lands after "k=1".
    const int fin = finDeSeccion(encabezado);
    for (int i = encabezado + 1; i < fin; ++i)
        if (esClave(lineas_[i].texto, nullptr))
            posicion = i + 1;
    agregaLinea(posicion, nombreClave + u'=' + valor);
}

void ArchivoIni::escribeEntero(const QString& seccion, const QString& clave, int valor)
{
    escribeCadena(seccion, clave, QString::number(valor));
}

bool ArchivoIni::existeSeccion(const QString& seccion) const
{
    return buscaSeccion(seccion) >= 0;
}

bool ArchivoIni::existeClave(const QString& seccion, const QString& clave) const
{
    return buscaClave(buscaSeccion(seccion), clave) >= 0;
}

QStringList ArchivoIni::secciones() const
{
    // Names from duplicated headers are merged case-insensitively, keeping the first spelling.
    QStringList nombres;
    QString nombre;
    for (const Linea& linea : lineas_)
        if (esEncabezado(linea.texto, &nombre) && !nombres.contains(nombre, Qt::CaseInsensitive))
            nombres.append(nombre);
    return nombres;
}

QStringList ArchivoIni::claves(const QString& seccion) const
{
    QStringList nombres;
    const int encabezado = buscaSeccion(seccion);
    // Only the first copy of a duplicated section is read.
    if (encabezado < 0)
        return nombres;
    const int fin = finDeSeccion(encabezado);
    QString nombre;
    for (int i = encabezado + 1; i < fin; ++i)
        if (esClave(lineas_[i].texto, &nombre) && !nombres.contains(nombre, Qt::CaseInsensitive))
            nombres.append(nombre);
    return nombres;
}

void ArchivoIni::borraSeccion(const QString& seccion)
{
    // Duplicates too, or the next copy would surface in its place.
    for (int i = buscaSeccion(seccion); i >= 0; i = buscaSeccion(seccion))
        lineas_.remove(i, finDeSeccion(i) - i);
}

void ArchivoIni::borraClave(const QString& seccion, const QString& clave)
{
    const int encabezado = buscaSeccion(seccion);
    // The lookup repeats so every duplicate of the key in that section goes; with no section,
    // buscaClave returns -1 and nothing is removed.
    for (int i = buscaClave(encabezado, clave); i >= 0; i = buscaClave(encabezado, clave))
        lineas_.remove(i);
}

QByteArray ArchivoIni::contenido(bool* exacto) const
{
    bool todoExacto = true;
    QByteArray bytes;
    // Each line is converted on its own, and its recorded line end is appended unchanged.
    for (const Linea& linea : lineas_) {
        bool ok = true;
        bytes += aWindows1252(linea.texto, &ok);
        bytes += linea.fin;
        todoExacto = todoExacto && ok;
    }
    if (exacto)
        *exacto = todoExacto;
    return bytes;
}

bool ArchivoIni::guarda()
{
    // When the read failed, the refusal below returns without touching error_, which still holds
    // the read error set by the constructor.
    if (ruta_.isEmpty()) {
        error_ = QStringLiteral("No se indicó el nombre del archivo");
        return false;
    }
    // Writing after a failed read would wipe what we never saw.
    if (ilegible_)
        return false;
    // QSaveFile writes to a temporary file, and only commit() replaces the target.
    QSaveFile archivo(ruta_);
    if (!archivo.open(QIODevice::WriteOnly)) {
        error_ = archivo.errorString();
        return false;
    }
    const QByteArray bytes = contenido();
    if (archivo.write(bytes) != bytes.size() || !archivo.commit()) {
        error_ = archivo.errorString();
        // Discards the temporary file, so the target keeps its old content.
        archivo.cancelWriting();
        return false;
    }
    // A success clears any earlier error.
    error_.clear();
    return true;
}

bool ArchivoIni::escribeInmediato(const QString& ruta, const QString& seccion,
                                  const QString& clave, const QString& valor)
{
    // Each call rereads and rewrites the whole file; a file that failed to read makes guarda()
    // return false.
    ArchivoIni ini(ruta);
    ini.escribeCadena(seccion, clave, valor);
    return ini.guarda();
}
