// The main window and the menu-command dispatcher: rights of the top menus,
// every menu item against the screen and parameters it opens, the
// after-command routine, the version-age rule, captions built from translated
// words, the exit dialog, the printer and help commands and the developer items.
#include "support/TestSession.h"

#include "app/About.h"
#include "app/U_EndTeste.h"
#include "app/U_MenuGeral.h"
#include "app/Unit_Fim.h"
#include "app/Unit_Menu.h"
#include "data/U_DM_Central.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "users/U_Senha.h"
#include "users/UserScreens.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QSet>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using testsupport::TestSession;

namespace {

ScreenParams P(std::initializer_list<std::pair<const char*, const char*>> list)
{
    ScreenParams params;
    for (const auto& [k, v] : list)
        params.append({QString::fromUtf8(k), QString::fromUtf8(v)});
    return params;
}

QString paramsText(const ScreenParams& params)
{
    QStringList parts;
    for (const auto& [k, v] : params)
        parts << k + QLatin1Char('=') + v;
    return parts.join(QStringLiteral("; "));
}

// Receives the addresses the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void abrir(const QUrl& url) { urls.append(url); }
};

const QDate kRunning(2025, 4, 30);
const QDate kNewest(2025, 5, 5);
const QDateTime kNow(QDate(2025, 5, 10), QTime(9, 30, 0)); // 5 days after the newest build

class MenuTest : public ::testing::Test {
protected:
    MenuTest()
    {
        ts.loginStores();
        TF_Constantes& c = ts.session().constantes();
        c.ENome = QStringLiteral("ANA");
        c.EAssinatura = QStringLiteral("Ana Lima");
        c.EDepartamento = QStringLiteral("OPERACOES");
        c.ECheckVer1 = QStringLiteral("30/04/2025");
        c.EVersao = QStringLiteral("01.05.25");
        c.EDataServ = QStringLiteral("10/05/2025");
        c.EFilialNome = QStringLiteral("DIRETO");
        ts.fixClock(kNow);
        geral = std::make_unique<TF_MenuGeral>();
        menu = std::make_unique<TF_Menu>();
        ts.session().menuGeral = geral.get();
        ts.session().menu = menu.get();
        TF_Indisponivel::clearRecords();
    }

    ~MenuTest() override
    {
        ts.session().menu = nullptr;
        ts.session().menuGeral = nullptr;
        menu.reset();
        geral.reset();
        TF_Indisponivel::clearRecords();
    }

    db::Connection& conn() { return ts.session().connection(); }
    TF_Constantes& c() { return ts.session().constantes(); }

    void storeNewest(const QDate& newest)
    {
        conn().exec(QStringLiteral("DELETE FROM Versao"));
        conn().exec(QStringLiteral("INSERT INTO Versao (Truck) VALUES (:v)"), {{QStringLiteral("v"), newest}});
    }

    QString scratchFile(const QString& name)
    {
        const QString folder = ts.session().workFolder() + QStringLiteral("/") + c().ENome;
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name;
    }

    void touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QAction* action(const QString& name) { return menu->findChild<QAction*>(name); }

    // A hint longer than its panel, as a long tool tip under the mouse gives.
    void mostraDicaLonga()
    {
        QPushButton b;
        b.setToolTip(QStringLiteral("Uma dica muito longa que passa da largura do painel das dicas da barra de status"));
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&b, &enter);
    }

    QStringList visibleTopMenus()
    {
        QStringList out;
        for (QAction* a : menu->menuBar()->actions())
            if (a->isVisible())
                out << a->text();
        return out;
    }

    static QString notice()
    {
        return Tr(QStringLiteral("Necessário atualizar esta versão.")) + QStringLiteral("\r\r")
            + Tr(QStringLiteral("Versão em uso:")) + QStringLiteral(" 30/04/2025\r\r") + Tr(QStringLiteral("Versão Nova:"))
            + QStringLiteral(" 05/05/2025");
    }

    TestSession ts;
    std::unique_ptr<TF_MenuGeral> geral;
    std::unique_ptr<TF_Menu> menu;
};

} // namespace

TEST_F(MenuTest, TopMenusFollowTheirRights)
{
    const QStringList always = {QStringLiteral("Sistema"), QStringLiteral("Ajuda"), QStringLiteral("Fim")};
    ts.grantRights({});
    storeNewest(kRunning);
    menu->show(); // the show handler applies the rights and fills the status bar
    EXPECT_EQ(visibleTopMenus(), always);
    EXPECT_EQ(menu->StatusPanel[0]->text(), QStringLiteral("ANA"));
    EXPECT_EQ(menu->StatusPanel[1]->text(), QStringLiteral("SERVIÇOS"));
    EXPECT_EQ(menu->StatusPanel[2]->text(), QStringLiteral("10/05/2025"));
    EXPECT_EQ(menu->StatusPanel[4]->text(), QStringLiteral("KELMORA"));
    EXPECT_EQ(menu->StatusPanel[5]->text(), QStringLiteral("Versão:  01.05.25"));
    EXPECT_EQ(menu->StatusPanel[6]->text(), QStringLiteral("TODAS AS FILIAIS"));
    EXPECT_EQ(ts.messages().count(), 0);
    menu->hide();

    const struct { int right; const char* menu; } cases[] = {
        {2, "Arquivos"}, {3, "Trucking"}, {4, "Despacho"}, {5, "Serviços"}, {6, "Gerência"}, {7, "Financeiro"},
    };
    for (const auto& k : cases) {
        ts.grantRights({1, 21, 40, k.right});
        menu->AplicaNiveisMenu();
        QStringList expected = always;
        expected.prepend(QString::fromUtf8(k.menu));
        EXPECT_EQ(visibleTopMenus(), expected) << "right " << k.right;
    }
    ts.grantRights({2, 3, 4, 5, 6, 7});
    menu->AplicaNiveisMenu();
    EXPECT_EQ(visibleTopMenus().size(), 9);

    c().EFilialNome = QStringLiteral("SANTOS");
    menu->MontaBarraStatus();
    EXPECT_EQ(menu->StatusPanel[6]->text(), QStringLiteral("SANTOS"));
}

