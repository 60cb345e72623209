/*
 * Edits a copy of a report template in a dialog made of a band/object tree, a page canvas and a
 * property table, and can show a preview of it. TfrmDisenador owns the copy `p_`. The canvas holds
 * a reference to that same copy, so drags on the canvas and edits from the table or toolbar all
 * change one template. After every structural change the code calls `lienzo_->ajusta()`, then
 * `llenaArbol()`, then `selecciona()`, which brings the canvas size, the tree and the table back
 * in step. The `llenando_` flag stops the signals raised while the tree and table are being
 * refilled from being taken as user edits. `DisenaPlantilla` runs the dialog modally and copies
 * the edited template back when it closes.
 */
#include "reports/Disenador.h"

#include "reports/VistaPrevia.h"
#include "ui/Pantalla.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

constexpr double kCabecera = 16;  // pixels of the caption strip above each band
// Pixels of grey border around the white page. It is added on every side, which is why `ajusta`
// adds it twice to both width and height.
constexpr double kMargen = 20;

QString siNo(bool v) { return v ? QStringLiteral("Si") : QStringLiteral("No"); }
// Only "Si" (in any case, spaces ignored) or "1" reads as true. Anything else, including an empty
// cell, reads as false.
bool deSiNo(const QString& v) { return v.trimmed().compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0 || v.trimmed() == u"1"; }

// Right is tested before centre, so flags that carry both report "Derecha". Vertical bits are
// ignored.
QString alineacionTexto(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("Derecha");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("Centro");
    return QStringLiteral("Izquierda");
}

// Only the first letter counts: "d..." gives right and "c..." gives centre. Anything else,
// including an empty value, gives left. Vertical centring is always added.
Qt::Alignment alineacionDe(const QString& s)
{
    const QString t = s.trimmed().toLower();
    if (t.startsWith(u'd'))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (t.startsWith(u'c'))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Accepts 0 to 2000 inclusive. On rejection `v` is left untouched and false is returned, so
// `fijaPropiedad` refuses the edit and the table is reloaded with the old value.
bool numero(const QString& s, double& v)
{
    bool ok = false;
    const double d = s.trimmed().toDouble(&ok);
    if (!ok || d < 0 || d > 2000)
        return false;
    v = d;
    return true;
}

} // namespace

TLienzoDeDiseno::TLienzoDeDiseno(Plantilla& p, QWidget* padre) : QWidget(padre), p_(p)
{
    setMouseTracking(true);
    // Sizes the canvas at once, so the scroll area has correct extents before the first paint.
    ajusta();
}

// Total height is the margin, plus each band's caption strip and its height in millimetres times
// 3.2 pixels, plus the margin again. For example, bands of 10 and 20 mm give 20 + (16+32) +
// (16+64) + 20 = 168 px. Width is the page width in pixels plus both margins. The size is fixed so
// the scroll area, not the widget, handles overflow.
void TLienzoDeDiseno::ajusta()
{
    double alto = kMargen;
    for (const BandaDeReporte& b : p_.bandas)
        alto += kCabecera + b.alto * kPxPorMm;
    setFixedSize(qRound(p_.tamanoDePagina().width() * kPxPorMm + 2 * kMargen), qRound(alto + kMargen));
    update();
}

// Adds up the caption and body of every earlier band to find this band's top, then skips its own
// caption. For example, band 1 after a 10 mm band starts at 20 + 16 + 32 = 68 and its body at 84.
// `banda` must be a valid index. x and width follow the template's left margin and usable width.
QRectF TLienzoDeDiseno::rectDeBanda(int banda) const
{
    double y = kMargen;
    for (int i = 0; i < banda; ++i)
        y += kCabecera + p_.bandas[static_cast<size_t>(i)].alto * kPxPorMm;
    const double x = kMargen + p_.margenIzquierdo * kPxPorMm;
    return QRectF(x, y + kCabecera, p_.anchoUtil() * kPxPorMm, p_.bandas[static_cast<size_t>(banda)].alto * kPxPorMm);
}

