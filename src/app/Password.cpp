/*
 * Runs the login dialog of the main window: it gathers user, password, server and database, lists
 * remembered companies read from a file, and on Accept opens the session's connection and loads
 * the company into the shared Sesion. Aceptar keeps a fixed order: close the old connection, check
 * the password (by the program itself when there is no server), connect, then gate on on-disk
 * format, server version and the database's own version before rights are loaded. TraeEmpresa,
 * ServerVersion and TraeAccesos fill Sesion fields that later steps read. Remembered passwords are
 * stored ciphered with the program key and deciphered only into the password field.
 */
#include "app/Password.h"

#include "app/Actualizacion.h"
#include "app/Calculos.h"
#include "app/Main.h"
#include "db/Consulta.h"
#include "db/Servicios.h"
#include "platform/Cifrado.h"
#include "platform/ClavePrograma.h"
#include "platform/Preferencias.h"
#include "platform/Rutas.h"
#include "schema/ClavesDeUsuario.h"
#include "schema/Estadisticas.h"
#include "ui/Mensaje.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");
// What the server says of a wrong password; the embedded check says the same.
const QString kClaveNoDefinida = QStringLiteral("Your user name and password are not defined. Ask your database "
                                                "administrator to set up a Firebird login.");

// Both helpers show a box with the single button Aceptar, parented on the given widget.
void informa(QWidget* w, const QString& texto)
{
    Mensaje(TipoMensaje::Informacion, texto, {kAceptar}, w);
}

void error(QWidget* w, const QString& texto)
{
    Mensaje(TipoMensaje::Error, texto, {kAceptar}, w);
}

// Uses the same program key that seleccionaFila deciphers with, so a remembered password only
// round-trips through this program's key.
QString cifra(const QString& clave)
{
    return cifraClave(clave, clavePrograma());
}

} // namespace

// A function-local static returned by reference, so callers can replace the schema update before
// Aceptar runs it. By default it runs the second part of Actualizacion with the program version,
// the six characters of panel 3 starting at index 8, trimmed, and shows its report lines joined by
// carriage returns when there are any.
std::function<void(TMainForm&)>& TfrmPassword::actualizacionDeEsquema()
{
    static std::function<void(TMainForm&)> f = [](TMainForm& main) {
        Actualizacion a(main.conexion());
        a.parteB(main.panel(3)->text().mid(8, 6).trimmed());
        if (!a.informe().isEmpty())
            informa(&main, a.informe().join(QStringLiteral("\r")));
    };
    return f;
}

