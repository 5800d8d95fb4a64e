#include "RivalSerie.h"

#include "trucking/SerieCTRC.h"

#include <chrono>

namespace testsupport {

RivalSerie::RivalSerie(const db::ConnectionSettings& settings, int codigo, const QString& usuario, int rodadas)
    : rodadas_(rodadas)
{
    thread_ = std::thread([this, settings, codigo, usuario] {
        db::Connection c;
        c.open(settings);
        for (int r = 1; r <= rodadas_; ++r) {
            while (largada_.load() < r)
                std::this_thread::yield();
            if (fim_)
                return;
            pegou_ = serie::prende(c, codigo, usuario);
            chegada_ = r;
        }
        // Connected until the test ends: a holder whose connection is gone
        // loses its lock to the next claim.
        while (!fim_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

RivalSerie::~RivalSerie()
{
    // Rounds the test never started are let go unplayed.
    fim_ = true;
    largada_ = rodadas_;
    thread_.join();
}

void RivalSerie::larga(int rodada) { largada_ = rodada; }

bool RivalSerie::pegou(int rodada)
{
    while (chegada_.load() < rodada)
        std::this_thread::yield();
    return pegou_.load();
}

} // namespace testsupport