// Object rectangles are stored in millimetres relative to their band's body. The pixel size is
// kept at no less than 2 px, so zero-height lines and empty boxes can still be seen and clicked.
QRectF TLienzoDeDiseno::rectDeObjeto(int banda, int objeto) const
{
    const QRectF b = rectDeBanda(banda);
    const QRectF r = p_.bandas[static_cast<size_t>(banda)].objetos[static_cast<size_t>(objeto)].rect;
    return QRectF(b.x() + r.x() * kPxPorMm, b.y() + r.y() * kPxPorMm, std::max(2.0, r.width() * kPxPorMm),
                  std::max(2.0, r.height() * kPxPorMm));
}

void TLienzoDeDiseno::setSeleccion(SeleccionDeDiseno s)
{
    sel_ = s;
    update();
}

void TLienzoDeDiseno::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0xA0, 0xA0, 0xA0));
    const QSizeF pagina = p_.tamanoDePagina() * kPxPorMm;
    g.fillRect(QRectF(kMargen, kMargen, pagina.width(), height() - 2 * kMargen), Qt::white);
    // Pixels per typographic point at this scale: 3.2 × 25.4 / 72 ≈ 1.13, so a 10-point font is
    // drawn 11 px high.
    const double pt = kPxPorMm * 25.4 / 72;
    for (int b = 0; b < static_cast<int>(p_.bandas.size()); ++b) {
        const BandaDeReporte& banda = p_.bandas[static_cast<size_t>(b)];
        const QRectF cuerpo = rectDeBanda(b);
        const QRectF cabecera(cuerpo.x(), cuerpo.y() - kCabecera, cuerpo.width(), kCabecera);
        // A band's caption is highlighted only when the band itself is selected, not one of its
        // objects.
        const bool elegida = sel_.banda == b && sel_.objeto < 0;
        g.fillRect(cabecera, elegida ? QColor(0x33, 0x66, 0xCC) : QColor(0xD8, 0xE4, 0xF4));
        g.setPen(elegida ? Qt::white : QColor(0x20, 0x30, 0x50));
        QFont f = font();
        f.setPointSize(8);
        f.setBold(true);
        g.setFont(f);
        QString caption = nombreDeBanda(banda.tipo) + QStringLiteral(": ") + banda.nombre;
        if (!banda.condicion.isEmpty())
            caption += QStringLiteral("  (") + banda.condicion + u')';
        g.drawText(cabecera.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        g.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine));
        g.drawRect(cuerpo);
        for (int o = 0; o < static_cast<int>(banda.objetos.size()); ++o) {
            const ObjetoDeReporte& obj = banda.objetos[static_cast<size_t>(o)];
            const QRectF r = rectDeObjeto(b, o);
            switch (obj.tipo) {
            // A line runs from the top-left of its millimetre rectangle to the bottom-right, so a
            // zero height gives a horizontal line. Its length comes from the stored width, not
            // from the 2 px minimum. The pen is the thickness in millimetres, at least 1 px.
            case TipoObjeto::Linea:
                g.setPen(QPen(obj.color, std::max(1.0, obj.grosor * kPxPorMm)));
                g.drawLine(QPointF(r.left(), cuerpo.y() + obj.rect.y() * kPxPorMm),
                           QPointF(r.left() + obj.rect.width() * kPxPorMm, cuerpo.y() + obj.rect.bottom() * kPxPorMm));
                break;
            case TipoObjeto::Rectangulo:
                if (obj.relleno.isValid())
                    g.fillRect(r, obj.relleno);
                g.setPen(QPen(obj.color, 1));
                g.drawRect(r);
                break;
            // Images show only a placeholder with their field name. Real pictures appear only in
            // the preview.
            case TipoObjeto::Imagen:
                g.fillRect(r, QColor(0xEE, 0xEE, 0xEE));
                g.setPen(QPen(Qt::gray, 1, Qt::DashLine));
                g.drawRect(r);
                g.drawText(r, Qt::AlignCenter, QStringLiteral("Imagen\n") + obj.campo);
                break;
            case TipoObjeto::Texto: {
                if (obj.relleno.isValid())
                    g.fillRect(r, obj.relleno);
                // Unframed text boxes get a faint dotted guide so they can still be found on the
                // canvas. Framed ones use the object's colour.
                g.setPen(obj.marco ? QPen(obj.color, 1) : QPen(QColor(0xB0, 0xC4, 0xDE), 1, Qt::DotLine));
                g.drawRect(r);
                QFont tf(obj.fuente);
                tf.setPixelSize(std::max(1, qRound(obj.tamano * pt)));
                tf.setBold(obj.negrita);
                tf.setItalic(obj.cursiva);
                g.setFont(tf);
                g.setPen(obj.color);
                g.drawText(r.adjusted(2, 0, -2, 0), static_cast<int>(obj.alineacion), obj.texto);
                break;
            }
            }
            // The 7 px square at the bottom-right corner is the resize handle. `mousePressEvent`
            // tests a 9 px square around that same corner.
            if (sel_.banda == b && sel_.objeto == o) {
                g.setPen(QPen(QColor(0x33, 0x66, 0xCC), 2));
                g.setBrush(Qt::NoBrush);
                g.drawRect(r.adjusted(-1, -1, 1, 1));
                g.fillRect(QRectF(r.right() - 3, r.bottom() - 3, 7, 7), QColor(0x33, 0x66, 0xCC));
            }
        }
    }
}

