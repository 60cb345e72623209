#pragma once

#include "db/Conexion.h"
#include "db/Valor.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>

// One right: may the user open an option, and add, modify and delete its
// records. Stored as one hexadecimal digit per option in `Usuarios`.`Accesos`,
// the bits Abrir, Nuevo, Guardar, Suprimir from the most significant down.
struct TAcceso {
    QString Opcion;  // menu item name of the option, e.g. "mnuEmpleados"
    bool EsReporte = false;
    bool Abrir = false;
    bool Nuevo = false;
    bool Guardar = false;
    bool Suprimir = false;
    int Posicion = -1;  // 1-based position in the access string
};

inline constexpr int kNumAccesos = 80;

// 80 entries; entry k has Posicion k.
using TablaDeAccesos = std::array<TAcceso, kNumAccesos>;

inline const QString kSinAcceso = QStringLiteral("Usted no tiene derechos para esta opción");

// Settings of the connected company, copied from its `Empresa` row.
struct TEmpresa {
    QString RFC;
    QString CURP;
    QString RazonSocial;
    int ControlDeRetardos = 0;
    int MinutosRetardo = 0;
    int MinutosHorarioAbierto = 0;
    int Retardos = 0;
    int PeriodoRetardos = 0;
    int ToleranciaEntrada = 0;
    int ToleranciaSalida = 0;
    int ToleranciaEntradaComida = 0;
    int ToleranciaSalidaComida = 0;
    int TipoRelojChecador = 0;
    int TipoEngine = 0;  // TipoEngine 0 -> 1, 1 -> 2, 2 -> 3, other -> 0
    QTime EntradaComida;
    QTime SalidaComida;
    QDateTime InicioPeriodo;
    QDateTime FinPeriodo;
};

// The state of the connected company and user, one per process, owned by
// the main window.
struct Sesion {
    QString DirectorioPrograma;
    TEmpresa EmpresaActual;
    QString UsuarioActual;
    QString ClaveActual;  // kept in memory only
    int NivelUsuario = 0;
    int DepartamentoUsuario = 0;
    int ProyectoUsuario = 0;
    int TipoNominaActual = 3;
    int BitacoraActiva = 0;
    int EntradaSalidaManualActiva = 0;
    Decimal ValorTicketComida;
    QString ServidorActual;
    QString VersionServidor;
    double NumeroVersionServidor = 0;
    QDateTime InicioPeriodo;
    QDateTime FinPeriodo;
    TablaDeAccesos Accesos;
    Conexion cx;

    bool esSysdba() const { return UsuarioActual.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0; }
};
