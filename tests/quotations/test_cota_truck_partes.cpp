// The quotation editor's parties on both engines: each lookup button fills
// its code and name, refused while the quotation is browsed; the client
// waits for a trip type and brings its seller and customer-service user by
// that trip type, with the notice of a replacement; the follow-up clear
// button; the trip-type label; the Incoterms; the two registration buttons.
#include "support/ModuleTest.h"

#include "app/AppScreens.h"
#include "history/HistoryService.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "quotations/U_CotaTruck.h"
#include "registrations/U_Cliente.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Fornecedor.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_FuncaoRotina.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckViagem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));

class CotaTruckPartesTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"ANA"_s;
        history::install(&servico);
        registerProgramScreens();
        // Client 7: import seller 12 and customer 3; export seller 7 and
        // customer 4. Client 8 names nobody.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_VendImpo, Cl_VendImpoNome, Cl_VendExpo, "
                    u"Cl_VendExpoNome, Cl_CustImpCod, Cl_CustImpNome, Cl_CustExpCod, Cl_CustExpNome) VALUES "
                    u"(7, 'ACME', 'ACME SA', 12, 'JOAO', 7, 'PEDRO', 3, 'CIA', 4, 'CEX')"_s);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (8, 'BETA', 'BETA SA')"_s);
    }
    void TearDown() override
    {
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    db::Query& q() { return ts.session().truck().qyCotaTru; }
    QString texto(const char* coluna) { return q().fieldByName(QLatin1String(coluna)).asString(); }
    int codigo(const char* coluna) { return q().fieldByName(QLatin1String(coluna)).asInteger(); }

    // A saved quotation of trip type `tipo`, with the client, seller and
    // customer-service user given (0: none).
    int cotacao(const QString& tipo, int cliente = 0, int vendedor = 0, const QString& vendedorNome = {},
                int customer = 0, int transp = 0)
    {
        const int c = ++ultimo_;
        conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_OriNome, Cot_DesNome, "
                    u"Cot_ClienteCod, Cot_ClienteNome, Cot_TipoExpImp, Cot_VendCod, Cot_VendNome, Cot_CustCod, "
                    u"Cot_TranspCod, Cot_FUPCod1, Cot_FUPNome1, Cot_FUPData1, Cot_Usuario) VALUES (:c, '25/00001', "
                    u"'Cota', 'SANTOS', 'CAMPINAS', :cl, 'ACME', :t, :v, :vn, :cu, :tr, 5, 'LIA', :d, 'OUTRO')"_s,
                    {{u"c"_s, c},
                     {u"cl"_s, cliente},
                     {u"t"_s, tipo},
                     {u"v"_s, vendedor},
                     {u"vn"_s, vendedorNome},
                     {u"cu"_s, customer},
                     {u"tr"_s, transp},
                     {u"d"_s, kAgora.date()}});
        return c;
    }

    // The editor opened on `codigo` (below 1: on no quotation).
    void abre(int codigo, const std::function<void(TF_CotaTruck&)>& passos)
    {
        ts.screens().add<TF_CotaTruck>([&](TF_CotaTruck& f) {
            ui::runGuarded([&] { passos(f); });
            return 0;
        });
        AbreCotacao(codigo);
        EXPECT_FALSE(q().active());
    }

    // The next lookups: the generic one picks the row whose name begins
    // with `nome`; the client and supplier lookups by trade name; an empty
    // name closes the lookup without a choice.
    void escolhe(const QString& nome, const QString& titulo)
    {
        ts.screens().add<TF_ChamaPre>([=](TF_ChamaPre& c) {
            EXPECT_EQ(c.windowTitle(), titulo);
            if (nome.isEmpty()) {
                c.SB_FecharClick();
            } else {
                c.EditNome->setText(nome);
                c.SB_OKClick();
            }
            return c.result();
        });
    }
    void escolheCliente(const QString& nome)
    {
        ts.screens().add<TF_ChamaClientePre>([=](TF_ChamaClientePre& c) {
            EXPECT_EQ(c.windowTitle(), u"Cliente"_s);
            if (nome.isEmpty()) {
                c.SB_FecharClick();
            } else {
                c.Edit1->setText(nome);
                c.SB_OKClick();
            }
            return c.result();
        });
    }
    // The trip-type dialog, preselected as `esperado`, confirmed on `item`.
    void escolheViagem(int esperado, int item)
    {
        ts.screens().add<TF_TruckViagem>([=](TF_TruckViagem& v) {
            EXPECT_EQ(v.RG_Viagem->itemIndex(), esperado);
            v.RG_Viagem->setItemIndex(item);
            v.SB_OKClick();
            return v.result();
        });
    }

    history::Servico servico;
    int ultimo_ = 100;
};