// Bands and objects are searched from last to first, so whatever is painted on top wins. A band's
// hit area includes its caption strip. Objects get a few pixels of slack. A click outside every
// band keeps the old selection and emits nothing, but it still cancels any drag.
void TLienzoDeDiseno::mousePressEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    arrastre_ = Arrastre::Nada;
    for (int b = static_cast<int>(p_.bandas.size()) - 1; b >= 0; --b) {
        const QRectF cuerpo = rectDeBanda(b);
        if (!cuerpo.adjusted(0, -kCabecera, 0, 0).contains(pos))
            continue;
        SeleccionDeDiseno s{b, -1};
        for (int o = static_cast<int>(p_.bandas[static_cast<size_t>(b)].objetos.size()) - 1; o >= 0; --o) {
            const QRectF r = rectDeObjeto(b, o).adjusted(-3, -3, 4, 4);
            if (r.contains(pos)) {
                s.objeto = o;
                const QRectF exacto = rectDeObjeto(b, o);
                // A press within the handle square resizes; anywhere else on the object moves it.
                // The object's rectangle at press time is saved so each move can be measured from
                // it.
                arrastre_ = QRectF(exacto.right() - 4, exacto.bottom() - 4, 9, 9).contains(pos) ? Arrastre::Redimensionar
                                                                                                 : Arrastre::Mover;
                inicio_ = pos;
                original_ = p_.bandas[static_cast<size_t>(b)].objetos[static_cast<size_t>(o)].rect;
                break;
            }
        }
        sel_ = s;
        update();
        emit seleccionCambiada();
        return;
    }
}

// Each move applies the whole displacement since the press to the saved rectangle, not to the last
// position, so rounding never piles up. For example, 16 px to the right is 5 mm. Position and size
// are held at 0 or above. No signal is sent until release.
void TLienzoDeDiseno::mouseMoveEvent(QMouseEvent* e)
{
    if (arrastre_ == Arrastre::Nada || sel_.objeto < 0)
        return;
    // Half-millimetre steps keep hand-placed objects aligned.
    auto paso = [](double mm) { return std::round(mm * 2) / 2; };
    const QPointF d = (e->position() - inicio_) / kPxPorMm;
    ObjetoDeReporte& o = p_.bandas[static_cast<size_t>(sel_.banda)].objetos[static_cast<size_t>(sel_.objeto)];
    if (arrastre_ == Arrastre::Mover)
        o.rect.moveTopLeft(QPointF(std::max(0.0, paso(original_.x() + d.x())), std::max(0.0, paso(original_.y() + d.y()))));
    else
        o.rect.setSize(QSizeF(std::max(0.0, paso(original_.width() + d.x())), std::max(0.0, paso(original_.height() + d.y()))));
    update();
}

