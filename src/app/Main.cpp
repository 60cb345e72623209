/*
 * Builds and runs the main window: an option tree in a side panel, menus built from the same
 * option table, tabs for open windows, a toolbar and status panels. The constructor registers the
 * window factories and creates one QAction per option, keyed by option number. The window then
 * starts in the no-session state, with the menus and pages hidden. estadoConSesion shows them and
 * rebuilds the tree. aplicaAccesos stores each action's right in a "derecho" property, and
 * abreOpcion checks it before running a modal dialog or reusing a tab kept in ventanas_.
 */
#include "app/Main.h"

#include "app/Calculos.h"
#include "app/Diccionario.h"
#include "app/Password.h"
#include "app/VentanasBasicas.h"
#include "attendance/VentanasDeAsistencia.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Estaciones.h"
#include "payroll/VentanasDeNomina.h"
#include "reports/ReporteBitacora.h"
#include "db/Consulta.h"
#include "platform/Preferencias.h"
#include "platform/Rutas.h"
#include "platform/Version.h"
#include "ui/Formatos.h"
#include "ui/Mensaje.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QStatusTipEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The tree roots and top menus, in display order; each option's path is looked up by its first
// segment as text, so it must match one of these exactly.
const char* const kNodosRaiz[] = {"Empleados", "Control de Asistencia", "Calendarios", "Catálogos", "Interfaces",
                                  "Gerencial"};

QString textoLateral(bool abierto)
{
    // The side button's arrows point the way the panel will move when clicked.
    return abierto ? QStringLiteral("<\n<\n<\n<\n<") : QStringLiteral(">\n>\n>\n>\n>");
}

// Options whose leaf shows only for one payroll type.
bool visibleParaNomina(const Opcion& o, int tipoNomina)
{
    // A negative tipoNomina marks an option shown for every payroll type.
    return o.tipoNomina < 0 || o.tipoNomina == tipoNomina;
}

} // namespace

TMainForm::TMainForm(QWidget* padre) : QMainWindow(padre)
{
    setObjectName(QStringLiteral("MainForm"));
    // Factories must be registered before any option can open, since abreOpcion looks them up by
    // number.
    registraVentanasDeLaAplicacion();
    registraVentanasDeReportes();
    registraVentanasDeCatalogos();
    registraVentanasDeAsistencia();
    registraVentanasDeNomina();
    fijaLocale();
    // Set before restauraPreferencias, which builds the skins folder from it.
    sesion_.DirectorioPrograma = DirectorioPrograma();
    ponCaption();
    resize(1100, 720);

    paginas_ = new QTabWidget;
    paginas_->setObjectName(QStringLiteral("sPageControl"));
    paginas_->setTabsClosable(true);
    paginas_->setDocumentMode(true);
    connect(paginas_, &QTabWidget::tabCloseRequested, this, &TMainForm::cierraTab);

    arbol_ = new QTreeWidget;
    arbol_->setObjectName(QStringLiteral("tvOpciones"));
    arbol_->setHeaderHidden(true);
    // Only leaves carry an option number; roots and submenu nodes read 0 and are ignored.
    connect(arbol_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int n = item->data(0, Qt::UserRole).toInt();
        if (n > 0)
            abreOpcion(n);
    });
    panelOpciones_ = new QWidget;
    panelOpciones_->setObjectName(QStringLiteral("pnlOpciones"));
    auto* lo = new QVBoxLayout(panelOpciones_);
    lo->setContentsMargins(2, 2, 2, 2);
    auto* botones = new QHBoxLayout;
    auto* expandir = new QPushButton(QStringLiteral("Expandir"));
    auto* colapsar = new QPushButton(QStringLiteral("Colapsar"));
    connect(expandir, &QPushButton::clicked, arbol_, &QTreeWidget::expandAll);
    connect(colapsar, &QPushButton::clicked, arbol_, &QTreeWidget::collapseAll);
    botones->addWidget(expandir);
    botones->addWidget(colapsar);
    lo->addLayout(botones);
    lo->addWidget(arbol_);
    panelOpciones_->setMinimumWidth(220);

    lateral_ = new QToolButton;
    lateral_->setObjectName(QStringLiteral("sbLateral"));
    lateral_->setText(textoLateral(true));
    lateral_->setFixedWidth(14);
    lateral_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(lateral_, &QToolButton::clicked, this, [this] { muestraPanelDeOpciones(!panelOpciones_->isVisible()); });

    auto* centro = new QWidget;
    auto* lh = new QHBoxLayout(centro);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(0);
    lh->addWidget(panelOpciones_);
    lh->addWidget(lateral_);
    lh->addWidget(paginas_, 1);
    setCentralWidget(centro);

    // This order is required: the menus and toolbar take actions from acciones_, and creaBarras
    // connects verBarraHerramientas_, which the menus create.
    creaAcciones();
    creaMenusPrincipales();
    creaBarras();

    for (size_t i = 0; i < paneles_.size(); ++i) {
        paneles_[i] = new QLabel;
        paneles_[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        statusBar()->addWidget(paneles_[i]);
    }
    // Panel 0 gets status tips, 1 the database, 2 the user, 3 the version and 4 the server
    // version.
    paneles_[3]->setText(QStringLiteral("Versión ") + QString::fromLatin1(kVersionChelvo));

    restauraPreferencias();
    InitAccesos(sesion_.Accesos);
    estadoSinSesion();
}