// Every lookup button fills its code and name from the row chosen.
TEST_F(CotaTruckPartesTest, EachLookupFillsItsCodeAndName)
{
    conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (50, 'SANTOS'), (51, 'RECIFE')"_s);
    conn().exec(u"INSERT INTO Terminal (Te_Codigo, Te_Nome) VALUES (60, 'TECON'), (61, 'LIBRA')"_s);
    conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Fantasia, Fo_Razao) VALUES (30, 'RODO', 'RODO LTDA')"_s);
    conn().exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia) VALUES (12, 'JOAO')"_s);
    conn().exec(u"INSERT INTO CadSenha (Sen_Codigo, Sen_Nome) VALUES (3, 'CIA'), (5, 'LIA'), (6, 'RUI')"_s);
    const struct {
        QToolButton* TF_CotaTruck::*botao;
        const char* titulo;
        const char* nome;
        const char* colCodigo;
        const char* colNome;
        int codigo;
    } casos[] = {
        {&TF_CotaTruck::SB_PortoOri, "Origem", "SANTOS", "Cot_OriCod", "Cot_OriNome", 50},
        {&TF_CotaTruck::SB_PortoDes, "Destino", "RECIFE", "Cot_DesCod", "Cot_DesNome", 51},
        {&TF_CotaTruck::SB_TerminalOri, "Terminal", "TECON", "Cot_TermOriCod", "Cot_TermOriNome", 60},
        {&TF_CotaTruck::SB_TerminalDes, "Terminal", "LIBRA", "Cot_TermDesCod", "Cot_TermDesNome", 61},
        {&TF_CotaTruck::SB_Vendedor, "Vendedor", "JOAO", "Cot_VendCod", "Cot_VendNome", 12},
        {&TF_CotaTruck::SB_Customer, "Customer", "CIA", "Cot_CustCod", "Cot_CustNome", 3},
        {&TF_CotaTruck::SB_NomeFUP1, "Customer", "RUI", "Cot_FUPCod1", "Cot_FUPNome1", 6},
        {&TF_CotaTruck::SB_NomeFUP2, "Customer", "LIA", "Cot_FUPCod2", "Cot_FUPNome2", 5},
    };
    abre(cotacao(u"imp"_s), [&](TF_CotaTruck& f) {
        f.SB_Editar->click();
        for (const auto& c : casos) {
            SCOPED_TRACE(c.colCodigo);
            escolhe(QString::fromUtf8(c.nome), QString::fromUtf8(c.titulo));
            (f.*c.botao)->click();
            EXPECT_EQ(codigo(c.colCodigo), c.codigo);
            EXPECT_EQ(texto(c.colNome), QString::fromUtf8(c.nome));
        }
        // The carrier through the supplier lookup.
        ts.screens().add<TF_ChamaFornPre>([](TF_ChamaFornPre& c) {
            EXPECT_EQ(c.windowTitle(), u"Transportadora"_s);
            c.RG_Pesquisa->setItemIndex(1);
            c.Edit1->setText(u"RODO"_s);
            c.SB_OKClick();
            return c.result();
        });
        f.SB_TranspOrigem->click();
        EXPECT_EQ(codigo("Cot_TranspCod"), 30);
        EXPECT_EQ(texto("Cot_TranspNome"), u"RODO"_s);

        // A lookup left without a choice changes nothing.
        escolhe({}, u"Origem"_s);
        f.SB_PortoOri->click();
        EXPECT_EQ(codigo("Cot_OriCod"), 50);

        // The follow-up clear button: the user goes, the date stays.
        f.SB_DelFup1->click();
        EXPECT_EQ(codigo("Cot_FUPCod1"), 0);
        EXPECT_EQ(texto("Cot_FUPNome1"), QString());
        EXPECT_EQ(q().fieldByName(u"Cot_FUPData1"_s).asDate(), kAgora.date());
        f.SB_DelFup2->click();
        EXPECT_EQ(texto("Cot_FUPNome2"), QString());
        f.SB_Gravar->click();
    });
    EXPECT_EQ(ts.messages().count(), 0);
    auto linha = readRow(conn(), u"S_CotaTruck"_s, u"Cot_Codigo"_s, ultimo_);
    EXPECT_EQ(linha->fieldByName(u"Cot_DesNome"_s).asString(), u"RECIFE"_s);
    EXPECT_EQ(linha->fieldByName(u"Cot_FUPCod1"_s).asInteger(), 0);
    EXPECT_EQ(linha->fieldByName(u"Cot_FUPData1"_s).asDate(), kAgora.date());
}

