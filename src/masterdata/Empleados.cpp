/*
 * Implements the employee master window: a photo frame with its own fit menu, and a tabbed form
 * that loads, edits, saves and deletes one Empleados row together with its catalogue look-ups.
 * Loading runs TraeEmpleado, then Nuevo, then llena, then the Trae* look-ups, and the caller then
 * applies AplicaTipoHorario to set the visible layout. Saving reads the key labels filled by those
 * look-ups rather than the typed keys, rewrites future Asistencia rows, writes the row, generates
 * days for active employees and updates the terminals. The shared state is agregando_ (insert or
 * update), fotoBorrada_ and bytesFoto_ (which photo to store and send), and the hidden flags
 * cbHorarioAbierto_ and cbControlDeAsistencia_, which the radio group rgTipoHorario_ mirrors.
 */
#include "masterdata/Empleados.h"

#include "db/ErrorBD.h"
#include "masterdata/Catalogo.h"
#include "masterdata/HojaDeEmpleado.h"
#include "masterdata/ModeloDeCalendario.h"
#include "masterdata/RejillaDeCalendario.h"
#include "masterdata/Seleccion.h"
#include "reports/Disenador.h"
#include "reports/ImpresionConPlantilla.h"
#include "reports/Reportes.h"
#include "reports/VentanaDeReporte.h"
#include "reports/VistaPrevia.h"
#include "ui/DialogoArchivo.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");
const QString kSi = QStringLiteral("Si");
const QString kNo = QStringLiteral("No");
// Two entries for the open dialog, and both accept JPEG files only.
const QString kFiltroJpeg = QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)");
// Delphi's day zero: a time of day is stored on it.
const QDate kDiaCero(1899, 12, 30);

// A maximum width is set only when ancho is positive, so 0 leaves the width to the layout.
QLineEdit* edit(QWidget* padre, const QString& nombre, int ancho = 0)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    if (ancho > 0)
        e->setMaximumWidth(ancho);
    return e;
}

// Key edits take integers from 0 to INT_MAX. An empty edit reads as 0 through toInt(), which the
// look-ups treat as no key.
QLineEdit* editDeClave(QWidget* padre, const QString& nombre)
{
    QLineEdit* e = edit(padre, nombre, 90);
    e->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), e));
    return e;
}

// A framed label that shows a key once a look-up has confirmed it. The save reads catalogue keys
// from these labels, not from the edits.
QLabel* etiquetaDeClave(QWidget* padre, const QString& nombre, int ancho = 60)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(ancho);
    return l;
}

QCheckBox* casilla(QWidget* padre, const QString& nombre, const QString& texto, bool marcada = false)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    c->setChecked(marcada);
    return c;
}

QSpinBox* giro(QWidget* padre, const QString& nombre, int minimo, int maximo, int valor)
{
    auto* s = new QSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(minimo, maximo);
    s->setValue(valor);
    return s;
}

QComboBox* lista(QWidget* padre, const QString& nombre, const QStringList& elementos)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->addItems(elementos);
    return c;
}

QDateEdit* fecha(QWidget* padre, const QString& nombre)
{
    // Starts at the workstation's date. Nuevo then sets the hire date to the server's date.
    auto* d = new QDateEdit(QDate::currentDate(), padre);
    d->setObjectName(nombre);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Dates before 1900 cannot be entered in any date field built here.
    d->setMinimumDate(QDate(1900, 1, 1));
    return d;
}

// Empty or non-numeric label text gives 0, and that 0 is what columnasDelEmpleado stores for an
// unresolved catalogue.
int entero(const QLabel* l)
{
    return l->text().trimmed().toInt();
}

// True only for a parseable, non-zero key. An empty label and the text "0" both count as no key.
bool claveEnEtiqueta(const QLabel* l)
{
    bool ok = false;
    const int k = l->text().trimmed().toInt(&ok);
    return ok && k != 0;
}

// A checkbox as the 0/1 integer that the Empleados flag columns hold.
int b(const QCheckBox* c)
{
    return c->isChecked() ? 1 : 0;
}

// Encodes the image as JPEG at quality 90 into memory, with no file involved.
QByteArray jpegDe(const QImage& imagen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPG", 90);
    return bytes;
}

} // namespace

// --- TMarcoDeFoto -------------------------------------------------------------

TMarcoDeFoto::TMarcoDeFoto(QWidget* padre) : QFrame(padre)
{
    setObjectName(QStringLiteral("imgFotoEmpleado"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(160, 200);
    // Builds one checkable fit option. Toggling any of them recomputes the frame size and
    // repaints, so the four menu states are the only fit settings.
    const auto opcion = [this](const QString& texto, const char* nombre, bool marcada) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setCheckable(true);
        a->setChecked(marcada);
        connect(a, &QAction::toggled, this, [this] {
            ajusta();
            update();
        });
        return a;
    };
    mnuEstirar = opcion(QStringLiteral("Estirar"), "mnuEstirar", false);
    mnuCentrar = opcion(QStringLiteral("Centrar"), "mnuCentrar", true);
    mnuProporcional = opcion(QStringLiteral("Proporcional"), "mnuProporcional", true);
    mnuTamanoAutomatico = opcion(QStringLiteral("Tamaño automático"), "mnuTamanoAutomatico", true);
    // Copy is also added to the frame itself. With the widget-with-children context, Ctrl+C works
    // while the frame has focus, not only from the context menu.
    mnuCopiar = new QAction(QStringLiteral("Copiar"), this);
    mnuCopiar->setObjectName(QStringLiteral("mnuCopiar"));
    mnuCopiar->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuCopiar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(mnuCopiar);
    mnuAbrir = new QAction(QStringLiteral("Abrir"), this);
    mnuAbrir->setObjectName(QStringLiteral("mnuAbrir"));
    mnuGuardarComo = new QAction(QStringLiteral("Guardar como..."), this);
    mnuGuardarComo->setObjectName(QStringLiteral("mnuGuardarComo"));
    mnuBorrarFoto = new QAction(QStringLiteral("Borrar Foto"), this);
    mnuBorrarFoto->setObjectName(QStringLiteral("mnuBorrarFoto"));
    // Click focus lets a click on the picture give the frame focus, which the Ctrl+C shortcut
    // needs.
    setFocusPolicy(Qt::ClickFocus);
}

// Stores the image, then resizes before repainting, so the paint uses the size that matches the
// new picture.
void TMarcoDeFoto::ponImagen(const QImage& imagen)
{
    imagen_ = imagen;
    ajusta();
    update();
}

void TMarcoDeFoto::ajusta()
{
    // "Tamaño automático" makes the frame the picture's size, within reason.
    if (mnuTamanoAutomatico->isChecked() && !mnuEstirar->isChecked() && !imagen_.isNull()) {
        // The picture size is clamped to 60..480 per side, plus the frame border on both sides.
        // For example, a 640×480 photo with a 1-pixel frame gives 480×480 + 2 = 482×482.
        const QSize s = imagen_.size().boundedTo(QSize(480, 480)).expandedTo(QSize(60, 60));
        setFixedSize(s + QSize(2 * frameWidth(), 2 * frameWidth()));
    } else {
        // In every other case the frame goes back to its default minimum. Any fixed size set above
        // is released by resetting the maximum.
        setMinimumSize(160, 200);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

QRect TMarcoDeFoto::destino() const
{
    // Works inside contentsRect(), so the frame border is never painted over.
    const QRect area = contentsRect();
    if (imagen_.isNull())
        return area;
    // Stretch fills the area. With Proportional it keeps the aspect ratio: a 200×100 picture in a
    // 160×200 area becomes 160×80, placed top-left or centred.
    if (mnuEstirar->isChecked()) {
        if (!mnuProporcional->isChecked())
            return area;
        QSize s = imagen_.size().scaled(area.size(), Qt::KeepAspectRatio);
        QRect r(area.topLeft(), s);
        if (mnuCentrar->isChecked())
            r.moveCenter(area.center());
        return r;
    }
    // Without Stretch the picture keeps its own size. A larger picture that Proportional does not
    // shrink is cut off by the clip in paintEvent.
    QSize s = imagen_.size();
    // Proportional shrinks a picture larger than the frame, never enlarges.
    if (mnuProporcional->isChecked() && (s.width() > area.width() || s.height() > area.height()))
        s = s.scaled(area.size(), Qt::KeepAspectRatio);
    QRect r(area.topLeft(), s);
    if (mnuCentrar->isChecked())
        r.moveCenter(area.center());
    return r;
}

void TMarcoDeFoto::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (imagen_.isNull())
        return;
    QPainter p(this);
    // The clip keeps an unshrunk large picture off the frame's border.
    p.setClipRect(contentsRect());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino(), imagen_);
}

void TMarcoDeFoto::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu is rebuilt on each right-click from the frame's own actions, so their checked state
    // carries over between menus.
    QMenu menu(this);
    menu.addAction(mnuEstirar);
    menu.addAction(mnuCentrar);
    menu.addAction(mnuProporcional);
    menu.addAction(mnuTamanoAutomatico);
    menu.addSeparator();
    menu.addAction(mnuCopiar);
    menu.addAction(mnuAbrir);
    menu.addAction(mnuGuardarComo);
    menu.addSeparator();
    menu.addAction(mnuBorrarFoto);
    menu.exec(e->globalPos());
}

// --- TfrmEmpleados: building ----------------------------------------------------

QString TfrmEmpleados::carpetaTemporal()
{
    // Tries the per-user application data folder first. If the platform gives none, it uses a temp
    // folder whose name is made per user by hashing the home path.
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/chelvo-") + QString::number(qHash(QDir::homePath()));
    // The path ends in a slash, and callers append a file name to it directly.
    const QString carpeta = base + QStringLiteral("/Empleados/");
    // mkpath also succeeds when the folder already exists. The permissions that follow restrict it
    // to the owner on every call.
    QDir().mkpath(carpeta);
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return carpeta;
}

// Built once on first use and reused. These bytes are shown, sent to the terminals and written by
// Save As whenever bytesFoto_ is empty.
const QByteArray& TfrmEmpleados::fotoEnBlanco()
{
    static const QByteArray jpeg = [] {
        // A grey card with the outline of a person.
        QImage img(180, 220, QImage::Format_RGB32);
        img.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC8, 0xC8, 0xC8));
        p.drawEllipse(QPointF(90, 80), 36, 42);
        p.drawRoundedRect(QRectF(30, 135, 120, 100), 50, 50);
        p.end();
        return jpegDe(img);
    }();
    return jpeg;
}

TfrmEmpleados::TfrmEmpleados(ContextoDeVentana& ctx, QWidget* padre)
    : QWidget(padre), ctx_(ctx), fuente_(creaFuenteDeImagen())
{
    setObjectName(QStringLiteral("TfrmEmpleados"));
    construye();
    // The first tab is chosen before Nuevo runs. Nuevo clears the fields but does not set
    // agregando_; only btnNuevoClick and a load or save do.
    paginas_->setCurrentIndex(0);
    Nuevo();
}

TfrmEmpleados::~TfrmEmpleados() = default;

void TfrmEmpleados::atajo(const QKeySequence& tecla, const std::function<void()>& accion)
{
    auto* s = new QShortcut(tecla, this);
    // Shortcuts fire only while focus is inside this window. Several open employee windows
    // therefore keep their own keys.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, accion);
}

// Creates the four widgets of one catalogue row, with object names built from entidad. For
// example, "Puesto" gives edClavePuesto, sbSeleccionaPuesto, lblClavePuesto and
// lblDescripcionPuesto. The caller lays them out and connects them.
TfrmEmpleados::FilaDeCatalogo TfrmEmpleados::filaDeCatalogo(QWidget* padre, const QString& entidad, const QString& pista)
{
    FilaDeCatalogo f;
    f.clave = editDeClave(padre, QStringLiteral("edClave") + entidad);
    f.boton = new QToolButton(padre);
    f.boton->setObjectName(QStringLiteral("sbSelecciona") + entidad);
    f.boton->setToolTip(pista);
    f.boton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    f.etiqueta = etiquetaDeClave(padre, QStringLiteral("lblClave") + entidad, 50);
    f.descripcion = new QLabel(padre);
    f.descripcion->setObjectName(QStringLiteral("lblDescripcion") + entidad);
    f.descripcion->setMinimumWidth(220);
    return f;
}

