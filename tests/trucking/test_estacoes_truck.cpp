// A house deleted on one workstation while another stores a billing notice
// or a receipt for it: the delete asks its links again in its own unit, with
// the process row locked, so the money stored meanwhile stops it.
#include "support/CallRecorders.h"
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "billing/GravaCobranca.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/MessageStep.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"

#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class EstacoesTruckTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        vigiaMarcas();
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(8, 15, 30)));
        history::recorder().clear();
        ts.grantRights({32});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_RefMaster) "
                    u"VALUES (9, 'truck', 'exp', '26/00012')"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia) "
                    u"VALUES (501, 9, 'truck', '26/00100-T')"_s);
        conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse) VALUES (1, 501)"_s);
    }
    void TearDown() override
    {
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    int linhas(const char* tabela) { return count(conn(), QLatin1String(tabela)); }
    QString mensagens()
    {
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t.join(u" | "_s);
    }
};

// B stores a billing notice (through the notice's storing) or a receipt for
// the house while A's two questions are open: A's delete is refused with
// the link's word and leaves the house, its waybill and no copy.
TEST_F(EstacoesTruckTest, ALinkStoredWhileTheQuestionsAreOpenStopsTheDelete)
{
    struct Caso {
        const char* nome;
        std::function<void(testsupport::SegundaEstacao&)> guarda;
        QString mensagem;
    };
    const Caso casos[] = {
        {"notice",
         [](testsupport::SegundaEstacao& b) {
             cobranca::Nota n;
             n.codServico = 501;
             n.referencia = u"26/00100-T"_s;
             n.status = u"Calculado"_s;
             n.usuario = u"BETO"_s;
             ASSERT_TRUE(b.faz([&] { return cobranca::GravaCobranca(b.conn(), n); }).ok);
         },
         u"Existe Cobrança"_s},
        {"receipt",
         [](testsupport::SegundaEstacao& b) {
             b.conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico, Rc_Usuario) VALUES (8, 501, 'BETO')"_s);
         },
         u"Existe Recibo"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM S_Cobranca"_s);
        conn().exec(u"DELETE FROM S_Recibo"_s);
        testsupport::SegundaEstacao b(ts, u"BETO"_s);
        reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 9"_s);
        auto f = std::make_unique<TF_Truck>();
        f->show();
        f->PageControl1->setCurrentWidget(f->TabHouse);
        ts.messages().clear();
        // A finds no link and asks; B stores while the first question waits.
        ui::runAtNextMessage([&] { c.guarda(b); });
        ts.messages().answer(ui::mrYes);
        ts.messages().answer(ui::mrYes);
        f->SB_DelHouse->click();
        EXPECT_EQ(mensagens(), u"DESEJA EXCLUIR ? | DESEJA REALMENTE EXCLUIR ? | "_s + c.mensagem);
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(linhas("S_Servico"), 1);
        EXPECT_EQ(linhas("S_TruckConheHouNac"), 1);
        EXPECT_EQ(linhas("S_ServicoDel"), 0);
        f.reset();
    }
}

} // namespace
