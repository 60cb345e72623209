/*
 * Implements a generic catalogue of keyed records in two layers. NucleoDeCatalogo holds one
 * record's state and does the database work (next key, existence, load, insert or update, delete)
 * from a MiembroDeCatalogo description, with optional std::function hooks for extra checks and
 * dependent rows. That state is the typed key, the loaded key as text, a map from column to value,
 * and whether a record is being added. TfrmCatalogo builds the window (toolbar, key row, one edit
 * per field, a lower panel for subclasses, and the list in a splitter) and shuttles data: each
 * action reads the controls into the core, calls the core, then shows the core's state again.
 * claveEditada is the key in the edit box, while claveCargada is the label of the record actually
 * loaded; an empty label means nothing is loaded.
 */
#include "masterdata/Catalogo.h"

#include "db/ErrorBD.h"
#include "db/ModeloConsulta.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

// The empty value of each field type: 0 for Entero, a decimal 0 at scale 4 for Moneda, and an
// empty string for Texto.
Valor vacioDe(TipoDeCampoDeCatalogo tipo)
{
    switch (tipo) {
    case TipoDeCampoDeCatalogo::Entero:
        return Valor(0);
    case TipoDeCampoDeCatalogo::Moneda:
        return Valor(Decimal(0, 4));
    case TipoDeCampoDeCatalogo::Texto:
        break;
    }
    return Valor(QString());
}

// Coerces a value to its field's type; money always leaves at scale 4, whatever scale it arrived
// with.
Valor convierte(const Valor& v, TipoDeCampoDeCatalogo tipo)
{
    switch (tipo) {
    case TipoDeCampoDeCatalogo::Entero:
        return Valor(v.toInt());
    case TipoDeCampoDeCatalogo::Moneda:
        return Valor(v.toDecimal().conEscala(4));
    case TipoDeCampoDeCatalogo::Texto:
        break;
    }
    return Valor(v.toString());
}

// The description is always first, then the other fields in order; edit rows, list columns and SQL
// columns all follow this order.
std::vector<CampoDeCatalogo> todosLosCampos(const MiembroDeCatalogo& m)
{
    std::vector<CampoDeCatalogo> c{m.descripcion};
    c.insert(c.end(), m.campos.begin(), m.campos.end());
    return c;
}

} // namespace

// --- NucleoDeCatalogo ------------------------------------------------------

NucleoDeCatalogo::NucleoDeCatalogo(ContextoDeVentana& ctx, const MiembroDeCatalogo& miembro)
    : ctx_(ctx), miembro_(miembro)
{
    // alLimpiar is not set yet at this point, so this only empties the values.
    Nuevo();
}

void NucleoDeCatalogo::vaciaValores()
{
    // Cleared first, so the map holds exactly one entry per field.
    valores.clear();
    for (const CampoDeCatalogo& c : todosLosCampos(miembro_))
        valores.insert(c.columna, vacioDe(c.tipo));
}

void NucleoDeCatalogo::Nuevo()
{
    claveEditada = 0;
    claveCargada.clear();
    vaciaValores();
    if (alLimpiar)
        alLimpiar();
}

int NucleoDeCatalogo::UltimaClave()
{
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // Only the table and column names are spliced into the text. For example, a maximum key of
        // 12 gives 13; after a database error the message shows and 1 is returned.
        Consulta q(tr, QStringLiteral("Select Max(%1) AS UltimaClave From %2").arg(miembro_.columnaClave, miembro_.tabla));
        if (auto f = q.primera())
            return (*f)[0].toInt() + 1;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
    }
    return 1;
}

bool NucleoDeCatalogo::Existe(int clave)
{
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // The parameter takes the column's name, as in "Where ClaveCalendario=:ClaveCalendario". A
        // database error reads as "does not exist".
        Consulta q(tr, QStringLiteral("Select Count(*) AS Existe From %1 Where %2=:%2").arg(miembro_.tabla, miembro_.columnaClave));
        q.param(miembro_.columnaClave, clave);
        if (auto f = q.primera())
            return (*f)[0].toInt() > 0;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
    }
    return false;
}