void TfrmEmpleados::construye()
{
    auto* capa = new QVBoxLayout(this);

    // Toolbar.
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("pnlHerramientas"));
    // The toolbar's tooltip shows the key hints for the whole window.
    barra->setToolTip(kPistaDeTeclas);
    auto* herramientas = new QHBoxLayout(barra);
    herramientas->setContentsMargins(0, 0, 0, 0);
    struct Boton {
        const char* nombre;
        QString texto;
        QStyle::StandardPixmap icono;
        std::function<void()> accion;
    };
    // Name, caption, icon and action of each plain toolbar button. The click ignores the bool that
    // Guardar and Suprimir return.
    const Boton botones[] = {
        {"btnNuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon, [this] { btnNuevoClick(); }},
        {"btnGuardar", QStringLiteral("Guardar"), QStyle::SP_DialogSaveButton, [this] { Guardar(); }},
        {"btnSuprimir", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon, [this] { Suprimir(); }},
        {"btnAyuda", QStringLiteral("Ayuda"), QStyle::SP_DialogHelpButton, [this] { btnAyudaClick(); }},
    };
    for (const Boton& bt : botones) {
        auto* boton = new QToolButton(barra);
        boton->setObjectName(QString::fromLatin1(bt.nombre));
        boton->setText(bt.texto);
        boton->setToolTip(bt.texto);
        boton->setIcon(style()->standardIcon(bt.icono));
        boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        boton->setAutoRaise(true);
        connect(boton, &QToolButton::clicked, this, bt.accion);
        herramientas->addWidget(boton);
    }
    auto* imprimir = new QToolButton(barra);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    imprimir->setText(QStringLiteral("Imprimir"));
    imprimir->setToolTip(QStringLiteral("Imprimir"));
    imprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    imprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    imprimir->setAutoRaise(true);
    // In MenuButtonPopup mode a click on the button prints at once, and the arrow opens Diseñar
    // and Original.
    imprimir->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(imprimir);
    menu->addAction(QStringLiteral("Imprimir"), this, &TfrmEmpleados::Imprimir)->setObjectName(QStringLiteral("mnuImprimir"));
    mnuDisenar_ = menu->addAction(QStringLiteral("Diseñar"), this, &TfrmEmpleados::Disenar);
    mnuDisenar_->setObjectName(QStringLiteral("mnuDisenarReporte"));
    mnuOriginal_ = menu->addAction(QStringLiteral("Original"), this, &TfrmEmpleados::Original);
    mnuOriginal_->setObjectName(QStringLiteral("mnuReporteOriginal"));
    // Designing and restoring the template are enabled only at user level 1. Disenar and Original
    // check the level again when they run.
    mnuDisenar_->setEnabled(ctx_.sesion().NivelUsuario == 1);
    mnuOriginal_->setEnabled(ctx_.sesion().NivelUsuario == 1);
    imprimir->setMenu(menu);
    connect(imprimir, &QToolButton::clicked, this, &TfrmEmpleados::Imprimir);
    herramientas->addWidget(imprimir);
    herramientas->addStretch();
    capa->addWidget(barra);

    // Header: key, names, search and the RFC / CURP / Ref list.
    auto* cabeza = new QGridLayout;
    cabeza->addWidget(new QLabel(QStringLiteral("Clave *"), this), 0, 0);
    cabeza->addWidget(new QLabel(QStringLiteral("Nombre *"), this), 0, 3);
    cabeza->addWidget(new QLabel(QStringLiteral("Apellido Paterno"), this), 0, 4);
    cabeza->addWidget(new QLabel(QStringLiteral("Apellido Materno"), this), 0, 5);
    edClaveEmpleado_ = editDeClave(this, QStringLiteral("edClaveEmpleado"));
    // Enter in the key edit loads the employee with the typed key.
    connect(edClaveEmpleado_, &QLineEdit::returnPressed, this, &TfrmEmpleados::edClaveEmpleadoKeyDown);
    cabeza->addWidget(edClaveEmpleado_, 1, 0);
    sbSeleccionaEmpleado_ = new QToolButton(this);
    sbSeleccionaEmpleado_->setObjectName(QStringLiteral("sbSeleccionaEmpleado"));
    sbSeleccionaEmpleado_->setToolTip(QStringLiteral("Seleccionar Empleado Ctrl-B"));
    sbSeleccionaEmpleado_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(sbSeleccionaEmpleado_, &QToolButton::clicked, this, &TfrmEmpleados::sbSeleccionaEmpleadoClick);
    cabeza->addWidget(sbSeleccionaEmpleado_, 1, 1);
    lblClaveEmpleado_ = etiquetaDeClave(this, QStringLiteral("lblClaveEmpleado"), 70);
    cabeza->addWidget(lblClaveEmpleado_, 1, 2);
    edNombre_ = edit(this, QStringLiteral("edNombre"));
    edApellidoPaterno_ = edit(this, QStringLiteral("edApellidoPaterno"));
    edApellidoMaterno_ = edit(this, QStringLiteral("edApellidoMaterno"));
    cabeza->addWidget(edNombre_, 1, 3);
    cabeza->addWidget(edApellidoPaterno_, 1, 4);
    cabeza->addWidget(edApellidoMaterno_, 1, 5);
    auto* claves = new QHBoxLayout;
    auto* grupoClaves = new QButtonGroup(this);
    // The exclusive group keeps one of RFC, CURP and Ref pressed. It marks the column that
    // cbClaves_ lists and searches, which modoClaves_ records.
    grupoClaves->setExclusive(true);
    const auto conmutador = [&](const char* nombre, const QString& texto, BuscaEmpleadoPor modo) {
        auto* t = new QToolButton(this);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setText(texto);
        t->setCheckable(true);
        grupoClaves->addButton(t);
        // Each button fills cbClaves_ with its column's values and sets the search mode.
        connect(t, &QToolButton::clicked, this, [this, modo] { SeleccionaClaves(modo); });
        claves->addWidget(t);
        return t;
    };
    sbRFC_ = conmutador("sbRFC", QStringLiteral("RFC"), BuscaEmpleadoPor::RFC);
    sbCURP_ = conmutador("sbCURP", QStringLiteral("CURP"), BuscaEmpleadoPor::CURP);
    sbReferencia_ = conmutador("sbReferencia", QStringLiteral("Ref"), BuscaEmpleadoPor::Referencia);
    cbClaves_ = new QComboBox(this);
    cbClaves_->setObjectName(QStringLiteral("cbClaves"));
    cbClaves_->setEditable(true);
    cbClaves_->setMinimumWidth(180);
    // NoInsert keeps typed text out of the list, so the list holds only values read from the
    // table.
    cbClaves_->setInsertPolicy(QComboBox::NoInsert);
    connect(cbClaves_, &QComboBox::activated, this, [this] { cbClavesElige(); });
    // Enter on a text of the list activates it; any other text is looked up too.
    connect(cbClaves_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Texts already in the list are handled through activated. Only unlisted text is looked up
        // here, so one Enter does not load the employee twice.
        if (cbClaves_->findText(cbClaves_->currentText()) < 0)
            cbClavesElige();
    });
    claves->addWidget(cbClaves_, 1);
    cabeza->addLayout(claves, 1, 6);
    cabeza->setColumnStretch(3, 2);
    cabeza->setColumnStretch(4, 2);
    cabeza->setColumnStretch(5, 2);
    cabeza->setColumnStretch(6, 2);
    capa->addLayout(cabeza);

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("pcEmpleados"));
    // This order fixes the tab indices used by tabPorTecla and muestraPagina: 0 is Generales and 7
    // is Opciones.
    const std::pair<QWidget*, QString> pestanas[] = {
        {construyeGenerales(), QStringLiteral("Generales")},   {construyeFoto(), QStringLiteral("Foto")},
        {construyeAsistencia(), QStringLiteral("Asistencia")}, {construyeVacaciones(), QStringLiteral("Vacaciones")},
        {construyeDireccion(), QStringLiteral("Dirección")},   {construyeTelefonos(), QStringLiteral("Teléfonos")},
        {construyeConfiguracion(), QStringLiteral("Configuración")}, {construyeOpciones(), QStringLiteral("Opciones")},
    };
    for (const auto& [pagina, titulo] : pestanas)
        paginas_->addTab(pagina, titulo);
    capa->addWidget(paginas_, 1);

    // Keys: Ctrl+1 … Ctrl+8 bring a tab (Ctrl+3 was the fingerprint tab).
    const int tabPorTecla[] = {0, 1, -1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 8; ++i) {
        const int pagina = tabPorTecla[i];
        // Key_1 + i gives Ctrl+1 to Ctrl+8. The −1 entry leaves Ctrl+3 with no action, so Ctrl+4
        // brings tab 2 (Asistencia) and Ctrl+8 brings tab 6 (Configuración).
        atajo(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)), [this, pagina] {
            if (pagina >= 0)
                muestraPagina(pagina);
        });
    }
    atajo(QKeySequence(QStringLiteral("Ctrl+B")), [this] { sbSeleccionaEmpleado_->click(); });
    atajo(QKeySequence(Qt::Key_F1), [this] { ctx_.Ayuda(QStringLiteral("empleados")); });
}

void TfrmEmpleados::muestraPagina(int indice)
{
    // A hidden tab is made visible again before it is selected.
    paginas_->setTabVisible(indice, true);
    paginas_->setCurrentIndex(indice);
}

QWidget* TfrmEmpleados::construyeGenerales()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsGenerales"));
    auto* capa = new QGridLayout(p);
    int r = 0;
    // Puts a caption at column col and its widget at col+1, so each grid row can hold two
    // caption/field pairs.
    const auto par = [&](int fila, int col, const QString& texto, QWidget* w) {
        capa->addWidget(new QLabel(texto, p), fila, col);
        capa->addWidget(w, fila, col + 1);
    };
    edReferencia_ = edit(p, QStringLiteral("edReferencia"));
    edRFC_ = edit(p, QStringLiteral("edRFC"));
    edCURP_ = edit(p, QStringLiteral("edCURP"));
    edSeguroSocial_ = edit(p, QStringLiteral("edSeguroSocial"));
    par(r, 0, QStringLiteral("Referencia"), edReferencia_);
    // r advances only on the second pair of a row, so both pairs share one grid row.
    par(r++, 2, QStringLiteral("Seguro Social"), edSeguroSocial_);
    par(r, 0, QStringLiteral("RFC"), edRFC_);
    par(r++, 2, QStringLiteral("CURP"), edCURP_);

    dtFechaDeContratacion_ = fecha(p, QStringLiteral("dtFechaDeContratacion"));
    dtFechaDeNacimiento_ = fecha(p, QStringLiteral("dtFechaDeNacimiento"));
    lblAntiguedad_ = new QLabel(p);
    lblAntiguedad_->setObjectName(QStringLiteral("lblAntiguedad"));
    lblEdad_ = new QLabel(p);
    lblEdad_->setObjectName(QStringLiteral("lblEdad"));
    par(r, 0, QStringLiteral("Fecha de Contratación"), dtFechaDeContratacion_);
    capa->addWidget(new QLabel(QStringLiteral("Antigüedad:"), p), r, 2);
    capa->addWidget(lblAntiguedad_, r++, 3);
    par(r, 0, QStringLiteral("Fecha de Nacimiento"), dtFechaDeNacimiento_);
    capa->addWidget(new QLabel(QStringLiteral("Edad:"), p), r, 2);
    capa->addWidget(lblEdad_, r++, 3);
    // dateChanged refreshes the labels while typing. editingFinished treats the date as complete,
    // and only then, or when focus is elsewhere, does antiguedad or edad reset a future date to
    // today.
    connect(dtFechaDeContratacion_, &QDateEdit::dateChanged, this, &TfrmEmpleados::ActualizaAntiguedad);
    connect(dtFechaDeNacimiento_, &QDateEdit::dateChanged, this, &TfrmEmpleados::ActualizaEdad);
    connect(dtFechaDeContratacion_, &QDateEdit::editingFinished, this, [this] { antiguedad(true); });
    connect(dtFechaDeNacimiento_, &QDateEdit::editingFinished, this, [this] { edad(true); });

    cbSexo_ = lista(p, QStringLiteral("cbSexo"), {QStringLiteral("Femenino"), QStringLiteral("Masculino")});
    edSalario_ = edit(p, QStringLiteral("edSalario"), 160);
    edSalario_->setAlignment(Qt::AlignRight);
    // On leaving the field the salary is parsed and rewritten in currency form. The save later
    // parses this same formatted text.
    connect(edSalario_, &QLineEdit::editingFinished, this,
            [this] { edSalario_->setText(TfrmCatalogo::textoMoneda(TfrmCatalogo::leeMoneda(edSalario_->text()))); });
    par(r, 0, QStringLiteral("Sexo"), cbSexo_);
    par(r++, 2, QStringLiteral("Salario"), edSalario_);
    cbTipoContrato_ = lista(p, QStringLiteral("cbTipoContrato"),
                            {QStringLiteral("Base"), QStringLiteral("Eventual"), QStringLiteral("Honorarios"), QStringLiteral("Otro")});
    cbTipoRelacion_ = lista(p, QStringLiteral("cbTipoRelacion"),
                            {QStringLiteral("Sindicalizado"), QStringLiteral("Confianza"), QStringLiteral("Externo"), QStringLiteral("Otro")});
    par(r, 0, QStringLiteral("Tipo de Contrato"), cbTipoContrato_);
    par(r++, 2, QStringLiteral("Tipo de Relación"), cbTipoRelacion_);
    cbSupervisor_ = casilla(p, QStringLiteral("cbSupervisor"), QStringLiteral("Supervisor"));
    capa->addWidget(cbSupervisor_, r++, 1);

    // The catalogues: key edit, search, key label, description.
    auto* org = new QGroupBox(QStringLiteral("Organización"), p);
    auto* g = new QGridLayout(org);
    // Per catalogue: the target FilaDeCatalogo, the name suffix, the caption, the button tip, the
    // selection member, the mode text passed to Selecciona, and the look-up that Enter calls.
    struct Def {
        FilaDeCatalogo* fila;
        const char* entidad;
        QString texto;
        QString pista;
        MiembroDeSeleccion miembro;
        QString modo;
        void (TfrmEmpleados::*trae)(int);
    };
    const Def defs[] = {
        {&departamento_, "Departamento", QStringLiteral("Departamento"), QStringLiteral("Seleccionar un Departamento"),
         MiembroDeSeleccion::Departamentos, QStringLiteral("ModificarEmpleados"), &TfrmEmpleados::TraeDepartamento},
        {&puesto_, "Puesto", QStringLiteral("Puesto"), QStringLiteral("Seleccionar un Puesto"), MiembroDeSeleccion::Puestos,
         QStringLiteral("ModificarEmpleados"), &TfrmEmpleados::TraePuesto},
        {&sucursal_, "Sucursal", QStringLiteral("Sucursal"), QStringLiteral("Seleccionar una Sucursal"),
         MiembroDeSeleccion::Sucursales, QStringLiteral("ModificarEmpleados"), &TfrmEmpleados::TraeSucursal},
        {&centroDeCosto_, "CentroDeCosto", QStringLiteral("Centro de Costo"), QStringLiteral("Seleccionar un Centro de Costo"),
         MiembroDeSeleccion::CentrosDeCosto, QStringLiteral("ModificarEmpleados"), &TfrmEmpleados::TraeCentroDeCosto},
        {&proyecto_, "Proyecto", QStringLiteral("Proyecto"), QStringLiteral("Seleccionar un Proyecto"),
         MiembroDeSeleccion::Proyectos, QStringLiteral("ModificarEmpleados"), &TfrmEmpleados::TraeProyecto},
        {&supervisor_, "Supervisor", QStringLiteral("Supervisor"), QStringLiteral("Seleccionar un Supervisor"),
         MiembroDeSeleccion::Supervisores, QStringLiteral("Empleados"), &TfrmEmpleados::TraeSupervisor},
    };
    int fila = 0;
    for (const Def& d : defs) {
        *d.fila = filaDeCatalogo(org, QString::fromLatin1(d.entidad), d.pista);
        FilaDeCatalogo& f = *d.fila;
        g->addWidget(new QLabel(d.texto, org), fila, 0);
        g->addWidget(f.clave, fila, 1);
        g->addWidget(f.boton, fila, 2);
        g->addWidget(f.etiqueta, fila, 3);
        g->addWidget(f.descripcion, fila, 4);
        const auto trae = d.trae;
        QLineEdit* clave = f.clave;
        // Enter passes the typed key, or 0 when the edit is empty, to the row's look-up. A 0
        // brings the key-cannot-be-zero message, except for supervisors, whose look-up returns
        // silently.
        connect(f.clave, &QLineEdit::returnPressed, this, [this, trae, clave] { (this->*trae)(clave->text().toInt()); });
        const MiembroDeSeleccion miembro = d.miembro;
        const QString modo = d.modo;
        QToolButton* boton = f.boton;
        FilaDeCatalogo* destino = d.fila;
        // Projects and supervisors are resolved again by their own look-up after a pick. The other
        // catalogues take key and description straight from the picked row.
        const bool conLookUp = miembro == MiembroDeSeleccion::Proyectos || miembro == MiembroDeSeleccion::Supervisores;
        connect(f.boton, &QToolButton::clicked, this, [this, miembro, modo, boton, destino, trae, conLookUp] {
            // The key column of the picked row depends on the member and is read from its
            // selection definition.
            const QString columna = definicionDe(miembro).clave;
            Selecciona(ctx_, miembro, modo, [this, destino, trae, conLookUp, columna](const Fila& r) {
                const int k = r[columna].toInt();
                if (conLookUp) {
                    (this->*trae)(k);
                    return;
                }
                // The pick carries the description as the list shows it.
                destino->clave->setText(QString::number(k));
                destino->etiqueta->setText(QString::number(k));
                for (int i = 0; i < r.size(); ++i) {
                    // Every column whose name starts with DESCRIPCION and does not contain CORTA
                    // overwrites the description, so with several such columns the last one wins.
                    const QString n = r.columnas().lista[static_cast<size_t>(i)].nombre;
                    if (n.startsWith(QStringLiteral("DESCRIPCION"), Qt::CaseInsensitive) &&
                        !n.contains(QStringLiteral("CORTA"), Qt::CaseInsensitive))
                        destino->descripcion->setText(r[i].toString());
                }
            }, boton);
        });
        ++fila;
    }
    // This description label gets its own object name instead of lblDescripcionSupervisor. It
    // shows the supervisor's Nombre.
    supervisor_.descripcion->setObjectName(QStringLiteral("lblNombreSupervisor"));
    g->setColumnStretch(4, 1);
    capa->addWidget(org, r++, 0, 1, 4);

    edNombreTerminal_ = edit(p, QStringLiteral("edNombreTerminal"));
    // Terminal names are limited to kLargoNombreTerminal characters when typed.
    edNombreTerminal_->setMaxLength(kLargoNombreTerminal);
    par(r++, 0, QStringLiteral("Nombre para Terminales"), edNombreTerminal_);
    capa->setColumnStretch(1, 1);
    capa->setColumnStretch(3, 1);
    capa->setRowStretch(r, 1);
    return p;
}

