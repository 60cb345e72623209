/*
 * Builds a wizard that gathers proposed catalogues, calendars, holidays, a payroll type and
 * connection data, then creates and fills a new company database with an administrator login. Each
 * page keeps its grid and check box in rejillas_, despues_, oficiales_ or noOficiales_, and
 * opciones() reads them back into an OpcionesDeAsistente when the create button is pressed.
 * CrearBaseDeDatos validates the form, moves any existing file aside with apartaArchivoExistente
 * and calls creaEmpresaConAsistente. That function hands creaEmpresa an engine-install step and a
 * fill step, which loads the catalogues, stores passwords or adds a server user, and grants rights
 * through instalaAdministrador. On success the login settings go to the ini file and preferences,
 * every earlier page is disabled and the wizard moves to the finish page with the login and
 * generated password.
 */
#include "app/NuevaEmpresa.h"

#include "app/Accesos.h"
#include "app/Actualizacion.h"
#include "db/Consulta.h"
#include "db/Servicios.h"
#include "platform/ArchivoIni.h"
#include "platform/Preferencias.h"
#include "platform/Rutas.h"
#include "platform/Version.h"
#include "schema/ClavesDeUsuario.h"
#include "schema/Permisos.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"
#include "ui/RejillaEditable.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Text stored in each ¿Incluir? cell; leeFestivos, renglones and opciones compare against kSi, so
// any other text counts as not included.
const QString kSi = QStringLiteral("Si");
const QString kNo = QStringLiteral("No");
const QString kAceptar = QStringLiteral("Aceptar");

// Accepts 1 to 20 ASCII letters that loginReservado does not reject; "Ana" passes, while "Ana2",
// "José" and an empty string fail, because digits and accented letters fall outside both ranges.
bool loginValido(const QString& login)
{
    if (login.isEmpty() || login.size() > 20 || loginReservado(login))
        return false;
    for (const QChar c : login)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

// Runs one parameterless statement in its own transaction and commits it at once, so statements
// that already ran stay committed if a later call throws.
void ejecutaSolo(const Conexion& cx, const QString& sql)
{
    Transaccion tr(cx);
    Consulta(tr, sql, Consulta::SinParametros).ejecuta();
    tr.commit();
}

// The administrator's row, grants and password, inside the new company.
void instalaAdministrador(const Conexion& cx, const AdministradorNuevo& a)
{
    {
        // The user row goes in first, in its own committed transaction; Nivel is 1, Nombre repeats
        // the login and both surnames stay empty.
        Transaccion tr(cx);
        Consulta q(tr, QStringLiteral("Insert Into Usuarios (Login, Nivel, Nombre, ApellidoPaterno, ApellidoMaterno, Accesos) "
                                      "Values (:Login, 1, :Login, '', '', :Accesos)"));
        q.param(QStringLiteral("Login"), a.login).param(QStringLiteral("Accesos"), AccesosAdministrador()).ejecuta();
        tr.commit();
    }
    for (const Concesion& c : concesionesDeAdministradorNuevo())
        ejecutaSolo(cx, sqlConcesion(c, a.login, true));
    QStringList procedimientos;
    {
        // Procedure names are gathered in a read-only transaction that closes before any grant
        // runs; Trim drops the blank padding of the system-table names, and the Coalesce keeps
        // only procedures whose system flag is zero or null.
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Trim(Rdb$Procedure_Name) From Rdb$Procedures "
                                                          "Where Coalesce(Rdb$System_Flag, 0) = 0"))
                                 .filas())
            procedimientos << f[0].toString();
    }
    // Every user procedure found gets an EXECUTE grant to the administrator, each in a separate
    // transaction.
    for (const QString& p : procedimientos)
        ejecutaSolo(cx, sqlConcesion({QStringLiteral("EXECUTE"), p, Concesion::Objeto::Procedimiento}, a.login, true));
}

// Writes Si or No and gives the text a distinct colour for each state; the item is checked because
// the cell may have none.
void ponIncluir(TRejillaEditable* r, int fila, int columna, bool si)
{
    r->setValor(fila, columna, si ? kSi : kNo);
    if (QTableWidgetItem* it = r->item(fila, columna))
        it->setForeground(si ? QColor(0, 128, 0) : QColor(200, 0, 0));
}

