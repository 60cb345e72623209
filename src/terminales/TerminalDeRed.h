#pragma once

#include "terminales/PaqueteZK.h"
#include "terminales/Terminal.h"

#include <memory>
#include <optional>

class QTcpSocket;

// A terminal reached over TCP with the terminals' own protocol. Each step
// (connecting, every request and its answer) waits at most kEspera
// milliseconds; the calls block, as the device's own library does.
class TerminalDeRed : public Terminal {
public:
    static constexpr int kEspera = 5000;

    TerminalDeRed();
    ~TerminalDeRed() override;

    bool ConectaRed(const QString& ip, int puerto) override;
    void FijaClaveDeComunicacion(int clave) override;
    bool HabilitaDispositivo(int maquina, bool habilitado) override;
    bool RefrescaDatos(int maquina) override;
    bool LeeNumeroDeSerie(int maquina, QString& serie) override;
    bool LeeCodigoDeProducto(int maquina, QString& codigo) override;
    void Desconecta() override;
    int UltimoError() const override { return error_; }

private:
    // Sends one command and waits for its answer; nothing (with the error
    // set) when there is none or it is not a frame of this exchange.
    std::optional<zk::Paquete> pide(quint16 orden, const QByteArray& datos = {});
    bool leeBytes(QByteArray& destino, int cuantos);
    // A command whose only good answer is an acknowledgement.
    bool ordena(quint16 orden);
    bool leeOpcion(const QByteArray& nombre, QString& valor);
    void cierra();

    std::unique_ptr<QTcpSocket> socket_;
    quint16 sesion_ = 0;
    quint16 respuesta_ = 0;
    quint32 clave_ = 0;
    int error_ = kSinError;
};
