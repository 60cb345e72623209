#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A time clock on 127.0.0.1 that speaks the terminals' TCP protocol from a
// thread of its own, so a test can block on it as the program does.
class TerminalFalsa {
public:
    enum class Modo {
        Normal,
        Muda,     // accepts the connection and never answers
        Basura,   // answers every command with bytes that are no frame
        CallaTrasConectar,  // accepts the session, then answers nothing
    };

    struct Ajustes {
        std::optional<quint32> clave;  // asked for when set
        QString serial = QStringLiteral("OIN7030067012345");
        QString nombre = QStringLiteral("iClock580");
        bool fallaSerial = false;     // the serial read is answered with an error
        Modo modo = Modo::Normal;
    };

    explicit TerminalFalsa(Ajustes ajustes);
    TerminalFalsa() : TerminalFalsa(Ajustes{}) {}
    ~TerminalFalsa();

    quint16 puerto() const { return puerto_; }
    // The commands received so far, in order.
    std::vector<quint16> ordenes() const;
    // Whether the keypad is free (it starts free).
    bool habilitada() const { return habilitada_; }
    int conexiones() const { return conexiones_; }

    // A port on 127.0.0.1 where nothing listens.
    static quint16 puertoCerrado();

private:
    void atiende();
    void conversa(int cliente);
    bool responde(int cliente, quint16 orden, quint16 respuesta, const QByteArray& datos = {});

    Ajustes ajustes_;
    int escucha_ = -1;
    quint16 puerto_ = 0;
    quint16 sesion_ = 0x2b1c;
    std::atomic<bool> fin_{false};
    std::atomic<bool> habilitada_{true};
    std::atomic<int> conexiones_{0};
    mutable std::mutex mutex_;
    std::vector<quint16> ordenes_;
    std::thread hilo_;
};
