/*
 * Lets a user write, store and run read-only SQL queries, then export or print their results. The
 * free functions hold the logic. RevisaTextoDeConsulta screens the text;
 * EjecutaConsultaPersonalizada asks the server what kind of statement it is and loads the rows
 * into a model. LeeConsulta and UltimaClaveDeConsulta read the Consultas table. The window wraps
 * them with shared state: numero_ holds the key of the query in the editor (0 for none),
 * agregando_ marks a key taken by Nuevo but not yet inserted, and resultado_ keeps the model the
 * grid shows. The tool panel works on that result and stays disabled until a query returns rows.
 */
#include "app/ConsultasPersonalizadas.h"

#include "db/Consulta.h"
#include "db/ModeloConsulta.h"
#include "reports/Exportar.h"
#include "reports/ImpresionConPlantilla.h"
#include "reports/ImpresionDeTabla.h"
#include "ui/ContextoDeVentana.h"
#include "ui/DialogoArchivo.h"
#include "ui/Diccionario.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"
#include "ui/ResaltadorSql.h"
#include "ui/Seleccion.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

} // namespace

QString QuitaComentarios(const QString& sql)
{
    QString r;
    r.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A literal or quoted name, doubled quotes included, kept as is.
            qsizetype j = i + 1;
            // The scan stops at the first quote that is not doubled; in 'it''s' the pair '' is
            // stepped over as part of the literal.
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For an unterminated quote, j reaches n and min keeps fin at n, so the rest of the
            // text is copied as it is.
            const qsizetype fin = std::min(j + 1, n);
            r += sql.mid(i, fin - i);
            i = fin;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fin = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment swallows everything to the end of the text.
            i = fin < 0 ? n : fin + 2;
            r += u' ';
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype fin = sql.indexOf(u'\n', i + 2);
            i = fin < 0 ? n : fin;
            r += u' ';
        } else {
            r += c;
            ++i;
        }
    }
    return r;
}