// Any finished drag, even one with no movement, tells the dialog to refresh the property table
// with the new geometry.
void TLienzoDeDiseno::mouseReleaseEvent(QMouseEvent*)
{
    if (arrastre_ != Arrastre::Nada)
        emit plantillaCambiada();
    arrastre_ = Arrastre::Nada;
}

TfrmDisenador::TfrmDisenador(const Plantilla& plantilla, DatosDeReporte datos, QWidget* padre)
    : QDialog(padre), p_(plantilla), datos_(std::move(datos))
{
    setWindowTitle(QStringLiteral("Diseñador de reportes - ") + p_.titulo);
    ajustaALaPantalla(*this, QSize(1280, 800));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    barra_ = new QToolBar(this);
    barra_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    capa->addWidget(barra_);
    barra_->addAction(QStringLiteral("Texto"), this, [this] { agregaObjeto(TipoObjeto::Texto); });
    barra_->addAction(QStringLiteral("Línea"), this, [this] { agregaObjeto(TipoObjeto::Linea); });
    barra_->addAction(QStringLiteral("Rectángulo"), this, [this] { agregaObjeto(TipoObjeto::Rectangulo); });
    barra_->addAction(QStringLiteral("Imagen"), this, [this] { agregaObjeto(TipoObjeto::Imagen); });
    auto* bandas = new QToolButton(this);
    bandas->setText(QStringLiteral("Banda"));
    bandas->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(bandas);
    for (TipoBanda t : {TipoBanda::EncabezadoDePagina, TipoBanda::EncabezadoDeGrupo, TipoBanda::DatosMaestros,
                        TipoBanda::PieDeGrupo, TipoBanda::Sumario, TipoBanda::PieDePagina})
        menu->addAction(nombreDeBanda(t), this, [this, t] { agregaBanda(t); });
    bandas->setMenu(menu);
    barra_->addWidget(bandas);
    barra_->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Suprimir"), this, &TfrmDisenador::suprime);
    barra_->addSeparator();
    barra_->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Vista previa"), this,
                      &TfrmDisenador::muestraVistaPrevia);

    auto* divisor = new QSplitter(this);
    arbol_ = new QTreeWidget(divisor);
    arbol_->setHeaderLabel(QStringLiteral("Bandas y objetos"));
    paginas_ = new QTabWidget(divisor);
    auto* area = new QScrollArea(paginas_);
    area->setBackgroundRole(QPalette::Dark);
    lienzo_ = new TLienzoDeDiseno(p_, area);
    area->setWidget(lienzo_);
    area->setAlignment(Qt::AlignHCenter);
    paginas_->addTab(area, QStringLiteral("Diseño"));
    auto* areaPrevia = new QScrollArea(paginas_);
    areaPrevia->setBackgroundRole(QPalette::Dark);
    lienzoPrevio_ = new TLienzoDePaginas(previo_, areaPrevia);
    areaPrevia->setWidget(lienzoPrevio_);
    areaPrevia->setAlignment(Qt::AlignHCenter);
    paginas_->addTab(areaPrevia, QStringLiteral("Vista previa"));
    // Opening the preview tab rebuilds the preview. `muestraVistaPrevia` switches tabs only when
    // it is not already on tab 1, which ends the chain through this signal.
    connect(paginas_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            muestraVistaPrevia();
    });
    propiedades_ = new QTableWidget(0, 2, divisor);
    propiedades_->setHorizontalHeaderLabels({QStringLiteral("Propiedad"), QStringLiteral("Valor")});
    propiedades_->horizontalHeader()->setStretchLastSection(true);
    propiedades_->verticalHeader()->hide();
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 4);
    divisor->setStretchFactor(2, 2);
    divisor->setSizes({220, 760, 300});
    capa->addWidget(divisor, 1);
    auto* botones = new QDialogButtonBox(this);
    // There is only a close button. Both accept and reject (Escape) end in `accept`, and the
    // edited template is kept either way.
    botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::AcceptRole);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::accept);
    capa->addWidget(botones);

    connect(lienzo_, &TLienzoDeDiseno::seleccionCambiada, this, [this] { selecciona(lienzo_->seleccion()); });
    connect(lienzo_, &TLienzoDeDiseno::plantillaCambiada, this, [this] { llenaPropiedades(); });
    // Each tree item carries its [band, object] pair. Changes raised while `llenando_` is set come
    // from the code itself and are ignored, which prevents loops.
    connect(arbol_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (!i || llenando_)
            return;
        const QList<int> pos = i->data(0, Qt::UserRole).value<QList<int>>();
        if (pos.size() == 2)
            selecciona({pos[0], pos[1]});
    });
    // Only the value column is editable. A value that `fijaPropiedad` rejects makes the table
    // reload, which puts the previous text back.
    connect(propiedades_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (llenando_ || i->column() != 1)
            return;
        if (!fijaPropiedad(propiedades_->item(i->row(), 0)->text(), i->text()))
            llenaPropiedades();
    });
    llenaArbol();
    // Starts on the first band, or on nothing when the template has no bands.
    selecciona({p_.bandas.empty() ? -1 : 0, -1});
}