TEST_F(MenuTest, EveryMenuItemCallsItsCommandThenTheAfterCommandRoutine)
{
    ts.grantRights({2, 3, 4, 5, 6, 7});
    storeNewest(kNewest);
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, Sen_Nome) VALUES (1, 'ANABELA')"));
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, Sen_Nome) VALUES (2, 'ANA')"));
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, Sen_Nome) VALUES (3, 'BETO')"));

    // The screens a query is set up for: the query is open on the menu's own
    // statement while the screen is up, and closed afterwards.
    struct QueryCheck {
        std::function<db::Query&()> query;
        QString sql;
        std::function<void(db::Query&)> current;
    };
    auto cad1 = [this]() -> TDM_Cad1& { return ts.session().cad1(); };
    const QueryCheck terminal{[cad1]() -> db::Query& { return cad1().qyTerminal; },
                              QStringLiteral("SELECT * from Terminal\nORDER By Te_Nome"), {}};
    const QueryCheck portos{[cad1]() -> db::Query& { return cad1().qyPorto; },
                            QStringLiteral("SELECT * from Portos\nORDER By Po_Nome"), {}};
    const QueryCheck nfpar{[this]() -> db::Query& { return ts.session().fin().qyNFPar; },
                           QStringLiteral("SELECT * from NFParametro\nOrder By NFP_PortoNome"), {}};
    const QueryCheck senha{[this]() -> db::Query& { return ts.session().geral().qySenha; },
                           TDM_Geral::selectSenha() + QStringLiteral("\nOrder by SEN_Nome"), [](db::Query& q) {
                               EXPECT_EQ(q.fieldByName(QStringLiteral("Sen_Nome")).asString(), QStringLiteral("ANA"));
                           }};

    const QString corpoPt = QStringLiteral("\nEscreva sua mensagem abaixo:\n\n\n\n\n\nenviado: 10/05/2025  09:30:00\nANA\nAna Lima\nOPERACOES");
    auto email = [&corpoPt](const char* assunto) {
        const QString a = QString::fromUtf8(assunto);
        return ScreenParams{{QStringLiteral("SB_PegaOut.visible"), QStringLiteral("False")},
                            {QStringLiteral("SB_PegaEmail.visible"), QStringLiteral("False")},
                            {QStringLiteral("Caption"), a},
                            {QStringLiteral("L_ParaFanta"), a},
                            {QStringLiteral("Ed_Assunto"), QStringLiteral("TruckTAVROBRASIL - ") + a},
                            {QStringLiteral("MemoPara"), QString()},
                            {QStringLiteral("M_Corpo"), corpoPt},
                            {QStringLiteral("EditParam"), QStringLiteral("Ajuda")}};
    };
    auto ownMessage = [this](const char* text, int kind) {
        return [this, text, kind] {
            ASSERT_GE(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().shown().front().text, QString::fromUtf8(text));
            EXPECT_EQ(ts.messages().shown().front().kind, kind);
        };
    };
    auto language = [this](const char* code, QAction* ticked) {
        return [this, code, ticked] {
            EXPECT_EQ(c().EdTraducao, QString::fromUtf8(code));
            EXPECT_EQ(ts.session().translator().language(), QString::fromUtf8(code).toInt() - 1);
            for (QAction* a : {menu->Idioma_POR, menu->Idioma_ING, menu->Idioma_ESP})
                EXPECT_EQ(a->isChecked(), a == ticked) << a->objectName().toStdString();
        };
    };

    struct Row {
        Row(const char* i, const char* s, ScreenParams p, bool after = true, std::optional<QueryCheck> q = {},
            std::function<void()> c = {})
            : item(i), screen(s), params(std::move(p)), afterCommand(after), query(std::move(q)), check(std::move(c))
        {
        }
        const char* item;
        const char* screen;          // the class opened, or nullptr when no screen opens
        ScreenParams params;
        bool afterCommand;           // false: the exit items
        std::optional<QueryCheck> query;
        std::function<void()> check; // what a command without a screen did
    };
    const ScreenParams none;
    const std::vector<Row> rows = {
        {"M_Arq_Cidade", "TF_CidadePre", none},
        {"M_Arq_Cliente", "TF_ClientePre", P({{"EdFinan", ""}})},
        {"M_Arq_Embagem", "TF_Embalagem", none},
        {"M_Arq_Fornecedor", "TF_FornecedorPre", none},
        {"M_Arq_Mercadoria", "TF_Mercadoria", none},
        {"M_Arq_Motorista", "TF_MotoristaPre", none},
        {"M_Arq_Pais", "TF_PaisPre", none},
        {"PortosVias1", "TF_Portos", none, true, portos},
        {"M_Arq_Terminal", "TF_Terminal", none, true, terminal},
        {"TipoVeculo1", "TF_TipoVeiculoPre", none},
        {"M_Arq_Veiculo", "TF_VeiculoPre", none},
        {"M_Arq_Vendedor", "TF_VendedorPre", none},
        {"M_Arq_Agenda", "TF_Agenda", none},
        {"M_Arq_Senha", "TF_Senha", none, true, senha},
        {"M_Arq_Sair", "TF_fim", P({{"LabVersao", "Versão: 01.05.25"}}), false},
        {"M_Truck_Lanc", "TF_TruckPre", none},
        {"Truck_HousePer", "TF_HousePeriodoPre", none},
        {"Truck_MercPer", "TF_MercadoriaPeriodoPre", none},
        {"CotaTruckRelat", "TF_CotaTruck_RelatPre", none},
        {"Truck_RecAberto", "TF_RecAbertoTruckPre", none},
        {"Truck_RecEmitidos", "TF_RecEmitidoPre", P({{"L_Tipo", "truck"}})},
        {"NDAbertoTruck", "TF_NDAbertoPre", P({{"Ed_Tipo", "truck"}})},
        {"ND_Sem_Recibo_Truck", "TF_NDEmitidaPre", P({{"Ed_Tipo", "truck"}})},
        {"HouPerodoSea", "TF_Sea_HouRelatPre", none},
        {"HouPerodoAir", "TF_Air_HouRelatPre", none},
        {"HouseDel", "TF_Hou_DelPeriodoPre", none},
        {"Cotao1", "TF_CotaTruckPre", none},
        {"TaxasDiarias_T", "TF_Taxas", none},
        {"M_Desp_Lanc", "TF_ReservaPre", P({{"Epp_Serv", "desp"}, {"Epp_ExpImp", ""}})},
        {"ResPer_Desp", "TF_ResPeriodoPre", P({{"Epp_Serv", "desp"}, {"Epp_ExpImp", ""}})},
        {"Desp_RecEmitidos", "TF_RecEmitidoPre", P({{"L_Tipo", "desp"}})},
        {"Desp_RecAberto", "TF_RecAbertoServPre", P({{"L_Tipo", "desp"}})},
        {"NDAbertoDesp", "TF_NDAbertoPre", P({{"Ed_Tipo", "desp"}})},
        {"ND_Sem_Recibo_Desp", "TF_NDEmitidaPre", P({{"Ed_Tipo", "desp"}})},
        {"TaxasDiarias_D", "TF_Taxas", none},
        {"M_Serv_Lanc", "TF_ReservaPre", P({{"Epp_Serv", "serv"}, {"Epp_ExpImp", ""}})},
        {"ResPer_Serv", "TF_ResPeriodoPre", P({{"Epp_Serv", "serv"}, {"Epp_ExpImp", ""}})},
        {"Serv_RecEmitidos", "TF_RecEmitidoPre", P({{"L_Tipo", "serv"}})},
        {"Serv_RecAberto", "TF_RecAbertoServPre", P({{"L_Tipo", "serv"}})},
        {"NDAbertoServ", "TF_NDAbertoPre", P({{"Ed_Tipo", "serv"}})},
        {"ND_Sem_Recibo_Serv", "TF_NDEmitidaPre", P({{"Ed_Tipo", "serv"}})},
        {"TaxasDiarias_S", "TF_Taxas", none},
        {"ResPer_Serv3", "TF_ResPeriodoPre", P({{"Epp_Serv", "serv"}, {"Epp_ExpImp", ""}})},
        {"RecibosEmitidos5", "TF_RecEmitidoPre", P({{"L_Tipo", "serv"}})},
        {"G_Serv_RecAberto", "TF_RecAbertoServPre", P({{"L_Tipo", "serv"}})},
        {"ND_Sem_Recibo_ServGer", "TF_NDEmitidaPre", P({{"Ed_Tipo", "serv"}})},
        {"ResPer_Desp3", "TF_ResPeriodoPre", P({{"Epp_Serv", "desp"}, {"Epp_ExpImp", ""}})},
        {"RecibosEmitidos3", "TF_RecEmitidoPre", P({{"L_Tipo", "desp"}})},
        {"G_Desp_RecAberto", "TF_RecAbertoServPre", P({{"L_Tipo", "desp"}})},
        {"ND_Sem_Recibo_DespGer", "TF_NDEmitidaPre", P({{"Ed_Tipo", "desp"}})},
        {"HouseporPerodo2", "TF_HousePeriodoPre", none},
        {"MercadoriaporPerodo1", "TF_MercadoriaPeriodoPre", none},
        {"MasterCustos1", "TF_TruckCusto_RelatPre", none},
        {"RecibosEmitidos2", "TF_RecEmitidoPre", P({{"L_Tipo", "truck"}})},
        {"G_Truck_RecAberto", "TF_RecAbertoTruckPre", none},
        {"ND_Sem_Recibo_TruckGer", "TF_NDEmitidaPre", P({{"Ed_Tipo", "truck"}})},
        {"Truck_ComiCliRelPre", "TF_ComiCliRelPre", P({{"Ed_Tipo", "truck"}, {"L_Tipo", "TRUCKING"}})},
        {"RegDeletado1", "TF_ChangeView_Pre", none},
        {"Moeda", "TF_MoedaPre", none},
        {"ClasseTaxaOutros1", "TF_TxOutroClassePre", P({{"EdParInicio", "menu"}})},
        {"Fin_Cliente", "TF_ClientePre", P({{"EdFinan", "financeiro"}, {"SB_Inclusao.enabled", "False"}})},
        {"NF_Parametros", "TF_NF_Parametro", none, true, nfpar},
        {"Consolidao1", "TF_BancoRecibosPre", none},
        {"HouseporPerodo1", "TF_HousePeriodoPre", none},
        {"Truck_MercPer_2", "TF_MercadoriaPeriodoPre", none},
        {"Truck_MasterCustos", "TF_TruckCusto_RelatPre", none},
        {"Fin_TruckResultMaster", "TF_ResultPeriodoPre", P({{"EdPar", "Mas"}})},
        {"Fin_TruckResultadoPL", "TF_ResultPeriodoPre", P({{"EdPar", "PL"}})},
        {"ResultHou_Tru", "TF_ResultHouRelatPre", none},
        {"Rank_Truck", "TF_RankingPre", P({{"Ed_Pai", "truck"}})},
        {"Truck_RecEmitidos2", "TF_RecEmitidoPre", P({{"L_Tipo", "truck"}})},
        {"F_Truck_RecAberto", "TF_RecAbertoTruckPre", none},
        {"F_NDAbertoTruck", "TF_NDAbertoPre", P({{"Ed_Tipo", "truck"}})},
        {"ND_Sem_Recibo_TruckFin", "TF_NDEmitidaPre", P({{"Ed_Tipo", "truck"}})},
        {"Truck_ComiCliRelPre2", "TF_ComiCliRelPre", P({{"Ed_Tipo", "truck"}, {"L_Tipo", "TRUCKING"}})},
        {"ResPer_Desp2", "TF_ResPeriodoPre", P({{"Epp_Serv", "desp"}, {"Epp_ExpImp", ""}})},
        {"DespCus_Relat", "TF_ServCusto_RelatPre", P({{"EdPar", "desp"}})},
        {"Fin_DespCostRelat", "TF_Cost_ServRelatPre", P({{"L_Tipo", "desp"}, {"EdPar", "mas"}})},
        {"Fin_DespCostPL", "TF_Cost_ServRelatPre", P({{"L_Tipo", "desp"}, {"EdPar", "pl"}})},
        {"Rank_Desp", "TF_RankingPre",
         P({{"Ed_Pai", "desp"}, {"RG_Ranking.2.enabled", "False"}, {"RG_Ranking.3.enabled", "False"}})},
        {"RecibosEmitidos1", "TF_RecEmitidoPre", P({{"L_Tipo", "desp"}})},
        {"F_Desp_RecAberto", "TF_RecAbertoServPre", P({{"L_Tipo", "desp"}})},
        {"F_NDAbertoDesp", "TF_NDAbertoPre", P({{"Ed_Tipo", "desp"}})},
        {"ND_Sem_Recibo_DespFin", "TF_NDEmitidaPre", P({{"Ed_Tipo", "desp"}})},
        {"ResPer_Serv2", "TF_ResPeriodoPre", P({{"Epp_Serv", "serv"}, {"Epp_ExpImp", ""}})},
        {"ServCus_Relat", "TF_ServCusto_RelatPre", P({{"EdPar", "serv"}})},
        {"Fin_ServCostRelat", "TF_Cost_ServRelatPre", P({{"L_Tipo", "serv"}, {"EdPar", "mas"}})},
        {"Fin_ServCostPL", "TF_Cost_ServRelatPre", P({{"L_Tipo", "serv"}, {"EdPar", "pl"}})},
        {"Rank_Serv", "TF_RankingPre",
         P({{"Ed_Pai", "serv"}, {"RG_Ranking.2.enabled", "False"}, {"RG_Ranking.3.enabled", "False"}})},
        {"RecibosEmitidos4", "TF_RecEmitidoPre", P({{"L_Tipo", "serv"}})},
        {"F_Serv_RecAberto", "TF_RecAbertoServPre", P({{"L_Tipo", "serv"}})},
        {"F_NDAbertoServ", "TF_NDAbertoPre", P({{"Ed_Tipo", "serv"}})},
        {"ND_Sem_Recibo_ServFin", "TF_NDEmitidaPre", P({{"Ed_Tipo", "serv"}})},
        {"Fin_Inv_Pgto", "TF_InvoicePgtoPre", none},
        {"Fin_Inv_Relat", "TF_InvoiceRelatPre", none},
        {"Kelmora1", nullptr, none, true, {}, ownMessage("RESERVADO PARA DESENVOLVIMENTO", 2)},
        {"Kelmora2", nullptr, none, true, {}, ownMessage("RESERVADO PARA DESENVOLVIMENTO", 2)},
        {"Kelmora3", nullptr, none, true, {}, ownMessage("RESERVADO PARA DESENVOLVIMENTO", 2)},
        {"KelmoraPrint", nullptr, none, true, {},
         [this, own = ownMessage("A IMPRESSORA PADRÃO DO WINDOWS SERÁ ALTERADA.\r\rDESEJA REALMENTE MODIFICAR ?\r", 0)] {
             own();
             EXPECT_EQ(ts.messages().shown().front().buttons, ui::Buttons::YesNo);
             EXPECT_FALSE(ts.screens().opened().contains(QStringLiteral("PrintDialog1"))) << "No: no printer dialog";
         }},
        {"Sobre1", "TAboutBox", none},
        {"Ajuda_1", "TF_Email", email("Enviar Dúvidas")},
        {"Ajuda_2", "TF_Email", email("Enviar Sugestões")},
        {"Ajuda_3", "TF_Email", email("Agendar Treinamento")},
        {"Manuais1", nullptr, none, true, {}, ownMessage("Endereço das páginas de ajuda não configurado.", 0)},
        {"FecharSistema", "TF_fim", P({{"LabVersao", "Versão: 01.05.25"}}), false},
        // The language items last: they change the language of what follows.
        {"Idioma_ING", nullptr, none, true, {}, language("2", menu->Idioma_ING)},
        {"Idioma_ESP", nullptr, none, true, {}, language("3", menu->Idioma_ESP)},
        {"Idioma_POR", nullptr, none, true, {}, language("1", menu->Idioma_POR)},
    };

    // Every item of the menu is in the table, once.
    QSet<QString> inMenu;
    for (QAction* a : menu->findChildren<QAction*>())
        if (!a->menu() && !a->isSeparator() && !a->objectName().isEmpty())
            inMenu.insert(a->objectName());
    QSet<QString> inTable;
    for (const Row& r : rows)
        EXPECT_FALSE(inTable.contains(QString::fromUtf8(r.item))) << r.item;
    for (const Row& r : rows)
        inTable.insert(QString::fromUtf8(r.item));
    EXPECT_EQ(inMenu, inTable);
    EXPECT_EQ(inTable.size(), 108);

    // Whatever later versions register, this test looks at the placeholders.
    std::vector<std::unique_ptr<ScopedScreen>> placeholders;
    QSet<QString> classes;
    for (const Row& r : rows)
        if (r.screen)
            classes.insert(QString::fromUtf8(r.screen));
    for (const QString& name : classes)
        placeholders.push_back(std::make_unique<ScopedScreen>(name, ScreenFactory()));

    const QString leftover = scratchFile(QStringLiteral("Del7.DB"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        QAction* a = action(QString::fromUtf8(r.item));
        ASSERT_NE(a, nullptr);
        TF_Indisponivel::clearRecords();
        ts.messages().clear();
        ts.screens().clear();
        touch(leftover);
        menu->ResPer_Desp->setText(QStringLiteral("x"));
        if (QString::fromUtf8(r.item) == QLatin1String("KelmoraPrint"))
            ts.messages().answer(ui::mrNo);
        bool seenDuring = false;
        if (r.query) {
            const QueryCheck qc = *r.query;
            ts.screens().add([qc, &seenDuring](QWidget&) {
                db::Query& q = qc.query();
                EXPECT_TRUE(q.active());
                EXPECT_EQ(q.sqlText(), qc.sql);
                if (qc.current)
                    qc.current(q);
                seenDuring = true;
                return 0;
            });
        }

        a->trigger();

        if (r.screen) {
            ASSERT_EQ(TF_Indisponivel::records().size(), 1);
            EXPECT_EQ(TF_Indisponivel::records().front().className, QString::fromUtf8(r.screen));
            EXPECT_EQ(paramsText(TF_Indisponivel::records().front().params), paramsText(r.params));
            EXPECT_EQ(ts.screens().opened(), QStringList{QStringLiteral("F_Indisponivel")});
        } else {
            EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
        }
        if (r.query) {
            EXPECT_TRUE(seenDuring);
            EXPECT_FALSE(r.query->query().active()) << "closed after the screen";
        }
        if (r.check)
            r.check();
        if (r.afterCommand) {
            ASSERT_GE(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), notice());
            EXPECT_EQ(ts.messages().shown().back().kind, 2);
            EXPECT_FALSE(QFile::exists(leftover));
            EXPECT_EQ(menu->ResPer_Desp->text(), Tr(QStringLiteral("Processo")) + QLatin1Char(' ') + Tr(QStringLiteral("por Período")));
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_TRUE(QFile::exists(leftover));
            EXPECT_EQ(menu->ResPer_Desp->text(), QStringLiteral("x"));
        }
        EXPECT_FALSE(ts.session().terminated());
    }
}