// Returns the message to show, or empty when the text may run. Checks go from cheapest to
// costliest: blank text or text with no "select" anywhere, then the forbidden words, then the
// shape of the comment-free text.
QString RevisaTextoDeConsulta(const QString& sql)
{
    const QString minusculas = sql.toLower();
    if (sql.trimmed().isEmpty() || !minusculas.contains(QStringLiteral("select")))
        return kEscribaComandoValido;
    static const char* const prohibidas[] = {"insert", "select into", "update", "delete", "create"};
    // These are substring tests on the whole lowered text, comments and literals included, so
    // "select 'delete' from t" is refused too.
    for (const char* p : prohibidas)
        if (minusculas.contains(QLatin1String(p)))
            return kComandoNoPermitido;
    // Only a query may run: it must start as one, and it may not move a
    // generator, which no rollback undoes.
    const QString codigo = QuitaComentarios(sql).trimmed();
    // \b keeps a word such as "selected" from counting as a start. Leading comments are already
    // stripped, so "-- x\nselect 1" passes.
    static const QRegularExpression inicio(QStringLiteral("^(select|with)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression generadores(
        QStringLiteral("\\bgen_id\\s*\\(|\\bnext\\s+value\\s+for\\b|\\bwith\\s+lock\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!inicio.match(codigo).hasMatch() || generadores.match(codigo).hasMatch())
        return kComandoNoPermitido;
    return {};
}

// Only a database error sets error. A refusal or an empty result returns a message with no model,
// which callers show as information.
ResultadoDeConsulta EjecutaConsultaPersonalizada(const Conexion& cx, const QString& sql)
{
    ResultadoDeConsulta r;
    r.mensaje = RevisaTextoDeConsulta(sql);
    if (!r.mensaje.isEmpty())
        return r;
    try {
        {
            // The server's own word on what the statement is.
            Transaccion tr(cx, ModoTransaccion::SoloLectura);
            // The block scope ends this transaction before the model is built on the same
            // connection.
            Consulta q(tr, sql, Consulta::SinParametros);
            if (q.tipo() != TipoSentencia::Select) {
                r.mensaje = kComandoNoPermitido;
                return r;
            }
        }
        // The model is filled by leeTodo before rowCount is asked, and a model with no rows is
        // dropped here instead of being returned.
        auto modelo = std::make_unique<ModeloConsulta>(cx, sql);
        modelo->leeTodo();
        if (modelo->rowCount() == 0) {
            r.mensaje = kSinResultados;
            return r;
        }
        r.modelo = std::move(modelo);
    } catch (const ErrorBD& e) {
        r.mensaje = kErrorEnConsulta + e.mensaje();
        r.error = true;
    }
    return r;
}

// Gives one more than the highest stored key; for example, 7 gives 8. An empty table makes Max
// null, which gives 1.
int UltimaClaveDeConsulta(const Conexion& cx)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select Max(ClaveConsulta) AS UltimaClave From Consultas "));
    const auto f = q.primera();
    return (f && !(*f)[0].isNull() ? (*f)[0].toInt() : 0) + 1;
}

// Key 0 returns the default value without a query, and so does a key with no row. TraeConsulta
// reads a returned clave of 0 as not found.
ConsultaGuardada LeeConsulta(const Conexion& cx, int clave)
{
    ConsultaGuardada c;
    if (clave == 0)
        return c;
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select * From Consultas Where ClaveConsulta=:ClaveConsulta "));
    q.param(QStringLiteral("ClaveConsulta"), clave);
    if (const auto f = q.primera()) {
        c.clave = (*f)[QStringLiteral("ClaveConsulta")].toInt();
        c.descripcion = (*f)[QStringLiteral("DescripcionConsulta")].toString();
        c.sql = (*f)[QStringLiteral("SQL")].toString();
    }
    return c;
}

namespace {

// Run before an update or a delete, so a row removed elsewhere gets its own message instead of a
// silent no-op.
bool existeConsulta(const Conexion& cx, int clave)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select Count(*) AS Existe From Consultas Where ClaveConsulta=:ClaveConsulta "));
    q.param(QStringLiteral("ClaveConsulta"), clave);
    const auto f = q.primera();
    return f && (*f)[0].toInt() > 0;
}

// Text-only tool buttons; the tooltip falls back to the button text when no hint is given.
QToolButton* boton(const QString& texto, const QString& nombre, const QString& sugerencia = {})
{
    auto* b = new QToolButton;
    b->setText(texto);
    b->setObjectName(nombre);
    b->setToolTip(sugerencia.isEmpty() ? texto : sugerencia);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------

TfrmConsultasPersonalizadas::TfrmConsultasPersonalizadas(ContextoDeVentana& ctx, QWidget* padre)
    : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmConsultasPersonalizadas"));
    setWindowTitle(QStringLiteral("Consultas Personalizadas"));

    auto* nuevo = new QPushButton(QStringLiteral("Nuevo"));
    nuevo->setObjectName(QStringLiteral("btnNuevo"));
    nuevo->setToolTip(QStringLiteral("Nuevo (Ctrl+U)"));
    nuevo->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    auto* guardar = new QPushButton(QStringLiteral("Guardar"));
    guardar->setObjectName(QStringLiteral("btnGuardar"));
    guardar->setToolTip(QStringLiteral("Guardar (Ctrl+G)"));
    guardar->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    auto* suprimir = new QPushButton(QStringLiteral("Suprimir"));
    suprimir->setObjectName(QStringLiteral("btnSuprimir"));
    suprimir->setToolTip(QStringLiteral("Suprimir (Ctrl+Supr)"));
    suprimir->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    // Kept in selecciona_ so the query selection list can anchor itself to the button.
    selecciona_ = boton(QStringLiteral("..."), QStringLiteral("sbSeleccionaConsultas"),
                        QStringLiteral("Seleccionar Consultas"));
    descripcion_ = new QLineEdit;
    descripcion_->setObjectName(QStringLiteral("edDescripcionConsulta"));
    descripcion_->setMaxLength(100);
    auto* ejecutar = new QPushButton(QStringLiteral("Ejecutar"));
    ejecutar->setObjectName(QStringLiteral("bbEjecutar"));

    auto* barra = new QHBoxLayout;
    barra->addWidget(nuevo);
    barra->addWidget(guardar);
    barra->addWidget(suprimir);
    barra->addWidget(selecciona_);
    barra->addWidget(new QLabel(QStringLiteral("Descripción")));
    barra->addWidget(descripcion_, 1);
    barra->addWidget(ejecutar);

    editor_ = new QPlainTextEdit;
    editor_->setObjectName(QStringLiteral("mmSQL"));
    QFont fuente(QStringLiteral("Courier New"), 10);
    fuente.setBold(true);
    fuente.setStyleHint(QFont::Monospace);
    editor_->setFont(fuente);
    // The highlighter works on the editor's document. Its command, string and comment colours are
    // changed from the editor's context menu.
    resaltador_ = new ResaltadorSql(editor_->document());
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this, &TfrmConsultasPersonalizadas::menuDelEditor);

    arbol_ = new QTreeWidget;
    arbol_->setObjectName(QStringLiteral("tvEstructura"));
    arbol_->setHeaderHidden(true);
    // Double click inserts only child items, the fields, so double-clicking a table just expands
    // or collapses it. The >> button inserts either kind.
    connect(arbol_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* nodo) {
        if (nodo && nodo->parent())
            InsertaNodo(nodo);
    });
    connect(arbol_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) {
        n->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(arbol_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) {
        n->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    auto* inserta = boton(QStringLiteral(">>"), QStringLiteral("btnSeleccionaTablasYCampos"),
                          QStringLiteral("Selecciona Tablas y Campos"));
    connect(inserta, &QToolButton::clicked, this, [this] { InsertaNodo(arbol_->currentItem()); });

    auto* arriba = new QWidget;
    auto* capaArriba = new QHBoxLayout(arriba);
    capaArriba->setContentsMargins(0, 0, 0, 0);
    capaArriba->addWidget(editor_, 3);
    capaArriba->addWidget(inserta);
    capaArriba->addWidget(arbol_, 1);

    // The tools over the result, enabled only while there is one.
    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("pnlHerramientas"));
    auto* capaPanel = new QVBoxLayout(panel_);
    capaPanel->setContentsMargins(0, 0, 0, 0);
    auto* ordenar = boton(QStringLiteral("Ordenar"), QStringLiteral("btnOrdenar"));
    auto* filtro = boton(QStringLiteral("Filtro"), QStringLiteral("sbFiltro"));
    filtro->setCheckable(true);
    auto* excel = boton(QStringLiteral("Excel"), QStringLiteral("btnExportaExcel"));
    auto* varias = boton(QStringLiteral("Opciones Varias"), QStringLiteral("btnOpcionesVarias"));
    // Each menu is parented to its button, so it lives as long as the button.
    auto* menuVarias = new QMenu(varias);
    connect(menuVarias->addAction(QStringLiteral("Exportar a HTML")), &QAction::triggered, this,
            [this] { Exporta(QStringLiteral("HTML")); });
    connect(menuVarias->addAction(QStringLiteral("Exportar a XML")), &QAction::triggered, this,
            [this] { Exporta(QStringLiteral("XML")); });
    connect(menuVarias->addAction(QStringLiteral("Exportar a TXT")), &QAction::triggered, this,
            [this] { Exporta(QStringLiteral("TXT")); });
    varias->setMenu(menuVarias);
    varias->setPopupMode(QToolButton::InstantPopup);
    auto* imprimir = boton(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"));
    auto* menuImprimir = new QMenu(imprimir);
    connect(menuImprimir->addAction(QStringLiteral("Imprimir")), &QAction::triggered, this,
            &TfrmConsultasPersonalizadas::Imprimir);
    connect(menuImprimir->addAction(QStringLiteral("Diseñar")), &QAction::triggered, this,
            &TfrmConsultasPersonalizadas::Disenar);
    connect(menuImprimir->addAction(QStringLiteral("Original")), &QAction::triggered, this,
            &TfrmConsultasPersonalizadas::Original);
    imprimir->setMenu(menuImprimir);
    imprimir->setPopupMode(QToolButton::InstantPopup);
    for (QToolButton* b : {ordenar, filtro, excel, varias, imprimir}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        capaPanel->addWidget(b);
    }
    capaPanel->addStretch(1);
    // Stays disabled until Ejecutar loads a result with rows.
    panel_->setEnabled(false);

    rejilla_ = new TRejillaDeDatos;
    rejilla_->setObjectName(QStringLiteral("dbgConsulta"));
    // The filter tools start hidden and then follow the checked state of the Filtro button.
    rejilla_->muestraHerramientasDeFiltro(false);
    auto* abajo = new QWidget;
    auto* capaAbajo = new QHBoxLayout(abajo);
    capaAbajo->setContentsMargins(0, 0, 0, 0);
    capaAbajo->addWidget(panel_);
    capaAbajo->addWidget(rejilla_, 1);

    auto* divisor = new QSplitter(Qt::Vertical);
    divisor->addWidget(arriba);
    divisor->addWidget(abajo);
    divisor->setStretchFactor(1, 1);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(barra);
    capa->addWidget(divisor, 1);

    connect(nuevo, &QPushButton::clicked, this, &TfrmConsultasPersonalizadas::Nuevo);
    connect(guardar, &QPushButton::clicked, this, &TfrmConsultasPersonalizadas::Guardar);
    connect(suprimir, &QPushButton::clicked, this, &TfrmConsultasPersonalizadas::Suprimir);
    connect(selecciona_, &QToolButton::clicked, this, &TfrmConsultasPersonalizadas::SeleccionaConsultas);
    connect(ejecutar, &QPushButton::clicked, this, &TfrmConsultasPersonalizadas::Ejecutar);
    // Ordenar is wired to Ejecutar itself, so it runs whatever text is in the editor again.
    connect(ordenar, &QToolButton::clicked, this, &TfrmConsultasPersonalizadas::Ejecutar);
    connect(filtro, &QToolButton::toggled, rejilla_, &TRejillaDeDatos::muestraHerramientasDeFiltro);
    connect(excel, &QToolButton::clicked, this, [this] { Exporta(QStringLiteral("Excel")); });

    resize(900, 600);
    // The tree is filled first; limpia then resets the key, the description and the editor.
    TraeEstructura();
    limpia();
}

TfrmConsultasPersonalizadas::~TfrmConsultasPersonalizadas()
{
    // Detaches the model before resultado_ is destroyed, since members go before the QWidget base
    // deletes child widgets such as the grid.
    rejilla_->setModelo(nullptr, {});
}

void TfrmConsultasPersonalizadas::limpia()
{
    // Leaves agregando_ as it was; Nuevo and Suprimir set it themselves.
    numero_ = 0;
    descripcion_->clear();
    editor_->clear();
}

void TfrmConsultasPersonalizadas::TraeEstructura()
{
    // The override cursor is restored on both exits below, the error path included.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    arbol_->clear();
    bool vacio = false;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // Table items are indexed by name so each field row finds its parent; fields of a table
        // absent from the first query are skipped.
        std::map<QString, QTreeWidgetItem*> tablas;
        const auto filas = Consulta(tr, QStringLiteral("Select Distinct Tabla From Diccionario Order By 1 ")).filas();
        // vacio becomes true when either query returns no rows, and that is reported only after
        // the cursor is restored.
        vacio = filas.empty();
        for (const Fila& f : filas) {
            auto* n = new QTreeWidgetItem(arbol_, {f[0].toString().trimmed()});
            n->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
            tablas[n->text(0)] = n;
        }
        if (!vacio) {
            const auto campos =
                Consulta(tr, QStringLiteral("Select Distinct Tabla,Campo From Diccionario Order By 1,2 ")).filas();
            vacio = campos.empty();
            for (const Fila& f : campos) {
                const auto it = tablas.find(f[0].toString().trimmed());
                if (it == tablas.end())
                    continue;
                auto* c = new QTreeWidgetItem(it->second, {f[1].toString().trimmed()});
                c->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
            }
        }
    } catch (const ErrorBD& e) {
        QGuiApplication::restoreOverrideCursor();
        Mensaje(TipoMensaje::Error, kErrorEnConsulta + e.mensaje(), {kAceptar}, this);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    if (vacio)
        Mensaje(TipoMensaje::Error, kEstructuraSinDiccionario, {kAceptar}, this);
}

void TfrmConsultasPersonalizadas::InsertaNodo(QTreeWidgetItem* nodo)
{
    if (!nodo)
        return;
    // A top-level item is a table, and it replaces the whole editor text with a select over that
    // table. A field is inserted at the cursor, followed by ", ".
    if (!nodo->parent()) {
        editor_->setPlainText(QStringLiteral("Select * From ") + nodo->text(0) + u' ');
        return;
    }
    // Through the clipboard, which keeps the text for another paste.
    QApplication::clipboard()->setText(nodo->text(0) + QStringLiteral(", "));
    editor_->insertPlainText(nodo->text(0) + QStringLiteral(", "));
}

// Wraps UltimaClaveDeConsulta; on a database error it shows the message and returns 0.
int TfrmConsultasPersonalizadas::UltimaClave()
{
    try {
        return UltimaClaveDeConsulta(ctx_.conexion());
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorEnConsulta + e.mensaje(), {kAceptar}, this);
        return 0;
    }
}

void TfrmConsultasPersonalizadas::TraeConsulta(int clave)
{
    // The form is cleared first, so a failed or missing read leaves an empty form with numero_ at
    // 0.
    limpia();
    if (clave == 0)
        return;
    ConsultaGuardada c;
    try {
        c = LeeConsulta(ctx_.conexion(), clave);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorEnConsulta + e.mensaje(), {kAceptar}, this);
        return;
    }
    if (c.clave == 0) {
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Esta Consulta no ha sido registrada"), {kAceptar}, this);
        return;
    }
    numero_ = c.clave;
    descripcion_->setText(c.descripcion);
    editor_->setPlainText(c.sql);
}

