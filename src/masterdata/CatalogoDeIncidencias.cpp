/*
 * Builds the incidents catalogue: a MiembroDeCatalogo for the CatalogoIncidencias table, and a
 * TfrmCatalogo subclass that adds tabs of flags, limits, allowed weekdays and five SQL rule
 * editors. hazIncidencias builds the member once, and miembroCatalogoDeIncidencias hands it out;
 * its look-up copies the description and every campo column from the first matching row. The
 * constructor hooks the core: limpia resets the defaults, the checks refuse the short description
 * "FXR" and a record that affects nothing, a save stamps Fecha, and a delete is refused while any
 * attendance or register row uses the key. leeControles moves values from the controls into
 * nucleo().valores and muestra moves them back; TraeIncidencia wraps the core's look-up with its
 * own messages.
 */
#include "masterdata/CatalogoDeIncidencias.h"

#include "db/ErrorBD.h"
#include "ui/Mensaje.h"
#include "ui/ResaltadorSql.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

// The only button of every message this window shows.
const QString kAceptar = QStringLiteral("Aceptar");
using Tipo = TipoDeCampoDeCatalogo;

// These names key both nucleo().valores and the table's columns, because the look-up copies the
// row by column name.
const QString kSancion = QStringLiteral("Sancion");
const QString kAfectarDia = QStringLiteral("AfectarDia");
const QString kEntrarTarde = QStringLiteral("EntrarTarde");
const QString kSalirTemprano = QStringLiteral("SalirTemprano");
const QString kConGoceDeSueldo = QStringLiteral("ConGoceDeSueldo");
const QString kEsFalta = QStringLiteral("EsFalta");
const QString kDescripcion = QStringLiteral("DescripcionIncidencia");
const QString kCorta = QStringLiteral("DescripcionCorta");

// Parallel to kTextosDeMaximos by index: spin box i stores kMaximos[i] and is captioned
// kTextosDeMaximos[i]. The loops over both use the count 5 directly.
const char* const kMaximos[] = {"MaxAnual", "MaxMensual", "MaxQuincenal", "MaxSemanal", "MaxConsecutivos"};
const char* const kTextosDeMaximos[] = {"incidencias al año", "incidencias al mes", "incidencias a la quincena",
                                        "incidencias a la semana", "incidencias consecutivas"};
// Parallel to kDias by index: list item d of dias_ is read into kAplica[d]. leeControles and
// muestra use the count 7 directly.
const char* const kAplica[] = {"AplicaLunes",  "AplicaMartes", "AplicaMiercoles", "AplicaJueves",
                               "AplicaViernes", "AplicaSabado", "AplicaDomingo"};
const char* const kDias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};

// Latin-1 is enough because every name passed here is plain ASCII.
QString columna(const char* c)
{
    return QString::fromLatin1(c);
}

// regla(3) gives "SQLRegla3": the column, and the values key, of the third rule editor.
QString regla(int n)
{
    return QStringLiteral("SQLRegla%1").arg(n);
}

