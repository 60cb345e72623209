#pragma once

#include "db/Consulta.h"
#include "masterdata/FuenteDeImagen.h"
#include "masterdata/ReglasDeEmpleado.h"
#include "reports/ImpresionConPlantilla.h"
#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"
#include "ui/ContextoDeVentana.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimeEdit;
class QToolButton;
class TRejillaDeCalendario;

// Texts of the employee window.
inline const QString kSinAccesoEmpleado = QStringLiteral("¡Usted no tiene acceso a los datos de este empleado!");
inline const QString kFaltaCalendario = QStringLiteral("Falta definir un Calendario de Asistencia");
inline const QString kControlSinCalendario = QStringLiteral(
    "Necesita un Calendario de Asistencia de referencia\n\rpara aplicar Horario Abierto con Control de Asistencia");
inline const QString kFaltaNombre = QStringLiteral("Falta el nombre del empleado");
inline const QString kComidaMinima =
    QStringLiteral("El horario general de comida debe ser mínimo 60 minutos después de su hora de entrada");
inline const QString kEmpleadoSuprimido = QStringLiteral("El registro del Empleado ha sido suprimido por otro medio");
inline const QString kConfirmaSuprimirEmpleado = QStringLiteral(
    "Al suprimir al empleado se borrará su historial.\r\n\r\nSi desea conservar el historial, solo cambie\r\n\r\n"
    "el estatus a baja o baja temporal.\r\n\r\n¿Esta seguro de suprimir este registro?");
inline const QString kErrorAlGuardarEmpleado = QStringLiteral("Error al actualizar los datos \r\r\r\r");
inline const QString kClaveNoCero = QStringLiteral("La clave no puede ser cero");
inline const QString kSeleccioneEmpleado = QStringLiteral("Seleccione un Empleado");
inline const QString kFuenteNoSeAbre = QStringLiteral("¡La fuente de datos no se puede abrir!");
inline const QString kDispositivoNoListo = QStringLiteral(
    "¡El dispositivo esta apagado, sin conectar o no hay comunicación! \rQuiere reintendarlo?");
inline const QString kSinDispositivos = QStringLiteral("No se detectaron dispositivos");
inline const QString kPistaDeTeclas = QStringLiteral(
    "Ctrl-1=Generales\n\rCtrl-2=Foto\n\rCtrl-3=Huella\n\rCtrl-4=Asistencia\n\rCtrl-5=Vacaciones\n\rCtrl-6=Dirección"
    "\n\rCtrl-7=Teléfonos\n\rCtrl-8=Configuración ");

// How TraeEmpleado finds the employee.
enum class BuscaEmpleadoPor { Clave = 0, RFC = 1, CURP = 2, Referencia = 3 };

// The picture of the Foto tab, drawn by the four fit options of its menu.
class TMarcoDeFoto : public QFrame {
    Q_OBJECT
public:
    explicit TMarcoDeFoto(QWidget* padre = nullptr);
    void ponImagen(const QImage& imagen);
    const QImage& imagen() const { return imagen_; }

    QAction* mnuEstirar = nullptr;
    QAction* mnuCentrar = nullptr;
    QAction* mnuProporcional = nullptr;
    QAction* mnuTamanoAutomatico = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuAbrir = nullptr;
    QAction* mnuGuardarComo = nullptr;
    QAction* mnuBorrarFoto = nullptr;

    // Where the picture goes inside the frame.
    QRect destino() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void ajusta();
    QImage imagen_;
};

// The employee window (option 1): one `Empleados` row at a time, with its
// calendar, options and photo; saving rebuilds the employee's future days
// through the engine and mirrors him into the punch server's users.
class TfrmEmpleados : public QWidget, public VentanaConClave {
    Q_OBJECT
public:
    explicit TfrmEmpleados(ContextoDeVentana& ctx, QWidget* padre = nullptr);
    ~TfrmEmpleados() override;

    // --- the commands -------------------------------------------------------
    void Nuevo();
    void btnNuevoClick();
    // True when the employee row was written.
    bool Guardar();
    bool Suprimir();
    void btnAyudaClick();
    int UltimaClave();

    // Loads an employee by key (the text is ignored) or by RFC, CURP or
    // reference (the key is ignored). False when nothing was shown.
    bool TraeEmpleado(int clave, const QString& texto, BuscaEmpleadoPor modo);
    // Enter in the key edit: load, then the schedule layout.
    void edClaveEmpleadoKeyDown();
    void sbSeleccionaEmpleadoClick();
    void muestraClave(const QString& clave) override;