TEST(MenuVersion, AgeRule)
{
    const struct {
        QDate newest;
        int age; // days between the newest build and the server date
        const char* message;
        int kind;
        bool ends;
    } cases[] = {
        {QDate(2025, 5, 4), 4, "Necessário atualizar esta versão.", 2, false},
        {QDate(2025, 5, 4), 12, "O Prazo desta versão expirou e será fechada.", 0, true},
        {QDate(2025, 5, 4), 3, nullptr, 0, false},
        {QDate(2025, 5, 4), 11, "Necessário atualizar esta versão.", 2, false},
        {kRunning, 30, nullptr, 0, false},          // the running build is the newest
        {QDate(2025, 4, 20), 30, nullptr, 0, false}, // the running build is newer than the stored one
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.age);
        TestSession s;
        s.loginStores();
        TF_Constantes& cc = s.session().constantes();
        cc.ECheckVer1 = QStringLiteral("30/04/2025");
        cc.ECodLogSen = QStringLiteral("77");
        s.session().connection().exec(QStringLiteral("INSERT INTO S_LogSenha (LS_Codigo, LS_DataIN) VALUES (77, :d)"),
                                      {{QStringLiteral("d"), QDate(2025, 5, 1)}});
        s.session().connection().exec(QStringLiteral("INSERT INTO Versao (Truck) VALUES (:v)"), {{QStringLiteral("v"), k.newest}});
        const QDateTime now(k.newest.addDays(k.age), QTime(17, 45, 10));
        s.fixClock(now);
        TF_MenuGeral g;
        g.ConferePrazoVersao();
        if (!k.message) {
            EXPECT_EQ(s.messages().count(), 0);
        } else {
            ASSERT_EQ(s.messages().count(), 1);
            EXPECT_EQ(s.messages().lastText(),
                      QString::fromUtf8(k.message) + QStringLiteral("\r\rVersão em uso: 30/04/2025\r\rVersão Nova: ")
                          + k.newest.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(s.messages().shown().back().kind, k.kind);
            EXPECT_EQ(s.messages().shown().back().buttons, ui::Buttons::Ok);
        }
        EXPECT_EQ(s.session().terminated(), k.ends);
        db::Query q(&s.session().connection());
        q.SQL << QStringLiteral("SELECT * from S_LogSenha where LS_Codigo = 77");
        q.open();
        if (k.ends) {
            EXPECT_EQ(q.fieldByName(QStringLiteral("LS_DataOUT")).asDate(), now.date());
            EXPECT_EQ(q.fieldByName(QStringLiteral("LS_HoraOUT")).asDateTime().time(), now.time());
        } else {
            EXPECT_TRUE(q.fieldByName(QStringLiteral("LS_DataOUT")).isNull());
        }
    }
}

