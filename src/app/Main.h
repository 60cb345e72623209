#pragma once

#include "app/Opciones.h"
#include "app/Sesion.h"
#include "ui/Diccionario.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TfrmPassword;
class TMainForm;

struct TDepartamento {
    int ClaveDepartamento = 0;
    QString DescripcionDepartamento;
    QString DescripcionDepartamentoCorta;
    QString CuentaContable;
    int ClavePadre = 0;
};

struct TPuesto {
    int ClavePuesto = 0;
    QString DescripcionPuesto;
    QString DescripcionPuestoCorta;
    Decimal SalarioDiario;
};

struct TSucursal {
    int ClaveSucursal = 0;
    QString DescripcionSucursal;
    QString DescripcionSucursalCorta;
};

struct TCentroDeCosto {
    int ClaveCentroDeCosto = 0;
    QString DescripcionCentroDeCosto;
    QString DescripcionCorta;
    QString CuentaContable;
};

// Builds the window of one option; registered by each window's module.
using FabricaDeVentana = std::function<QWidget*(TMainForm&)>;
void registraVentana(int opcion, FabricaDeVentana fabrica);

// The main window: session, connection, option tree and menus, and the
// tabs in which every other window lives.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* padre = nullptr);
    ~TMainForm() override;

    Sesion& sesion() { return sesion_; }
    const Conexion& conexion() const { return sesion_.cx; }
    TVMDiccionario& diccionario() { return diccionario_; }

    // Opening an option: the menu item, tree leaf, pop-up item, tool button
    // and shortcut of the option all come here.
    void abreOpcion(int numero);
    QWidget* ventanaDeOpcion(int numero) const;
    QTabWidget* sPageControl() const { return paginas_; }
    void cierraTab(int indice);
    int ventanasAbiertas() const;

    // Before login: no menus, no panels, no rights.
    void estadoSinSesion();
    // After a successful login: menus, tree, rights and panels.
    void estadoConSesion();
    void ActivarUsuario();
    TfrmPassword* ventanaDeAcceso() const;

    void CreaMenus();
    QTreeWidget* arbolDeOpciones() const { return arbol_; }
    QAction* accion(int numero) const;
    QMenu* PopupMenuOpciones() const { return popup_; }
    // Enables each option's menu item from the session's rights table.
    void aplicaAccesos();
    void SinAcceso();

    // Services for every window.
    void RegistraBitacora(const QString& referencia);
    QDateTime FechaServidor();
    void CalculaPeriodos(const QDateTime& fecha);
    bool TraeDepartamento(int clave, TDepartamento& r);
    bool TraePuesto(int clave, TPuesto& r);
    bool TraeSucursal(int clave, TSucursal& r);
    bool TraeCentroDeCosto(int clave, TCentroDeCosto& r);
    void TraeDiccionario();

    // Status bar panels 0 to 4.
    QLabel* panel(int i) const { return paneles_[static_cast<size_t>(i)]; }
    QLabel* panelDeFecha() const { return fecha_; }
    QToolButton* btnTerminales() const { return terminales_; }
    void ponCaption(const QString& razonSocial = {});

    void RegTabPosition(const QString& posicion);
    void abreCalendario();
    void abreCalculadora();
    void abreAcercaDe();
    void abreSkins();
    void aplicaSkin(const QString& nombre);
    QString carpetaSkins() const;

    // "End the program": closes everything; tests read the flag.
    void terminaPrograma();
    bool programaTerminado() const { return terminado_; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void creaAcciones();
    void creaMenusPrincipales();
    void creaBarras();
    void restauraPreferencias();
    void aplicaDerechosABotones(int numero, QWidget* ventana);
    void muestraPanelDeOpciones(bool visible);
    void ajustaPaneles();

    Sesion sesion_;
    TVMDiccionario diccionario_;
    QTabWidget* paginas_ = nullptr;
    QTreeWidget* arbol_ = nullptr;
    QWidget* panelOpciones_ = nullptr;
    QToolButton* lateral_ = nullptr;
    QToolBar* barra_ = nullptr;
    QToolButton* opcionesBtn_ = nullptr;
    QToolButton* terminales_ = nullptr;
    QLabel* fecha_ = nullptr;
    std::array<QLabel*, 5> paneles_{};
    QMenu* popup_ = nullptr;
    QMenu* menuInterfaces_ = nullptr;
    std::map<int, QAction*> acciones_;
    std::map<int, QPointer<QWidget>> ventanas_;
    QPointer<QWidget> calendario_;
    QPointer<TfrmPassword> acceso_;
    QAction* verBarraHerramientas_ = nullptr;
    QAction* verBarraEstado_ = nullptr;
    QAction* verBarraOpciones_ = nullptr;
    bool terminado_ = false;
};

inline const QString kVentanasAbiertas = QStringLiteral("Cierre las ventanas abiertas antes de cambiar de empresa");
