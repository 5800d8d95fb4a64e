/*
 * Builds the program's main menu window and turns its menu items into calls on the session's menu
 * dispatcher. The constructor creates the menus, actions and seven status panels, wires actions to
 * handlers, and installs an application-wide event filter that feeds hints to panel 3. A normal
 * command goes from the action through a guard to its handler, then to the dispatcher, and ends in
 * an after-command routine that rewrites the composed captions. Showing the window applies the
 * user's access levels, runs that same routine and fills the status bar. Language, user and branch
 * texts come from the session's constants, and the session must already hold the dispatcher when
 * the window is first shown or a command runs.
 */
#include "Unit_Menu.h"

#include "app/Temporarios.h"
#include "app/U_MenuGeral.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A status panel as wide as its text (a long user or branch name, the longer
// words of another language), never narrower than designed.
class PainelStatus : public QLabel {
public:
    // The designed width is kept beside the label because the text arrives later and may be wider
    // or narrower than it.
    PainelStatus(int largura, QWidget* parent) : QLabel(parent), largura_(largura)
    {
        // With a Fixed horizontal policy the layout gives the panel exactly the width of its size
        // hint, so a new text changes the panel's width instead of being cut or stretched.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    // Takes the larger width of text and design: with a design of 75, a text needing 120 gives 120
    // and a text needing 40 gives 75. The height of 0 in the comparison leaves the label's own
    // height in force.
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(QSize(largura_, 0)); }
    // The minimum equals the preferred size, so a crowded status bar cannot squeeze the panel
    // below its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    // Lower bound of the panel's width, in Qt's widget pixels.
    int largura_;
};

// These three keys tell a shared dispatcher routine which area it is to work for. For example,
// AbreRecEmitidoPre serves the issued receipts of all three, called with a different key from each
// handler.
const QString kTruck = QStringLiteral("truck");
const QString kDesp = QStringLiteral("desp");
const QString kServ = QStringLiteral("serv");

// Creates a menu owned by its parent but not yet visible in it; the caller still has to add it.
// Captions are decoded as UTF-8 because they hold accented letters, while names are plain ASCII.
QMenu* novoMenu(QWidget* parent, const char* name, const char* caption)
{
    auto* m = new QMenu(QString::fromUtf8(caption), parent);
    m->setObjectName(QLatin1String(name));
    // The menu's entry in its parent is a separate QAction, and it gets the same name as the menu.
    // A lookup by object name therefore has to state the type, QMenu or QAction, to get the right
    // one.
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}

// The texts of the items about expense notes abroad, by session language;
// they are the program's own words in each language, not dictionary entries.
QString porIdioma(const QString& idioma, const char* pt, const char* en, const char* es)
{
    // Language codes are compared as text: "2" picks English and "3" Spanish. Any other value, an
    // empty one included, falls through to Portuguese.
    if (idioma == QLatin1String("2"))
        return QString::fromUtf8(en);
    if (idioma == QLatin1String("3"))
        return QString::fromUtf8(es);
    return QString::fromUtf8(pt);
}

} // namespace