TEST_F(MenuTest, LanguageSwitchRebuildsTheCaptions)
{
    storeNewest(kRunning);
    const struct {
        QAction* item;
        const char* code;
        const char* processo;
        const char* ajuda1;
        const char* sea;
        const char* pl;
        const char* cidade;
        const char* arquivos;
    } cases[] = {
        {menu->Idioma_ING, "2", "Process per Period", "Send Questions", "House per Period (Ocean)", "Result P/L R$", "City", "Files"},
        {menu->Idioma_ESP, "3", "Proceso por Período", "Enviar Dudas", "House por Período (Marítimo)", "Resultado P/L R$",
         "Ciudad", "Archivos"},
        {menu->Idioma_POR, "1", "Processo por Período", "Enviar Dúvidas", "House por Período (Marítimo)", "Resultado P/L R$",
         "Cidade", "Arquivos"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        k.item->trigger();
        EXPECT_EQ(c().EdTraducao, QString::fromUtf8(k.code));
        for (QAction* a : {menu->ResPer_Desp, menu->ResPer_Desp2, menu->ResPer_Desp3, menu->ResPer_Serv, menu->ResPer_Serv2,
                           menu->ResPer_Serv3})
            EXPECT_EQ(a->text(), QString::fromUtf8(k.processo));
        EXPECT_EQ(menu->Ajuda_1->text(), QString::fromUtf8(k.ajuda1));
        EXPECT_EQ(menu->HouPerodoSea->text(), QString::fromUtf8(k.sea));
        EXPECT_EQ(menu->Fin_TruckResultadoPL->text(), QString::fromUtf8(k.pl));
        EXPECT_EQ(menu->M_Arq_Cidade->text(), QString::fromUtf8(k.cidade));
        EXPECT_EQ(menu->M_Arquivos->title(), QString::fromUtf8(k.arquivos));
        EXPECT_TRUE(k.item->isChecked());
    }
    // The status bar's words follow the language chosen too.
    const struct { QAction* item; const char* servicos; const char* versao; } barra[] = {
        {menu->Idioma_ING, "SERVICES", "Version:  01.05.25"},
        {menu->Idioma_ESP, "SERVICIOS", "Versión:  01.05.25"},
        {menu->Idioma_POR, "SERVIÇOS", "Versão:  01.05.25"},
    };
    for (const auto& k : barra) {
        SCOPED_TRACE(k.servicos);
        k.item->trigger();
        EXPECT_EQ(menu->StatusPanel[1]->text(), QString::fromUtf8(k.servicos));
        EXPECT_EQ(menu->StatusPanel[5]->text(), QString::fromUtf8(k.versao));
    }
    c().EdTraducao = QStringLiteral("2");
    menu->TraduzMenu();
    EXPECT_EQ(menu->Ajuda_2->text(), QStringLiteral("Send Suggestions"));
    EXPECT_EQ(menu->Ajuda_3->text(), QStringLiteral("Schedule Training"));
    // The help items follow the session language by themselves; the words
    // through the dictionary follow the dictionary's language.
    EXPECT_EQ(menu->HouseDel->text(), QStringLiteral("House - Registro Deletado"));
    EXPECT_EQ(ts.messages().count(), 0);
}

// The main window a longer language widened goes back to its own width when
// the user switches back, and keeps a width the user gave it.
TEST_F(MenuTest, TheWindowGoesBackToItsWidthAfterALongerLanguage)
{
    storeNewest(kRunning);
    menu->show();
    menu->showNormal();
    menu->resize(menu->minimumSizeHint());
    QCoreApplication::processEvents();
    const int portugues = menu->width();
    menu->Idioma_ESP->trigger();
    QCoreApplication::processEvents();
    const int espanhol = menu->width();
    ASSERT_GT(espanhol, portugues) << "the Spanish words widen the window";
    menu->Idioma_POR->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->width(), portugues) << "Spanish took " << espanhol;
    // A width the user chose stays through both switches.
    menu->resize(espanhol + 60, menu->height());
    QCoreApplication::processEvents();
    for (QAction* idioma : {menu->Idioma_ESP, menu->Idioma_POR}) {
        idioma->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(menu->width(), espanhol + 60);
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(MenuTest, InstallationAbroadCaptions)
{
    QList<QAction*> recAberto = {menu->Truck_RecAberto, menu->Desp_RecAberto, menu->Serv_RecAberto,
                                 menu->G_Truck_RecAberto, menu->G_Desp_RecAberto, menu->G_Serv_RecAberto,
                                 menu->F_Truck_RecAberto, menu->F_Desp_RecAberto, menu->F_Serv_RecAberto};
    QList<QAction*> ndAberto = {menu->NDAbertoTruck, menu->NDAbertoDesp, menu->NDAbertoServ,
                                menu->F_NDAbertoTruck, menu->F_NDAbertoDesp, menu->F_NDAbertoServ};
    QList<QAction*> ndSemRecibo = {menu->ND_Sem_Recibo_Truck, menu->ND_Sem_Recibo_Desp, menu->ND_Sem_Recibo_Serv,
                                   menu->ND_Sem_Recibo_TruckGer, menu->ND_Sem_Recibo_DespGer, menu->ND_Sem_Recibo_ServGer,
                                   menu->ND_Sem_Recibo_TruckFin, menu->ND_Sem_Recibo_DespFin, menu->ND_Sem_Recibo_ServFin};
    // At home the design captions stay.
    menu->TraduzMenu();
    for (QAction* a : recAberto)
        EXPECT_EQ(a->text(), QStringLiteral("Recibos em Aberto"));
    for (QAction* a : ndSemRecibo)
        EXPECT_EQ(a->text(), QStringLiteral("Nota de Despesa sem Recibo"));

    storeNewest(kRunning);
    c().EdExterior = QStringLiteral("True");
    const struct { QAction* item; const char* rec; const char* semCob; const char* comCob; } cases[] = {
        {menu->Idioma_POR, "Nota Fiscal não Emitida", "Processos sem Cobrança emitida", "Processos com Cobrança emitida"},
        {menu->Idioma_ING, "Invoice not Issued", "Files without Billing Notice", "Files with Billing Notice"},
        {menu->Idioma_ESP, "Factura no Emitida", "Procesos sin Cobranza emitida", "Procesos con Cobranza emitida"},
    };
    for (const auto& k : cases) {
        k.item->trigger();
        for (QAction* a : recAberto)
            EXPECT_EQ(a->text(), QString::fromUtf8(k.rec)) << a->objectName().toStdString();
        for (QAction* a : ndAberto)
            EXPECT_EQ(a->text(), QString::fromUtf8(k.semCob)) << a->objectName().toStdString();
        for (QAction* a : ndSemRecibo)
            EXPECT_EQ(a->text(), QString::fromUtf8(k.comCob)) << a->objectName().toStdString();
        // Items that are not replaced abroad still follow the translator.
        EXPECT_EQ(menu->Truck_RecEmitidos->text(), Tr(QStringLiteral("Recibos Emitidos")));
    }
}

TEST_F(MenuTest, CloseButtonOpensTheExitDialog)
{
    storeNewest(kRunning);
    c().ECodLogSen = QStringLiteral("77");
    conn().exec(QStringLiteral("INSERT INTO S_LogSenha (LS_Codigo, LS_DataIN) VALUES (77, :d)"),
                {{QStringLiteral("d"), QDate(2025, 5, 10)}});
    menu->show();
    ts.messages().clear();

    // "Continuar": back to the session.
    QString label;
    ts.screens().add<TF_fim>([&label](TF_fim& f) {
        label = f.LabVersao->text();
        f.SB_ContinuarClick();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(menu->close());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(label, QStringLiteral("Versão: 01.05.25"));
    EXPECT_FALSE(ts.session().terminated());

    // "Sair": the logout is recorded, the program ends and the window goes.
    ts.screens().add<TF_fim>([](TF_fim& f) {
        f.SB_EncerrarClick();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(menu->close());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(ts.session().terminated());
    EXPECT_EQ(ts.screens().opened(), (QStringList{QStringLiteral("F_fim"), QStringLiteral("F_fim")}));
    db::Query q(&conn());
    q.SQL << QStringLiteral("SELECT * from S_LogSenha where LS_Codigo = 77");
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_DataOUT")).asDate(), kNow.date());
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
}

TEST_F(MenuTest, AnExceptionInACommandSkipsTheAfterCommandRoutine)
{
    storeNewest(kNewest);
    ScopedScreen failing(QStringLiteral("TF_CidadePre"),
                         [](QWidget*) -> std::unique_ptr<QWidget> { throw std::runtime_error("falhou"); });
    const QString leftover = scratchFile(QStringLiteral("Del3.MB"));
    touch(leftover);
    menu->M_Arq_Cidade->trigger();
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("falhou"));
    EXPECT_EQ(ts.messages().shown().back().kind, 1);
    EXPECT_TRUE(QFile::exists(leftover));
    // The window goes on working.
    menu->M_Arq_Pais->trigger();
    EXPECT_EQ(ts.messages().lastText(), notice());
    EXPECT_FALSE(QFile::exists(leftover));
}

// A long user name and branch, and the longer words of English, show whole
// in their panels; each panel keeps at least its designed width; the hint
// panel keeps its own, so a long hint never moves the others.
TEST_F(MenuTest, StatusPanelsShowTheirTextsWhole)
{
    storeNewest(kRunning);
    c().ENome = QStringLiteral("MARIA APARECIDA DE OLIVEIRA");
    const int desenho[7] = {75, 70, 70, 300, 55, 110, 100};
    for (const char* idioma : {"1", "2"}) {
        SCOPED_TRACE(idioma);
        c().EdTraducao = QLatin1String(idioma);
        for (const char* filial : {"DIRETO", "SÃO JOSÉ DOS CAMPOS"}) {
            SCOPED_TRACE(filial);
            c().EFilialNome = QString::fromUtf8(filial);
            menu->show();
            // Maximized on a laptop.
            menu->resize(1366, 720);
            menu->MontaBarraStatus();
            mostraDicaLonga();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (int i = 0; i < 7; ++i) {
                const QLabel* p = menu->StatusPanel[i];
                EXPECT_GE(p->width(), desenho[i]) << "panel " << i;
                if (i == 3)
                    EXPECT_EQ(p->width(), desenho[i]) << "the hint panel";
                else
                    EXPECT_GE(p->width(), p->sizeHint().width()) << "panel " << i << " cuts " << p->text().toStdString();
            }
            menu->hide();
        }
    }
}

TEST_F(MenuTest, HintsGoToPanelThree)
{
    QPushButton b;
    b.setToolTip(QStringLiteral("Fechar"));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&b, &enter);
    EXPECT_EQ(menu->StatusPanel[3]->text(), QStringLiteral("Fechar"));
    QStatusTipEvent tip(QStringLiteral("Dica do item"));
    QCoreApplication::sendEvent(menu->M_Arquivos, &tip);
    EXPECT_EQ(menu->StatusPanel[3]->text(), QStringLiteral("Dica do item"));
}

// ---------------------------------------------------------------- dispatcher

namespace {

// A stand-in for a real screen with the parameter members the dispatcher sets.
std::unique_ptr<QWidget> fakeScreen(QWidget* owner, const QStringList& edits, const QStringList& buttons,
                                    const QString& radioGroup = QString())
{
    auto d = std::make_unique<QDialog>(owner);
    d->setObjectName(QStringLiteral("F_Fake"));
    for (const QString& name : edits) {
        QWidget* w = nullptr;
        if (name.startsWith(QLatin1String("L_")))
            w = new QLabel(d.get());
        else if (name.startsWith(QLatin1String("M")))
            w = new QPlainTextEdit(d.get());
        else
            w = new QLineEdit(d.get());
        w->setObjectName(name);
    }
    for (const QString& name : buttons) {
        auto* b = new QPushButton(name, d.get());
        b->setObjectName(name);
    }
    if (!radioGroup.isEmpty()) {
        auto* g = new QGroupBox(d.get());
        g->setObjectName(radioGroup);
        auto* box = new QVBoxLayout(g);
        for (int i = 0; i < 4; ++i)
            box->addWidget(new QRadioButton(QString::number(i), g));
    }
    return d;
}

} // namespace

TEST_F(MenuTest, RealScreensReceiveTheirParameters)
{
    ScopedScreen ranking(QStringLiteral("TF_RankingPre"),
                         [](QWidget* o) { return fakeScreen(o, {QStringLiteral("Ed_Pai")}, {}, QStringLiteral("RG_Ranking")); });
    ScopedScreen cliente(QStringLiteral("TF_ClientePre"),
                         [](QWidget* o) { return fakeScreen(o, {QStringLiteral("EdFinan")}, {QStringLiteral("SB_Inclusao")}); });
    ScopedScreen comissao(QStringLiteral("TF_ComiCliRelPre"), [](QWidget* o) {
        return fakeScreen(o, {QStringLiteral("Ed_Tipo"), QStringLiteral("L_Tipo")}, {});
    });
    ScopedScreen reserva(QStringLiteral("TF_ReservaPre"), [](QWidget* o) { return fakeScreen(o, {}, {}); });

    struct Seen {
        QString text;
        QList<bool> enabled;
    };
    const struct {
        std::function<void()> command;
        const char* edit;
        const char* expected;
        QList<bool> enabled; // the radio buttons or the single button
    } cases[] = {
        {[this] { geral->AbreRankingTruck(); }, "Ed_Pai", "truck", {true, true, true, true}},
        {[this] { geral->AbreRankingDesp(); }, "Ed_Pai", "desp", {true, true, false, false}},
        {[this] { geral->AbreRankingServ(); }, "Ed_Pai", "serv", {true, true, false, false}},
        {[this] { geral->AbreClientePre(); }, "EdFinan", "", {true}},
        {[this] { geral->AbreClienteFinanceiro(); }, "EdFinan", "financeiro", {false}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expected);
        Seen seen;
        const QString edit = QString::fromUtf8(k.edit);
        ts.screens().add([&seen, edit](QWidget& w) {
            seen.text = w.findChild<QLineEdit*>(edit)->text();
            for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
                seen.enabled << b->isEnabled();
            return 0;
        });
        k.command();
        EXPECT_EQ(seen.text, QString::fromUtf8(k.expected));
        EXPECT_EQ(seen.enabled, k.enabled);
    }

    // A label parameter, and a screen without the member: a dynamic property.
    QString label;
    ts.screens().add([&label](QWidget& w) {
        label = w.findChild<QLabel*>(QStringLiteral("L_Tipo"))->text();
        return 0;
    });
    geral->AbreComiCliRelPre(QStringLiteral("truck"));
    EXPECT_EQ(label, QStringLiteral("TRUCKING"));
    QVariant serv;
    ts.screens().add([&serv](QWidget& w) {
        serv = w.property("Epp_Serv");
        return 0;
    });
    geral->AbreDespacho();
    EXPECT_EQ(serv.toString(), QStringLiteral("desp"));

    // The about box is the program's own.
    ts.screens().add<TAboutBox>([](TAboutBox&) { return 0; });
    geral->AbreSobre();
    EXPECT_EQ(ts.screens().opened().last(), QStringLiteral("AboutBox"));
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
}

TEST_F(MenuTest, UserItemOpensTheRealUserScreenOnTheOwnRow)
{
    registraTelasSenha();
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, Sen_Nome) VALUES (1, 'ANABELA')"));
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, Sen_Nome) VALUES (2, 'ANA')"));
    QString linha;
    ts.screens().add<TF_Senha>([this, &linha](TF_Senha& f) {
        db::Query& q = ts.session().geral().qySenha;
        EXPECT_TRUE(q.active());
        EXPECT_EQ(q.sqlText(), TDM_Geral::selectSenha() + QStringLiteral("\nOrder by SEN_Nome"));
        linha = f.DBE_Nome->text();
        return 0;
    });
    menu->M_Arq_Senha->trigger();
    EXPECT_EQ(linha, QStringLiteral("ANA"));
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
    EXPECT_EQ(ts.screens().opened().front(), QStringLiteral("F_Senha"));
    EXPECT_FALSE(ts.session().geral().qySenha.active()) << "closed after the screen";
}

TEST_F(MenuTest, PlaceholderSaysTheScreenIsNotAvailable)
{
    ScopedScreen none(QStringLiteral("TF_Agenda"), ScreenFactory());
    QString text;
    QString english;
    ts.screens().add([&](QWidget& w) {
        auto& p = dynamic_cast<TF_Indisponivel&>(w);
        text = p.L_Mensagem->text();
        ts.session().translator().setLanguage(1);
        english = p.L_Mensagem->text();
        ts.session().translator().setLanguage(0);
        return 0;
    });
    geral->AbreAgenda();
    EXPECT_EQ(text, QStringLiteral("Tela não disponível nesta versão."));
    EXPECT_EQ(english, QStringLiteral("Screen not available in this version."));
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    EXPECT_EQ(TF_Indisponivel::records().front().className, QStringLiteral("TF_Agenda"));
}

// Every text a screen shows: its title and its visible labels, buttons and edits.
QStringList shownTexts(QWidget& screen)
{
    QStringList out{screen.windowTitle()};
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&screen))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            out << e->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            out << p->toPlainText();
    }
    return out;
}

