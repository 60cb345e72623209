/*
 * Lays out a report template over tabular data as positioned elements on prepared pages, then
 * paints those pages onto a QPainter for the screen, a PDF or a printer. Expansor replaces
 * bracketed fields in texts and evaluates visibility conditions; it reads the current row, page
 * number and aggregate scope that Maquetador sets on it before each band. Maquetador walks the
 * rows once. It opens and closes group bands as group keys change, places master and summary
 * bands, and starts a new page when a band would overlap the page footers. The page total is
 * unknown during layout, so a "[TotalPages#]" marker is kept and replaced when texts are read or
 * painted. Object rectangles are in millimetres and are converted to points only at paint time.
 */
#include "reports/MotorDeReporte.h"

#include "platform/Version.h"
#include "ui/Sesion.h"
#include "ui/TiposDeCampo.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>

#include <functional>

// Matching ignores case, and the first matching column wins; -1 means no such field.
int DatosDeReporte::columna(const QString& campo) const
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Returns only Texto elements, with the page-count marker resolved; `pagina` must be a valid page
// index.
QStringList ReportePreparado::textos(int pagina) const
{
    QStringList r;
    for (const ElementoPreparado& e : paginas.at(static_cast<size_t>(pagina)).elementos)
        if (e.objeto.tipo == TipoObjeto::Texto)
            r << QString(e.texto).replace(QStringLiteral("[TotalPages#]"), QString::number(totalDePaginas()));
    return r;
}

// Builds the values read through frxUserDataSet fields. "Empresa" joins the RFC and the company
// name with one space, and "Password" is always stored empty.
QHash<QString, QString> datosDeUsuario(const QString& rfc, const QString& razonSocial, const QString& version,
                                       const QString& baseDeDatos, const QString& usuario)
{
    return {{QStringLiteral("Empresa"), rfc + u' ' + razonSocial},
            {QStringLiteral("Version"), version},
            {QStringLiteral("DataBaseName"), baseDeDatos},
            {QStringLiteral("UserName"), usuario},
            {QStringLiteral("Password"), QString()}};
}

// Maps the value's own type to the field type that textoDeValor formats with; byte values show as
// empty text, and any unlisted type is formatted as plain text.
QString textoDeReporte(const Valor& v, const QString& formato)
{
    TipoCampo tipo = TipoCampo::Texto;
    switch (v.tipo()) {
    case Valor::Tipo::Entero: tipo = TipoCampo::EnteroGrande; break;
    case Valor::Tipo::Decimal: tipo = TipoCampo::Moneda; break;
    case Valor::Tipo::Real: tipo = TipoCampo::Real; break;
    case Valor::Tipo::Fecha: tipo = TipoCampo::Fecha; break;
    case Valor::Tipo::Hora: tipo = TipoCampo::Hora; break;
    case Valor::Tipo::FechaHora: tipo = TipoCampo::FechaHora; break;
    case Valor::Tipo::Logico: tipo = TipoCampo::Logico; break;
    case Valor::Tipo::Bytes: return {};
    default: break;
    }
    return textoDeValor(v, tipo, formato);
}