TfrmPassword::TfrmPassword(TMainForm& main) : QDialog(&main), main_(main)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Acceso a Chelvo"));
    // The dialog is deleted once it closes, so each path in Aceptar that calls close() returns
    // right after.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);

    panelSuperior_ = new QWidget;
    auto* form = new QFormLayout(panelSuperior_);
    usuario_ = new QLineEdit;
    usuario_->setObjectName(QStringLiteral("edUsuario"));
    clave_ = new QLineEdit;
    clave_->setObjectName(QStringLiteral("edPassword"));
    clave_->setEchoMode(QLineEdit::Password);
    servidor_ = new QLineEdit;
    servidor_->setObjectName(QStringLiteral("edServidor"));
    servidor_->setPlaceholderText(QStringLiteral("(este equipo)"));
    base_ = new QLineEdit;
    base_->setObjectName(QStringLiteral("edBaseDeDatos"));
    auto* carpeta = new QToolButton;
    carpeta->setText(QStringLiteral("..."));
    connect(carpeta, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Base de Datos"), base_->text(),
                                                       QStringLiteral("Firebird (*.fdb)"));
        if (!f.isEmpty())
            base_->setText(f);
    });
    auto* filaBase = new QHBoxLayout;
    filaBase->addWidget(base_);
    filaBase->addWidget(carpeta);
    recordar_ = new QCheckBox(QStringLiteral("Recordar"));
    recordar_->setObjectName(QStringLiteral("cbRecordar"));
    form->addRow(QStringLiteral("Usuario"), usuario_);
    form->addRow(QStringLiteral("Password"), clave_);
    form->addRow(QStringLiteral("Servidor"), servidor_);
    form->addRow(QStringLiteral("Base de Datos"), filaBase);
    form->addRow(QString(), recordar_);
    l->addWidget(panelSuperior_);

    // Column 0's item also stores, in its user role, the index of the row's entry in empresas_;
    // rows appear in reverse order, so every lookup goes through that index and never through the
    // row number.
    grid_ = new QTableWidget(0, 6);
    grid_->setObjectName(QStringLiteral("grdEmpresas"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Empresa"), QStringLiteral("Servidor"),
                                      QStringLiteral("Base de Datos"), QStringLiteral("Usuario"), QStringLiteral("Password")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int fila, int) { seleccionaFila(fila); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) {
        seleccionaFila(fila);
        Aceptar();
    });
    // Suprimir acts on the current row and only when there is one.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        QAction* suprimir = m.addAction(QStringLiteral("Suprimir"));
        if (m.exec(grid_->viewport()->mapToGlobal(p)) == suprimir && grid_->currentRow() >= 0)
            Suprimir(grid_->currentRow());
    });
    l->addWidget(grid_, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* aceptar = new QPushButton(kAceptar);
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    connect(aceptar, &QPushButton::clicked, this, &TfrmPassword::Aceptar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    l->addLayout(botones);
    // Enter in any of the four fields logs in.
    for (QLineEdit* e : {usuario_, clave_, servidor_, base_})
        connect(e, &QLineEdit::returnPressed, this, &TfrmPassword::Aceptar);

    resize(640, 420);
    empresas_ = LeeEmpresas(rutaLista());
    llenaGrid();
    activa();
}

QString TfrmPassword::rutaLista() const
{
    return rutaListaDeEmpresas(main_.sesion().DirectorioPrograma);
}

// Rebuilds every row, walking empresas_ from its end. The stored index is the distance to rend
// minus one: with three entries the first reverse iterator is 3 steps from rend, giving index 2,
// so row 0 shows the last entry.
void TfrmPassword::llenaGrid()
{
    grid_->setRowCount(0);
    // Highest number first.
    for (auto it = empresas_.rbegin(); it != empresas_.rend(); ++it) {
        const int r = grid_->rowCount();
        grid_->insertRow(r);
        auto* num = new QTableWidgetItem;
        num->setData(Qt::DisplayRole, it->Num);
        num->setData(Qt::UserRole, static_cast<int>(std::distance(it, empresas_.rend()) - 1));
        grid_->setItem(r, 0, num);
        grid_->setItem(r, 1, new QTableWidgetItem(it->RazonSocial));
        grid_->setItem(r, 2, new QTableWidgetItem(it->Servidor));
        grid_->setItem(r, 3, new QTableWidgetItem(it->DataBase));
        grid_->setItem(r, 4, new QTableWidgetItem(it->NombreDeUsuario));
        // The stored cipher text is never shown.
        grid_->setItem(r, 5, new QTableWidgetItem(it->ClaveDeAcceso.isEmpty() ? QString() : QStringLiteral("••••••")));
    }
}

// Clears the session's rights and applies that to the main window, so nothing stays enabled for
// the previous user while the dialog is up, then restores the server and database last written by
// Aceptar.
void TfrmPassword::activa()
{
    QuitaAccesos(main_.sesion().Accesos);
    main_.aplicaAccesos();
    // A blank server means this computer's embedded engine; it stays blank.
    servidor_->setText(Preferencias::lee(QStringLiteral("Servidor")));
    base_->setText(Preferencias::lee(QStringLiteral("DataBase")));
}

// Each time the dialog appears the login becomes the system user and the password is cleared; a
// listed company whose trimmed server and database equal the restored ones then overwrites both
// with its own. Rows run highest number first, so the newest matching entry wins.
void TfrmPassword::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    usuario_->setText(NombreUsuarioSistema());
    clave_->clear();
    // The listed company that was used last brings its own login.
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const EmpresaListada& em = empresas_[static_cast<size_t>(grid_->item(r, 0)->data(Qt::UserRole).toInt())];
        if (em.Servidor.trimmed() == servidor_->text().trimmed() && em.DataBase.trimmed() == base_->text().trimmed()) {
            grid_->selectRow(r);
            seleccionaFila(r);
            break;
        }
    }
    clave_->setFocus();
}