// campos ends up as the short description followed by 23 own-control entries: six flags, five
// limits, seven weekdays and five rules. Only the two descriptions get skeleton edits.
MiembroDeCatalogo hazIncidencias()
{
    MiembroDeCatalogo m;
    m.ventana = QStringLiteral("TfrmCatalogoDeIncidencias");
    m.entidad = QStringLiteral("Incidencia");
    m.tabla = QStringLiteral("CatalogoIncidencias");
    m.columnaClave = QStringLiteral("ClaveIncidencia");
    m.etiquetaClave = QStringLiteral("Clave *");
    m.descripcion = {kDescripcion, QStringLiteral("edDescripcionIncidencia"), QStringLiteral("Descripción *")};
    m.campos = {{kCorta, QStringLiteral("edDescripcionCorta"), QStringLiteral("Descripción Corta")}};
    // Own-control fields carry no control name or label, so the skeleton makes no edit for them.
    // This window's check boxes, spin boxes, list and editors show them.
    const auto propio = [&m](const QString& c, Tipo tipo) {
        // The aggregate fills columna, control, etiqueta and tipo, in that order.
        CampoDeCatalogo campo{c, QString(), QString(), tipo};
        campo.controlPropio = true;
        m.campos.push_back(campo);
    };
    for (const QString& c : {kSancion, kAfectarDia, kEntrarTarde, kSalirTemprano, kConGoceDeSueldo, kEsFalta})
        propio(c, Tipo::Entero);
    for (const char* c : kMaximos)
        propio(columna(c), Tipo::Entero);
    for (const char* c : kAplica)
        propio(columna(c), Tipo::Entero);
    for (int n = 1; n <= 5; ++n)
        propio(regla(n), Tipo::Texto);
    m.seleccion = MiembroDeSeleccion::Incidencias;
    m.modoDeSeleccion = QStringLiteral("ModificarIncidencias");
    m.botonDeSeleccion = QStringLiteral("sbSeleccionaIncidencias");
    m.pistaDeSeleccion = QStringLiteral("Seleccionar incidencias (Ctrl+B)");
    m.faltaDescripcion = QStringLiteral("Falta la descripción de la Incidencia");
    m.claveDuplicada = QStringLiteral(" ya esta asignada a otra Incidencia");
    m.suprimido = kIncidenciaSuprimida;
    m.prefijoBitacora = QStringLiteral("Catálogo de Incidencias. ");
    m.tema = QStringLiteral("Catálogo de Incidencias");
    // Nuevo leaves the focus where it is instead of moving it to the description.
    m.nuevoEnfoca = false;
    // Errors reach TraeIncidencia, which shows them.
    m.trae = [](ContextoDeVentana& ctx, int clave, Registro& r) {
        // Each look-up opens its own read-only transaction.
        Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From CatalogoIncidencias Where ClaveIncidencia=:ClaveIncidencia "));
        q.param(QStringLiteral("ClaveIncidencia"), clave);
        const auto f = q.primera();
        // No matching row: nothing is inserted into r and the core sees "not found".
        if (!f)
            return false;
        // The lambda captures nothing, so it reads the columns through the static accessor. A
        // reference to the local m would not outlive hazIncidencias.
        const MiembroDeCatalogo& mi = miembroCatalogoDeIncidencias();
        // The key column is not copied, because valores holds every column but the key.
        r.insert(mi.descripcion.columna, (*f)[mi.descripcion.columna]);
        for (const CampoDeCatalogo& c : mi.campos)
            r.insert(c.columna, (*f)[c.columna]);
        return true;
    };
    m.siNoExiste = SiNoExiste::VaciaEtiqueta;
    return m;
}

// The box's parent is padre even when capa is a nested layout, so one group box owns every flag.
QCheckBox* casilla(QWidget* padre, QBoxLayout* capa, const char* nombre, const QString& texto)
{
    auto* cb = new QCheckBox(texto, padre);
    cb->setObjectName(QString::fromLatin1(nombre));
    capa->addWidget(cb);
    return cb;
}

// A rule's text as the editor holds it: Windows line breaks read as one.
QString textoDeEditor(const QString& guardado)
{
    // "\r\n" is replaced first so a pair becomes a single "\n". Only then are lone "\r" replaced:
    // "a\r\nb\rc" becomes "a\nb\nc".
    QString t = guardado;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

} // namespace

const MiembroDeCatalogo& miembroCatalogoDeIncidencias()
{
    // Built on first call. The window and its core keep references to this member, so it must live
    // for the whole program, as a function-local static does.
    static const MiembroDeCatalogo m = hazIncidencias();
    return m;
}

QString MensajeClaveDeIncidenciaNoRegistrada(int clave)
{
    return QStringLiteral("La clave de la Incidencia %1 no ha sido registrada").arg(clave);
}