bool NucleoDeCatalogo::Trae(int clave)
{
    Registro r;
    if (miembro_.trae(ctx_, clave, r)) {
        claveEditada = clave;
        claveCargada = QString::number(clave);
        for (const CampoDeCatalogo& c : todosLosCampos(miembro_))
            valores[c.columna] = convierte(r.value(c.columna, vacioDe(c.tipo)), c.tipo);
        return true;
    }
    vaciaValores();
    // EtiquetaCero keeps the typed key and labels it "0"; VaciaEtiquetaYClave clears both;
    // VaciaEtiqueta clears only the label and keeps the typed key.
    switch (miembro_.siNoExiste) {
    case SiNoExiste::EtiquetaCero:
        claveCargada = QStringLiteral("0");
        break;
    case SiNoExiste::VaciaEtiquetaYClave:
        claveEditada = 0;
        [[fallthrough]];
    case SiNoExiste::VaciaEtiqueta:
        claveCargada.clear();
        break;
    }
    return false;
}

void NucleoDeCatalogo::Entrega(const Fila& fila)
{
    const int clave = fila[miembro_.columnaClave].toInt();
    claveEditada = clave;
    claveCargada = QString::number(clave);
    // Fields absent from the row keep their current values.
    for (const CampoDeCatalogo& c : todosLosCampos(miembro_)) {
        if (fila.contiene(c.columna))
            valores[c.columna] = convierte(fila[c.columna], c.tipo);
    }
}

void NucleoDeCatalogo::btnNuevoClick()
{
    Nuevo();
    agregando = true;
    // The key is set after Nuevo, which zeroes it.
    claveEditada = UltimaClave();
}

bool NucleoDeCatalogo::ejecuta(const QString& bitacora, const std::function<void(Transaccion&)>& trabajo)
{
    // The log entry comes first and stays even when the write fails.
    ctx_.RegistraBitacora(bitacora);
    try {
        // Commits only if the work returns normally; an ErrorBD anywhere in it skips the commit,
        // shows the message and yields false.
        Transaccion tr(ctx_.conexion());
        trabajo(tr);
        tr.commit();
        return true;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    }
}

