/*
 * Collects cells, number formats and column widths in memory and serialises them as a binary
 * workbook. The output is a globals part (fonts, formats, cell formats, sheet entry, shared string
 * table) followed by one sheet part (page setup, widths, rows and cells), stored as the Workbook
 * stream of an OLE compound file through libgsf. `texto` and `numero` store cells keyed by (row,
 * column) and register each distinct format/bold pair through `xfDe`. `flujo` turns that state
 * into bytes, and `guarda` writes them. Every record is a 16-bit type, a 16-bit length and a
 * payload, all little-endian, built with `Bytes`.
 */
#include "reports/LibroXls.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

extern "C" {
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>
}

namespace {

// Record payloads longer than this go on in CONTINUE records.
constexpr int kMaxDatos = 8224;
// The default cell format follows the 16 style formats.
constexpr int kXfGeneral = 15;
// Custom number formats are numbered from here in the order `xfDe` first sees them: the first is
// 164, the next 165.
constexpr int kPrimerFormato = 164;

// Appends little-endian integers to `b`; `u8` keeps only the low byte, so `u16(0x1234)` appends
// 0x34 then 0x12.
class Bytes {
public:
    QByteArray b;
    void u8(int v) { b.append(char(v & 0xFF)); }
    void u16(int v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void f64(double v)
    {
        // The double's raw bits are copied out unchanged and written as two 32-bit halves, low
        // half first.
        quint64 x;
        std::memcpy(&x, &v, sizeof x);
        u32(quint32(x & 0xFFFFFFFFu));
        u32(quint32(x >> 32));
    }
    void utf16(const QString& s)
    {
        // One 16-bit code unit per `QChar`, so characters outside the BMP take two units as a
        // surrogate pair.
        for (QChar c : s)
            u16(c.unicode());
    }
};

void registro(QByteArray& flujo, int tipo, const QByteArray& datos)
{
    Bytes r;
    r.u16(tipo);
    // The length field keeps only the low 16 bits of the payload size.
    r.u16(int(datos.size()));
    flujo += r.b + datos;
}

// A string with a 1-byte length (sheet and font names), always UTF-16.
QByteArray cadenaCorta(const QString& s)
{
    Bytes d;
    // The length counts `QChar`s and the flag byte 1 marks 16-bit characters; `nombreDeHojaValido`
    // keeps sheet names to 31 characters.
    d.u8(int(s.size()));
    d.u8(1);
    d.utf16(s);
    return d.b;
}

QByteArray cadenaLarga(const QString& s)
{
    // Same layout with a 16-bit character count, used for number format strings.
    Bytes d;
    d.u16(int(s.size()));
    d.u8(1);
    d.utf16(s);
    return d.b;
}

QByteArray bof(int tipo)
{
    Bytes d;
    d.u16(0x0600);
    // The second field is the part's kind: `flujo` passes 0x0005 for the globals part and 0x0010
    // for the sheet.
    d.u16(tipo);
    d.u16(0x0DBB);
    d.u16(0x07CC);
    d.u32(0);
    d.u32(6);
    return d.b;
}

QByteArray fuente(bool negrita)
{
    Bytes d;
    // Height is in twentieths of a point (200 / 20 = 10); the weight below is 700 for bold and 400
    // for normal.
    d.u16(200);  // 10 points
    d.u16(negrita ? 1 : 0);  // older readers look at this bit
    d.u16(0x7FFF);
    d.u16(negrita ? 700 : 400);
    d.u16(0);
    d.u8(0);
    d.u8(0);
    d.u8(0);
    d.u8(0);
    d.b += cadenaCorta(QStringLiteral("Arial"));
    return d.b;
}

QByteArray xf(int fuente, int formato, bool estilo)
{
    Bytes d;
    // `fuente` indexes the font records `flujo` writes, and `formato` is 0 or a code from
    // `kPrimerFormato` upward.
    d.u16(fuente);
    d.u16(formato);
    d.u16(estilo ? 0xFFF5 : 0x0001);  // locked; a style has no parent
    d.u8(0x20);                       // bottom aligned
    d.u8(0);
    d.u8(0);
    d.u8(estilo ? 0x00 : 0xFC);  // a cell format states all its attributes
    d.u32(0);
    d.u32(0);
    d.u16(0x20C0);
    return d.b;
}

} // namespace

// An empty, over-long or forbidden-character name falls back to Hoja1; for example, "Ventas 3/4"
// contains a slash and becomes Hoja1.
LibroXls::LibroXls(const QString& nombreHoja)
    : hoja_(nombreDeHojaValido(nombreHoja) ? nombreHoja : QStringLiteral("Hoja1"))
{
}

bool LibroXls::nombreDeHojaValido(const QString& nombre)
{
    // Trimming applies only to the emptiness test: a name of spaces is rejected, but surrounding
    // spaces are kept and count toward the 31.
    if (nombre.trimmed().isEmpty() || nombre.size() > 31)
        return false;
    for (QChar c : nombre)
        if (QStringLiteral(":\\/?*[]").contains(c))
            return false;
    return true;
}

int LibroXls::xfDe(const QString& formato, bool negrita)
{
    // Returns `kXfGeneral` for no format and not bold, otherwise `kXfGeneral + 1` plus the pair's
    // position in `xfs_`, adding it on first use. For example, ("0.00", false) registers code 164
    // and returns 16; ("", true) then returns 17; repeating either returns the same index,
    // matching the order `flujo` writes the records.
    int codigo = 0;
    if (!formato.isEmpty()) {
        int i = int(formatos_.indexOf(formato));
        if (i < 0) {
            formatos_ << formato;
            i = int(formatos_.size()) - 1;
        }
        codigo = kPrimerFormato + i;
    }
    if (codigo == 0 && !negrita)
        return kXfGeneral;
    const std::pair<int, bool> clave{codigo, negrita};
    for (size_t i = 0; i < xfs_.size(); ++i)
        if (xfs_[i] == clave)
            return kXfGeneral + 1 + int(i);
    xfs_.push_back(clave);
    return kXfGeneral + int(xfs_.size());
}

void LibroXls::texto(int fila, int columna, const QString& valor, bool negrita, const QString& formato)
{
    Celda c;
    c.texto = valor;
    c.xf = xfDe(formato, negrita);
    // A later write to the same cell replaces value and format index, but any format registered
    // for the earlier one stays in the workbook.
    celdas_[{fila, columna}] = c;
}

void LibroXls::numero(int fila, int columna, double valor, const QString& formato, bool negrita)
{
    Celda c;
    c.esNumero = true;
    c.numero = valor;
    c.xf = xfDe(formato, negrita);
    celdas_[{fila, columna}] = c;
}

void LibroXls::anchoDeColumna(int columna, double caracteres)
{
    // Kept in characters; `flujo` clamps it to 0..255 and writes it in 1/256 units.
    anchos_[columna] = caracteres;
}

QByteArray LibroXls::flujo() const
{
    // Shared strings in order of first use.
    QStringList cadenas;
    // `celdas_` is ordered by (row, column), so strings are numbered in row-major order of first
    // appearance. `usos` counts every text cell, duplicates included, for the table header.
    std::map<QString, int> indice;
    int usos = 0;
    for (const auto& [pos, c] : celdas_) {
        if (c.esNumero)
            continue;
        ++usos;
        if (!indice.count(c.texto)) {
            indice[c.texto] = int(cadenas.size());
            cadenas << c.texto;
        }
    }

    QByteArray g;
    registro(g, 0x0809, bof(0x0005));
    {
        Bytes d;
        d.u16(1200);  // UTF-16
        registro(g, 0x0042, d.b);
    }
    {
        Bytes d;
        for (int v : {0x0168, 0x001E, 0x3A5C, 0x2328, 0x0038, 0, 0, 1, 0x0258})
            d.u16(v);
        registro(g, 0x003D, d.b);
    }
    {
        Bytes d;
        d.u16(0);  // 1900 date system
        registro(g, 0x0022, d.b);
    }
    // Font 0 normal, 1 bold, 2 and 3 normal (there is no font 4).
    for (bool negrita : {false, true, false, false})
        registro(g, 0x0031, fuente(negrita));
    // One record per entry of `formatos_` with code `kPrimerFormato + i`, the codes `xfDe` handed
    // out.
    for (int i = 0; i < formatos_.size(); ++i) {
        Bytes d;
        d.u16(kPrimerFormato + i);
        d.b += cadenaLarga(formatos_[i]);
        registro(g, 0x041E, d.b);
    }
    // Fifteen style formats, indices 0 to 14: indices 1 and 2 use font 1, indices 3 and 4 use font
    // 2, the rest font 0. Then comes the default cell format at index 15, which is `kXfGeneral`.
    for (int i = 0; i < kXfGeneral; ++i)
        registro(g, 0x00E0, xf(i == 1 || i == 2 ? 1 : i == 3 || i == 4 ? 2 : 0, 0, true));
    registro(g, 0x00E0, xf(0, 0, false));
    // `xfs_` in insertion order becomes indices 16, 17…, the values `xfDe` returned; bold pairs
    // use font 1, the bold font.
    for (const auto& [codigo, negrita] : xfs_)
        registro(g, 0x00E0, xf(negrita ? 1 : 0, codigo, false));
    {
        Bytes d;
        d.u16(0x8000);  // built-in "Normal" on style format 0
        d.u8(0);
        d.u8(0xFF);
        registro(g, 0x0293, d.b);
    }
    // BOUNDSHEET carries the sheet's offset: written once its size is known.
    const int posHoja = int(g.size()) + 4;
    {
        Bytes d;
        d.u32(0);
        d.u8(0);
        d.u8(0);
        d.b += cadenaCorta(hoja_);
        registro(g, 0x0085, d.b);
    }
    // SST with CONTINUE records; EXTSST points into it every 8 strings.
    {
        // `partes` holds the payloads of the table record and each CONTINUE record; `partes[0]`
        // opens with the use count and the distinct count.
        std::vector<QByteArray> partes(1);
        std::vector<int> inicioDeParte;  // stream offset of each record's header
        Bytes cab;
        cab.u32(quint32(usos));
        cab.u32(quint32(cadenas.size()));
        partes[0] = cab.b;
        struct Marca {
            int parte, offset;
        };
        std::vector<Marca> marcas;
        for (int i = 0; i < cadenas.size(); ++i) {
            const QString& s = cadenas[i];
            // A new part starts when a 3-byte string header plus one 2-byte character would not
            // fit, so a header never straddles two records.
            if (partes.back().size() + 3 + 2 > kMaxDatos)
                partes.emplace_back();
            // Every eighth string is marked with its part and offset, taken before its header is
            // written.
            if (i % 8 == 0)
                marcas.push_back({int(partes.size()) - 1, int(partes.back().size())});
            Bytes h;
            h.u16(int(s.size()));
            h.u8(1);
            partes.back() += h.b;
            int resto = int(s.size());
            int desde = 0;
            while (true) {
                // As many characters as fit in the rest of this part; the remainder opens a new
                // CONTINUE part with the flag byte again. For example, with 10 bytes left, 5
                // characters stay and the rest move on. An empty string writes only its header.
                const int caben = (kMaxDatos - int(partes.back().size())) / 2;
                const int n = std::min(caben, resto);
                Bytes c;
                c.utf16(s.mid(desde, n));
                partes.back() += c.b;
                desde += n;
                resto -= n;
                if (resto == 0)
                    break;
                partes.emplace_back();
                partes.back().append(char(1));  // the rest goes on as UTF-16
            }
        }
        for (size_t p = 0; p < partes.size(); ++p) {
            // Offsets are taken before each record is appended, so they point at its 4-byte
            // header.
            inicioDeParte.push_back(int(g.size()));
            registro(g, p == 0 ? 0x00FC : 0x003C, partes[p]);
        }
        Bytes e;
        // 8 is the strings-per-mark count, matching the `i % 8` above.
        e.u16(8);
        for (const Marca& m : marcas) {
            // Absolute stream offset of the marked string (record start, plus 4-byte header, plus
            // payload offset), then its offset from the record start.
            e.u32(quint32(inicioDeParte[size_t(m.parte)] + 4 + m.offset));
            e.u16(4 + m.offset);
            e.u16(0);
        }
        registro(g, 0x00FF, e.b);
    }
    registro(g, 0x000A, {});

    QByteArray h;
    registro(h, 0x0809, bof(0x0010));
    // Writes a record whose payload is one 16-bit value; the page settings come from the `pagina`
    // member.
    auto bandera = [&h](int tipo, int valor) {
        Bytes d;
        d.u16(valor);
        registro(h, tipo, d.b);
    };
    bandera(0x002A, 0);                                 // PRINTHEADERS
    bandera(0x002B, pagina.imprimeCuadricula ? 1 : 0);  // PRINTGRIDLINES
    bandera(0x0082, 1);                                 // GRIDSET
    bandera(0x0081, 0x04C1);                            // WSBOOL
    bandera(0x0083, pagina.centradoHorizontal ? 1 : 0); // HCENTER
    bandera(0x0084, 0);                                 // VCENTER
    auto margen = [&h](int tipo, double v) {
        Bytes d;
        d.f64(v);
        registro(h, tipo, d.b);
    };
    margen(0x0026, pagina.margenIzquierdo);
    margen(0x0027, pagina.margenDerecho);
    margen(0x0028, pagina.margenSuperior);
    margen(0x0029, pagina.margenInferior);
    {
        Bytes d;
        d.u16(pagina.papel);
        d.u16(pagina.escala);
        d.u16(1);  // first page number
        d.u16(1);  // fit width
        d.u16(1);  // fit height
        d.u16(pagina.horizontal ? 0x0000 : 0x0002);
        d.u16(600);
        d.u16(600);
        d.f64(pagina.margenEncabezado);
        d.f64(pagina.margenPie);
        d.u16(1);  // copies
        registro(h, 0x00A1, d.b);
    }
    bandera(0x0055, 8);  // DEFCOLWIDTH
    for (const auto& [col, ancho] : anchos_) {
        Bytes d;
        d.u16(col);
        d.u16(col);
        // Clamped to 0..255 characters, then scaled by 256: 12.5 characters becomes 3200.
        d.u16(int(std::min(255.0, std::max(0.0, ancho)) * 256));
        d.u16(kXfGeneral);
        d.u16(0);
        d.u16(0);
        registro(h, 0x007D, d.b);
    }
    int primeraFila = 0, ultimaFila = -1, primeraCol = 0, ultimaCol = -1;
    // With no cells, the range stays rows 0..-1 and columns 0..-1, written as first 0 and
    // one-past-last 0. Otherwise the rows come from the map's ends, since it is ordered by row,
    // while columns need a full scan.
    if (!celdas_.empty()) {
        primeraFila = celdas_.begin()->first.first;
        ultimaFila = celdas_.rbegin()->first.first;
        primeraCol = 256;
        for (const auto& [pos, c] : celdas_) {
            primeraCol = std::min(primeraCol, pos.second);
            ultimaCol = std::max(ultimaCol, pos.second);
        }
    }
    {
        Bytes d;
        d.u32(quint32(primeraFila));
        d.u32(quint32(ultimaFila + 1));
        d.u16(primeraCol);
        d.u16(ultimaCol + 1);
        d.u16(0);
        registro(h, 0x0200, d.b);
    }
    // ROW records then the cells, a row at a time.
    std::map<int, std::pair<int, int>> filas;
    for (const auto& [pos, c] : celdas_) {
        auto it = filas.find(pos.first);
        if (it == filas.end())
            filas[pos.first] = {pos.second, pos.second + 1};
        else
            it->second.second = pos.second + 1;
    }
    for (const auto& [fila, cols] : filas) {
        Bytes d;
        d.u16(fila);
        d.u16(cols.first);
        d.u16(cols.second);
        d.u16(0x00FF);
        d.u16(0);
        d.u16(0);
        d.u32(0x000F0100u);
        registro(h, 0x0208, d.b);
    }
    // Numbers carry their double; text cells carry their index into the shared string table built
    // at the start.
    for (const auto& [pos, c] : celdas_) {
        Bytes d;
        d.u16(pos.first);
        d.u16(pos.second);
        d.u16(c.xf);
        if (c.esNumero) {
            d.f64(c.numero);
            registro(h, 0x0203, d.b);
        } else {
            d.u32(quint32(indice[c.texto]));
            registro(h, 0x00FD, d.b);
        }
    }
    {
        Bytes d;
        d.u16(0x06B6);
        d.u16(0);
        d.u16(0);
        d.u32(0x40);
        d.u16(0);
        d.u16(0);
        d.u32(0);
        registro(h, 0x023E, d.b);
    }
    registro(h, 0x000A, {});

    // Fills the sheet offset reserved above: the sheet part begins right after `g`.
    qToLittleEndian<quint32>(quint32(g.size()), g.data() + posHoja);
    QByteArray r = g + h;
    // Small streams live in the compound file's mini stream, which some
    // readers handle badly: keep the workbook at least one big block.
    if (r.size() < 4096)
        r.append(QByteArray(4096 - r.size(), '\0'));
    return r;
}

QString LibroXls::guarda(const QString& ruta) const
{
    // `gsf_init` runs once per process, on the first save, through this static's initialiser.
    static const bool iniciado = [] {
        gsf_init();
        return true;
    }();
    (void)iniciado;
    const QByteArray datos = flujo();
    GError* error = nullptr;
    GsfOutput* salida = gsf_output_stdio_new(QFile::encodeName(ruta).constData(), &error);
    // A failure to create the file returns GError's message when there is one, otherwise a fixed
    // text.
    if (!salida) {
        const QString texto = error ? QString::fromUtf8(error->message) : QStringLiteral("no se pudo crear el archivo");
        if (error)
            g_error_free(error);
        return texto;
    }
    GsfOutfile* ole = gsf_outfile_msole_new(salida);
    g_object_unref(salida);
    GsfOutput* libro = gsf_outfile_new_child(ole, "Workbook", FALSE);
    // The write and both closes are always attempted; each close is evaluated before `&& ok`, so
    // it runs even after a failed write. Any failure gives the message with the path, and success
    // returns an empty string.
    bool ok = libro && gsf_output_write(libro, gsize(datos.size()), reinterpret_cast<const guint8*>(datos.constData()));
    if (libro) {
        ok = gsf_output_close(libro) && ok;
        g_object_unref(libro);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    if (!ok)
        return QStringLiteral("no se pudo escribir el archivo %1").arg(ruta);
    return {};
}