    // The RFC / CURP / Ref toggles and the list they fill.
    void SeleccionaClaves(BuscaEmpleadoPor modo);
    void cbClavesElige();

    // Look-ups of the Generales tab (Enter in their key edits).
    void TraeDepartamento(int clave);
    void TraePuesto(int clave);
    void TraeSucursal(int clave);
    void TraeCentroDeCosto(int clave);
    void TraeProyecto(int clave);
    void TraeSupervisor(int clave);
    // Asistencia and Vacaciones tabs.
    void TraeCalendario(int clave);
    void TraeVacaciones(int clave);
    // A state of the state dialog into the label.
    void PonEstado(int clave, const QString& estado, const QString& abreviado);

    // "Tipo Horario": the item and its layout.
    void FijaTipoHorario(TipoHorario tipo);
    TipoHorario tipoHorario() const;
    void AplicaTipoHorario();

    // Seniority and age from the dates. A date later than today goes back
    // to today, unless it is still being typed (then once it is complete).
    void ActualizaAntiguedad() { antiguedad(false); }
    void ActualizaEdad() { edad(false); }

    // --- photo --------------------------------------------------------------
    bool AbrirFoto(const QString& archivo);
    bool GuardarFotoComo(const QString& archivo);
    void CopiarFoto();
    void BorrarFoto();
    void LeerDispositivos();
    void TomarFoto();
    void usaFuenteDeImagen(std::unique_ptr<FuenteDeImagen> fuente);
    bool fotoBorrada() const { return fotoBorrada_; }
    // The blank picture shown without a photo (JPEG).
    static const QByteArray& fotoEnBlanco();

    // --- printing -----------------------------------------------------------
    void Imprimir();
    void Disenar();
    void Original();
    const Plantilla& plantilla() const { return plantilla_; }
    const ReportePreparado* ultimaHoja() const { return ultimaHoja_.get(); }
    // Replaces the modal designer (tests).
    using Disenador = DisenadorDePlantillas;
    static void fijaDisenador(Disenador d) { fijaDisenadorDePlantillas(std::move(d)); }

    bool agregando() const { return agregando_; }
    QTabWidget* paginas() const { return paginas_; }
    TRejillaDeCalendario* sgCalendario() const { return sgCalendario_; }
    TMarcoDeFoto* marcoDeFoto() const { return foto_; }
    // The folder of this window's temporary files (photos, the terminals'
    // copy), private to the user.
    static QString carpetaTemporal();

private:
    // `terminada`: the date is complete (Enter, leaving it, saving).
    void antiguedad(bool terminada);
    void edad(bool terminada);
    struct FilaDeCatalogo {
        QLineEdit* clave = nullptr;
        QLabel* etiqueta = nullptr;
        QLabel* descripcion = nullptr;
        QToolButton* boton = nullptr;
    };

    void construye();
    QWidget* construyeGenerales();
    QWidget* construyeFoto();
    QWidget* construyeAsistencia();
    QWidget* construyeVacaciones();
    QWidget* construyeDireccion();
    QWidget* construyeTelefonos();
    QWidget* construyeConfiguracion();
    QWidget* construyeOpciones();
    FilaDeCatalogo filaDeCatalogo(QWidget* padre, const QString& entidad, const QString& pista);
    void atajo(const QKeySequence& tecla, const std::function<void()>& accion);
    void muestraPagina(int indice);

    void llena(const Fila& f);
    void limpiaCalendario();
    void limpiaVacaciones();
    void resaltaDia();
    void ponFoto(const QByteArray& jpeg);
    void fijaFotoDeImagen(const QImage& imagen, const QString& archivo);
    void ponHoyEn(QDateEdit* fecha);
    void aplicaEstatus();
    // The hidden flags without touching the layout.
    void sincronizaTipoHorario();
    void quitaCalendario();
    // Option interlocks.
    void alPulsarEntradaAbiertaODescontar();
    void alPulsarSalidaNormalOReceso();
    void alPulsarSalidaAutomaticaOPrimeraUltima();
    void alPulsarComidaGeneral();

    std::vector<std::pair<QString, Valor>> columnasDelEmpleado() const;
    void espejoEnTerminales(int clave);
    bool existe(int clave);
    QString mensajeNoEncontrado(BuscaEmpleadoPor modo, int clave, const QString& texto) const;
    QDate hoy();

    ContextoDeVentana& ctx_;
    bool agregando_ = false;
    bool fotoBorrada_ = false;
    QByteArray bytesFoto_;  // the picture shown, as JPEG; empty: the blank one
    std::unique_ptr<FuenteDeImagen> fuente_;
    Plantilla plantilla_;
    std::unique_ptr<ReportePreparado> ultimaHoja_;
    BuscaEmpleadoPor modoClaves_ = BuscaEmpleadoPor::RFC;

