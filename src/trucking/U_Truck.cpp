/*
 * Builds the trucking editor and drives its records: a master on the first tab and its houses on
 * the second, both held in queries shared through the session. The tab in front decides which of
 * the two the movement, edit, save and cancel buttons work on. Moving to another master reopens
 * its destinations, vehicles and houses; a change signalled by the house query refreshes what
 * belongs to the current house. Saving checks the fields and asks about duplicates first, then
 * writes stamp, reference, history and row in one transaction.
 */
#include "trucking/U_Truck.h"
#include "trucking/U_TruckPDF.h"

#include "attachments/Attachments.h"
#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "data/U_DM_Fin.h"
#include "trucking/U_TruckDetalhe.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Fornecedor.h"
#include "registrations/U_Cliente.h"
#include "data/U_DM_Geral.h"
#include "trucking/U_TruckChamaDestPre.h"
#include "lookups/U_ChamaClientePre.h"
#include "company/U_FilialEscolhe.h"
#include "data/DataModule.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScrollPage.h"
#include "platform/ui/Widgets.h"
#include "platform/text/Format.h"
#include "processes/RefIrma.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckCusto.h"
#include "trucking/U_TruckBook.h"
#include "trucking/U_TruckConheNac.h"
#include "platform/db/Lookup.h"
#include "platform/ui/Screens.h"
#include "trucking/U_TruckContainer.h"
#include "trucking/U_TruckDestino.h"
#include "trucking/U_TruckDoc_Master.h"
#include "trucking/U_TruckLimpa.h"
#include "trucking/U_TruckPegaVeiculo.h"
#include "trucking/U_TruckVeiculo.h"
#include "trucking/U_TruckMercadoria.h"
#include "trucking/U_TruckViagem.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

// The master and house queries belong to the session's data modules and not to this form. Moving,
// editing or closing them here therefore acts on whatever else uses them, and they outlive the
// form.
db::Query& master()
{
    return session().truck().qyMaster;
}

db::Query& houses()
{
    return session().serv().qyServ;
}

ui::DBEdit* campoTruck(QWidget* parent, const QString& nome, db::DataSource* fonte, const QString& campo,
                       const QString& formato, bool somenteLeitura)
{
    return ui::boundEdit(parent, nome, fonte, campo, formato, somenteLeitura);
}

ui::DBEdit* campoMaster(QWidget* parent, const QString& nome, const QString& campo, const QString& formato = {},
                        bool somenteLeitura = false)
{
    return campoTruck(parent, nome, &session().truck().DS_Master, campo, formato, somenteLeitura);
}

const QString kPesoTruck = u"###,###,##0.000"_s;
const QString kValorTruck = u"###,##0.00"_s;


// A read-only grid of the editor over `fonte`.
ui::DBGrid* gradeTruck(QWidget* parent, const char* nome, db::DataSource* fonte, std::vector<ui::GridColumn> colunas)
{
    auto* g = named(new ui::DBGrid(parent), nome);
    g->setColumns(std::move(colunas));
    g->setDataSource(fonte);
    return g;
}

// The moments of a trip typed as a date and an hour: the group's caption
// and the columns' stem.
struct Momento {
    const char* rotulo;
    const char* coluna;
};
// Each entry holds a column stem: the constructor adds Dt for the date field and Hr for the hour
// field, so Mat_Carreg gives Mat_CarregDt and Mat_CarregHr. The order counts, because the first
// three entries go above the dead line heading and the last two below it.
const Momento kMomentos[5] = {
    {"Carregamento", "Mat_Carreg"},      {"Previsão de Saída", "Mat_PrevSaida"}, {"Saída Efetiva", "Mat_SaidaReal"},
    {"Carga", "Mat_DLCarga"},            {"Docs", "Mat_DLDoc"},
};

} // namespace