QWidget* TfrmEmpleados::construyeFoto()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsFoto"));
    auto* capa = new QHBoxLayout(p);
    auto* izquierda = new QVBoxLayout;
    // The frame owns the actions, and the window connects them to its own handlers, so the photo
    // bytes and file state stay in this window.
    foto_ = new TMarcoDeFoto(p);
    connect(foto_->mnuCopiar, &QAction::triggered, this, &TfrmEmpleados::CopiarFoto);
    connect(foto_->mnuBorrarFoto, &QAction::triggered, this, &TfrmEmpleados::BorrarFoto);
    // Open offers JPEG files through the filter. AbrirFoto reports any file it cannot decode.
    connect(foto_->mnuAbrir, &QAction::triggered, this, [this] {
        const QString archivo = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), QString(), kFiltroJpeg);
        if (!archivo.isEmpty())
            AbrirFoto(archivo);
    });
    connect(foto_->mnuGuardarComo, &QAction::triggered, this, [this] {
        if (const auto archivo = PideArchivoParaGuardar(this, {QStringLiteral("jpg"), QStringLiteral("Foto.jpg"), kFiltroJpeg}))
            GuardarFotoComo(*archivo);
    });
    izquierda->addWidget(foto_);
    // The label's text is the file that Guardar reads and stores as the photo. An empty text means
    // there is no new file to store.
    lblArchivoFotoEmpleado_ = new QLabel(p);
    lblArchivoFotoEmpleado_->setObjectName(QStringLiteral("lblArchivoFotoEmpleado"));
    izquierda->addWidget(lblArchivoFotoEmpleado_);
    izquierda->addStretch();
    capa->addLayout(izquierda);

    auto* disp = new QGroupBox(QStringLiteral("Dispositivo"), p);
    auto* d = new QVBoxLayout(disp);
    // Filled by LeerDispositivos. TomarFoto captures from the current text of this list.
    sourceList_ = new QComboBox(disp);
    sourceList_->setObjectName(QStringLiteral("SourceList"));
    sourceList_->setMinimumWidth(240);
    d->addWidget(sourceList_);
    auto* leer = new QPushButton(QStringLiteral("Leer dispositivos"), disp);
    leer->setObjectName(QStringLiteral("btnLeerDispositivos"));
    connect(leer, &QPushButton::clicked, this, &TfrmEmpleados::LeerDispositivos);
    d->addWidget(leer);
    auto* tomar = new QPushButton(QStringLiteral("Tomar la foto"), disp);
    tomar->setObjectName(QStringLiteral("btnTomarFoto"));
    connect(tomar, &QPushButton::clicked, this, &TfrmEmpleados::TomarFoto);
    d->addWidget(tomar);
    auto* nota = new QLabel(QStringLiteral("Botón derecho sobre la foto: abrir, guardar, copiar, borrar y ajustar."), disp);
    nota->setWordWrap(true);
    d->addWidget(nota);
    d->addStretch();
    capa->addWidget(disp);
    capa->addStretch();
    return p;
}

QWidget* TfrmEmpleados::construyeAsistencia()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsAsistencia"));
    auto* capa = new QVBoxLayout(p);
    auto* fila = new QHBoxLayout;
    calendario_ = filaDeCatalogo(p, QStringLiteral("Calendario"), QStringLiteral("Seleccionar un calendario del catálogo"));
    fila->addWidget(new QLabel(QStringLiteral("Calendario"), p));
    fila->addWidget(calendario_.clave);
    fila->addWidget(calendario_.boton);
    fila->addWidget(calendario_.etiqueta);
    fila->addWidget(calendario_.descripcion, 1);
    fila->addWidget(new QLabel(QStringLiteral("Hoy es el día"), p));
    // The day of the calendar cycle that falls on today. The range is 1..7 until a calendar sets
    // the maximum to its number of days.
    seNumDia_ = giro(p, QStringLiteral("seNumDia"), 1, 7, 1);
    seNumDia_->setToolTip(QStringLiteral("Día del calendario que corresponde a hoy"));
    fila->addWidget(seNumDia_);
    capa->addLayout(fila);
    // Enter looks up the typed key, and a 0 clears the calendar shown.
    connect(calendario_.clave, &QLineEdit::returnPressed, this, [this] { TraeCalendario(calendario_.clave->text().toInt()); });
    connect(calendario_.boton, &QToolButton::clicked, this, [this] {
        // A pick passes ClaveCalendario to the same look-up, so typing and picking both check the
        // key and set the schedule kind the same way.
        Selecciona(ctx_, MiembroDeSeleccion::CalendarioDeAsistencia, QStringLiteral("ModificarEmpleados"),
                   [this](const Fila& r) { TraeCalendario(r[QStringLiteral("ClaveCalendario")].toInt()); }, calendario_.boton);
    });
    // Changing the day moves the highlighted calendar row.
    connect(seNumDia_, &QSpinBox::valueChanged, this, &TfrmEmpleados::resaltaDia);
    sgCalendario_ = new TRejillaDeCalendario(p);
    // Read-only: the grid only shows the loaded calendar, one row per day.
    sgCalendario_->setSoloLectura(true);
    sgCalendario_->setSelectionBehavior(QAbstractItemView::SelectRows);
    capa->addWidget(sgCalendario_, 1);
    return p;
}

QWidget* TfrmEmpleados::construyeVacaciones()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsVacaciones"));
    auto* capa = new QVBoxLayout(p);
    auto* fila = new QHBoxLayout;
    vacaciones_ = filaDeCatalogo(p, QStringLiteral("Vacaciones"), QStringLiteral("Seleccionar un calendario del catálogo"));
    fila->addWidget(new QLabel(QStringLiteral("Calendario de Vacaciones"), p));
    fila->addWidget(vacaciones_.clave);
    fila->addWidget(vacaciones_.boton);
    fila->addWidget(vacaciones_.etiqueta);
    fila->addWidget(vacaciones_.descripcion, 1);
    capa->addLayout(fila);
    connect(vacaciones_.clave, &QLineEdit::returnPressed, this, [this] { TraeVacaciones(vacaciones_.clave->text().toInt()); });
    connect(vacaciones_.boton, &QToolButton::clicked, this, [this] {
        Selecciona(ctx_, MiembroDeSeleccion::Vacaciones, QStringLiteral("Empleados"),
                   [this](const Fila& r) { TraeVacaciones(r[QStringLiteral("ClaveVacaciones")].toInt()); }, vacaciones_.boton);
    });
    // Two columns: row number and date. TraeVacaciones puts the number of dates in the first
    // header.
    sgVacaciones_ = new QTableWidget(p);
    sgVacaciones_->setObjectName(QStringLiteral("sgVacaciones"));
    sgVacaciones_->setColumnCount(2);
    sgVacaciones_->verticalHeader()->hide();
    // Cells cannot be edited; the list changes only through TraeVacaciones.
    sgVacaciones_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgVacaciones_->setColumnWidth(0, 50);
    sgVacaciones_->horizontalHeader()->setStretchLastSection(true);
    sgVacaciones_->setMaximumWidth(420);
    capa->addWidget(sgVacaciones_, 1, Qt::AlignLeft);
    return p;
}

QWidget* TfrmEmpleados::construyeDireccion()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsDireccion"));
    auto* capa = new QFormLayout(p);
    const std::pair<const char*, QString> campos[] = {
        {"edCalle", QStringLiteral("Calle")},         {"edNumeroExterior", QStringLiteral("Número Exterior")},
        {"edNumeroInterior", QStringLiteral("Número Interior")}, {"edColonia", QStringLiteral("Colonia")},
        {"edCP", QStringLiteral("C.P.")},              {"edLocalidad", QStringLiteral("Localidad")},
        {"edMunicipio", QStringLiteral("Municipio")}, {"edEntidad", QStringLiteral("Entidad")},
        {"edCiudad", QStringLiteral("Ciudad")},
    };
    // These edits are found later only by object name, in Nuevo, llena and columnasDelEmpleado.
    // The names here must match those lists.
    for (const auto& [nombre, texto] : campos)
        capa->addRow(texto, edit(p, QString::fromLatin1(nombre), 420));
    auto* fila = new QHBoxLayout;
    // Shows the text from EtiquetaDeEstado. On save, ClaveEstado is parsed back from this label by
    // ClaveEstadoDeEtiqueta.
    lblEstado_ = etiquetaDeClave(p, QStringLiteral("lblEstado"), 260);
    fila->addWidget(lblEstado_);
    sbSeleccionaEstado_ = new QToolButton(p);
    sbSeleccionaEstado_->setObjectName(QStringLiteral("sbSeleccionaEstado"));
    sbSeleccionaEstado_->setToolTip(QStringLiteral("Seleccionar un Estado del Cátalogo"));
    sbSeleccionaEstado_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The pick passes key, name and short name of the state to PonEstado. Nothing is queried here.
    connect(sbSeleccionaEstado_, &QToolButton::clicked, this, [this] {
        Selecciona(ctx_, MiembroDeSeleccion::Estados, QStringLiteral("ModificarEmpleado"), [this](const Fila& r) {
            PonEstado(r[QStringLiteral("ClaveEstado")].toInt(), r[QStringLiteral("Estado")].toString(),
                      r[QStringLiteral("EstadoAbreviado")].toString());
        }, sbSeleccionaEstado_);
    });
    fila->addWidget(sbSeleccionaEstado_);
    fila->addStretch();
    capa->addRow(QStringLiteral("Estado"), fila);
    return p;
}

QWidget* TfrmEmpleados::construyeTelefonos()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsTelefonos"));
    auto* capa = new QFormLayout(p);
    const std::pair<const char*, QString> campos[] = {
        {"edTelefonoCasa", QStringLiteral("Casa")},       {"edTelefonoTrabajo", QStringLiteral("Trabajo")},
        {"edTelefonoCelular", QStringLiteral("Celular")}, {"edTelefonoOtro", QStringLiteral("Otro")},
        {"edEMail", QStringLiteral("E-Mail")},
    };
    // Same naming rule as the address page: these edits are reached later by object name only.
    for (const auto& [nombre, texto] : campos)
        capa->addRow(texto, edit(p, QString::fromLatin1(nombre), 320));
    return p;
}

QWidget* TfrmEmpleados::construyeConfiguracion()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsConfiguracion"));
    auto* capa = new QGridLayout(p);
    auto* general = new QFormLayout;
    // The index is the stored Status, 0..2. Only index 0 (Alta) hides the end-of-work date and has
    // days generated on save.
    cbStatus_ = lista(p, QStringLiteral("cbStatus"), {QStringLiteral("Alta"), QStringLiteral("Baja Temporal"), QStringLiteral("Baja")});
    // currentIndexChanged fires only when the index changes. Nuevo and llena therefore also call
    // aplicaEstatus directly for the unchanged case.
    connect(cbStatus_, &QComboBox::currentIndexChanged, this, &TfrmEmpleados::aplicaEstatus);
    general->addRow(QStringLiteral("Estatus"), cbStatus_);
    dtFechaDeFinDeLabores_ = fecha(p, QStringLiteral("dtFechaDeFinDeLabores"));
    connect(dtFechaDeFinDeLabores_, &QDateEdit::dateChanged, this, &TfrmEmpleados::ActualizaAntiguedad);
    lblFechaDeFinDeLabores_ = new QLabel(QStringLiteral("Fecha de Fin de Labores"), p);
    general->addRow(lblFechaDeFinDeLabores_, dtFechaDeFinDeLabores_);
    cbTipoNomina_ = lista(p, QStringLiteral("cbTipoNomina"),
                          {QStringLiteral("Semanal"), QStringLiteral("Quincenal"), QStringLiteral("Mensual"),
                           QStringLiteral("Catorcenal"), QStringLiteral("Especial")});
    general->addRow(QStringLiteral("Tipo de Nómina"), cbTipoNomina_);
    auto* dias = new QHBoxLayout;
    // Calendar days to generate on save, passed to P_INIT_DIA as NumDias. The range is 30..999 and
    // the default is 90.
    seDiasPorGenerar_ = giro(p, QStringLiteral("seDiasPorGenerar"), 30, 999, 90);
    dias->addWidget(seDiasPorGenerar_);
    dias->addWidget(new QLabel(QStringLiteral("días de calendario"), p));
    dias->addStretch();
    general->addRow(QStringLiteral("Generar"), dias);
    capa->addLayout(general, 0, 0, 1, 2);

    auto* tallas = new QGroupBox(QStringLiteral("Tallas"), p);
    auto* t = new QFormLayout(tallas);
    t->addRow(QStringLiteral("Pantalón"), edit(tallas, QStringLiteral("edTallaPantalon"), 120));
    t->addRow(QStringLiteral("Camisa"), edit(tallas, QStringLiteral("edTallaCamisa"), 120));
    t->addRow(QStringLiteral("Zapatos"), edit(tallas, QStringLiteral("edTallaZapatos"), 120));
    capa->addWidget(tallas, 1, 0);

    auto* quinquenios = new QGroupBox(QStringLiteral("Quinquenios"), p);
    auto* q = new QFormLayout(quinquenios);
    // 0..4 quinquennia. antiguedad() sets it from seniority, capped at this maximum.
    seQuinquenios_ = giro(quinquenios, QStringLiteral("seQuinquenios"), 0, 4, 0);
    q->addRow(QStringLiteral("Número de Quinquenios"), seQuinquenios_);
    edValorQuinquenio_ = edit(quinquenios, QStringLiteral("edValorQuinquenio"), 140);
    edValorQuinquenio_->setAlignment(Qt::AlignRight);
    // Same currency round trip as the salary: parsed on leaving and written back formatted.
    connect(edValorQuinquenio_, &QLineEdit::editingFinished, this, [this] {
        edValorQuinquenio_->setText(TfrmCatalogo::textoMoneda(TfrmCatalogo::leeMoneda(edValorQuinquenio_->text())));
    });
    q->addRow(QStringLiteral("Valor del Quinquenio"), edValorQuinquenio_);
    capa->addWidget(quinquenios, 1, 1);
    capa->setRowStretch(2, 1);
    capa->setColumnStretch(2, 1);
    return p;
}

