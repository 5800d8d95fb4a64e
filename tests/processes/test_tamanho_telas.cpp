// The process screens open at the room their layouts ask for, and no screen
// asks for more than a laptop's screen gives a window.
#include "support/ModuleTest.h"

#include "processes/U_Book_AvEntregaDocs.h"
#include "processes/U_Book_AvInstru.h"
#include "processes/U_ReservaAgenda.h"
#include "processes/U_Reserva_Custo_Excel.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds four process screens from a table of factories, one per pass, and compares the size each
// takes once shown with its layout's own hint and with a fixed ceiling. Each screen is destroyed
// before the next is created.
class TamanhoTelasTest : public testsupport::ModuleTest {};

TEST_F(TamanhoTelasTest, EachScreenOpensAtTheRoomItsLayoutAsksFor)
{
    const QSize tela(1358, 686);
    const struct {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> cria;
    } casos[] = {
        {"TF_ReservaAgenda", [] { return std::make_unique<TF_ReservaAgenda>(); }},
        {"TF_Book_AvInstru", [] { return std::make_unique<TF_Book_AvInstru>(); }},
        {"TF_Book_AvEntregaDocs", [] { return std::make_unique<TF_Book_AvEntregaDocs>(); }},
        {"TF_Reserva_Custo_Excel", [] { return std::make_unique<TF_Reserva_Custo_Excel>(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<QWidget> w = c.cria();
        w->show();
        QApplication::processEvents();
        const QSize pede = w->sizeHint();
        // expandedTo takes the larger width and the larger height, so equality needs both to be
        // enough: 800x600 against a hint of 700x650 gives 800x650 and fails.
        EXPECT_TRUE(w->size().expandedTo(pede) == w->size())
            << w->width() << "x" << w->height() << " < " << pede.width() << "x" << pede.height();
        // boundedTo is the reverse: neither side may exceed 1358x686.
        EXPECT_TRUE(w->size().boundedTo(tela) == w->size()) << w->width() << "x" << w->height();
    }
}

} // namespace