// Copies the server, database, login and deciphered password of the row's entry into the fields,
// reaching the entry through the index kept in column 0; rows out of range, such as -1, are
// ignored.
void TfrmPassword::seleccionaFila(int fila)
{
    if (fila < 0 || fila >= grid_->rowCount())
        return;
    const EmpresaListada& e = empresas_[static_cast<size_t>(grid_->item(fila, 0)->data(Qt::UserRole).toInt())];
    servidor_->setText(e.Servidor);
    base_->setText(e.DataBase);
    usuario_->setText(e.NombreDeUsuario);
    // value_or leaves the field empty when the stored text does not decipher, so a damaged entry
    // still lets the user type the password.
    clave_->setText(descifraClave(e.ClaveDeAcceso, clavePrograma()).value_or(QString()));
}

// Removes the entry behind the row, writes the list and reads it back, so empresas_ and the grid
// show what the file now holds and the indices in column 0 are rebuilt.
void TfrmPassword::Suprimir(int fila)
{
    if (fila < 0 || fila >= grid_->rowCount())
        return;
    const int i = grid_->item(fila, 0)->data(Qt::UserRole).toInt();
    empresas_.erase(empresas_.begin() + i);
    EscribeEmpresas(rutaLista(), empresas_);
    empresas_ = LeeEmpresas(rutaLista());
    llenaGrid();
}

// Failed attempts are counted across calls; once the count passes 3 the dialog closes.
void TfrmPassword::fallo(const QString& texto)
{
    error(this, QStringLiteral("Error en el acceso al sistema \r\r") + texto);
    if (++intentos_ > 3)
        close();
}