QWidget* TfrmEmpleados::construyeOpciones()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsOpciones"));
    auto* capa = new QGridLayout(p);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo Horario"), p);
    tipo->setObjectName(QStringLiteral("rgTipoHorario"));
    auto* tv = new QVBoxLayout(tipo);
    rgTipoHorario_ = new QButtonGroup(this);
    // The radio ids 0..2 are the TipoHorario values; tipoHorario() and FijaTipoHorario cast
    // between them directly.
    const QString items[] = {QStringLiteral("Normal"), QStringLiteral("Abierto"), QStringLiteral("Abierto con Control de Asistencia")};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(items[i], tipo);
        r->setObjectName(QStringLiteral("rbTipoHorario%1").arg(i));
        rgTipoHorario_->addButton(r, i);
        tv->addWidget(r);
    }
    // Normal is checked at start, so checkedId() has a value before any load.
    rgTipoHorario_->button(0)->setChecked(true);
    // idClicked fires only on a user click. setChecked in sincronizaTipoHorario and
    // FijaTipoHorario therefore does not apply the layout again through here.
    connect(rgTipoHorario_, &QButtonGroup::idClicked, this, [this] { AplicaTipoHorario(); });
    // The flags the engine reads; the item drives them.
    cbHorarioAbierto_ = casilla(tipo, QStringLiteral("cbHorarioAbierto"), QStringLiteral("Horario Abierto"));
    cbControlDeAsistencia_ = casilla(tipo, QStringLiteral("cbControlDeAsistencia"), QStringLiteral("Control de Asistencia"));
    // Hidden: AplicaTipoHorario and the interlocks set them, and they are saved as HorarioAbierto
    // and ControlDeAsistencia.
    cbHorarioAbierto_->hide();
    cbControlDeAsistencia_->hide();
    capa->addWidget(tipo, 0, 0);

    gbHorarioNormal_ = new QGroupBox(QStringLiteral("Horario Normal"), p);
    gbHorarioNormal_->setObjectName(QStringLiteral("gbHorarioNormal"));
    auto* n = new QVBoxLayout(gbHorarioNormal_);
    cbHorarioEntradaAbierto_ = casilla(gbHorarioNormal_, QStringLiteral("cbHorarioEntradaAbierto"), QStringLiteral("Horario de Entrada Abierto"));
    cbSalidaAutomaticaNormal_ = casilla(gbHorarioNormal_, QStringLiteral("cbSalidaAutomaticaNormal"), QStringLiteral("Salida Automática"));
    cbPrimeraUltima_ = casilla(gbHorarioNormal_, QStringLiteral("cbPrimeraUltima"),
                               QStringLiteral("Primera checada Entrada, última checada Salida"));
    cbDescontarComida_ = casilla(gbHorarioNormal_, QStringLiteral("cbDescontarComida"), QStringLiteral("Descontar Comida"), true);
    n->addWidget(cbHorarioEntradaAbierto_);
    n->addWidget(cbSalidaAutomaticaNormal_);
    n->addWidget(cbPrimeraUltima_);
    n->addWidget(cbDescontarComida_);
    pnlLimiteParaChecar_ = new QWidget(gbHorarioNormal_);
    auto* lim = new QHBoxLayout(pnlLimiteParaChecar_);
    lim->setContentsMargins(0, 0, 0, 0);
    lim->addWidget(new QLabel(QStringLiteral("Podrá checar hasta "), pnlLimiteParaChecar_));
    // Minutes after the entry time, from 0 to 1440 (a whole day), with a default of 60.
    seLimiteParaChecar_ = giro(pnlLimiteParaChecar_, QStringLiteral("seLimiteParaChecar"), 0, 1440, 60);
    lim->addWidget(seLimiteParaChecar_);
    lim->addWidget(new QLabel(QStringLiteral("minutos después de su hora de entrada"), pnlLimiteParaChecar_));
    lim->addStretch();
    n->addWidget(pnlLimiteParaChecar_);
    pnlComidaGeneral_ = new QWidget(gbHorarioNormal_);
    auto* com = new QHBoxLayout(pnlComidaGeneral_);
    com->setContentsMargins(0, 0, 0, 0);
    cbHorarioGeneralComida_ = casilla(pnlComidaGeneral_, QStringLiteral("cbHorarioGeneralComida"),
                                      QStringLiteral("Horario General de Comida después de "));
    com->addWidget(cbHorarioGeneralComida_);
    // Hours 0..4 and minutes of the lunch offset. They stay disabled until cbHorarioGeneralComida_
    // is ticked, see alPulsarComidaGeneral.
    seHorasGeneralComida_ = giro(pnlComidaGeneral_, QStringLiteral("seHorasGeneralComida"), 0, 4, 1);
    seMinutosGeneralComida_ = giro(pnlComidaGeneral_, QStringLiteral("seMinutosGeneralComida"), 0, 59, 0);
    com->addWidget(seHorasGeneralComida_);
    com->addWidget(new QLabel(QStringLiteral(":"), pnlComidaGeneral_));
    com->addWidget(seMinutosGeneralComida_);
    com->addWidget(new QLabel(QStringLiteral("de la hora de entrada"), pnlComidaGeneral_));
    com->addStretch();
    n->addWidget(pnlComidaGeneral_);
    seHorasGeneralComida_->setEnabled(false);
    seMinutosGeneralComida_->setEnabled(false);
    gbTiempoExtra_ = new QGroupBox(QStringLiteral("Tiempo extra"), gbHorarioNormal_);
    gbTiempoExtra_->setObjectName(QStringLiteral("gbTiempoExtra"));
    auto* te = new QVBoxLayout(gbTiempoExtra_);
    // Named cb plus the column name, so llena and columnasDelEmpleado find them by column without
    // member pointers.
    te->addWidget(casilla(gbTiempoExtra_, QStringLiteral("cbTiempoExtraAntes"), QStringLiteral("Antes de entrar")));
    te->addWidget(casilla(gbTiempoExtra_, QStringLiteral("cbTiempoExtraDespues"), QStringLiteral("Después de salir"), true));
    te->addWidget(casilla(gbTiempoExtra_, QStringLiteral("cbTiempoExtraEnCualquierDia"),
                          QStringLiteral("En descansos, vacaciones y festivos"), true));
    te->addWidget(casilla(gbTiempoExtra_, QStringLiteral("cbTiempoExtraAutomatico"), QStringLiteral("Se autoriza automáticamente"), true));
    te->addWidget(casilla(gbTiempoExtra_, QStringLiteral("cbTiempoExtraDiscontinuo"), QStringLiteral("Tiempo extra discontinuo")));
    n->addWidget(gbTiempoExtra_);
    // The schedule groups stack at the top of the right column, whichever shows.
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(gbHorarioNormal_);
    capa->addLayout(derecha, 0, 1, 4, 1);

    gbHorarioAbierto_ = new QGroupBox(QStringLiteral("Horario Abierto"), p);
    gbHorarioAbierto_->setObjectName(QStringLiteral("gbHorarioAbierto"));
    auto* ab = new QHBoxLayout(gbHorarioAbierto_);
    cbSalidaAutomatica_ = casilla(gbHorarioAbierto_, QStringLiteral("cbSalidaAutomatica"),
                                  QStringLiteral("Generar Salida Automática después de "));
    ab->addWidget(cbSalidaAutomatica_);
    // Automatic exit after 1..24 hours plus minutes, saved as total minutes. For example, 8:30 is
    // stored as 8 × 60 + 30 = 510.
    seHorasSalidaAutomatica_ = giro(gbHorarioAbierto_, QStringLiteral("seHorasSalidaAutomatica"), 1, 24, 8);
    seMinutosSalidaAutomatica_ = giro(gbHorarioAbierto_, QStringLiteral("seMinutosSalidaAutomatica"), 0, 59, 0);
    ab->addWidget(seHorasSalidaAutomatica_);
    ab->addWidget(new QLabel(QStringLiteral(":"), gbHorarioAbierto_));
    ab->addWidget(seMinutosSalidaAutomatica_);
    ab->addWidget(new QLabel(QStringLiteral("del registro de entrada"), gbHorarioAbierto_));
    ab->addStretch();
    derecha->addWidget(gbHorarioAbierto_);
    derecha->addStretch();

    auto* receso = new QGroupBox(QStringLiteral("Receso"), p);
    auto* rc = new QFormLayout(receso);
    cbReceso_ = casilla(receso, QStringLiteral("cbReceso"), QStringLiteral("Receso"));
    rc->addRow(cbReceso_);
    // Only the time of day matters. It is saved on kDiaCero in columnasDelEmpleado.
    dtRecesoHora_ = new QTimeEdit(QTime(0, 0), receso);
    dtRecesoHora_->setObjectName(QStringLiteral("dtRecesoHora"));
    dtRecesoHora_->setDisplayFormat(QStringLiteral("HH:mm"));
    connect(dtRecesoHora_, &QTimeEdit::timeChanged, this, &TfrmEmpleados::ActualizaAntiguedad);
    rc->addRow(QStringLiteral("Horario"), dtRecesoHora_);
    seRecesoDuracion_ = giro(receso, QStringLiteral("seRecesoDuracion"), 1, 120, 15);
    rc->addRow(QStringLiteral("Duración"), seRecesoDuracion_);
    capa->addWidget(receso, 1, 0);

    auto* tickets = new QGroupBox(QStringLiteral("Tickets"), p);
    auto* tk = new QVBoxLayout(tickets);
    // Named cb plus the column name, like the overtime boxes, and handled by the same loops.
    tk->addWidget(casilla(tickets, QStringLiteral("cbEmiteTickets"), QStringLiteral("Emite Tickets")));
    tk->addWidget(casilla(tickets, QStringLiteral("cbAutorizaTickets"), QStringLiteral("Autoriza Tickets")));
    capa->addWidget(tickets, 2, 0);
    capa->setRowStretch(4, 1);
    capa->setColumnStretch(2, 1);

    // The interlocks answer the person's clicks only.
    connect(cbHorarioEntradaAbierto_, &QCheckBox::clicked, this, &TfrmEmpleados::alPulsarEntradaAbiertaODescontar);
    connect(cbDescontarComida_, &QCheckBox::clicked, this, &TfrmEmpleados::alPulsarEntradaAbiertaODescontar);
    // Automatic exit (normal) and recess share one handler. It acts only while the open-schedule
    // flag is set.
    connect(cbSalidaAutomaticaNormal_, &QCheckBox::clicked, this, &TfrmEmpleados::alPulsarSalidaNormalOReceso);
    connect(cbReceso_, &QCheckBox::clicked, this, &TfrmEmpleados::alPulsarSalidaNormalOReceso);
    connect(cbSalidaAutomatica_, &QCheckBox::clicked, this, &TfrmEmpleados::alPulsarSalidaAutomaticaOPrimeraUltima);
    connect(cbPrimeraUltima_, &QCheckBox::clicked, this, &TfrmEmpleados::alPulsarSalidaAutomaticaOPrimeraUltima);
    connect(cbHorarioGeneralComida_, &QCheckBox::clicked, this, &TfrmEmpleados::alPulsarComidaGeneral);
    return p;
}

// --- state helpers ---------------------------------------------------------------

QDate TfrmEmpleados::hoy()
{
    // Today is the server's date, so seniority, age and default dates do not depend on the
    // workstation clock.
    return ctx_.FechaServidor().date();
}

void TfrmEmpleados::ponHoyEn(QDateEdit* f)
{
    // Signals are blocked so that resetting the date does not fire the dateChanged handlers again.
    const QSignalBlocker bloqueo(f);
    f->setDate(hoy());
}

// Typed day first, a date passes through days of the month shown that may
// be later than today ("25" on the way to 25/03/2019 while today is the
// 17th of that month): put back to today there, the typed date would be lost.
void TfrmEmpleados::antiguedad(bool terminada)
{
    // Seniority runs from the hire date to the server's today.
    const Antiguedad a = CalculaAntiguedad(dtFechaDeContratacion_->date(), hoy());
    if (a.futura && (terminada || !dtFechaDeContratacion_->hasFocus()))
        ponHoyEn(dtFechaDeContratacion_);
    lblAntiguedad_->setText(a.texto);
    // Quinquennia follow seniority but are capped at the spin box maximum, so a computed 5 shows
    // 4.
    seQuinquenios_->setValue(std::min(a.quinquenios, seQuinquenios_->maximum()));
}

void TfrmEmpleados::edad(bool terminada)
{
    // The same future-date rule as antiguedad, with age from the birth date and no quinquennia.
    const Antiguedad a = CalculaEdad(dtFechaDeNacimiento_->date(), hoy());
    if (a.futura && (terminada || !dtFechaDeNacimiento_->hasFocus()))
        ponHoyEn(dtFechaDeNacimiento_);
    lblEdad_->setText(a.texto);
}

void TfrmEmpleados::aplicaEstatus()
{
    // Only Alta, index 0, hides the end-of-work date together with its caption.
    const bool alta = cbStatus_->currentIndex() == 0;
    dtFechaDeFinDeLabores_->setVisible(!alta);
    lblFechaDeFinDeLabores_->setVisible(!alta);
}

void TfrmEmpleados::limpiaCalendario()
{
    // Empties the grid with an empty model instead of deleting widget rows. The key edit keeps
    // whatever was typed.
    calendario_.etiqueta->clear();
    calendario_.descripcion->clear();
    ModeloDeCalendario vacio;
    vacio.cargaDetalle({});
    sgCalendario_->ponModelo(vacio);
}

void TfrmEmpleados::quitaCalendario()
{
    // Also sets the key edit to 0, so neither label nor edit keeps a calendar. This is used when
    // the schedule becomes open.
    calendario_.clave->setText(QStringLiteral("0"));
    limpiaCalendario();
}

void TfrmEmpleados::limpiaVacaciones()
{
    vacaciones_.etiqueta->clear();
    vacaciones_.descripcion->clear();
    sgVacaciones_->clearContents();
    // Leaves a single empty row, with a blank count over the number column.
    sgVacaciones_->setRowCount(1);
    sgVacaciones_->setHorizontalHeaderLabels({QString(), QStringLiteral("Fechas")});
}

void TfrmEmpleados::resaltaDia()
{
    // Day p sits at grid row kFilasDeEncabezado + p − 1, the p-th row after the header rows. A day
    // outside 1..numDias leaves nothing selected.
    const int filas = sgCalendario_->modelo().numDias();
    const int p = seNumDia_->value();
    sgCalendario_->clearSelection();
    if (p >= 1 && p <= filas)
        sgCalendario_->selectRow(TRejillaDeCalendario::kFilasDeEncabezado + p - 1);
}

void TfrmEmpleados::ponFoto(const QByteArray& jpeg)
{
    // bytesFoto_ stays empty when there is no photo. Only the display falls back to the blank
    // card; the terminals and Save As test for emptiness themselves.
    bytesFoto_ = jpeg;
    QImage img = QImage::fromData(jpeg.isEmpty() ? fotoEnBlanco() : jpeg);
    foto_->ponImagen(img);
}