TMainForm::~TMainForm()
{
    // Windows go before the connection they use.
    for (auto& [n, v] : ventanas_)
        delete v.data();
}

void TMainForm::ponCaption(const QString& razonSocial)
{
    QString t = QStringLiteral("Chelvo ") + QString::fromLatin1(kVersionChelvo);
    if (!razonSocial.isEmpty())
        t += QStringLiteral("  ") + razonSocial;
    setWindowTitle(t);
}

void TMainForm::creaAcciones()
{
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenuOpciones"));
    // Each option has one action, shared by the menu bar, the popup and the toolbar, so enabling
    // or hiding it shows in all of them.
    for (const Opcion& o : opciones()) {
        auto* a = new QAction(o.textoNodo(), this);
        a->setObjectName(o.nombreMenu());
        const int n = o.numero;
        connect(a, &QAction::triggered, this, [this, n] { abreOpcion(n); });
        acciones_[n] = a;
    }
    acciones_[39]->setText(QStringLiteral("CONTPAQ i® NÓMINAS"));
    // Pairs of option number and shortcut; each number must exist in acciones_, or operator[]
    // would insert a null action.
    const std::pair<int, QKeySequence> atajos[] = {
        {1, QKeySequence(Qt::CTRL | Qt::Key_E)},  {4, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {17, QKeySequence(Qt::CTRL | Qt::Key_S)}, {18, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {19, QKeySequence(Qt::CTRL | Qt::Key_F)}, {23, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {24, QKeySequence(Qt::CTRL | Qt::Key_U)}, {26, QKeySequence(Qt::CTRL | Qt::Key_I)},
    };
    for (const auto& [n, tecla] : atajos)
        acciones_[n]->setShortcut(tecla);
}

void TMainForm::creaMenusPrincipales()
{
    QMenuBar* mb = menuBar();
    QMenu* archivo = mb->addMenu(QStringLiteral("&Archivo"));
    auto* activar = archivo->addAction(QStringLiteral("Activar Usuario"), this, &TMainForm::ActivarUsuario);
    activar->setObjectName(QStringLiteral("mnuActivarUsuario"));
    activar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    // Also added to the window, so Alt+U still works while the menu bar is hidden before login.
    addAction(activar);
    archivo->addSeparator();
    archivo->addAction(QStringLiteral("Salir"), this, &QWidget::close);

    QMenu* edicion = mb->addMenu(QStringLiteral("&Edición"));
    // Only plain edit boxes of the active window take these.
    auto enEdicion = [](auto metodo) {
        return [metodo] {
            if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                (e->*metodo)();
        };
    };
    edicion->addAction(QStringLiteral("Cortar"), this, enEdicion(&QLineEdit::cut));
    edicion->addAction(QStringLiteral("Copiar"), this, enEdicion(&QLineEdit::copy));
    edicion->addAction(QStringLiteral("Pegar"), this, enEdicion(&QLineEdit::paste));

    // One menu per top node of the tree, with the same leaves.
    std::map<QString, QMenu*> menus;
    for (const char* raiz : kNodosRaiz)
        menus[QString::fromUtf8(raiz)] = mb->addMenu(QString::fromUtf8(raiz));
    menuInterfaces_ = menus[QStringLiteral("Interfaces")];
    for (const Opcion& o : opciones()) {
        // A path "A / B" puts the action in a submenu B under root A, made once under the key
        // "A/B"; deeper paths still hang only their last segment under the root.
        const QStringList camino = QString::fromUtf8(o.bajo).split(QStringLiteral(" / "));
        QMenu* m = menus[camino.first()];
        if (camino.size() > 1) {
            const QString clave = camino.join(u'/');
            if (!menus.count(clave))
                menus[clave] = m->addMenu(camino.last());
            m = menus[clave];
        }
        m->addAction(acciones_[o.numero]);
        popup_->addAction(acciones_[o.numero]);
    }

    QMenu* ver = mb->addMenu(QStringLiteral("&Ver"));
    verBarraHerramientas_ = ver->addAction(QStringLiteral("Barra de Herramientas"));
    verBarraEstado_ = ver->addAction(QStringLiteral("Barra de Estado"));
    verBarraOpciones_ = ver->addAction(QStringLiteral("Barra de Opciones"));
    for (QAction* a : {verBarraHerramientas_, verBarraEstado_, verBarraOpciones_}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    verBarraOpciones_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    addAction(verBarraOpciones_);
    connect(verBarraEstado_, &QAction::toggled, statusBar(), &QWidget::setVisible);
    // Uses triggered, not toggled, so the setChecked call in muestraPanelDeOpciones does not call
    // back into it.
    connect(verBarraOpciones_, &QAction::triggered, this, [this](bool v) { muestraPanelDeOpciones(v); });
    QMenu* tabs = ver->addMenu(QStringLiteral("Pestañas"));
    const std::pair<const char*, const char*> posiciones[] = {
        {"Arriba", "Top"}, {"Abajo", "Bottom"}, {"Derecha", "Right"}, {"Izquierda", "Left"}};
    for (const auto& [texto, valor] : posiciones) {
        // The stored value is the English name that RegTabPosition and restauraPreferencias
        // recognize.
        const QString v = QString::fromLatin1(valor);
        tabs->addAction(QString::fromUtf8(texto), this, [this, v] { RegTabPosition(v); });
    }
    ver->addAction(QStringLiteral("Skins..."), this, &TMainForm::abreSkins);

    QMenu* herramientas = mb->addMenu(QStringLiteral("&Herramientas"));
    herramientas->addAction(QStringLiteral("Calendario"), this, &TMainForm::abreCalendario);
    herramientas->addAction(QStringLiteral("Calculadora"), this, &TMainForm::abreCalculadora);

    QMenu* ayuda = mb->addMenu(QStringLiteral("A&yuda"));
    ayuda->addAction(QStringLiteral("Contenido"), this,
                     [this] { AbrirArchivo(sesion_.DirectorioPrograma + QStringLiteral("docs/index.html")); });
    ayuda->addAction(QStringLiteral("Acerca de..."), this, &TMainForm::abreAcercaDe);

    popup_->addSeparator();
    popup_->addAction(QStringLiteral("Calendario"), this, &TMainForm::abreCalendario);
    popup_->addAction(QStringLiteral("Calculadora"), this, &TMainForm::abreCalculadora);
    popup_->addAction(QStringLiteral("Skins..."), this, &TMainForm::abreSkins);
    popup_->addAction(QStringLiteral("Acerca de..."), this, &TMainForm::abreAcercaDe);
}

void TMainForm::creaBarras()
{
    barra_ = addToolBar(QStringLiteral("Barra de Herramientas"));
    barra_->setObjectName(QStringLiteral("tbPrincipal"));
    barra_->setMovable(false);
    connect(verBarraHerramientas_, &QAction::toggled, barra_, &QWidget::setVisible);
    auto* activar = barra_->addAction(QStringLiteral("Activar Usuario"), this, &TMainForm::ActivarUsuario);
    activar->setObjectName(QStringLiteral("tbActivarUsuario"));
    barra_->addSeparator();
    for (int n : {1, 4, 5, 17, 23})
        barra_->addAction(acciones_[n]);
    terminales_ = new QToolButton;
    terminales_->setObjectName(QStringLiteral("btnTerminales"));
    terminales_->setText(QStringLiteral("Estaciones"));
    terminales_->setToolTip(QStringLiteral("Estaciones"));
    // SYSDBA only (the button shows for no one else); freed when closed.
    connect(terminales_, &QToolButton::clicked, this, [this] {
        if (!sesion_.esSysdba())
            return;
        // The dialog is deleted when exec returns, even though it has a parent.
        std::unique_ptr<QDialog> d(creaDialogoEstaciones(*this, this));
        d->exec();
    });
    barra_->addWidget(terminales_)->setObjectName(QStringLiteral("accTerminales"));
    auto* espacio = new QWidget;
    espacio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra_->addWidget(espacio);
    fecha_ = new QLabel;
    fecha_->setObjectName(QStringLiteral("lblFecha"));
    barra_->addWidget(fecha_);
    opcionesBtn_ = new QToolButton;
    opcionesBtn_->setObjectName(QStringLiteral("btnOpciones"));
    opcionesBtn_->setText(QStringLiteral("Opciones"));
    opcionesBtn_->setPopupMode(QToolButton::InstantPopup);
    barra_->addWidget(opcionesBtn_);
    auto* menuOpciones = new QAction(this);
    menuOpciones->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10));
    // Ctrl+F10 shows the Opciones menu only while a session has set one; estadoSinSesion clears
    // it.
    connect(menuOpciones, &QAction::triggered, this, [this] {
        if (opcionesBtn_->menu())
            opcionesBtn_->showMenu();
    });
    addAction(menuOpciones);
}

void TMainForm::restauraPreferencias()
{
    const QString skins = carpetaSkins();
    if (!QFileInfo(skins).isDir())
        return;  // no skins: the default look and tab position stay
    const QString aplicar = Preferencias::lee(QStringLiteral("AplicarSkin"));
    // A missing AplicarSkin counts as yes, so the default skin applies when nothing has been
    // saved.
    if (aplicar == u"Si" || aplicar.isEmpty()) {
        const QString skin = Preferencias::lee(QStringLiteral("Skin"));
        aplicaSkin(skin.isEmpty() ? QStringLiteral("Snow Leopard") : skin);
    }
    QString tab = Preferencias::lee(QStringLiteral("Tab"));
    if (tab.isEmpty())
        tab = QStringLiteral("Top");
    // Any other saved value leaves the tab position unchanged.
    if (tab == u"Top")
        paginas_->setTabPosition(QTabWidget::North);
    else if (tab == u"Bottom")
        paginas_->setTabPosition(QTabWidget::South);
    else if (tab == u"Left")
        paginas_->setTabPosition(QTabWidget::West);
    else if (tab == u"Right")
        paginas_->setTabPosition(QTabWidget::East);
}

QString TMainForm::carpetaSkins() const
{
    return sesion_.DirectorioPrograma + QStringLiteral("Skins");
}

void TMainForm::aplicaSkin(const QString& nombre)
{
    QFile f(carpetaSkins() + u'/' + nombre + QStringLiteral(".qss"));
    // An empty name or an unreadable file clears the style sheet and the "skin" property, which
    // restores the default look.
    if (nombre.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        qApp->setStyleSheet(QString());
        qApp->setProperty("skin", QString());
        return;
    }
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    qApp->setProperty("skin", nombre);
}

void TMainForm::RegTabPosition(const QString& posicion)
{
    const std::pair<const char*, QTabWidget::TabPosition> tabla[] = {
        {"Top", QTabWidget::North}, {"Bottom", QTabWidget::South}, {"Right", QTabWidget::East}, {"Left", QTabWidget::West}};
    // Only the four listed names do anything; any other string neither moves the tabs nor is
    // saved.
    for (const auto& [nombre, p] : tabla) {
        if (posicion == QLatin1String(nombre)) {
            paginas_->setTabPosition(p);
            Preferencias::escribe(QStringLiteral("Tab"), posicion);
        }
    }
}

void TMainForm::estadoSinSesion()
{
    menuBar()->setVisible(false);
    panelOpciones_->setVisible(false);
    lateral_->setVisible(false);
    paginas_->setVisible(false);
    opcionesBtn_->setMenu(nullptr);
    terminales_->setVisible(false);
    QuitaAccesos(sesion_.Accesos);
    aplicaAccesos();
    // These five options stay hidden until CreaMenus shows those that match the payroll type.
    for (int n : {38, 39, 40, 41, 42})
        acciones_[n]->setVisible(false);
}

void TMainForm::estadoConSesion()
{
    menuBar()->setVisible(true);
    fecha_->setText(fechaLarga(QDate::currentDate()));
    // Panel 1 is left empty when the connection is not active.
    paneles_[1]->setText(sesion_.cx.activa() ? sesion_.cx.parametros().baseDeDatos : QString());
    paneles_[2]->setText(sesion_.UsuarioActual);
    paneles_[4]->setText(sesion_.VersionServidor);
    terminales_->setVisible(sesion_.esSysdba());
    aplicaAccesos();
    CreaMenus();
    muestraPanelDeOpciones(true);
    lateral_->setVisible(true);
    paginas_->setVisible(true);
    opcionesBtn_->setMenu(popup_);
}

void TMainForm::muestraPanelDeOpciones(bool visible)
{
    panelOpciones_->setVisible(visible);
    lateral_->setText(textoLateral(visible));
    verBarraOpciones_->setChecked(visible);
}

void TMainForm::aplicaAccesos()
{
    // Entry 7 repeats entry 6's name, so the item ends with entry 7's state.
    for (const TAcceso& a : sesion_.Accesos) {
        // Blank entries are skipped; a name that matches no option shows a message and leaves that
        // action as it was.
        if (a.Opcion.trimmed().isEmpty())
            continue;
        const Opcion* o = opcionPorMenu(a.Opcion);
        if (!o) {
            Mensaje(TipoMensaje::Informacion, QStringLiteral("Error: ") + a.Opcion, {QStringLiteral("Aceptar")}, this);
            continue;
        }
        // Kept apart from the enabled state, which Qt also drops for hidden items.
        acciones_[o->numero]->setEnabled(a.Abrir);
        acciones_[o->numero]->setProperty("derecho", a.Abrir);
    }
}

void TMainForm::CreaMenus()
{
    // The tree is rebuilt from scratch on every session, using the current payroll type.
    arbol_->clear();
    std::map<QString, QTreeWidgetItem*> nodos;
    for (const char* raiz : kNodosRaiz) {
        auto* item = new QTreeWidgetItem(arbol_, {QString::fromUtf8(raiz)});
        nodos[QString::fromUtf8(raiz)] = item;
    }
    for (const Opcion& o : opciones()) {
        if (!visibleParaNomina(o, sesion_.TipoNominaActual))
            continue;
        const QStringList camino = QString::fromUtf8(o.bajo).split(QStringLiteral(" / "));
        QTreeWidgetItem* padre = nodos[camino.first()];
        if (camino.size() > 1) {
            const QString clave = camino.join(u'/');
            if (!nodos.count(clave))
                nodos[clave] = new QTreeWidgetItem(padre, {camino.last()});
            padre = nodos[clave];
        }
        // "Importar de otros sistemas" always follows the payroll leaves.
        if (o.numero == 43)
            continue;
        auto* hoja = new QTreeWidgetItem(padre, {o.textoNodo()});
        hoja->setData(0, Qt::UserRole, o.numero);
    }
    // Added last so it comes after the payroll leaves under Interfaces; it bypasses the
    // payroll-type filter.
    auto* importar = new QTreeWidgetItem(nodos[QStringLiteral("Interfaces")], {opcion(43)->textoNodo()});
    importar->setData(0, Qt::UserRole, 43);
    // Gerencial's leaves come after Interfaces in the table; keep the six roots in order.
    for (int n : {38, 39, 40, 41, 42})
        acciones_[n]->setVisible(visibleParaNomina(*opcion(n), sesion_.TipoNominaActual));
    arbol_->expandAll();
}

QAction* TMainForm::accion(int numero) const
{
    const auto it = acciones_.find(numero);
    // Returns null for an unknown number instead of inserting an entry, as acciones_[] would.
    return it == acciones_.end() ? nullptr : it->second;
}

TAcceso TMainForm::TraeAcceso(const QString& menu) const
{
    return ::TraeAcceso(sesion_.Accesos, menu, sesion_.UsuarioActual);
}

QWidget* TMainForm::ventanaDeOpcion(int numero) const
{
    // Options 41 and 42 share one window.
    const int n = numero == 41 ? 42 : numero;
    const auto it = ventanas_.find(n);
    return it == ventanas_.end() ? nullptr : it->second.data();
}

QWidget* TMainForm::abreOpcion(int numero)
{
    const Opcion* o = opcion(numero);
    QAction* a = accion(numero);
    if (!o || !a)
        return nullptr;
    // An action that aplicaAccesos never touched has no "derecho" property, which reads as false,
    // so that option is refused.
    if (!a->property("derecho").toBool()) {
        SinAcceso();
        return nullptr;
    }
    // Modal windows are built, run and deleted on every call; a factory result that is not a
    // QDialog is deleted without being shown.
    if (o->esModal()) {
        const FabricaDeVentana fabrica = fabricaDeVentana(numero);
        QWidget* w = fabrica ? fabrica(*this) : creaDialogoEnConstruccion(this, QString::fromUtf8(o->nodo));
        if (auto* d = qobject_cast<QDialog*>(w))
            d->exec();
        delete w;
        return nullptr;
    }
    // Example: opening 41 while 42 is open reuses that tab, which is stored under 42.
    const int slot = numero == 41 ? 42 : numero;
    QWidget* ventana = ventanaDeOpcion(numero);
    if (!ventana) {
        const FabricaDeVentana fabrica = fabricaDeVentana(slot);
        // With no factory a placeholder is shown; its second argument tells whether the option has
        // a rights string.
        ventana = fabrica ? fabrica(*this) : new VentanaEnConstruccion(o->tituloTab(), o->derechos[0] != '\0');
        ventana->setObjectName(QString::fromUtf8(o->ventana));
        ventanas_[slot] = ventana;
        paginas_->addTab(ventana, o->tituloTab());
    }
    const int indice = paginas_->indexOf(ventana);
    // The shared NOI tab follows whichever of the two options opened it.
    paginas_->setTabText(indice, o->tituloTab());
    ventana->setProperty("nombreTab", o->nombreTab());
    ventana->setProperty("opcion", numero);
    // True for 41 and false for 42, so the shared window knows which pages to show.
    if (numero == 41 || numero == 42)
        ventana->setProperty("paginasDeImportacion", numero == 41);
    paginas_->setCurrentIndex(indice);
    // Rights are applied to the buttons each time the window is brought forward, not only when it
    // is created.
    aplicaDerechosABotones(numero, ventana);
    ventana->show();
    return ventana;
}

void TMainForm::aplicaDerechosABotones(int numero, QWidget* ventana)
{
    const Opcion* o = opcion(numero);
    const QString derechos = QString::fromLatin1(o->derechos);
    // An option with no rights string leaves the window's buttons as they are.
    if (!derechos.isEmpty())
        ::aplicaDerechosABotones(*this, *ventana, derechos, TraeAcceso(o->nombreMenu()));
}

void TMainForm::cierraTab(int indice)
{
    QWidget* w = paginas_->widget(indice);
    if (!w)
        return;
    // The map entry is erased so that ventanaDeOpcion no longer returns the window. Deletion waits
    // for the event loop, and hiding and unparenting take the window out of view until then.
    paginas_->removeTab(indice);
    for (auto it = ventanas_.begin(); it != ventanas_.end(); ++it) {
        if (it->second == w) {
            ventanas_.erase(it);
            break;
        }
    }
    w->deleteLater();
    w->hide();
    w->setParent(nullptr);
}

int TMainForm::ventanasAbiertas() const
{
    // The main window, the login window and one per tab, as the original counted forms.
    return 1 + (acceso_ ? 1 : 0) + paginas_->count();
}

void TMainForm::ActivarUsuario()
{
    // Refused while any tab is open, the calendar included.
    if (paginas_->count() > 0) {
        Mensaje(TipoMensaje::Informacion, kVentanasAbiertas, {QStringLiteral("Aceptar")}, this);
        return;
    }
    paginas_->setVisible(false);
    lateral_->setVisible(false);
    panelOpciones_->setVisible(false);
    opcionesBtn_->setMenu(nullptr);
    // The login window is created once and reused on later activations.
    if (!acceso_)
        acceso_ = new TfrmPassword(*this);
    acceso_->activa();
    acceso_->show();
}

TfrmPassword* TMainForm::ventanaDeAcceso() const
{
    return acceso_.data();
}

void TMainForm::abreCalendario()
{
    // The calendar tab is kept in calendario_, not ventanas_, and is created only when it is first
    // opened.
    if (!calendario_) {
        calendario_ = new TfrmCalendario;
        calendario_->setProperty("nombreTab", QStringLiteral("tsCalendario"));
        paginas_->addTab(calendario_, QStringLiteral("Calendario"));
    }
    paginas_->setCurrentWidget(calendario_);
}

void TMainForm::abreCalculadora()
{
    TfrmCalculadora d(this);
    d.exec();
}

void TMainForm::abreAcercaDe()
{
    // Non-modal, and deletes itself when closed.
    auto* d = new TfrmAcercaDe(sesion_.EmpresaActual.RazonSocial, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->show();
}

void TMainForm::abreSkins()
{
    TfrmSelectSkins d(*this);
    d.exec();
}

void TMainForm::terminaPrograma()
{
    terminado_ = true;
    if (acceso_)
        acceso_->close();
    close();
    // The event loop ends with exit code 1 after the windows are closed.
    QCoreApplication::exit(1);
}

bool TMainForm::event(QEvent* e)
{
    // Hints of the control under the mouse go to panel 0, not over the panels.
    if (e->type() == QEvent::StatusTip) {
        // Every status tip replaces panel 0's text, and the event is marked as handled.
        paneles_[0]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TMainForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Panel widths are recomputed from the status bar's width after every resize.
    ajustaPaneles();
}

void TMainForm::ajustaPaneles()
{
    const auto anchos = anchosDePaneles(statusBar()->width());
    for (size_t i = 0; i < paneles_.size(); ++i)
        paneles_[i]->setFixedWidth(anchos[i]);
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // A log entry is written for each close event that reaches the main window.
    RegistraBitacora(QStringLiteral("Salió del sistema"));
    QMainWindow::closeEvent(e);
}

void TMainForm::CalculaPeriodos(const QDateTime& fecha)
{
    ::CalculaPeriodos(fecha, sesion_.EmpresaActual.PeriodoRetardos, sesion_.InicioPeriodo, sesion_.FinPeriodo);
    sesion_.EmpresaActual.InicioPeriodo = sesion_.InicioPeriodo;
    sesion_.EmpresaActual.FinPeriodo = sesion_.FinPeriodo;
}