// The key is taken now, when the form is cleared, not when the row is inserted.
void TfrmConsultasPersonalizadas::Nuevo()
{
    limpia();
    agregando_ = true;
    numero_ = UltimaClave();
    descripcion_->setFocus();
}

void TfrmConsultasPersonalizadas::Guardar()
{
    // Editing needs a loaded key. A new query passes this check with the key Nuevo took.
    if (!agregando_ && numero_ == 0) {
        Mensaje(TipoMensaje::Advertencia, QStringLiteral("Seleccione el Registro que desea Modificar"), {kAceptar},
                this);
        return;
    }
    if (descripcion_->text().trimmed().isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, QStringLiteral("Falta la descripción de la consulta"), {kAceptar}, this);
        descripcion_->setFocus();
        return;
    }
    try {
        // Only an edit checks that the row still exists; an insert relies on the key from Nuevo.
        if (!agregando_ && !existeConsulta(ctx_.conexion(), numero_)) {
            Mensaje(TipoMensaje::Advertencia, QStringLiteral("La consulta ha sido suprimida por otro medio"),
                    {kAceptar}, this);
            return;
        }
        // The log entry names the key and is written before the insert or update runs.
        ctx_.RegistraBitacora((agregando_ ? QStringLiteral("Consultas Personalizada. Añadió: ")
                                          : QStringLiteral("Consultas Personalizada. Modificó: "))
                              + QString::number(numero_));
        Transaccion tr(ctx_.conexion());
        // Both statements use the same five parameter names, so one chain binds either one. Fecha
        // is the client's current date.
        Consulta q(tr, agregando_ ? QStringLiteral("Insert Into Consultas (ClaveConsulta, DescripcionConsulta, "
                                                   "UserName, SQL, Fecha) Values (:ClaveConsulta, "
                                                   ":DescripcionConsulta, :UserName, :SQL, :Fecha)")
                                  : QStringLiteral("Update Consultas Set DescripcionConsulta=:DescripcionConsulta, "
                                                   "UserName=:UserName, SQL=:SQL, Fecha=:Fecha "
                                                   "Where ClaveConsulta=:ClaveConsulta "));
        q.param(QStringLiteral("ClaveConsulta"), numero_)
            .param(QStringLiteral("DescripcionConsulta"), descripcion_->text())
            .param(QStringLiteral("UserName"), ctx_.sesion().UsuarioActual)
            .param(QStringLiteral("SQL"), editor_->toPlainText())
            .param(QStringLiteral("Fecha"), QDate::currentDate())
            .ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorEnConsulta + e.mensaje(), {kAceptar}, this);
        return;
    }
    Mensaje(TipoMensaje::Informacion,
            agregando_ ? QStringLiteral("El registro ha sido Añadido") : QStringLiteral("El registro ha sido Modificado"),
            {kAceptar}, this);
    // From here on, another save updates the same key instead of inserting again.
    agregando_ = false;
}