void TfrmEmpleados::Nuevo()
{
    // Resets every field to a blank employee. It touches neither agregando_ nor fotoBorrada_,
    // which callers set.
    lblClaveEmpleado_->clear();
    for (QLineEdit* e : {edNombre_, edApellidoPaterno_, edApellidoMaterno_, edReferencia_, edRFC_, edCURP_, edSeguroSocial_,
                         edNombreTerminal_})
        e->clear();
    edSalario_->setText(TfrmCatalogo::textoMoneda(Decimal(0, 4)));
    // Address, phone and size edits are reached by object name. A name that is not found is
    // skipped.
    for (const char* n : {"edCalle", "edNumeroExterior", "edNumeroInterior", "edColonia", "edCP", "edLocalidad", "edMunicipio",
                          "edEntidad", "edCiudad", "edTelefonoCasa", "edTelefonoTrabajo", "edTelefonoCelular",
                          "edTelefonoOtro", "edEMail", "edTallaPantalon", "edTallaCamisa", "edTallaZapatos"})
        if (auto* e = findChild<QLineEdit*>(QString::fromLatin1(n)))
            e->clear();
    // Key edits go back to 0 and labels are emptied, so every catalogue reads as unset, and
    // entero() gives 0 on save.
    for (FilaDeCatalogo* f : {&departamento_, &puesto_, &sucursal_, &centroDeCosto_, &proyecto_, &supervisor_, &calendario_,
                              &vacaciones_}) {
        f->clave->setText(QStringLiteral("0"));
        f->etiqueta->clear();
        f->descripcion->clear();
    }
    cbSupervisor_->setChecked(false);
    limpiaCalendario();
    limpiaVacaciones();
    lblEstado_->clear();
    lblArchivoFotoEmpleado_->clear();
    lblAntiguedad_->clear();
    lblEdad_->clear();
    {
        // Blocked, so setting today fires no dateChanged handler. The birth date is not reset
        // here.
        const QSignalBlocker bloqueo(dtFechaDeContratacion_);
        dtFechaDeContratacion_->setDate(hoy());
    }
    cbSexo_->setCurrentIndex(0);
    seQuinquenios_->setValue(0);
    edValorQuinquenio_->setText(TfrmCatalogo::textoMoneda(Decimal(0, 4)));
    cbStatus_->setCurrentIndex(0);
    // Called directly, because setCurrentIndex(0) emits nothing when the index is already 0.
    aplicaEstatus();
    cbTipoNomina_->setCurrentIndex(0);
    // The maximum goes back to 7 before the value is set. A previous calendar may have left a
    // smaller maximum that would clip today's weekday, which is 1..7.
    seNumDia_->setMaximum(7);
    seNumDia_->setValue(hoy().dayOfWeek());
    ponFoto({});
}

void TfrmEmpleados::btnNuevoClick()
{
    Nuevo();
    agregando_ = true;
    fotoBorrada_ = false;
    // Proposes the next free key, which the user may overwrite. Guardar checks that the key is
    // still free.
    edClaveEmpleado_->setText(QString::number(UltimaClave()));
    edNombre_->setFocus();
}

int TfrmEmpleados::UltimaClave()
{
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        // The next key is the highest ClaveEmpleado plus one, so 41 when the highest is 40.
        Consulta q(tr, QStringLiteral("Select Max(ClaveEmpleado) AS UltimaClave,Count(*) as NumEmpleados  From Empleados"));
        if (auto f = q.primera())
            return (*f)[0].toInt() + 1;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
    // Reached on a database error or when no row comes back; the proposal is then 1.
    return 1;
}

bool TfrmEmpleados::existe(int clave)
{
    // Database errors propagate as ErrorBD, and the callers, Guardar and Suprimir, catch them.
    Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select Count(*) AS Existe From Empleados Where ClaveEmpleado=:ClaveEmpleado"));
    q.param(QStringLiteral("ClaveEmpleado"), clave);
    const auto f = q.primera();
    return f && (*f)[0].toInt() > 0;
}

void TfrmEmpleados::btnAyudaClick()
{
    ctx_.Ayuda(QStringLiteral("Empleados"));
}

// --- schedule kind and interlocks --------------------------------------------------

TipoHorario TfrmEmpleados::tipoHorario() const
{
    // checkedId() is −1 when no radio is checked, and max maps that to 0, Normal.
    return static_cast<TipoHorario>(std::max(0, rgTipoHorario_->checkedId()));
}

void TfrmEmpleados::FijaTipoHorario(TipoHorario tipo)
{
    // setChecked emits no idClicked, so the layout is applied here explicitly.
    rgTipoHorario_->button(static_cast<int>(tipo))->setChecked(true);
    AplicaTipoHorario();
}

void TfrmEmpleados::sincronizaTipoHorario()
{
    // The reverse of AplicaTipoHorario: it checks the radio that matches the two flags without
    // changing the layout or the other boxes.
    const TipoHorario t = TipoHorarioDe(b(cbHorarioAbierto_), b(cbControlDeAsistencia_));
    rgTipoHorario_->button(static_cast<int>(t))->setChecked(true);
}

void TfrmEmpleados::AplicaTipoHorario()
{
    const TipoHorario t = tipoHorario();
    const BanderasDeHorario f = BanderasDe(t);
    // The chosen kind overwrites the hidden flags, and those flags are what gets saved.
    cbHorarioAbierto_->setChecked(f.horarioAbierto == 1);
    cbControlDeAsistencia_->setChecked(f.controlDeAsistencia == 1);
    const bool normal = t == TipoHorario::Normal;
    const bool control = t == TipoHorario::AbiertoConControl;
    // An open schedule drops the calendar (key edit 0, empty grid) and the open entry, so
    // Guardar's calendar checks no longer apply.
    if (t == TipoHorario::Abierto) {
        quitaCalendario();
        cbHorarioEntradaAbierto_->setChecked(false);
    }
    // Layout per kind. Normal shows every normal option except first/last punch. AbiertoConControl
    // keeps the normal box under another title, with only first/last punch and lunch discount.
    // Abierto shows only the open box.
    gbHorarioNormal_->setVisible(t != TipoHorario::Abierto);
    gbHorarioNormal_->setTitle(control ? QStringLiteral("Abierto con Control de Asistencia") : QStringLiteral("Horario Normal"));
    cbPrimeraUltima_->setVisible(control);
    cbDescontarComida_->setVisible(true);
    cbSalidaAutomaticaNormal_->setVisible(normal);
    cbHorarioEntradaAbierto_->setVisible(normal);
    pnlLimiteParaChecar_->setVisible(normal);
    pnlComidaGeneral_->setVisible(normal);
    gbTiempoExtra_->setVisible(normal);
    gbHorarioAbierto_->setVisible(t == TipoHorario::Abierto);
}

void TfrmEmpleados::alPulsarEntradaAbiertaODescontar()
{
    // Acts only while open entry is ticked: from its own click, or from a click on lunch discount
    // while open entry is set.
    if (!cbHorarioEntradaAbierto_->isChecked())
        return;
    // Open entry rules out the open schedule and both automatic exits; the radio is then moved to
    // match the flags.
    cbHorarioAbierto_->setChecked(false);
    cbSalidaAutomatica_->setChecked(false);
    cbSalidaAutomaticaNormal_->setChecked(false);
    sincronizaTipoHorario();
}

void TfrmEmpleados::alPulsarSalidaNormalOReceso()
{
    // Acts only while the open-schedule flag is set. It drops the calendar, open entry and
    // attendance control, then syncs the radio.
    if (!cbHorarioAbierto_->isChecked())
        return;
    quitaCalendario();
    cbHorarioEntradaAbierto_->setChecked(false);
    cbControlDeAsistencia_->setChecked(false);
    sincronizaTipoHorario();
}

void TfrmEmpleados::alPulsarSalidaAutomaticaOPrimeraUltima()
{
    // Acts while automatic exit is ticked, including a click on first/last punch at that time. It
    // forces an open schedule with no calendar and no attendance control.
    if (!cbSalidaAutomatica_->isChecked())
        return;
    quitaCalendario();
    cbHorarioEntradaAbierto_->setChecked(false);
    cbControlDeAsistencia_->setChecked(false);
    cbHorarioAbierto_->setChecked(true);
    sincronizaTipoHorario();
}

void TfrmEmpleados::alPulsarComidaGeneral()
{
    // The lunch offset can be edited only with general lunch ticked. llena calls this after
    // loading.
    const bool activo = cbHorarioGeneralComida_->isChecked();
    seHorasGeneralComida_->setEnabled(activo);
    seMinutosGeneralComida_->setEnabled(activo);
}

// --- look-ups -------------------------------------------------------------------

namespace {

// A found key fills the key label and the description; a missing one
// empties both and says so.
void ponCatalogo(QLabel* etiqueta, QLabel* descripcion, bool encontrado, int clave, const QString& texto)
{
    // The key label gets the number only when found, so an unresolved catalogue has an empty label
    // and later saves as 0.
    etiqueta->setText(encontrado ? QString::number(clave) : QString());
    descripcion->setText(encontrado ? texto : QString());
}

} // namespace

void TfrmEmpleados::TraeDepartamento(int clave)
{
    // Zero is refused with a message before any query. The key edit is left as typed, and llena
    // copies the labels back to the edits afterwards.
    if (clave == 0) {
        Mensaje(TipoMensaje::Informacion, kClaveNoCero, {kAceptar}, this);
        return;
    }
    TDepartamento d;
    const bool ok = ctx_.TraeDepartamento(clave, d, AvisoDeClave::Callar);
    ponCatalogo(departamento_.etiqueta, departamento_.descripcion, ok, clave, d.DescripcionDepartamento);
    if (!ok)
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave de departamento %1 no ha sido registrada").arg(clave), {kAceptar}, this);
}

// Same steps as TraeDepartamento, for the position catalogue.
void TfrmEmpleados::TraePuesto(int clave)
{
    if (clave == 0) {
        Mensaje(TipoMensaje::Informacion, kClaveNoCero, {kAceptar}, this);
        return;
    }
    TPuesto d;
    const bool ok = ctx_.TraePuesto(clave, d, AvisoDeClave::Callar);
    ponCatalogo(puesto_.etiqueta, puesto_.descripcion, ok, clave, d.DescripcionPuesto);
    if (!ok)
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave de puesto %1 no ha sido registrada").arg(clave), {kAceptar}, this);
}

// Same steps as TraeDepartamento, for the branch catalogue.
void TfrmEmpleados::TraeSucursal(int clave)
{
    if (clave == 0) {
        Mensaje(TipoMensaje::Informacion, kClaveNoCero, {kAceptar}, this);
        return;
    }
    TSucursal d;
    const bool ok = ctx_.TraeSucursal(clave, d, AvisoDeClave::Callar);
    ponCatalogo(sucursal_.etiqueta, sucursal_.descripcion, ok, clave, d.DescripcionSucursal);
    if (!ok)
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave de sucursal %1 no ha sido registrada").arg(clave), {kAceptar}, this);
}

// Same steps as TraeDepartamento, for the cost-centre catalogue.
void TfrmEmpleados::TraeCentroDeCosto(int clave)
{
    if (clave == 0) {
        Mensaje(TipoMensaje::Informacion, kClaveNoCero, {kAceptar}, this);
        return;
    }
    TCentroDeCosto d;
    const bool ok = ctx_.TraeCentroDeCosto(clave, d, AvisoDeClave::Callar);
    ponCatalogo(centroDeCosto_.etiqueta, centroDeCosto_.descripcion, ok, clave, d.DescripcionCentroDeCosto);
    if (!ok)
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave de centro de costo %1 no ha sido registrada").arg(clave),
                {kAceptar}, this);
}

// Reads Proyectos directly. When found, it also rewrites the key edit, so a pick from the list
// shows its key. A query error returns before ponCatalogo and keeps the old label and description.
void TfrmEmpleados::TraeProyecto(int clave)
{
    if (clave == 0) {
        Mensaje(TipoMensaje::Informacion, kClaveNoCero, {kAceptar}, this);
        return;
    }
    std::optional<Fila> f;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From Proyectos Where ClaveProyecto=:ClaveProyecto"));
        q.param(QStringLiteral("ClaveProyecto"), clave);
        f = q.primera();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return;
    }
    ponCatalogo(proyecto_.etiqueta, proyecto_.descripcion, f.has_value(), clave,
                f ? (*f)[QStringLiteral("DescripcionProyecto")].toString() : QString());
    if (f)
        proyecto_.clave->setText(QString::number(clave));
    else
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave del proyecto %1 no ha sido registrada").arg(clave), {kAceptar}, this);
}

// A zero key returns with no message, unlike the other catalogue look-ups. The name shown comes
// from the Nombre column of Supervisores.
void TfrmEmpleados::TraeSupervisor(int clave)
{
    if (clave == 0)
        return;
    std::optional<Fila> f;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From Supervisores Where ClaveSupervisor=:ClaveSupervisor"));
        q.param(QStringLiteral("ClaveSupervisor"), clave);
        f = q.primera();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return;
    }
    ponCatalogo(supervisor_.etiqueta, supervisor_.descripcion, f.has_value(), clave,
                f ? (*f)[QStringLiteral("Nombre")].toString() : QString());
    if (f)
        supervisor_.clave->setText(QString::number(clave));
    else
        Mensaje(TipoMensaje::Informacion, QStringLiteral("La clave del Supervisor %1 no ha sido registrada").arg(clave), {kAceptar}, this);
}

// A zero key clears the calendar shown but keeps the key edit.
void TfrmEmpleados::TraeCalendario(int clave)
{
    if (clave == 0) {
        limpiaCalendario();
        return;
    }
    // Read before the look-up changes the label. A first calendar resets the kind to Normal, while
    // a replacement keeps the current kind.
    const bool teniaCalendario = claveEnEtiqueta(calendario_.etiqueta);
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From CalendarioMaestro Where ClaveCalendario=:ClaveCalendario"));
        q.param(QStringLiteral("ClaveCalendario"), clave);
        const auto maestro = q.primera();
        if (!maestro) {
            Mensaje(TipoMensaje::Informacion,
                    QStringLiteral("El calendario de asistencia con clave %1 no ha sido registrado").arg(clave), {kAceptar}, this);
            limpiaCalendario();
            return;
        }
        // A master row with no days is refused like a missing one, with a message and an empty
        // grid.
        std::optional<ModeloDeCalendario> m = leeCalendario(tr, clave);
        if (!m) {
            Mensaje(TipoMensaje::Informacion, QStringLiteral("Error: La clave %1 no tiene días asignados").arg(clave), {kAceptar}, this);
            limpiaCalendario();
            return;
        }
        // A calendar implies a closed schedule, so the open flag is cleared before the radio is
        // synced below.
        cbHorarioAbierto_->setChecked(false);
        calendario_.clave->setText(QString::number(clave));
        calendario_.etiqueta->setText(QString::number(clave));
        calendario_.descripcion->setText((*maestro)[QStringLiteral("DescripcionCalendario")].toString());
        m->recalcula();
        sgCalendario_->ponModelo(*m);
        // Blocked so that setting the maximum and the value does not run resaltaDia twice; it is
        // called once afterwards.
        const QSignalBlocker bloqueo(seNumDia_);
        // The maximum becomes the cycle length, so a 14-day calendar allows 1..14. The value
        // starts at today's weekday, 1..7.
        seNumDia_->setMaximum(m->numDias());
        seNumDia_->setValue(hoy().dayOfWeek());
        resaltaDia();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        limpiaCalendario();
        return;
    }
    // Runs after the read transaction has closed. FijaTipoHorario also redraws the layout, while
    // sincronizaTipoHorario only moves the radio.
    if (!teniaCalendario)
        FijaTipoHorario(TipoHorario::Normal);
    else
        sincronizaTipoHorario();
}