// Builds the widgets page by page and connects the button, page and house signals near the end,
// when the members their handlers touch exist. Keep new connections there unless, like the hint of
// the client reference, they depend on nothing but their own widget.
TF_Truck::TF_Truck(QWidget* owner) : ui::Form(owner, "F_Truck", u"Truck"_s)
{
    // qyDestino and qyVeiculo feed the two grids of the master page. qyBusca is a scratch query
    // without SQL of its own: whoever needs it closes it, sets the SQL, reads the result and
    // closes it again.
    TDataModule::usePlain(qyDestino, "qyDestino", false, {u"SELECT * from S_TruckDestino"_s}, &DS_Destino);
    TDataModule::usePlain(qyVeiculo, "qyVeiculo", false, {u"SELECT * from S_TruckVeiculo"_s}, &DS_Veiculo);
    TDataModule::usePlain(qyBusca, "qyBusca", false);

    // Button panel; it takes the focus before every action so that a field
    // being typed hands its text over first.
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    SB_Incluir = ui::textButton(Panel1, "SB_Incluir", u"Incluir"_s, QString());
    SB_Editar = ui::textButton(Panel1, "SB_Editar", u"Editar"_s, QString());
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, QString());
    SB_Cancel = ui::textButton(Panel1, "SB_Cancel", u"Cancelar"_s, QString());
    // The form starts in the browsing state; from then on Botoes switches these two against
    // Incluir and Editar.
    SB_Gravar->setEnabled(false);
    SB_Cancel->setEnabled(false);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Result = ui::textButton(Panel1, "SB_Result", u"Result"_s, u"Result"_s);
    SB_Email = ui::textButton(Panel1, "SB_Email", u"E-Mail"_s, u"E-Mail"_s);
    SB_MenuSub = ui::textButton(Panel1, "SB_MenuSub", u"Cadastros"_s, u"Cadastros"_s);
    SB_Print = ui::textButton(Panel1, "SB_Print", u"Impressão"_s, u"Impressão"_s);
    SB_Pdf = ui::textButton(Panel1, "SB_Pdf", u"PDF"_s, u"PDF"_s);
    BB_Fechar = named(new QPushButton(u"X"_s, Panel1), "BB_Fechar");
    BB_Fechar->setToolTip(u"Fechar"_s);
    BB_Fechar->setAutoDefault(false);
    auto* topo = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo, SB_Incluir,
                                                      SB_Editar, SB_Gravar, SB_Cancel, SB_Calendario, SB_Calculadora,
                                                      SB_Result, SB_Email, SB_MenuSub, SB_Print, SB_Pdf})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(BB_Fechar);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    TabMaster = named(new QWidget, "TabMaster");
    TabHouse = named(new QWidget, "TabHouse");
    PageControl1->addTab(TabMaster, u"Master"_s);
    PageControl1->addTab(TabHouse, u"CTRC"_s);

    // Master page: the process, its origin and agent, its documents, dates
    // and cargo type, its trip type, destinations and vehicles.
    GB_ProcMas = named(new QGroupBox(u"Processo Master"_s, TabMaster), "GB_ProcMas");
    DBE_InclusaoDt = campoMaster(GB_ProcMas, u"DBE_InclusaoDt"_s, u"Mat_InclusaoDt"_s, u"dd/MM/yyyy"_s, true);
    DBE_InclusaoHr = campoMaster(GB_ProcMas, u"DBE_InclusaoHr"_s, u"Mat_InclusaoHr"_s, u"HH:mm"_s, true);
    DBE_RefMaster = campoMaster(GB_ProcMas, u"DBE_RefMaster"_s, u"Mat_RefMaster"_s, {}, true);
    Label36 = named(new QLabel(u"Número Doc:"_s, GB_ProcMas), "Label36");
    DBE_NrMaster = campoMaster(GB_ProcMas, u"DBE_NrMaster"_s, u"Mat_NrMaster"_s);
    L_NrDocForn = named(new QLabel(u"Ref. / Nr. Doc:"_s, GB_ProcMas), "L_NrDocForn");
    DBE_NrDocForn = campoMaster(GB_ProcMas, u"DBE_NrDocForn"_s, u"Mat_NrDocForn"_s);
    L_Contato = named(new QLabel(u"Contato"_s, GB_ProcMas), "L_Contato");
    DBE_Contato = campoMaster(GB_ProcMas, u"DBE_Contato"_s, u"Mat_Contato"_s);
    auto* proc = new QGridLayout(GB_ProcMas);
    proc->addWidget(DBE_InclusaoDt, 0, 0);
    proc->addWidget(DBE_InclusaoHr, 0, 1);
    proc->addWidget(DBE_RefMaster, 0, 2);
    proc->addWidget(Label36, 1, 0);
    proc->addWidget(DBE_NrMaster, 1, 1, 1, 2);
    proc->addWidget(L_NrDocForn, 2, 0);
    proc->addWidget(DBE_NrDocForn, 2, 1, 1, 2);
    proc->addWidget(L_Contato, 3, 0);
    proc->addWidget(DBE_Contato, 3, 1, 1, 2);
    SB_DelMaster = ui::textButton(TabMaster, "SB_DelMaster", u"Excluir"_s, u"Excluir Master"_s);
    SB_Anexo = ui::textButton(TabMaster, "SB_Anexo", u"Anexo"_s, u"Anexo"_s);
    SB_Change = ui::textButton(TabMaster, "SB_Change", u"Alteração"_s, u"Alteração"_s);

    GB_Origem = named(new QGroupBox(u"Origem"_s, TabMaster), "GB_Origem");
    SB_PortoOrigem = ui::textButton(GB_Origem, "SB_PortoOrigem", u"Porto"_s, QString());
    DBE_OriPortoNome = campoMaster(GB_Origem, u"DBE_OriPortoNome"_s, u"Mat_OriPortoNome"_s, {}, true);
    SB_TerminalOrigem = ui::textButton(GB_Origem, "SB_TerminalOrigem", u"Terminal"_s, QString());
    DBE_OriTermNome = campoMaster(GB_Origem, u"DBE_OriTermNome"_s, u"Mat_OriTermNome"_s, {}, true);
    SB_TranspOrigem = ui::textButton(GB_Origem, "SB_TranspOrigem", u"Transportadora"_s, QString());
    DBE_OriTranspNome = campoMaster(GB_Origem, u"DBE_OriTranspNome"_s, u"Mat_OriTranspNome"_s, {}, true);
    SB_Agente = ui::textButton(GB_Origem, "SB_Agente", u"Agente"_s, QString());
    DBE_AgenteNome = campoMaster(GB_Origem, u"DBE_AgenteNome"_s, u"Mat_AgenteNome"_s, {}, true);
    // The registrations behind the origin's port, terminal and carrier.
    SB_CadPor = ui::textButton(GB_Origem, "SB_CadPor", u"..."_s, u"Cadastro"_s);
    SB_CadTerm = ui::textButton(GB_Origem, "SB_CadTerm", u"..."_s, u"Cadastro"_s);
    SB_TranspCadastro = ui::textButton(GB_Origem, "SB_TranspCadastro", u"..."_s, u"Cadastro"_s);
    auto* origem = new QGridLayout(GB_Origem);
    origem->addWidget(SB_CadPor, 0, 2);
    origem->addWidget(SB_CadTerm, 1, 2);
    origem->addWidget(SB_TranspCadastro, 2, 2);
    // Row i holds one choice: its button and the chosen name. The registration buttons were placed
    // above on rows 0 to 2, so the order must stay port, terminal, carrier, and the agent comes
    // last without one.
    const std::pair<QToolButton*, ui::DBEdit*> escolhas[] = {{SB_PortoOrigem, DBE_OriPortoNome},
                                                            {SB_TerminalOrigem, DBE_OriTermNome},
                                                            {SB_TranspOrigem, DBE_OriTranspNome},
                                                            {SB_Agente, DBE_AgenteNome}};
    for (int i = 0; i < 4; ++i) {
        origem->addWidget(escolhas[i].first, i, 0);
        origem->addWidget(escolhas[i].second, i, 1);
    }
    SB_Limpa = ui::textButton(GB_Origem, "SB_Limpa", u"Campos"_s, u"Campos"_s);
    origem->addWidget(SB_Limpa, 4, 0);

    GB_Operacional = named(new QGroupBox(u"Operacional"_s, TabMaster), "GB_Operacional");
    DBE_FinalOperDt = campoMaster(GB_Operacional, u"DBE_FinalOperDt"_s, u"Mat_FinalOperDt"_s, u"dd/MM/yyyy"_s);
    (new QHBoxLayout(GB_Operacional))->addWidget(DBE_FinalOperDt);

    GB_Datas = named(new QGroupBox(TabMaster), "GB_Datas");
    auto* datas = new QGridLayout(GB_Datas);
    // Loading and departures first, then the dead lines under their heading.
    datas->addWidget(named(new QLabel(u"Dead Line"_s, GB_Datas), "L_DeadLine"), 3, 0);
    for (int i = 0; i < 5; ++i) {
        const QString coluna = QLatin1String(kMomentos[i].coluna);
        const QString n = QString::number(i);
        auto* rotulo = new QLabel(QString::fromUtf8(kMomentos[i].rotulo), GB_Datas);
        rotulo->setObjectName(u"L_Momento"_s + n);
        DBE_Data[i] = campoMaster(GB_Datas, u"DBE_Data"_s + n, coluna + u"Dt"_s, u"dd/MM/yyyy"_s);
        DBE_Hora[i] = campoMaster(GB_Datas, u"DBE_Hora"_s + n, coluna + u"Hr"_s, u"HH:mm"_s);
        // Row 3 belongs to the dead line heading, so the entries after the first three move down
        // by one: i = 2 stays on row 2, i = 3 goes to row 4.
        const int linha = i < 3 ? i : i + 1;
        datas->addWidget(rotulo, linha, 0);
        datas->addWidget(DBE_Data[i], linha, 1);
        datas->addWidget(DBE_Hora[i], linha, 2);
    }

    RG_Carga = new ui::DBRadioGroup(u"RG_Carga"_s, u"Tipo"_s, {u"LCL"_s, u"FCL"_s, u"Granel"_s},
                                    {u"LCL"_s, u"FCL"_s, u"Granel"_s}, 3, TabMaster);
    RG_Carga->setDataSource(&session().truck().DS_Master);
    RG_Carga->setDataField(u"Mat_Carga"_s);

    GB_Viagem = named(new QGroupBox(u"Viagem"_s, TabMaster), "GB_Viagem");
    L_Viagem = named(new QLabel(GB_Viagem), "L_Viagem");
    SB_Viagem = ui::textButton(GB_Viagem, "SB_Viagem", u"Tipo"_s, u"Viagem"_s);
    auto* viagem = new QHBoxLayout(GB_Viagem);
    viagem->addWidget(L_Viagem, 1);
    viagem->addWidget(SB_Viagem);

    GB_Destinos = named(new QGroupBox(TabMaster), "GB_Destinos");
    SB_Destinos = ui::textButton(GB_Destinos, "SB_Destinos", u"Destino"_s, u"Cadastro Destino"_s);
    DBGrid1 = gradeTruck(GB_Destinos, "DBGrid1", &DS_Destino,
                         {ui::gridColumn(u"Det_PortoDesNome"_s, u"Porto"_s, 160),
                          ui::gridColumn(u"Det_TermDesNome"_s, u"Terminal"_s, 160)});
    L_QteDes = named(new QLabel(GB_Destinos), "L_QteDes");
    auto* destinos = new QGridLayout(GB_Destinos);
    destinos->addWidget(SB_Destinos, 0, 0);
    destinos->addWidget(L_QteDes, 0, 1, Qt::AlignRight);
    destinos->addWidget(DBGrid1, 1, 0, 1, 2);

    GB_Veiculos = named(new QGroupBox(TabMaster), "GB_Veiculos");
    DBGrid3 = gradeTruck(GB_Veiculos, "DBGrid3", &DS_Veiculo,
                         {ui::gridColumn(u"Tve_Placa"_s, u"Placa"_s, 90),
                          ui::gridColumn(u"Tve_Descricao"_s, u"Descrição"_s, 200)});
    L_QteVei = named(new QLabel(GB_Veiculos), "L_QteVei");
    SB_CadVei = ui::textButton(GB_Veiculos, "SB_CadVei", u"Veículos"_s, u"Veículos"_s);
    auto* veiculos = new QVBoxLayout(GB_Veiculos);
    veiculos->addWidget(SB_CadVei, 0, Qt::AlignLeft);
    veiculos->addWidget(L_QteVei, 0, Qt::AlignRight);
    veiculos->addWidget(DBGrid3);

    // The cargo of the master's houses, their CIF total and their count.
    GB_CarTot = named(new QGroupBox(u"Carga - Total"_s, TabMaster), "GB_CarTot");
    auto* carga = new QGridLayout(GB_CarTot);
    struct Total {
        const char* titulo;
        const char* nome;
        QLabel* TF_Truck::*membro;
    };
    // Each entry carries a pointer to the member that will hold its label, so the loop creates the
    // label and assigns the member together. SomaTotaisMaster, SomaCIFMaster and ContaHouses write
    // to these members later, so an entry dropped here would leave one of them without a label.
    const Total totais[] = {{"Volumes", "L_Vol", &TF_Truck::L_Vol}, {"Peso", "L_Peso", &TF_Truck::L_Peso},
                            {"Cubagem", "L_Cuba", &TF_Truck::L_Cuba}, {"CIF", "L_CIF", &TF_Truck::L_CIF},
                            {"Moeda", "L_MD", &TF_Truck::L_MD},       {"Houses", "L_HBLM", &TF_Truck::L_HBLM}};
    for (int i = 0; i < 6; ++i) {
        QLabel*& rotulo = this->*totais[i].membro;
        rotulo = named(new QLabel(GB_CarTot), totais[i].nome);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        carga->addWidget(new QLabel(QString::fromUtf8(totais[i].titulo), GB_CarTot), 0, i);
        carga->addWidget(rotulo, 1, i);
    }

    // The master's fields in three columns, scrolled where the screen is
    // too short; the totals and the buttons to the master's other screens
    // stay below them, always in view.
    auto* camposMaster = new QWidget;
    auto* colunas = new QGridLayout(camposMaster);
    colunas->setContentsMargins(0, 0, 0, 0);
    colunas->addWidget(GB_ProcMas, 0, 0);
    colunas->addWidget(GB_Datas, 1, 0);
    colunas->addWidget(GB_Origem, 0, 1);
    auto* lado = new QVBoxLayout;
    lado->addWidget(GB_Operacional);
    lado->addWidget(RG_Carga);
    lado->addWidget(GB_Viagem);
    lado->addStretch();
    colunas->addLayout(lado, 1, 1);
    colunas->addWidget(GB_Destinos, 0, 2);
    colunas->addWidget(GB_Veiculos, 1, 2);
    colunas->setColumnStretch(2, 1);
    auto* barraMaster = new QGridLayout;
    barraMaster->addWidget(BotaoCustosMaster(*this, TabMaster), 0, 0);
    barraMaster->addWidget(BotaoBookMaster(*this, TabMaster), 0, 1);
    barraMaster->addWidget(SB_Anexo, 1, 0);
    barraMaster->addWidget(SB_Change, 1, 1);
    barraMaster->addWidget(SB_DelMaster, 1, 2);
    auto* rodapeMaster = new QHBoxLayout;
    rodapeMaster->addWidget(GB_CarTot, 1);
    rodapeMaster->addLayout(barraMaster);
    auto* paginaMaster = new QVBoxLayout(TabMaster);
    paginaMaster->addWidget(new ui::ScrollPage(TabMaster, camposMaster), 1);
    paginaMaster->addLayout(rodapeMaster);

    // House page: the house list, the current house as shown, its
    // destination, agenda and CIF total, and the counters.
    db::DataSource* serv = &session().serv().DS_Serv;
    DBGrid4 = gradeTruck(TabHouse, "DBGrid4", serv, {ui::gridColumn(u"Sv_Referencia"_s, u"Referência"_s, 110)});
    DBGrid4->setFocusPolicy(Qt::NoFocus);
    Label6 = named(new QLabel(u"Área:"_s, TabHouse), "Label6");
    L_Area = named(new QLabel(TabHouse), "L_Area");
    SB_Invoice = ui::textButton(TabHouse, "SB_Invoice", u"Invoices"_s, QString());
    SB_Avisos = ui::textButton(TabHouse, "SB_Avisos", u"Avisos"_s, QString());
    SB_NCMCadastro = ui::textButton(TabHouse, "SB_NCMCadastro", u"Mercadoria"_s, u"Cadastrar NCM"_s);
    SB_Taxas = ui::textButton(TabHouse, "SB_Taxas", u"Taxas"_s, QString());
    SB_CTRC = ui::textButton(TabHouse, "SB_CTRC", u"C.T.R.C."_s, QString());
    SB_DelHouse = ui::textButton(TabHouse, "SB_DelHouse", u"Excluir"_s, u"Excluir House"_s);
    SB_Custos = ui::textButton(TabHouse, "SB_Custos", u"Custo"_s, u"Custo"_s);
    SB_ClienteCad = ui::textButton(TabHouse, "SB_ClienteCad", u"..."_s, u"Cadastro Cliente"_s);
    SB_Agenda = ui::textButton(TabHouse, "SB_Agenda", u"Observação"_s, u"Observação"_s);
    SB_Detalhe = ui::textButton(TabHouse, "SB_Detalhe", u"Detalhe"_s, u"Detalhe"_s);
    SB_DelTransf = ui::textButton(TabHouse, "SB_DelTransf", u"Cotação"_s, u"Cancelar Transferência"_s);
    SB_Incoterms = ui::textButton(TabHouse, "SB_Incoterms", u"Incoterms"_s, u"Incoterms"_s);
    SB_ChangeHou = ui::textButton(TabHouse, "SB_ChangeHou", u"Alteração"_s, u"Alteração"_s);
    L_HBLH = named(new QLabel(TabHouse), "L_HBLH");
    L_Q = named(new QLabel(TabHouse), "L_Q");

    GB_Dados = named(new QGroupBox(u"Dados - House"_s, TabHouse), "GB_Dados");
    const auto campoHouse = [serv](QWidget* pai, const char* nome, const char* campo, const QString& formato,
                                   bool somenteLeitura) {
        return campoTruck(pai, QLatin1String(nome), serv, QLatin1String(campo), formato, somenteLeitura);
    };
    DBE_SvData = campoHouse(GB_Dados, "DBE_SvData", "Sv_Data", u"dd/MM/yyyy"_s, true);
    DBE_SvHora = campoHouse(GB_Dados, "DBE_SvHora", "Sv_Hora", u"HH:mm"_s, true);
    DBE_Referencia = campoHouse(GB_Dados, "DBE_Referencia", "Sv_Referencia", {}, true);

    // The client of the cargo, its reference (shown whole as the hint) and
    // contact.
    GB_ClienteCarga = named(new QGroupBox(u"Cliente (Carga)"_s, GB_Dados), "GB_ClienteCarga");
    SB_ClientePega = ui::textButton(GB_ClienteCarga, "SB_ClientePega", u"Cliente"_s, u"Pega Cliente"_s);
    DBE_ClienteFanta = campoHouse(GB_ClienteCarga, "DBE_ClienteFanta", "Sv_ClienteFanta", {}, true);
    DBE_ClienteRef = campoHouse(GB_ClienteCarga, "DBE_ClienteRef", "Sv_ClienteRef", {}, false);
    DBE_ClienteContato = campoHouse(GB_ClienteCarga, "DBE_ClienteContato", "Sv_ClienteContato", {}, false);
    for (ui::DBEdit* e : {DBE_ClienteRef, DBE_ClienteContato})
        e->setCharCase(ui::DBEdit::Upper);
    connect(DBE_ClienteRef, &QLineEdit::textChanged, DBE_ClienteRef, [this](const QString& t) {
        DBE_ClienteRef->setToolTip(t);
    });
    auto* cliente = new QGridLayout(GB_ClienteCarga);
    cliente->addWidget(SB_ClientePega, 0, 0);
    cliente->addWidget(DBE_ClienteFanta, 0, 1);
    cliente->addWidget(new QLabel(u"Ref."_s, GB_ClienteCarga), 1, 0);
    cliente->addWidget(DBE_ClienteRef, 1, 1);
    cliente->addWidget(new QLabel(u"Contato"_s, GB_ClienteCarga), 2, 0);
    cliente->addWidget(DBE_ClienteContato, 2, 1);

    SB_Vendedor = ui::textButton(GB_Dados, "SB_Vendedor", u"Vendedor"_s, QString());
    DBE_VendNome = campoHouse(GB_Dados, "DBE_VendNome", "Sv_VendNome", {}, true);
    SB_Customer = ui::textButton(GB_Dados, "SB_Customer", u"Customer"_s, QString());
    DBE_CustNome = campoHouse(GB_Dados, "DBE_CustNome", "Sv_CustNome", {}, true);
    SB_Filial = ui::textButton(GB_Dados, "SB_Filial", u"Filial"_s, QString());
    DBE_FilialNome = campoHouse(GB_Dados, "DBE_FilialNome", "Sv_FilialNome", {}, true);
    DBE_NrConhecimento = campoHouse(GB_Dados, "DBE_NrConhecimento", "Sv_NrConhecimento", {}, false);
    L_LI = named(new QLabel(session().constantes().EdLoc_LI, GB_Dados), "L_LI");
    DBE_LI = campoHouse(GB_Dados, "DBE_LI", "Sv_LI", {}, false);
    DBE_Finaliza = campoHouse(GB_Dados, "DBE_Finaliza", "Sv_Finaliza", u"dd/MM/yyyy"_s, false);
    DBE_Operacao = campoHouse(GB_Dados, "DBE_Operacao", "Sv_Operacao", u"dd/MM/yyyy"_s, false);
    DBCB_Incoterm = named(new ui::DBComboBox(GB_Dados), "DBCB_Incoterm");
    // The shared Incoterms list, copied from the routines' holder.
    CarregaIncoterms(this, *DBCB_Incoterm);
    DBCB_Incoterm->setDataSource(serv);
    DBCB_Incoterm->setDataField(u"Sv_Incoterm"_s);

    // The link to a sea or air house: its modal and reference.
    GB_Integracao = named(new QGroupBox(u"Integração"_s, GB_Dados), "GB_Integracao");
    Label3 = named(new QLabel(u"Modal:"_s, GB_Integracao), "Label3");
    DBCB_IntegraModal = named(new ui::DBComboBox(GB_Integracao), "DBCB_IntegraModal");
    DBCB_IntegraModal->setEntries({u"SEA"_s, u"AIR"_s, u"TRUCK"_s});
    DBCB_IntegraModal->setShowsOnlyEntries(true);
    DBCB_IntegraModal->setDataSource(serv);
    DBCB_IntegraModal->setDataField(u"Sv_IntegraModal"_s);
    // Lets eventFilter keep the combo shut while the house being edited is linked to another one.
    DBCB_IntegraModal->installEventFilter(this);
    DBE_IntegraRef = campoHouse(GB_Integracao, "DBE_IntegraRef", "Sv_IntegraRef", {}, true);
    auto* integracao = new QGridLayout(GB_Integracao);
    integracao->addWidget(Label3, 0, 0);
    integracao->addWidget(DBCB_IntegraModal, 0, 1);
    integracao->addWidget(DBE_IntegraRef, 1, 0, 1, 2);
    SB_Ref = ui::textButton(GB_Integracao, "SB_Ref", u"Ref."_s, u"Integração"_s);
    SB_DelRef = ui::textButton(GB_Integracao, "SB_DelRef", u"X"_s, u"Cancelar Integração"_s);
    integracao->addWidget(SB_Ref, 0, 2);
    integracao->addWidget(SB_DelRef, 1, 2);

    DBE_RefCota = campoHouse(GB_Dados, "DBE_RefCota", "Sv_Transf_RefCota", {}, true);
    DBE_NrVol = campoHouse(GB_Dados, "DBE_NrVol", "Sv_NrVol", u"###,###,##0"_s, true);
    DBE_Peso = campoHouse(GB_Dados, "DBE_Peso", "Sv_Peso", kPesoTruck, true);
    DBE_Cubagem = campoHouse(GB_Dados, "DBE_Cubagem", "Sv_Cubagem", kPesoTruck, true);
    DBE_MotoNome = campoHouse(GB_Dados, "DBE_MotoNome", "Sv_MotoNome", {}, true);
    for (int i = 0; i < 4; ++i) {
        // The names count from 1 and the array from 0: DBE_Placa[0] is named DBE_Placa1 and shows
        // Sv_PlacaVei_1.
        const QByteArray n = QByteArray::number(i + 1);
        DBE_Placa[i] = campoHouse(GB_Dados, ("DBE_Placa" + n).constData(), ("Sv_PlacaVei_" + n).constData(), {}, true);
    }

    // The house's destination, shown as the last line of the right half.
    GB_DestinoHouse = named(new QGroupBox(u"Destino/DTA"_s, GB_Dados), "GB_DestinoHouse");
    SB_DestinoHouse = ui::textButton(GB_DestinoHouse, "SB_DestinoHouse", u"Destino"_s, QString());
    L_PortoDestino = named(new QLabel(GB_DestinoHouse), "L_PortoDestino");
    L_TerminalDestino = named(new QLabel(GB_DestinoHouse), "L_TerminalDestino");
    auto* destino = new QHBoxLayout(GB_DestinoHouse);
    destino->addWidget(SB_DestinoHouse);
    destino->addWidget(L_PortoDestino, 1);
    destino->addWidget(L_TerminalDestino, 1);

    // Each line: its caption (a label or a lookup button) and its fields;
    // the parties and dates on the left, the trade, link, cargo and
    // vehicles on the right.
    const auto rotulo = [this](const char* texto) { return new QLabel(QString::fromUtf8(texto), GB_Dados); };
    const std::vector<std::pair<QWidget*, std::vector<QWidget*>>> linhas = {
        {rotulo("Data"), {DBE_SvData, DBE_SvHora}},
        {rotulo("Referência"), {DBE_Referencia}},
        {nullptr, {GB_ClienteCarga}},
        {SB_Vendedor, {DBE_VendNome}},
        {SB_Customer, {DBE_CustNome}},
        {SB_Filial, {DBE_FilialNome}},
        {rotulo("Conhecimento"), {DBE_NrConhecimento}},
        {L_LI, {DBE_LI}},
        {rotulo("Operacional"), {DBE_Finaliza}},
        {rotulo("Operação"), {DBE_Operacao}},
        {rotulo("Incoterm"), {DBCB_Incoterm}},
        {nullptr, {GB_Integracao}},
        {rotulo("Cotação"), {DBE_RefCota}},
        {rotulo("Volumes"), {DBE_NrVol}},
        {rotulo("Peso"), {DBE_Peso}},
        {rotulo("Cubagem"), {DBE_Cubagem}},
        {rotulo("Motorista"), {DBE_MotoNome}},
        {rotulo("Placa"), {DBE_Placa[0], DBE_Placa[1]}},
        {nullptr, {DBE_Placa[2], DBE_Placa[3]}},
        {nullptr, {GB_DestinoHouse}},
    };
    // Has to change when a line is added to or taken from the left half. The 20 entries make rows
    // 0 to 9 on each side: entry 9 is the last row on the left, and entry 10, the Incoterm, is row
    // 0 on the right.
    constexpr int kLinhasEsquerda = 10; // up to "Operação"
    // Each half packs its own lines, so a group on one side does not
    // stretch the line beside it.
    QGridLayout* metades[2] = {new QGridLayout, new QGridLayout};
    for (int i = 0; i < int(linhas.size()); ++i) {
        const auto& [titulo, campos] = linhas[i];
        QGridLayout* metade = metades[i < kLinhasEsquerda ? 0 : 1];
        const int linha = i < kLinhasEsquerda ? i : i - kLinhasEsquerda;
        if (titulo)
            metade->addWidget(titulo, linha, 0);
        // A lone group without caption spans the three columns. Otherwise the fields start in
        // column 1, a single one spanning two columns and a pair taking one each. The second line
        // of plates has no caption but two fields, so it takes the other branch and lines up under
        // the first pair.
        if (campos.size() == 1 && !titulo)
            metade->addWidget(campos[0], linha, 0, 1, 3);
        else
            for (int c = 0; c < int(campos.size()); ++c)
                metade->addWidget(campos[c], linha, 1 + c, 1, campos.size() == 1 ? 2 : 1);
    }
    // The vehicles are picked and removed beside their plates.
    SB_PegaVeiculo = ui::textButton(GB_Dados, "SB_PegaVeiculo", u"Veículos"_s, u"Veículos"_s);
    SB_DelVeiHou = ui::textButton(GB_Dados, "SB_DelVeiHou", u"Excluir"_s, u"Excluir"_s);
    // The first line of plates is the third entry from the end: 20 - 10 - 3 gives row 7 of the
    // right half, and the second pair is on row 8. Adding a line after the plates changes the 3.
    const int placas = int(linhas.size()) - kLinhasEsquerda - 3;
    metades[1]->addWidget(SB_PegaVeiculo, placas, 3);
    metades[1]->addWidget(SB_DelVeiHou, placas + 1, 3);
    auto* dados = new QHBoxLayout(GB_Dados);
    for (QGridLayout* metade : metades) {
        // The stretch goes to the empty row after the last line, so spare height gathers below the
        // fields instead of spreading them apart.
        metade->setRowStretch(metade->rowCount(), 1);
        dados->addLayout(metade, 1);
    }

    db::DataSource* agenda = &session().serv().DS_Agenda;
    DBM_Observacao = named(new ui::DBMemo(TabHouse), "DBM_Observacao");
    DBM_Observacao->setDataSource(agenda);
    DBM_Observacao->setDataField(u"Sv_Observacao"_s);
    DBM_Observacao->setReadOnly(true);
    DBE_FollowUp1 = campoTruck(TabHouse, u"DBE_FollowUp1"_s, agenda, u"Sv_FollowUp1Dt"_s, u"dd/MM/yyyy"_s, true);
    DBE_FollowUp2 = campoTruck(TabHouse, u"DBE_FollowUp2"_s, agenda, u"Sv_FollowUp2Dt"_s, u"dd/MM/yyyy"_s, true);
    L_CIFHou = named(new QLabel(TabHouse), "L_CIFHou");
    L_CIFHou->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_MDH = named(new QLabel(TabHouse), "L_MDH");

    // The house's fields, destination, agenda and CIF total scroll where the
    // screen is too short; the list, the counters and the buttons to the
    // house's other screens stay in view.
    auto* camposHouse = new QWidget;
    auto* detalhe = new QGridLayout(camposHouse);
    detalhe->setContentsMargins(0, 0, 0, 0);
    detalhe->addWidget(GB_Dados, 0, 0, 1, 4);
    detalhe->addWidget(new QLabel(u"Follow Up"_s, camposHouse), 1, 0);
    detalhe->addWidget(DBE_FollowUp1, 1, 1);
    detalhe->addWidget(DBE_FollowUp2, 1, 2);
    detalhe->addWidget(DBM_Observacao, 2, 0, 1, 4);
    detalhe->setColumnStretch(3, 1);
    detalhe->setRowStretch(2, 1);

    auto* contagem = new QHBoxLayout;
    contagem->addWidget(Label6);
    contagem->addWidget(L_Area);
    contagem->addStretch();
    contagem->addWidget(new QLabel(u"CIF"_s, TabHouse));
    contagem->addWidget(L_CIFHou);
    contagem->addWidget(L_MDH);
    contagem->addSpacing(24);
    contagem->addWidget(L_HBLH);
    contagem->addWidget(L_Q);
    auto* barraHouse = new QGridLayout;
    // The null place in the second row is kept for the house documents button, which is added
    // further down at row 1, column 4.
    QWidget* const ordem[2][7] = {
        {SB_Invoice, SB_Avisos, SB_NCMCadastro, SB_Taxas, SB_CTRC, SB_Custos, SB_Agenda},
        {SB_Detalhe, SB_DelTransf, SB_Incoterms, SB_ChangeHou, nullptr, SB_ClienteCad, SB_DelHouse},
    };
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 7; ++c)
            if (ordem[l][c])
                barraHouse->addWidget(ordem[l][c], l, c);
    // Column 7 holds no button and takes the spare width, so the buttons stay together on the
    // left.
    barraHouse->setColumnStretch(7, 1);

    auto* paginaHouse = new QGridLayout(TabHouse);
    paginaHouse->addWidget(DBGrid4, 0, 0, 3, 1);
    paginaHouse->addLayout(contagem, 0, 1);
    paginaHouse->addWidget(new ui::ScrollPage(TabHouse, camposHouse), 1, 1);
    paginaHouse->addLayout(barraHouse, 2, 1);
    paginaHouse->setColumnStretch(1, 1);
    paginaHouse->setRowStretch(1, 1);
    // The list shows one reference; the fields take the rest of the width.
    DBGrid4->setMaximumWidth(DBGrid4->fontMetrics().averageCharWidth() * 24);

    // The master's containers and documents and the house's documents, each
    // button with its count.
    barraMaster->addWidget(BotaoContainersMaster(*this, TabMaster), 0, 2);
    barraMaster->addWidget(BotaoDocMaster(*this, TabMaster), 0, 3);
    barraHouse->addWidget(BotaoDocHouse(*this, TabHouse), 1, 4);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(PageControl1, 1);
    box->addWidget(StatusBar1);
    resize(900, 620);

    // A tool button of this form reacts only through its entry here. BB_Fechar is connected on its
    // own because it is a QPushButton and does not fit the pair's type.
    const std::pair<QToolButton*, void (TF_Truck::*)()> cliques[] = {
        {SB_Primeiro, &TF_Truck::SB_PrimeiroClick},
        {SB_Anterior, &TF_Truck::SB_AnteriorClick},
        {SB_Proximo, &TF_Truck::SB_ProximoClick},
        {SB_Ultimo, &TF_Truck::SB_UltimoClick},
        {SB_Incluir, &TF_Truck::SB_IncluirClick},
        {SB_Editar, &TF_Truck::SB_EditarClick},
        {SB_Gravar, &TF_Truck::SB_GravarClick},
        {SB_Cancel, &TF_Truck::SB_CancelClick},
        {SB_PortoOrigem, &TF_Truck::SB_PortoOrigemClick},
        {SB_TerminalOrigem, &TF_Truck::SB_TerminalOrigemClick},
        {SB_TranspOrigem, &TF_Truck::SB_TranspOrigemClick},
        {SB_Agente, &TF_Truck::SB_AgenteClick},
        {SB_Viagem, &TF_Truck::SB_ViagemClick},
        {SB_Destinos, &TF_Truck::SB_DestinosClick},
        {SB_CadVei, &TF_Truck::SB_CadVeiClick},
        {SB_Limpa, &TF_Truck::SB_LimpaClick},
        {SB_PegaVeiculo, &TF_Truck::SB_PegaVeiculoClick},
        {SB_DelVeiHou, &TF_Truck::SB_DelVeiHouClick},
        {SB_NCMCadastro, &TF_Truck::SB_NCMCadastroClick},
        {SB_Taxas, &TF_Truck::SB_TaxasClick},
        {SB_CTRC, &TF_Truck::SB_CTRCClick},
        {SB_ClientePega, &TF_Truck::SB_ClientePegaClick},
        {SB_DelHouse, &TF_Truck::SB_DelHouseClick},
        {SB_Custos, &TF_Truck::SB_CustosClick},
        {SB_ClienteCad, &TF_Truck::SB_ClienteCadClick},
        {SB_Agenda, &TF_Truck::SB_AgendaClick},
        {SB_Detalhe, &TF_Truck::SB_DetalheClick},
        {SB_Result, &TF_Truck::SB_ResultClick},
        {SB_Invoice, &TF_Truck::SB_InvoiceClick},
        {SB_TranspCadastro, &TF_Truck::SB_TranspCadastroClick},
        {SB_CadPor, &TF_Truck::SB_CadPorClick},
        {SB_CadTerm, &TF_Truck::SB_CadTermClick},
        {SB_Email, &TF_Truck::SB_EmailClick},
        {SB_Ref, &TF_Truck::SB_RefClick},
        {SB_DelRef, &TF_Truck::SB_DelRefClick},
        {SB_DelTransf, &TF_Truck::SB_DelTransfClick},
        {SB_Avisos, &TF_Truck::SB_AvisosClick},
        {SB_Incoterms, &TF_Truck::SB_IncotermsClick},
        {SB_ChangeHou, &TF_Truck::SB_ChangeHouClick},
        {SB_Anexo, &TF_Truck::SB_AnexoClick},
        {SB_Change, &TF_Truck::SB_ChangeClick},
        {SB_MenuSub, &TF_Truck::SB_MenuSubClick},
        {SB_Print, &TF_Truck::SB_PrintClick},
        {SB_Pdf, &TF_Truck::SB_PdfClick},
        {SB_DelMaster, &TF_Truck::SB_DelMasterClick},
        {SB_Customer, &TF_Truck::SB_CustomerClick},
        {SB_Vendedor, &TF_Truck::SB_VendedorClick},
        {SB_DestinoHouse, &TF_Truck::SB_DestinoHouseClick},
        {SB_Filial, &TF_Truck::SB_FilialClick},
        {SB_Calendario, &TF_Truck::SB_CalendarioClick},
        {SB_Calculadora, &TF_Truck::SB_CalculadoraClick},
    };
    // The click runs inside ui::guard, which matters because Recusa and the save and delete
    // methods leave by an exception. The capture clique = clique makes a copy of the member
    // pointer, since C++17 does not let a lambda capture a structured binding by its plain name.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, [this] { BB_FecharClick(); });
    // Connected after the tabs were added, so the signals sent while the pages were being built do
    // not count as page changes. The signal arrives when the new page is already in front, which
    // is why PaginaMudou has to undo a refused change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PaginaMudou(i); });
    // Houses go only through the delete button.
    listKeys({DBGrid4});
    // A move to another house, its opening, or a field changed while it is
    // edited.
    connect(serv, &db::DataSource::dataChanged, this, [this] { ui::runGuarded([this] { HouseMudou(); }); });
    registerTexts();
}