// The placeholder of a function not in this version names it as the user
// chose it, in the user's language, and never shows the screen's class name
// or the parameters of the call (it still records them).
TEST_F(MenuTest, PlaceholderNamesTheFunctionNotItsInternals)
{
    const struct {
        const char* item; // menu item, or null: the call below
        const char* screen;
        const char* pt;
        const char* en;
    } rows[] = {
        {"Truck_RecEmitidos", "TF_RecEmitidoPre", "Recibos Emitidos", "Issued Receipts"},
        {"Serv_RecAberto", "TF_RecAbertoServPre", "Recibos em Aberto", "Open Receipts"},
        {"HouPerodoSea", "TF_Sea_HouRelatPre", "House por Período (Marítimo)", "House per Period (Sea)"},
        {"Fin_DespCostPL", "TF_Cost_ServRelatPre", "Resultado P/L $", "P/L Result $"},
        {"Fin_DespCostRelat", "TF_Cost_ServRelatPre", "Resultado Período", "Result per Period"},
        {"Fin_TruckResultadoPL", "TF_ResultPeriodoPre", "Resultado P/L R$", "P/L Result R$"},
        {"Fin_Inv_Pgto", "TF_InvoicePgtoPre", "Invoices - Liquidação", "Invoices - Settlement"},
        // Unknown to the table: the caller's title, else the general sentence.
        {nullptr, "TF_Nova", "Minha Tela", "Minha Tela"},
        {nullptr, "TF_Outra", "Esta função não está disponível nesta versão.",
         "This function is not available in this version."},
    };
    std::vector<std::unique_ptr<ScopedScreen>> placeholders;
    QSet<QString> vazias;
    // One placeholder a screen, however many rows open it.
    for (const auto& r : rows) {
        const QString tela = QString::fromUtf8(r.screen);
        if (vazias.contains(tela))
            continue;
        vazias.insert(tela);
        placeholders.push_back(std::make_unique<ScopedScreen>(tela, ScreenFactory()));
    }

    for (const auto& r : rows) {
        SCOPED_TRACE(r.screen);
        TF_Indisponivel::clearRecords();
        QStringList portugues;
        QStringList ingles;
        ts.screens().add([&](QWidget& w) {
            portugues = shownTexts(w);
            ts.session().translator().setLanguage(1);
            ingles = shownTexts(w);
            ts.session().translator().setLanguage(0);
            return 0;
        });
        if (r.item) {
            QAction* a = action(QString::fromUtf8(r.item));
            ASSERT_NE(a, nullptr);
            a->trigger();
        } else if (QString::fromUtf8(r.screen) == QLatin1String("TF_Nova")) {
            openScreen(QStringLiteral("TF_Nova"), P({{"Caption", "Minha Tela"}, {"L_Tipo", "truck"}}));
        } else {
            openScreen(QStringLiteral("TF_Outra"), P({{"L_Tipo", "truck"}}));
        }
        ASSERT_EQ(TF_Indisponivel::records().size(), 1);
        EXPECT_EQ(TF_Indisponivel::records().front().className, QString::fromUtf8(r.screen));
        for (const QStringList* shown : {&portugues, &ingles}) {
            const QString all = shown->join(QLatin1Char('|'));
            EXPECT_FALSE(all.contains(QStringLiteral("TF_"))) << all.toStdString();
            EXPECT_FALSE(all.contains(QLatin1Char('='))) << all.toStdString();
        }
        EXPECT_TRUE(portugues.contains(QString::fromUtf8(r.pt))) << portugues.join('|').toStdString();
        EXPECT_TRUE(ingles.contains(QString::fromUtf8(r.en))) << ingles.join('|').toStdString();
    }
}