void TfrmEmpleados::TraeVacaciones(int clave)
{
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From VacacionesMaestro Where ClaveVacaciones=:ClaveVacaciones"));
        q.param(QStringLiteral("ClaveVacaciones"), clave);
        const auto maestro = q.primera();
        // Cleared only after the master read. A failed query therefore keeps the previous list on
        // screen.
        limpiaVacaciones();
        if (!maestro) {
            Mensaje(TipoMensaje::Informacion,
                    QStringLiteral("El calendario de vacaciones con clave %1 no ha sido registrado").arg(clave), {kAceptar}, this);
            return;
        }
        vacaciones_.clave->setText(QString::number(clave));
        vacaciones_.etiqueta->setText(QString::number(clave));
        vacaciones_.descripcion->setText((*maestro)[QStringLiteral("DescripcionVacaciones")].toString());
        Consulta d(tr, QStringLiteral("Select * From VacacionesDetalle Where Extract(Year from Fecha) >= :YearINI and "
                                      "ClaveVacaciones=:ClaveVacaciones Order By Fecha"));
        // Only dates from the server's current year onwards, in date order.
        d.param(QStringLiteral("YearINI"), hoy().year()).param(QStringLiteral("ClaveVacaciones"), clave);
        const std::vector<Fila> fechas = d.filas();
        // At least one row, so an empty list still shows a blank line, and the count header then
        // reads 0.
        sgVacaciones_->setRowCount(std::max<int>(1, static_cast<int>(fechas.size())));
        for (size_t i = 0; i < fechas.size(); ++i) {
            const int r = static_cast<int>(i);
            sgVacaciones_->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            sgVacaciones_->setItem(r, 1, new QTableWidgetItem(fechaLarga(fechas[i][QStringLiteral("Fecha")].toDate())));
        }
        sgVacaciones_->setHorizontalHeaderLabels({QString::number(fechas.size()), QStringLiteral("Fechas")});
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
}

void TfrmEmpleados::PonEstado(int clave, const QString& estado, const QString& abreviado)
{
    // The label text carries key and names, and ClaveEstadoDeEtiqueta reads the key back from it
    // on save.
    lblEstado_->setText(EtiquetaDeEstado(clave, estado, abreviado));
}

// --- loading ----------------------------------------------------------------------

QString TfrmEmpleados::mensajeNoEncontrado(BuscaEmpleadoPor modo, int clave, const QString& texto) const
{
    // Clave falls out of the switch to the key message, which shows the number, not the text.
    switch (modo) {
    case BuscaEmpleadoPor::RFC:
        return QStringLiteral("El RFC %1 no ha sido registrado").arg(texto);
    case BuscaEmpleadoPor::CURP:
        return QStringLiteral("El CURP %1 no ha sido registrado").arg(texto);
    case BuscaEmpleadoPor::Referencia:
        return QStringLiteral("La Referencia %1 no ha sido registrada").arg(texto);
    case BuscaEmpleadoPor::Clave:
        break;
    }
    return QStringLiteral("La clave de Empleado %1 no ha sido registrada").arg(clave);
}

bool TfrmEmpleados::TraeEmpleado(int clave, const QString& texto, BuscaEmpleadoPor modo)
{
    // Both tables are indexed by the BuscaEmpleadoPor value, so the enum order must stay Clave,
    // RFC, CURP, Referencia.
    static const char* const kDonde[] = {"Where EM.ClaveEmpleado=:ClaveEmpleado ", "Where EM.RFC=:RFC ",
                                         "Where EM.CURP=:CURP ", "Where EM.Referencia=:Referencia "};
    static const char* const kParametro[] = {"ClaveEmpleado", "RFC", "CURP", "Referencia"};
    const int m = static_cast<int>(modo);
    std::optional<Fila> fila;
    try {
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select * From Empleados EM Left Join Estados ES ON (EM.ClaveEstado=ES.ClaveEstado) ") +
                           QString::fromLatin1(kDonde[m]));
        const QString parametro = QString::fromLatin1(kParametro[m]);
        // Clave binds the integer and the other modes bind the text. The integer is then unused,
        // and cbClavesElige passes 0.
        if (modo == BuscaEmpleadoPor::Clave)
            q.param(parametro, clave);
        else
            q.param(parametro, texto);
        // Several may match a text: the last one read stays.
        for (const Fila& f : q.filas())
            fila = f;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    // When nothing is found the form is blanked after the message, so the previous employee is no
    // longer shown.
    if (!fila) {
        Mensaje(TipoMensaje::Informacion, mensajeNoEncontrado(modo, clave, texto), {kAceptar}, this);
        Nuevo();
        return false;
    }
    // Cleared before filling so nothing from the previous employee survives. agregando_ false
    // makes the next save an update.
    Nuevo();
    agregando_ = false;
    fotoBorrada_ = false;
    const Sesion& s = ctx_.sesion();
    const Fila& f = *fila;
    // A user tied to a department or project may load only employees of it. Anyone else is refused
    // and the form is left blank.
    if ((s.DepartamentoUsuario != 0 && f[QStringLiteral("ClaveDepartamento")].toInt() != s.DepartamentoUsuario) ||
        (s.ProyectoUsuario != 0 && f[QStringLiteral("ClaveProyecto")].toInt() != s.ProyectoUsuario)) {
        Mensaje(TipoMensaje::Informacion, kSinAccesoEmpleado, {kAceptar}, this);
        Nuevo();
        return false;
    }
    llena(f);
    return true;
}

void TfrmEmpleados::llena(const Fila& f)
{
    // Read helpers by column name. Every stored integer, flag and key below goes through numero().
    const auto texto = [&](const char* c) { return f[QString::fromLatin1(c)].toString(); };
    const auto numero = [&](const char* c) { return f[QString::fromLatin1(c)].toInt(); };
    const int clave = numero("ClaveEmpleado");
    edClaveEmpleado_->setText(QString::number(clave));
    lblClaveEmpleado_->setText(QString::number(clave));
    edNombre_->setText(texto("Nombre"));
    edApellidoPaterno_->setText(texto("ApellidoPaterno"));
    edApellidoMaterno_->setText(texto("ApellidoMaterno"));
    edReferencia_->setText(texto("Referencia"));
    edRFC_->setText(texto("RFC"));
    edCURP_->setText(texto("CURP"));
    edSeguroSocial_->setText(texto("SeguroSocial"));
    {
        // The dates are set with signals blocked. ActualizaAntiguedad and ActualizaEdad refresh
        // the labels once near the end.
        const QSignalBlocker b1(dtFechaDeContratacion_), b2(dtFechaDeNacimiento_), b3(dtFechaDeFinDeLabores_);
        dtFechaDeContratacion_->setDate(f[QStringLiteral("FechaDeContratacion")].toDate());
        dtFechaDeNacimiento_->setDate(f[QStringLiteral("FechaDeNacimiento")].toDate());
        dtFechaDeFinDeLabores_->setDate(f[QStringLiteral("FechaDeFinDeLabores")].toDate());
    }
    // Anything other than "F" shows Masculino.
    cbSexo_->setCurrentIndex(texto("Sexo") == QStringLiteral("F") ? 0 : 1);
    edSalario_->setText(TfrmCatalogo::textoMoneda(f[QStringLiteral("Salario")].toDecimal()));
    // Stored values out of range are clamped to the list sizes, so a TipoContrato of 9 shows Otro
    // (index 3).
    cbTipoContrato_->setCurrentIndex(std::clamp(numero("TipoContrato"), 0, 3));
    cbTipoRelacion_->setCurrentIndex(std::clamp(numero("TipoRelacion"), 0, 3));
    cbSupervisor_->setChecked(numero("Supervisor") == 1);
    for (const auto& [nombre, columna] : std::initializer_list<std::pair<const char*, const char*>>{
             {"edCalle", "Calle"}, {"edNumeroExterior", "NumeroExterior"}, {"edNumeroInterior", "NumeroInterior"},
             {"edColonia", "Colonia"}, {"edCP", "CP"}, {"edLocalidad", "Localidad"}, {"edMunicipio", "Municipio"},
             {"edEntidad", "Entidad"}, {"edCiudad", "Ciudad"}, {"edTelefonoCasa", "TelefonoCasa"},
             {"edTelefonoTrabajo", "TelefonoTrabajo"}, {"edTelefonoCelular", "TelefonoCelular"},
             {"edTelefonoOtro", "TelefonoOtro"}, {"edEMail", "EMail"}, {"edTallaPantalon", "TallaPantalon"},
             {"edTallaCamisa", "TallaCamisa"}, {"edTallaZapatos", "TallaZapatos"}})
        findChild<QLineEdit*>(QString::fromLatin1(nombre))->setText(texto(columna));
    // The state is shown only when the join found it; otherwise lblEstado_ stays empty from Nuevo.
    if (numero("ClaveEstado") > 0 && !f[QStringLiteral("Estado")].isNull())
        PonEstado(numero("ClaveEstado"), texto("Estado"), texto("EstadoAbreviado"));
    cbStatus_->setCurrentIndex(std::clamp(numero("Status"), 0, 2));
    aplicaEstatus();
    cbTipoNomina_->setCurrentIndex(std::clamp(numero("TipoNomina"), 0, 4));

    cbHorarioAbierto_->setChecked(numero("HorarioAbierto") == 1);
    cbControlDeAsistencia_->setChecked(numero("ControlDeAsistencia") == 1);
    cbHorarioEntradaAbierto_->setChecked(numero("HorarioEntradaAbierto") == 1);
    cbSalidaAutomatica_->setChecked(numero("SalidaAutomatica") == 1);
    // Stored as total minutes, so 510 shows 8 hours and 30 minutes.
    const int salida = numero("MinutosSalidaAutomatica");
    seHorasSalidaAutomatica_->setValue(salida / 60);
    seMinutosSalidaAutomatica_->setValue(salida % 60);
    cbSalidaAutomaticaNormal_->setChecked(numero("SalidaAutomaticaNormal") == 1);
    cbPrimeraUltima_->setChecked(numero("PrimeraUltima") == 1);
    cbDescontarComida_->setChecked(numero("DescontarComida") == 1);
    seLimiteParaChecar_->setValue(numero("LimiteParaChecar"));
    cbHorarioGeneralComida_->setChecked(numero("HorarioGeneralComida") == 1);
    // Without a general lunch the time shows the form's hour, ready to be checked.
    const int comida = numero("HorarioGeneralComida") == 1 ? numero("MinutosGeneralComida") : 60;
    // Split into hours and minutes, so 90 shows 1:30 and the default 60 shows 1:00.
    seHorasGeneralComida_->setValue(comida / 60);
    seMinutosGeneralComida_->setValue(comida % 60);
    alPulsarComidaGeneral();
    // These columns map to checkboxes named cb plus the column name, the pattern used in
    // construyeOpciones.
    for (const char* c : {"TiempoExtraAntes", "TiempoExtraDespues", "TiempoExtraEnCualquierDia", "TiempoExtraAutomatico",
                          "TiempoExtraDiscontinuo", "EmiteTickets", "AutorizaTickets"})
        findChild<QCheckBox*>(QStringLiteral("cb") + QString::fromLatin1(c))->setChecked(numero(c) == 1);
    seQuinquenios_->setValue(std::clamp(numero("Quinquenios"), 0, 4));
    edValorQuinquenio_->setText(TfrmCatalogo::textoMoneda(f[QStringLiteral("ValorQuinquenio")].toDecimal()));
    cbReceso_->setChecked(numero("Receso") == 1);
    {
        const QSignalBlocker bloqueo(dtRecesoHora_);
        dtRecesoHora_->setTime(f[QStringLiteral("RecesoHora")].toTime());
    }
    seRecesoDuracion_->setValue(numero("RecesoDuracion"));

    // Seniority may change the quinquennia it reads.
    ActualizaAntiguedad();
    ActualizaEdad();
    // A null photo leaves Nuevo's blank card and an empty bytesFoto_.
    if (!f[QStringLiteral("FotoEmpleado")].isNull())
        ponFoto(f[QStringLiteral("FotoEmpleado")].toByteArray());

    // Look-ups run only for positive keys. Each shows its not-registered message if a stored key
    // no longer exists.
    if (numero("ClaveDepartamento") > 0)
        TraeDepartamento(numero("ClaveDepartamento"));
    if (numero("ClavePuesto") > 0)
        TraePuesto(numero("ClavePuesto"));
    if (numero("ClaveCentroDeCosto") > 0)
        TraeCentroDeCosto(numero("ClaveCentroDeCosto"));
    if (numero("ClaveSucursal") > 0)
        TraeSucursal(numero("ClaveSucursal"));
    // The edits take what the look-ups found, or 0 where a key failed, so the form matches what a
    // save would store.
    for (FilaDeCatalogo* c : {&departamento_, &puesto_, &centroDeCosto_, &sucursal_})
        c->clave->setText(c->etiqueta->text().isEmpty() ? QStringLiteral("0") : c->etiqueta->text());
    if (numero("ClaveCalendario") > 0) {
        // The stored flags stand: the look-up only shows the calendar.
        const bool abierto = cbHorarioAbierto_->isChecked();
        const bool control = cbControlDeAsistencia_->isChecked();
        TraeCalendario(numero("ClaveCalendario"));
        cbHorarioAbierto_->setChecked(abierto);
        cbControlDeAsistencia_->setChecked(control);
    }
    if (numero("ClaveVacaciones") > 0)
        TraeVacaciones(numero("ClaveVacaciones"));
    if (numero("ClaveEmpleadoSupervisor") > 0)
        TraeSupervisor(numero("ClaveEmpleadoSupervisor"));
    // The project and supervisor look-ups set their own key edits, so they are not in the loop
    // above.
    if (numero("ClaveProyecto") > 0)
        TraeProyecto(numero("ClaveProyecto"));

    {
        // The item follows the stored flags; the layout is applied by the caller.
        const QSignalBlocker bloqueo(rgTipoHorario_);
        sincronizaTipoHorario();
    }
    // The terminal name comes through the context for this key, not from the Empleados row.
    edNombreTerminal_->setText(ctx_.TraeNombreTerminal(clave));
}

void TfrmEmpleados::edClaveEmpleadoKeyDown()
{
    // The layout is applied only after a successful load. A failed one leaves the blank form under
    // the previous layout.
    if (TraeEmpleado(edClaveEmpleado_->text().toInt(), QString(), BuscaEmpleadoPor::Clave))
        AplicaTipoHorario();
}