TF_Truck::~TF_Truck()
{
    // Comes before the queries are closed. The house data source outlives the form, and a change
    // it signalled during the closing would otherwise call HouseMudou on a form that is being
    // taken down.
    disconnect(&session().serv().DS_Serv, nullptr, this, nullptr);
    // An exception that leaves a destructor ends the program, so the closing runs guarded.
    ui::runGuarded([this] {
        qyDestino.close();
        qyVeiculo.close();
        session().serv().qyAgenda.close();
        houses().close();
        master().close();
    });
}

// Brings the display in line with the row already current in the master query. Nothing here opens
// that query, so the caller must have done it. The lists, totals and counts take their key from
// CodigoMaster, and with a closed or empty master they run on key 0.
void TF_Truck::FormShow()
{
    // A caller that forbids inclusion has disabled the button before showing.
    incluirVedado_ = !SB_Incluir->isEnabled();
    PageControl1->setCurrentWidget(TabMaster);
    GB_ProcMas->setTitle(Tr(u"Processo"_s) + u" Master"_s);
    Label36->setText(Tr(u"Número"_s) + u" Doc:"_s);
    SB_PortoOrigem->setToolTip(Tr(u"Porto"_s) + u"/"_s + Tr(u"Cidade"_s));
    SB_Destinos->setToolTip(Tr(u"Cadastro"_s) + u" "_s + Tr(u"Destino"_s));
    SB_NCMCadastro->setToolTip(Tr(u"Cadastrar"_s) + u" NCM"_s);
    SB_Agente->setToolTip(Tr(u"Escolher"_s) + u" "_s + Tr(u"Agente"_s));
    GB_CarTot->setTitle(Tr(u"Carga"_s) + u" - Total"_s);
    GB_Dados->setTitle(Tr(u"Dados"_s) + u" - House"_s);
    AtualizaStatus();
    AbreHouses();
    AbreDestinosVeiculos();
    SomaTotaisMaster();
    SomaCIFMaster();
    ContaHouses();
    MostraViagem();
    MostraModo();
    DBE_OriPortoNome->setFocus();
}