void TfrmConsultasPersonalizadas::Suprimir()
{
    if (numero_ == 0) {
        Mensaje(TipoMensaje::Advertencia, QStringLiteral("Seleccione el Registro que desea Suprimir"), {kAceptar},
                this);
        return;
    }
    try {
        if (!existeConsulta(ctx_.conexion(), numero_)) {
            Mensaje(TipoMensaje::Advertencia, QStringLiteral("La consulta ha sido suprimida por otro medio"),
                    {kAceptar}, this);
            return;
        }
        // The question comes after the existence check, so a row that is already gone never
        // prompts.
        if (Mensaje(TipoMensaje::Confirmacion, QStringLiteral("¿Esta seguro de suprimir este registro?"),
                    {QStringLiteral("Si"), QStringLiteral("No")}, this)
            != QStringLiteral("Si"))
            return;
        ctx_.RegistraBitacora(QStringLiteral("Consultas Personalizada. Suprimió: ") + QString::number(numero_));
        Transaccion tr(ctx_.conexion());
        Consulta(tr, QStringLiteral("Delete From Consultas Where ClaveConsulta=:ClaveConsulta "))
            .param(QStringLiteral("ClaveConsulta"), numero_)
            .ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorEnConsulta + e.mensaje(), {kAceptar}, this);
        return;
    }
    Mensaje(TipoMensaje::Informacion, QStringLiteral("El registro ha sido Suprimido"), {kAceptar}, this);
    // The form is cleared, which returns numero_ to 0.
    limpia();
    agregando_ = false;
}