bool NucleoDeCatalogo::Guardar()
{
    // Checks run in a fixed order, and the first one that fails ends the save with no write.
    if (revisaAntesDeGuardar && !revisaAntesDeGuardar())
        return false;
    // Modifying requires a record to have been loaded, shown by a non-empty label.
    if (!agregando && claveCargada.isEmpty()) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneModificar, {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    }
    if (valores.value(miembro_.descripcion.columna).toString().isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, miembro_.faltaDescripcion, {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    }
    if (revisaCampos && !revisaCampos())
        return false;
    // Adding uses the typed key; modifying uses the loaded one, so editing the key box while
    // modifying never moves a record to another key.
    const int clave = agregando ? claveEditada : claveCargada.toInt();
    if (agregando && Existe(clave)) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave %1").arg(clave) + miembro_.claveDuplicada, {kAceptar},
                ctx_.ventanaPrincipal());
        return false;
    }
    if (!agregando && !Existe(clave)) {
        Mensaje(TipoMensaje::Informacion, miembro_.suprimido, {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    }
    if (revisaAntesDeEscribir && !revisaAntesDeEscribir())
        return false;

    const std::vector<CampoDeCatalogo> campos = todosLosCampos(miembro_);
    QStringList columnas, parametros, asignaciones;
    for (const CampoDeCatalogo& c : campos) {
        columnas << c.columna;
        parametros << QStringLiteral(":") + c.columna;
        asignaciones << c.columna + QStringLiteral("=:") + c.columna;
    }
    const QString& k = miembro_.columnaClave;
    // For the calendar, adding gives "Insert Into CalendarioMaestro
    // (ClaveCalendario,DescripcionCalendario) Values (:ClaveCalendario,:DescripcionCalendario)".
    // Modifying sets every field but never the key.
    const QString sql = agregando
        ? QStringLiteral("Insert Into %1 (%2,%3) Values (:%2,%4)").arg(miembro_.tabla, k, columnas.join(u','), parametros.join(u','))
        : QStringLiteral("Update %1 Set %2 Where %3=:%3").arg(miembro_.tabla, asignaciones.join(u','), k);
    // For example "Calendario de Asistencia. Añadió: 5".
    const QString bitacora = miembro_.prefijoBitacora + (agregando ? QStringLiteral("Añadió: ") : QStringLiteral("Modificó: "))
        + QString::number(clave);
    const bool hecho = ejecuta(bitacora, [&](Transaccion& tr) {
        Consulta q(tr, sql);
        q.param(k, clave);
        for (const CampoDeCatalogo& c : campos)
            q.param(c.columna, convierte(valores.value(c.columna), c.tipo));
        q.ejecuta();
        if (escribeDependientes)
            escribeDependientes(tr, clave);
    });
    if (!hecho)
        return false;
    Mensaje(TipoMensaje::Informacion, agregando ? kRegistroAnadido : kRegistroModificado, {kAceptar}, ctx_.ventanaPrincipal());
    // After adding, the label takes the new key, so the next save modifies that record.
    if (agregando)
        claveCargada = QString::number(claveEditada);
    agregando = false;
    if (alGuardar)
        alGuardar();
    return true;
}

bool NucleoDeCatalogo::Suprimir()
{
    if (claveCargada.isEmpty()) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneSuprimir, {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    }
    const int clave = claveCargada.toInt();
    // The record must still exist; suprimidoBaja, when set, replaces the usual message.
    if (!Existe(clave)) {
        Mensaje(TipoMensaje::Informacion, miembro_.suprimidoBaja.isEmpty() ? miembro_.suprimido : miembro_.suprimidoBaja,
                {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    }
    if (puedeSuprimir && !puedeSuprimir(clave))
        return false;
    // The pressed button's text comes back; anything other than "Si" cancels.
    if (Mensaje(TipoMensaje::Confirmacion, kSeguroDeSuprimir, {QStringLiteral("Si"), QStringLiteral("No")},
                ctx_.ventanaPrincipal())
        != QStringLiteral("Si"))
        return false;
    const QString prefijo = miembro_.prefijoBitacoraBaja.isEmpty() ? miembro_.prefijoBitacora : miembro_.prefijoBitacoraBaja;
    const bool hecho = ejecuta(prefijo + QStringLiteral("Suprimió: ") + QString::number(clave), [&](Transaccion& tr) {
        // The master row is deleted before the dependent rows, in the same transaction.
        Consulta q(tr, QStringLiteral("Delete From %1 Where %2=:%2").arg(miembro_.tabla, miembro_.columnaClave));
        q.param(miembro_.columnaClave, clave);
        q.ejecuta();
        if (suprimeDependientes)
            suprimeDependientes(tr, clave);
    });
    if (!hecho)
        return false;
    Mensaje(TipoMensaje::Informacion, kRegistroSuprimido, {kAceptar}, ctx_.ventanaPrincipal());
    // The deleted record leaves the form, and the key and label are emptied.
    Nuevo();
    return true;
}

// --- TfrmCatalogo ----------------------------------------------------------

TfrmCatalogo::TfrmCatalogo(ContextoDeVentana& ctx, const MiembroDeCatalogo& miembro, QWidget* padre)
    : QWidget(padre), ctx_(ctx), miembro_(miembro), nucleo_(std::make_unique<NucleoDeCatalogo>(ctx, miembro))
{
    setObjectName(miembro.ventana);
    // The controls must exist before Nuevo, because Nuevo ends by writing them.
    construye();
    Nuevo();
    ActualizaLista();
}

TfrmCatalogo::~TfrmCatalogo() = default;

void TfrmCatalogo::atajo(const QKeySequence& tecla, const std::function<void()>& accion)
{
    auto* s = new QShortcut(tecla, this);
    // The key works only while the focus is inside this window.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, accion);
}

void TfrmCatalogo::construye()
{
    // Function-key shortcuts are registered only when the description asks for them.
    const bool f = miembro_.teclasDeFuncion;
    auto* capa = new QVBoxLayout(this);

    // Toolbar.
    auto* barra = new QHBoxLayout;
    struct Boton {
        const char* nombre;
        QString texto;
        QString pista;
        QStyle::StandardPixmap icono;
        void (TfrmCatalogo::*accion)();
        QKeySequence tecla;
    };
    const Boton botones[] = {
        {"btnNuevo", QStringLiteral("Nuevo"), f ? QStringLiteral("Nuevo (F5)") : QStringLiteral("Nuevo (Ctrl+U)"),
         QStyle::SP_FileIcon, &TfrmCatalogo::btnNuevoClick, QKeySequence(Qt::Key_F5)},
        {"btnGuardar", QStringLiteral("Guardar"), f ? QStringLiteral("Guardar (F8)") : QStringLiteral("Guardar (Ctrl+G)"),
         QStyle::SP_DialogSaveButton, &TfrmCatalogo::btnGuardarClick, QKeySequence(Qt::Key_F8)},
        {"btnSuprimir", QStringLiteral("Suprimir"), f ? QStringLiteral("Suprimir (F12)") : QStringLiteral("Suprimir (Ctrl+Supr)"),
         QStyle::SP_TrashIcon, &TfrmCatalogo::btnSuprimirClick, QKeySequence(Qt::Key_F12)},
        {"btnAyuda", QStringLiteral("Ayuda"), QStringLiteral("Ayuda (F1)"), QStyle::SP_DialogHelpButton,
         &TfrmCatalogo::btnAyudaClick, QKeySequence(Qt::Key_F1)},
    };
    for (const Boton& b : botones) {
        auto* boton = new QToolButton(this);
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setText(b.texto);
        boton->setToolTip(b.pista);
        boton->setIcon(style()->standardIcon(b.icono));
        boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        boton->setAutoRaise(true);
        // Each button calls its member function on this window; subclasses change what happens by
        // replacing the slots (btnNuevoClick, for example) where the call reaches them.
        connect(boton, &QToolButton::clicked, this, b.accion);
        barra->addWidget(boton);
        // Through the button, so a guard on it applies to its key too.
        if (f)
            atajo(b.tecla, [boton] { boton->click(); });
    }
    barra->addStretch();
    capa->addLayout(barra);

    auto* divisor = new QSplitter(Qt::Horizontal, this);
    auto* izquierda = new QWidget(divisor);
    auto* panel = new QVBoxLayout(izquierda);
    panel->setContentsMargins(0, 0, 6, 0);
    campos_ = new QGridLayout;
    campos_->setColumnStretch(1, 1);
    panel->addLayout(campos_);

    // Key row: edit, search button, label of the loaded key.
    campos_->addWidget(new QLabel(miembro_.etiquetaClave, izquierda), 0, 0);
    auto* fila = new QHBoxLayout;
    edClave_ = new QLineEdit(izquierda);
    edClave_->setObjectName(QStringLiteral("edClave") + miembro_.entidad);
    // Short keys are limited to the 16-bit range; other keys may take any int.
    edClave_->setValidator(miembro_.claveCorta ? new QIntValidator(-32768, 32767, edClave_)
                                               : new QIntValidator(std::numeric_limits<int>::min(),
                                                                   std::numeric_limits<int>::max(), edClave_));
    edClave_->setMaximumWidth(110);
    // Enter in the key box loads that key.
    connect(edClave_, &QLineEdit::returnPressed, this, &TfrmCatalogo::edClaveKeyDown);
    fila->addWidget(edClave_);
    sbSelecciona_ = new QToolButton(izquierda);
    sbSelecciona_->setObjectName(miembro_.botonDeSeleccion);
    sbSelecciona_->setToolTip(miembro_.pistaDeSeleccion);
    sbSelecciona_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(sbSelecciona_, &QToolButton::clicked, this, &TfrmCatalogo::sbSeleccionaClick);
    fila->addWidget(sbSelecciona_);
    lblClave_ = new QLabel(izquierda);
    lblClave_->setObjectName(QStringLiteral("lblClave") + miembro_.entidad);
    lblClave_->setFrameShape(QFrame::StyledPanel);
    lblClave_->setMinimumWidth(80);
    fila->addWidget(lblClave_);
    fila->addStretch();
    campos_->addLayout(fila, 0, 1);
    if (miembro_.atajoDeSeleccion)
        atajo(f ? QKeySequence(Qt::Key_F4) : QKeySequence(QStringLiteral("Ctrl+B")), [this] { sbSelecciona_->click(); });

    // Row 0 holds the key, so fields start at row 1.
    int r = 1;
    for (const CampoDeCatalogo& c : todosLosCampos(miembro_)) {
        // A field with its own control gets no edit here and is left to the subclass.
        if (c.controlPropio)
            continue;
        campos_->addWidget(new QLabel(c.etiqueta, izquierda), r, 0);
        auto* ed = new QLineEdit(izquierda);
        ed->setObjectName(c.control);
        if (c.tipo == TipoDeCampoDeCatalogo::Entero) {
            ed->setValidator(new QIntValidator(ed));
            ed->setMaximumWidth(110);
        } else if (c.tipo == TipoDeCampoDeCatalogo::Moneda) {
            ed->setMaximumWidth(160);
            ed->setAlignment(Qt::AlignRight);
            // After editing, the text is parsed as money and rewritten in the standard money
            // format.
            connect(ed, &QLineEdit::editingFinished, ed, [ed] { ed->setText(textoMoneda(leeMoneda(ed->text()))); });
        }
        campos_->addWidget(ed, r, 1);
        // Pairs a copy of the field description with its edit, in field order.
        edits_.emplace_back(c, ed);
        ++r;
    }
    // A subclass's panel goes above the stretch and takes the height.
    inferior_ = new QVBoxLayout;
    inferior_->addStretch();
    panel->addLayout(inferior_, 1);
    izquierda->setMinimumWidth(440);

    lista_ = new TRejillaDeDatos(divisor);
    lista_->setObjectName(QStringLiteral("lista") + miembro_.tabla);
    // An activated row in the list loads that record.
    connect(lista_->vista(), &QTableView::activated, this, [this](const QModelIndex& i) { seleccionaDeLista(i.row()); });
    divisor->addWidget(izquierda);
    divisor->addWidget(lista_);
    // The list side takes the extra width.
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    capa->addWidget(divisor, 1);
}

QLineEdit* TfrmCatalogo::edCampo(const QString& columna) const
{
    // Linear search; returns null for a column with no edit of its own.
    for (const auto& [c, ed] : edits_) {
        if (c.columna == columna)
            return ed;
    }
    return nullptr;
}

QString TfrmCatalogo::textoMoneda(const Decimal& d)
{
    // The magnitude is formatted at the value's scale with two decimals, and the sign is written
    // as "-$" in front of it.
    const QString numero = formatoNumero(d.unscaled() < 0 ? -d.unscaled() : d.unscaled(), d.escala(), 2);
    return (d.unscaled() < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + numero;
}

Decimal TfrmCatalogo::leeMoneda(const QString& texto)
{
    // Every '-', '$' and space is removed, but the value is negative only if the text starts with
    // '-'. For example " -$12.50" gives -12.50. Text that cannot be parsed gives 0 at scale 4.
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(u'-');
    t.remove(u'-').remove(u'$').remove(u' ');
    const Decimal d = Decimal::deTexto(t).value_or(Decimal(0, 4));
    return negativo ? -d : d;
}

void TfrmCatalogo::leeControles()
{
    NucleoDeCatalogo& n = *nucleo_;
    // Empty or invalid text gives key 0.
    n.claveEditada = edClave_->text().toInt();
    n.claveCargada = lblClave_->text();
    for (const auto& [c, ed] : edits_) {
        switch (c.tipo) {
        case TipoDeCampoDeCatalogo::Texto:
            n.valores[c.columna] = ed->text();
            break;
        case TipoDeCampoDeCatalogo::Entero:
            n.valores[c.columna] = ed->text().toInt();
            break;
        case TipoDeCampoDeCatalogo::Moneda:
            n.valores[c.columna] = leeMoneda(ed->text());
            break;
        }
    }
}

void TfrmCatalogo::muestra()
{
    const NucleoDeCatalogo& n = *nucleo_;
    // Key 0 is shown as "0", not left blank.
    edClave_->setText(QString::number(n.claveEditada));
    lblClave_->setText(n.claveCargada);
    for (const auto& [c, ed] : edits_) {
        const Valor v = n.valores.value(c.columna);
        ed->setText(c.tipo == TipoDeCampoDeCatalogo::Moneda ? textoMoneda(v.toDecimal()) : v.toString());
        // Keeps the start of long text in view.
        ed->setCursorPosition(0);
    }
}

void TfrmCatalogo::Nuevo()
{
    nucleo_->Nuevo();
    muestra();
}

int TfrmCatalogo::UltimaClave()
{
    return nucleo_->UltimaClave();
}

bool TfrmCatalogo::Existe(int clave)
{
    return nucleo_->Existe(clave);
}

void TfrmCatalogo::Trae(int clave)
{
    // Reads the controls first, so the key kept by the EtiquetaCero and VaciaEtiqueta cases is the
    // one typed.
    leeControles();
    nucleo_->Trae(clave);
    muestra();
}

void TfrmCatalogo::Entrega(const Fila& fila)
{
    // Reads the controls first, so fields the row lacks keep what the person typed.
    leeControles();
    nucleo_->Entrega(fila);
    muestra();
}

void TfrmCatalogo::btnNuevoClick()
{
    nucleo_->btnNuevoClick();
    muestra();
    // The first edit is always the description's, unless that field has its own control.
    if (miembro_.nuevoEnfoca && !edits_.empty())
        edits_.front().second->setFocus();
}

void TfrmCatalogo::btnGuardarClick()
{
    leeControles();
    // The list reloads only after a successful write; the controls are refreshed in every case.
    if (nucleo_->Guardar())
        ActualizaLista();
    muestra();
}

void TfrmCatalogo::btnSuprimirClick()
{
    leeControles();
    if (nucleo_->Suprimir())
        ActualizaLista();
    muestra();
}

void TfrmCatalogo::btnAyudaClick()
{
    ctx_.Ayuda(miembro_.tema);
}

void TfrmCatalogo::edClaveKeyDown()
{
    Trae(edClave_->text().toInt());
}

void TfrmCatalogo::alTerminarSeleccion()
{
    // A pick loads an existing record: no longer adding.
    if (lblClave_->text().toInt() > 0)
        nucleo_->agregando = false;
}

void TfrmCatalogo::sbSeleccionaClick()
{
    // Entrega receives the picked row; the adding flag is checked afterwards against the label.
    Selecciona(ctx_, miembro_.seleccion, miembro_.modoDeSeleccion, [this](const Fila& f) { Entrega(f); }, sbSelecciona_);
    alTerminarSeleccion();
}

void TfrmCatalogo::seleccionaDeLista(int fila)
{
    if (!modelo_ || fila < 0)
        return;
    // Maps the view row to a row of modelo_; out-of-range results are ignored.
    const int fuente = lista_->modelo()->filaFuente(fila);
    if (fuente < 0 || fuente >= modelo_->rowCount())
        return;
    const Fila f = modelo_->fila(fuente);
    Entrega(f);
    alTerminarSeleccion();
}

void TfrmCatalogo::muestraClave(const QString& clave)
{
    bool ok = false;
    // Text that is not a number is ignored.
    const int k = clave.trimmed().toInt(&ok);
    if (ok)
        Trae(k);
}

void TfrmCatalogo::ActualizaLista()
{
    // The list shows the key and the fields of the skeleton's own edits.
    std::vector<CampoDeCatalogo> campos;
    for (const CampoDeCatalogo& c : todosLosCampos(miembro_)) {
        if (!c.controlPropio)
            campos.push_back(c);
    }
    QStringList columnas{miembro_.columnaClave};
    for (const CampoDeCatalogo& c : campos)
        columnas << c.columna;
    try {
        // The new model is handed to the list before the old one is released, so the list never
        // points at a freed model. On error the list keeps its previous model.
        auto modelo = std::make_unique<ModeloConsulta>(
            ctx_.conexion(),
            QStringLiteral("Select %1 From %2 Order By %3").arg(columnas.join(u','), miembro_.tabla, miembro_.columnaClave));
        lista_->setConsulta(modelo.get());
        modelo_ = std::move(modelo);
        ctx_.diccionario().AplicaAVista(*lista_);
        // Columns the dictionary does not title take the field's label.
        if (lista_->modelo()->headerData(0, Qt::Horizontal).toString().compare(miembro_.columnaClave, Qt::CaseInsensitive) == 0) {
            QString titulo = miembro_.etiquetaClave;
            lista_->modelo()->setTitulo(0, titulo.remove(QStringLiteral(" *")));
        }
        for (size_t i = 0; i < campos.size(); ++i) {
            // Column 0 is the key, so field i is column i + 1.
            const int c = static_cast<int>(i) + 1;
            if (lista_->modelo()->headerData(c, Qt::Horizontal).toString().compare(campos[i].columna, Qt::CaseInsensitive) == 0) {
                QString titulo = campos[i].etiqueta;
                lista_->modelo()->setTitulo(c, titulo.remove(QStringLiteral(" *")));
            }
        }
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
    }
}
