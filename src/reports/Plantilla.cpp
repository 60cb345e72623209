/*
 * Converts report templates to and from versioned XML, and builds the page frame the built-in
 * templates share. EscribePlantilla writes the page settings first, then each band with its
 * objects in order, turning enum values into XML names through the kBandas and kObjetos tables.
 * LeePlantilla uses the same tables to read them back. It refuses an unknown root, version, band,
 * object or element, any out-of-range measure, and a page with no usable area. The same tables
 * give the designer's captions, and MarcoDePagina sizes its header and footer objects from the
 * usable width of a default template.
 */
#include "reports/Plantilla.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// LeePlantilla rejects any document whose first element has a different name, so changing this
// text makes every saved template unreadable.
const QString kRaiz = QStringLiteral("ChelvoReporte");

// Each entry pairs a band kind with its XML attribute value and its designer caption. Writing,
// reading and captions all search this table, so a kind missing here cannot be saved, loaded or
// named.
struct NombreBanda { TipoBanda tipo; const char* xml; const char* caption; };
const NombreBanda kBandas[] = {
    {TipoBanda::EncabezadoDePagina, "EncabezadoDePagina", "Encabezado de página"},
    {TipoBanda::EncabezadoDeGrupo, "EncabezadoDeGrupo", "Encabezado de grupo"},
    {TipoBanda::DatosMaestros, "DatosMaestros", "Datos maestros"},
    {TipoBanda::PieDeGrupo, "PieDeGrupo", "Pie de grupo"},
    {TipoBanda::Sumario, "Sumario", "Sumario"},
    {TipoBanda::PieDePagina, "PieDePagina", "Pie de página"},
};

// Same pairing for objects, but here the XML name is the object's element name, not an attribute
// value.
struct NombreObjeto { TipoObjeto tipo; const char* xml; const char* caption; };
const NombreObjeto kObjetos[] = {
    {TipoObjeto::Texto, "texto", "Texto"},
    {TipoObjeto::Linea, "linea", "Línea"},
    {TipoObjeto::Rectangulo, "rectangulo", "Rectángulo"},
    {TipoObjeto::Imagen, "imagen", "Imagen"},
};

// Only the horizontal part of the alignment is stored; the vertical flags are not written.
QString alineacionXml(Qt::Alignment a)
{
    // Right is tested before centre, so a value carrying both flags is written as derecha.
    if (a & Qt::AlignRight)
        return QStringLiteral("derecha");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("centro");
    return QStringLiteral("izquierda");
}

// Every alignment read back is vertically centred. A missing or unrecognised value falls back to
// left.
Qt::Alignment alineacionDeXml(const QString& s)
{
    if (s == u"derecha")
        return Qt::AlignRight | Qt::AlignVCenter;
    if (s == u"centro")
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Lengths beyond a large sheet are refused, so a hostile file cannot make
// the renderer allocate or loop without end.
bool medidaValida(double v) { return std::isfinite(v) && v >= 0 && v <= 2000; }

} // namespace

// Returns the first band of that kind, or nullptr when there is none. The pointer points into
// bandas, so it is invalidated when that vector grows or shrinks.
BandaDeReporte* Plantilla::banda(TipoBanda tipo)
{
    for (BandaDeReporte& b : bandas)
        if (b.tipo == tipo)
            return &b;
    return nullptr;
}

// A linear search of kBandas; a kind that is not listed gives an empty string.
QString nombreDeBanda(TipoBanda tipo)
{
    for (const NombreBanda& n : kBandas)
        if (n.tipo == tipo)
            return QString::fromUtf8(n.caption);
    return {};
}

QString nombreDeObjeto(TipoObjeto tipo)
{
    for (const NombreObjeto& n : kObjetos)
        if (n.tipo == tipo)
            return QString::fromUtf8(n.caption);
    return {};
}