void TfrmConsultasPersonalizadas::Ejecutar()
{
    ResultadoDeConsulta r = EjecutaConsultaPersonalizada(ctx_.conexion(), editor_->toPlainText());
    // No model means a refusal, no rows, or a database error; only the last is shown as an error.
    if (!r.modelo) {
        Mensaje(r.error ? TipoMensaje::Error : TipoMensaje::Informacion, r.mensaje, {kAceptar}, this);
        return;
    }
    // The grid takes the new model before resultado_ releases the old one, and the pointer from
    // get() stays valid after the move.
    rejilla_->setConsulta(r.modelo.get());
    resultado_ = std::move(r.modelo);
    // Applied after setConsulta, so the dictionary acts on the columns of the new result.
    ctx_.diccionario().AplicaAVista(*rejilla_);
    panel_->setEnabled(true);
}

void TfrmConsultasPersonalizadas::SeleccionaConsultas()
{
    ctx_.Selecciona(
        MiembroDeSeleccion::Consultas, QStringLiteral("ConsultasPersonalizadas"),
        [this](const Fila& f) {
            TraeConsulta(f[QStringLiteral("ClaveConsulta")].toInt());
            if (numero_ != 0)
                agregando_ = false;
        },
        selecciona_);
}

void TfrmConsultasPersonalizadas::Exporta(const QString& tipo)
{
    // Export needs a result; the description becomes the title.
    if (!resultado_)
        return;
    const QString titulo = descripcion_->text();
    // Any type other than HTML, XML or TXT goes to Excel, which is what the Excel button passes.
    if (tipo == QLatin1String("HTML"))
        ExportaHTML(*rejilla_, titulo);
    else if (tipo == QLatin1String("XML"))
        ExportaXML(*rejilla_, titulo);
    else if (tipo == QLatin1String("TXT"))
        ExportaTXT(*rejilla_, titulo);
    else
        ExportaExcel(*rejilla_, titulo);
}