namespace {

// Matches a bracket pair with no brackets inside it; capture 1 is the inner text, for example
// `SUM(frxDBDataset."Importe")` from `Total: [SUM(frxDBDataset."Importe")]`.
const QRegularExpression& reCampo()
{
    static const QRegularExpression re(QStringLiteral(R"re(\[([^\[\]]*)\])re"));
    return re;
}

// Capture 1 is the dataset name and capture 2 the quoted field, as in `frxDBDataset."Importe"`,
// optionally wrapped in angle brackets.
const QRegularExpression& reDataset()
{
    static const QRegularExpression re(QStringLiteral(R"re(^<?(frxDBDataset|frxUserDataSet)\."([^"]*)">?$)re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The parenthesised argument is optional, so a bare "COUNT" also matches, with an empty capture 2.
const QRegularExpression& reAgregado()
{
    static const QRegularExpression re(QStringLiteral(R"re(^(SUM|COUNT|MIN|MAX)\s*(?:\((.*)\))?$)re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Running values of one aggregate scope (a group, or the whole report).
struct Ambito {
    std::vector<int> filas;
};

// A null operand acts as zero. Two integers stay integer, any mix of integer and decimal adds as
// decimal (2 + 1.50 gives decimal 3.50), and anything else adds as double.
Valor suma(const Valor& a, const Valor& b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    if (a.tipo() == Valor::Tipo::Entero && b.tipo() == Valor::Tipo::Entero)
        return Valor(a.toLongLong() + b.toLongLong());
    if ((a.tipo() == Valor::Tipo::Decimal || a.tipo() == Valor::Tipo::Entero) &&
        (b.tipo() == Valor::Tipo::Decimal || b.tipo() == Valor::Tipo::Entero))
        return Valor(a.toDecimal() + b.toDecimal());
    return Valor(a.toDouble() + b.toDouble());
}

// The type of `a` decides how both sides are compared; text compares case-sensitively, and only
// the sign of the result matters to callers.
int comparaValores(const Valor& a, const Valor& b)
{
    switch (a.tipo()) {
    case Valor::Tipo::Texto: return QString::compare(a.toString(), b.toString());
    case Valor::Tipo::Fecha:
    case Valor::Tipo::FechaHora: return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    case Valor::Tipo::Hora: return a.toTime() < b.toTime() ? -1 : (b.toTime() < a.toTime() ? 1 : 0);
    default: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

// State used by expande: `fila` is the row that dataset fields read (-1 for none), `pagina` is
// what [Page] prints, and `ambito` lists the rows that aggregates run over. Aggregates are left as
// written while `ambito` is null.
class Expansor {
public:
    Expansor(const DatosDeReporte& d, const QDateTime& ahora) : datos_(d), ahora_(ahora) {}

    int fila = -1;
    int pagina = 1;
    const std::vector<int>* ambito = nullptr;  // rows the aggregates cover

    // Text between matches is copied unchanged. Each bracket's trimmed inner text is resolved by
    // campo, which also receives the full literal so an unknown field can stay as written.
    QString expande(const QString& texto, const QString& formato) const
    {
        QString r;
        qsizetype desde = 0;
        auto it = reCampo().globalMatch(texto);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            r += texto.mid(desde, m.capturedStart() - desde);
            r += campo(m.captured(1).trimmed(), m.captured(0), formato);
            desde = m.capturedEnd();
        }
        r += texto.mid(desde);
        return r;
    }

    // Only frxDBDataset references yield a value; a user-dataset reference, an unknown column or a
    // row outside the data gives a null Valor.
    Valor valorDe(const QString& expresion) const
    {
        const QRegularExpressionMatch m = reDataset().match(expresion.trimmed());
        if (!m.hasMatch() || m.captured(1).compare(QStringLiteral("frxDBDataset"), Qt::CaseInsensitive) != 0)
            return {};
        const int c = datos_.columna(m.captured(2));
        if (c < 0 || fila < 0 || fila >= static_cast<int>(datos_.filas.size()))
            return {};
        return datos_.filas[static_cast<size_t>(fila)].at(static_cast<size_t>(c));
    }

    // "expr op expr" with = <> > < >= <=, or a plain expression that is
    // true unless blank, "0" or "false".
    bool condicion(const QString& texto) const
    {
        // A band or object with no condition is always visible.
        if (texto.trimmed().isEmpty())
            return true;
        // The two-character operators come first, so ">=" is not taken as ">" followed by "=".
        static const QStringList ops{QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<="),
                                     QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")};
        // `nivel` counts open brackets, so an operator inside a field reference is skipped; the
        // first operator found at depth 0 splits the text into two sides.
        int nivel = 0;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            if (texto[i] == u'[')
                ++nivel;
            else if (texto[i] == u']')
                --nivel;
            else if (nivel == 0)
                for (const QString& op : ops)
                    if (texto.mid(i, op.size()) == op) {
                        const QString a = limpia(expande(texto.left(i), {}));
                        const QString b = limpia(expande(texto.mid(i + op.size()), {}));
                        bool na = false, nb = false;
                        // If both sides parse as numbers they compare numerically, otherwise as
                        // strings. Numerically "10" > "9", whereas the string comparison would put
                        // "10" first.
                        const double x = a.toDouble(&na), y = b.toDouble(&nb);
                        const int c = (na && nb) ? (x < y ? -1 : (y < x ? 1 : 0)) : QString::compare(a, b);
                        if (op == u"<>") return c != 0;
                        if (op == u">=") return c >= 0;
                        if (op == u"<=") return c <= 0;
                        if (op == u"=") return c == 0;
                        if (op == u">") return c > 0;
                        return c < 0;
                    }
        }
        // No top-level operator was found, so the whole expanded text is tested for truthiness.
        const QString v = expande(texto, {}).trimmed();
        return !(v.isEmpty() || v == u"0" || v.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0);
    }

private:
    // Removes one pair of surrounding single quotes, so `'ABC'` on one side equals ABC on the
    // other.
    static QString limpia(QString s)
    {
        s = s.trimmed();
        if (s.size() >= 2 && (s.startsWith(u'\'') && s.endsWith(u'\'')))
            s = s.mid(1, s.size() - 2);
        return s;
    }

    QString campo(const QString& dentro, const QString& literal, const QString& formato) const
    {
        if (dentro == u"Page")
            return QString::number(pagina);
        // The real total only exists after layout, so the marker is emitted and later replaced by
        // ReportePreparado::textos and PintaPagina.
        if (dentro == u"TotalPages#" || dentro == u"TotalPages")
            return QStringLiteral("[TotalPages#]");
        if (dentro == u"Date")
            return ahora_.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (dentro == u"Time")
            return ahora_.time().toString(QStringLiteral("hh:mm:ss"));
        QRegularExpressionMatch m = reDataset().match(dentro);
        if (m.hasMatch()) {
            // Keys are matched ignoring case; Password always comes out empty, and a key that is
            // not present gives empty text.
            if (m.captured(1).compare(QStringLiteral("frxUserDataSet"), Qt::CaseInsensitive) == 0) {
                for (auto it = datos_.usuario.cbegin(); it != datos_.usuario.cend(); ++it)
                    if (it.key().compare(m.captured(2), Qt::CaseInsensitive) == 0)
                        return m.captured(2).compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0
                                   ? QString() : it.value();
                return {};
            }
            // A dataset column of the current row, formatted with the object's own format.
            return textoDeReporte(valorDe(dentro), formato);
        }
        m = reAgregado().match(dentro);
        if (m.hasMatch() && ambito) {
            const QString f = m.captured(1).toUpper();
            // COUNT counts every row in the scope, including rows whose field is null, and ignores
            // its argument.
            if (f == u"COUNT")
                return QString::number(ambito->size());
            QString arg = m.captured(2);
            // A trailing ", band" is cut only when the last comma comes after the last quote, so a
            // comma inside a quoted field name is kept; `frxDBDataset."Importe",MasterData1`
            // becomes `frxDBDataset."Importe"`.
            const qsizetype coma = arg.lastIndexOf(u',');
            if (coma > arg.lastIndexOf(u'"'))
                arg = arg.left(coma);  // an optional band name may follow the field
            const QRegularExpressionMatch d = reDataset().match(arg.trimmed());
            const int c = d.hasMatch() ? datos_.columna(d.captured(2)) : -1;
            if (c < 0)
                return literal;
            Valor acumulado;
            // Null cells are skipped; for MIN and MAX the first non-null value is the starting
            // candidate.
            for (int i : *ambito) {
                const Valor& v = datos_.filas[static_cast<size_t>(i)].at(static_cast<size_t>(c));
                if (v.isNull())
                    continue;
                if (f == u"SUM")
                    acumulado = suma(acumulado, v);
                else if (acumulado.isNull() || (f == u"MIN" ? comparaValores(v, acumulado) < 0 : comparaValores(v, acumulado) > 0))
                    acumulado = v;
            }
            // SUM over an empty or all-null scope prints 0, whereas MIN and MAX keep the null
            // value.
            if (f == u"SUM" && acumulado.isNull())
                acumulado = Valor(0);
            return textoDeReporte(acumulado, formato);
        }
        return literal;  // unknown: shown as written, so the designer sees it
    }

    const DatosDeReporte& datos_;
    QDateTime ahora_;
};

// Performs one layout pass over a template and its data. The constructor sorts bands by type,
// keeping template order within each type. Group footers are paired with group headers by index,
// and `altoPies_` is the combined page-footer height reserved at the bottom of every page.
class Maquetador {
public:
    Maquetador(const Plantilla& p, const DatosDeReporte& d, const QDateTime& ahora) : p_(p), d_(d), ex_(d, ahora)
    {
        r.pagina = p.tamanoDePagina();
        r.horizontal = p.horizontal;
        arriba_ = p.margenSuperior;
        abajo_ = r.pagina.height() - p.margenInferior;
        for (const BandaDeReporte& b : p.bandas) {
            switch (b.tipo) {
            case TipoBanda::EncabezadoDePagina: encabezados_.push_back(&b); break;
            case TipoBanda::PieDePagina: pies_.push_back(&b); altoPies_ += b.alto; break;
            case TipoBanda::EncabezadoDeGrupo: grupos_.push_back(&b); break;
            case TipoBanda::PieDeGrupo: piesDeGrupo_.push_back(&b); break;
            case TipoBanda::DatosMaestros: maestros_.push_back(&b); break;
            case TipoBanda::Sumario: sumarios_.push_back(&b); break;
            }
        }
    }

    ReportePreparado prepara()
    {
        // `todas` holds every row index; it is the scope for master bands and summaries, so their
        // aggregates cover the whole report.
        std::vector<int> todas(d_.filas.size());
        for (size_t i = 0; i < todas.size(); ++i)
            todas[i] = static_cast<int>(i);
        // The first page is opened before any row, so page headers, summaries and footers appear
        // even when there is no data.
        nuevaPagina();
        const size_t n = grupos_.size();
        std::vector<QString> claves(n);
        std::vector<std::vector<int>> filasDeGrupo(n);
        for (int f : todas) {
            ex_.fila = f;
            // The outermost group whose key changed closes it and every inner group.
            size_t cambia = n;
            // At row 0 every group counts as changed; later, the first group whose expanded key
            // differs from the stored one decides how many groups reopen.
            for (size_t g = 0; g < n; ++g) {
                const QString k = ex_.expande(grupos_[g]->condicion, {});
                if (f == 0 || k != claves[g]) {
                    cambia = g;
                    break;
                }
            }
            if (cambia < n) {
                // Footers of the closing groups are placed while the previous row is current, so
                // their fields show the group's last row.
                if (f > 0)
                    cierraGrupos(cambia, filasDeGrupo, f - 1);
                ex_.fila = f;
                for (size_t g = cambia; g < n; ++g) {
                    claves[g] = ex_.expande(grupos_[g]->condicion, {});
                    filasDeGrupo[g].clear();
                }
                // A header's scope runs from this row forward while its own key and every outer
                // key still match. With keys A,A,B at rows 0–2, the header at row 0 gets rows 0
                // and 1.
                for (size_t g = cambia; g < n; ++g) {
                    std::vector<int> resto;  // a header may show its group's totals
                    for (int i = f; i < static_cast<int>(d_.filas.size()); ++i) {
                        ex_.fila = i;
                        bool mismo = true;
                        for (size_t h = 0; h <= g && mismo; ++h)
                            mismo = ex_.expande(grupos_[h]->condicion, {}) == claves[h];
                        if (!mismo)
                            break;
                        resto.push_back(i);
                    }
                    ex_.fila = f;
                    ex_.ambito = &resto;
                    coloca(*grupos_[g]);
                }
            }
            // Every row joins the row list of every group; footers use these lists as their
            // aggregate scope.
            for (size_t g = 0; g < n; ++g)
                filasDeGrupo[g].push_back(f);
            ex_.fila = f;
            ex_.ambito = &todas;
            for (const BandaDeReporte* b : maestros_)
                coloca(*b);
        }
        if (!d_.filas.empty())
            cierraGrupos(0, filasDeGrupo, static_cast<int>(d_.filas.size()) - 1);
        // Summaries see the last row (or none when there is no data) and aggregate over all rows.
        ex_.fila = d_.filas.empty() ? -1 : static_cast<int>(d_.filas.size()) - 1;
        ex_.ambito = &todas;
        for (const BandaDeReporte* b : sumarios_)
            coloca(*b);
        // Only the last page's footers are placed here; footers of earlier pages are placed when
        // coloca breaks the page.
        cierraPagina();
        return std::move(r);
    }

private:
    // Closes groups from the innermost one out to `desde`, using each group's collected rows as
    // its scope; a group without a footer at the same index is skipped.
    void cierraGrupos(size_t desde, std::vector<std::vector<int>>& filas, int ultima)
    {
        ex_.fila = ultima;
        for (size_t g = grupos_.size(); g-- > desde;) {
            if (g < piesDeGrupo_.size()) {
                ex_.ambito = &filas[g];
                coloca(*piesDeGrupo_[g]);
            }
        }
    }

    // Starts a page: its number is the new page count, and the page headers are placed from the
    // top margin. `inicioDeDatos_` records where data bands start, which coloca uses to tell
    // whether the page already holds data.
    void nuevaPagina()
    {
        r.paginas.emplace_back();
        ex_.pagina = static_cast<int>(r.paginas.size());
        y_ = arriba_;
        const int fila = ex_.fila;
        for (const BandaDeReporte* b : encabezados_)
            pon(*b);
        ex_.fila = fila;
        inicioDeDatos_ = y_;
    }

    // Footers are stacked in template order, starting `altoPies_` above the bottom limit so the
    // last one ends at the bottom margin.
    void cierraPagina()
    {
        double y = abajo_ - altoPies_;
        for (const BandaDeReporte* b : pies_) {
            y_ = y;
            pon(*b);
            y += b->alto;
        }
    }

    // A band hidden by its condition takes no height at all.
    void coloca(const BandaDeReporte& b)
    {
        if (!ex_.condicion(b.visibleSi))
            return;
        // A band taller than the page goes on its own page rather than looping.
        if (y_ + b.alto > abajo_ - altoPies_ && y_ > inicioDeDatos_) {
            cierraPagina();
            nuevaPagina();
        }
        pon(b);
    }

    // Places a band at `y_` without checking that it fits. Hidden objects are skipped, but the
    // band's full height is still consumed.
    void pon(const BandaDeReporte& b)
    {
        PaginaPreparada& pagina = r.paginas.back();
        for (const ObjetoDeReporte& o : b.objetos) {
            if (!ex_.condicion(o.visibleSi))
                continue;
            ElementoPreparado e;
            e.objeto = o;
            // Object rectangles are relative to their band; they are shifted by the left margin
            // and the band's vertical position.
            e.objeto.rect.translate(p_.margenIzquierdo, y_);
            if (o.tipo == TipoObjeto::Texto)
                e.texto = ex_.expande(o.texto, o.formato);
            else if (o.tipo == TipoObjeto::Imagen)
                e.imagen = QImage::fromData(ex_.valorDe(QStringLiteral("frxDBDataset.\"%1\"").arg(o.campo)).toByteArray());
            pagina.elementos.push_back(std::move(e));
        }
        y_ += b.alto;
    }

    const Plantilla& p_;
    const DatosDeReporte& d_;
    Expansor ex_;
    ReportePreparado r;
    std::vector<const BandaDeReporte*> encabezados_, pies_, grupos_, piesDeGrupo_, maestros_, sumarios_;
    double arriba_ = 0, abajo_ = 0, altoPies_ = 0, y_ = 0, inicioDeDatos_ = 0;
};

// 72 points per inch divided by 25.4 mm per inch, about 2.835 points per millimetre.
constexpr double kPtPorMm = 72.0 / 25.4;

} // namespace

ReportePreparado PreparaReporte(const Plantilla& plantilla, const DatosDeReporte& datos, const QDateTime& ahora)
{
    return Maquetador(plantilla, datos, ahora).prepara();
}

// A page number outside the report draws nothing, and save/restore leaves the caller's painter
// state as it was.
void PintaPagina(QPainter& p, const ReportePreparado& r, int pagina, double pxPorMm)
{
    if (pagina < 0 || pagina >= r.totalDePaginas())
        return;
    p.save();
    // Work in points so font sizes mean the same on screen, paper and PDF.
    const double escala = pxPorMm / kPtPorMm;
    p.scale(escala, escala);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString total = QString::number(r.totalDePaginas());
    for (const ElementoPreparado& e : r.paginas[static_cast<size_t>(pagina)].elementos) {
        const ObjetoDeReporte& o = e.objeto;
        const QRectF rect(o.rect.x() * kPtPorMm, o.rect.y() * kPtPorMm, o.rect.width() * kPtPorMm,
                          o.rect.height() * kPtPorMm);
        // The width has a floor of 0.1 point, so a zero thickness still draws a thin line.
        QPen pluma(o.color, std::max(0.1, o.grosor * kPtPorMm));
        switch (o.tipo) {
        case TipoObjeto::Linea:
            p.setPen(pluma);
            p.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case TipoObjeto::Rectangulo:
            if (o.relleno.isValid())
                p.fillRect(rect, o.relleno);
            p.setPen(pluma);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect);
            break;
        case TipoObjeto::Imagen:
            if (!e.imagen.isNull()) {
                // The image is fitted inside the rectangle keeping its aspect ratio, anchored at
                // the top-left corner, so it may leave blank space on the right or at the bottom.
                const QSizeF s = QSizeF(e.imagen.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(rect.topLeft(), s), e.imagen);
            }
            if (o.marco) {
                p.setPen(pluma);
                p.drawRect(rect);
            }
            break;
        case TipoObjeto::Texto: {
            if (o.relleno.isValid())
                p.fillRect(rect, o.relleno);
            if (o.marco) {
                p.setPen(pluma);
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect);
            }
            QFont f(o.fuente);
            // Because the painter works in points, a pixel size here equals that many points on
            // any device; sizes below 1 become 1.
            f.setPixelSize(std::max(1, o.tamano));
            f.setBold(o.negrita);
            f.setItalic(o.cursiva);
            p.setFont(f);
            p.setPen(o.color);
            const QString texto = QString(e.texto).replace(QStringLiteral("[TotalPages#]"), total);
            // The text box is inset by one point on each side, and the object's alignment flags
            // are combined with word wrap.
            p.drawText(rect.adjusted(1, 0, -1, 0), static_cast<int>(o.alineacion) | Qt::TextWordWrap, texto);
            break;
        }
        }
    }
    p.restore();
}

// Returns empty text on success, otherwise a message for the user. The page size is given with its
// shorter side first and the orientation is set separately, and the resolution set here matches
// `pxPorMm` below.
QString ExportaPDF(const ReportePreparado& r, const QString& ruta)
{
    QPdfWriter w(ruta);
    const QSizeF vertical(std::min(r.pagina.width(), r.pagina.height()), std::max(r.pagina.width(), r.pagina.height()));
    if (!w.setPageSize(QPageSize(vertical, QPageSize::Millimeter)))
        return QStringLiteral("No se pudo usar el tamaño de página");
    w.setPageOrientation(r.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait);
    w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    w.setResolution(300);
    w.setCreator(QStringLiteral("Chelvo"));
    QPainter p;
    if (!p.begin(&w))
        return QStringLiteral("No se pudo crear el archivo ") + ruta;
    const double pxPorMm = 300 / 25.4;
    for (int i = 0; i < r.totalDePaginas(); ++i) {
        if (i > 0)
            w.newPage();
        PintaPagina(p, r, i, pxPorMm);
    }
    p.end();
    return {};
}

// The printer's page range is 1-based, with 0 meaning unset; it becomes a 0-based half-open range
// clipped to the report, so pages 2–3 print indices 1 and 2. If the painter cannot start, nothing
// is printed and nothing is reported.
void ImprimeReporte(const ReportePreparado& r, QPrinter& impresora)
{
    impresora.setFullPage(true);
    const QSizeF vertical(std::min(r.pagina.width(), r.pagina.height()), std::max(r.pagina.width(), r.pagina.height()));
    impresora.setPageSize(QPageSize(vertical, QPageSize::Millimeter));
    impresora.setPageOrientation(r.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&impresora))
        return;
    const double pxPorMm = impresora.resolution() / 25.4;
    const int desde = impresora.fromPage() > 0 ? impresora.fromPage() - 1 : 0;
    const int hasta = impresora.toPage() > 0 ? std::min(impresora.toPage(), r.totalDePaginas()) : r.totalDePaginas();
    for (int i = desde; i < hasta; ++i) {
        if (i > desde)
            impresora.newPage();
        PintaPagina(p, r, i, pxPorMm);
    }
    p.end();
}

// Fills the user dataset from the current session; the current server is what
// [frxUserDataSet."DataBaseName"] shows.
QHash<QString, QString> UsuarioDeReporte(const Sesion& s)
{
    return datosDeUsuario(s.EmpresaActual.RFC, s.EmpresaActual.RazonSocial, QString::fromLatin1(kVersionChelvo),
                          s.ServidorActual, s.UsuarioActual);
}