// While the quotation is browsed every lookup, clear and trip-type button
// shows the notice, opens nothing and changes nothing.
TEST_F(CotaTruckPartesTest, EveryLookupButtonRefusesABrowsedQuotation)
{
    abre(cotacao(u"exp"_s, 7, 7, u"PEDRO"_s), [&](TF_CotaTruck& f) {
        ts.screens().clear();
        const QList<QToolButton*> botoes = {f.SB_PortoOri,  f.SB_PortoDes,    f.SB_TerminalOri, f.SB_TerminalDes,
                                            f.SB_ClientePega, f.SB_TranspOrigem, f.SB_Vendedor,    f.SB_Customer,
                                            f.SB_NomeFUP1,  f.SB_NomeFUP2,    f.SB_DelFup1,     f.SB_DelFup2,
                                            f.SB_Viagem};
        for (QToolButton* b : botoes)
            b->click();
        EXPECT_EQ(textos(), QStringList(botoes.size(), u"Tabela no modo Visualizar."_s));
        EXPECT_EQ(ts.screens().opened(), QStringList());
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(codigo("Cot_FUPCod1"), 5);
    });
}

// A new quotation's client waits for its trip type; then the client brings
// the import pair for "imp" and the export pair for "exp" and "nac".
TEST_F(CotaTruckPartesTest, TheClientWaitsForTheTripTypeAndBringsItsPeople)
{
    abre(0, [&](TF_CotaTruck& f) {
        f.SB_Incluir->click();
        ts.screens().clear();
        f.SB_ClientePega->click();
        EXPECT_EQ(textos(), QStringList{u"Necessário Viagem"_s});
        EXPECT_EQ(ts.screens().opened(), QStringList()) << "no lookup";
    });

    const struct {
        int item;
        const char* tipo;
        int vendedor, customer;
        const char* label;
    } casos[] = {
        {0, "imp", 12, 3, "Importação"},
        {1, "exp", 7, 4, "Exportação"},
        {2, "nac", 7, 4, "Interno / Nacional"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        ts.messages().clear();
        abre(0, [&](TF_CotaTruck& f) {
            f.SB_Incluir->click();
            escolheViagem(-1, c.item);
            f.SB_Viagem->click();
            EXPECT_EQ(texto("Cot_TipoExpImp"), QString::fromUtf8(c.tipo));
            EXPECT_EQ(f.L_Viagem->text(), QString::fromUtf8(c.label));
            escolheCliente(u"ACME"_s);
            f.SB_ClientePega->click();
            EXPECT_EQ(codigo("Cot_ClienteCod"), 7);
            EXPECT_EQ(codigo("Cot_VendCod"), c.vendedor);
            EXPECT_EQ(codigo("Cot_CustCod"), c.customer);
            EXPECT_EQ(ts.messages().count(), 0) << "an empty quotation takes them silently";

            // Another trip type leaves them until the client is picked again.
            escolheViagem(c.item, c.item == 0 ? 1 : 0);
            f.SB_Viagem->click();
            EXPECT_EQ(codigo("Cot_VendCod"), c.vendedor);
        });
    }
}

// The seller's replacement notice: a different seller is announced, none or
// the same one is not; a cancelled lookup applies the quotation's own client
// again; a client without a pair leaves the quotation's people.
TEST_F(CotaTruckPartesTest, ReplacingTheSellerIsAnnouncedOnlyWhenItChanges)
{
    const struct {
        const char* nome;
        const char* tipo;
        int cliente;
        int vendedor;
        int customer;
        const char* escolhido; // empty: the lookup is left without a choice
        QStringList avisos;
        int vendedorFinal, customerFinal;
    } casos[] = {
        {"seller 7 replaced by 12", "imp", 0, 7, 0, "ACME", {u"Vendedor será alterado para JOAO"_s}, 12, 3},
        {"no seller takes 12", "imp", 0, 0, 0, "ACME", {}, 12, 3},
        {"the same seller", "imp", 0, 12, 3, "ACME", {}, 12, 3},
        {"cancelled lookup re-applies", "exp", 7, 12, 9, "",
         {u"Vendedor será alterado para PEDRO"_s, u"Customer será alterado para CEX"_s}, 7, 4},
        {"client naming nobody", "imp", 0, 7, 9, "BETA", {}, 7, 9},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ts.messages().clear();
        abre(cotacao(QString::fromUtf8(c.tipo), c.cliente, c.vendedor, u"ANTES"_s, c.customer), [&](TF_CotaTruck& f) {
            f.SB_Editar->click();
            escolheCliente(QString::fromUtf8(c.escolhido));
            f.SB_ClientePega->click();
            EXPECT_EQ(textos(), c.avisos);
            EXPECT_EQ(codigo("Cot_VendCod"), c.vendedorFinal);
            EXPECT_EQ(codigo("Cot_CustCod"), c.customerFinal);
        });
    }
}

// The trip-type label follows the stored code in the session language; the
// Incoterm combo offers exactly the shared list; the Incoterms help opens.
TEST_F(CotaTruckPartesTest, TripTypeLabelIncotermsAndHelp)
{
    const struct {
        const char* idioma;
        const char* tipo;
        const char* label;
    } casos[] = {
        {"1", "nac", "Interno / Nacional"}, {"2", "nac", "Internal / Nacional"}, {"3", "nac", "Interno o Plaza"},
        {"2", "imp", "Importação"},             {"1", "", ""},                       {"1", "xyz", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.idioma) + " " + c.tipo);
        ts.session().constantes().EdTraducao = QLatin1String(c.idioma);
        abre(cotacao(QString::fromUtf8(c.tipo)), [&](TF_CotaTruck& f) {
            EXPECT_EQ(f.L_Viagem->text(), Tr(QString::fromUtf8(c.label)));
        });
    }
    ts.session().constantes().EdTraducao = u"1"_s;

    TF_FuncaoRotina rotinas;
    abre(cotacao(u"imp"_s), [&](TF_CotaTruck& f) {
        ASSERT_EQ(f.DBCB_Incoterms->count(), rotinas.CB_Incoterms->count());
        for (int i = 0; i < rotinas.CB_Incoterms->count(); ++i)
            EXPECT_EQ(f.DBCB_Incoterms->itemText(i), rotinas.CB_Incoterms->itemText(i));
        EXPECT_EQ(f.DBCB_Incoterms->maxVisibleItems(), rotinas.CB_Incoterms->maxVisibleItems());
        EXPECT_EQ(rotinas.CB_Incoterms->count(), 15);
        ts.screens().clear();
        f.SB_Incoterms->click();
        EXPECT_EQ(ts.screens().opened(), QStringList{u"F_Incoterms"_s});
    });
}