TEST_F(MenuTest, HelpMailInTheSessionLanguage)
{
    ts.session().settings().setValue(QStringLiteral("help/supportMail"), QStringLiteral("suporte@kelmora.example"));
    c().EdTraducao = QStringLiteral("2");
    AplicaIdioma();
    ScopedScreen email(QStringLiteral("TF_Email"), [](QWidget* o) {
        return fakeScreen(o,
                          {QStringLiteral("L_ParaFanta"), QStringLiteral("Ed_Assunto"), QStringLiteral("MemoPara"),
                           QStringLiteral("M_Corpo"), QStringLiteral("EditParam")},
                          {QStringLiteral("SB_PegaOut"), QStringLiteral("SB_PegaEmail")});
    });
    QStringList seen;
    ts.screens().add([&seen](QWidget& w) {
        seen << w.windowTitle() << w.findChild<QLabel*>(QStringLiteral("L_ParaFanta"))->text()
             << w.findChild<QLineEdit*>(QStringLiteral("Ed_Assunto"))->text()
             << w.findChild<QPlainTextEdit*>(QStringLiteral("MemoPara"))->toPlainText()
             << w.findChild<QPlainTextEdit*>(QStringLiteral("M_Corpo"))->toPlainText()
             << w.findChild<QLineEdit*>(QStringLiteral("EditParam"))->text()
             << (w.findChild<QPushButton*>(QStringLiteral("SB_PegaOut"))->isVisible() ? "shown" : "hidden")
             << (w.findChild<QPushButton*>(QStringLiteral("SB_PegaEmail"))->isVisible() ? "shown" : "hidden");
        return 0;
    });
    geral->AgendaTreinamento();
    const QStringList expected = {
        QStringLiteral("Schedule Training"),
        QStringLiteral("Schedule Training"),
        QStringLiteral("TruckTAVROBRASIL - Schedule Training"),
        QStringLiteral("suporte@kelmora.example;"),
        QStringLiteral("\nType your message below:\n\n\n\n\n\nsent: 10/05/2025  09:30:00\nANA\nAna Lima\nOPERACOES"),
        QStringLiteral("Ajuda"),
        QStringLiteral("hidden"),
        QStringLiteral("hidden"),
    };
    EXPECT_EQ(seen, expected);

    EXPECT_EQ(TF_MenuGeral::assuntoAjuda(0, QStringLiteral("3")), QStringLiteral("Enviar Dudas"));
    EXPECT_EQ(TF_MenuGeral::assuntoAjuda(1, QStringLiteral("3")), QStringLiteral("Enviar Sugerencias"));
    EXPECT_EQ(TF_MenuGeral::assuntoAjuda(2, QStringLiteral("3")), QStringLiteral("Agendar Capacitación"));
}