void llenaFestivos(TRejillaEditable* r, const std::vector<FestivoPropuesto>& filas)
{
    // Clears the grid first, so each call replaces the previous list instead of appending to it.
    r->limpia();
    const QLocale es(QLocale::Spanish, QLocale::Mexico);
    for (const FestivoPropuesto& f : filas) {
        const int i = r->agregaFila();
        // The date is shown as long Spanish (Mexico) text, while the QDate itself is kept in
        // Qt::UserRole so leeFestivos reads it back without parsing; the cell is made read-only,
        // so only the description and inclusion can change.
        QTableWidgetItem* it = new QTableWidgetItem(es.toString(f.fecha, QLocale::LongFormat));
        it->setData(Qt::UserRole, f.fecha);
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        r->setItem(i, 0, it);
        r->setValor(i, 1, f.descripcion);
        ponIncluir(r, i, 2, f.incluir);
    }
}

// Rebuilds the holiday list from the grid: the date from column 0's UserRole, the description from
// column 1, and inclusion true only when column 2 reads Si; rows without a date item are skipped.
std::vector<FestivoPropuesto> leeFestivos(const TRejillaEditable* r)
{
    std::vector<FestivoPropuesto> v;
    for (int i = 0; i < r->rowCount(); ++i) {
        const QTableWidgetItem* it = r->item(i, 0);
        if (!it)
            continue;
        v.push_back({it->data(Qt::UserRole).toDate(), r->texto(i, 1), r->texto(i, 2) == kSi});
    }
    return v;
}

} // namespace

// Draws largo characters from the alphabet with the system random generator, bounded by the
// alphabet's size; a largo of zero or less returns an empty string.
QString claveAleatoria(int largo)
{
    // No look-alike characters: the password is read off the screen once.
    static const QString letras = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString c;
    for (int i = 0; i < largo; ++i)
        c += letras[static_cast<int>(QRandomGenerator::system()->bounded(static_cast<quint32>(letras.size())))];
    return c;
}

// Renames an existing database file aside instead of deleting it and returns the new name; it
// throws ErrorBD when the file is in use or the rename fails.
QString apartaArchivoExistente(const QString& ruta, const QDateTime& ahora)
{
    {
        // Another process holding the file keeps the embedded engine out.
        ParametrosConexion p;
        p.baseDeDatos = ruta;
        p.usuario = QStringLiteral("SYSDBA");
        // Only an open error whose message mentions lock, in use or shutdown stops the move; any
        // other open failure is ignored and the rename goes ahead.
        try {
            Conexion cx = Conexion::abre(p);
            cx.cierra();
        } catch (const ErrorBD& e) {
            const QString m = e.mensaje().toLower();
            if (m.contains(QStringLiteral("lock")) || m.contains(QStringLiteral("in use")) ||
                m.contains(QStringLiteral("shutdown")))
                throw ErrorBD(QStringLiteral("El archivo %1 está en uso; ciérrelo antes de crear la base de datos")
                                  .arg(ruta));
        }
    }
    // The new name is the path plus a yyyyMMdd-HHmmss stamp; when that is taken, -2, -3 and so on
    // are appended until a free name appears, so two moves in the same second do not collide.
    QString nuevo = ruta + u'.' + ahora.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 2; QFileInfo::exists(nuevo); ++n)
        nuevo = ruta + u'.' + ahora.toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'-' + QString::number(n);
    if (!QFile::rename(ruta, nuevo))
        throw ErrorBD(QStringLiteral("No se pudo apartar el archivo %1").arg(ruta));
    return nuevo;
}

