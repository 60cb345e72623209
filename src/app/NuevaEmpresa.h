#pragma once

#include "db/Conexion.h"
#include "schema/Asistente.h"
#include "schema/Creacion.h"

#include <QString>
#include <QWizard>

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TRejillaEditable;

inline const QString kFaltaRazonSocial = QStringLiteral("Falta la Razón Social");
// Without a server SYSDBA's password is the one the program checks at login.
inline const QString kFaltaClaveSysdba =
    QStringLiteral("Falta la contraseña de SYSDBA: sin servidor, es la que Chelvo le pedirá a SYSDBA al entrar");
inline const QString kUsuarioYaExistia =
    QStringLiteral("El usuario ya existía en el servidor; use su contraseña actual");

// The administrator login a new company receives.
struct AdministradorNuevo {
    QString login;
    QString clave;             // empty when the server login already existed
    bool yaExistia = false;
};

// A fresh random password for a new administrator (letters and digits).
QString claveAleatoria(int largo = 14);

// An existing data file is set aside, never deleted: renamed beside itself
// with the date and time. Refused (ErrorBD) when the file is in use.
// Returns the new name.
QString apartaArchivoExistente(const QString& ruta, const QDateTime& ahora);

// Creates a company as the wizard does: the whole database (schema,
// engine, `Empresa` row), the wizard's rows, the administrator login with a
// random password (a server login through the services manager, or the
// program's own password hash without a server) and its grants. Without a
// server `p.clave` is required: it becomes SYSDBA's password hash, written
// with the administrator's. On any failure nothing is left behind and
// ErrorBD is thrown.
AdministradorNuevo creaEmpresaConAsistente(const ParametrosConexion& p, const EmpresaNueva& e,
                                           const OpcionesDeAsistente& o, const QString& login,
                                           const AvisoDeAvance& avance = {});

// Writes the connection of the punch server into an existing "Chelvo.ini"
// (mode 0600 afterwards). False when there is no such file.
bool escribeChelvoIni(const QString& ruta, const QString& servidor, const QString& baseDeDatos, const QString& login,
                      const QString& clave);

// "Asistente de Configuración de Chelvo": creates and fills a new company.
class TfrmNuevaEmpresa : public QWizard {
    Q_OBJECT
public:
    enum Pagina {
        wzInicio, wzDepartamentos, wzPuestos, wzSucursales, wzCentrosDeCosto, wzCalendarios, wzDiasFestivos,
        wzInterfases, wzArchivoDeDatos, wzFin
    };

    TfrmNuevaEmpresa(const QString& directorioPrograma, const QDate& hoy, QWidget* padre = nullptr);

    // The choices as the pages hold them now.
    OpcionesDeAsistente opciones() const;
    // "Crear Base de Datos". True when the company was created.
    bool CrearBaseDeDatos();
    void ActualizaFestivos();
    // "Ayuda": the page's own help page (named by its title), else the index.
    QString paginaDeAyudaActual() const;

    TRejillaEditable* rejilla(Pagina p) const;
    TRejillaEditable* rejillaNoOficiales() const { return noOficiales_; }
    QCheckBox* cbDespues(Pagina p) const;
    QSpinBox* seHastaOficiales() const { return hastaOficiales_; }
    QSpinBox* seHastaNoOficiales() const { return hastaNoOficiales_; }
    QLineEdit* edRazonSocial() const { return razonSocial_; }
    QLineEdit* edRFC() const { return rfc_; }
    QLineEdit* edArchivo() const { return archivo_; }
    QLineEdit* edServidor() const { return servidor_; }
    QLineEdit* edClaveSysdba() const { return claveSysdba_; }
    QLineEdit* edAdministrador() const { return administrador_; }
    QLabel* lblCalendario() const { return descripcionCalendario_; }
    QLabel* lblFinLogin() const { return finLogin_; }
    QLabel* lblFinClave() const { return finClave_; }
    QLabel* lblFinNota() const { return finNota_; }
    QRadioButton* rbNomina(int i) const { return nominas_[i]; }
    // Double click on "¿Incluir?".
    static void alternaIncluir(TRejillaEditable* r, int fila, int columna);

protected:
    // The "Fin" page only follows a created database.
    bool validateCurrentPage() override;

private:
    QWizardPage* paginaDeCatalogo(const QString& titulo, const QString& nombre, const QStringList& filas,
                                  const QString& textoDespues, Pagina p);
    std::vector<RenglonDeCatalogo> renglones(Pagina p) const;

    QString directorio_;
    QDate hoy_;
    TRejillaEditable* rejillas_[wzCalendarios + 1] = {};
    QCheckBox* despues_[wzCalendarios + 1] = {};
    TRejillaEditable* oficiales_ = nullptr;
    TRejillaEditable* noOficiales_ = nullptr;
    QSpinBox* hastaOficiales_ = nullptr;
    QSpinBox* hastaNoOficiales_ = nullptr;
    QLabel* descripcionCalendario_ = nullptr;
    QRadioButton* nominas_[3] = {};
    QLineEdit* razonSocial_ = nullptr;
    QLineEdit* rfc_ = nullptr;
    QLineEdit* archivo_ = nullptr;
    QLineEdit* servidor_ = nullptr;
    QLineEdit* claveSysdba_ = nullptr;
    QLineEdit* administrador_ = nullptr;
    QPushButton* crear_ = nullptr;
    QProgressBar* avance_ = nullptr;
    QLabel* finLogin_ = nullptr;
    QLabel* finClave_ = nullptr;
    QLabel* finNota_ = nullptr;
    bool creada_ = false;
};