// Needs the session's translator and constants, which its last steps use. The menu dispatcher may
// still be absent here: the connections merely store handlers, and the help subjects come from a
// static method.
TF_Menu::TF_Menu(QWidget* owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("F_Menu"));
    setWindowTitle(QStringLiteral("Dinamico"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    Panel1 = new QFrame(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(8);
    ImageDoMenu = new QLabel(central);
    ImageDoMenu->setObjectName(QStringLiteral("ImageDoMenu"));
    ImageDoMenu->setScaledContents(true);
    // Ignored in both directions keeps a large picture from dictating the window's minimum size.
    // The label takes whatever room the layout leaves and scales the picture to it.
    ImageDoMenu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Label1 = new QLabel(QStringLiteral(" Truck"), central);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(Panel1);
    // The stretch factor of 1 gives the picture all the spare height; the strip above it and the
    // label below keep their own.
    box->addWidget(ImageDoMenu, 1);
    box->addWidget(Label1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    // The two arrays run in parallel by panel index, so a panel added or moved must change both,
    // as well as the fixed index 3 used for the hint.
    const int larguras[7] = {75, 70, 70, 300, 55, 110, 100};
    const bool centrado[7] = {false, true, true, false, true, true, false};
    for (int i = 0; i < 7; ++i) {
        // The hint panel keeps its width: a long hint never pushes the others.
        StatusPanel[i] = i == 3 ? new QLabel(StatusBar1) : new PainelStatus(larguras[i], StatusBar1);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i == 3)
            StatusPanel[i]->setFixedWidth(larguras[i]);
        StatusPanel[i]->setAlignment((centrado[i] ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        StatusPanel[i]->setFrameShape(QFrame::StyledPanel);
        // Widgets added this way are covered by the status bar's temporary messages, which is why
        // event() swallows status tips before the main window can show them.
        StatusBar1->addWidget(StatusPanel[i]);
    }

    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Creates one action, stores it in the member passed by reference, and connects it to a
    // handler. The handler is a member pointer captured by value, so several actions can share one
    // handler and the connection does not depend on the lambda's locals.
    auto item = [this](QMenu* parent, QAction*& member, const char* name, const char* caption,
                       void (TF_Menu::*handler)()) {
        member = new QAction(QString::fromUtf8(caption), parent);
        member->setObjectName(QLatin1String(name));
        parent->addAction(member);
        // Having the window as context object ends the connection when the window is destroyed.
        // The guard surrounds the handler because an exception must not travel back into Qt's
        // signal code.
        connect(member, &QAction::triggered, this, ui::guard([this, handler] { (this->*handler)(); }));
    };
    // Creates a submenu and attaches it at the current end of its parent, so the order of the
    // calls below is the order the user sees.
    auto sub = [](QMenu* parent, const char* name, const char* caption) {
        QMenu* m = novoMenu(parent, name, caption);
        parent->addMenu(m);
        return m;
    };
    // The same for a top-level menu, which goes on the menu bar instead of inside another menu.
    auto topo = [MainMenu1](const char* name, const char* caption) {
        QMenu* m = novoMenu(MainMenu1, name, caption);
        MainMenu1->addMenu(m);
        return m;
    };
    // Captions marked "built" are set by TraduzMenu from translated words.
    const char* built = "";

    M_Arquivos = topo("M_Arquivos", "Arquivos");
    item(M_Arquivos, M_Arq_Cidade, "M_Arq_Cidade", "Cidade", &TF_Menu::M_Arq_CidadeClick);
    item(M_Arquivos, M_Arq_Cliente, "M_Arq_Cliente", "Cliente", &TF_Menu::M_Arq_ClienteClick);
    item(M_Arquivos, M_Arq_Embagem, "M_Arq_Embagem", "Embalagem", &TF_Menu::M_Arq_EmbagemClick);
    item(M_Arquivos, M_Arq_Fornecedor, "M_Arq_Fornecedor", "Fornecedor", &TF_Menu::M_Arq_FornecedorClick);
    item(M_Arquivos, M_Arq_Mercadoria, "M_Arq_Mercadoria", "Mercadoria NCM", &TF_Menu::M_Arq_MercadoriaClick);
    item(M_Arquivos, M_Arq_Motorista, "M_Arq_Motorista", "Motorista", &TF_Menu::M_Arq_MotoristaClick);
    item(M_Arquivos, M_Arq_Pais, "M_Arq_Pais", "País", &TF_Menu::M_Arq_PaisClick);
    // The doubled ampersand shows as a single one, "Portos & Vias"; a lone ampersand would be
    // taken as the mark of a keyboard mnemonic.
    item(M_Arquivos, PortosVias1, "PortosVias1", "Portos && Vias", &TF_Menu::PortosVias1Click);
    item(M_Arquivos, M_Arq_Terminal, "M_Arq_Terminal", "Terminal", &TF_Menu::M_Arq_TerminalClick);
    item(M_Arquivos, TipoVeculo1, "TipoVeculo1", "Tipo Veículo", &TF_Menu::TipoVeculo1Click);
    item(M_Arquivos, M_Arq_Veiculo, "M_Arq_Veiculo", "Veículo", &TF_Menu::M_Arq_VeiculoClick);
    item(M_Arquivos, M_Arq_Vendedor, "M_Arq_Vendedor", "Vendedor", &TF_Menu::M_Arq_VendedorClick);
    M_Arquivos->addSeparator();
    item(M_Arquivos, M_Arq_Agenda, "M_Arq_Agenda", "Agenda", &TF_Menu::M_Arq_AgendaClick);
    item(M_Arquivos, M_Arq_Senha, "M_Arq_Senha", "Senhas", &TF_Menu::M_Arq_SenhaClick);
    M_Arquivos->addSeparator();
    // Shares its handler with the "Fim" entry on the menu bar, and closing the window ends up
    // there too, so the ways out all pass through the same exit dialog.
    item(M_Arquivos, M_Arq_Sair, "M_Arq_Sair", "Sair", &TF_Menu::FecharSistemaClick);

    M_Trucking = topo("M_Trucking", "Trucking");
    item(M_Trucking, M_Truck_Lanc, "M_Truck_Lanc", "Processo", &TF_Menu::M_Truck_LancClick);
    Relatrios1 = sub(M_Trucking, "Relatrios1", "Relatórios");
    item(Relatrios1, Truck_HousePer, "Truck_HousePer", "House por Período", &TF_Menu::Truck_HousePerClick);
    item(Relatrios1, Truck_MercPer, "Truck_MercPer", "Mercadoria por Período", &TF_Menu::Truck_MercPerClick);
    item(Relatrios1, CotaTruckRelat, "CotaTruckRelat", "Cotação por Período", &TF_Menu::CotaTruckRelatClick);
    Relatrios1->addSeparator();
    item(Relatrios1, Truck_RecAberto, "Truck_RecAberto", "Recibos em Aberto", &TF_Menu::Truck_RecAbertoClick);
    item(Relatrios1, Truck_RecEmitidos, "Truck_RecEmitidos", "Recibos Emitidos", &TF_Menu::Truck_RecEmitidosClick);
    item(Relatrios1, NDAbertoTruck, "NDAbertoTruck", "Nota de Despesa em Aberto", &TF_Menu::NDAbertoTruckClick);
    item(Relatrios1, ND_Sem_Recibo_Truck, "ND_Sem_Recibo_Truck", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_TruckClick);
    Relatrios1->addSeparator();
    item(Relatrios1, HouPerodoSea, "HouPerodoSea", built, &TF_Menu::HouPerodoSeaClick);
    item(Relatrios1, HouPerodoAir, "HouPerodoAir", built, &TF_Menu::HouPerodoAirClick);
    item(Relatrios1, HouseDel, "HouseDel", built, &TF_Menu::HouseDelClick);
    M_Trucking->addSeparator();
    item(M_Trucking, Cotao1, "Cotao1", "Cotação", &TF_Menu::Cotao1Click);
    item(M_Trucking, TaxasDiarias_T, "TaxasDiarias_T", "Taxas Diárias", &TF_Menu::TaxasDiarias_TClick);

    M_Despacho = topo("M_Despacho", "Despacho");
    item(M_Despacho, M_Desp_Lanc, "M_Desp_Lanc", "Processo", &TF_Menu::M_Desp_LancClick);
    Relatrios2 = sub(M_Despacho, "Relatrios2", "Relatórios");
    item(Relatrios2, ResPer_Desp, "ResPer_Desp", built, &TF_Menu::ResPer_DespClick);
    Relatrios2->addSeparator();
    item(Relatrios2, Desp_RecEmitidos, "Desp_RecEmitidos", "Recibos Emitidos", &TF_Menu::Desp_RecEmitidosClick);
    item(Relatrios2, Desp_RecAberto, "Desp_RecAberto", "Recibos em Aberto", &TF_Menu::Desp_RecAbertoClick);
    item(Relatrios2, NDAbertoDesp, "NDAbertoDesp", "Nota de Despesa em Aberto", &TF_Menu::NDAbertoDespClick);
    item(Relatrios2, ND_Sem_Recibo_Desp, "ND_Sem_Recibo_Desp", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_DespClick);
    M_Despacho->addSeparator();
    // The daily rates screen is common to the three areas: this item and the one under Serviços
    // use the Trucking item's handler.
    item(M_Despacho, TaxasDiarias_D, "TaxasDiarias_D", "Taxas Diárias", &TF_Menu::TaxasDiarias_TClick);

    M_Servicos = topo("M_Servicos", "Serviços");
    item(M_Servicos, M_Serv_Lanc, "M_Serv_Lanc", "Processo", &TF_Menu::M_Serv_LancClick);
    Relatrios3 = sub(M_Servicos, "Relatrios3", "Relatórios");
    item(Relatrios3, ResPer_Serv, "ResPer_Serv", built, &TF_Menu::ResPer_ServClick);
    Relatrios3->addSeparator();
    item(Relatrios3, Serv_RecEmitidos, "Serv_RecEmitidos", "Recibos Emitidos", &TF_Menu::Serv_RecEmitidosClick);
    item(Relatrios3, Serv_RecAberto, "Serv_RecAberto", "Recibos em Aberto", &TF_Menu::Serv_RecAbertoClick);
    item(Relatrios3, NDAbertoServ, "NDAbertoServ", "Nota de Despesa em Aberto", &TF_Menu::NDAbertoServClick);
    item(Relatrios3, ND_Sem_Recibo_Serv, "ND_Sem_Recibo_Serv", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_ServClick);
    M_Servicos->addSeparator();
    item(M_Servicos, TaxasDiarias_S, "TaxasDiarias_S", "Taxas Diárias", &TF_Menu::TaxasDiarias_TClick);

    // This menu repeats reports of the area menus as separate actions with the same handlers. A
    // caption changed at run time must therefore be set on every copy, which is why TraduzMenu
    // loops over lists of actions.
    M_Gerencia = topo("M_Gerencia", "Gerência");
    Servios2 = sub(M_Gerencia, "Servios2", "Serviços");
    item(Servios2, ResPer_Serv3, "ResPer_Serv3", built, &TF_Menu::ResPer_ServClick);
    item(Servios2, RecibosEmitidos5, "RecibosEmitidos5", "Recibos Emitidos", &TF_Menu::Serv_RecEmitidosClick);
    item(Servios2, G_Serv_RecAberto, "G_Serv_RecAberto", "Recibos em Aberto", &TF_Menu::Serv_RecAbertoClick);
    item(Servios2, ND_Sem_Recibo_ServGer, "ND_Sem_Recibo_ServGer", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_ServClick);
    Despacho2 = sub(M_Gerencia, "Despacho2", "Despacho");
    item(Despacho2, ResPer_Desp3, "ResPer_Desp3", built, &TF_Menu::ResPer_DespClick);
    item(Despacho2, RecibosEmitidos3, "RecibosEmitidos3", "Recibos Emitidos", &TF_Menu::Desp_RecEmitidosClick);
    item(Despacho2, G_Desp_RecAberto, "G_Desp_RecAberto", "Recibos em Aberto", &TF_Menu::Desp_RecAbertoClick);
    item(Despacho2, ND_Sem_Recibo_DespGer, "ND_Sem_Recibo_DespGer", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_DespClick);
    Trucking2 = sub(M_Gerencia, "Trucking2", "Trucking");
    item(Trucking2, HouseporPerodo2, "HouseporPerodo2", "House por Período", &TF_Menu::Truck_HousePerClick);
    item(Trucking2, MercadoriaporPerodo1, "MercadoriaporPerodo1", "Mercadoria por Período", &TF_Menu::Truck_MercPerClick);
    item(Trucking2, MasterCustos1, "MasterCustos1", "Master Custos", &TF_Menu::Truck_MasterCustosClick);
    item(Trucking2, RecibosEmitidos2, "RecibosEmitidos2", "Recibos Emitidos", &TF_Menu::Truck_RecEmitidosClick);
    item(Trucking2, G_Truck_RecAberto, "G_Truck_RecAberto", "Recibos em Aberto", &TF_Menu::Truck_RecAbertoClick);
    item(Trucking2, ND_Sem_Recibo_TruckGer, "ND_Sem_Recibo_TruckGer", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_TruckClick);
    item(Trucking2, Truck_ComiCliRelPre, "Truck_ComiCliRelPre", "Comissão Cliente", &TF_Menu::Truck_ComiCliRelPreClick);
    M_Gerencia->addSeparator();
    item(M_Gerencia, RegDeletado1, "RegDeletado1", "Registro Deletado", &TF_Menu::RegDeletado1Click);

    // The finance menu holds a further set of copies, next to entries found nowhere else. Access
    // is granted per top-level menu, so a report can be reached here even when its own area's menu
    // is hidden.
    M_Financei = topo("M_Financei", "Financeiro");
    M_Fin_Cadastro = sub(M_Financei, "M_Fin_Cadastro", "Cadastro");
    item(M_Fin_Cadastro, Moeda, "Moeda", "Moeda", &TF_Menu::MoedaClick);
    item(M_Fin_Cadastro, ClasseTaxaOutros1, "ClasseTaxaOutros1", "Classificação Conceitos", &TF_Menu::ClasseTaxaOutros1Click);
    item(M_Fin_Cadastro, Fin_Cliente, "Fin_Cliente", built, &TF_Menu::Fin_ClienteClick);
    M_Fin_NotaFiscal = sub(M_Financei, "M_Fin_NotaFiscal", "Nota Fiscal");
    item(M_Fin_NotaFiscal, NF_Parametros, "NF_Parametros", "Parâmetros", &TF_Menu::NF_ParametrosClick);
    Banco1 = sub(M_Financei, "Banco1", "Banco");
    item(Banco1, Consolidao1, "Consolidao1", "Consolidação", &TF_Menu::Consolidao1Click);
    M_Financei->addSeparator();
    Trucking1 = sub(M_Financei, "Trucking1", "Trucking");
    item(Trucking1, HouseporPerodo1, "HouseporPerodo1", "House por Período", &TF_Menu::Truck_HousePerClick);
    item(Trucking1, Truck_MercPer_2, "Truck_MercPer_2", "Mercadoria por Período", &TF_Menu::Truck_MercPerClick);
    item(Trucking1, Truck_MasterCustos, "Truck_MasterCustos", "Master Custos", &TF_Menu::Truck_MasterCustosClick);
    Trucking1->addSeparator();
    item(Trucking1, Fin_TruckResultMaster, "Fin_TruckResultMaster", built, &TF_Menu::Fin_TruckResultMasterClick);
    item(Trucking1, Fin_TruckResultadoPL, "Fin_TruckResultadoPL", built, &TF_Menu::Fin_TruckResultadoPLClick);
    item(Trucking1, ResultHou_Tru, "ResultHou_Tru", "Resultado por House (Rateio)", &TF_Menu::ResultHou_TruClick);
    item(Trucking1, Rank_Truck, "Rank_Truck", "Ranking", &TF_Menu::Rank_TruckClick);
    Trucking1->addSeparator();
    item(Trucking1, Truck_RecEmitidos2, "Truck_RecEmitidos2", "Recibos Emitidos", &TF_Menu::Truck_RecEmitidosClick);
    item(Trucking1, F_Truck_RecAberto, "F_Truck_RecAberto", "Recibos em Aberto", &TF_Menu::Truck_RecAbertoClick);
    item(Trucking1, F_NDAbertoTruck, "F_NDAbertoTruck", "Nota de Despesa em Aberto", &TF_Menu::NDAbertoTruckClick);
    item(Trucking1, ND_Sem_Recibo_TruckFin, "ND_Sem_Recibo_TruckFin", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_TruckClick);
    item(Trucking1, Truck_ComiCliRelPre2, "Truck_ComiCliRelPre2", "Comissão Cliente", &TF_Menu::Truck_ComiCliRelPreClick);
    Despacho1 = sub(M_Financei, "Despacho1", "Despacho");
    item(Despacho1, ResPer_Desp2, "ResPer_Desp2", built, &TF_Menu::ResPer_DespClick);
    item(Despacho1, DespCus_Relat, "DespCus_Relat", built, &TF_Menu::DespCus_RelatClick);
    Despacho1->addSeparator();
    item(Despacho1, Fin_DespCostRelat, "Fin_DespCostRelat", built, &TF_Menu::Fin_DespCostRelatClick);
    // This caption is fixed, unlike the Trucking item of the same kind, whose ending TraduzMenu
    // takes from the session's constants.
    item(Despacho1, Fin_DespCostPL, "Fin_DespCostPL", "Resultado P/L $", &TF_Menu::Fin_DespCostPLClick);
    item(Despacho1, Rank_Desp, "Rank_Desp", "Ranking", &TF_Menu::Rank_DespClick);
    Despacho1->addSeparator();
    item(Despacho1, RecibosEmitidos1, "RecibosEmitidos1", "Recibos Emitidos", &TF_Menu::Desp_RecEmitidosClick);
    item(Despacho1, F_Desp_RecAberto, "F_Desp_RecAberto", "Recibos em Aberto", &TF_Menu::Desp_RecAbertoClick);
    item(Despacho1, F_NDAbertoDesp, "F_NDAbertoDesp", "Nota de Despesa em Aberto", &TF_Menu::NDAbertoDespClick);
    item(Despacho1, ND_Sem_Recibo_DespFin, "ND_Sem_Recibo_DespFin", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_DespClick);
    Servios1 = sub(M_Financei, "Servios1", "Serviços");
    item(Servios1, ResPer_Serv2, "ResPer_Serv2", built, &TF_Menu::ResPer_ServClick);
    item(Servios1, ServCus_Relat, "ServCus_Relat", built, &TF_Menu::ServCus_RelatClick);
    Servios1->addSeparator();
    item(Servios1, Fin_ServCostRelat, "Fin_ServCostRelat", built, &TF_Menu::Fin_ServCostRelatClick);
    item(Servios1, Fin_ServCostPL, "Fin_ServCostPL", "Resultado P/L $", &TF_Menu::Fin_ServCostPLClick);
    item(Servios1, Rank_Serv, "Rank_Serv", "Ranking", &TF_Menu::Rank_ServClick);
    Servios1->addSeparator();
    item(Servios1, RecibosEmitidos4, "RecibosEmitidos4", "Recibos Emitidos", &TF_Menu::Serv_RecEmitidosClick);
    item(Servios1, F_Serv_RecAberto, "F_Serv_RecAberto", "Recibos em Aberto", &TF_Menu::Serv_RecAbertoClick);
    item(Servios1, F_NDAbertoServ, "F_NDAbertoServ", "Nota de Despesa em Aberto", &TF_Menu::NDAbertoServClick);
    item(Servios1, ND_Sem_Recibo_ServFin, "ND_Sem_Recibo_ServFin", "Nota de Despesa sem Recibo",
         &TF_Menu::ND_Sem_Recibo_ServClick);
    M_Financei->addSeparator();
    Invoices1 = sub(M_Financei, "Invoices1", "Invoices");
    item(Invoices1, Fin_Inv_Pgto, "Fin_Inv_Pgto", "Liquidação", &TF_Menu::Fin_Inv_PgtoClick);
    item(Invoices1, Fin_Inv_Relat, "Fin_Inv_Relat", "Relatório", &TF_Menu::Fin_Inv_RelatClick);

    Sistema = topo("Sistema", "Sistema");
    Kelmora4 = sub(Sistema, "Kelmora4", "Kelmora");
    item(Kelmora4, Kelmora1, "Kelmora1", "Kelmora - 1", &TF_Menu::Kelmora1Click);
    item(Kelmora4, Kelmora2, "Kelmora2", "Kelmora - 2", &TF_Menu::Kelmora2Click);
    item(Kelmora4, Kelmora3, "Kelmora3", "Kelmora - 3", &TF_Menu::Kelmora3Click);
    Idioma1 = sub(Sistema, "Idioma1", "Idioma");
    item(Idioma1, Idioma_POR, "Idioma_POR", "Português", &TF_Menu::Idioma_PORClick);
    item(Idioma1, Idioma_ING, "Idioma_ING", "Inglês", &TF_Menu::Idioma_INGClick);
    item(Idioma1, Idioma_ESP, "Idioma_ESP", "Espanhol", &TF_Menu::Idioma_ESPClick);
    // No QActionGroup makes these exclusive; idioma() sets all three marks itself after a choice.
    for (QAction* a : {Idioma_POR, Idioma_ING, Idioma_ESP})
        a->setCheckable(true);
    Idioma_POR->setChecked(true);
    Sistema->addSeparator();
    item(Sistema, KelmoraPrint, "KelmoraPrint", "Impressora", &TF_Menu::KelmoraPrintClick);
    item(Sistema, Sobre1, "Sobre1", "Sobre", &TF_Menu::Sobre1Click);

    Ajuda = topo("Ajuda", "Ajuda");
    item(Ajuda, Ajuda_1, "Ajuda_1", built, &TF_Menu::Ajuda_1Click);
    item(Ajuda, Ajuda_2, "Ajuda_2", built, &TF_Menu::Ajuda_2Click);
    item(Ajuda, Ajuda_3, "Ajuda_3", built, &TF_Menu::Ajuda_3Click);
    Ajuda->addSeparator();
    item(Ajuda, Manuais1, "Manuais1", "Manuais", &TF_Menu::Manuais1Click);

    // An action placed straight on the bar has no menu to open, so a single click starts the exit.
    FecharSistema = new QAction(QStringLiteral("Fim"), MainMenu1);
    FecharSistema->setObjectName(QStringLiteral("FecharSistema"));
    MainMenu1->addAction(FecharSistema);
    connect(FecharSistema, &QAction::triggered, this, ui::guard([this] { FecharSistemaClick(); }));

    // The hint of whatever control is under the mouse, in any screen of the
    // session, goes to panel 3.
    qApp->installEventFilter(this);
    session().translator().registerForm(this);
    // Gives the items created with an empty caption their first text. It writes through the action
    // pointers, so it has to come after all the menus are built.
    TraduzMenu();
}

TF_Menu::~TF_Menu()
{
    // The filter is application-wide, so it is taken off before the base class destructors delete
    // the child panels. The instance is null when the application object has already gone, and
    // then there is nothing to detach from.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

TF_MenuGeral& TF_Menu::geral()
{
    // The session holds a plain pointer and this class does not own what it points to. A missing
    // dispatcher becomes an exception, which the guard around the handler catches, rather than a
    // null dereference.
    TF_MenuGeral* g = session().menuGeral;
    if (!g)
        throw std::logic_error("the menu dispatcher has not been created");
    return *g;
}

// ---------------------------------------------------------------- window events

void TF_Menu::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would reset the geometry and repeat the opening steps.
    if (e->spontaneous())
        return;
    // Qt does not support exceptions leaving an event handler, so the opening steps run inside the
    // guard.
    ui::runGuarded([this] { FormShow(); });
}

void TF_Menu::FormShow()
{
    // Set before maximising, so 740 by 550 is the size the window returns to when the user
    // restores it.
    setGeometry(35, 17, 740, 550);
    // Adds the maximised flag to the current state instead of replacing it, which keeps the other
    // state flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    AplicaNiveisMenu();
    // This is the first use of the dispatcher in the opening. If it throws, the rest of the method
    // is skipped and the status panels stay unfilled.
    AposComando();
    TraduzMenu();
    MontaBarraStatus();
}

void TF_Menu::closeEvent(QCloseEvent* e)
{
    // The program ends only through the exit dialog; once it has decided,
    // the window may go.
    if (session().terminated()) {
        // The session has already ended, so the window closes without opening the exit dialog a
        // second time.
        e->accept();
        return;
    }
    // Refusing first makes staying open the default: the window remains if the user cancels the
    // exit or the handler fails with an exception.
    e->ignore();
    ui::runGuarded([this] { FecharSistemaClick(); });
    // Asked again because the dialog may have ended the session in the meantime; in that case this
    // same close event is let through.
    if (session().terminated())
        e->accept();
}

// Filters installed on the application run before the receiver's event(), so eventFilter has
// already copied the tip to panel 3 when the event is swallowed here.
bool TF_Menu::event(QEvent* e)
{
    // Status tips go to panel 3 (through the hint filter), never over the panels.
    if (e->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(e);
}

// Sees the events of all objects in the GUI thread, so it must stay cheap. It observes without
// consuming: the base implementation's result lets the events go on to their receivers.
bool TF_Menu::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        // Non-widget objects such as QWindow also receive Enter events, so the type is checked
        // before the cast. A widget without a tooltip gives an empty text, which clears the
        // previous hint.
        if (watched->isWidgetType())
            mostraDica(static_cast<QWidget*>(watched)->toolTip());
        break;
    case QEvent::StatusTip:
        // An empty tip is passed on as well, so the hint disappears when Qt reports that the
        // pointer has left an item.
        mostraDica(static_cast<QStatusTipEvent*>(event)->tip());
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TF_Menu::mostraDica(const QString& dica)
{
    // Panel 3 has a fixed width, so a hint longer than it is cut off at the edge of the label.
    StatusPanel[3]->setText(dica);
}

// ---------------------------------------------------------------- routines

void TF_Menu::AplicaNiveisMenu()
{
    // Pairs each restricted top-level menu with the access level it requires. Sistema, Ajuda and
    // the "Fim" entry are not in the table and so stay visible whatever the user's levels are.
    const struct { QMenu* menu; const char* nivel; } niveis[] = {
        {M_Arquivos, "2"}, {M_Trucking, "3"}, {M_Despacho, "4"},
        {M_Servicos, "5"}, {M_Gerencia, "6"}, {M_Financei, "7"},
    };
    // Visibility is set on the menu's action, the entry in the bar, because the visibility of a
    // QMenu itself means its popup is open. A user with level "7" and without "3" sees Financeiro
    // but not Trucking.
    for (const auto& n : niveis)
        n.menu->menuAction()->setVisible(TemNivelSemAviso(QLatin1String(n.nivel)));
}

void TF_Menu::AposComando()
{
    // Goes first and needs the dispatcher; an exception here leaves out both the clean-up and the
    // refresh of the captions.
    geral().ConferePrazoVersao();
    ApagaTemporarios();
    TraduzMenu();
}

// Builds the captions anew from their source words instead of editing the current text, so
// repeated calls do not pile up. That matters because it runs at construction, on showing and
// after commands.
void TF_Menu::TraduzMenu()
{
    const TF_Constantes& c = session().constantes();
    const QString& idioma = c.EdTraducao;

    Fin_TruckResultMaster->setText(Tr(QStringLiteral("Resultado")) + QStringLiteral(" Master ") + Tr(QStringLiteral("Período")));
    // The ending comes from the constants untranslated: with EdLocSigla equal to "X", the
    // Portuguese caption reads "Resultado P/L X".
    Fin_TruckResultadoPL->setText(Tr(QStringLiteral("Resultado")) + QStringLiteral(" P/L ") + c.EdLocSigla);
    const QString processo = Tr(QStringLiteral("Processo")) + QLatin1Char(' ') + Tr(QStringLiteral("por Período"));
    // Six actions, two areas in three menus each, carry the same caption; the menu they sit in
    // tells them apart.
    for (QAction* a : {ResPer_Desp, ResPer_Desp2, ResPer_Desp3, ResPer_Serv, ResPer_Serv2, ResPer_Serv3})
        a->setText(processo);
    const QString resultado = Tr(QStringLiteral("Resultado")) + QLatin1Char(' ') + Tr(QStringLiteral("Período"));
    Fin_ServCostRelat->setText(resultado);
    Fin_DespCostRelat->setText(resultado);
    Fin_Cliente->setText(Tr(QStringLiteral("Financeiro")) + QLatin1Char(' ') + Tr(QStringLiteral("Cliente")));
    const QString housePeriodo = Tr(QStringLiteral("House por Período"));
    // The phrase and the word in brackets are translated separately and then joined; with the
    // Portuguese words the result is "House por Período (Marítimo)".
    HouPerodoSea->setText(housePeriodo + QStringLiteral(" (") + Tr(QStringLiteral("Marítimo")) + QLatin1Char(')'));
    HouPerodoAir->setText(housePeriodo + QStringLiteral(" (") + Tr(QStringLiteral("Aéreo")) + QLatin1Char(')'));

    // The setting is text, not a boolean, and the comparison is exact and case-sensitive. With
    // "True", the receipt and expense note items get the wording used abroad in place of their
    // usual captions.
    if (c.EdExterior == QLatin1String("True")) {
        const QString semNota = Tr(QStringLiteral("Nota Fiscal não Emitida"));
        // Nine actions: three areas, each in its own menu, in Gerência and in Financeiro.
        for (QAction* a : {Truck_RecAberto, Desp_RecAberto, Serv_RecAberto, G_Truck_RecAberto, G_Desp_RecAberto,
                           G_Serv_RecAberto, F_Truck_RecAberto, F_Desp_RecAberto, F_Serv_RecAberto})
            a->setText(semNota);
        const QString semCobranca = porIdioma(idioma, "Processos sem Cobrança emitida", "Files without Billing Notice",
                                              "Procesos sin Cobranza emitida");
        // Six actions here, not nine, because Gerência has no item for open expense notes.
        for (QAction* a : {NDAbertoTruck, NDAbertoDesp, NDAbertoServ, F_NDAbertoTruck, F_NDAbertoDesp, F_NDAbertoServ})
            a->setText(semCobranca);
        const QString comCobranca = porIdioma(idioma, "Processos com Cobrança emitida", "Files with Billing Notice",
                                              "Procesos con Cobranza emitida");
        for (QAction* a : {ND_Sem_Recibo_Truck, ND_Sem_Recibo_Desp, ND_Sem_Recibo_Serv, ND_Sem_Recibo_TruckGer,
                           ND_Sem_Recibo_DespGer, ND_Sem_Recibo_ServGer, ND_Sem_Recibo_TruckFin, ND_Sem_Recibo_DespFin,
                           ND_Sem_Recibo_ServFin})
            a->setText(comCobranca);
    }

    // The subjects are numbered from 0 while the actions are numbered from 1, so Ajuda_1 takes
    // subject 0 and Ajuda_3 takes subject 2.
    Ajuda_1->setText(TF_MenuGeral::assuntoAjuda(0, idioma));
    Ajuda_2->setText(TF_MenuGeral::assuntoAjuda(1, idioma));
    Ajuda_3->setText(TF_MenuGeral::assuntoAjuda(2, idioma));
    const QString masterCustos = QStringLiteral("Master ") + Tr(QStringLiteral("Custos"));
    DespCus_Relat->setText(masterCustos);
    ServCus_Relat->setText(masterCustos);
    HouseDel->setText(QStringLiteral("House - ") + Tr(QStringLiteral("Registro Deletado")));
}

// Fills all the panels but number 3, which belongs to the hints. TraduzMenu does not touch the
// panels, so a language switch has to call this method as well.
void TF_Menu::MontaBarraStatus()
{
    const TF_Constantes& c = session().constantes();
    StatusPanel[0]->setText(c.ENome);
    StatusPanel[1]->setText(Tr(QStringLiteral("SERVIÇOS")));
    StatusPanel[2]->setText(c.EDataServ);
    StatusPanel[4]->setText(QStringLiteral("KELMORA"));
    StatusPanel[5]->setText(Tr(QStringLiteral("Versão")) + QStringLiteral(":  ") + c.EVersao);
    // The branch name "DIRETO" stands for no single branch, so the panel shows the translated
    // words for all branches; other names appear unchanged.
    StatusPanel[6]->setText(c.EFilialNome == QLatin1String("DIRETO") ? Tr(QStringLiteral("TODAS AS FILIAIS"))
                                                                      : c.EFilialNome);
}

// ---------------------------------------------------------------- handlers

// Every command: the dispatcher's method, then the after-command routine. An
// exception of the method ends the handler before it (the guard shows it).
#define TRUCK_COMANDO(handler, call) \
    void TF_Menu::handler()          \
    {                                \
        geral().call;                \
        AposComando();               \
    }

// The second argument is pasted after the dispatcher call, so it carries its own parameters, and
// commas inside its parentheses do not split the macro's arguments. AbreCostServRelatPre(kDesp,
// QStringLiteral("mas")) thus arrives whole; "mas" and "pl" select between two uses of that one
// routine. The dispatcher is looked up anew on each click.
TRUCK_COMANDO(M_Arq_CidadeClick, AbreCidadePre())
TRUCK_COMANDO(M_Arq_ClienteClick, AbreClientePre())
TRUCK_COMANDO(M_Arq_EmbagemClick, AbreEmbalagem())
TRUCK_COMANDO(M_Arq_FornecedorClick, AbreFornecedorPre())
TRUCK_COMANDO(M_Arq_MercadoriaClick, AbreMercadoria())
TRUCK_COMANDO(M_Arq_MotoristaClick, AbreMotoristaPre())
TRUCK_COMANDO(M_Arq_PaisClick, AbrePaisPre())
TRUCK_COMANDO(PortosVias1Click, AbrePortos())
TRUCK_COMANDO(M_Arq_TerminalClick, AbreTerminal())
TRUCK_COMANDO(TipoVeculo1Click, AbreTipoVeiculoPre())
TRUCK_COMANDO(M_Arq_VeiculoClick, AbreVeiculoPre())
TRUCK_COMANDO(M_Arq_VendedorClick, AbreVendedorPre())
TRUCK_COMANDO(M_Arq_AgendaClick, AbreAgenda())
TRUCK_COMANDO(M_Arq_SenhaClick, AbreSenha())
TRUCK_COMANDO(M_Truck_LancClick, AbreTruckPre())
TRUCK_COMANDO(Truck_HousePerClick, AbreHousePeriodoPre())
TRUCK_COMANDO(Truck_MercPerClick, AbreMercadoriaPeriodoPre())
TRUCK_COMANDO(CotaTruckRelatClick, AbreCotaTruckRelatPre())
TRUCK_COMANDO(Truck_RecAbertoClick, AbreRecAbertoTruckPre())
TRUCK_COMANDO(Truck_RecEmitidosClick, AbreRecEmitidoPre(kTruck))
TRUCK_COMANDO(NDAbertoTruckClick, AbreNDAbertoPre(kTruck))
TRUCK_COMANDO(ND_Sem_Recibo_TruckClick, AbreNDEmitidaPre(kTruck))
TRUCK_COMANDO(HouPerodoSeaClick, AbreSeaHouRelatPre())
TRUCK_COMANDO(HouPerodoAirClick, AbreAirHouRelatPre())
TRUCK_COMANDO(HouseDelClick, AbreHouDelPeriodoPre())
TRUCK_COMANDO(Cotao1Click, AbreCotaTruckPre())
TRUCK_COMANDO(TaxasDiarias_TClick, AbreTaxas())
TRUCK_COMANDO(M_Desp_LancClick, AbreDespacho())
TRUCK_COMANDO(ResPer_DespClick, AbreResPeriodoDesp())
TRUCK_COMANDO(Desp_RecEmitidosClick, AbreRecEmitidoPre(kDesp))
TRUCK_COMANDO(Desp_RecAbertoClick, AbreRecAbertoServPre(kDesp))
TRUCK_COMANDO(NDAbertoDespClick, AbreNDAbertoPre(kDesp))
TRUCK_COMANDO(ND_Sem_Recibo_DespClick, AbreNDEmitidaPre(kDesp))
TRUCK_COMANDO(M_Serv_LancClick, AbreServicos())
TRUCK_COMANDO(ResPer_ServClick, AbreResPeriodoServ())
TRUCK_COMANDO(Serv_RecEmitidosClick, AbreRecEmitidoPre(kServ))
TRUCK_COMANDO(Serv_RecAbertoClick, AbreRecAbertoServPre(kServ))
TRUCK_COMANDO(NDAbertoServClick, AbreNDAbertoPre(kServ))
TRUCK_COMANDO(ND_Sem_Recibo_ServClick, AbreNDEmitidaPre(kServ))
TRUCK_COMANDO(Truck_MasterCustosClick, AbreTruckCustoRelatPre())
TRUCK_COMANDO(Truck_ComiCliRelPreClick, AbreComiCliRelPre(kTruck))
TRUCK_COMANDO(RegDeletado1Click, AbreChangeViewPre())
TRUCK_COMANDO(MoedaClick, AbreMoedaPre())
TRUCK_COMANDO(ClasseTaxaOutros1Click, AbreTxOutroClassePre())
TRUCK_COMANDO(Fin_ClienteClick, AbreClienteFinanceiro())
TRUCK_COMANDO(NF_ParametrosClick, AbreNFParametro())
TRUCK_COMANDO(Consolidao1Click, AbreBancoRecibosPre())
TRUCK_COMANDO(Fin_TruckResultMasterClick, AbreResultadoMaster())
TRUCK_COMANDO(Fin_TruckResultadoPLClick, AbreResultadoPL())
TRUCK_COMANDO(ResultHou_TruClick, AbreResultHouRelatPre())
TRUCK_COMANDO(Rank_TruckClick, AbreRankingTruck())
TRUCK_COMANDO(DespCus_RelatClick, AbreServCustoRelatPre(kDesp))
TRUCK_COMANDO(Fin_DespCostRelatClick, AbreCostServRelatPre(kDesp, QStringLiteral("mas")))
TRUCK_COMANDO(Fin_DespCostPLClick, AbreCostServRelatPre(kDesp, QStringLiteral("pl")))
TRUCK_COMANDO(Rank_DespClick, AbreRankingDesp())
TRUCK_COMANDO(ServCus_RelatClick, AbreServCustoRelatPre(kServ))
TRUCK_COMANDO(Fin_ServCostRelatClick, AbreCostServRelatPre(kServ, QStringLiteral("mas")))
TRUCK_COMANDO(Fin_ServCostPLClick, AbreCostServRelatPre(kServ, QStringLiteral("pl")))
TRUCK_COMANDO(Rank_ServClick, AbreRankingServ())
TRUCK_COMANDO(Fin_Inv_PgtoClick, AbreInvoicePgtoPre())
TRUCK_COMANDO(Fin_Inv_RelatClick, AbreInvoiceRelatPre())
TRUCK_COMANDO(Kelmora1Click, AbreTesteManutencao())
TRUCK_COMANDO(Kelmora2Click, TesteDesenvolvimento())
TRUCK_COMANDO(Kelmora3Click, MostraConstantes())
TRUCK_COMANDO(KelmoraPrintClick, TrocaImpressoraPadrao())
TRUCK_COMANDO(Sobre1Click, AbreSobre())
TRUCK_COMANDO(Ajuda_1Click, EnviaDuvidas())
TRUCK_COMANDO(Ajuda_2Click, EnviaSugestoes())
TRUCK_COMANDO(Ajuda_3Click, AgendaTreinamento())
TRUCK_COMANDO(Manuais1Click, AbreManuais())

#undef TRUCK_COMANDO

void TF_Menu::FecharSistemaClick()
{
    // Written outside the macro because the after-command routine must not follow an exit.
    // closeEvent also calls this method, and learns the outcome from the session since nothing is
    // returned.
    geral().AbreFim();
}

// Switches the language and refits the window. tamanhoPedido_ is the size the user wants,
// tamanhoDoIdioma_ the size the last switch left. Say the user has 740 by 550 and the new words
// need 800: the window becomes 800 by 550 while the request stays 740. If the next language needs
// 700, the size still matches the last switch, so the window goes back to 740.
void TF_Menu::idioma(QAction* item, void (TF_MenuGeral::*rotina)())
{
    // A size other than the one the last switch left is the user's own.
    if (size() != tamanhoDoIdioma_)
        tamanhoPedido_ = size();
    // Qt toggles a checkable item when it is clicked, so choosing the language already in use
    // would clear its mark. Setting all three from the chosen action leaves exactly one marked.
    for (QAction* a : {Idioma_POR, Idioma_ING, Idioma_ESP})
        a->setChecked(a == item);
    (geral().*rotina)();
    // Runs after the dispatcher's language routine so that TraduzMenu reads the new language, and
    // before the measuring below, which needs the new captions in place.
    AposComando();
    // The status bar's words follow the language chosen, as the menu does.
    MontaBarraStatus();
    // Longer words widen the window; shorter ones give back the size it had.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Changed texts merely post layout requests. Delivering them now, for all objects, brings
        // the size hints up to date; otherwise the resize would be computed from the previous
        // language's words.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Activating the window's own layout recalculates it at once, so the minimum size read
        // next includes the refreshed menu and status bar.
        if (QLayout* l = layout())
            l->activate();
        // The larger value is taken separately for width and height, so long words widen the
        // window without changing a height that is already sufficient.
        resize(tamanhoPedido_.expandedTo(minimumSizeHint()));
    }
    // Recorded even when a maximised window was not resized. The next switch compares against it
    // to tell a size the user chose from one left by this method.
    tamanhoDoIdioma_ = size();
}

// Each language handler pairs its menu item with the matching dispatcher routine. The two must
// agree, since the item decides the mark and the routine the language.
void TF_Menu::Idioma_PORClick() { idioma(Idioma_POR, &TF_MenuGeral::IdiomaPortugues); }
void TF_Menu::Idioma_INGClick() { idioma(Idioma_ING, &TF_MenuGeral::IdiomaIngles); }
void TF_Menu::Idioma_ESPClick() { idioma(Idioma_ESP, &TF_MenuGeral::IdiomaEspanhol); }