// Output order: the root with version and title, one empty pagina element with size, orientation
// and the four margins, then one banda element per band, holding its objects as child elements.
QByteArray EscribePlantilla(const Plantilla& p)
{
    QByteArray r;
    QXmlStreamWriter w(&r);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(kRaiz);
    w.writeAttribute(QStringLiteral("version"), QString::number(Plantilla::kVersion));
    w.writeAttribute(QStringLiteral("titulo"), p.titulo);
    w.writeEmptyElement(QStringLiteral("pagina"));
    // ancho and alto are written as stored, not as the oriented page size; the orientation is
    // written as a separate attribute.
    w.writeAttribute(QStringLiteral("ancho"), QString::number(p.ancho));
    w.writeAttribute(QStringLiteral("alto"), QString::number(p.alto));
    w.writeAttribute(QStringLiteral("orientacion"), p.horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"));
    w.writeAttribute(QStringLiteral("margenIzquierdo"), QString::number(p.margenIzquierdo));
    w.writeAttribute(QStringLiteral("margenSuperior"), QString::number(p.margenSuperior));
    w.writeAttribute(QStringLiteral("margenDerecho"), QString::number(p.margenDerecho));
    w.writeAttribute(QStringLiteral("margenInferior"), QString::number(p.margenInferior));
    for (const BandaDeReporte& b : p.bandas) {
        w.writeStartElement(QStringLiteral("banda"));
        for (const NombreBanda& n : kBandas)
            if (n.tipo == b.tipo)
                w.writeAttribute(QStringLiteral("tipo"), QString::fromLatin1(n.xml));
        w.writeAttribute(QStringLiteral("nombre"), b.nombre);
        w.writeAttribute(QStringLiteral("alto"), QString::number(b.alto));
        // An empty condition or visibility is left out. LeePlantilla reads a missing attribute as
        // an empty string, so both come back unchanged.
        if (!b.condicion.isEmpty())
            w.writeAttribute(QStringLiteral("condicion"), b.condicion);
        if (!b.visibleSi.isEmpty())
            w.writeAttribute(QStringLiteral("visibleSi"), b.visibleSi);
        for (const ObjetoDeReporte& o : b.objetos) {
            for (const NombreObjeto& n : kObjetos)
                if (n.tipo == o.tipo)
                    w.writeStartElement(QString::fromLatin1(n.xml));
            w.writeAttribute(QStringLiteral("nombre"), o.nombre);
            w.writeAttribute(QStringLiteral("x"), QString::number(o.rect.x()));
            w.writeAttribute(QStringLiteral("y"), QString::number(o.rect.y()));
            w.writeAttribute(QStringLiteral("ancho"), QString::number(o.rect.width()));
            w.writeAttribute(QStringLiteral("alto"), QString::number(o.rect.height()));
            w.writeAttribute(QStringLiteral("fuente"), o.fuente);
            w.writeAttribute(QStringLiteral("tamano"), QString::number(o.tamano));
            w.writeAttribute(QStringLiteral("negrita"), o.negrita ? QStringLiteral("1") : QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("cursiva"), o.cursiva ? QStringLiteral("1") : QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("alineacion"), alineacionXml(o.alineacion));
            w.writeAttribute(QStringLiteral("marco"), o.marco ? QStringLiteral("1") : QStringLiteral("0"));
            // An invalid fill means transparent and is left out, so reading leaves relleno
            // default-constructed, which is invalid again.
            if (o.relleno.isValid())
                w.writeAttribute(QStringLiteral("relleno"), o.relleno.name());
            w.writeAttribute(QStringLiteral("color"), o.color.name());
            w.writeAttribute(QStringLiteral("grosor"), QString::number(o.grosor));
            if (!o.formato.isEmpty())
                w.writeAttribute(QStringLiteral("formato"), o.formato);
            if (!o.campo.isEmpty())
                w.writeAttribute(QStringLiteral("campo"), o.campo);
            if (!o.visibleSi.isEmpty())
                w.writeAttribute(QStringLiteral("visibleSi"), o.visibleSi);
            // The object's text is the element's character content, and LeePlantilla reads it back
            // with readElementText.
            if (!o.texto.isEmpty())
                w.writeCharacters(o.texto);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return r;
}

// Each pagina child overwrites the page settings and each banda appends a band. An unknown name
// fails at once. A bad measure does not stop the loop: it clears ok, and the failure is reported
// after parsing.
std::optional<Plantilla> LeePlantilla(const QByteArray& bytes, QString* error)
{
    auto falla = [&](const QString& e) -> std::optional<Plantilla> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    QXmlStreamReader r(bytes);
    if (!r.readNextStartElement() || r.name() != kRaiz)
        return falla(QStringLiteral("no es una plantilla de Chelvo"));
    bool ok = false;
    // The version must parse as an integer from 1 to kVersion. A missing attribute fails toInt,
    // and a file from a newer version is refused rather than partly read.
    const int version = r.attributes().value(QStringLiteral("version")).toInt(&ok);
    if (!ok || version < 1 || version > Plantilla::kVersion)
        return falla(QStringLiteral("versión de plantilla desconocida"));
    Plantilla p;
    p.titulo = r.attributes().value(QStringLiteral("titulo")).toString();
    p.bandas.clear();
    // A missing or empty attribute gives the default. A value that is not a number, or that fails
    // medidaValida, also gives the default but clears ok, so the read fails at the end. Example:
    // ancho="2500" gives 210 for now, then "medida fuera de rango".
    auto medida = [&](const QXmlStreamAttributes& a, const char* nombre, double defecto) {
        const QStringView v = a.value(QString::fromLatin1(nombre));
        if (v.isEmpty())
            return defecto;
        bool bien = false;
        const double d = v.toDouble(&bien);
        if (!bien || !medidaValida(d)) {
            ok = false;
            return defecto;
        }
        return d;
    };
    // ok held the version check until here. It is reset so that from now on only measure failures
    // clear it.
    ok = true;
    while (r.readNextStartElement()) {
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == u"pagina") {
            p.ancho = medida(a, "ancho", 210);
            p.alto = medida(a, "alto", 297);
            // Any orientation other than exactly horizontal, including a missing one, means
            // portrait.
            p.horizontal = a.value(QStringLiteral("orientacion")) == u"horizontal";
            p.margenIzquierdo = medida(a, "margenIzquierdo", 10);
            p.margenSuperior = medida(a, "margenSuperior", 10);
            p.margenDerecho = medida(a, "margenDerecho", 10);
            p.margenInferior = medida(a, "margenInferior", 10);
            // Skipping the element's end leaves the reader ready for the next sibling.
            r.skipCurrentElement();
        } else if (r.name() == u"banda") {
            BandaDeReporte b;
            bool conocida = false;
            // The loop has no break; the XML names are distinct, so at most one entry matches.
            for (const NombreBanda& n : kBandas)
                if (a.value(QStringLiteral("tipo")) == QLatin1String(n.xml)) {
                    b.tipo = n.tipo;
                    conocida = true;
                }
            if (!conocida)
                return falla(QStringLiteral("banda desconocida"));
            b.nombre = a.value(QStringLiteral("nombre")).toString();
            b.alto = medida(a, "alto", 6);
            b.condicion = a.value(QStringLiteral("condicion")).toString();
            b.visibleSi = a.value(QStringLiteral("visibleSi")).toString();
            // Every child of a banda must be an object element. readNextStartElement returns false
            // at the band's end tag, which ends this loop.
            while (r.readNextStartElement()) {
                const QXmlStreamAttributes oa = r.attributes();
                ObjetoDeReporte o;
                bool objetoConocido = false;
                for (const NombreObjeto& n : kObjetos)
                    if (r.name() == QLatin1String(n.xml)) {
                        o.tipo = n.tipo;
                        objetoConocido = true;
                    }
                if (!objetoConocido)
                    return falla(QStringLiteral("objeto desconocido"));
                o.nombre = oa.value(QStringLiteral("nombre")).toString();
                // Position defaults to the band's origin and size to 10 by 5 mm. Each value passes
                // the same 0–2000 check.
                o.rect = QRectF(medida(oa, "x", 0), medida(oa, "y", 0), medida(oa, "ancho", 10), medida(oa, "alto", 5));
                o.fuente = oa.value(QStringLiteral("fuente")).toString();
                if (o.fuente.isEmpty())
                    o.fuente = QStringLiteral("Arial");
                // A missing or non-numeric size reads as 0 and is clamped to 1, not to the
                // struct's default of 10.
                o.tamano = std::clamp(oa.value(QStringLiteral("tamano")).toInt(), 1, 200);
                o.negrita = oa.value(QStringLiteral("negrita")) == u"1";
                o.cursiva = oa.value(QStringLiteral("cursiva")) == u"1";
                o.alineacion = alineacionDeXml(oa.value(QStringLiteral("alineacion")).toString());
                o.marco = oa.value(QStringLiteral("marco")) == u"1";
                // Colours are replaced only when the attribute is present. An unparseable name
                // gives an invalid QColor, which for relleno means transparent.
                if (oa.hasAttribute(QStringLiteral("relleno")))
                    o.relleno = QColor(oa.value(QStringLiteral("relleno")).toString());
                if (oa.hasAttribute(QStringLiteral("color")))
                    o.color = QColor(oa.value(QStringLiteral("color")).toString());
                o.grosor = medida(oa, "grosor", 0.3);
                o.formato = oa.value(QStringLiteral("formato")).toString();
                o.campo = oa.value(QStringLiteral("campo")).toString();
                o.visibleSi = oa.value(QStringLiteral("visibleSi")).toString();
                // readElementText consumes the end tag, so the inner loop goes on with the next
                // sibling object.
                o.texto = r.readElementText();
                b.objetos.push_back(std::move(o));
            }
            p.bandas.push_back(std::move(b));
        } else {
            return falla(QStringLiteral("elemento desconocido"));
        }
    }
    // Malformed XML only makes readNextStartElement return false, so the reader's error is checked
    // after the loop.
    if (r.hasError())
        return falla(r.errorString());
    if (!ok)
        return falla(QStringLiteral("medida fuera de rango"));
    // Final check on the oriented page: at least 20 mm each way, with positive usable width and
    // height after margins. Example: A4 portrait with 110 mm side margins gives anchoUtil 210−220
    // = −10 and fails.
    const QSizeF t = p.tamanoDePagina();
    if (t.width() < 20 || t.height() < 20 || p.anchoUtil() <= 0 ||
        t.height() - p.margenSuperior - p.margenInferior <= 0)
        return falla(QStringLiteral("página inválida"));
    return p;
}

// Every other style keeps the ObjetoDeReporte defaults: Arial 10, black, no frame, no fill.
ObjetoDeReporte textoDeReporte(const QString& texto, const QRectF& rect, Qt::Alignment alineacion)
{
    ObjetoDeReporte o;
    o.texto = texto;
    o.rect = rect;
    o.alineacion = alineacion;
    return o;
}

// Uses the default size and margins, so the usable width w is 190 mm in portrait or 277 mm in
// landscape. Every object is placed as a fraction of w.
Plantilla MarcoDePagina(const QString& titulo, bool horizontal)
{
    Plantilla p;
    p.titulo = titulo;
    p.horizontal = horizontal;
    // w is read after horizontal is set, because anchoUtil depends on the orientation.
    const double w = p.anchoUtil();

    BandaDeReporte encabezado;
    encabezado.tipo = TipoBanda::EncabezadoDePagina;
    encabezado.nombre = QStringLiteral("PageHeader1");
    encabezado.alto = 22;
    // The title box spans the whole usable width and takes the top 9 mm of the 22 mm header.
    ObjetoDeReporte caja = textoDeReporte(titulo, QRectF(0, 0, w, 9), Qt::AlignHCenter | Qt::AlignVCenter);
    caja.nombre = QStringLiteral("Titulo");
    caja.tamano = 14;
    caja.negrita = true;
    caja.marco = true;
    caja.relleno = QColor(0xFF, 0xFF, 0xCC);  // the program's colour 13434879
    encabezado.objetos.push_back(caja);
    // The company field takes the right two thirds of the second row and the program label the
    // left third; in portrait a third is about 63.3 mm.
    ObjetoDeReporte empresa = textoDeReporte(QStringLiteral("[frxUserDataSet.\"Empresa\"]"),
                                             QRectF(w / 3, 10, w * 2 / 3, 5), Qt::AlignRight | Qt::AlignVCenter);
    empresa.nombre = QStringLiteral("Empresa");
    empresa.negrita = true;
    encabezado.objetos.push_back(empresa);
    ObjetoDeReporte programa = textoDeReporte(QStringLiteral("Chelvo 2.0"), QRectF(0, 10, w / 3, 5));
    programa.nombre = QStringLiteral("Programa");
    programa.tamano = 8;
    encabezado.objetos.push_back(programa);
    ObjetoDeReporte linea;
    linea.tipo = TipoObjeto::Linea;
    linea.nombre = QStringLiteral("LineaEncabezado");
    linea.rect = QRectF(0, 16, w, 0);
    linea.grosor = 0.5;
    encabezado.objetos.push_back(linea);
    p.bandas.push_back(encabezado);

    BandaDeReporte pie;
    pie.tipo = TipoBanda::PieDePagina;
    pie.nombre = QStringLiteral("PageFooter1");
    pie.alto = 8;
    ObjetoDeReporte marcoPie;
    marcoPie.tipo = TipoObjeto::Linea;
    marcoPie.nombre = QStringLiteral("LineaPie");
    marcoPie.rect = QRectF(0, 1, w, 0);
    marcoPie.grosor = 0.5;
    pie.objetos.push_back(marcoPie);
    // The page counter fills the right half of the footer. kPiePagina contains [TotalPages#],
    // which is filled in only after every page is laid out.
    ObjetoDeReporte pagina = textoDeReporte(kPiePagina, QRectF(w / 2, 2, w / 2, 5), Qt::AlignRight | Qt::AlignVCenter);
    pagina.nombre = QStringLiteral("Paginas");
    pagina.tamano = 8;
    pie.objetos.push_back(pagina);
    p.bandas.push_back(pie);
    return p;
}