// Text objects are labelled by their text and other objects by their name, cut to 30 characters.
// The tree is cleared and rebuilt whole each time.
void TfrmDisenador::llenaArbol()
{
    llenando_ = true;
    arbol_->clear();
    for (int b = 0; b < static_cast<int>(p_.bandas.size()); ++b) {
        const BandaDeReporte& banda = p_.bandas[static_cast<size_t>(b)];
        auto* nodo = new QTreeWidgetItem(arbol_, {nombreDeBanda(banda.tipo) + QStringLiteral(": ") + banda.nombre});
        nodo->setData(0, Qt::UserRole, QVariant::fromValue(QList<int>{b, -1}));
        for (int o = 0; o < static_cast<int>(banda.objetos.size()); ++o) {
            const ObjetoDeReporte& obj = banda.objetos[static_cast<size_t>(o)];
            const QString texto = obj.tipo == TipoObjeto::Texto ? obj.texto : obj.nombre;
            auto* hoja = new QTreeWidgetItem(nodo, {nombreDeObjeto(obj.tipo) + QStringLiteral(" ") + texto.left(30)});
            hoja->setData(0, Qt::UserRole, QVariant::fromValue(QList<int>{b, o}));
        }
    }
    arbol_->expandAll();
    llenando_ = false;
}

void TfrmDisenador::selecciona(SeleccionDeDiseno s)
{
    // The canvas is set first because `llenaPropiedades` reads the selection back from it.
    lienzo_->setSeleccion(s);
    llenando_ = true;
    for (QTreeWidgetItemIterator it(arbol_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).value<QList<int>>() == QList<int>{s.banda, s.objeto})
            arbol_->setCurrentItem(*it);
    llenando_ = false;
    llenaPropiedades();
}