namespace {

// The session's report variables plus DescripcionConsulta, which the Titulo expression from
// PlantillaDeConsulta refers to.
QHash<QString, QString> variablesDeConsulta(const Sesion& s, const QString& descripcion)
{
    QHash<QString, QString> v = UsuarioDeReporte(s);
    v.insert(QStringLiteral("DescripcionConsulta"), descripcion);
    return v;
}

} // namespace

// Starts from the grid's table template and changes only the page header. Titulo shows the query's
// description variable, and Programa is renamed FechaHora and shows the print date and time. With
// no page header band, the template comes back unchanged.
Plantilla PlantillaDeConsulta(const TRejillaDeDatos& vista, const QString& descripcion)
{
    Plantilla p = PlantillaDeTabla(vista, descripcion);
    BandaDeReporte* encabezado = p.banda(TipoBanda::EncabezadoDePagina);
    if (!encabezado)
        return p;
    // The header follows the query's description and says when it was printed.
    for (ObjetoDeReporte& o : encabezado->objetos) {
        if (o.nombre == QLatin1String("Titulo"))
            o.texto = QStringLiteral("[frxUserDataSet.\"DescripcionConsulta\"]");
        else if (o.nombre == QLatin1String("Programa")) {
            o.nombre = QStringLiteral("FechaHora");
            o.texto = QStringLiteral("[Date] [Time]");
        }
    }
    return p;
}

