#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An INI file read and written the way the Windows profile API does it, so
// files shared with the original program stay byte-compatible:
// "[section]" and "key=value" lines, CR LF, Windows-1252, no quoting or
// escaping, case-insensitive lookup. Lines this class does not touch
// (comments, blank lines, their line ends) are written back unchanged.
class ArchivoIni
{
public:
    // Loads the file when it exists; a missing file is simply empty.
    explicit ArchivoIni(const QString& ruta = QString());

    const QString& ruta() const { return ruta_; }
    // False when the file was missing or could not be read (see error()).
    bool cargado() const { return cargado_; }
    QString error() const { return error_; }

    // Replaces the whole content as if it had been read from disk.
    void cargaContenido(const QByteArray& bytes);

    // Like GetPrivateProfileString: blanks around the value are dropped and
    // so is one pair of matching quotes enclosing the whole value.
    QString leeCadena(const QString& seccion, const QString& clave,
                      const QString& porOmision = QString()) const;
    // Like GetPrivateProfileInt: a missing or blank value gives porOmision;
    // otherwise the leading decimal number ("12abc" is 12, "abc" is 0).
    int leeEntero(const QString& seccion, const QString& clave, int porOmision) const;

    // The value is stored literally; it must not contain line breaks.
    void escribeCadena(const QString& seccion, const QString& clave, const QString& valor);
    void escribeEntero(const QString& seccion, const QString& clave, int valor);

    bool existeSeccion(const QString& seccion) const;
    bool existeClave(const QString& seccion, const QString& clave) const;
    // Names as first written, in file order.
    QStringList secciones() const;
    QStringList claves(const QString& seccion) const;

    void borraSeccion(const QString& seccion);
    void borraClave(const QString& seccion, const QString& clave);

    // The file's bytes as guarda() would write them. *exacto is cleared when
    // some character had no Windows-1252 form and was written as '?'.
    QByteArray contenido(bool* exacto = nullptr) const;

    // Replaces the file atomically; on failure the old file is left intact.
    bool guarda();

    // WritePrivateProfileString: read, change one key, write at once.
    static bool escribeInmediato(const QString& ruta, const QString& seccion,
                                 const QString& clave, const QString& valor);

private:
    struct Linea
    {
        QString texto;
        QByteArray fin;  // "\r\n", "\n", or empty for an unterminated last line
    };

    int buscaSeccion(const QString& seccion) const;
    int finDeSeccion(int encabezado) const;
    int buscaClave(int encabezado, const QString& clave) const;
    void agregaLinea(int posicion, const QString& texto);

    QString ruta_;
    QList<Linea> lineas_;
    bool cargado_ = false;
    bool ilegible_ = false;  // exists but could not be read
    QString error_;
};