void TfrmPassword::Aceptar()
{
    Sesion& s = main_.sesion();
    const QString login = usuario_->text().trimmed();
    if (login.isEmpty()) {
        informa(this, QStringLiteral("Falta definir el Nombre del Usuario"));
        return;
    }
    if (main_.ventanasAbiertas() >= 7) {
        informa(this, QStringLiteral("Para activar otro usuario es necesario \rque cierre todas las ventanas activas"));
        return;
    }
    const QString servidor = servidor_->text().trimmed();
    const QString base = base_->text().trimmed();
    // Server and database are saved before the connection is tried, so even a failed attempt
    // becomes the next default shown by activa.
    Preferencias::escribe(QStringLiteral("Servidor"), servidor);
    Preferencias::escribe(QStringLiteral("DataBase"), base);
    // SYSDBA is recognised in any letter case; it decides the role, who may update the schema and
    // the full rights below.
    const bool sysdba = login.toUpper() == u"SYSDBA";
    try {
        s.cx.cierra();
        if (servidor.isEmpty()) {
            // The embedded engine checks no password: the program does,
            // through its own attachment as the file's owner.
            ParametrosConexion dueno;
            dueno.baseDeDatos = base;
            dueno.usuario = QStringLiteral("SYSDBA");
            Conexion revision = Conexion::abre(dueno);
            if (verificaClaveDeUsuario(revision, login, clave_->text()) == ResultadoDeClave::Incorrecta) {
                fallo(kClaveNoDefinida);
                return;
            }
        }
        ParametrosConexion p;
        p.servidor = servidor;
        p.baseDeDatos = base;
        p.usuario = usuario_->text();
        p.clave = clave_->text();
        p.rol = sysdba ? QStringLiteral("Administrador") : QStringLiteral("Normal");
        s.cx = Conexion::abre(p);
        // Server and password go into Sesion here, and UsuarioActual a few steps later, before
        // ServerVersion reads all three for the services connection.
        s.ServidorActual = servidor;
        s.ClaveActual = clave_->text();

        const VersionOds ods = s.cx.versionOds();
        // The on-disk format is checked before anything is read; an incompatible file ends the
        // program, not just this attempt.
        if (!odsCompatible(ods.mayor, ods.menor)) {
            error(this, QStringLiteral("La base de datos no es compatible con Chelvo 2.5\r\n\r\nUse el módulo de "
                                       "migración (Acualizador Chelvo)"));
            main_.terminaPrograma();
            return;
        }
        s.UsuarioActual = usuario_->text();

        ServerVersion();
        if (!servidorCompatible(s.NumeroVersionServidor)) {
            error(this, QStringLiteral("La versión ") + s.VersionServidor +
                            QStringLiteral(" del servidor no es compatible con Chelvo 2.5") + QStringLiteral("\r\n\r\n") +
                            QStringLiteral("Instale Firebird 2.5 o superior"));
            main_.terminaPrograma();
            return;
        }

        main_.RegistraBitacora(QStringLiteral("Ingreso al sistema"));
        // NivelUsuario starts at 0 so a login without a Usuarios row keeps the lowest level; a
        // false TraeEmpresa means the program is already ending.
        s.NivelUsuario = 0;
        if (!TraeEmpresa())
            return;
        {
            const DatosDeLaEmpresa d = Actualizacion(s.cx).parteA();
            versionBase_ = d.Version;
            s.EntradaSalidaManualActiva = d.EntradaSalidaManual;
            s.BitacoraActiva = d.Bitacora;
            s.ValorTicketComida = d.ValorTicketComida;
        }

        // The version gate: a newer database or an older one.
        const QString programa = main_.panel(3)->text().mid(8, 6);
        const QString versionBase = versionBase_.trimmed();
        const int P = NivelVersion(programa);
        const int D = NivelVersion(versionBase);
        // A lower NivelVersion for the program than for the database means the database is newer,
        // and the program ends. Any other textual difference needs SYSDBA, who runs the schema
        // update; any other user is sent out. Equal texts skip both branches.
        if (P < D) {
            error(this, QStringLiteral("¡La base de datos ya ha sido actualizada!\n\ra una versión más nueva\n\rVersión del Programa:") +
                            programa + QStringLiteral("\n\r") + QStringLiteral("Versión de la base de datos:") + versionBase);
            main_.terminaPrograma();
            return;
        }
        if (programa != versionBase) {
            if (!sysdba) {
                error(this, QStringLiteral("¡Se detectó una nueva versión!\n\rPara actualizar la versión, ingrese\n\rcon la "
                                           "clave de supervisor (SYSDBA)"));
                main_.terminaPrograma();
                return;
            }
            actualizacionDeEsquema()(main_);
            informa(this, QStringLiteral("Se actualizó a la versión ") + programa);
        }
        {
            // A new or fast-growing company gets its index statistics
            // measured by the first login that may do it.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            recalculaEstadisticasSiHaceFalta(s.cx);
            QApplication::restoreOverrideCursor();
        }

        // Rights are rebuilt from scratch after the dictionary loads: a normal user gets the
        // string stored for the login, empty when the login has no Usuarios row, and SYSDBA gets
        // level 1 and the administrator set.
        InitAccesos(s.Accesos);
        main_.TraeDiccionario();
        if (!sysdba) {
            PoneAccesos(s.Accesos, TraeAccesos(login));
        } else {
            s.NivelUsuario = 1;
            PoneAccesos(s.Accesos, AccesosAdministrador());
        }
        main_.estadoConSesion();

        // Only a company not already registered with the same name, server, database, login and
        // ciphered password is appended; its Num is the list's size, so with 4 entries the new one
        // gets 4.
        if (recordar_->isChecked()) {
            const QString cifrada = cifra(clave_->text());
            if (!Registrada(empresas_, s.EmpresaActual.RazonSocial, servidor, base, login, cifrada)) {
                EmpresaListada e;
                e.Num = static_cast<int>(empresas_.size());
                e.RazonSocial = s.EmpresaActual.RazonSocial;
                e.Servidor = servidor;
                e.DataBase = base;
                e.NombreDeUsuario = login;
                e.ClaveDeAcceso = cifrada;
                empresas_.push_back(e);
                EscribeEmpresas(rutaLista(), empresas_);
                llenaGrid();
            }
        }
        close();
    } catch (const ErrorBD& e) {
        fallo(e.mensaje());
    } catch (const std::exception& e) {
        fallo(QString::fromLocal8Bit(e.what()));
    }
}