void TfrmConsultasPersonalizadas::Imprimir()
{
    // Printing needs a saved query, whose key names its stored template, and a result to print.
    if (numero_ == 0 || !resultado_)
        return;
    const QString titulo = descripcion_->text();
    // The lambda builds a table template from the grid with the description as its title; Disenar
    // passes PlantillaDeConsulta instead.
    ImpresionConPlantilla impresion(ctx_.conexion(), numero_,
                                    [this, titulo] { return PlantillaDeTabla(*rejilla_, titulo); });
    impresion.Imprimir(DatosDeTabla(*rejilla_, variablesDeConsulta(ctx_.sesion(), titulo)), titulo, this);
}

void TfrmConsultasPersonalizadas::Disenar()
{
    if (numero_ == 0 || !resultado_)
        return;
    const QString titulo = descripcion_->text();
    ImpresionConPlantilla impresion(ctx_.conexion(), numero_,
                                    [this, titulo] { return PlantillaDeConsulta(*rejilla_, titulo); });
    // Every user of this window may design its queries' reports.
    impresion.Disenar(1, DatosDeTabla(*rejilla_, variablesDeConsulta(ctx_.sesion(), titulo)), this);
}

void TfrmConsultasPersonalizadas::Original()
{
    if (numero_ == 0)
        return;
    // Needs only a saved key, not a result; the factory returns an empty Plantilla.
    ImpresionConPlantilla(ctx_.conexion(), numero_, [] { return Plantilla(); }).Original(1);
}

