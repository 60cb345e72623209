#pragma once

#include "app/Accesos.h"
#include "app/Opciones.h"
#include "ui/Sesion.h"
#include "ui/ContextoDeVentana.h"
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


// The main window: session, connection, option tree and menus, and the
// tabs in which every other window lives. It is the windows' context.
class TMainForm : public QMainWindow, public ContextoDeVentana {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* padre = nullptr);
    ~TMainForm() override;

    // Opening an option: the menu item, tree leaf, pop-up item, tool button
    // and shortcut of the option all come here.
    QWidget* abreOpcion(int numero) override;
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

    // The context's services that need the option table and the rights.
    TAcceso TraeAcceso(const QString& menu) const override;
    void CalculaPeriodos(const QDateTime& fecha) override;
    QWidget* ventanaPrincipal() override { return this; }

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