void TfrmEmpleados::sbSeleccionaEmpleadoClick()
{
    // Loads the picked employee the same way as typing its key.
    Selecciona(ctx_, MiembroDeSeleccion::Empleados, QStringLiteral("ModificarEmpleados"), [this](const Fila& r) {
        if (TraeEmpleado(r[QStringLiteral("ClaveEmpleado")].toInt(), QString(), BuscaEmpleadoPor::Clave))
            AplicaTipoHorario();
    }, sbSeleccionaEmpleado_);
}

void TfrmEmpleados::muestraClave(const QString& clave)
{
    bool ok = false;
    const int k = clave.trimmed().toInt(&ok);
    // Text that is not a number does nothing, and shows no message.
    if (ok && TraeEmpleado(k, QString(), BuscaEmpleadoPor::Clave))
        AplicaTipoHorario();
}

void TfrmEmpleados::SeleccionaClaves(BuscaEmpleadoPor modo)
{
    modoClaves_ = modo;
    // Pressing the matching button matters when this is called from code; after a click it is
    // already down.
    QToolButton* abajo = modo == BuscaEmpleadoPor::RFC ? sbRFC_ : modo == BuscaEmpleadoPor::CURP ? sbCURP_ : sbReferencia_;
    abajo->setChecked(true);
    const QString columna = modo == BuscaEmpleadoPor::RFC    ? QStringLiteral("RFC")
                            : modo == BuscaEmpleadoPor::CURP ? QStringLiteral("CURP")
                                                             : QStringLiteral("Referencia");
    cbClaves_->clear();
    try {
        // A user tied to a department or project lists only its employees, as he loads only those.
        const Sesion& s = ctx_.sesion();
        // The column is one of the three fixed strings above, and the session values go in as
        // parameters.
        QString sql = QStringLiteral("Select %1,ClaveEmpleado From Empleados").arg(columna);
        QStringList condiciones;
        if (s.DepartamentoUsuario != 0)
            condiciones << QStringLiteral("ClaveDepartamento=:DepartamentoUsuario");
        if (s.ProyectoUsuario != 0)
            condiciones << QStringLiteral("ClaveProyecto=:ProyectoUsuario");
        if (!condiciones.isEmpty())
            sql += QStringLiteral(" Where ") + condiciones.join(QStringLiteral(" And "));
        sql += QStringLiteral(" Order By %1").arg(columna);
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, sql);
        if (s.DepartamentoUsuario != 0)
            q.param(QStringLiteral("DepartamentoUsuario"), s.DepartamentoUsuario);
        if (s.ProyectoUsuario != 0)
            q.param(QStringLiteral("ProyectoUsuario"), s.ProyectoUsuario);
        // Blank values are skipped, so the list holds only texts that can be searched.
        for (const Fila& f : q.filas()) {
            const QString v = f[0].toString();
            if (!v.trimmed().isEmpty())
                cbClaves_->addItem(v);
        }
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
    // No current item, so the edit starts empty and waits for the user's choice.
    cbClaves_->setCurrentIndex(-1);
    cbClaves_->setFocus();
}

void TfrmEmpleados::cbClavesElige()
{
    // Looks up the shown text in the current mode. The key argument 0 is not used for text modes.
    const QString t = cbClaves_->currentText().trimmed();
    if (TraeEmpleado(0, t, modoClaves_))
        AplicaTipoHorario();
}

// --- saving -----------------------------------------------------------------------

std::vector<std::pair<QString, Valor>> TfrmEmpleados::columnasDelEmpleado() const
{
    // Column/value pairs shared by insert and update; Guardar also uses each column name as its
    // parameter name. Address, phone and flag controls are found by object name.
    const auto texto = [this](const char* control) { return findChild<QLineEdit*>(QString::fromLatin1(control))->text(); };
    const auto casillaDe = [this](const char* columna) {
        return b(findChild<QCheckBox*>(QStringLiteral("cb") + QString::fromLatin1(columna)));
    };
    // Dates are sent as instants, money at 4 decimal places and checkboxes as 0/1.
    // MinutosGeneralComida is 0 when general lunch is off, RecesoHora is the time on kDiaCero, and
    // the user name is cut to 20 characters. Catalogue keys come from the labels.
    std::vector<std::pair<QString, Valor>> c = {
        {QStringLiteral("Referencia"), edReferencia_->text()},
        {QStringLiteral("Nombre"), edNombre_->text()},
        {QStringLiteral("ApellidoPaterno"), edApellidoPaterno_->text()},
        {QStringLiteral("ApellidoMaterno"), edApellidoMaterno_->text()},
        {QStringLiteral("RFC"), edRFC_->text()},
        {QStringLiteral("CURP"), edCURP_->text()},
        {QStringLiteral("SeguroSocial"), edSeguroSocial_->text()},
        {QStringLiteral("FechaDeContratacion"), instante(dtFechaDeContratacion_->date())},
        {QStringLiteral("FechaDeNacimiento"), instante(dtFechaDeNacimiento_->date())},
        {QStringLiteral("FechaDeFinDeLabores"), instante(dtFechaDeFinDeLabores_->date())},
        {QStringLiteral("Sexo"), cbSexo_->currentIndex() == 0 ? QStringLiteral("F") : QStringLiteral("M")},
        {QStringLiteral("Salario"), TfrmCatalogo::leeMoneda(edSalario_->text()).conEscala(4)},
        {QStringLiteral("TipoContrato"), cbTipoContrato_->currentIndex()},
        {QStringLiteral("TipoRelacion"), cbTipoRelacion_->currentIndex()},
        {QStringLiteral("Supervisor"), b(cbSupervisor_)},
        // The labels hold what the look-ups found, never what was typed.
        {QStringLiteral("ClaveDepartamento"), entero(departamento_.etiqueta)},
        {QStringLiteral("ClavePuesto"), entero(puesto_.etiqueta)},
        {QStringLiteral("ClaveSucursal"), entero(sucursal_.etiqueta)},
        {QStringLiteral("ClaveCentroDeCosto"), entero(centroDeCosto_.etiqueta)},
        {QStringLiteral("ClaveProyecto"), entero(proyecto_.etiqueta)},
        {QStringLiteral("ClaveEmpleadoSupervisor"), entero(supervisor_.etiqueta)},
        {QStringLiteral("ClaveCalendario"), entero(calendario_.etiqueta)},
        {QStringLiteral("ClaveVacaciones"), entero(vacaciones_.etiqueta)},
        {QStringLiteral("Calle"), texto("edCalle")},
        {QStringLiteral("NumeroExterior"), texto("edNumeroExterior")},
        {QStringLiteral("NumeroInterior"), texto("edNumeroInterior")},
        {QStringLiteral("Colonia"), texto("edColonia")},
        {QStringLiteral("CP"), texto("edCP")},
        {QStringLiteral("Localidad"), texto("edLocalidad")},
        {QStringLiteral("Municipio"), texto("edMunicipio")},
        {QStringLiteral("Entidad"), texto("edEntidad")},
        {QStringLiteral("Ciudad"), texto("edCiudad")},
        {QStringLiteral("ClaveEstado"), ClaveEstadoDeEtiqueta(lblEstado_->text())},
        {QStringLiteral("TelefonoCasa"), texto("edTelefonoCasa")},
        {QStringLiteral("TelefonoTrabajo"), texto("edTelefonoTrabajo")},
        {QStringLiteral("TelefonoCelular"), texto("edTelefonoCelular")},
        {QStringLiteral("TelefonoOtro"), texto("edTelefonoOtro")},
        {QStringLiteral("EMail"), texto("edEMail")},
        {QStringLiteral("Status"), cbStatus_->currentIndex()},
        {QStringLiteral("TipoNomina"), cbTipoNomina_->currentIndex()},
        {QStringLiteral("HorarioAbierto"), b(cbHorarioAbierto_)},
        {QStringLiteral("ControlDeAsistencia"), b(cbControlDeAsistencia_)},
        {QStringLiteral("HorarioEntradaAbierto"), b(cbHorarioEntradaAbierto_)},
        {QStringLiteral("SalidaAutomatica"), b(cbSalidaAutomatica_)},
        {QStringLiteral("MinutosSalidaAutomatica"), seHorasSalidaAutomatica_->value() * 60 + seMinutosSalidaAutomatica_->value()},
        {QStringLiteral("SalidaAutomaticaNormal"), b(cbSalidaAutomaticaNormal_)},
        {QStringLiteral("PrimeraUltima"), b(cbPrimeraUltima_)},
        {QStringLiteral("DescontarComida"), b(cbDescontarComida_)},
        {QStringLiteral("LimiteParaChecar"), seLimiteParaChecar_->value()},
        {QStringLiteral("HorarioGeneralComida"), b(cbHorarioGeneralComida_)},
        {QStringLiteral("MinutosGeneralComida"),
         cbHorarioGeneralComida_->isChecked() ? seHorasGeneralComida_->value() * 60 + seMinutosGeneralComida_->value() : 0},
        {QStringLiteral("TiempoExtraAntes"), casillaDe("TiempoExtraAntes")},
        {QStringLiteral("TiempoExtraDespues"), casillaDe("TiempoExtraDespues")},
        {QStringLiteral("TiempoExtraEnCualquierDia"), casillaDe("TiempoExtraEnCualquierDia")},
        {QStringLiteral("TiempoExtraAutomatico"), casillaDe("TiempoExtraAutomatico")},
        {QStringLiteral("TiempoExtraDiscontinuo"), casillaDe("TiempoExtraDiscontinuo")},
        {QStringLiteral("EmiteTickets"), casillaDe("EmiteTickets")},
        {QStringLiteral("AutorizaTickets"), casillaDe("AutorizaTickets")},
        {QStringLiteral("TallaPantalon"), texto("edTallaPantalon")},
        {QStringLiteral("TallaCamisa"), texto("edTallaCamisa")},
        {QStringLiteral("TallaZapatos"), texto("edTallaZapatos")},
        {QStringLiteral("Quinquenios"), seQuinquenios_->value()},
        {QStringLiteral("ValorQuinquenio"), TfrmCatalogo::leeMoneda(edValorQuinquenio_->text()).conEscala(4)},
        {QStringLiteral("Receso"), b(cbReceso_)},
        {QStringLiteral("RecesoHora"), QDateTime(kDiaCero, dtRecesoHora_->time())},
        {QStringLiteral("RecesoDuracion"), seRecesoDuracion_->value()},
        {QStringLiteral("UserNameUltimaModificacion"), ctx_.sesion().UsuarioActual.left(20)},
    };
    // FechaCalendario, NumDia, Semana and the photo are appended by Guardar, not here.
    return c;
}