// Fills the server's version text and number in Sesion and shows the text in panel 4. With no
// server the running embedded engine is asked through a read-only query; with a server the
// services manager is asked with the current login and password. The number is parsed from the
// upper-cased text, and Aceptar judges it with servidorCompatible.
void TfrmPassword::ServerVersion()
{
    Sesion& s = main_.sesion();
    if (s.ServidorActual.isEmpty()) {
        // Embedded: the engine in this process is the server.
        Transaccion tr(s.cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select rdb$get_context('SYSTEM', 'ENGINE_VERSION') From Rdb$Database"));
        s.VersionServidor = QStringLiteral("Firebird ") + q.primera().value()[0].toString().trimmed() +
                            QStringLiteral(" (embebido)");
    } else {
        Servicios svc(s.ServidorActual, s.UsuarioActual, s.ClaveActual);
        s.VersionServidor = svc.versionServidor();
    }
    s.NumeroVersionServidor = numeroDeVersionServidor(s.VersionServidor.toUpper());
    main_.panel(4)->setText(s.VersionServidor);
}

// Loads the Empresa row into EmpresaActual, first reset to defaults so nothing of a previous
// company survives, then sets the caption, the periods from the server's date and the payroll
// type. No row means an uninitialised database and ends the program, as does a permission error;
// any other database error is shown and the method still returns true.
bool TfrmPassword::TraeEmpresa()
{
    Sesion& s = main_.sesion();
    try {
        Transaccion tr(s.cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select e.*, es.Estado, (Select Count(*) From Empleados Where Status = 0) As Activos "
                                      "From Empresa e Left Join Estados es On es.ClaveEstado = e.ClaveEstado"));
        const auto fila = q.primera();
        if (!fila) {
            error(this, QStringLiteral("Error: La base de datos no ha sido inicializada"));
            main_.terminaPrograma();
            return false;
        }
        const Fila& f = *fila;
        TEmpresa& e = s.EmpresaActual;
        e = TEmpresa();
        e.RFC = f["RFC"].toString();
        e.CURP = f["CURP"].toString();
        e.RazonSocial = f["RazonSocial"].toString();
        e.ControlDeRetardos = f["ControlDeRetardos"].toInt();
        e.MinutosRetardo = f["MinutosRetardo"].toInt();
        e.MinutosHorarioAbierto = f["MinutosHorarioAbierto"].toInt();
        e.Retardos = f["Retardos"].toInt();
        e.PeriodoRetardos = f["PeriodoRetardos"].toInt();
        e.ToleranciaEntrada = f["ToleranciaEntrada"].toInt();
        e.ToleranciaSalida = f["ToleranciaSalida"].toInt();
        e.ToleranciaEntradaComida = f["ToleranciaEntradaComida"].toInt();
        e.ToleranciaSalidaComida = f["ToleranciaSalidaComida"].toInt();
        e.TipoRelojChecador = f["TipoRelojChecador"].toInt();
        const int motor = f.contiene(QStringLiteral("TipoEngine")) ? f["TipoEngine"].toInt() : -1;
        // TipoEngine stored as 0, 1 or 2 becomes 1, 2 or 3; a missing column or any other value
        // gives 0. For example 2 becomes 3 and 5 becomes 0.
        e.TipoEngine = motor >= 0 && motor <= 2 ? motor + 1 : 0;
        e.EntradaComida = f["EntradaComida"].toTime();
        e.SalidaComida = f["SalidaComida"].toTime();
        main_.ponCaption(e.RazonSocial);
        main_.CalculaPeriodos(main_.FechaServidor());
        s.TipoNominaActual = f.contiene(QStringLiteral("TipoNomina")) ? f["TipoNomina"].toInt() : 3;
    } catch (const ErrorBD& e) {
        if (e.mensaje().contains(QStringLiteral("permission"))) {
            error(this, QStringLiteral("Error: Necesita que el administrador (sysdba) le asigne derechos sobre esta base de datos"));
            main_.terminaPrograma();
            return false;
        }
        error(this, QStringLiteral("Error: ") + e.mensaje());
    }
    return true;
}

// Looks the login up in Usuarios ignoring case by upper-casing both sides, sets the session's
// level, department and project from the row and returns its rights string. With no row Sesion is
// left unchanged and an empty string is returned.
QString TfrmPassword::TraeAccesos(const QString& login)
{
    Sesion& s = main_.sesion();
    Transaccion tr(s.cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select Accesos, Nivel, ClaveDepartamento, ClaveProyecto From Usuarios "
                                  "Where Upper(Login) = :Login"));
    q.param(QStringLiteral("Login"), login.toUpper());
    const auto f = q.primera();
    if (!f)
        return {};
    s.NivelUsuario = (*f)["Nivel"].toInt();
    s.DepartamentoUsuario = (*f)["ClaveDepartamento"].toInt();
    s.ProyectoUsuario = (*f)["ClaveProyecto"].toInt();
    return (*f)["Accesos"].toString();
}