TEST_F(MenuTest, ManualsOpenThePageOfTheLanguage)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "abrir");
    ts.session().settings().setValue(QStringLiteral("help/base"), QStringLiteral("https://ajuda.kelmora.example/site"));
    const struct { const char* code; const char* url; } cases[] = {
        {"1", "https://ajuda.kelmora.example/site/help/manuais/truck/P_Menu.htm"},
        {"2", "https://ajuda.kelmora.example/site/help/manuais/truck/I_Menu.htm"},
        {"3", "https://ajuda.kelmora.example/site/help/manuais/truck/E_Menu.htm"},
    };
    for (const auto& k : cases) {
        c().EdTraducao = QString::fromUtf8(k.code);
        geral->AbreManuais();
        ASSERT_FALSE(catcher.urls.isEmpty());
        EXPECT_EQ(catcher.urls.last().toString(), QString::fromUtf8(k.url));
    }
    EXPECT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(ts.messages().count(), 0);

    // An address the desktop cannot open.
    c().EdTraducao = QStringLiteral("1");
    ts.session().settings().setValue(QStringLiteral("help/base"), QStringLiteral("https://[ajuda"));
    geral->AbreManuais();
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Erro na conexão internet."));
    EXPECT_EQ(ts.messages().shown().back().kind, 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST_F(MenuTest, DefaultPrinterIsThePrintSystemsDefaultForTheUser)
{
    // The session's lpoptions file lies in the test's own folder.
    const QString lpoptions = sys::printerOptionsFile(ts.session().settings());
    {
        QDir().mkpath(QFileInfo(lpoptions).absolutePath());
        QFile f(lpoptions);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Default Recepcao media=A4\nDest Escritorio sides=two-sided-long-edge\nDest Escritorio/rascunho\n");
    }

    ts.messages().answer(ui::mrNo);
    geral->TrocaImpressoraPadrao();
    EXPECT_TRUE(ts.screens().opened().isEmpty()) << "No: the printer dialog is not shown";

    // Cancelled: nothing changes.
    ts.screens().add<QPrintDialog>([](QPrintDialog&) { return int(QDialog::Rejected); });
    geral->TrocaImpressoraPadrao();
    EXPECT_EQ(ts.screens().opened(), QStringList{QStringLiteral("PrintDialog1")});
    EXPECT_EQ(sys::defaultPrinterIn(lpoptions), QStringLiteral("Recepcao"));

    // Accepted: what the dialog holds becomes the default. This machine has no
    // print server, so the dialog can only hand back "no printer", which leaves
    // the default alone; the write itself is the platform call below.
    ts.screens().add<QPrintDialog>([](QPrintDialog&) { return int(QDialog::Accepted); });
    geral->TrocaImpressoraPadrao();
    EXPECT_EQ(ts.messages().count(), 3);
    EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(sys::defaultPrinterIn(lpoptions), QStringLiteral("Recepcao"));

    ASSERT_TRUE(sys::setDefaultPrinter(lpoptions, QStringLiteral("Escritorio")));
    QFile f(lpoptions);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The chosen printer is the default; every printer keeps its options.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("Dest Recepcao media=A4\nDefault Escritorio sides=two-sided-long-edge\n"
                             "Dest Escritorio/rascunho\n"));

    // The copies dialog of every print names it.
    TF_CopiasPrint copias;
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint&) { return 0; });
    ui::showModal(copias);
    EXPECT_EQ(copias.Label5->text(), QStringLiteral("Escritorio"));

    // A printer with no line yet is added as the default; a name CUPS could not
    // hold is refused with a message and the file stays as it was.
    EXPECT_TRUE(sys::setDefaultPrinter(lpoptions, QStringLiteral("Nova")));
    EXPECT_EQ(sys::defaultPrinterIn(lpoptions), QStringLiteral("Nova"));
    EXPECT_FALSE(sys::setDefaultPrinter(lpoptions, QStringLiteral("Nova impressora")));
    EXPECT_EQ(sys::defaultPrinterIn(lpoptions), QStringLiteral("Nova"));
}