bool TfrmEmpleados::Guardar()
{
    // Shows the message and returns false, so each check can end with return aviso(...).
    const auto aviso = [this](TipoMensaje tipo, const QString& texto) {
        Mensaje(tipo, texto, {kAceptar}, this);
        return false;
    };
    // A date still being typed is complete now.
    antiguedad(true);
    edad(true);
    const bool abierto = cbHorarioAbierto_->isChecked();
    const bool conCalendario = claveEnEtiqueta(calendario_.etiqueta);
    // Modifying needs a loaded employee, and the key label is set only by llena or by a successful
    // save.
    if (!agregando_ && !claveEnEtiqueta(lblClaveEmpleado_))
        return aviso(TipoMensaje::Informacion, kSeleccioneModificar);
    // A closed schedule needs a calendar. Attendance control needs one even when the schedule is
    // open.
    if (!abierto && !conCalendario)
        return aviso(TipoMensaje::Informacion, kFaltaCalendario);
    if (cbControlDeAsistencia_->isChecked() && !conCalendario)
        return aviso(TipoMensaje::Informacion, kControlSinCalendario);
    if (edNombre_->text().isEmpty())
        return aviso(TipoMensaje::Advertencia, kFaltaNombre);
    // A general lunch under one hour is refused, for example 0:45 gives 45 < 60.
    if (cbHorarioGeneralComida_->isChecked() && seHorasGeneralComida_->value() * 60 + seMinutosGeneralComida_->value() < 60)
        return aviso(TipoMensaje::Advertencia, kComidaMinima);
    // New rows use the typed key. Updates use the loaded key in the label, so editing the key edit
    // cannot move a row to another key.
    const int k = agregando_ ? edClaveEmpleado_->text().toInt() : lblClaveEmpleado_->text().toInt();
    try {
        // Re-checked against the table: the row may have been deleted, or a new key taken, since
        // the form was filled.
        if (!agregando_ && !existe(k))
            return aviso(TipoMensaje::Informacion, kEmpleadoSuprimido);
        if (agregando_ && existe(k))
            return aviso(TipoMensaje::Informacion, QStringLiteral("La clave %1 ya esta asignada a otro empleado").arg(k));
    } catch (const ErrorBD& e) {
        return aviso(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje());
    }

    bool escrito = false;
    try {
        // Has he punched in today? Today is the server's date.
        QDate t;
        bool checoHoy = false;
        {
            Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
            // Current_Date comes back from the same query, so the generation pointer below uses
            // the server's today.
            Consulta q(tr, QStringLiteral("Select Current_Date as Hoy,Count(*) AS Existe From Asistencia Where "
                                          "ClaveEmpleado=:ClaveEmpleado and Cast(Entrada as Date)=Cast(Current_TimeStamp as Date) "
                                          "and StatusEntrada='S'"));
            q.param(QStringLiteral("ClaveEmpleado"), k);
            const auto f = q.primera();
            t = (*f)[0].toDate();
            checoHoy = (*f)[1].toInt() > 0;
        }
        // The log entry is requested before the write transaction opens.
        ctx_.RegistraBitacora((agregando_ ? QStringLiteral("Empleados. Añadió: ") : QStringLiteral("Empleados. Modificó: ")) +
                              QString::number(k));

        // One transaction covers the attendance cleanup and the employee row, and the commit below
        // makes both permanent together.
        Transaccion tr(ctx_.conexion());
        // The future rows go: from tomorrow when today's row has his entry.
        const QString desde = checoHoy ? QStringLiteral("Cast(Entrada as Date) > Current_Date")
                                       : QStringLiteral("Cast(Entrada as Date) >= Current_Date");
        // Open schedule: future rows without incidences are deleted, and the rows that remain in
        // that range are switched to open with no calendar or control. Closed schedule: every
        // future row is deleted.
        if (abierto) {
            Consulta(tr, QStringLiteral("Delete From Asistencia Where ClaveEmpleado=:ClaveEmpleado and %1 "
                                        "and ClaveIncidencia=0 and ClaveIncidencia_2=0").arg(desde))
                .param(QStringLiteral("ClaveEmpleado"), k)
                .ejecuta();
            Consulta(tr, QStringLiteral("Update Asistencia Set HorarioAbierto=1, ClaveCalendario=0, ControlDeAsistencia=0 "
                                        "Where ClaveEmpleado=:ClaveEmpleado and %1").arg(desde))
                .param(QStringLiteral("ClaveEmpleado"), k)
                .ejecuta();
        } else {
            Consulta(tr, QStringLiteral("Delete From Asistencia Where ClaveEmpleado=:ClaveEmpleado and %1").arg(desde))
                .param(QStringLiteral("ClaveEmpleado"), k)
                .ejecuta();
        }

        std::vector<int> dias;
        for (const DiaDeCalendario& d : sgCalendario_->modelo().dias())
            dias.push_back(d.dia);
        // Where generation resumes in the cycle. It is built from the calendar's day numbers,
        // today's day in the cycle, the schedule kind, whether he punched in today and the server
        // date.
        const PunteroDeCalendario p = PunteroDeGeneracion(dias, seNumDia_->value(), abierto, checoHoy, t);

        std::vector<std::pair<QString, Valor>> columnas = columnasDelEmpleado();
        columnas.emplace_back(QStringLiteral("FechaCalendario"), instante(p.fecha));
        columnas.emplace_back(QStringLiteral("NumDia"), p.numDia);
        columnas.emplace_back(QStringLiteral("Semana"), p.semana);
        // A file name in the label means a new photo to store. Otherwise a deleted photo stores
        // NULL, and with neither the column is left out, so an update keeps the old photo.
        const QString archivo = lblArchivoFotoEmpleado_->text().trimmed();
        if (!archivo.isEmpty()) {
            QFile foto(archivo);
            // A read failure becomes an ErrorBD, so it ends the save through the same catch before
            // the commit.
            if (!foto.open(QIODevice::ReadOnly))
                throw ErrorBD(QStringLiteral("No se pudo leer la foto %1: %2").arg(archivo, foto.errorString()));
            columnas.emplace_back(QStringLiteral("FotoEmpleado"), foto.readAll());
        } else if (fotoBorrada_) {
            columnas.emplace_back(QStringLiteral("FotoEmpleado"), Valor(nullptr));
        }
        // Three lists from one pass, so Nombre gives Nombre, :Nombre and Nombre=:Nombre. Insert
        // uses the first two and update uses the third.
        QStringList nombres, parametros, asignaciones;
        for (const auto& [c, v] : columnas) {
            nombres << c;
            parametros << u':' + c;
            asignaciones << c + QStringLiteral("=:") + c;
        }
        QString sql;
        // Insert adds the key, the creating user and three timestamps around the listed columns.
        if (agregando_) {
            sql = QStringLiteral("Insert Into Empleados (ClaveEmpleado,%1,FechaDeInicioDeLabores,FechaAlta,UserNameAlta,"
                                 "FechaUltimaModificacion) Values (:ClaveEmpleado,%2,Current_TimeStamp,Current_TimeStamp,"
                                 ":UserNameAlta,Current_TimeStamp)")
                      .arg(nombres.join(u','), parametros.join(u','));
        } else {
            // Update sets every listed column plus FechaDeInicioDeLabores and
            // FechaUltimaModificacion to the current time.
            sql = QStringLiteral("Update Empleados Set %1,FechaDeInicioDeLabores=Current_TimeStamp,"
                                 "FechaUltimaModificacion=Current_TimeStamp Where ClaveEmpleado=:ClaveEmpleado")
                      .arg(asignaciones.join(u','));
        }
        Consulta q(tr, sql);
        q.param(QStringLiteral("ClaveEmpleado"), k);
        // UserNameAlta is bound only for insert; the update statement has no such parameter.
        if (agregando_)
            q.param(QStringLiteral("UserNameAlta"), ctx_.sesion().UsuarioActual.left(20));
        for (const auto& [c, v] : columnas)
            q.param(c, v);
        q.ejecuta();
        tr.commit();
        escrito = true;
        // The row is stored: from here on the window shows it as loaded.
        const bool anadido = agregando_;
        lblClaveEmpleado_->setText(QString::number(k));
        agregando_ = false;
        if (!archivo.isEmpty() || fotoBorrada_) {
            fotoBorrada_ = false;
        }

        // Days are generated only for Alta, in their own transaction after the row is committed,
        // asking for seDiasPorGenerar_ days.
        if (cbStatus_->currentIndex() == 0) {
            Transaccion genera(ctx_.conexion());
            Consulta g(genera, QStringLiteral("Select DiasAgregados From P_INIT_DIA(:ClaveEmpleado,:NumDias)"));
            g.param(QStringLiteral("ClaveEmpleado"), k).param(QStringLiteral("NumDias"), seDiasPorGenerar_->value());
            // filas() runs the procedure. Its result rows are not used.
            g.filas();
            genera.commit();
        }
        // A failure from here on reaches the catch after the commit, and the catch then returns
        // true because escrito is set.
        espejoEnTerminales(k);
        Mensaje(TipoMensaje::Informacion, anadido ? kRegistroAnadido : kRegistroModificado, {kAceptar}, this);
        return true;
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlGuardarEmpleado + e.mensaje(), {kAceptar}, this);
        return escrito;
    }
}

void TfrmEmpleados::espejoEnTerminales(int clave)
{
    // The terminal name is derived from the typed terminal name and the three name fields.
    const QString nombre = NombreParaTerminal(edNombreTerminal_->text(), edNombre_->text(), edApellidoPaterno_->text(),
                                              edApellidoMaterno_->text());
    // The terminals get the picture shown: the blank card when there is none.
    const QString archivo = carpetaTemporal() + QStringLiteral("ftmp.jpg");
    // Fixed name in the per-user folder, removed first and then written fresh for each call.
    QFile::remove(archivo);
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        throw ErrorBD(QStringLiteral("No se pudo escribir %1: %2").arg(archivo, f.errorString()));
    // The file is readable and writable by the owner only.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(bytesFoto_.isEmpty() ? fotoEnBlanco() : bytesFoto_);
    f.close();
    // Hands key, name, photo path and the resolved department key, 0 when unset, to the context.
    ctx_.ActualizaASUsuario(clave, nombre, archivo, entero(departamento_.etiqueta));
}

// --- deleting ---------------------------------------------------------------------

bool TfrmEmpleados::Suprimir()
{
    // Needs a loaded employee, meaning the key label is set.
    if (lblClaveEmpleado_->text().trimmed().isEmpty()) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneSuprimir, {kAceptar}, this);
        return false;
    }
    const int k = lblClaveEmpleado_->text().toInt();
    try {
        if (!existe(k)) {
            Mensaje(TipoMensaje::Informacion, kEmpleadoSuprimido, {kAceptar}, this);
            return false;
        }
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    // Only an explicit Si deletes.
    if (Mensaje(TipoMensaje::Confirmacion, kConfirmaSuprimirEmpleado, {kSi, kNo}, this) != kSi)
        return false;
    ctx_.RegistraBitacora(QStringLiteral("Empleados. Suprimió: ") + QString::number(k));
    try {
        Transaccion tr(ctx_.conexion());
        // The employee and its Asistencia, Checadas and Incidencias rows are deleted in one
        // transaction, and nothing is committed if any delete fails.
        for (const char* tabla : {"Empleados", "Asistencia", "Checadas", "Incidencias"})
            Consulta(tr, QStringLiteral("Delete From %1 Where ClaveEmpleado=:ClaveEmpleado").arg(QString::fromLatin1(tabla)))
                .param(QStringLiteral("ClaveEmpleado"), k)
                .ejecuta();
        tr.commit();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, kErrorAlActualizar + e.mensaje(), {kAceptar}, this);
        return false;
    }
    Mensaje(TipoMensaje::Informacion, kRegistroSuprimido, {kAceptar}, this);
    // The form is blanked after the delete, which also removes the deleted key from the label.
    Nuevo();
    return true;
}

// --- photo ------------------------------------------------------------------------

void TfrmEmpleados::fijaFotoDeImagen(const QImage& imagen, const QString& archivo)
{
    // bytesFoto_ takes the file's bytes unchanged, not re-encoded. An unreadable file leaves it
    // empty, so the terminals get the blank card.
    bytesFoto_.clear();
    QFile f(archivo);
    if (f.open(QIODevice::ReadOnly))
        bytesFoto_ = f.readAll();
    foto_->ponImagen(imagen);
    // The label marks the file for Guardar to store.
    lblArchivoFotoEmpleado_->setText(archivo);
    // A newly chosen photo cancels an earlier delete.
    fotoBorrada_ = false;
}

bool TfrmEmpleados::AbrirFoto(const QString& archivo)
{
    // QImage detects the format from the file. A null image means the file is unreadable or its
    // format unsupported.
    QImage img(archivo);
    if (img.isNull()) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: No se pudo leer la imagen %1").arg(archivo), {kAceptar}, this);
        return false;
    }
    fijaFotoDeImagen(img, archivo);
    return true;
}

bool TfrmEmpleados::GuardarFotoComo(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + f.errorString(), {kAceptar}, this);
        return false;
    }
    // Writes the stored bytes, or the blank card when there is no photo, with no decoding or
    // re-encoding.
    f.write(bytesFoto_.isEmpty() ? fotoEnBlanco() : bytesFoto_);
    return true;
}

void TfrmEmpleados::CopiarFoto()
{
    // Copies the decoded image on screen, which may be the blank card.
    QApplication::clipboard()->setImage(foto_->imagen());
}

void TfrmEmpleados::BorrarFoto()
{
    // Marks the delete for the next save, which then stores NULL. Clearing the label stops a
    // chosen file from being stored instead.
    fotoBorrada_ = true;
    lblArchivoFotoEmpleado_->clear();
    ponFoto({});
}

void TfrmEmpleados::usaFuenteDeImagen(std::unique_ptr<FuenteDeImagen> fuente)
{
    // Replaces the capture source. With a null pointer LeerDispositivos lists none and TomarFoto
    // returns at once.
    fuente_ = std::move(fuente);
}

void TfrmEmpleados::LeerDispositivos()
{
    // The wait cursor covers only the device scan.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList fuentes = fuente_ ? fuente_->fuentes() : QStringList();
    QApplication::restoreOverrideCursor();
    sourceList_->clear();
    if (fuentes.isEmpty()) {
        // kSinDispositivos becomes the only item, and no message is shown.
        sourceList_->addItem(kSinDispositivos);
    } else {
        sourceList_->addItems(fuentes);
        Mensaje(TipoMensaje::Informacion, QStringLiteral("Se detectaron %1 disposítivos").arg(fuentes.size()), {kAceptar}, this);
    }
    sourceList_->setCurrentIndex(0);
}

void TfrmEmpleados::TomarFoto()
{
    if (!fuente_)
        return;
    // Loops only for a device that is not ready when the user asks to retry; every other result
    // returns.
    for (;;) {
        const FuenteDeImagen::Adquisicion a = fuente_->adquiere(sourceList_->currentText());
        switch (a.resultado) {
        case FuenteDeImagen::Resultado::NoSePuedeAbrir:
            Mensaje(TipoMensaje::Error, kFuenteNoSeAbre, {kAceptar}, this);
            return;
        case FuenteDeImagen::Resultado::NoLista: {
            if (Mensaje(TipoMensaje::Confirmacion, kDispositivoNoListo, {kSi, kNo}, this) != kSi)
                return;
            // A half-second wait in a local event loop, so the window keeps painting before the
            // next attempt.
            QEventLoop espera;
            QTimer::singleShot(500, &espera, &QEventLoop::quit);
            espera.exec();
            continue;
        }
        case FuenteDeImagen::Resultado::Cancelada:
            return;
        case FuenteDeImagen::Resultado::Archivo: {
            // A file result is accepted as bmp or jpg, converted to JPEG at quality 90 in the
            // per-user folder, and that copy becomes the photo.
            const QString sufijo = QFileInfo(a.archivo).suffix().toLower();
            if (sufijo != QStringLiteral("bmp") && sufijo != QStringLiteral("jpg"))
                return;  // a .tif is not taken
            QImage img(a.archivo);
            if (img.isNull())
                return;
            const QString destino = carpetaTemporal() + QStringLiteral("Foto.jpg");
            if (!img.save(destino, "JPG", 90))
                return;
            fijaFotoDeImagen(img, destino);
            return;
        }
        case FuenteDeImagen::Resultado::Imagen: {
            const QString destino = carpetaTemporal() + QStringLiteral("Foto.jpg");
            // Removed first so a failed save cannot leave an older Foto.jpg to be picked up.
            QFile::remove(destino);
            if (!a.imagen.save(destino, "JPG", 90)) {
                Mensaje(TipoMensaje::Error, QStringLiteral("Error: No se pudo escribir %1").arg(destino), {kAceptar}, this);
                return;
            }
            QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // Reloaded from disk so the display and bytesFoto_ both come from the saved JPEG.
            fijaFotoDeImagen(QImage(destino), destino);
            return;
        }
        }
    }
}

// --- printing ---------------------------------------------------------------------

void TfrmEmpleados::Imprimir()
{
    // Only a loaded employee can be printed.
    if (!claveEnEtiqueta(lblClaveEmpleado_)) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneEmpleado, {kAceptar}, this);
        return;
    }
    // Prepares the sheet for the loaded key with plantilla_. An empty result ends without a
    // message here.
    const auto r = PreparaHojaDeEmpleado(ctx_.conexion(), lblClaveEmpleado_->text().toInt(), ctx_.sesion().UsuarioActual,
                                         plantilla_, this);
    if (!r)
        return;
    // The prepared report is kept in ultimaHoja_, replacing the previous one, and the preview
    // shows that copy.
    ultimaHoja_ = std::make_unique<ReportePreparado>(*r);
    MuestraVistaPrevia(*ultimaHoja_, kTituloHojaDeEmpleado, this);
}

void TfrmEmpleados::Disenar()
{
    // The level is checked again here, since the menu entry is enabled only once, at construction.
    if (ctx_.sesion().NivelUsuario != 1)
        return;
    DatosDeReporte datos;
    const int k = lblClaveEmpleado_->text().toInt();
    // The stored template first, as printing does; the data of the employee shown.
    if (claveEnEtiqueta(lblClaveEmpleado_)) {
        // A failed preparation ends the design without opening the designer.
        if (!PreparaHojaDeEmpleado(ctx_.conexion(), k, ctx_.sesion().UsuarioActual, plantilla_, this))
            return;
        try {
            if (auto d = DatosHojaDeEmpleado(ctx_.conexion(), k, ctx_.sesion().UsuarioActual))
                datos = *d;
        } catch (const ErrorBD&) {
        }
    } else if (plantilla_.bandas.empty()) {
        // With no employee loaded, an empty template is replaced by the default one, and the
        // designer opens with no data.
        plantilla_ = PlantillaHojaDeEmpleado();
    }
    AbreDisenador(plantilla_, datos, this);
    // Saving is asked after the designer closes. The template is stored for the user's level under
    // HojaEmpleado.
    if (Mensaje(TipoMensaje::Confirmacion, kDeseaGuardar, {kSi, kNo}, this) != kSi)
        return;
    GuardaPlantillaDeUsuario(ctx_.conexion(), ctx_.sesion().NivelUsuario, clavesDeReporte::HojaEmpleado, plantilla_,
                             this);
}

void TfrmEmpleados::Original()
{
    if (ctx_.sesion().NivelUsuario != 1)
        return;
    // Passes an empty text for HojaEmpleado at the user's level to ActualizaReporte.
    ActualizaReporte(ctx_.conexion(), ctx_.sesion().NivelUsuario, clavesDeReporte::HojaEmpleado, QString());
}