bool TF_Truck::NaPaginaMaster() const
{
    return PageControl1->currentWidget() == TabMaster;
}

// Follows the tab in front. Anda and FormCloseQuery work through this; the edit, save and cancel
// buttons branch on the page themselves, because master and house need different steps there.
db::Query& TF_Truck::Registro() const
{
    return NaPaginaMaster() ? master() : houses();
}

bool TF_Truck::MasterEditando() const
{
    const db::DsState s = master().state();
    return s == db::DsState::Edit || s == db::DsState::Insert;
}

// Returns 0 when there is no row, which the callers take as no record. The test lets an insert
// through even when the query counts as empty, so the new row's own field is read. CodigoHouse
// differs: it gives 0 during an insert.
int TF_Truck::CodigoMaster() const
{
    db::Query& q = master();
    if (!q.active() || (q.isEmpty() && q.state() != db::DsState::Insert))
        return 0;
    return q.fieldByName(u"Mat_Codigo"_s).asInteger();
}

void TF_Truck::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Throws after the message, so the save methods can list their checks without a return after each.
// They call it before their transaction starts, which leaves nothing to roll back, and the record
// stays in edit for the user to complete.
void TF_Truck::Recusa(const QString& nomes)
{
    Informa(Tr(u"Necessário"_s) + u" "_s + nomes);
    throw db::SilentAbort();
}

void TF_Truck::MostraModo()
{
    StatusPanel[1]->setText(NaPaginaMaster() ? session().truck().ModoMaster : session().serv().ModoServ);
}

// Incluir stays off in either mode if the caller had disabled it before the form was shown; the
// other three depend on editando alone.
void TF_Truck::Botoes(bool editando)
{
    SB_Incluir->setEnabled(!editando && !incluirVedado_);
    SB_Editar->setEnabled(!editando);
    SB_Gravar->setEnabled(editando);
    SB_Cancel->setEnabled(editando);
}

// recarrega is passed as true after an insert or a cancel, when the row on show may be a different
// one and the lists and totals must be read again. After a save it is false, because posting the
// master does not touch its destinations, vehicles or houses.
void TF_Truck::MostraMaster(bool editando, bool recarrega)
{
    MostraModo();
    if (recarrega) {
        AbreDestinosVeiculos();
        AbreHouses();
        SomaTotaisMaster();
        SomaCIFMaster();
    }
    Botoes(editando);
    AtualizaStatus();
    MostraViagem();
}

void TF_Truck::AtualizaStatus()
{
    // Cleared first, so a closed query or a row without a user name leaves the panel empty and not
    // with the stamp of the record shown before. The window title below follows the master on both
    // pages, and several screens opened from here receive it as part of their caption.
    StatusPanel[0]->clear();
    db::Query& q = master();
    const bool naMaster = NaPaginaMaster();
    db::Query& r = naMaster ? q : houses();
    // The stamp columns of the two tables differ only by prefix, so one path serves both pages:
    // Usuario is read as Mat_Usuario or as Sv_Usuario.
    const QString p = naMaster ? u"Mat_"_s : u"Sv_"_s;
    if (r.active() && !r.fieldByName(p + u"Usuario"_s).asString().isEmpty())
        StatusPanel[0]->setText(Tr(u"Alteração"_s) + u":  "_s + r.fieldByName(p + u"Usuario"_s).asString() + u" - "_s
                                + r.fieldByName(p + u"UsuData"_s).asDate().toString(u"dd/MM/yyyy"_s) + u" - "_s
                                + r.fieldByName(p + u"UsuHora"_s).asDateTime().toString(u"HH:mm"_s));
    setWindowTitle(u"Truck - "_s + (q.active() ? q.fieldByName(u"Mat_RefMaster"_s).asString() : QString()));
}

void TF_Truck::MostraViagem()
{
    db::Query& q = master();
    L_Viagem->setText(q.active() ? NomeViagem(q.fieldByName(u"Mat_TipoExpImp"_s).asString()) : QString());
}

// Runs when the master changes and after the screens that add destinations or vehicles.
// ConfereVinculosMaster also calls it right before a delete and then reads the record counts of
// both queries, so they must be left open.
void TF_Truck::AbreDestinosVeiculos()
{
    const int codigo = CodigoMaster();
    const std::tuple<db::Query*, QLabel*, QStringList> listas[] = {
        {&qyDestino, L_QteDes, {u"SELECT * from S_TruckDestino"_s, u"where Det_CodMaster = :pp1"_s}},
        {&qyVeiculo, L_QteVei, {u"SELECT * from S_TruckVeiculo"_s, u"where Tve_CodMaster = :pp1"_s}},
    };
    // A master has a handful of each: the rows opened are the count.
    for (const auto& [q, qte, sql] : listas) {
        q->close();
        q->SQL = sql;
        q->paramByName(u"pp1"_s).setAsInteger(codigo);
        q->open();
        qte->setText(QString::number(q->recordCount()));
        // The cursor has to end on the first row, because PageControl1Changing reads the terminal
        // from the current destination.
        q->first();
    }
}

// Replaces the house list with that of the current master. Closing the query drops a pending edit,
// but apart from the first showing the callers come from the master page or from a finished
// delete, when no house is being edited.
void TF_Truck::AbreHouses()
{
    db::Query& q = houses();
    q.close();
    // In the order they were made, on either engine.
    q.SQL = QStringList{u"SELECT * from S_Servico"_s, u"where Sv_CodMaster = :pp1"_s, u"Order by Sv_Codigo"_s};
    q.paramByName(u"pp1"_s).setAsInteger(CodigoMaster());
    // Opening moves onto the first house, which shows what follows it.
    q.open();
    ContaInvoices();
}

// 0 stands for no saved house: query closed, list empty or row still being inserted. The gates,
// counters and agenda can use the result without looking at the state themselves.
int TF_Truck::CodigoHouse() const
{
    db::Query& q = houses();
    if (!q.active() || q.isEmpty() || q.state() == db::DsState::Insert)
        return 0;
    return q.fieldByName(u"Sv_Codigo"_s).asInteger();
}

// Reached through the data source's signal on a move, an opening or a field change, so it can run
// in the middle of other methods. MostraDestinoHouse and MostraCIF, which it leads to, both use
// qyBusca. A method must therefore not hold a result open in qyBusca while it moves or edits the
// house query. The steps here only read the house, so they do not set off the signal again.
void TF_Truck::HouseMudou()
{
    MostraDestinoHouse();
    ContaAvisos();
    AbreAgendaHouse();
}

// The two labels are more than display: GravaHouseExcluida stores their texts in the copy of a
// deleted house, and SB_AvisosClick passes the port on to the notices screen.
void TF_Truck::MostraDestinoHouse()
{
    db::Query& h = houses();
    // With code 0 the lookup is skipped and both texts stay empty, which clears what the previous
    // house had shown.
    const int destino = h.active() && !h.isEmpty() ? h.fieldByName(u"Sv_CodDestino"_s).asInteger() : 0;
    QString porto, terminal;
    if (destino > 0) {
        qyBusca.close();
        qyBusca.SQL = QStringList{u"SELECT Det_TermDesNome, Det_PortoDesNome from S_TruckDestino"_s,
                                  u"where Det_Codigo = :pp1"_s};
        qyBusca.paramByName(u"pp1"_s).setAsInteger(destino);
        qyBusca.open();
        porto = qyBusca.fieldByName(u"Det_PortoDesNome"_s).asString();
        terminal = qyBusca.fieldByName(u"Det_TermDesNome"_s).asString();
        qyBusca.close();
    }
    L_PortoDestino->setText(porto);
    L_TerminalDestino->setText(terminal);
}

// The SQL must return a single number and take the key as pp1. A result without a value converts
// to 0.
int TF_Truck::Conta(const QString& sql, int codigo)
{
    return session().connection().scalar(sql, {{u"pp1"_s, codigo}}).toInt();
}

// The button stands on the house page, but its number belongs to the master, so it does not change
// on a move from house to house. The result also serves the delete check of the master.
int TF_Truck::ContaInvoices()
{
    const int n = Conta(u"SELECT COUNT(0) from S_Invoice where Inv_CodMaster = :pp1"_s, CodigoMaster());
    SB_Invoice->setText(u"Invoices "_s + QString::number(n));
    return n;
}

void TF_Truck::ContaAvisos()
{
    const int n = Conta(u"SELECT COUNT(0) from S_AvisosHist where Av_CodHouse = :pp1"_s, CodigoHouse());
    SB_Avisos->setText(Tr(u"Avisos"_s) + u" "_s + QString::number(n));
}

// Counts in the table and not in the open list, so a house still being inserted is not included.
// The same number goes to both counters of the house page and to the totals of the master page.
int TF_Truck::ContaHouses()
{
    const int n = Conta(u"SELECT COUNT(0) from S_Servico where Sv_CodMaster = :pp1"_s, CodigoMaster());
    for (QLabel* l : {L_HBLH, L_Q, L_HBLM})
        l->setText(QString::number(n));
    return n;
}

// Opens a second query on the S_Servico row that the house query stands on, as the source of the
// memo and the follow-up dates. It also refreshes the house's CIF total at the end, so after the
// goods screen this one call is enough.
void TF_Truck::AbreAgendaHouse()
{
    db::Query& a = session().serv().qyAgenda;
    a.close();
    a.SQL = QStringList{u"SELECT Sv_Observacao, Sv_Codigo, "_s,
                        u"Sv_FollowUp1Dt,   Sv_FollowUp1UsuCo, Sv_FollowUp1UsuNo,"_s,
                        u"Sv_FollowUp2Dt,   Sv_FollowUp2UsuCo, Sv_FollowUp2UsuNo,"_s,
                        u"Sv_StatusServico, Sv_AgUsuario, Sv_AgUsuData,"_s,
                        u"Sv_AgUsuHora, Sv_Complexo from S_Servico"_s,
                        u"where Sv_Codigo = :pp1"_s};
    const int codigo = CodigoHouse();
    a.paramByName(u"pp1"_s).setAsInteger(codigo);
    a.open();
    MostraCIF(u"Itt_CodHouse = :pp1"_s, codigo, L_CIFHou, L_MDH, QString());
}