TEST_F(MenuTest, DeveloperItemsNeedTheDeveloperSetting)
{
    storeNewest(kRunning);
    c().ESenha = QStringLiteral("SEGREDO1");
    c().E_Niv[24] = QStringLiteral("True");
    // Off by default: every developer item refuses.
    for (QAction* a : {menu->Kelmora1, menu->Kelmora2, menu->Kelmora3}) {
        ts.messages().clear();
        a->trigger();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("RESERVADO PARA DESENVOLVIMENTO"));
    }
    EXPECT_TRUE(ts.screens().opened().isEmpty());

    ts.session().settings().setValue(QStringLiteral("developer/mode"), true);
    ts.messages().clear();
    ts.screens().add<TF_EndTeste>([](TF_EndTeste&) { return 0; });
    menu->Kelmora1->trigger();
    EXPECT_EQ(ts.screens().opened(), QStringList{QStringLiteral("F_EndTeste")});
    menu->Kelmora2->trigger();
    EXPECT_EQ(ts.screens().opened().size(), 1) << "the second item does nothing";

    QStringList shown;
    bool hasPassword = true;
    QString nivel24;
    ts.screens().add<TF_ConstantesView>([&](TF_ConstantesView& v) {
        hasPassword = v.findChild<QObject*>(QStringLiteral("ESenha")) != nullptr;
        for (QLineEdit* e : v.findChildren<QLineEdit*>()) {
            shown << e->objectName();
            if (e->text().contains(QStringLiteral("SEGREDO1")))
                hasPassword = true;
        }
        nivel24 = v.findChild<QLineEdit*>(QStringLiteral("E_Niv24"))->text();
        v.BB_Fechar->click();
        EXPECT_FALSE(v.isVisible());
        return 0;
    });
    menu->Kelmora3->trigger();
    EXPECT_FALSE(hasPassword);
    EXPECT_EQ(nivel24, QStringLiteral("True"));
    EXPECT_TRUE(shown.contains(QStringLiteral("ENome")));
    EXPECT_TRUE(shown.contains(QStringLiteral("EdLocSigla")));
    EXPECT_TRUE(shown.contains(QStringLiteral("E_Niv100")));
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(MenuTest, RegistrationChooserOfTheProcessEditor)
{
    const struct { int item; const char* screen; const char* params; } cases[] = {
        {0, "TF_ClientePre", "EdFinan="}, {1, "TF_Portos", ""}, {2, "TF_VendedorPre", ""}, {3, "TF_Terminal", ""},
    };
    std::vector<std::unique_ptr<ScopedScreen>> placeholders;
    for (const auto& k : cases)
        placeholders.push_back(std::make_unique<ScopedScreen>(QString::fromUtf8(k.screen), ScreenFactory()));
    for (const auto& k : cases) {
        TF_Indisponivel::clearRecords();
        TF_MenuGeralSub sub;
        EXPECT_EQ(sub.itemIndex(), 0);
        EXPECT_EQ(sub.windowTitle(), QStringLiteral("Abre Cadastro / Arquivo"));
        sub.show();
        sub.setItemIndex(k.item);
        sub.SB_Confirma->click();
        ASSERT_EQ(TF_Indisponivel::records().size(), 1);
        EXPECT_EQ(TF_Indisponivel::records().front().className, QString::fromUtf8(k.screen));
        EXPECT_EQ(paramsText(TF_Indisponivel::records().front().params), QString::fromUtf8(k.params));
        EXPECT_FALSE(sub.isVisible());
    }
    EXPECT_FALSE(ts.session().cad1().qyPorto.active());
    EXPECT_FALSE(ts.session().cad1().qyTerminal.active());

    TF_Indisponivel::clearRecords();
    TF_MenuGeralSub sub;
    sub.show();
    sub.SB_Sair->click();
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
    EXPECT_FALSE(sub.isVisible());
}

// The registration screens that are built open from their menu items instead
// of the placeholder; the call each item makes is checked by the table above.
TEST_F(MenuTest, BuiltRegistrationsOpenFromTheMenu)
{
    registraCadastros();
    const struct {
        const char* item;
        const char* form; // the objectName of the screen opened
    } casos[] = {
        {"M_Arq_Pais", "F_PaisPre"},
        {"TipoVeculo1", "F_TipoVeiculoPre"},
        {"M_Arq_Cidade", "F_CidadePre"},
        {"Moeda", "F_MoedaPre"},
        {"TaxasDiarias_T", "F_Taxas"},
        {"TaxasDiarias_D", "F_Taxas"},
        {"TaxasDiarias_S", "F_Taxas"},
        {"M_Arq_Veiculo", "F_VeiculoPre"},
        {"M_Arq_Motorista", "F_MotoristaPre"},
        {"M_Arq_Terminal", "F_Terminal"},
        {"M_Arq_Vendedor", "F_VendedorPre"},
        {"M_Arq_Mercadoria", "F_Mercadoria"},
        {"M_Arq_Embagem", "F_Embalagem"},
        {"M_Arq_Agenda", "F_Agenda"},
        {"M_Arq_Fornecedor", "F_FornecedorPre"},
        {"PortosVias1", "F_Portos"},
        {"M_Arq_Cliente", "F_ClientePre"},
        {"Fin_Cliente", "F_ClientePre"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        TF_Indisponivel::clearRecords();
        ts.screens().clear();
        ts.screens().add([](QWidget&) { return 0; });
        QAction* a = action(QString::fromUtf8(c.item));
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(ts.screens().opened(), QStringList{QString::fromUtf8(c.form)});
        EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
    }
    // The process editor's chooser opens the client search as well.
    ts.screens().clear();
    ts.screens().add([](QWidget&) { return 0; });
    TF_MenuGeralSub sub;
    sub.show();
    sub.setItemIndex(0);
    sub.SB_Confirma->click();
    EXPECT_EQ(ts.screens().opened(), QStringList{QStringLiteral("F_ClientePre")});
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
}

#include "test_menu.moc"