// Replaces the editor text with the file read as UTF-8. If the file cannot be opened, the editor
// keeps its text and false is returned.
bool TfrmConsultasPersonalizadas::abreArchivo(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Mensaje(TipoMensaje::Error, QStringLiteral("No se pudo leer el archivo ") + archivo, {kAceptar}, this);
        return false;
    }
    editor_->setPlainText(QString::fromUtf8(f.readAll()));
    return true;
}

// Writes the editor text as UTF-8, truncating any earlier content. A failed open or write shows a
// message and returns false.
bool TfrmConsultasPersonalizadas::guardaArchivo(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)
        || f.write(editor_->toPlainText().toUtf8()) < 0) {
        Mensaje(TipoMensaje::Error, QStringLiteral("No se pudo escribir el archivo ") + archivo, {kAceptar}, this);
        return false;
    }
    return true;
}

void TfrmConsultasPersonalizadas::menuDelEditor(const QPoint& p)
{
    // The menu lives on the stack while exec runs, so its actions and their connections go away
    // once it closes.
    QMenu menu(this);
    // A shared colour picker. An invalid colour means the dialog was cancelled, and each action
    // then changes nothing.
    auto color = [this](const QColor& actual) { return QColorDialog::getColor(actual, this); };
    connect(menu.addAction(QStringLiteral("Fuente...")), &QAction::triggered, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, editor_->font(), this);
        if (ok)
            editor_->setFont(f);
    });
    connect(menu.addAction(QStringLiteral("Color Fondo...")), &QAction::triggered, this, [this, color] {
        QPalette pal = editor_->palette();
        const QColor c = color(pal.color(QPalette::Base));
        if (c.isValid()) {
            pal.setColor(QPalette::Base, c);
            editor_->setPalette(pal);
        }
    });
    connect(menu.addAction(QStringLiteral("Color Comandos...")), &QAction::triggered, this, [this, color] {
        const QColor c = color(resaltador_->colorDeComandos());
        if (c.isValid())
            resaltador_->fijaColorDeComandos(c);
    });
    connect(menu.addAction(QStringLiteral("Color Cadenas...")), &QAction::triggered, this, [this, color] {
        // The string and comment pickers open on fixed colours, not on the highlighter's current
        // ones.
        const QColor c = color(Qt::darkMagenta);
        if (c.isValid())
            resaltador_->fijaColorDeCadenas(c);
    });
    connect(menu.addAction(QStringLiteral("Color Texto...")), &QAction::triggered, this, [this, color] {
        QPalette pal = editor_->palette();
        const QColor c = color(pal.color(QPalette::Text));
        if (c.isValid()) {
            pal.setColor(QPalette::Text, c);
            editor_->setPalette(pal);
        }
    });
    connect(menu.addAction(QStringLiteral("Color Comentarios...")), &QAction::triggered, this, [this, color] {
        const QColor c = color(Qt::darkGreen);
        if (c.isValid())
            resaltador_->fijaColorDeComentarios(c);
    });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Abrir...")), &QAction::triggered, this, [this] {
        const QString archivo =
            QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), {}, QStringLiteral("SQL (*.sql)"));
        // A cancelled dialog returns an empty name, which gets a message instead of a read.
        if (archivo.isEmpty())
            Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un archivo válido"), {kAceptar}, this);
        else
            abreArchivo(archivo);
    });
    connect(menu.addAction(QStringLiteral("Guardar como...")), &QAction::triggered, this, [this] {
        const auto archivo =
            PideArchivoParaGuardar(this, {QStringLiteral("sql"), QStringLiteral("Consulta.sql"), QStringLiteral("SQL (*.sql)")});
        // An empty result from PideArchivoParaGuardar gets the same message instead of a write.
        if (!archivo)
            Mensaje(TipoMensaje::Informacion, QStringLiteral("Seleccione un archivo válido"), {kAceptar}, this);
        else
            guardaArchivo(*archivo);
    });
    menu.exec(editor_->mapToGlobal(p));
}