// The registration buttons open the quotation's client and carrier, in any
// state; without one they say so and open nothing.
TEST_F(CotaTruckPartesTest, TheRegistrationButtonsOpenTheClientAndTheCarrier)
{
    conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Fantasia, Fo_Razao) VALUES (30, 'RODO', 'RODO LTDA')"_s);
    abre(cotacao(u"imp"_s), [&](TF_CotaTruck& f) {
        ts.screens().clear();
        f.SB_TranspCadastro->click();
        f.SB_ClienteCad->click();
        EXPECT_EQ(textos(), (QStringList{u"Não tem Registro selecionado"_s, u"Pesquisa em Branco."_s}));
        EXPECT_EQ(ts.screens().opened(), QStringList());
    });
    ts.messages().clear();
    abre(cotacao(u"imp"_s, 7, 0, {}, 0, 30), [&](TF_CotaTruck& f) {
        f.SB_Editar->click();
        QString fornecedor, cliente, titulo;
        ts.screens().add<TF_Fornecedor>([&](TF_Fornecedor&) {
            fornecedor = ts.session().cad1().qyForn.fieldByName(u"Fo_Fantasia"_s).asString();
            return 0;
        });
        ts.screens().add<TF_Cliente>([&](TF_Cliente& c) {
            cliente = ts.session().cad1().qyCliente.fieldByName(u"Cl_Fanta"_s).asString();
            titulo = c.windowTitle();
            return 0;
        });
        f.SB_TranspCadastro->click();
        f.SB_ClienteCad->click();
        EXPECT_EQ(fornecedor, u"RODO"_s);
        EXPECT_EQ(cliente, u"ACME"_s);
        EXPECT_EQ(titulo, f.windowTitle());
        EXPECT_EQ(q().state(), db::DsState::Edit) << "the quotation stays in edit";
    });
    EXPECT_EQ(ts.messages().count(), 0);
}

} // namespace