// Validates the company name and the admin login, and treats a blank servidor as embedded mode;
// the result carries the login, the generated password (cleared when the server login already
// existed) and yaExistia.
AdministradorNuevo creaEmpresaConAsistente(const ParametrosConexion& p, const EmpresaNueva& e,
                                           const OpcionesDeAsistente& o, const QString& login,
                                           const AvisoDeAvance& avance)
{
    if (e.razonSocial.trimmed().isEmpty())
        throw ErrorBD(kFaltaRazonSocial);
    const QString admin = login.trimmed();
    if (!loginValido(admin))
        throw ErrorBD(QStringLiteral("Error: El login del administrador debe tener solo letras (hasta 20) y no "
                                     "ser un nombre reservado"));
    const bool embebida = p.servidor.trimmed().isEmpty();
    // Once any hash exists a login without one is refused: SYSDBA needs his.
    if (embebida && p.clave.trimmed().isEmpty())
        throw ErrorBD(kFaltaClaveSysdba);
    AdministradorNuevo a{admin, claveAleatoria(), false};
    std::unique_ptr<Servicios> svc;
    if (!embebida) {
        svc = std::make_unique<Servicios>(p.servidor, p.usuario, p.clave);
        // An existing server login is not taken over: its password stays.
        a.yaExistia = svc->usuario(admin).has_value();
        if (a.yaExistia)
            a.clave.clear();
    }
    // Set only after the server user has been added, so the rollback below removes a user this
    // call created and never one that existed before.
    bool agregado = false;
    const auto motor = [](const Conexion& cx) { Actualizacion(cx).instalaMotor(); };
    // Runs after the engine step: it loads the chosen catalogues, then stores password hashes
    // (embedded) or adds the server login, and finally inserts the administrator and grants;
    // avance may be empty, so each report is guarded.
    const auto despues = [&](const Conexion& cx) {
        if (avance)
            avance(QStringLiteral("Catálogos, calendarios y días festivos"));
        llenaEmpresaNueva(cx, o);
        if (avance)
            avance(QStringLiteral("Usuario administrador"));
        // In embedded mode both the new admin's and SYSDBA's passwords are kept inside the
        // database itself.
        if (embebida) {
            guardaClaveDeUsuario(cx, admin, a.clave);
            guardaClaveDeUsuario(cx, QStringLiteral("SYSDBA"), p.clave);
        } else if (!a.yaExistia) {
            svc->agregaUsuario({admin, a.clave, admin, {}, {}, false});
            agregado = true;
        }
        instalaAdministrador(cx, a);
    };
    // If creation fails after the server user was added, that user is deleted; an error during the
    // deletion is swallowed so the original exception is the one rethrown.
    try {
        creaEmpresa(p, e, avance, motor, despues);
    } catch (...) {
        if (agregado) {
            try {
                svc->suprimeUsuario(admin);
            } catch (const ErrorBD&) {
            }
        }
        throw;
    }
    return a;
}

bool escribeChelvoIni(const QString& ruta, const QString& servidor, const QString& baseDeDatos, const QString& login,
                      const QString& clave)
{
    // Returns false without writing when the ini file is absent, so this function never creates
    // one.
    if (!QFileInfo::exists(ruta))
        return false;
    ArchivoIni ini(ruta);
    ini.escribeCadena(QStringLiteral("DB"), QStringLiteral("DataBase"), QStringLiteral("FireBirdChelvo25"));
    ini.escribeCadena(QStringLiteral("Enlace"), QStringLiteral("DataBase"), QStringLiteral("Enlace_FireBirdChelvo25"));
    // Both connection sections receive the same server, file, login, password and port; a blank
    // server is written as localhost.
    for (const QString& s : {QStringLiteral("FireBirdChelvo25"), QStringLiteral("Enlace_FireBirdChelvo25")}) {
        ini.escribeCadena(s, QStringLiteral("Server"), servidor.isEmpty() ? QStringLiteral("localhost") : servidor);
        ini.escribeCadena(s, QStringLiteral("DataBase"), baseDeDatos);
        ini.escribeCadena(s, QStringLiteral("UserName"), login);
        ini.escribeCadena(s, QStringLiteral("Password"), clave);
        ini.escribeCadena(s, QStringLiteral("Port"), QStringLiteral("3050"));
    }
    const bool ok = ini.guarda();
    // Owner-only permissions are applied whatever the save returned, because the file now holds a
    // plain password; the return value reports only the save.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ok;
}

// ---------------------------------------------------------------- window

void TfrmNuevaEmpresa::alternaIncluir(TRejillaEditable* r, int fila, int columna)
{
    // Only double clicks on the last column toggle, and out-of-range rows are ignored; Si becomes
    // No and anything else becomes Si.
    if (!r || fila < 0 || fila >= r->rowCount() || columna != r->columnCount() - 1)
        return;
    ponIncluir(r, fila, columna, r->texto(fila, columna) != kSi);
}

// Builds a catalogue page with a No./name/¿Incluir? grid and a "define later" check box, storing
// both under p for rejilla, cbDespues and opciones().
QWizardPage* TfrmNuevaEmpresa::paginaDeCatalogo(const QString& titulo, const QString& nombre, const QStringList& filas,
                                                const QString& textoDespues, Pagina p)
{
    auto* pg = new QWizardPage;
    pg->setTitle(titulo);
    auto* l = new QVBoxLayout(pg);
    auto* r = new TRejillaEditable;
    r->setObjectName(QStringLiteral("grd") + titulo);
    r->setColumnas({{QStringLiteral("No."), TRejillaEditable::Tipo::Entero, 0, 40, true},
                    {nombre, TRejillaEditable::Tipo::Texto, 0, 340, false},
                    {QStringLiteral("¿Incluir?"), TRejillaEditable::Tipo::Texto, 0, 70, true}});
    r->verticalHeader()->hide();
    r->setRowCount(0);
    // The grid always gets 500 rows: filas.value(i) gives an empty string past the end of the
    // list, so with three proposals rows 4 to 500 are blank yet marked Si.
    for (int i = 0; i < 500; ++i) {
        const int f = r->agregaFila();
        r->setValor(f, 0, f + 1);
        r->setValor(f, 1, filas.value(i));
        ponIncluir(r, f, 2, true);
    }
    connect(r, &QTableWidget::cellDoubleClicked, this, [r](int f, int c) { alternaIncluir(r, f, c); });
    l->addWidget(r, 1);
    auto* cb = new QCheckBox(textoDespues);
    l->addWidget(cb);
    rejillas_[p] = r;
    despues_[p] = cb;
    return pg;
}

