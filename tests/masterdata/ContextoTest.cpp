#include "db/Consulta.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

namespace {

class Contexto : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, "
                                    "DescripcionDepartamentoCorta, CuentaContable, ClavePadre) "
                                    "Values (5, 'Producción', 'Prod', '510-01', 2)"))
            .ejecuta();
        tr.commit();
    }
    RegistroDeMensajes mensajes;
};

// The key look-ups a window gets from its context, each with its own
// not-found text, or silent when the window has a text of its own.
TEST_F(Contexto, buscaPorClaveConOSinAviso)
{
    ContextoDePrueba ctx(ruta);
    TDepartamento d;
    ASSERT_TRUE(ctx.TraeDepartamento(5, d));
    EXPECT_EQ(d.DescripcionDepartamento, QStringLiteral("Producción"));
    EXPECT_EQ(d.CuentaContable, QStringLiteral("510-01"));
    EXPECT_EQ(d.ClavePadre, 2);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());

    EXPECT_FALSE(ctx.TraeDepartamento(9, d));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La clave del Departamento 9 no ha sido registrada"));
    EXPECT_TRUE(d.DescripcionDepartamento.isEmpty());
    mensajes.limpia();
    TPuesto p;
    TSucursal s;
    TCentroDeCosto c;
    EXPECT_FALSE(ctx.TraePuesto(9, p, AvisoDeClave::Callar));
    EXPECT_FALSE(ctx.TraeSucursal(9, s, AvisoDeClave::Callar));
    EXPECT_FALSE(ctx.TraeCentroDeCosto(9, c, AvisoDeClave::Callar));
    EXPECT_FALSE(ctx.TraeDepartamento(0, d));  // key 0: nothing to look for
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// A button the user's right lacks only says so.
TEST_F(Contexto, derechosDeLosBotones)
{
    ContextoDePrueba ctx(ruta);
    QWidget ventana;
    int guardados = 0;
    auto* nuevo = new QPushButton(&ventana);
    nuevo->setObjectName(QStringLiteral("btnNuevo"));
    auto* guardar = new QPushButton(&ventana);
    guardar->setObjectName(QStringLiteral("btnGuardar"));
    QObject::connect(guardar, &QPushButton::clicked, [&] { ++guardados; });
    TAcceso a;
    a.Nuevo = true;
    aplicaDerechosABotones(ctx, ventana, QStringLiteral("NGS"), a);
    guardar->click();
    EXPECT_EQ(guardados, 0);
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Usted no tiene derechos para esta opción"));
    // Applied twice, the message still comes once per click.
    aplicaDerechosABotones(ctx, ventana, QStringLiteral("NGS"), a);
    mensajes.limpia();
    guardar->click();
    EXPECT_EQ(mensajes.mensajes().size(), 1);
}

} // namespace