void TF_Truck::MostraCIF(const QString& linhas, int codigo, QLabel* valor, QLabel* moeda, const QString& prefixo)
{
    // The lines in the order they were made: the first one with a currency
    // fixes it, and a later line in another currency or in none mixes the
    // total. Told apart in one statement: two currencies, or a line without
    // one made after the first line with one. A line without currency
    // before any currency is fixed counts for nothing.
    const QString temMoeda = u"COALESCE(Itt_MoedaCIF, 0) <> 0"_s;
    // One row comes back however many lines there are. Moedas counts the different currencies,
    // PrimeiraMoeda is the lowest Itt_Codigo with a currency and UltimaSem the highest without,
    // the key standing for the order in which lines were made. The condition in linhas is pasted
    // into the SQL, so it must be fixed text with pp1 as its parameter.
    qyBusca.close();
    qyBusca.SQL = QStringList{
        u"SELECT COUNT(DISTINCT CASE WHEN "_s + temMoeda + u" THEN Itt_MoedaCIF END) Moedas,"_s,
        u"  MAX(CASE WHEN "_s + temMoeda + u" THEN Mo_Sigla END) Sigla,"_s,
        u"  SUM(CASE WHEN "_s + temMoeda + u" THEN Itt_ValorCIF ELSE 0 END) Soma,"_s,
        u"  MIN(CASE WHEN "_s + temMoeda + u" THEN Itt_Codigo END) PrimeiraMoeda,"_s,
        u"  MAX(CASE WHEN "_s + temMoeda + u" THEN NULL ELSE Itt_Codigo END) UltimaSem"_s,
        u"from S_TruckItens"_s,
        u"LEFT OUTER JOIN A_Moeda ON Itt_MoedaCIF = Mo_Codigo"_s,
        u"where "_s + linhas};
    qyBusca.paramByName(u"pp1"_s).setAsInteger(codigo);
    qyBusca.open();
    const db::Field& primeira = qyBusca.fieldByName(u"PrimeiraMoeda"_s);
    const db::Field& ultimaSem = qyBusca.fieldByName(u"UltimaSem"_s);
    const bool misturada = qyBusca.fieldByName(u"Moedas"_s).asInteger() > 1
                           || (!primeira.isNull() && !ultimaSem.isNull()
                               && ultimaSem.asInteger() > primeira.asInteger());
    const double soma = misturada ? 0 : qyBusca.fieldByName(u"Soma"_s).asFloat();
    // When the total is not mixed, the lines that count share one currency, so MAX simply returns
    // its symbol.
    const QString sigla = qyBusca.fieldByName(u"Sigla"_s).asString();
    qyBusca.close();
    moeda->clear();
    valor->clear();
    // Both labels were just cleared, so a plain sum of 0 leaves them blank. A mixed total had its
    // sum forced to 0 above and gets the word in place of a number, without a currency beside it.
    if (soma != 0) {
        valor->setText(prefixo + text::formatFloat(kValorTruck, soma));
        moeda->setText(sigla);
    } else if (misturada) {
        valor->setText(Tr(u"MOEDA"_s));
    }
}

void TF_Truck::SomaCIFMaster()
{
    // The rule runs over the lines of the master's houses taken together. Two houses that are each
    // in a single currency, one in currency 1 and one in currency 2, still give a mixed total
    // here.
    MostraCIF(u"Itt_CodHouse IN (SELECT Sv_Codigo from S_Servico where Sv_CodMaster = :pp1)"_s, CodigoMaster(), L_CIF,
              L_MD, u" "_s);
}

void TF_Truck::SomaTotaisMaster()
{
    qyBusca.close();
    qyBusca.SQL = QStringList{u"SELECT SUM(Sv_NrVol) Vol, SUM(Sv_Peso) Peso, SUM(Sv_Cubagem) Cuba"_s,
                              u"from S_Servico"_s, u"where Sv_CodMaster = :pp1"_s};
    qyBusca.paramByName(u"pp1"_s).setAsInteger(CodigoMaster());
    qyBusca.open();
    const std::tuple<const char*, QLabel*, QString> totais[] = {
        {"Vol", L_Vol, u"###,###,##0"_s}, {"Peso", L_Peso, kPesoTruck}, {"Cuba", L_Cuba, kPesoTruck}};
    for (const auto& [coluna, rotulo, formato] : totais) {
        const double soma = qyBusca.fieldByName(QLatin1String(coluna)).asFloat();
        // A sum of 0 is shown as blank, so a master without houses has empty totals and not zeros.
        rotulo->setText(soma == 0 ? QString() : u" "_s + text::formatFloat(formato, soma));
    }
    qyBusca.close();
}

void TF_Truck::Anda(registro::Movimento movimento)
{
    Panel1->setFocus();
    db::Query& q = Registro();
    // "Primeiro" and "Último" report the end the list already stands on;
    // a step reports the end it reaches.
    using registro::Fim;
    using registro::Movimento;
    bool andou = false;
    switch (movimento) {
    case Movimento::Primeiro:
        andou = registro::anda(q, MD, [&q] { q.first(); }, Fim::JaNoInicio);
        break;
    case Movimento::Anterior:
        andou = registro::anda(q, MD, [&q] { q.prior(); }, Fim::Inicio);
        break;
    case Movimento::Proximo:
        andou = registro::anda(q, MD, [&q] { q.next(); }, Fim::Final);
        break;
    case Movimento::Ultimo:
        andou = registro::anda(q, MD, [&q] { q.last(); }, Fim::JaNoFinal);
        break;
    }
    // Without a move the display still belongs to the current row, so nothing is read again.
    if (!andou)
        return;
    // On the house page the move itself shows what follows the house.
    if (NaPaginaMaster()) {
        AbreDestinosVeiculos();
        AbreHouses();
        SomaTotaisMaster();
        SomaCIFMaster();
    }
    ContaHouses();
    AtualizaStatus();
    MostraViagem();
}

void TF_Truck::SB_PrimeiroClick() { Anda(registro::Movimento::Primeiro); }
void TF_Truck::SB_AnteriorClick() { Anda(registro::Movimento::Anterior); }
void TF_Truck::SB_ProximoClick() { Anda(registro::Movimento::Proximo); }
void TF_Truck::SB_UltimoClick() { Anda(registro::Movimento::Ultimo); }

void TF_Truck::SB_IncluirClick()
{
    Panel1->setFocus();
    if (!NaPaginaMaster()) {
        IncluiHouse();
        return;
    }
    db::Query& q = master();
    q.insert();
    // The two defaults go in at once. The second one lets the trip type check in SB_GravarClick
    // pass without a choice, and the user can still change it through SB_ViagemClick.
    q.fieldByName(u"Mat_TipoParam"_s).setAsString(u"truck"_s);
    q.fieldByName(u"Mat_TipoExpImp"_s).setAsString(u"nac"_s);
    // Comes before the two reads below, so that the row gets the server's current date and hour
    // and not values left from an earlier call.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(u"Mat_InclusaoDt"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Mat_InclusaoHr"_s).setAsDateTime(c.AgoraServidor);
    // The reload keeps the destinations, vehicles, houses and totals of the master shown before
    // from staying under the new one.
    MostraMaster(true, true);
}

void TF_Truck::SB_EditarClick()
{
    Panel1->setFocus();
    if (!NaPaginaMaster()) {
        EditaHouse();
        return;
    }
    if (CodigoMaster() <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    // The row on show stays the same, so the mode, the status and the buttons change but no list
    // is read again.
    master().edit();
    MostraModo();
    AtualizaStatus();
    Botoes(true);
}

// True means the save may go on: the number is empty, is not in use by another master, or the user
// accepted the repetition. Upper and lower case count as equal, so "ab1" meets "AB1".
bool TF_Truck::ConfereDuplicidadeMaster()
{
    return NumeroSegue(master().fieldByName(u"Mat_NrMaster"_s).asString(),
                       {u"SELECT Mat_Codigo, Mat_RefMaster, Mat_NrMaster"_s, u"from S_TruckMaster"_s,
                        u"where UPPER(Mat_NrMaster) = UPPER(:ppConhe)"_s, u"and   Mat_Codigo <> :ppCod"_s},
                       CodigoMaster(), u"Master: "_s);
}

// Shared by the master and the house check. The SQL must take ppConhe and ppCod and must select
// the key first and the reference second, because the result is read by position. If a number is
// stored on key 7, saving key 7 finds nothing, while saving key 9 finds 7 and asks. Answering
// anything but Yes gives false.
bool TF_Truck::NumeroSegue(const QString& numero, const QStringList& sql, int codigo, const QString& quem)
{
    // An empty number is no document yet, and the record being saved is no
    // duplicate of itself.
    if (numero.trimmed().isEmpty())
        return true;
    qyBusca.close();
    qyBusca.SQL = sql;
    qyBusca.paramByName(u"ppConhe"_s).setAsString(numero);
    qyBusca.paramByName(u"ppCod"_s).setAsInteger(codigo);
    qyBusca.open();
    // Both values are copied out before the close, and the question is asked only after it, so no
    // result stays open while the user thinks.
    const int outro = qyBusca.field(0).asInteger();
    const QString referencia = qyBusca.field(1).asString();
    qyBusca.close();
    if (outro <= 0)
        return true;
    const QString pergunta = Tr(u"Conhecimento"_s) + u": "_s + numero + u"\r\r"_s + Tr(u"Este Número já existe."_s)
                             + u"\r\r"_s + quem + referencia + u"\r\r"_s + Tr(u"Deseja Continuar ?"_s);
    return MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) == ui::mrYes;
}

void TF_Truck::SB_GravarClick()
{
    Panel1->setFocus();
    if (!NaPaginaMaster()) {
        GravaHouse();
        return;
    }
    // Outside an insert or edit there is nothing to post, and the click ends without a message.
    if (!MasterEditando())
        return;
    db::Query& q = master();
    // The refusals are put together from the captions on screen, group title first and then the
    // button, so they name the field in the words the user sees.
    const QString origem = GB_Origem->title() + u" "_s;
    if (q.fieldByName(u"Mat_OriPortoNome"_s).asString().trimmed().isEmpty())
        Recusa(origem + SB_PortoOrigem->text());
    if (q.fieldByName(u"Mat_OriTermNome"_s).asString().trimmed().isEmpty())
        Recusa(origem + SB_TerminalOrigem->text());
    if (q.fieldByName(u"Mat_TipoExpImp"_s).asString().trimmed().isEmpty())
        Recusa(GB_Viagem->title());
    if (!ConfereDuplicidadeMaster())
        return;

    // Read now because the state no longer tells an edit from an insert once the row is posted.
    const bool edicao = q.state() == db::DsState::Edit;
    // The stamp, the reference, the history and the row are one unit: a post
    // the server refuses leaves neither a history row nor a drawn number. The
    // question above is asked before the unit, so no lock waits on the user.
    try {
        db::Transaction unit(session().connection());
        CarimbaRegistro(q, u"Mat"_s);
        const TF_Constantes& c = session().constantes();
        // A number is drawn only for a row without a reference, so saving an existing master again
        // keeps the one it has.
        if (q.fieldByName(u"Mat_RefMaster"_s).asString().isEmpty()) {
            TF_EndFuncoes numeros(this);
            numeros.PegaNumeroMaster();
        }
        const QDate inclusao = q.fieldByName(u"Mat_InclusaoDt"_s).asDate();
        // A date up to 1 January 1900 counts as not filled in. An empty date or 01/01/1900 is
        // replaced by today with its hour; 02/01/1900 would be kept.
        if (!inclusao.isValid() || inclusao <= QDate(1900, 1, 1)) {
            q.fieldByName(u"Mat_InclusaoDt"_s).setAsDate(c.HojeServidor);
            q.fieldByName(u"Mat_InclusaoHr"_s).setAsDateTime(c.AgoraServidor);
        }
        // Only a change to an existing master gets a history entry. SB_ChangeClick lists the
        // entries by the same name, "U_Truck_Geral", so the two texts must stay equal.
        if (edicao)
            history::GravaAlteracaoMaster(*this, QString::number(CodigoMaster()), u"U_Truck_Geral"_s);
        q.post();
        unit.commit();
    } catch (...) {
        // The buttons stay as they were until "Cancelar" reloads.
        MostraModo();
        throw;
    }
    // Back to browsing without a reload: the post changed the master's own row and nothing that
    // hangs on it.
    MostraMaster(false, false);
}

void TF_Truck::SB_CancelClick()
{
    Panel1->setFocus();
    if (!NaPaginaMaster()) {
        CancelaHouse();
        return;
    }
    if (MasterEditando())
        master().cancel();
    // Runs even if the query had already left the edit state, so buttons, lists and totals return
    // to browsing in either case.
    MostraMaster(false, true);
}

// Asking about the query of the page in front is enough: PageControl1Changing does not let the
// user leave a page whose record is being edited, so the other one has no pending changes.
bool TF_Truck::FormCloseQuery()
{
    db::Query& q = Registro();
    if (!q.active())
        return true;
    const bool sai = registro::confirmaSaida(q, MD, true);
    MostraModo();
    return sai;
}

// Tells whether the page de may be left. It is called when the other page is already in front, so
// it must judge by de and not by NaPaginaMaster. The destination is tested before the edit state,
// so a master lacking both conditions hears about the destination first.
bool TF_Truck::PageControl1Changing(QWidget* de)
{
    const QString modoEI = textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir.");
    if (de == TabMaster) {
        // The houses hang on a destination with a terminal: the first one
        // (the grid's current row) must have it.
        if (!qyDestino.active() || qyDestino.isEmpty()
            || qyDestino.fieldByName(u"Det_TermDesNome"_s).asString().isEmpty()) {
            Informa(Tr(u"Necessário"_s) + u" "_s + SB_Destinos->text());
            return false;
        }
        if (MasterEditando()) {
            Informa(modoEI);
            return false;
        }
        return true;
    }
    db::Query& h = houses();
    if (h.active() && h.state() != db::DsState::Browse) {
        Informa(modoEI);
        return false;
    }
    return true;
}

// pagina_ holds the last page that was accepted, while the tab widget has already moved on. pode
// starts as false, so a check that ends in an error counts as a refusal and the old page comes
// back.
void TF_Truck::PaginaMudou(int indice)
{
    if (indice == pagina_)
        return;
    QWidget* de = PageControl1->widget(pagina_);
    bool pode = false;
    ui::runGuarded([&] { pode = PageControl1Changing(de); });
    if (!pode) {
        // Going back changes the index once more. With the signals blocked, that step does not
        // come in here as a new page change.
        const QSignalBlocker bloqueio(PageControl1);
        PageControl1->setCurrentIndex(pagina_);
        return;
    }
    pagina_ = indice;
    ui::runGuarded([this] { PageControl1Change(); });
}

void TF_Truck::PageControl1Change()
{
    // Totals and lists are read again on the way back, since work on the houses may have changed
    // them. On the way in, the trip type is copied to L_Area, whose text CancelaIntegracao later
    // puts into its history lines.
    if (NaPaginaMaster()) {
        SomaTotaisMaster();
        SomaCIFMaster();
        AbreDestinosVeiculos();
    } else
        L_Area->setText(L_Viagem->text());
    AtualizaStatus();
    MostraModo();
}