// Band and object properties are listed under names that must match the strings tested in
// `fijaPropiedad` exactly. Filling cells raises `itemChanged`, which `llenando_` turns off. When
// nothing is selected, the table is left empty.
void TfrmDisenador::llenaPropiedades()
{
    llenando_ = true;
    propiedades_->setRowCount(0);
    const SeleccionDeDiseno s = lienzo_->seleccion();
    QList<std::pair<QString, QString>> filas;
    if (s.banda >= 0 && s.objeto < 0) {
        const BandaDeReporte& b = p_.bandas[static_cast<size_t>(s.banda)];
        filas = {{"Nombre", b.nombre}, {"Alto", QString::number(b.alto)}, {"Condición", b.condicion}, {"Visible si", b.visibleSi}};
    } else if (s.banda >= 0) {
        const ObjetoDeReporte& o = p_.bandas[static_cast<size_t>(s.banda)].objetos[static_cast<size_t>(s.objeto)];
        filas = {{"Nombre", o.nombre}, {"Texto", o.texto}, {"Campo", o.campo}, {"Formato", o.formato},
                 {"X", QString::number(o.rect.x())}, {"Y", QString::number(o.rect.y())},
                 {"Ancho", QString::number(o.rect.width())}, {"Alto", QString::number(o.rect.height())},
                 {"Fuente", o.fuente}, {"Tamaño", QString::number(o.tamano)}, {"Negrita", siNo(o.negrita)},
                 {"Cursiva", siNo(o.cursiva)}, {"Alineación", alineacionTexto(o.alineacion)}, {"Marco", siNo(o.marco)},
                 {"Relleno", o.relleno.isValid() ? o.relleno.name() : QString()}, {"Color", o.color.name()},
                 {"Grosor", QString::number(o.grosor)}, {"Visible si", o.visibleSi}};
    }
    for (const auto& [nombre, valor] : filas) {
        const int f = propiedades_->rowCount();
        propiedades_->insertRow(f);
        auto* n = new QTableWidgetItem(nombre);
        n->setFlags(Qt::ItemIsEnabled);
        propiedades_->setItem(f, 0, n);
        propiedades_->setItem(f, 1, new QTableWidgetItem(valor));
    }
    llenando_ = false;
}

// Returns false, with the template unchanged, when nothing is selected, the name is unknown or the
// value does not parse. Sizes are rounded and must be from 1 to 200. An empty font becomes Arial.
// An empty fill clears it. A colour must parse as a valid colour. On success the canvas is resized
// and the tree relabelled, but the table is not refilled, so the edited cell keeps its text.
bool TfrmDisenador::fijaPropiedad(const QString& nombre, const QString& valor)
{
    const SeleccionDeDiseno s = lienzo_->seleccion();
    if (s.banda < 0)
        return false;
    double d = 0;
    BandaDeReporte& b = p_.bandas[static_cast<size_t>(s.banda)];
    if (s.objeto < 0) {
        if (nombre == u"Nombre") b.nombre = valor;
        else if (nombre == u"Alto") { if (!numero(valor, d)) return false; b.alto = d; }
        else if (nombre == u"Condición") b.condicion = valor;
        else if (nombre == u"Visible si") b.visibleSi = valor;
        else return false;
    } else {
        ObjetoDeReporte& o = b.objetos[static_cast<size_t>(s.objeto)];
        if (nombre == u"Nombre") o.nombre = valor;
        else if (nombre == u"Texto") o.texto = valor;
        else if (nombre == u"Campo") o.campo = valor;
        else if (nombre == u"Formato") o.formato = valor;
        else if (nombre == u"X") { if (!numero(valor, d)) return false; o.rect.moveLeft(d); }
        else if (nombre == u"Y") { if (!numero(valor, d)) return false; o.rect.moveTop(d); }
        else if (nombre == u"Ancho") { if (!numero(valor, d)) return false; o.rect.setWidth(d); }
        else if (nombre == u"Alto") { if (!numero(valor, d)) return false; o.rect.setHeight(d); }
        else if (nombre == u"Fuente") o.fuente = valor.trimmed().isEmpty() ? QStringLiteral("Arial") : valor.trimmed();
        else if (nombre == u"Tamaño") { if (!numero(valor, d) || d < 1 || d > 200) return false; o.tamano = qRound(d); }
        else if (nombre == u"Negrita") o.negrita = deSiNo(valor);
        else if (nombre == u"Cursiva") o.cursiva = deSiNo(valor);
        else if (nombre == u"Alineación") o.alineacion = alineacionDe(valor);
        else if (nombre == u"Marco") o.marco = deSiNo(valor);
        else if (nombre == u"Relleno") {
            const QColor c(valor.trimmed());
            if (!valor.trimmed().isEmpty() && !c.isValid()) return false;
            o.relleno = valor.trimmed().isEmpty() ? QColor() : c;
        } else if (nombre == u"Color") { const QColor c(valor.trimmed()); if (!c.isValid()) return false; o.color = c; }
        else if (nombre == u"Grosor") { if (!numero(valor, d)) return false; o.grosor = d; }
        else if (nombre == u"Visible si") o.visibleSi = valor;
        else return false;
    }
    lienzo_->ajusta();
    llenaArbol();
    return true;
}

