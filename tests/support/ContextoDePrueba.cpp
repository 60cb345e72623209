/*
 * Implements the test window context. The constructor opens its own connection with the
 * Administrador role, grants every access, reads the company's log and payroll settings and loads
 * the dictionary. abreOpcion builds each window once per option number and reapplies button rights
 * on every call.
 */
#include "support/ContextoDePrueba.h"

#include "app/Accesos.h"
#include "app/Calculos.h"
#include "app/Opciones.h"
#include "db/Consulta.h"
#include "support/BaseDePrueba.h"

#include <QWidget>

ContextoDePrueba::ContextoDePrueba(const QString& ruta)
{
    sesion_.DirectorioPrograma = carpeta_.path() + u'/';
    sesion_.cx = Conexion::abre(basesDePrueba::embebida(ruta, QStringLiteral("Administrador")));
    sesion_.UsuarioActual = QStringLiteral("SYSDBA");
    sesion_.NivelUsuario = 1;
    InitAccesos(sesion_.Accesos);
    PoneAccesos(sesion_.Accesos, AccesosAdministrador());
    {
        Transaccion tr(sesion_.cx, ModoTransaccion::SoloLectura);
        // With no Empresa row, BitacoraActiva and TipoNominaActual keep their defaults.
        if (auto f = Consulta(tr, QStringLiteral("Select Bitacora, TipoNomina From Empresa")).primera()) {
            sesion_.BitacoraActiva = (*f)[0].toInt();
            sesion_.TipoNominaActual = (*f)[1].toInt();
        }
    }
    TraeDiccionario();
}

// A QPointer reads as null once its window is deleted elsewhere, and deleting null does nothing.
ContextoDePrueba::~ContextoDePrueba()
{
    // Windows go before the connection they use.
    for (auto& [n, v] : ventanas_)
        delete v.data();
}

void ContextoDePrueba::comoUsuario(const QString& login, const QString& accesos)
{
    sesion_.UsuarioActual = login;
    sesion_.NivelUsuario = 0;
    InitAccesos(sesion_.Accesos);
    PoneAccesos(sesion_.Accesos, accesos);
}

TAcceso ContextoDePrueba::TraeAcceso(const QString& menu) const
{
    return ::TraeAcceso(sesion_.Accesos, menu, sesion_.UsuarioActual);
}

void ContextoDePrueba::CalculaPeriodos(const QDateTime& fecha)
{
    ::CalculaPeriodos(fecha, sesion_.EmpresaActual.PeriodoRetardos, sesion_.InicioPeriodo, sesion_.FinPeriodo);
}

QWidget* ContextoDePrueba::abreOpcion(int numero)
{
    // Every request is recorded, including those that end up returning null.
    opcionesPedidas.push_back(numero);
    const Opcion* o = opcion(numero);
    const FabricaDeVentana fabrica = fabricaDeVentana(numero);
    // Unknown options, options without a builder and modal ones all give null, and no window is
    // built for them.
    if (!o || !fabrica || o->esModal())
        return nullptr;
    QPointer<QWidget>& v = ventanas_[numero];
    if (!v) {
        v = fabrica(*this);
        v->setObjectName(QString::fromUtf8(o->ventana));
    }
    // An empty derechos string skips the rights step entirely.
    if (*o->derechos)
        aplicaDerechosABotones(*this, *v, QString::fromLatin1(o->derechos), TraeAcceso(o->nombreMenu()));
    return v;
}