// The base constructor runs first and builds the skeleton. construyePestanas then moves the field
// grid into the first tab, the hooks are set, and Nuevo runs last so limpia finds the controls
// built.
TfrmCatalogoDeIncidencias::TfrmCatalogoDeIncidencias(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmCatalogo(ctx, miembroCatalogoDeIncidencias(), padre)
{
    construyePestanas();

    NucleoDeCatalogo& n = nucleo();
    n.alLimpiar = [this] { limpia(); };
    // Runs before every other check of a save. Trimming and upper-casing means " fxr " is refused
    // the same as "FXR".
    n.revisaAntesDeGuardar = [this] {
        if (nucleo().valores.value(kCorta).toString().trimmed().toUpper() != u"FXR")
            return true;
        Mensaje(TipoMensaje::Informacion, kFxrReservada, {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    };
    // Runs after the description check. It passes if at least one of AfectarDia, EntrarTarde and
    // SalirTemprano is nonzero; with all three 0 it warns and stops the save.
    n.revisaCampos = [this] {
        const Registro& v = nucleo().valores;
        if (v.value(kAfectarDia).toInt() != 0 || v.value(kEntrarTarde).toInt() != 0 || v.value(kSalirTemprano).toInt() != 0)
            return true;
        Mensaje(TipoMensaje::Advertencia, kDebeAfectarEvento, {kAceptar}, ctx_.ventanaPrincipal());
        return false;
    };
    // Runs inside the save's transaction with the written key, so Fecha takes the server's current
    // time together with the member's columns.
    n.escribeDependientes = [](Transaccion& tr, int clave) {
        Consulta(tr, QStringLiteral("Update CatalogoIncidencias Set Fecha=Current_Timestamp "
                                    "Where ClaveIncidencia=:ClaveIncidencia"))
            .param(QStringLiteral("ClaveIncidencia"), clave)
            .ejecuta();
    };
    // Any use in the three places refuses the delete. A database error is shown and also refuses
    // it.
    n.puedeSuprimir = [this](int clave) {
        try {
            Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
            // Either slot of a day, and the register of applied incidents: a
            // discharged employee's future days are gone but his register
            // rows stay, and the day generator writes them back into the
            // slots when he returns.
            for (const char* donde : {"Asistencia Where ClaveIncidencia", "Asistencia Where ClaveIncidencia_2",
                                      "Incidencias Where ClaveIncidencia"}) {
                // %1 takes only the fixed fragments above, e.g. "Asistencia Where
                // ClaveIncidencia_2", while the key stays a bound parameter.
                Consulta q(tr, QStringLiteral("Select Count(*) AS Existe From %1=:ClaveIncidencia ")
                                   .arg(QString::fromLatin1(donde)));
                q.param(QStringLiteral("ClaveIncidencia"), clave);
                // A count query with no row is treated as no use.
                if (auto f = q.primera(); f && (*f)[0].toInt() > 0) {
                    Mensaje(TipoMensaje::Informacion, kIncidenciaEnUso, {kAceptar}, ctx_.ventanaPrincipal());
                    return false;
                }
            }
            return true;
        } catch (const ErrorBD& e) {
            Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
            return false;
        }
    };
    Nuevo();
}

void TfrmCatalogoDeIncidencias::construyePestanas()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcIncidencias"));

    // "Incidencia": the key and descriptions of the skeleton, then the flags.
    auto* incidencia = new QWidget(tabs_);
    incidencia->setObjectName(QStringLiteral("tsIncidencia"));
    auto* capaIncidencia = new QVBoxLayout(incidencia);
    // The grid holds the skeleton's key and description edits. It is moved only if its panel's
    // layout is a box layout; otherwise it stays in place.
    QGridLayout* campos = rejillaDeCampos();
    // Captured before the move, because the grid's parent widget becomes incidencia afterwards.
    QWidget* izquierda = campos->parentWidget();
    if (auto* panel = qobject_cast<QBoxLayout*>(campos->parentWidget()->layout())) {
        panel->removeItem(campos);
        // Detached first, because Qt's addLayout expects a layout without a parent.
        campos->setParent(nullptr);
        capaIncidencia->addLayout(campos);
    }
    auto* banderas = new QGroupBox(incidencia);
    auto* capaBanderas = new QVBoxLayout(banderas);
    cbSancion_ = casilla(banderas, capaBanderas, "cbSancion", QStringLiteral("Es una sanción o castigo"));
    cbAfectarDia_ = casilla(banderas, capaBanderas, "cbAfectarDia", QStringLiteral("Se aplica al Día"));
    auto* permisos = new QVBoxLayout;
    // The indent shows both permits under "Se aplica al Día", which disables them.
    permisos->setContentsMargins(20, 0, 0, 0);
    cbEntrarTarde_ = casilla(banderas, permisos, "cbEntrarTarde",
                             QStringLiteral("Justificante de entrada o permiso para llegar tarde"));
    cbSalirTemprano_ = casilla(banderas, permisos, "cbSalirTemprano",
                               QStringLiteral("Justificante de salida o permiso para salir temprano"));
    capaBanderas->addLayout(permisos);
    cbConGoceDeSueldo_ = casilla(banderas, capaBanderas, "cbConGoceDeSueldo", QStringLiteral("Con goce de Sueldo"));
    cbEsFalta_ = casilla(banderas, capaBanderas, "cbEsFalta", QStringLiteral("Es Falta"));
    capaIncidencia->addWidget(banderas);
    capaIncidencia->addStretch();
    tabs_->addTab(incidencia, QStringLiteral("Incidencia"));

    // clicked fires only on user action, so the setChecked calls of muestra and ponAfectarDia
    // never start these cascades.
    connect(cbAfectarDia_, &QCheckBox::clicked, this, &TfrmCatalogoDeIncidencias::cbAfectarDiaClick);
    connect(cbSancion_, &QCheckBox::clicked, this, &TfrmCatalogoDeIncidencias::cbSancionClick);
    connect(cbEsFalta_, &QCheckBox::clicked, this, &TfrmCatalogoDeIncidencias::cbEsFaltaClick);

    // "Reglas Generales": the limits and the allowed weekdays.
    auto* generales = new QWidget(tabs_);
    generales->setObjectName(QStringLiteral("tsReglasGenerales"));
    auto* capaGenerales = new QHBoxLayout(generales);
    auto* limites = new QGroupBox(generales);
    auto* rejilla = new QGridLayout(limites);
    // Row i pairs the caption "Máximo", the spin box for kMaximos[i] and its unit text.
    for (int i = 0; i < 5; ++i) {
        rejilla->addWidget(new QLabel(QStringLiteral("Máximo"), limites), i, 0);
        auto* se = new QSpinBox(limites);
        se->setObjectName(QStringLiteral("se") + columna(kMaximos[i]));
        se->setRange(0, kMaximoDeLimite);
        se->setMinimumWidth(70);
        rejilla->addWidget(se, i, 1);
        rejilla->addWidget(new QLabel(QString::fromUtf8(kTextosDeMaximos[i]), limites), i, 2);
        maximos_[static_cast<size_t>(i)] = se;
    }
    rejilla->setRowStretch(5, 1);
    capaGenerales->addWidget(limites);
    auto* permitidos = new QGroupBox(QStringLiteral("Días permitidos"), generales);
    auto* capaDias = new QVBoxLayout(permitidos);
    dias_ = new QListWidget(permitidos);
    dias_->setObjectName(QStringLiteral("cbDiasPermitidos"));
    // Every weekday starts checked, so a new incident is allowed on all of them.
    for (const char* d : kDias) {
        auto* item = new QListWidgetItem(QString::fromLatin1(d), dias_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    dias_->setMaximumWidth(160);
    // Fits all seven rows plus the frame on both sides and 4 pixels of slack, so the list never
    // scrolls.
    dias_->setFixedHeight(dias_->sizeHintForRow(0) * 7 + 2 * dias_->frameWidth() + 4);
    capaDias->addWidget(dias_);
    capaDias->addStretch();
    capaGenerales->addWidget(permitidos);
    capaGenerales->addStretch();
    tabs_->addTab(generales, QStringLiteral("Reglas Generales"));

    // "Regla 1" to "Regla 5": one SQL editor each.
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int n = 1; n <= 5; ++n) {
        auto* pagina = new QWidget(tabs_);
        pagina->setObjectName(QStringLiteral("tsRegla%1").arg(n));
        auto* capa = new QVBoxLayout(pagina);
        auto* ed = new QPlainTextEdit(pagina);
        ed->setObjectName(QStringLiteral("edSQLRegla%1").arg(n));
        ed->setFont(fija);
        ed->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Tab inserts a tab into the SQL instead of leaving the editor.
        ed->setTabChangesFocus(false);
        new ResaltadorSql(ed->document());
        capa->addWidget(ed);
        tabs_->addTab(pagina, QStringLiteral("Regla %1").arg(n));
        reglas_[static_cast<size_t>(n - 1)] = ed;
    }
    // The tabs go first in the lower panel and take its spare height through stretch 1.
    panelInferior()->insertWidget(0, tabs_, 1);
    // Every tab's caption in sight, without the scroll arrows.
    if (izquierda)
        izquierda->setMinimumWidth(std::max(izquierda->minimumWidth(), tabs_->tabBar()->sizeHint().width() + 24));
}

QLineEdit* TfrmCatalogoDeIncidencias::edDescripcionIncidencia() const
{
    return edCampo(kDescripcion);
}

QLineEdit* TfrmCatalogoDeIncidencias::edDescripcionCorta() const
{
    return edCampo(kCorta);
}

// Checking clears and disables both permits. Unchecking only re-enables them and leaves them
// unchecked.
void TfrmCatalogoDeIncidencias::ponAfectarDia(bool marcado)
{
    cbAfectarDia_->setChecked(marcado);
    if (marcado) {
        cbEntrarTarde_->setChecked(false);
        cbSalirTemprano_->setChecked(false);
    }
    cbEntrarTarde_->setEnabled(!marcado);
    cbSalirTemprano_->setEnabled(!marcado);
}

void TfrmCatalogoDeIncidencias::cbAfectarDiaClick()
{
    ponAfectarDia(cbAfectarDia_->isChecked());
}

// A sanction implies a whole-day incident without pay. Unchecking the sanction changes nothing
// else.
void TfrmCatalogoDeIncidencias::cbSancionClick()
{
    if (!cbSancion_->isChecked())
        return;
    ponAfectarDia(true);
    cbConGoceDeSueldo_->setChecked(false);
}

// Runs on every click, checking or unchecking: it always forces a whole day, clears pay and clears
// the sanction.
void TfrmCatalogoDeIncidencias::cbEsFaltaClick()
{
    ponAfectarDia(true);
    cbConGoceDeSueldo_->setChecked(false);
    cbSancion_->setChecked(false);
}

// Sanción, EsFalta, the limits and the rules are taken from the controls as they stand, so Nuevo
// carries them over. The day, pay and permit flags and all seven weekdays are reset.
void TfrmCatalogoDeIncidencias::limpia()
{
    Registro& v = nucleo().valores;
    // Before the controls exist (the skeleton's first Nuevo) only defaults.
    if (tabs_) {
        v[kSancion] = cbSancion_->isChecked() ? 1 : 0;
        v[kEsFalta] = cbEsFalta_->isChecked() ? 1 : 0;
        for (int i = 0; i < 5; ++i)
            v[columna(kMaximos[i])] = maximos_[static_cast<size_t>(i)]->value();
        for (int n = 1; n <= 5; ++n)
            v[regla(n)] = reglas_[static_cast<size_t>(n - 1)]->toPlainText();
    }
    v[kAfectarDia] = 1;
    v[kConGoceDeSueldo] = 0;
    v[kEntrarTarde] = 0;
    v[kSalirTemprano] = 0;
    for (const char* d : kAplica)
        v[columna(d)] = 1;
}

void TfrmCatalogoDeIncidencias::leeControles()
{
    // The base reads the skeleton's edits first, then this window's own controls overwrite their
    // columns.
    TfrmCatalogo::leeControles();
    Registro& v = nucleo().valores;
    const bool afectar = cbAfectarDia_->isChecked();
    v[kSancion] = cbSancion_->isChecked() ? 1 : 0;
    v[kAfectarDia] = afectar ? 1 : 0;
    // A whole-day incident carries no permit.
    v[kEntrarTarde] = !afectar && cbEntrarTarde_->isChecked() ? 1 : 0;
    v[kSalirTemprano] = !afectar && cbSalirTemprano_->isChecked() ? 1 : 0;
    v[kConGoceDeSueldo] = cbConGoceDeSueldo_->isChecked() ? 1 : 0;
    v[kEsFalta] = cbEsFalta_->isChecked() ? 1 : 0;
    for (int i = 0; i < 5; ++i)
        v[columna(kMaximos[i])] = maximos_[static_cast<size_t>(i)]->value();
    for (int d = 0; d < 7; ++d)
        v[columna(kAplica[d])] = dias_->item(d)->checkState() == Qt::Checked ? 1 : 0;
    for (int n = 1; n <= 5; ++n)
        v[regla(n)] = reglas_[static_cast<size_t>(n - 1)]->toPlainText();
}

void TfrmCatalogoDeIncidencias::muestra()
{
    TfrmCatalogo::muestra();
    // Returns before the tabs exist, when only the skeleton's controls can be filled.
    if (!tabs_)
        return;
    const Registro& v = nucleo().valores;
    cbSancion_->setChecked(v.value(kSancion).toInt() != 0);
    cbEntrarTarde_->setChecked(v.value(kEntrarTarde).toInt() != 0);
    cbSalirTemprano_->setChecked(v.value(kSalirTemprano).toInt() != 0);
    cbConGoceDeSueldo_->setChecked(v.value(kConGoceDeSueldo).toInt() != 0);
    cbEsFalta_->setChecked(v.value(kEsFalta).toInt() != 0);
    // Enables the permits the way ponAfectarDia does, but without clearing stored permit values.
    const bool afectar = v.value(kAfectarDia).toInt() != 0;
    cbAfectarDia_->setChecked(afectar);
    cbEntrarTarde_->setEnabled(!afectar);
    cbSalirTemprano_->setEnabled(!afectar);
    for (int i = 0; i < 5; ++i)
        maximos_[static_cast<size_t>(i)]->setValue(v.value(columna(kMaximos[i])).toInt());
    for (int d = 0; d < 7; ++d) {
        const Valor a = v.value(columna(kAplica[d]));
        // A null weekday value is shown checked, so a record without it allows that day.
        dias_->item(d)->setCheckState(a.isNull() || a.toInt() != 0 ? Qt::Checked : Qt::Unchecked);
    }
    for (int n = 1; n <= 5; ++n) {
        QPlainTextEdit* ed = reglas_[static_cast<size_t>(n - 1)];
        const QString texto = textoDeEditor(v.value(regla(n)).toString());
        // The text is set only when it differs, because setPlainText resets the editor's undo
        // history and cursor.
        if (ed->toPlainText() != texto)
            ed->setPlainText(texto);
    }
}

void TfrmCatalogoDeIncidencias::TraeIncidencia(int clave)
{
    // Reads the controls first, so antes is what the screen shows, unsaved edits included.
    leeControles();
    const Registro antes = nucleo().valores;
    bool hallado = false;
    try {
        hallado = nucleo().Trae(clave);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, ctx_.ventanaPrincipal());
        // A failed look-up restores the snapshot, undoing any partial change Trae made to the
        // fields.
        nucleo().valores = antes;
        muestra();
        return;
    }
    if (hallado) {
        muestra();
        return;
    }
    Mensaje(TipoMensaje::Informacion, MensajeClaveDeIncidenciaNoRegistrada(clave), {kAceptar}, ctx_.ventanaPrincipal());
    // The limits, rules and the other flags stay as they were.
    Registro& v = nucleo().valores;
    // Starts from the snapshot, then clears both descriptions and resets the day, pay and permit
    // flags to their Nuevo defaults.
    v = antes;
    v[kDescripcion] = QString();
    v[kCorta] = QString();
    v[kAfectarDia] = 1;
    v[kConGoceDeSueldo] = 0;
    v[kEntrarTarde] = 0;
    v[kSalirTemprano] = 0;
    // An empty key label marks that nothing is loaded.
    nucleo().claveCargada.clear();
    muestra();
    Mensaje(TipoMensaje::Informacion, kEstaClaveNoRegistrada, {kAceptar}, ctx_.ventanaPrincipal());
}

void TfrmCatalogoDeIncidencias::Entrega(const Fila& fila)
{
    // A pick goes through TraeIncidencia, so it gets the same messages and restores as a typed
    // key.
    TraeIncidencia(fila[QStringLiteral("ClaveIncidencia")].toInt());
}