// Common path of the origin and agent choices. chama opens the chooser and receives a callback
// that copies the code and the name of the chosen row into the master under edit. The name is
// stored beside the code, so the two must be written together. The result of chama is not needed,
// because the fields are written in the callback or not at all.
void TF_Truck::EscolheMaster(const std::function<bool(QWidget*, const std::function<void(db::Query&)>&)>& chama,
                             const char* campoCodigo, const char* campoNome, const char* colunaCodigo,
                             const char* colunaNome)
{
    if (!MasterEditando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    db::Query& q = master();
    chama(this, [&](db::Query& escolhido) {
        q.fieldByName(QLatin1String(campoCodigo))
            .setAsInteger(escolhido.fieldByName(QLatin1String(colunaCodigo)).asInteger());
        q.fieldByName(QLatin1String(campoNome))
            .setAsString(escolhido.fieldByName(QLatin1String(colunaNome)).asString());
    });
}

void TF_Truck::SB_PortoOrigemClick()
{
    EscolheMaster([](QWidget* o, const auto& le) { return ChamaPre(o, Tr(u"Origem"_s), u"porto"_s, le); },
                  "Mat_OriPortoCod", "Mat_OriPortoNome", "Po_Codigo", "Po_Nome");
}

void TF_Truck::SB_TerminalOrigemClick()
{
    EscolheMaster([](QWidget* o, const auto& le) { return ChamaPre(o, Tr(u"Terminal"_s), u"terminal"_s, le); },
                  "Mat_OriTermCod", "Mat_OriTermNome", "Te_Codigo", "Te_Nome");
}

void TF_Truck::SB_TranspOrigemClick()
{
    EscolheMaster([](QWidget* o, const auto& le) { return ChamaFornPre(o, Tr(u"Transportadora"_s), le); },
                  "Mat_OriTranspCod", "Mat_OriTranspNome", "Fo_Codigo", "Fo_Fantasia");
}

void TF_Truck::SB_AgenteClick()
{
    EscolheMaster([](QWidget* o, const auto& le) { return ChamaPre(o, Tr(u"Agente"_s), u"agente"_s, le); },
                  "Mat_AgenteCod", "Mat_AgenteNome", "Ag_Codigo", "Ag_Fanta");
}

void TF_Truck::SB_NCMCadastroClick()
{
    // The goods screen refuses a house being edited or not saved; its
    // lines change the house's agenda view and CIF total.
    if (AbreMercadoriasHouse(*this))
        AbreAgendaHouse();
}

// Gate for the screens that work on a saved house: it must be in browse state and have a key. A
// house being inserted fails on both counts, as CodigoHouse gives 0 for it.
bool TF_Truck::HouseNavegandoComChave()
{
    return registro::confereRegistroNavegando(MD, houses().state() == db::DsState::Browse, CodigoHouse());
}

void TF_Truck::SB_TaxasClick()
{
    if (!HouseNavegandoComChave())
        return;
    if (houses().fieldByName(u"Sv_ClienteFanta"_s).asString().isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Cliente"_s));
        return;
    }
    // The house's charge row, made empty the first time.
    registro::abreSatelite(this, session().serv().qyAdicional, u"S_Adicional"_s, u"Adc_Codigo"_s, u"Adc_CodServ"_s,
                           CodigoHouse(), u"TF_Adicional"_s,
                           {{u"SB_PegarCustos.visible"_s, u"False"_s},
                            {u"Caption"_s, windowTitle() + u" - "_s + Tr(u"Taxas"_s) + u" "_s + Tr(u"Adicionais"_s)},
                            {u"EditExpImp"_s, master().fieldByName(u"Mat_TipoExpImp"_s).asString()}});
}

void TF_Truck::SB_CTRCClick()
{
    if (!HouseNavegandoComChave())
        return;
    // The waybill needs the house's charge row and at least one goods line. Each refusal names the
    // button that leads to what is lacking, charges first, and with both missing the user hears
    // only about the charges.
    const int house = CodigoHouse();
    if (!db::exists(session().connection(), u"SELECT Adc_Codigo from S_Adicional where Adc_CodServ = :pp1"_s,
                    {{u"pp1"_s, house}})) {
        Informa(Tr(u"Necessário"_s) + u" "_s + SB_Taxas->text());
        return;
    }
    if (!db::exists(session().connection(), u"SELECT Itt_Codigo from S_TruckItens where Itt_CodHouse = :pp1"_s,
                    {{u"pp1"_s, house}})) {
        Informa(Tr(u"Necessário"_s) + u" "_s + SB_NCMCadastro->text());
        return;
    }
    TF_TruckConheNac f(this);
    ui::showModal(f);
}

void TF_Truck::SB_DestinosClick()
{
    // The destinations screen refuses a master being edited or not saved.
    if (AbreDestinosMaster(*this))
        AbreDestinosVeiculos();
}

void TF_Truck::SB_CadVeiClick()
{
    // The vehicles screen refuses a master being edited or not saved.
    if (AbreVeiculosMaster(*this))
        AbreDestinosVeiculos();
}

void TF_Truck::SB_LimpaClick()
{
    AbreLimpaMaster(*this);
}

void TF_Truck::SB_PegaVeiculoClick()
{
    if (HouseEditavel())
        PegaVeiculoHouse(*this, MD, SB_PegaVeiculo->text());
}

void TF_Truck::SB_DelVeiHouClick()
{
    if (HouseEditavel())
        ApagaVeiculosHouse(MD);
}

void TF_Truck::SB_ViagemClick()
{
    if (!MasterEditando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    EscolheViagem(this, master(), u"Mat_TipoExpImp"_s, L_Viagem);
}

void TF_Truck::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_Truck::SB_CalculadoraClick()
{
    AbreCalculadora();
}

void TF_Truck::BB_FecharClick()
{
    close();
}

bool TF_Truck::HouseEditando() const
{
    const db::DsState s = houses().state();
    return s == db::DsState::Edit || s == db::DsState::Insert;
}

// Gate for the buttons that write into the house. Outside an edit it tells the user and returns
// false, so the callers just return and need no message of their own.
bool TF_Truck::HouseEditavel()
{
    if (HouseEditando())
        return true;
    Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
    return false;
}

void TF_Truck::IncluiHouse()
{
    db::Query& h = houses();
    h.insert();
    // The master's key is a stored one here: the house page cannot be entered while the master is
    // being inserted or edited.
    h.fieldByName(u"Sv_CodMaster"_s).setAsInteger(CodigoMaster());
    // The user's city names the branch; its code comes only from the
    // branch chooser.
    PreencheNovoServico(h);
    h.fieldByName(u"Sv_Tipo"_s).setAsString(u"Truck"_s);
    h.fieldByName(u"Sv_TipoParam"_s).setAsString(u"truck"_s);
    MostraModo();
    MostraDestinoHouse();
    Botoes(true);
    AtualizaStatus();
}

void TF_Truck::EditaHouse()
{
    if (CodigoHouse() <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    db::Query& h = houses();
    h.edit();
    // The modal as the combo offers it; anything else must be chosen again.
    db::Field modal = h.fieldByName(u"Sv_IntegraModal"_s);
    // Older spellings are turned into the combo's entries: "Marítimo" and "Marine" become SEA,
    // "Aéreo" and "Air" become AIR. A text outside the three groups leaves normal empty, which
    // clears the field, and GravaHouse then refuses to save until a modal is chosen.
    const QString atual = modal.asString();
    QString normal;
    if (atual == u"Marítimo"_s || atual == u"Marine"_s || atual == u"SEA"_s)
        normal = u"SEA"_s;
    else if (atual == u"Aéreo"_s || atual == u"Air"_s || atual == u"AIR"_s)
        normal = u"AIR"_s;
    else if (atual == u"Truck"_s || atual == u"TRUCK"_s)
        normal = u"TRUCK"_s;
    // Written only on a difference, so starting an edit on a value already in the right form
    // changes no field.
    if (normal != atual)
        modal.setAsString(normal);
    MostraModo();
    Botoes(true);
    AtualizaStatus();
}

// True means stop, the opposite of ConfereDuplicidadeMaster: the number is on another house and
// the user chose not to go on. The number is compared as it stands, without the UPPER used for
// masters.
bool TF_Truck::ConfereDuplicidadeHouse()
{
    return !NumeroSegue(houses().fieldByName(u"Sv_NrConhecimento"_s).asString(),
                        {u"SELECT Sv_Codigo, Sv_Referencia, Sv_NrConhecimento"_s, u"from S_Servico"_s,
                         u"where Sv_NrConhecimento = :ppConhe"_s, u"and   Sv_Codigo <> :ppCod"_s},
                        CodigoHouse(), u"House: "_s);
}

void TF_Truck::GravaHouse()
{
    if (!HouseEditando())
        return;
    db::Query& h = houses();
    if (h.fieldByName(u"Sv_FilialNome"_s).asString().isEmpty())
        Recusa(SB_Filial->text());
    // Tests what the combo shows and not the field, in step with EditaHouse, which clears a modal
    // the combo does not offer so that it has to be chosen again.
    if (DBCB_IntegraModal->currentText().isEmpty())
        Recusa(Label3->text() + u" ("_s + GB_Integracao->title() + u")"_s);
    if (h.fieldByName(u"Sv_ClienteFanta"_s).asString().isEmpty())
        Recusa(GB_ClienteCarga->title());
    if (h.fieldByName(u"Sv_CodDestino"_s).asInteger() <= 0)
        Recusa(GB_DestinoHouse->title());
    if (ConfereDuplicidadeHouse())
        return;

    const bool edicao = h.state() == db::DsState::Edit;
    // The stamp, the reference, the history and the row are one unit, as for
    // the master.
    try {
        db::Transaction unit(session().connection());
        CarimbaRegistro(h, u"Sv"_s);
        h.fieldByName(u"Sv_Descricao"_s).setAsString(u"Trucking"_s);
        if (h.fieldByName(u"Sv_Referencia"_s).asString().isEmpty()) {
            TF_EndFuncoes numeros(this);
            numeros.PegaNumeroReferencia();
        }
        const TF_Constantes& c = session().constantes();
        const QDate data = h.fieldByName(u"Sv_Data"_s).asDate();
        if (!data.isValid() || data <= QDate(1900, 1, 1)) {
            h.fieldByName(u"Sv_Data"_s).setAsDate(c.HojeServidor);
            h.fieldByName(u"Sv_Hora"_s).setAsDateTime(c.AgoraServidor);
        }
        // An edited house gets its normal history entry and, if its link was cancelled during this
        // edit, a second one under another name with the lines CancelaIntegracao prepared. Writing
        // them here and not at the click ties them to the save: without the commit there is no
        // entry about a link that is still there.
        if (edicao) {
            const QString codigo = QString::number(CodigoHouse());
            history::GravaAlteracaoHouse(*this, codigo, u"U_Truck_House"_s);
            if (!integracaoCancelada_.isEmpty())
                history::GravaAlteracaoHouse(*this, codigo, u"U_Truck_HouAgenda"_s, integracaoCancelada_);
        }
        h.post();
        unit.commit();
    } catch (...) {
        MostraModo();
        throw;
    }
    // Cleared only after the commit. If the save fails, the lines are kept for the next try, and
    // CancelaHouse drops them if the edit is given up.
    integracaoCancelada_.clear();
    MostraHouse();
    ContaHouses();
}

void TF_Truck::CancelaHouse()
{
    // A link cancelled in the edit comes back with it, and leaves no line.
    integracaoCancelada_.clear();
    if (HouseEditando())
        houses().cancel();
    MostraHouse();
}

// Common end of save and cancel. The agenda reads the house's row through a query of its own, so
// it has to be reopened to show the stored values and not those from before.
void TF_Truck::MostraHouse()
{
    MostraModo();
    AbreAgendaHouse();
    MostraDestinoHouse();
    Botoes(false);
    AtualizaStatus();
}

// While a linked house is being edited, the modal combo must not change, since the link was made
// for that modal. Returning true keeps the event from the combo: on focus the user is told and the
// focus moves away, and a mouse press or key is swallowed. Without a link, or outside an edit,
// events take their normal way.
bool TF_Truck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBCB_IntegraModal && HouseEditando()
        && houses().fieldByName(u"Sv_IntegraCod"_s).asInteger() > 0) {
        if (event->type() == QEvent::FocusIn) {
            ui::runGuarded([this] { DBCB_IntegraModalEnter(); });
            return true;
        }
        // The click that brought the focus must not open the list either.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Repeats the test of eventFilter, so the method also does nothing when called without a link. The
// focus goes to the panel because leaving it on the combo would let the user work on the field
// after the message.
void TF_Truck::DBCB_IntegraModalEnter()
{
    if (!HouseEditando() || houses().fieldByName(u"Sv_IntegraCod"_s).asInteger() <= 0)
        return;
    Informa(Tr(u"Já Existe"_s) + u" "_s + Tr(u"Integração"_s));
    Panel1->setFocus();
}

// Code and name are written in the callback, while the chooser still stands on the chosen client.
// The follow-up step runs only if a client was really chosen, so leaving the chooser does not
// touch the responsible people.
void TF_Truck::SB_ClientePegaClick()
{
    if (!HouseEditavel())
        return;
    db::Query& h = houses();
    const bool escolheu = ChamaClientePre(this, Tr(u"Cliente"_s), [&h](db::Query& c) {
        h.fieldByName(u"Sv_ClienteCod"_s).setAsInteger(c.fieldByName(u"Cl_Codigo"_s).asInteger());
        h.fieldByName(u"Sv_ClienteFanta"_s).setAsString(c.fieldByName(u"Cl_Fanta"_s).asString());
    });
    if (escolheu)
        AplicaClienteHouse();
}

// The second argument is true only for a master whose trip type is "imp"; the other types count as
// not being an import. The master must therefore stand on the house's own master, as it does while
// the house page is open.
void TF_Truck::AplicaClienteHouse()
{
    AtualizaResponsaveis(houses(), master().fieldByName(u"Mat_TipoExpImp"_s).asString() == u"imp"_s, MD);
}

// Works like SB_VendedorClick: the house is written inside the callback alone, code and name
// together, so a chooser that does not call back leaves both fields as they were.
void TF_Truck::SB_CustomerClick()
{
    if (!HouseEditavel())
        return;
    db::Query& h = houses();
    ChamaPre(this, u"Customer"_s, u"senha"_s, [&h](db::Query& c) {
        h.fieldByName(u"Sv_CustCod"_s).setAsInteger(c.fieldByName(u"SEN_Codigo"_s).asInteger());
        h.fieldByName(u"Sv_CustNome"_s).setAsString(c.fieldByName(u"SEN_Nome"_s).asString());
    });
}

void TF_Truck::SB_VendedorClick()
{
    if (!HouseEditavel())
        return;
    db::Query& h = houses();
    ChamaPre(this, Tr(u"Vendedor"_s), u"vendedor"_s, [&h](db::Query& c) {
        h.fieldByName(u"Sv_VendCod"_s).setAsInteger(c.fieldByName(u"Ve_Codigo"_s).asInteger());
        h.fieldByName(u"Sv_VendNome"_s).setAsString(c.fieldByName(u"Ve_Fantasia"_s).asString());
    });
}

void TF_Truck::SB_DestinoHouseClick()
{
    if (!HouseEditavel())
        return;
    TF_TruckChamaDestPre f(this);
    ui::showModal(f);
    if (f.EditParam->text() != u"OK"_s)
        return;
    // The chosen destination is the row on which the chooser left the shared qyChama query. It has
    // to be read before another chooser uses that query. The house stores the code, and the names
    // shown are looked up by MostraDestinoHouse.
    houses().fieldByName(u"Sv_CodDestino"_s).setAsInteger(
        session().geral().qyChama.fieldByName(u"Det_Codigo"_s).asInteger());
    SB_ClientePega->setFocus();
    MostraDestinoHouse();
}

void TF_Truck::SB_FilialClick()
{
    if (!HouseEditavel())
        return;
    EscolheFilialProcesso(this, houses());
}

// Tests the right first, then the browse state, then the key, and stops at the first that fails.
// For a missing right it shows no message of its own and only moves the focus. It does not look
// for links; the two delete methods do that next.
bool TF_Truck::PodeExcluir(const QString& direito, db::Query& q, int codigo)
{
    if (!TemNivel(direito)) {
        Panel1->setFocus();
        return false;
    }
    if (q.state() != db::DsState::Browse) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return false;
    }
    if (codigo <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return false;
    }
    return true;
}

// Both questions need a Yes; the first other answer ends it and the second question is not asked.
bool TF_Truck::ConfirmaExclusao()
{
    for (const QString& pergunta : {u"DESEJA EXCLUIR ?"_s, u"DESEJA REALMENTE EXCLUIR ?"_s})
        if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
            return false;
    return true;
}

// Runs the steps of a delete in one transaction. If passos returns false, the method leaves
// without a commit and the caller explains why. An exception brings a message, closes the editor,
// whose display may no longer match the tables, and is passed on. True is returned only after the
// commit.
bool TF_Truck::ExcluiEmUnidade(const std::function<bool()>& passos)
{
    try {
        db::Transaction unit(session().connection());
        if (!passos())
            return false;
        unit.commit();
        return true;
    } catch (...) {
        Informa(Tr(u"Problema na atualização."_s) + u"\r\r"_s + Tr(u"Necessário"_s) + u" "_s + Tr(u"Refazer"_s)
                + u"."_s);
        close();
        throw;
    }
}

// Returns the translated name of the first kind of record found, or an empty text when the house
// is free. The order of the table decides what is told: a house with both an invoice and a receipt
// is reported as having an invoice. SB_DelHouseClick calls this twice, before the questions and
// again inside the transaction.
QString TF_Truck::ConfereVinculosHouse(int codigo)
{
    const std::pair<const char*, const char*> vinculos[] = {
        {"SELECT Adt_Codigo from S_Adianta where Adt_CodServico = :pp1", "Adiantamento"},
        {"SELECT Cob_Codigo from S_Cobranca where Cob_CodServico = :pp1", "Cobrança"},
        {"SELECT Inv_Codigo from S_Invoice where Inv_CodHouse = :pp1", "Invoice"},
        {"SELECT Rc_Codigo from S_Recibo where Rc_CodServico = :pp1", "Recibo"},
    };
    // The first row's key decides, as the rows come.
    for (const auto& [sql, palavra] : vinculos)
        if (session().connection().scalar(QString::fromUtf8(sql), {{u"pp1"_s, codigo}}).toInt() > 0)
            return Tr(QString::fromUtf8(palavra));
    return QString();
}

// Copies the house into S_ServicoDel before its row is deleted. It must run inside the transaction
// of the delete, so that the copy and the removal stand or fall together, and before the DELETE,
// because it reads the row from the table again.
void TF_Truck::GravaHouseExcluida(int codigo)
{
    PegaDataServidor();
    qyBusca.close();
    qyBusca.SQL = QStringList{u"SELECT * from S_Servico"_s, u"where Sv_Codigo = :pp1"_s};
    qyBusca.paramByName(u"pp1"_s).setAsInteger(codigo);
    qyBusca.open();
    // The destination as the editor shows it, before the row goes.
    const QString porto = L_PortoDestino->text();
    const QString terminal = L_TerminalDestino->text();
    db::Query& del = session().serv().qyDelServ;
    del.close();
    // The condition is there to open the query without bringing rows: it is needed only as the
    // target of one insert.
    del.SQL = QStringList{u"SELECT * from S_ServicoDel"_s, u"where Sv_Codigo < 0"_s};
    del.open();
    db::CloseOnExit fechaCopia(del), fechaHouse(qyBusca);
    del.insert();
    // The loop follows the declared layout of the copy table, so a column added there is copied
    // without a change here, as long as S_Servico has it under the same name. The Sv_Del_ columns
    // have no counterpart in the house and are filled one by one below.
    for (const db::ColumnDef& c : TDataModule::declared(u"S_ServicoDel"_s).columns) {
        if (c.name.startsWith(u"Sv_Del_"_s))
            continue;
        const db::Field de = qyBusca.fieldByName(c.name);
        const db::Field para = del.fieldByName(c.name);
        switch (c.type) {
        case db::FieldType::Integer:
            para.setAsInteger(de.asInteger());
            break;
        case db::FieldType::Float:
            para.setAsFloat(de.asFloat());
            break;
        case db::FieldType::Bool:
            para.setAsBoolean(de.asBoolean());
            break;
        case db::FieldType::Date:
        case db::FieldType::Time:
        case db::FieldType::DateTime:
            // An empty date stays empty in the copy.
            if (!de.isNull())
                para.setValue(de.value());
            break;
        default:
            para.setAsString(de.asString());
        }
    }
    const TF_Constantes& c = session().constantes();
    del.fieldByName(u"Sv_Del_Obs"_s).setAsString(QString());
    del.fieldByName(u"Sv_Del_Usu"_s).setAsString(c.ENome);
    del.fieldByName(u"Sv_Del_Data"_s).setAsDate(c.HojeServidor);
    del.fieldByName(u"Sv_Del_Hora"_s).setAsDateTime(c.AgoraServidor);
    del.fieldByName(u"Sv_Del_RefMaster"_s).setAsString(master().fieldByName(u"Mat_RefMaster"_s).asString());
    // The text has four lines: blank, destination, blank, terminal. The empty strings in the list
    // become the blank lines, and the names come from the labels as they stood before the delete.
    del.fieldByName(u"Sv_Del_Outros"_s)
        .setAsString(QStringList{QString(), Tr(u"Destino"_s) + u":  "_s + porto, QString(),
                                 Tr(u"Terminal"_s) + u":  "_s + terminal}
                         .join(u"\r\n"_s));
    del.post();
}

void TF_Truck::SB_DelHouseClick()
{
    const int codigo = CodigoHouse();
    if (!PodeExcluir(u"32"_s, houses(), codigo))
        return;
    const auto existe = [this](const QString& vinculo) { Informa(Tr(u"Existe"_s) + u" "_s + vinculo); };
    if (const QString vinculo = ConfereVinculosHouse(codigo); !vinculo.isEmpty()) {
        existe(vinculo);
        return;
    }
    if (!ConfirmaExclusao())
        return;
    // The links are asked again with the process row locked, as a notice's
    // storing locks it: one stored by another workstation while the
    // questions were open stops the delete before anything is written.
    QString vinculo;
    const bool excluida = ExcluiEmUnidade([this, codigo, &vinculo] {
        db::Connection& con = session().connection();
        const db::ParamList p{{u"pp1"_s, codigo}};
        // Sets the key to itself, so the row keeps its value but stays locked by this write until
        // the transaction ends. The links must be asked after it; asked before, a record stored in
        // between would go unnoticed.
        con.exec(u"UPDATE S_Servico set Sv_Codigo = Sv_Codigo\nwhere Sv_Codigo = :pp1"_s, p);
        vinculo = ConfereVinculosHouse(codigo);
        if (!vinculo.isEmpty())
            return false;
        // The copy comes first, while the row still exists. Then the waybill rows that point to
        // the house go, and the house itself last.
        GravaHouseExcluida(codigo);
        con.exec(u"DELETE from S_TruckConheHouNac where Tchn_CodHouse = :pp1"_s, p);
        con.exec(u"DELETE from S_TruckConheHouInt where Tchi_CodHouse = :pp1"_s, p);
        con.exec(u"DELETE from S_Servico where Sv_Codigo = :pp1"_s, p);
        return true;
    });
    // False can only mean that a link was found, because errors leave ExcluiEmUnidade as
    // exceptions. vinculo was filled through the reference capture and names the kind.
    if (!excluida) {
        existe(vinculo);
        return;
    }
    AbreHouses();
    MostraDestinoHouse();
    ContaHouses();
    // The change of tab runs through PaginaMudou, which reads the master's totals, destinations
    // and status again now that the house is gone.
    PageControl1->setCurrentWidget(TabMaster);
}

// True means that something still hangs on the master and the delete must stop, and the user has
// then been told. Houses come before invoices, destinations and vehicles, so a master with houses
// and vehicles is reported for its houses. The local variable houses hides the function of that
// name within this method.
bool TF_Truck::ConfereVinculosMaster()
{
    // Every counter is refreshed; the first kind found is the one told.
    const int houses = ContaHouses();
    const int invoices = ContaInvoices();
    AbreDestinosVeiculos();
    const QString existe = Tr(u"Existe"_s);
    QString aviso;
    if (houses > 0)
        aviso = existe + u" House"_s;
    else if (invoices > 0)
        aviso = existe + u" Invoice"_s;
    else if (qyDestino.recordCount() > 0)
        aviso = existe + u" "_s + SB_Destinos->text();
    else if (qyVeiculo.recordCount() > 0)
        aviso = existe + u" "_s + Tr(u"Veículos"_s);
    if (aviso.isEmpty())
        return false;
    Informa(aviso);
    return true;
}

void TF_Truck::SB_DelMasterClick()
{
    const int codigo = CodigoMaster();
    // The order matters because || stops at the first true: the right and the mode are tested
    // before the tables are counted, and the two questions are asked only when the delete is
    // possible.
    if (!PodeExcluir(u"33"_s, master(), codigo) || ConfereVinculosMaster() || !ConfirmaExclusao())
        return;
    // The steps return true, so the one way to miss the commit is an exception. That leaves this
    // method too, and the success message below is not shown.
    ExcluiEmUnidade([codigo] {
        db::Connection& con = session().connection();
        const db::ParamList p{{u"pp1"_s, codigo}};
        con.exec(u"DELETE from S_CustoMaster where Cum_CodMaster = :pp1"_s, p);
        con.exec(u"DELETE from S_TruckMaster where Mat_Codigo = :pp1"_s, p);
        return true;
    });
    Informa(Tr(u"Sucesso"_s));
    close();
}

void TF_Truck::SB_CustosClick()
{
    if (!HouseNavegandoComChave())
        return;
    // The same opening as for the charges, with the cost query, table, key and house column in
    // their place. The trip type goes along because the cost screen is shared and does not read it
    // from this form.
    registro::abreSatelite(this, session().serv().qyCusto, u"S_Custo"_s, u"Cus_Codigo"_s, u"Cus_CodServ"_s,
                           CodigoHouse(), u"TF_Reserva_Custo"_s,
                           {{u"Caption"_s, windowTitle() + u" - "_s + Tr(u"Custos"_s) + u" House"_s},
                            {u"EditExpImp"_s, master().fieldByName(u"Mat_TipoExpImp"_s).asString()}});
}

void TF_Truck::SB_ClienteCadClick()
{
    // The record opens even for a house without client, on no row.
    AbreCliente(this, houses().fieldByName(u"Sv_ClienteCod"_s).asInteger(), windowTitle(),
                textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), true);
}

void TF_Truck::SB_AgendaClick()
{
    if (!HouseNavegandoComChave())
        return;
    // Reopened before the screen so that it starts from the stored row, and again afterwards so
    // that the memo, the dates and the CIF total here show what it changed.
    AbreAgendaHouse();
    const QString titulo = u"Truck - "_s + Tr(u"Agenda"_s);
    openScreen(u"TF_ReservaAgenda"_s, {{u"Caption"_s, titulo}, {u"Label1"_s, titulo}}, this);
    AbreAgendaHouse();
}

void TF_Truck::SB_DetalheClick()
{
    AbreDetalheHouse(*this, MD);
}

void TF_Truck::SB_ResultClick()
{
    // On the master page only an insert or edit of the master stands in the way; on the house page
    // the house must be in browse state. The key tested is the master's on both pages, since the
    // sheet belongs to the master.
    const bool navegando = NaPaginaMaster() ? !MasterEditando() : houses().state() == db::DsState::Browse;
    if (CodigoMaster() <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    if (!registro::confereRegistroNavegando(MD, navegando, CodigoMaster()))
        return;
    // Despite its name this is another query than the one behind master(): it belongs to the
    // finance module. It is loaded with the current master's row for the cost sheet and closed
    // when the method is left, by whatever way.
    db::Query& q = session().fin().qyMaster;
    q.close();
    q.SQL = QStringList{u"SELECT"_s,
                        u"Mat_Codigo,    Mat_SaidaRealDt, Mat_OriTranspNome,"_s,
                        u"Mat_NrMaster,  Mat_AgenteNome,  Mat_OriPortoNome,"_s,
                        u"Mat_RefMaster, Mat_OriTermNome"_s,
                        u"from S_TruckMaster"_s,
                        u"where Mat_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(CodigoMaster());
    q.open();
    const db::CloseOnExit fecha(q);
    openScreen(u"TF_CostSheet"_s, {}, this);
}

void TF_Truck::SB_InvoiceClick()
{
    if (!registro::confereRegistroNavegando(MD, !MasterEditando(), CodigoMaster()))
        return;
    db::Query& m = master();
    // A date that is not set goes out as an empty text, so the screen shows a blank.
    const auto data = [&m](const char* coluna) {
        const QDate d = m.fieldByName(QLatin1String(coluna)).asDate();
        return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
    };
    // The first text of each pair names the control or property of the opened screen that receives
    // the second. The compiler does not check these names, so a rename there has to be repeated
    // here.
    openScreen(u"TF_InvoiceProcura"_s,
               {{u"Caption"_s, windowTitle() + u" - Invoices"_s},
                {u"EdCodMas"_s, QString::number(CodigoMaster())},
                {u"EditParam"_s, m.fieldByName(u"Mat_TipoParam"_s).asString()},
                {u"L_RefMaster"_s, m.fieldByName(u"Mat_RefMaster"_s).asString()},
                {u"L_NrDoc"_s, m.fieldByName(u"Mat_NrMaster"_s).asString()},
                {u"L_Origem"_s, m.fieldByName(u"Mat_OriPortoNome"_s).asString()},
                {u"L_Terminal"_s, m.fieldByName(u"Mat_OriTermNome"_s).asString()},
                {u"L_Agente"_s, m.fieldByName(u"Mat_AgenteNome"_s).asString()},
                {u"L_FFinan"_s, QString()},
                {u"L_Saida"_s, data("Mat_SaidaRealDt")},
                {u"L_Carrega"_s, data("Mat_CarregDt")}},
               this);
    // The invoices screen may have added or removed some, so the number on the button is read
    // again.
    ContaInvoices();
}

void TF_Truck::SB_TranspCadastroClick()
{
    AbreFornecedor(this, master().fieldByName(u"Mat_OriTranspCod"_s).asInteger(),
                   textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
}

void TF_Truck::SB_CadPorClick()
{
    // Opens the shared port query without a filter for the registration screen, which finds it
    // ready, and closes it when openScreen returns. SB_CadTermClick does the same for the
    // terminals.
    db::Query& q = session().cad1().qyPorto;
    q.close();
    q.SQL = QStringList{u"SELECT * from Portos"_s};
    q.open();
    const db::CloseOnExit fecha(q);
    openScreen(u"TF_Portos"_s, {}, this);
}

void TF_Truck::SB_CadTermClick()
{
    db::Query& q = session().cad1().qyTerminal;
    q.close();
    q.SQL = QStringList{u"SELECT * from Terminal"_s};
    q.open();
    const db::CloseOnExit fecha(q);
    openScreen(u"TF_Terminal"_s, {}, this);
}

void TF_Truck::SB_EmailClick()
{
    Panel1->setFocus();
    const QString assunto = u"Ref. Master "_s + master().fieldByName(u"Mat_RefMaster"_s).asString();
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    // The list is joined with line feeds, so each empty string becomes a blank line. The four in
    // the middle leave a gap between the request to confirm and the closing words.
    const QStringList corpo{QString(),
                            text::placeAndDate(c.ECidade, text::longDate(c.HojeServidor, PegaIdioma())),
                            QString(),
                            u"****  "_s + Tr(u"FAVOR CONFIRMAR O RECEBIMENTO"_s) + u" ****"_s,
                            QString(),
                            QString(),
                            QString(),
                            QString(),
                            Tr(u"Atenciosamente,"_s),
                            QString(),
                            c.EAssinatura,
                            c.EDepartamento,
                            c.EEmail,
                            LinhaTelefones()};
    // No recipient kind: the composer offers the users' addresses.
    openScreen(u"TF_Email"_s,
               {{u"Caption"_s, windowTitle()},
                {u"L_ParaFanta"_s, assunto},
                {u"Ed_Assunto"_s, assunto},
                {u"M_Corpo"_s, corpo.join(u'\n')},
                {u"EditParam"_s, u"interno"_s}},
               this);
}

// EdPar is used both ways: it goes in as "truck" and is read back when the screen ends.
// SB_RefClick acts only on the answer "OK"; another text counts as no link made.
QString TF_Truck::IntegraSea()
{
    return openScreenReading(u"TF_Ref_HouPre"_s, {{u"EdPar"_s, u"truck"_s}, {u"Ed_Pai"_s, u"truck"_s}}, this,
                             u"EdPar"_s);
}

QString TF_Truck::IntegraAir()
{
    return openScreenReading(u"TF_Ref_AirPre"_s, {{u"Ed_Pai"_s, u"truck"_s}, {u"Ed_ExIm"_s, u"IMP"_s}}, this,
                             u"EdPar"_s);
}

void TF_Truck::SB_RefClick()
{
    Panel1->setFocus();
    if (!HouseEditavel())
        return;
    // A link is offered only when the master's trip type is "imp". The type is the master's, so
    // the answer is the same for the houses under it.
    if (master().fieldByName(u"Mat_TipoExpImp"_s).asString() != u"imp"_s) {
        Informa(Label6->text() + u" "_s + Tr(u"Somente"_s) + u" "_s + Tr(u"Importação"_s));
        return;
    }
    db::Query& h = houses();
    if (!h.fieldByName(u"Sv_IntegraRef"_s).asString().isEmpty())
        Informa(Tr(u"Já Existe"_s) + u" "_s + Tr(u"Integração"_s));
    // The modal decides which screen opens. TRUCK and an empty modal bring only a message, and
    // resposta then stays empty, so the house remains in edit with its buttons unchanged.
    const QString modal = h.fieldByName(u"Sv_IntegraModal"_s).asString();
    QString resposta;
    if (modal == u"SEA"_s)
        resposta = IntegraSea();
    else if (modal == u"AIR"_s)
        resposta = IntegraAir();
    else if (modal == u"TRUCK"_s)
        Informa(Tr(u"Somente"_s) + u" SEA "_s + Tr(u"ou"_s) + u" AIR"_s);
    else if (modal.isEmpty())
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Modal"_s));
    // The link screen has copied the sibling house and saved the row.
    if (resposta == u"OK"_s)
        Botoes(false);
}

void TF_Truck::SB_DelRefClick()
{
    if (!HouseEditavel())
        return;
    const QString ref = houses().fieldByName(u"Sv_IntegraRef"_s).asString();
    if (MD.execute(u"DESEJA REALMENTE EXCLUIR ?\r\rRef:  "_s + ref, ui::mkConfirmation, PegaIdioma(),
                   ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    CancelaIntegracao();
}

// The history lines are made before the fields are cleared, because they need the old reference.
// Nothing is stored yet: GravaHouse writes the lines with the row, and CancelaHouse drops them.
// With Sv_IntegraCod cleared, eventFilter also lets the user change the modal again.
void TF_Truck::CancelaIntegracao()
{
    db::Query& h = houses();
    integracaoCancelada_ = irma::LinhasCancelamento(h.fieldByName(u"Sv_IntegraRef"_s).asString(),
                                                    L_Area->text() + u"/"_s + DBCB_IntegraModal->currentText());
    h.fieldByName(u"Sv_IntegraCod"_s).clear();
    h.fieldByName(u"Sv_IntegraRef"_s).clear();
}

void TF_Truck::SB_DelTransfClick()
{
    db::Query& h = houses();
    if (h.state() != db::DsState::Browse) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    if (!TemNivel(u"39"_s)) {
        Panel1->setFocus();
        return;
    }
    const QString naoTem = Tr(u"Não tem"_s) + u" "_s + Tr(u"Cotação"_s);
    // Either trace of a quotation, its code or its reference, is enough to go on. A house with a
    // reference but code 0 passes here, and the lookup in CancelaTransfCotacao then decides.
    if (h.fieldByName(u"Sv_Transf_CodCota"_s).asInteger() == 0 && h.fieldByName(u"Sv_Transf_RefCota"_s).asString().isEmpty()) {
        Informa(naoTem);
        return;
    }
    if (MD.execute(u"Opção válida, Confirma ?"_s, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
        return;
    if (!CancelaTransfCotacao())
        Informa(naoTem);
}

// Undoes the transfer on both sides, in the quotation and in the house. False means that the
// quotation no longer exists, and then nothing is written, not even in the house. Errors are
// passed on after both rows have left their edit state.
bool TF_Truck::CancelaTransfCotacao()
{
    db::Query& h = houses();
    const int cotacao = h.fieldByName(u"Sv_Transf_CodCota"_s).asInteger();
    db::Query& q = session().truck().qyCotaTru;
    q.close();
    q.SQL = QStringList{u"SELECT * from S_CotaTruck"_s, u"where Cot_Codigo = :ppCod"_s};
    q.paramByName(u"ppCod"_s).setAsInteger(cotacao);
    q.open();
    // Closes the shared quotation query on each way out, including the early return and the
    // rethrow below.
    const db::CloseOnExit fecha(q);
    // A quotation that is gone is never made again.
    if (q.isEmpty())
        return false;
    const QString traco(18, u'-');
    // The history line, the quotation and the house: all or nothing.
    try {
        db::Transaction unit(session().connection());
        // The entry is filed under the quotation's key, not under that of the current master, so
        // it appears in the quotation's own history.
        history::GravaAlteracaoMaster(*this, QString::number(cotacao), u"U_CotaTruck_Obs"_s,
                                      {traco, Tr(u"Transferência"_s) + u" "_s + Tr(u"Cancelada"_s), traco});
        q.edit();
        for (const char* c : {"Cot_Transf_Usuario", "Cot_Transf_Data", "Cot_Transf_Hora", "Cot_Transf_RefMas",
                              "Cot_Transf_CodHou", "Cot_Transf_RefHou"})
            q.fieldByName(QLatin1String(c)).clear();
        // A new stamp, so a quotation editor's older copy cannot post the
        // transfer back.
        CarimbaRegistro(q, u"Cot"_s);
        q.post();
        // The house goes into edit and is posted without the buttons or the checks of GravaHouse.
        // The caller has made sure that it was in browse state, so no typed changes of the user
        // are posted along.
        h.edit();
        h.fieldByName(u"Sv_Transf_CodCota"_s).clear();
        h.fieldByName(u"Sv_Transf_RefCota"_s).clear();
        h.post();
        unit.commit();
    } catch (...) {
        // The transaction object was declared inside the try block, so it is already gone when
        // this handler runs. What is left is to take the rows out of edit; otherwise the cleared
        // fields would stay on show and could be posted later.
        for (db::Query* r : {&q, &h})
            if (r->state() != db::DsState::Browse)
                r->cancel();
        throw;
    }
    return true;
}

void TF_Truck::SB_AvisosClick()
{
    if (!HouseNavegandoComChave())
        return;
    // The house row holds the destination as a code, so the port's name is taken from the label
    // that MostraDestinoHouse fills.
    db::Query& h = houses();
    openScreen(u"TF_Book_Avisos"_s,
               {{u"Ed_Cliente"_s, h.fieldByName(u"Sv_ClienteFanta"_s).asString()},
                {u"Ed_Refere"_s, h.fieldByName(u"Sv_ClienteRef"_s).asString()},
                {u"Ed_Origem"_s, master().fieldByName(u"Mat_OriPortoNome"_s).asString()},
                {u"Ed_Destino"_s, L_PortoDestino->text()},
                {u"L_Refer"_s, h.fieldByName(u"Sv_Referencia"_s).asString()},
                {u"TS_Expo"_s, L_Viagem->text()}},
               this);
    ContaAvisos();
}

void TF_Truck::SB_IncotermsClick()
{
    openScreen(u"TF_Incoterms"_s, {}, this);
}

void TF_Truck::SB_ChangeHouClick()
{
    // Also works without a house: the key is then 0 and a closed query gives an empty reference.
    // The name "U_Truck_House" must match the one GravaHouse writes; the lines of cancelled links
    // are filed under a different one.
    db::Query& h = houses();
    history::MostraAlteracoesHouse(*this, QString::number(CodigoHouse()), u"U_Truck_House"_s,
                                   h.active() ? h.fieldByName(u"Sv_Referencia"_s).asString() : QString());
}

void TF_Truck::SB_AnexoClick()
{
    Panel1->setFocus();
    // Documents are attached by the master's key, so a master still being inserted, or one with
    // unsaved changes, is turned away first.
    if (!registro::confereRegistroNavegando(MD, !MasterEditando(), CodigoMaster()))
        return;
    attachments::AbreVincularDocs(*this, u"U_Truck_Truck"_s, QString::number(CodigoMaster()),
                                  u"Trucking - Master - "_s + master().fieldByName(u"Mat_RefMaster"_s).asString());
}

void TF_Truck::SB_ChangeClick()
{
    history::MostraAlteracoesMaster(*this, QString::number(CodigoMaster()), u"U_Truck_Geral"_s,
                                    master().fieldByName(u"Mat_RefMaster"_s).asString());
}

void TF_Truck::SB_MenuSubClick()
{
    openScreen(u"TF_MenuGeralSub"_s, {}, this);
}

void TF_Truck::SB_PrintClick()
{
    Panel1->setFocus();
    ImprimeMaster(*this);
}

void TF_Truck::SB_PdfClick()
{
    Panel1->setFocus();
    SalvaPdfMaster(*this);
}