TfrmNuevaEmpresa::TfrmNuevaEmpresa(const QString& directorioPrograma, const QDate& hoy, QWidget* padre)
    : QWizard(padre), directorio_(directorioPrograma), hoy_(hoy)
{
    setObjectName(QStringLiteral("TfrmNuevaEmpresa"));
    setWindowTitle(QStringLiteral("Asistente de Configuración de Chelvo ") + QString::fromLatin1(kVersionChelvo));
    setWizardStyle(QWizard::ClassicStyle);
    // Custom buttons 1 and 2 jump to the first page and to the data-file page; Back is hidden on
    // the start page.
    setOptions(QWizard::HaveHelpButton | QWizard::HaveCustomButton1 | QWizard::HaveCustomButton2 |
               QWizard::NoBackButtonOnStartPage);
    setButtonText(QWizard::CustomButton1, QStringLiteral("Ir a la &Primera página"));
    setButtonText(QWizard::CustomButton2, QStringLiteral("Ir a la &Última página"));
    setButtonText(QWizard::BackButton, QStringLiteral("< &Atrás"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Siguiente >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Fin"));
    setButtonText(QWizard::CancelButton, QStringLiteral("&Cancelar"));
    setButtonText(QWizard::HelpButton, QStringLiteral("&Ayuda"));
    connect(this, &QWizard::helpRequested, this, [this] { AbrirArchivo(paginaDeAyudaActual()); });
    // A jump steps with back() until at or before the target, then next() until it is reached;
    // currentId() >= 0 ends the loop if no page is current. After creation the jump does nothing.
    connect(this, &QWizard::customButtonClicked, this, [this](int b) {
        if (creada_)
            return;
        const int destino = b == QWizard::CustomButton1 ? wzInicio : wzArchivoDeDatos;
        while (currentId() > destino)
            back();
        while (currentId() < destino && currentId() >= 0)
            next();
    });

    {
        auto* pg = new QWizardPage;
        pg->setTitle(QStringLiteral("Inicio"));
        auto* l = new QVBoxLayout(pg);
        auto* t = new QLabel(QStringLiteral(
            "Este asistente crea la base de datos de su empresa y la deja lista para trabajar: departamentos, "
            "puestos, sucursales, centros de costo, calendarios de asistencia, días festivos, el catálogo de "
            "incidencias de su sistema de nómina y el usuario administrador.\n\n"
            "Revise cada página, cambie lo que necesite y en la página «Archivo de Datos» pulse «Crear Base de Datos»."));
        t->setWordWrap(true);
        l->addWidget(t);
        l->addStretch();
        setPage(wzInicio, pg);
    }
    setPage(wzDepartamentos, paginaDeCatalogo(QStringLiteral("Departamentos"), QStringLiteral("Departamento"),
                                              departamentosPropuestos(),
                                              QStringLiteral("Definiré mis departamentos posteriormente"), wzDepartamentos));
    setPage(wzPuestos, paginaDeCatalogo(QStringLiteral("Puestos"), QStringLiteral("Puesto"), puestosPropuestos(),
                                        QStringLiteral("Definiré mis puestos posteriormente"), wzPuestos));
    setPage(wzSucursales, paginaDeCatalogo(QStringLiteral("Sucursales"), QStringLiteral("Sucursal"), sucursalesPropuestas(),
                                           QStringLiteral("No deseo llevar un control por Sucursales"), wzSucursales));
    setPage(wzCentrosDeCosto,
            paginaDeCatalogo(QStringLiteral("Centros de Costo"), QStringLiteral("Centro de Costo"), {},
                             QStringLiteral("No deseo llevar un control por Centros de Costo"), wzCentrosDeCosto));
    {
        auto* pg = new QWizardPage;
        pg->setTitle(QStringLiteral("Calendarios"));
        auto* l = new QVBoxLayout(pg);
        auto* r = new TRejillaEditable;
        r->setObjectName(QStringLiteral("grdCalendarios"));
        r->setColumnas({{QStringLiteral("No."), TRejillaEditable::Tipo::Entero, 0, 40, true},
                        {QStringLiteral("Calendario"), TRejillaEditable::Tipo::Texto, 0, 340, true},
                        {QStringLiteral("¿Incluir?"), TRejillaEditable::Tipo::Texto, 0, 70, true}});
        r->verticalHeader()->hide();
        // Rows follow the order of calendariosPropuestos(), which the description handler below
        // relies on: row f shows the description of proposal f.
        for (const CalendarioPropuesto& c : calendariosPropuestos()) {
            const int f = r->agregaFila();
            r->setValor(f, 0, f + 1);
            r->setValor(f, 1, c.nombre);
            ponIncluir(r, f, 2, true);
        }
        connect(r, &QTableWidget::cellDoubleClicked, this, [r](int f, int c) { alternaIncluir(r, f, c); });
        descripcionCalendario_ = new QLabel;
        descripcionCalendario_->setObjectName(QStringLiteral("lblDescripcionCalendario"));
        descripcionCalendario_->setWordWrap(true);
        descripcionCalendario_->setMinimumHeight(60);
        // A row outside the proposal list, including -1 when no cell is current, clears the
        // description.
        connect(r, &QTableWidget::currentCellChanged, this, [this](int f) {
            const auto& c = calendariosPropuestos();
            descripcionCalendario_->setText(f >= 0 && f < static_cast<int>(c.size()) ? c[static_cast<size_t>(f)].descripcion
                                                                                     : QString());
        });
        l->addWidget(r, 1);
        l->addWidget(descripcionCalendario_);
        auto* cb = new QCheckBox(QStringLiteral("Definiré mis calendarios posteriormente"));
        l->addWidget(cb);
        rejillas_[wzCalendarios] = r;
        despues_[wzCalendarios] = cb;
        // Moving the current cell from none to row 0 emits currentCellChanged, so the first
        // calendar's description shows from the start.
        r->setCurrentCell(0, 1);
        setPage(wzCalendarios, pg);
    }
    {
        auto* pg = new QWizardPage;
        pg->setTitle(QStringLiteral("Días Festivos"));
        auto* l = new QVBoxLayout(pg);
        auto* tabs = new QTabWidget;
        // Builds one holiday tab: a year spin box bounded to 2000–2200, starting at today's year
        // clamped into that range, above a Fecha/Descripción/¿Incluir? grid; both are handed back
        // through the reference parameters into the member fields.
        auto festivos = [&](const QString& titulo, TRejillaEditable*& r, QSpinBox*& hasta) {
            auto* w = new QWidget;
            auto* v = new QVBoxLayout(w);
            auto* h = new QHBoxLayout;
            h->addWidget(new QLabel(QStringLiteral("Hasta el año")));
            hasta = new QSpinBox;
            hasta->setRange(2000, 2200);
            hasta->setValue(qBound(2000, hoy_.year(), 2200));
            h->addWidget(hasta);
            h->addStretch();
            v->addLayout(h);
            r = new TRejillaEditable;
            r->setColumnas({{QStringLiteral("Fecha"), TRejillaEditable::Tipo::Texto, 0, 260, true},
                            {QStringLiteral("Descripción"), TRejillaEditable::Tipo::Texto, 0, 340, true},
                            {QStringLiteral("¿Incluir?"), TRejillaEditable::Tipo::Texto, 0, 70, true}});
            r->verticalHeader()->hide();
            TRejillaEditable* rr = r;
            connect(r, &QTableWidget::cellDoubleClicked, this, [rr](int f, int c) { alternaIncluir(rr, f, c); });
            v->addWidget(r, 1);
            tabs->addTab(w, titulo);
        };
        festivos(QStringLiteral("Oficiales"), oficiales_, hastaOficiales_);
        festivos(QStringLiteral("No oficiales"), noOficiales_, hastaNoOficiales_);
        // Changing an end year refills that tab from today's year up to the chosen year,
        // discarding edits made in it.
        connect(hastaOficiales_, &QSpinBox::valueChanged, this,
                [this](int anio) { llenaFestivos(oficiales_, festivosOficialesDesde(hoy_.year(), anio)); });
        connect(hastaNoOficiales_, &QSpinBox::valueChanged, this,
                [this](int anio) { llenaFestivos(noOficiales_, festivosNoOficialesDesde(hoy_.year(), anio)); });
        l->addWidget(tabs, 1);
        setPage(wzDiasFestivos, pg);
        // The spin boxes got their values before these connections existed, so the grids are
        // filled once here explicitly.
        ActualizaFestivos();
    }
    {
        auto* pg = new QWizardPage;
        pg->setTitle(QStringLiteral("Interfaces"));
        auto* l = new QVBoxLayout(pg);
        auto* g = new QGroupBox(QStringLiteral("Sistema de Nómina"));
        auto* gl = new QVBoxLayout(g);
        const QString nombres[] = {QStringLiteral("NOI 5"), QStringLiteral("NOI 3.5, 4.0 y 4.5"),
                                   QStringLiteral("ContPAQ iNominas y NomiPAQ")};
        // The button's index, 0 to 2, becomes tipoNomina in opciones(); the first one is checked
        // so a choice exists from the start.
        for (int i = 0; i < 3; ++i) {
            nominas_[i] = new QRadioButton(nombres[i]);
            gl->addWidget(nominas_[i]);
        }
        nominas_[0]->setChecked(true);
        l->addWidget(g);
        l->addStretch();
        setPage(wzInterfases, pg);
    }
    {
        auto* pg = new QWizardPage;
        pg->setTitle(QStringLiteral("Archivo de Datos"));
        auto* f = new QFormLayout(pg);
        razonSocial_ = new QLineEdit;
        razonSocial_->setObjectName(QStringLiteral("edRazonSocial"));
        razonSocial_->setMaxLength(100);
        rfc_ = new QLineEdit;
        rfc_->setObjectName(QStringLiteral("edRFC"));
        rfc_->setMaxLength(20);
        archivo_ = new QLineEdit;
        archivo_->setObjectName(QStringLiteral("edArchivoDeDatos"));
        // A blank server is this computer's embedded engine.
        servidor_ = new QLineEdit;
        servidor_->setObjectName(QStringLiteral("edServidor"));
        servidor_->setPlaceholderText(QStringLiteral("(este equipo)"));
        claveSysdba_ = new QLineEdit;
        claveSysdba_->setObjectName(QStringLiteral("edClaveSysdba"));
        claveSysdba_->setEchoMode(QLineEdit::Password);
        // With a server it is the server's; without one, the password the
        // program will ask SYSDBA for from now on.
        claveSysdba_->setToolTip(QStringLiteral("Con servidor, la contraseña de SYSDBA en el servidor; sin servidor, "
                                                "la que Chelvo pedirá a SYSDBA al entrar"));
        administrador_ = new QLineEdit;
        administrador_->setObjectName(QStringLiteral("edAdministrador"));
        administrador_->setMaxLength(20);
        // The proposed admin login is derived from the operating-system user name;
        // creaEmpresaConAsistente still validates whatever the field holds.
        administrador_->setText(loginPropuesto(NombreUsuarioSistema()));
        auto* busca = new QPushButton(QStringLiteral("..."));
        // A save dialog lets the user name a file that does not exist yet; cancelling leaves the
        // field unchanged.
        connect(busca, &QPushButton::clicked, this, [this] {
            const QString r = QFileDialog::getSaveFileName(this, QStringLiteral("Archivo de Datos"), archivo_->text(),
                                                           QStringLiteral("Firebird (*.fdb)"));
            if (!r.isEmpty())
                archivo_->setText(r);
        });
        auto* h = new QHBoxLayout;
        h->addWidget(archivo_);
        h->addWidget(busca);
        f->addRow(QStringLiteral("Razón Social"), razonSocial_);
        f->addRow(QStringLiteral("RFC"), rfc_);
        f->addRow(QStringLiteral("Archivo de Datos"), h);
        f->addRow(QStringLiteral("Servidor"), servidor_);
        f->addRow(QStringLiteral("Contraseña de SYSDBA"), claveSysdba_);
        f->addRow(QStringLiteral("Usuario administrador"), administrador_);
        crear_ = new QPushButton(QStringLiteral("Crear Base de Datos"));
        crear_->setObjectName(QStringLiteral("btnCrearBaseDeDatos"));
        connect(crear_, &QPushButton::clicked, this, [this] { CrearBaseDeDatos(); });
        f->addRow(QString(), crear_);
        avance_ = new QProgressBar;
        // A range of 0 to 0 makes the bar a busy indicator; it stays hidden until creation starts.
        avance_->setRange(0, 0);
        avance_->setVisible(false);
        f->addRow(QString(), avance_);
        setPage(wzArchivoDeDatos, pg);
        // The proposed file: "Data/Chelvo.fdb" in the program's folder.
        const QString carpeta = QDir(directorio_).filePath(QStringLiteral("Data"));
        // The Data folder is created when the wizard is built, so the proposed path and the file
        // dialog start in an existing folder.
        QDir().mkpath(carpeta);
        archivo_->setText(QDir(carpeta).filePath(QStringLiteral("Chelvo.fdb")));
    }
    {
        auto* pg = new QWizardPage;
        pg->setTitle(QStringLiteral("Fin"));
        pg->setFinalPage(true);
        auto* l = new QVBoxLayout(pg);
        auto* t = new QLabel(QStringLiteral("¡Felicidades! Usted ha concluido el proceso de instalación de Chelvo 2.5"));
        t->setWordWrap(true);
        l->addWidget(t);
        l->addWidget(new QLabel(QStringLiteral("Al iniciar la sesión se le pedirá el siguiente nombre de usuario y contraseña.")));
        auto* form = new QFormLayout;
        finLogin_ = new QLabel;
        finLogin_->setObjectName(QStringLiteral("lblFinLogin"));
        finClave_ = new QLabel;
        finClave_->setObjectName(QStringLiteral("lblFinClave"));
        // The password label is mouse-selectable so the generated password can be copied.
        finClave_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QStringLiteral("Usuario:"), finLogin_);
        form->addRow(QStringLiteral("Contraseña:"), finClave_);
        l->addLayout(form);
        finNota_ = new QLabel(QStringLiteral("Le sugerimos que cambie posteriormente la contraseña"));
        finNota_->setObjectName(QStringLiteral("lblFinNota"));
        finNota_->setWordWrap(true);
        l->addWidget(finNota_);
        l->addStretch();
        setPage(wzFin, pg);
    }
    // The finish page is reachable only after the database exists.
    page(wzArchivoDeDatos)->setCommitPage(true);
    // The commit page's button is relabelled to read like Next; validateCurrentPage still keeps it
    // from advancing until the database exists.
    setButtonText(QWizard::CommitButton, QStringLiteral("&Siguiente >"));
    resize(720, 560);
}

QString TfrmNuevaEmpresa::paginaDeAyudaActual() const
{
    const QWizardPage* p = currentPage();
    // Passes the program folder with a trailing slash and the current page's title, or an empty
    // title when no page is current.
    return paginaDeAyuda(QDir(directorio_).absolutePath() + u'/', p ? p->title() : QString());
}

bool TfrmNuevaEmpresa::validateCurrentPage()
{
    // Blocks leaving the data-file page until CrearBaseDeDatos sets creada_; for every other page
    // this returns true.
    return currentId() != wzArchivoDeDatos || creada_;
}

void TfrmNuevaEmpresa::ActualizaFestivos()
{
    // Refills both holiday tabs from today's year to each spin box's year, discarding any edits.
    llenaFestivos(oficiales_, festivosOficialesDesde(hoy_.year(), hastaOficiales_->value()));
    llenaFestivos(noOficiales_, festivosNoOficialesDesde(hoy_.year(), hastaNoOficiales_->value()));
}

TRejillaEditable* TfrmNuevaEmpresa::rejilla(Pagina p) const
{
    // wzDiasFestivos maps to the official-holiday grid; only wzDepartamentos through wzCalendarios
    // have stored grids, and any other page gives null.
    if (p == wzDiasFestivos)
        return oficiales_;
    return p >= wzDepartamentos && p <= wzCalendarios ? rejillas_[p] : nullptr;
}

QCheckBox* TfrmNuevaEmpresa::cbDespues(Pagina p) const
{
    return p >= wzDepartamentos && p <= wzCalendarios ? despues_[p] : nullptr;
}

std::vector<RenglonDeCatalogo> TfrmNuevaEmpresa::renglones(Pagina p) const
{
    std::vector<RenglonDeCatalogo> v;
    // Reads every row of a catalogue grid, blank ones included, as name plus inclusion; p must be
    // a page that has a grid.
    const TRejillaEditable* r = rejillas_[p];
    for (int i = 0; i < r->rowCount(); ++i)
        v.push_back({r->texto(i, 1), r->texto(i, 2) == kSi});
    return v;
}

OpcionesDeAsistente TfrmNuevaEmpresa::opciones() const
{
    OpcionesDeAsistente o;
    o.departamentos = renglones(wzDepartamentos);
    o.puestos = renglones(wzPuestos);
    o.sucursales = renglones(wzSucursales);
    o.centrosDeCosto = renglones(wzCentrosDeCosto);
    // Calendars contribute only inclusion flags, one per row in grid order.
    for (int i = 0; i < rejillas_[wzCalendarios]->rowCount(); ++i)
        o.calendarios.push_back(rejillas_[wzCalendarios]->texto(i, 2) == kSi);
    o.sinDepartamentos = despues_[wzDepartamentos]->isChecked();
    o.sinPuestos = despues_[wzPuestos]->isChecked();
    o.sinSucursales = despues_[wzSucursales]->isChecked();
    o.sinCentrosDeCosto = despues_[wzCentrosDeCosto]->isChecked();
    o.sinCalendarios = despues_[wzCalendarios]->isChecked();
    o.festivos = leeFestivos(oficiales_);
    o.festivosNoOficiales = leeFestivos(noOficiales_);
    for (int i = 0; i < 3; ++i)
        if (nominas_[i]->isChecked())
            o.tipoNomina = i;
    return o;
}

// Validates the form, creates the database, records the login settings and moves to the finish
// page; it returns true only on success, and false at once when a database was already created.
bool TfrmNuevaEmpresa::CrearBaseDeDatos()
{
    if (creada_)
        return false;
    // Checks run in this order; the first failure shows a warning and returns without touching any
    // file.
    const QString ruta = archivo_->text().trimmed();
    if (ruta.isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, QStringLiteral("Seleccione un nombre de archivo para la base de datos"), {kAceptar}, this);
        return false;
    }
    if (razonSocial_->text().trimmed().isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, kFaltaRazonSocial, {kAceptar}, this);
        return false;
    }
    const QString servidor = servidor_->text().trimmed();
    if (servidor.isEmpty() && claveSysdba_->text().trimmed().isEmpty()) {
        Mensaje(TipoMensaje::Advertencia, kFaltaClaveSysdba, {kAceptar}, this);
        return false;
    }
    try {
        // An existing file needs explicit confirmation and is then renamed aside, never
        // overwritten; a failure while renaming lands in the ErrorBD handler below.
        if (QFileInfo::exists(ruta)) {
            if (Mensaje(TipoMensaje::Confirmacion,
                        QStringLiteral("¡La información de esta base de datos se perdera!\r\n ¿Esta seguro de proceder?"),
                        {kSi, kNo}, this, QStringLiteral("¡Este archivo ya existe!")) != kSi)
                return false;
            apartaArchivoExistente(ruta, QDateTime::currentDateTime());
        }
        crear_->setEnabled(false);
        avance_->setVisible(true);
        ParametrosConexion p;
        p.servidor = servidor;
        p.baseDeDatos = ruta;
        p.usuario = QStringLiteral("SYSDBA");
        p.clave = claveSysdba_->text();
        EmpresaNueva e;
        e.razonSocial = razonSocial_->text().trimmed();
        e.rfc = rfc_->text().trimmed();
        const OpcionesDeAsistente o = opciones();
        e.tipoNomina = o.tipoNomina;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        AdministradorNuevo a;
        try {
            // The progress callback writes each step name into the bar and processes pending
            // events except user input, so the window repaints during the long run while clicks
            // and keys are held back.
            a = creaEmpresaConAsistente(p, e, o, administrador_->text(),
                                        [this](const QString& paso) {
                                            avance_->setFormat(paso);
                                            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                        });
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        avance_->setVisible(false);
        // The SYSDBA password is cleared from the form once it has been used.
        claveSysdba_->clear();
        // The ini file is written only for a newly made login, since an existing server login has
        // no known password to store.
        if (!a.yaExistia)
            escribeChelvoIni(QDir(directorio_).filePath(QStringLiteral("Chelvo.ini")), servidor, ruta, a.login, a.clave);
        Preferencias::escribe(QStringLiteral("Servidor"), servidor);
        Preferencias::escribe(QStringLiteral("DataBase"), ruta);
        Preferencias::escribe(QStringLiteral("user_name"), a.login);
        Preferencias::escribe(QStringLiteral("Init"), QStringLiteral("No"));
        finLogin_->setText(a.login);
        // For an existing login no password is shown, and the note comes from kUsuarioYaExistia.
        finClave_->setText(a.yaExistia ? QString() : a.clave);
        finNota_->setText(a.yaExistia ? kUsuarioYaExistia
                                      : QStringLiteral("Le sugerimos que cambie posteriormente la contraseña"));
        creada_ = true;
        // Every page but Fin is disabled and both jump buttons are turned off; next() then passes
        // the commit page now that creada_ is set, and Back is disabled on the finish page.
        for (int id : pageIds())
            if (id != wzFin)
                page(id)->setEnabled(false);
        button(QWizard::CustomButton1)->setEnabled(false);
        button(QWizard::CustomButton2)->setEnabled(false);
        next();
        button(QWizard::BackButton)->setEnabled(false);
        return true;
    } catch (const ErrorBD& err) {
        QApplication::restoreOverrideCursor();
        avance_->setVisible(false);
        crear_->setEnabled(true);
        Mensaje(TipoMensaje::Error, err.mensaje(), {kAceptar}, this);
        return false;
    }
}