    // Header and toolbar.
    QLineEdit* edClaveEmpleado_ = nullptr;
    QLabel* lblClaveEmpleado_ = nullptr;
    QLineEdit* edNombre_ = nullptr;
    QLineEdit* edApellidoPaterno_ = nullptr;
    QLineEdit* edApellidoMaterno_ = nullptr;
    QToolButton* sbSeleccionaEmpleado_ = nullptr;
    QToolButton* sbRFC_ = nullptr;
    QToolButton* sbCURP_ = nullptr;
    QToolButton* sbReferencia_ = nullptr;
    QComboBox* cbClaves_ = nullptr;
    QAction* mnuDisenar_ = nullptr;
    QAction* mnuOriginal_ = nullptr;
    QTabWidget* paginas_ = nullptr;

    // Generales.
    QLineEdit* edReferencia_ = nullptr;
    QLineEdit* edRFC_ = nullptr;
    QLineEdit* edCURP_ = nullptr;
    QLineEdit* edSeguroSocial_ = nullptr;
    QDateEdit* dtFechaDeContratacion_ = nullptr;
    QDateEdit* dtFechaDeNacimiento_ = nullptr;
    QLabel* lblAntiguedad_ = nullptr;
    QLabel* lblEdad_ = nullptr;
    QComboBox* cbSexo_ = nullptr;
    QLineEdit* edSalario_ = nullptr;
    QComboBox* cbTipoContrato_ = nullptr;
    QComboBox* cbTipoRelacion_ = nullptr;
    QCheckBox* cbSupervisor_ = nullptr;
    FilaDeCatalogo departamento_, puesto_, sucursal_, centroDeCosto_, proyecto_, supervisor_;
    QLineEdit* edNombreTerminal_ = nullptr;

    // Foto.
    TMarcoDeFoto* foto_ = nullptr;
    QLabel* lblArchivoFotoEmpleado_ = nullptr;
    QComboBox* sourceList_ = nullptr;

    // Asistencia and Vacaciones.
    FilaDeCatalogo calendario_, vacaciones_;
    QSpinBox* seNumDia_ = nullptr;
    TRejillaDeCalendario* sgCalendario_ = nullptr;
    QTableWidget* sgVacaciones_ = nullptr;

    // Dirección and Teléfonos.
    QLabel* lblEstado_ = nullptr;
    QToolButton* sbSeleccionaEstado_ = nullptr;

    // Configuración.
    QComboBox* cbStatus_ = nullptr;
    QDateEdit* dtFechaDeFinDeLabores_ = nullptr;
    QLabel* lblFechaDeFinDeLabores_ = nullptr;
    QComboBox* cbTipoNomina_ = nullptr;
    QSpinBox* seDiasPorGenerar_ = nullptr;
    QSpinBox* seQuinquenios_ = nullptr;
    QLineEdit* edValorQuinquenio_ = nullptr;

    // Opciones.
    QButtonGroup* rgTipoHorario_ = nullptr;
    QCheckBox* cbHorarioAbierto_ = nullptr;
    QCheckBox* cbControlDeAsistencia_ = nullptr;
    QGroupBox* gbHorarioNormal_ = nullptr;
    QGroupBox* gbHorarioAbierto_ = nullptr;
    QGroupBox* gbTiempoExtra_ = nullptr;
    QCheckBox* cbHorarioEntradaAbierto_ = nullptr;
    QCheckBox* cbSalidaAutomaticaNormal_ = nullptr;
    QCheckBox* cbPrimeraUltima_ = nullptr;
    QCheckBox* cbDescontarComida_ = nullptr;
    QWidget* pnlLimiteParaChecar_ = nullptr;
    QSpinBox* seLimiteParaChecar_ = nullptr;
    QWidget* pnlComidaGeneral_ = nullptr;
    QCheckBox* cbHorarioGeneralComida_ = nullptr;
    QSpinBox* seHorasGeneralComida_ = nullptr;
    QSpinBox* seMinutosGeneralComida_ = nullptr;
    QCheckBox* cbSalidaAutomatica_ = nullptr;
    QSpinBox* seHorasSalidaAutomatica_ = nullptr;
    QSpinBox* seMinutosSalidaAutomatica_ = nullptr;
    QCheckBox* cbReceso_ = nullptr;
    QTimeEdit* dtRecesoHora_ = nullptr;
    QSpinBox* seRecesoDuracion_ = nullptr;
};