// Needs a selected band. Defaults, in millimetres: a line is 50 wide at y 1 with zero height, an
// image is 25×30, anything else is 40×5. The new object gets the type name plus the band's new
// object count, and it ends up selected.
void TfrmDisenador::agregaObjeto(TipoObjeto tipo)
{
    SeleccionDeDiseno s = lienzo_->seleccion();
    if (s.banda < 0)
        return;
    ObjetoDeReporte o;
    o.tipo = tipo;
    o.nombre = nombreDeObjeto(tipo) + QString::number(p_.bandas[static_cast<size_t>(s.banda)].objetos.size() + 1);
    o.rect = tipo == TipoObjeto::Linea ? QRectF(0, 1, 50, 0) : QRectF(0, 0, 40, 5);
    if (tipo == TipoObjeto::Texto)
        o.texto = QStringLiteral("Texto");
    if (tipo == TipoObjeto::Imagen)
        o.rect = QRectF(0, 0, 25, 30);
    auto& objetos = p_.bandas[static_cast<size_t>(s.banda)].objetos;
    objetos.push_back(o);
    s.objeto = static_cast<int>(objetos.size()) - 1;
    lienzo_->ajusta();
    llenaArbol();
    selecciona(s);
}

// The band is inserted before the first band whose type has a higher ordinal, which puts it after
// existing bands of the same type. It is 8 mm high and named after its type without spaces, plus
// the new band count.
void TfrmDisenador::agregaBanda(TipoBanda tipo)
{
    BandaDeReporte b;
    b.tipo = tipo;
    b.nombre = nombreDeBanda(tipo).remove(u' ') + QString::number(p_.bandas.size() + 1);
    b.alto = 8;
    // Bands keep the order in which they print.
    auto pos = std::find_if(p_.bandas.begin(), p_.bandas.end(),
                            [tipo](const BandaDeReporte& x) { return static_cast<int>(x.tipo) > static_cast<int>(tipo); });
    const int i = static_cast<int>(pos - p_.bandas.begin());
    p_.bandas.insert(pos, b);
    lienzo_->ajusta();
    llenaArbol();
    selecciona({i, -1});
}

// Deleting an object selects its band. Deleting a band selects the first band left, or nothing.
void TfrmDisenador::suprime()
{
    const SeleccionDeDiseno s = lienzo_->seleccion();
    if (s.banda < 0)
        return;
    if (s.objeto >= 0) {
        auto& objetos = p_.bandas[static_cast<size_t>(s.banda)].objetos;
        objetos.erase(objetos.begin() + s.objeto);
        lienzo_->ajusta();
        llenaArbol();
        selecciona({s.banda, -1});
    } else {
        p_.bandas.erase(p_.bandas.begin() + s.banda);
        lienzo_->ajusta();
        llenaArbol();
        selecciona({p_.bandas.empty() ? -1 : 0, -1});
    }
}

void TfrmDisenador::muestraVistaPrevia()
{
    // The preview runs the template over the data passed to the constructor and is shown at 75%.
    previo_ = vistaPrevia();
    lienzoPrevio_->setZoom(0.75);
    if (paginas_->currentIndex() != 1)
        paginas_->setCurrentIndex(1);
}

ReportePreparado TfrmDisenador::vistaPrevia() const
{
    return PreparaReporte(p_, datos_);
}

// Runs modally. The template is always copied back on close, because the dialog has no cancel
// path.
void DisenaPlantilla(Plantilla& plantilla, const DatosDeReporte& datos, QWidget* padre)
{
    TfrmDisenador d(plantilla, datos, padre);
    d.exec();
    plantilla = d.plantilla();
}
