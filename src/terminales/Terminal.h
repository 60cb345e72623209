#pragma once

#include <QString>

// A network time clock as the terminal window uses it: connect, tell the
// communication password, lock the keypad while reading, read the serial
// number and the product code, let go. Every operation answers at once or
// within its wait; a failure leaves its code in UltimoError.
class Terminal {
public:
    // Codes of UltimoError.
    static constexpr int kSinError = 0;
    static constexpr int kSinConexion = -1;        // refused, unreachable or silent
    static constexpr int kRespuestaExtrana = -2;   // an answer we do not understand
    static constexpr int kClaveRechazada = -6;     // the terminal refused the password

    virtual ~Terminal() = default;

    // Opens a session with the terminal at `ip` (an address, never a name)
    // and `puerto`, authenticating with the communication password.
    virtual bool ConectaRed(const QString& ip, int puerto) = 0;
    // The password the next connection presents (0: none).
    virtual void FijaClaveDeComunicacion(int clave) = 0;
    // Locks (false) or frees (true) the terminal's keypad and readers.
    virtual bool HabilitaDispositivo(int maquina, bool habilitado) = 0;
    // Makes the terminal reload its data.
    virtual bool RefrescaDatos(int maquina) = 0;
    virtual bool LeeNumeroDeSerie(int maquina, QString& serie) = 0;
    virtual bool LeeCodigoDeProducto(int maquina, QString& codigo) = 0;
    // Ends the session; harmless when there is none.
    virtual void Desconecta() = 0;
    virtual int UltimoError() const = 0;
};
