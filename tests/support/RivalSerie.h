#pragma once
// A second workstation racing this one for a document series: at each round
// the test starts, it claims series `codigo` for `usuario` on its own
// connection at once, so the test's own claim runs at the same moment.
#include "platform/db/Connection.h"

#include <QString>

#include <atomic>
#include <thread>

namespace testsupport {

class RivalSerie {
public:
    RivalSerie(const db::ConnectionSettings& settings, int codigo, const QString& usuario, int rodadas);
    // Waits for the rounds left.
    ~RivalSerie();
    RivalSerie(const RivalSerie&) = delete;
    RivalSerie& operator=(const RivalSerie&) = delete;

    // Starts round `rodada` (1, 2, ...): the rival claims now.
    void larga(int rodada);
    // Waits for the rival's claim of round `rodada`; true when it got the series.
    bool pegou(int rodada);

private:
    std::atomic<int> largada_{0};
    std::atomic<int> chegada_{0};
    std::atomic<bool> pegou_{false};
    std::atomic<bool> fim_{false};
    int rodadas_;
    std::thread thread_;
};

} // namespace testsupport
