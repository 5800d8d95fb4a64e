/*
 * Runs the quotation editor over the session's shared qyCotaTru, which AbreCotacao positions on
 * one row, or on none for a new quotation, before the screen opens and closes afterwards. The
 * constructor binds the controls to the row's columns and routes the clicks. The query's state is
 * the edit flag: the pickers write into the row only while it is pending, and the detail, output
 * and attachment screens want it browsed and stored. Saving checks the required names, then
 * numbers, stamps, records and posts in one transaction. Title, trip label and mode panel are not
 * bound, so each transition refreshes them by hand.
 */
#include "quotations/U_CotaTruck.h"

#include "attachments/Attachments.h"
#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "company/U_EndTextos.h"
#include "history/History.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_Fornecedor.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckViagem.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

// A function instead of a namespace-level constant, so that the session is asked for when a
// control is built and not during static initialisation.
db::DataSource* fonte()
{
    return &session().truck().DS_CotaTru;
}

// With somenteLeitura the box only shows its column; it is meant for values that a picker, the
// stamp or the save writes.
ui::DBEdit* campo(QWidget* parent, const QString& nome, const QString& coluna, const QString& formato = {},
                  bool somenteLeitura = false)
{
    return ui::boundEdit(parent, nome, fonte(), coluna, formato, somenteLeitura);
}

// The names of registrations go through here because each has a code column beside it. Typing over
// such a name would leave the code pointing at a different registration, so both change together
// in Preenche.
ui::DBEdit* leitura(QWidget* parent, const QString& nome, const QString& coluna, const QString& formato = {})
{
    return campo(parent, nome, coluna, formato, true);
}

// A group of fields, one per line, each with its caption when it has one.
QGroupBox* grupo(QWidget* parent, const char* nome, const QString& titulo,
                 std::initializer_list<std::pair<const char*, QWidget*>> campos)
{
    auto* g = named(new QGroupBox(titulo, parent), nome);
    auto* grade = new QGridLayout(g);
    int linha = 0;
    for (const auto& [rotulo, w] : campos) {
        // The fields were created on the tab page and move into the group here. For the lines made
        // by comBotoes, which have no parent yet, this is also where they get an owner.
        w->setParent(g);
        if (rotulo) {
            grade->addWidget(new QLabel(QString::fromUtf8(rotulo), g), linha, 0);
            grade->addWidget(w, linha, 1);
        } else {
            // Without a caption the widget takes both grid columns, so it starts at the left edge
            // and leaves no gap where a caption would be.
            grade->addWidget(w, linha, 0, 1, 2);
        }
        ++linha;
    }
    grade->setColumnStretch(1, 1);
    return g;
}

// A field with the buttons that fill it, on one line.
QWidget* comBotoes(QWidget* campo, std::initializer_list<QWidget*> botoes)
{
    // The line is created without a parent: whoever calls this has to hand it to grupo or another
    // owner, or it is never deleted.
    auto* linha = new QWidget;
    auto* h = new QHBoxLayout(linha);
    // Without margins of its own the line aligns with the bare fields above and below it in the
    // same group.
    h->setContentsMargins(0, 0, 0, 0);
    campo->setParent(linha);
    h->addWidget(campo, 1);
    for (QWidget* b : botoes) {
        b->setParent(linha);
        h->addWidget(b);
    }
    return linha;
}

QString palavras(std::initializer_list<const char*> termos)
{
    return PalavrasCotacao(termos);
}

} // namespace

// Each term is translated on its own and the results are joined by single spaces, so the word
// order stays that of the call in every language. Two terms give two translations with one space
// between them, and an empty list gives an empty string.
QString PalavrasCotacao(std::initializer_list<const char*> termos)
{
    QStringList out;
    for (const char* t : termos)
        out << Tr(QString::fromUtf8(t));
    return out.join(u' ');
}

// Controls are created and bound first and connected at the end from one table. The bindings go to
// the session's data source, so the truck data module has to exist, although no row needs to be
// open for them.
TF_CotaTruck::TF_CotaTruck(QWidget* owner) : ui::Form(owner, "F_CotaTruck", u"Cotação"_s)
{
    // The editor closes only through "Fechar": Escape in a box drops nothing.
    closeOnlyThroughButtons();
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Strong focus lets the panel take the focus by click or Tab too. Many handlers begin by
    // moving the focus to it, which takes it out of the box being typed in before the row is read
    // or changed.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"X"_s, u"Fechar"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Incluir = ui::textButton(Panel1, "SB_Incluir", u"Incluir"_s, u"Inserir Novo Registro"_s);
    SB_Editar = ui::textButton(Panel1, "SB_Editar", u"Editar"_s, u"Editar Registro Atual"_s);
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, u"Confirmar Alteração"_s);
    SB_Cancel = ui::textButton(Panel1, "SB_Cancel", u"Cancelar"_s, u"Cancelar Alteração"_s);
    // Saving and cancelling start disabled, which fits the browsed row the editor opens on; from
    // then on Botoes switches them.
    SB_Gravar->setEnabled(false);
    SB_Cancel->setEnabled(false);
    SB_Print = ui::textButton(Panel1, "SB_Print", u"Impressão"_s, u"Impressão"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Change = ui::textButton(Panel1, "SB_Change", u"Alteração"_s, u"Lista Alteração"_s);
    SB_PDF = ui::textButton(Panel1, "SB_PDF", u"PDF"_s, u"PDF"_s);
    SB_EMail = ui::textButton(Panel1, "SB_EMail", u"E-mail"_s, u"E-mail"_s);
    SB_Anexo = ui::textButton(Panel1, "SB_Anexo", u"Anexo"_s, u"Shipping Istructions"_s);
    auto* topo = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Incluir, SB_Editar, SB_Gravar, SB_Cancel, SB_Print, SB_PDF,
                                                      SB_EMail, SB_Change, SB_Anexo, SB_Calendario, SB_Calculadora})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(SB_Fechar);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    Tab_Inicial = named(new QWidget, "Tab_Inicial");
    TabSheet1 = named(new QWidget, "TabSheet1");
    PageControl1->addTab(Tab_Inicial, u"Inicial"_s);
    PageControl1->addTab(TabSheet1, u"Observação"_s);

    // Tab "Inicial". The registrations are chosen through their own buttons
    // (parties, trip type); here they show as the row holds them.
    const QString data = u"dd/MM/yyyy"_s, hora = u"HH:mm:ss"_s;
    DBE_IncluData = leitura(Tab_Inicial, u"DBE_IncluData"_s, u"Cot_IncluData"_s, data);
    DBE_IncluHora = leitura(Tab_Inicial, u"DBE_IncluHora"_s, u"Cot_IncluHora"_s, hora);
    GB_Inclusao = grupo(Tab_Inicial, "GB_Inclusao", u"Inclusão"_s, {{nullptr, DBE_IncluData}, {nullptr, DBE_IncluHora}});
    DBE_OriNome = leitura(Tab_Inicial, u"DBE_OriNome"_s, u"Cot_OriNome"_s);
    DBE_TermOriNome = leitura(Tab_Inicial, u"DBE_TermOriNome"_s, u"Cot_TermOriNome"_s);
    SB_PortoOri = ui::textButton(Tab_Inicial, "SB_PortoOri", u"..."_s, u"Local"_s);
    SB_TerminalOri = ui::textButton(Tab_Inicial, "SB_TerminalOri", u"..."_s, u"Terminal"_s);
    GB_Origem = grupo(Tab_Inicial, "GB_Origem", u"Origem"_s,
                      {{"Local", comBotoes(DBE_OriNome, {SB_PortoOri})},
                       {"Terminal", comBotoes(DBE_TermOriNome, {SB_TerminalOri})}});
    DBE_DesNome = leitura(Tab_Inicial, u"DBE_DesNome"_s, u"Cot_DesNome"_s);
    DBE_TermDesNome = leitura(Tab_Inicial, u"DBE_TermDesNome"_s, u"Cot_TermDesNome"_s);
    SB_PortoDes = ui::textButton(Tab_Inicial, "SB_PortoDes", u"..."_s, u"Local"_s);
    SB_TerminalDes = ui::textButton(Tab_Inicial, "SB_TerminalDes", u"..."_s, u"Terminal"_s);
    GB_Destino = grupo(Tab_Inicial, "GB_Destino", u"Destino"_s,
                       {{"Local", comBotoes(DBE_DesNome, {SB_PortoDes})},
                        {"Terminal", comBotoes(DBE_TermDesNome, {SB_TerminalDes})}});
    DBEdit22 = leitura(Tab_Inicial, u"DBEdit22"_s, u"Cot_Numero"_s);
    GB_Cotacao = grupo(Tab_Inicial, "GB_Cotacao", u"Cotação"_s, {{nullptr, DBEdit22}});
    // Captions and stored values are parallel lists, so their order has to match: choosing
    // "Cancelado" stores "Canc", the value that SB_EfetivacaoClick and SB_DelArqClick compare
    // with.
    DBRadioGroup3 = new ui::DBRadioGroup(u"DBRadioGroup3"_s, u"Status"_s, {u"Cotação"_s, u"Book"_s, u"Cancelado"_s},
                                         {u"Cota"_s, u"Book"_s, u"Canc"_s}, 3, Tab_Inicial);
    DBRadioGroup3->setDataSource(fonte());
    DBRadioGroup3->setDataField(u"Cot_Status"_s);
    DBE_ClienteNome = leitura(Tab_Inicial, u"DBE_ClienteNome"_s, u"Cot_ClienteNome"_s);
    DBE_ClienteRef = campo(Tab_Inicial, u"DBE_ClienteRef"_s, u"Cot_ClienteRef"_s);
    DBE_ClienteCont = campo(Tab_Inicial, u"DBE_ClienteCont"_s, u"Cot_ClienteCont"_s);
    SB_ClientePega = ui::textButton(Tab_Inicial, "SB_ClientePega", u"..."_s, u"Cliente"_s);
    SB_ClienteCad = ui::textButton(Tab_Inicial, "SB_ClienteCad", u"Cadastro"_s, u"Cadastro Cliente"_s);
    GB_Cliente = grupo(Tab_Inicial, "GB_Cliente", u"Cliente"_s,
                       {{nullptr, comBotoes(DBE_ClienteNome, {SB_ClientePega, SB_ClienteCad})},
                        {"Ref.", DBE_ClienteRef},
                        {"Contato", DBE_ClienteCont}});
    DBE_VendNome = leitura(Tab_Inicial, u"DBE_VendNome"_s, u"Cot_VendNome"_s);
    DBE_CustNome = leitura(Tab_Inicial, u"DBE_CustNome"_s, u"Cot_CustNome"_s);
    SB_Vendedor = ui::textButton(Tab_Inicial, "SB_Vendedor", u"..."_s, u"Vendedor"_s);
    SB_Customer = ui::textButton(Tab_Inicial, "SB_Customer", u"..."_s, u"Customer"_s);
    GB_Responsavel = grupo(Tab_Inicial, "GB_Responsavel", u"Responsável"_s,
                           {{"Vendedor", comBotoes(DBE_VendNome, {SB_Vendedor})},
                            {"Customer", comBotoes(DBE_CustNome, {SB_Customer})}});
    DBE_TranspNome = leitura(Tab_Inicial, u"DBE_TranspNome"_s, u"Cot_TranspNome"_s);
    DBE_TranspRef = campo(Tab_Inicial, u"DBE_TranspRef"_s, u"Cot_TranspRef"_s);
    DBE_TranspCont = campo(Tab_Inicial, u"DBE_TranspCont"_s, u"Cot_TranspCont"_s);
    SB_TranspOrigem = ui::textButton(Tab_Inicial, "SB_TranspOrigem", u"..."_s, u"Transportadora"_s);
    SB_TranspCadastro = ui::textButton(Tab_Inicial, "SB_TranspCadastro", u"Cadastro"_s, u"Cadastro Fornecedor"_s);
    GB_Transp = grupo(Tab_Inicial, "GB_Transp", u"Transportadora"_s,
                      {{"Nome", comBotoes(DBE_TranspNome, {SB_TranspOrigem, SB_TranspCadastro})},
                       {"Ref. / Nr. Doc:", DBE_TranspRef},
                       {"Contato", DBE_TranspCont}});
    // The references and contacts are typed in upper case.
    for (ui::DBEdit* e : {DBE_ClienteRef, DBE_ClienteCont, DBE_TranspRef, DBE_TranspCont})
        ui::forceUpperCase(e);
    DBE_PedidoNome = campo(Tab_Inicial, u"DBE_PedidoNome"_s, u"Cot_PedidoNome"_s);
    DBE_PedidoObs1 = campo(Tab_Inicial, u"DBE_PedidoObs1"_s, u"Cot_PedidoObs1"_s);
    DBE_PedidoObs2 = campo(Tab_Inicial, u"DBE_PedidoObs2"_s, u"Cot_PedidoObs2"_s);
    GB_Pedido = grupo(Tab_Inicial, "GB_Pedido", u"Pedido"_s,
                      {{"Nome", DBE_PedidoNome}, {"Obs 1", DBE_PedidoObs1}, {"Obs 2", DBE_PedidoObs2}});
    DBE_Usuario = leitura(Tab_Inicial, u"DBE_Usuario"_s, u"Cot_Usuario"_s);
    DBE_UsuData = leitura(Tab_Inicial, u"DBE_UsuData"_s, u"Cot_UsuData"_s, data);
    DBE_UsuHora = leitura(Tab_Inicial, u"DBE_UsuHora"_s, u"Cot_UsuHora"_s, hora);
    GB_Alteracao = grupo(Tab_Inicial, "GB_Alteracao", u"Alteração:"_s,
                         {{nullptr, DBE_Usuario}, {nullptr, DBE_UsuData}, {nullptr, DBE_UsuHora}});
    // The follow-up date is typed in, while the person beside it comes from a picker; the "X"
    // button clears the person alone.
    DBE_FUPData1 = campo(Tab_Inicial, u"DBE_FUPData1"_s, u"Cot_FUPData1"_s, data);
    DBE_FUPNome1 = leitura(Tab_Inicial, u"DBE_FUPNome1"_s, u"Cot_FUPNome1"_s);
    SB_NomeFUP1 = ui::textButton(Tab_Inicial, "SB_NomeFUP1", u"..."_s, u"Nome"_s);
    SB_DelFup1 = ui::textButton(Tab_Inicial, "SB_DelFup1", u"X"_s, u"Limpar"_s);
    GB_FUP1 = grupo(Tab_Inicial, "GB_FUP1", u"Follow-up: 1"_s,
                    {{nullptr, DBE_FUPData1}, {nullptr, comBotoes(DBE_FUPNome1, {SB_NomeFUP1, SB_DelFup1})}});
    DBE_FUPData2 = campo(Tab_Inicial, u"DBE_FUPData2"_s, u"Cot_FUPData2"_s, data);
    DBE_FUPNome2 = leitura(Tab_Inicial, u"DBE_FUPNome2"_s, u"Cot_FUPNome2"_s);
    SB_NomeFUP2 = ui::textButton(Tab_Inicial, "SB_NomeFUP2", u"..."_s, u"Nome"_s);
    SB_DelFup2 = ui::textButton(Tab_Inicial, "SB_DelFup2", u"X"_s, u"Limpar"_s);
    GB_FUP2 = grupo(Tab_Inicial, "GB_FUP2", u"Follow-up: 2"_s,
                    {{nullptr, DBE_FUPData2}, {nullptr, comBotoes(DBE_FUPNome2, {SB_NomeFUP2, SB_DelFup2})}});
    // The trip type decides which of the client's people the quotation takes.
    GB_Viagem = named(new QGroupBox(u"Viagem"_s, Tab_Inicial), "GB_Viagem");
    // A plain label, not bound to Cot_TipoExpImp, so it has to be refreshed whenever the row or
    // the trip type changes. SB_ClientePegaClick relies on its text to tell whether a type was
    // chosen.
    L_Viagem = named(new QLabel(GB_Viagem), "L_Viagem");
    SB_Viagem = ui::textButton(GB_Viagem, "SB_Viagem", u"Tipo"_s, u"Viagem"_s);
    auto* viagem = new QHBoxLayout(GB_Viagem);
    viagem->addWidget(L_Viagem, 1);
    viagem->addWidget(SB_Viagem);
    DBE_Validade = campo(Tab_Inicial, u"DBE_Validade"_s, u"Cot_Validade"_s, data);
    GB_Validade = grupo(Tab_Inicial, "GB_Validade", u"Validade"_s, {{nullptr, DBE_Validade}});
    SB_Custo = ui::textButton(Tab_Inicial, "SB_Custo", u"Custos"_s, u"Custos"_s);
    SB_Taxa = ui::textButton(Tab_Inicial, "SB_Taxa", u"Taxas"_s, u"Taxas"_s);
    SB_Mercadoria = ui::textButton(Tab_Inicial, "SB_Mercadoria", u"Mercadoria"_s, u"Cadastrar NCM"_s);

    auto* inicial = new QGridLayout(Tab_Inicial);
    auto* esquerda = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{GB_Inclusao, GB_Cotacao, GB_Viagem, GB_Validade, GB_Alteracao})
        esquerda->addWidget(w);
    esquerda->addStretch();
    auto* meio = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{GB_Origem, GB_Destino, DBRadioGroup3, GB_Pedido})
        meio->addWidget(w);
    meio->addStretch();
    auto* direita = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{GB_Cliente, GB_Transp, GB_Responsavel, GB_FUP1, GB_FUP2})
        direita->addWidget(w);
    direita->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Custo);
    botoes->addWidget(SB_Taxa);
    botoes->addWidget(SB_Mercadoria);
    botoes->addStretch();
    inicial->addLayout(esquerda, 0, 0);
    inicial->addLayout(meio, 0, 1);
    inicial->addLayout(direita, 0, 2);
    inicial->addLayout(botoes, 1, 0, 1, 3);
    inicial->setColumnStretch(1, 1);
    inicial->setColumnStretch(2, 1);

    // Tab "Observação".
    SB_DelArq = ui::textButton(TabSheet1, "SB_DelArq", u"Cadastro"_s, u"Cadastro"_s);
    // This box and GB_Externa get no title here: MostraTitulosCotacao gives them one in the user's
    // language when the screen is shown.
    GB_Interno = named(new QGroupBox(TabSheet1), "GB_Interno");
    DBM_Interno = named(new ui::DBMemo(GB_Interno), "DBM_Interno");
    DBM_Interno->setDataSource(fonte());
    DBM_Interno->setDataField(u"Cot_Obs_INT"_s);
    (new QVBoxLayout(GB_Interno))->addWidget(DBM_Interno);
    GB_Externa = named(new QGroupBox(TabSheet1), "GB_Externa");
    DBM_Externo = named(new ui::DBMemo(GB_Externa), "DBM_Externo");
    DBM_Externo->setDataSource(fonte());
    DBM_Externo->setDataField(u"Cot_Obs_EXT"_s);
    (new QVBoxLayout(GB_Externa))->addWidget(DBM_Externo);
    for (ui::DBMemo* m : {DBM_Interno, DBM_Externo})
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SB_Efetivacao = ui::textButton(TabSheet1, "SB_Efetivacao", u"Efetivar"_s, u"Efetivar"_s);
    DBE_TransfData = leitura(TabSheet1, u"DBE_TransfData"_s, u"Cot_Transf_Data"_s, data);
    DBE_TransfRefMas = leitura(TabSheet1, u"DBE_TransfRefMas"_s, u"Cot_Transf_RefMas"_s);
    GB_Transf = grupo(TabSheet1, "GB_Transf", u"Transferência"_s,
                      {{nullptr, SB_Efetivacao}, {nullptr, DBE_TransfData}, {"Master", DBE_TransfRefMas}});
    DBRG_Tipo = new ui::DBRadioGroup(u"DBRG_Tipo"_s, u"Tipo"_s, {u"LCL"_s, u"FCL"_s, u"Granel"_s},
                                     {u"LCL"_s, u"FCL"_s, u"Granel"_s}, 3, TabSheet1);
    DBRG_Tipo->setDataSource(fonte());
    DBRG_Tipo->setDataField(u"Cot_Carga"_s);
    DBE_AdValorem = campo(TabSheet1, u"DBE_AdValorem"_s, u"Cot_AdValoremPorc"_s);
    GB_AdValorem = grupo(TabSheet1, "GB_AdValorem", u"Ad Valorem"_s, {{"%", DBE_AdValorem}});
    DBCB_Modal = named(new ui::DBComboBox(TabSheet1), "DBCB_Modal");
    DBCB_Modal->setEntries({u"SEA"_s, u"AIR"_s, u"TRUCK"_s});
    DBCB_Modal->setShowsOnlyEntries(true);
    DBCB_Modal->setDataSource(fonte());
    DBCB_Modal->setDataField(u"Cot_IntegraModal"_s);
    GB_Modal = grupo(TabSheet1, "GB_Modal", u"Modal"_s, {{nullptr, DBCB_Modal}});
    // The entries are not listed here as they are for DBCB_Modal; CarregaIncotermsCotacao fills
    // them at the end of the constructor.
    DBCB_Incoterms = named(new ui::DBComboBox(TabSheet1), "DBCB_Incoterms");
    DBCB_Incoterms->setShowsOnlyEntries(true);
    DBCB_Incoterms->setDataSource(fonte());
    DBCB_Incoterms->setDataField(u"Cot_Incoterm"_s);
    SB_Incoterms = ui::textButton(TabSheet1, "SB_Incoterms", u"?"_s, u"Incoterms"_s);
    GB_Incoterm = grupo(TabSheet1, "GB_Incoterm", u"Incoterm"_s, {{nullptr, comBotoes(DBCB_Incoterms, {SB_Incoterms})}});

    auto* obs = new QGridLayout(TabSheet1);
    obs->addWidget(SB_DelArq, 0, 0, Qt::AlignLeft);
    obs->addWidget(GB_Interno, 1, 0);
    obs->addWidget(GB_Externa, 2, 0);
    auto* lado = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{GB_Transf, DBRG_Tipo, GB_AdValorem, GB_Modal, GB_Incoterm})
        lado->addWidget(w);
    lado->addStretch();
    obs->addLayout(lado, 1, 1, 2, 1);
    obs->setColumnStretch(0, 1);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(PageControl1, 1);
    box->addWidget(StatusBar1);

    // One table pairs each button with its handler. The button pointers are copied when the array
    // is built, so it has to come after the creation of all of them. A new button needs a line
    // here, or its click does nothing.
    const std::pair<QToolButton*, void (TF_CotaTruck::*)()> cliques[] = {
        {SB_Fechar, &TF_CotaTruck::SB_FecharClick},
        {SB_Calculadora, &TF_CotaTruck::SB_CalculadoraClick},
        {SB_Incluir, &TF_CotaTruck::SB_IncluirClick},
        {SB_Editar, &TF_CotaTruck::SB_EditarClick},
        {SB_Gravar, &TF_CotaTruck::SB_GravarClick},
        {SB_Cancel, &TF_CotaTruck::SB_CancelClick},
        {SB_Print, &TF_CotaTruck::SB_PrintClick},
        {SB_Calendario, &TF_CotaTruck::SB_CalendarioClick},
        {SB_Change, &TF_CotaTruck::SB_ChangeClick},
        {SB_PDF, &TF_CotaTruck::SB_PDFClick},
        {SB_EMail, &TF_CotaTruck::SB_EMailClick},
        {SB_Anexo, &TF_CotaTruck::SB_AnexoClick},
        {SB_Custo, &TF_CotaTruck::SB_CustoClick},
        {SB_Taxa, &TF_CotaTruck::SB_TaxaClick},
        {SB_Mercadoria, &TF_CotaTruck::SB_MercadoriaClick},
        {SB_DelArq, &TF_CotaTruck::SB_DelArqClick},
        {SB_Efetivacao, &TF_CotaTruck::SB_EfetivacaoClick},
        {SB_PortoOri, &TF_CotaTruck::SB_PortoOriClick},
        {SB_PortoDes, &TF_CotaTruck::SB_PortoDesClick},
        {SB_TerminalOri, &TF_CotaTruck::SB_TerminalOriClick},
        {SB_TerminalDes, &TF_CotaTruck::SB_TerminalDesClick},
        {SB_ClientePega, &TF_CotaTruck::SB_ClientePegaClick},
        {SB_TranspOrigem, &TF_CotaTruck::SB_TranspOrigemClick},
        {SB_Vendedor, &TF_CotaTruck::SB_VendedorClick},
        {SB_Customer, &TF_CotaTruck::SB_CustomerClick},
        {SB_NomeFUP1, &TF_CotaTruck::SB_NomeFUP1Click},
        {SB_NomeFUP2, &TF_CotaTruck::SB_NomeFUP2Click},
        {SB_DelFup1, &TF_CotaTruck::SB_DelFup1Click},
        {SB_DelFup2, &TF_CotaTruck::SB_DelFup2Click},
        {SB_Viagem, &TF_CotaTruck::SB_ViagemClick},
        {SB_Incoterms, &TF_CotaTruck::SB_IncotermsClick},
        {SB_ClienteCad, &TF_CotaTruck::SB_ClienteCadClick},
        {SB_TranspCadastro, &TF_CotaTruck::SB_TranspCadastroClick},
    };
    // The handler pointer is copied into the lambda, because the table is a local array that is
    // gone once the constructor returns.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    // Needs DBCB_Incoterms, so it cannot run before the "Observação" tab is built.
    CarregaIncotermsCotacao();
    registerTexts();
}

db::Query& TF_CotaTruck::cotacao() const
{
    return session().truck().qyCotaTru;
}

// A missing value converts to 0, and the callers take anything below 1 to mean that there is no
// quotation to work on.
int TF_CotaTruck::CodigoCotacao() const
{
    return db::currentValue(cotacao(), u"Cot_Codigo"_s).toInt();
}

// True in the Browse state alone: Edit, Insert and a closed query all count as not browsing.
// Editando builds on this, which is how the pickers work on a new quotation as well as on one
// being edited.
bool TF_CotaTruck::Navegando() const
{
    return cotacao().state() == db::DsState::Browse;
}

void TF_CotaTruck::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Switches just the four buttons that change the row's mode. The others stay enabled, and those
// that depend on the mode test it in their own handlers.
void TF_CotaTruck::Botoes(bool editando)
{
    SB_Incluir->setEnabled(!editando);
    SB_Editar->setEnabled(!editando);
    SB_Gravar->setEnabled(editando);
    SB_Cancel->setEnabled(editando);
}

// Copies the data module's text as it stands, so the call belongs after the insert, edit, post or
// cancel whose mode it is to show.
void TF_CotaTruck::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoCotaTru);
}

// Fills by hand what is not bound to the row: titles, trip label and mode panel. The buttons need
// nothing here, as the constructor left them in the browsing state.
void TF_CotaTruck::FormShow()
{
    PageControl1->setCurrentWidget(Tab_Inicial);
    MostraTitulosCotacao();
    MostraViagemCotacao();
    MostraModo();
}

void TF_CotaTruck::MostraTitulosCotacao()
{
    // The two notes are the same in every language's own words, not
    // dictionary entries.
    static const char* const notas[3][2] = {
        {"Não será impresso na Cotação", "Para sair impresso na Cotação"},
        {"It will not be printed on the Quotation", "To exit printed in Quotation"},
        {"No será impreso en la Cotización", "Para salir impreso en la Cotización"},
    };
    const int idioma = PegaIdioma();
    // The language number counts from 1 and the table from 0: language 2 takes index 1, the
    // English pair, while a number outside 1..3 falls back to index 0, the Portuguese pair.
    const auto& nota = notas[idioma >= 1 && idioma <= 3 ? idioma - 1 : 0];
    GB_Interno->setTitle(Tr(u"Uso Interno"_s) + u" - "_s + QString::fromUtf8(nota[0]));
    GB_Externa->setTitle(Tr(u"Observação"_s) + u" - "_s + QString::fromUtf8(nota[1]));
    // The number is part of the title, so this has to run again whenever a save gives the row a
    // number or another row becomes the current one.
    setWindowTitle(Tr(u"Cotação"_s) + u" - "_s + db::currentText(cotacao(), u"Cot_Numero"_s));
}

// Starts a new quotation, either empty or as a copy of the current one. The copy is offered only
// when a stored quotation is shown and its validity has not run out.
void TF_CotaTruck::SB_IncluirClick()
{
    Panel1->setFocus();
    PageControl1->setCurrentWidget(Tab_Inicial);
    // Comes before everything that uses the server's date: the comparison with the validity below
    // and the inclusion date and time that NovaCotacao writes.
    PegaDataServidor();
    Botoes(true);
    db::Query& q = cotacao();
    // Read before NovaCotacao inserts, since from then on the current row is the new one and the
    // old validity is out of reach.
    const QDate validade = db::currentValue(q, u"Cot_Validade"_s).toDate();
    if (CodigoCotacao() <= 0) {
        NovaCotacao();
    } else if (validade.isValid() && validade > session().constantes().HojeServidor) {
        // The validity must lie after today: if today is the 10th, a quotation valid until the
        // 11th brings the question, while one valid until the 10th leads straight to an empty
        // quotation.
        const QString pergunta = palavras({"Deseja", "Copiar", "esta Cotação"}) + u" "_s + DBEdit22->text() + u"."_s
                                 + u"\r\r"_s + palavras({"Para", "Nova Cotação"}) + u" ?"_s;
        // Declining the copy does not call off the inclusion: an empty quotation is started
        // instead, and leaving that one takes SB_CancelClick.
        if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) == ui::mrOk)
            DuplicaCotacao();
        else
            NovaCotacao();
    } else {
        NovaCotacao();
    }
    // A new quotation has no trip type yet: its client waits for one.
    MostraViagemCotacao();
    MostraModo();
}

// Leaves a pending insert holding the defaults. Nothing is stored yet, and the number and the
// stamp are added by SB_GravarClick.
void TF_CotaTruck::NovaCotacao()
{
    db::Query& q = cotacao();
    const TF_Constantes& c = session().constantes();
    q.insert();
    q.fieldByName(u"Cot_Status"_s).setAsString(u"Cota"_s);
    // Relies on SB_IncluirClick having just fetched the server's date and time; a caller that
    // skipped this would write the values of an earlier fetch.
    q.fieldByName(u"Cot_IncluData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Cot_IncluHora"_s).setAsDateTime(c.AgoraServidor);
    // The percentage is just a starting value: DBE_AdValorem is bound to the same column and can
    // change it before the save.
    q.fieldByName(u"Cot_AdValoremPorc"_s).setAsFloat(c.EdLocPais == u"Bolivia"_s ? 0.0 : 0.15);
    const TF_EndTextos textos;
    const int idioma = PegaIdioma();
    // Language 2 takes the English closing text and 3 the Spanish one; any other number takes the
    // Portuguese, the same fallback as in MostraTitulosCotacao.
    const QStringList& fecho = idioma == 2 ? textos.M_CT_ING_Final
                               : idioma == 3 ? textos.M_CT_ESP_Final
                                             : textos.M_CT_POR_Final;
    // The lines become one text with line breaks, which DBM_Externo shows and the user can still
    // edit before saving.
    q.fieldByName(u"Cot_Obs_EXT"_s).setAsString(fecho.join(u'\n'));
}

void TF_CotaTruck::DuplicaCotacao()
{
    // SB_IncluirClick has already switched the buttons to editing. On this path no insert is
    // pending in the editor, so they go back to browsing.
    Botoes(false);
    openScreen(u"TF_CotaTruckDuplica"_s, {}, this);
    // The copy, when one was made, is the current row: its number in the title.
    MostraTitulosCotacao();
}

// Both refusals come before the buttons change and the row enters edit, so a refused click leaves
// the screen as it was.
void TF_CotaTruck::SB_EditarClick()
{
    Panel1->setFocus();
    db::Query& q = cotacao();
    if (CodigoCotacao() <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    // A set transfer date closes the quotation to editing. SB_DelArqClick goes by the house code
    // instead, so the two refusals do not cover the same quotations.
    if (db::dateSet(db::currentValue(q, u"Cot_Transf_Data"_s).toDate())) {
        Informa(palavras({"Cotação", "já Transferida"}));
        return;
    }
    Botoes(true);
    q.edit();
    MostraViagemCotacao();
    MostraModo();
}

// Reports through ErroCotacao, which is empty when the save may go on. It is cleared first, so the
// failure of an earlier attempt does not block this one.
void TF_CotaTruck::ConfereObrigatoriosCotacao()
{
    ErroCotacao.clear();
    const struct {
        const char* coluna;
        const char* palavra;
    } obrigatorios[] = {{"Cot_OriNome", "Origem"}, {"Cot_DesNome", "Destino"}, {"Cot_ClienteNome", "Cliente"}};
    db::Query& q = cotacao();
    for (const auto& o : obrigatorios) {
        // A name made only of spaces counts as missing. With the origin filled in and the
        // destination blank, the message names "Destino" and the client is not looked at: one
        // message per attempt, in the order of the table.
        if (q.fieldByName(QLatin1String(o.coluna)).asString().trimmed().isEmpty()) {
            Informa(palavras({"Necessário", o.palavra}));
            ErroCotacao = u"erro"_s;
            return;
        }
    }
}

// Saves an edited or a new quotation. Whatever can refuse the save without the server comes before
// the transaction, so such a refusal leaves the row untouched and still pending.
void TF_CotaTruck::SB_GravarClick()
{
    Panel1->setFocus();
    db::Query& q = cotacao();
    // Without a pending change there is nothing to post, so the click is ignored without a
    // message.
    if (q.state() != db::DsState::Edit && q.state() != db::DsState::Insert)
        return;
    ConfereObrigatoriosCotacao();
    if (!ErroCotacao.isEmpty())
        return;
    const bool edicao = q.state() == db::DsState::Edit;
    // Used as the key of the history rows, which are written only for an edited quotation, one
    // that already has its code.
    const QString codigo = QString::number(CodigoCotacao());
    // What the save writes into the row before posting it; a save that does
    // not happen puts them back, so the editor shows no number, stamp or
    // time of a save that was refused.
    static const char* const kDaGravacao[] = {"Cot_Numero",   "Cot_Usuario",   "Cot_UsuData",
                                              "Cot_UsuHora",  "Cot_IncluData", "Cot_IncluHora"};
    // Keeps the values as they are now, pending ones included: the inclusion date NovaCotacao put
    // into a new row is kept as well. The list follows the order of kDaGravacao, by which the
    // restore below matches them.
    QVariantList antes;
    for (const char* campo : kDaGravacao)
        antes << q.fieldByName(QLatin1String(campo)).value();
    // The number, the stamp, the history and the row are one unit: a post
    // the server refuses leaves no history row and uses no number.
    try {
        db::Transaction unit(session().connection());
        // Only a row without a number takes one, so an edited quotation keeps the number it was
        // first saved with.
        if (q.fieldByName(u"Cot_Numero"_s).asString().isEmpty()) {
            TF_EndFuncoes numeros(this);
            q.fieldByName(u"Cot_Numero"_s).setAsString(numeros.PegaNumeroCotacao());
        }
        CarimbaRegistro(q, u"Cot"_s);
        // A new quotation has no earlier values to compare with, so its first save writes no
        // history.
        if (edicao) {
            history::GravaAlteracaoMaster(*this, codigo, u"U_CotaTruck"_s);
            // Each observation changed goes whole into a row of its own.
            for (const char* memo : {"Cot_Obs_INT", "Cot_Obs_EXT"}) {
                // The old value is the text as it was before the edit. An observation that was
                // changed and then typed back to the same text gives no history row.
                const db::Field f = q.fieldByName(QLatin1String(memo));
                if (f.asString() != f.oldValue().toString())
                    history::GravaAlteracaoMaster(*this, codigo, u"U_CotaTruck_Obs"_s, f.asString().split(u'\n'));
            }
        }
        // NovaCotacao has already dated a new quotation, so this fills in rows that reach the save
        // without an inclusion date. Date and time are set together, to describe the same moment.
        if (!db::dateSet(q.fieldByName(u"Cot_IncluData"_s).asDate())) {
            const TF_Constantes& c = session().constantes();
            q.fieldByName(u"Cot_IncluData"_s).setAsDate(c.HojeServidor);
            q.fieldByName(u"Cot_IncluHora"_s).setAsDateTime(c.AgoraServidor);
        }
        q.post();
        // The commit stays last: an exception in any earlier step skips it and goes to the handler
        // below.
        unit.commit();
    } catch (...) {
        // A refused post leaves the row as the server holds it; a failure
        // before it leaves the row being edited, as it was typed.
        if (!Navegando())
            for (int i = 0; i < antes.size(); ++i)
                q.fieldByName(QLatin1String(kDaGravacao[i])).setValue(antes.at(i));
        // Navegando tells the two failures apart. After a refused post the row is browsed and
        // "Incluir" and "Editar" come back; after an earlier failure it is still pending, and
        // "Gravar" and "Cancelar" stay enabled for another try.
        Botoes(!Navegando());
        MostraModo();
        // The screen has been put right but the save did not happen, so the error goes on to the
        // caller.
        throw;
    }
    Botoes(false);
    // The save may just have given the quotation its number, which the window title shows.
    MostraTitulosCotacao();
    MostraViagemCotacao();
    MostraModo();
}

// Works in any state, because DescartaPendente leaves a row without pending changes alone.
void TF_CotaTruck::SB_CancelClick()
{
    Panel1->setFocus();
    Botoes(false);
    DescartaPendente(cotacao());
    // The label may still show a trip type picked during the dropped edit, so it is read again
    // from the row.
    MostraViagemCotacao();
    MostraModo();
}

void TF_CotaTruck::SB_FecharClick()
{
    // No question: the opener drops a pending change when it closes the query.
    close();
}

// Shared by the detail screens and the three outputs. They work from the stored quotation and its
// Cot_Codigo, which a pending or absent row cannot give them.
bool TF_CotaTruck::PodeAbrirDetalheCotacao()
{
    return registro::confereRegistroNavegando(MD, Navegando(), CodigoCotacao());
}

// A quotation can have several goods rows, so they are opened as an ordered list. Costs and
// charges are a single row each and go through garanteLinha instead.
void TF_CotaTruck::AbreItensCotacao()
{
    AbreLinhasCotacao(session().truck().qyCTItem, u"S_CotaTruckItem"_s, u"Cti_CodCotacao"_s, CodigoCotacao(),
                      QLatin1String(kOrdemItensCotacao));
}

// The cost screen edits the numbered slots of one row, so it needs exactly that row positioned,
// found by its link to the quotation in Ctc_CodCotacao.
void TF_CotaTruck::AbreCustosCotacao()
{
    registro::garanteLinha(session().truck().qyCTCusto, u"S_CotaTruckCusto"_s, u"Ctc_Codigo"_s, u"Ctc_CodCotacao"_s,
                           CodigoCotacao());
}

void TF_CotaTruck::AbreTaxasCotacao()
{
    registro::garanteLinha(session().truck().qyCTTaxa, u"S_CotaTruckTaxa"_s, u"Ctt_Codigo"_s, u"Ctt_CodCotacao"_s,
                           CodigoCotacao());
}

// Common path of the three detail buttons: check the quotation, position the detail query, show
// the screen over it, close the query. The positioning method passed in also serves as the key
// that selects the query and the screen.
void TF_CotaTruck::AbreDetalhe(void (TF_CotaTruck::*posiciona)())
{
    Panel1->setFocus();
    if (!PodeAbrirDetalheCotacao())
        return;
    // Each line ties a positioning method to the query it opens and the screen that works on it. A
    // method without a line here would open nothing, so a new detail needs an entry, and its
    // screen name has to be registered in registraTelasCotacao.
    const struct {
        void (TF_CotaTruck::*posiciona)();
        db::Query TDM_Truck::*consulta;
        const char* tela;
    } detalhes[] = {
        {&TF_CotaTruck::AbreItensCotacao, &TDM_Truck::qyCTItem, "TF_CotaTruckItem"},
        {&TF_CotaTruck::AbreCustosCotacao, &TDM_Truck::qyCTCusto, "TF_CotaTruckCusto"},
        {&TF_CotaTruck::AbreTaxasCotacao, &TDM_Truck::qyCTTaxa, "TF_CotaTruckTaxa"},
    };
    for (const auto& d : detalhes) {
        if (d.posiciona != posiciona)
            continue;
        db::Query& q = session().truck().*d.consulta;
        // Created before the query is positioned, so that the query is closed on every way out, an
        // exception from the positioning or from the screen included.
        const db::CloseOnExit fecha(q);
        (this->*posiciona)();
        openScreen(QLatin1String(d.tela), {}, this);
    }
}

void TF_CotaTruck::SB_MercadoriaClick()
{
    AbreDetalhe(&TF_CotaTruck::AbreItensCotacao);
}

void TF_CotaTruck::SB_CustoClick()
{
    AbreDetalhe(&TF_CotaTruck::AbreCustosCotacao);
}

void TF_CotaTruck::SB_TaxaClick()
{
    AbreDetalhe(&TF_CotaTruck::AbreTaxasCotacao);
}

void TF_CotaTruck::AbreImpressaoCotacao(const QString& tipo)
{
    // The external observation is passed as the plain text of the memo. The outputs are allowed
    // only while browsing, so this is the row's text and not a half-typed one.
    openScreen(u"TF_CotaTruckPrintPre"_s, {{u"EdTipo"_s, tipo}, {u"M_CotaObs"_s, DBM_Externo->toPlainText()}}, this);
}

// This handler and the PDF and e-mail ones differ only in the tipo they pass; the same options
// screen opens for all three.
void TF_CotaTruck::SB_PrintClick()
{
    Panel1->setFocus();
    if (PodeAbrirDetalheCotacao())
        AbreImpressaoCotacao(u"print"_s);
}

void TF_CotaTruck::SB_PDFClick()
{
    Panel1->setFocus();
    if (PodeAbrirDetalheCotacao())
        AbreImpressaoCotacao(u"pdf"_s);
}

void TF_CotaTruck::SB_EMailClick()
{
    Panel1->setFocus();
    if (PodeAbrirDetalheCotacao())
        AbreImpressaoCotacao(u"email"_s);
}

void TF_CotaTruck::SB_EfetivacaoClick()
{
    // The status is tested first, so a cancelled quotation gets that answer even while it is being
    // edited.
    if (db::currentText(cotacao(), u"Cot_Status"_s) == u"Canc"_s) {
        Informa(palavras({"Cotação", "Cancelada"}));
        return;
    }
    // The effectuation works over the same current row, so a pending change has to be saved or
    // cancelled before it opens.
    if (!Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    openScreen(u"TF_CotaTruckEfetiva"_s, {}, this);
}

// Opens the screen that clears the quotation's parties, after three refusals: a pending change, a
// cancelled quotation and one already tied to a house.
void TF_CotaTruck::SB_DelArqClick()
{
    db::Query& q = cotacao();
    if (!Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    if (db::currentText(q, u"Cot_Status"_s) == u"Canc"_s) {
        Informa(palavras({"Cotação", "Cancelada"}));
        return;
    }
    // A house code above 0 means the quotation has gone into a house, whose reference the message
    // adds. A missing code reads as 0 and lets the clearing go on.
    if (db::currentValue(q, u"Cot_Transf_CodHou"_s).toInt() > 0) {
        Informa(palavras({"Cotação", "já Transferida"}) + u" - House: "_s
                + db::currentText(q, u"Cot_Transf_RefHou"_s));
        return;
    }
    openScreen(u"TF_CotaTruckLimpaCampo"_s, {}, this);
}

// The key "U_CotaTruck" and the code have to be the ones SB_GravarClick files its changes under,
// or the list would come up empty.
void TF_CotaTruck::SB_ChangeClick()
{
    history::MostraAlteracoesMaster(*this, QString::number(CodigoCotacao()), u"U_CotaTruck"_s,
                                    db::currentText(cotacao(), u"Cot_Numero"_s));
}

void TF_CotaTruck::SB_AnexoClick()
{
    Panel1->setFocus();
    if (!Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    // Attachments are linked by Cot_Codigo, so a quotation has to be stored before one can be
    // added.
    if (CodigoCotacao() <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    attachments::AbreVincularDocs(*this, u"U_CotaTruck"_s, QString::number(CodigoCotacao()),
                                  u"Trucking  - "_s + Tr(u"Cotação"_s) + u" - "_s
                                      + db::currentText(cotacao(), u"Cot_Numero"_s));
}

void TF_CotaTruck::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_CotaTruck::SB_CalculadoraClick()
{
    AbreCalculadora();
}

// More than a test: when the row is not being edited it shows the message itself, so the picker
// handlers can simply return. They call it before opening a lookup, because the choice is written
// straight into the row.
bool TF_CotaTruck::Editando()
{
    if (!Navegando())
        return true;
    Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
    return false;
}

// Copies code and name from the lookup's current row into the quotation. The name is stored beside
// the code, so the quotation shows it without another query, and a later renaming of the
// registration does not reach it. The row has to be in edit or insert, which the click handlers
// ensure through Editando.
void TF_CotaTruck::Preenche(const QString& codigo, const QString& nome, db::Query& escolhido, const QString& deCodigo,
                            const QString& deNome)
{
    db::Query& q = cotacao();
    q.fieldByName(codigo).setAsInteger(escolhido.fieldByName(deCodigo).asInteger());
    q.fieldByName(nome).setAsString(escolhido.fieldByName(deNome).asString());
}

void TF_CotaTruck::PegaLocalCotacao(const QString& lado)
{
    // "Origem" selects Cot_OriCod and Cot_OriNome; any other value of lado means the destination,
    // Cot_DesCod and Cot_DesNome.
    const QString prefixo = lado == u"Origem"_s ? u"Cot_Ori"_s : u"Cot_Des"_s;
    // The callback holds prefixo by reference, which works only if ChamaPre calls it before
    // returning and does not keep it for later.
    ChamaPre(this, Tr(lado), u"porto"_s, [&](db::Query& c) {
        Preenche(prefixo + u"Cod"_s, prefixo + u"Nome"_s, c, u"Po_Codigo"_s, u"Po_Nome"_s);
    });
}

void TF_CotaTruck::PegaTerminalCotacao(const QString& lado)
{
    // The side selects the columns as in PegaLocalCotacao: "Destino" gives Cot_TermDesCod and
    // Cot_TermDesNome. The lookup's title does not name the side.
    const QString prefixo = lado == u"Origem"_s ? u"Cot_TermOri"_s : u"Cot_TermDes"_s;
    ChamaPre(this, Tr(u"Terminal"_s), u"terminal"_s, [&](db::Query& c) {
        Preenche(prefixo + u"Cod"_s, prefixo + u"Nome"_s, c, u"Te_Codigo"_s, u"Te_Nome"_s);
    });
}

void TF_CotaTruck::SB_PortoOriClick()
{
    if (Editando())
        PegaLocalCotacao(u"Origem"_s);
}

void TF_CotaTruck::SB_PortoDesClick()
{
    if (Editando())
        PegaLocalCotacao(u"Destino"_s);
}

void TF_CotaTruck::SB_TerminalOriClick()
{
    if (Editando())
        PegaTerminalCotacao(u"Origem"_s);
}

void TF_CotaTruck::SB_TerminalDesClick()
{
    if (Editando())
        PegaTerminalCotacao(u"Destino"_s);
}

void TF_CotaTruck::SB_ClientePegaClick()
{
    if (!Editando())
        return;
    // The client's seller and customer-service user depend on the trip type, so it has to be known
    // first. The test reads the label and not the column, which is why the label must be kept in
    // step with the row.
    if (L_Viagem->text().isEmpty()) {
        Informa(palavras({"Necessário", "Viagem"}));
        return;
    }
    PegaClienteCotacao();
    // Also after a lookup left without a choice: the client already on the
    // quotation gives its people again.
    AtualizaResponsaveisCotacao();
}

// Replaces the client's code and name alone; a reference and contact already typed stay as they
// are.
void TF_CotaTruck::PegaClienteCotacao()
{
    ChamaClientePre(this, Tr(u"Cliente"_s), [this](db::Query& c) {
        Preenche(u"Cot_ClienteCod"_s, u"Cot_ClienteNome"_s, c, u"Cl_Codigo"_s, u"Cl_Fanta"_s);
    });
}

// Brings in the people registered for the client on this trip type. It reads the pending row, so
// it has to run after the client has been written there.
void TF_CotaTruck::AtualizaResponsaveisCotacao()
{
    db::Query& q = cotacao();
    // Only "imp" selects the import side; any other trip type is read as not import.
    const ResponsaveisCliente r = LeResponsaveisCliente(q.fieldByName(u"Cot_ClienteCod"_s).asInteger(),
                                                        q.fieldByName(u"Cot_TipoExpImp"_s).asString() == u"imp"_s);
    // When no such client is found, the people already on the quotation stay.
    if (!r.achou)
        return;
    // Seller and customer-service user are handled separately: a client with a seller but no user,
    // code 0, changes the first and leaves the second as it was.
    if (r.vendedor > 0)
        TrocaVendedorCotacao(r.vendedor, r.vendedorNome);
    if (r.customer > 0)
        TrocaCustomerCotacao(r.customer, r.customerNome);
}

// The prefix selects the pair of columns: "Vend" means Cot_VendCod and Cot_VendNome. The notice
// only informs, and the change follows without a choice.
void TF_CotaTruck::Troca(const char* prefixo, const QString& aviso, int codigo, const QString& nome)
{
    db::Query& q = cotacao();
    const QString coluna = u"Cot_"_s + QLatin1String(prefixo);
    // With seller 7 on the quotation and 9 coming in, the notice appears. With none there yet, or
    // 7 again, the change is silent, though the name is still written and so picks up a renaming.
    const int atual = q.fieldByName(coluna + u"Cod"_s).asInteger();
    // The notice's words are shown as they are, in every language.
    if (atual > 0 && atual != codigo)
        Informa(aviso + u" "_s + nome);
    q.fieldByName(coluna + u"Cod"_s).setAsInteger(codigo);
    q.fieldByName(coluna + u"Nome"_s).setAsString(nome);
}

void TF_CotaTruck::TrocaVendedorCotacao(int codigo, const QString& nome)
{
    Troca("Vend", u"Vendedor será alterado para"_s, codigo, nome);
}

void TF_CotaTruck::TrocaCustomerCotacao(int codigo, const QString& nome)
{
    Troca("Cust", u"Customer será alterado para"_s, codigo, nome);
}

// Carriers are chosen from the suppliers' lookup, hence the Fo_ columns. The typed reference and
// contact are left alone.
void TF_CotaTruck::PegaTransportadoraCotacao()
{
    ChamaFornPre(this, Tr(u"Transportadora"_s), [this](db::Query& c) {
        Preenche(u"Cot_TranspCod"_s, u"Cot_TranspNome"_s, c, u"Fo_Codigo"_s, u"Fo_Fantasia"_s);
    });
}

void TF_CotaTruck::SB_TranspOrigemClick()
{
    if (Editando())
        PegaTransportadoraCotacao();
}

void TF_CotaTruck::PegaVendedorCotacao()
{
    // The lookup offers only active sellers.
    ChamaPre(this, Tr(u"Vendedor"_s), u"vendedor"_s, [this](db::Query& c) {
        // A seller picked by hand goes straight into the row, without the notice Troca gives when
        // the client's registration replaces one.
        Preenche(u"Cot_VendCod"_s, u"Cot_VendNome"_s, c, u"Ve_Codigo"_s, u"Ve_Fantasia"_s);
    });
}

void TF_CotaTruck::SB_VendedorClick()
{
    if (Editando())
        PegaVendedorCotacao();
}

// One lookup of users serves three places on the quotation, told apart by quem. Anything other
// than "Customer" or "Fup1" falls to the second follow-up.
void TF_CotaTruck::PegaUsuarioCotacao(const QString& quem)
{
    // The follow-up columns end in their number, Cot_FUPCod1 and Cot_FUPNome1, so the names cannot
    // be put together from a prefix as in PegaLocalCotacao and are chosen whole.
    const QString codigo = quem == u"Customer"_s ? u"Cot_CustCod"_s
                           : quem == u"Fup1"_s   ? u"Cot_FUPCod1"_s
                                                 : u"Cot_FUPCod2"_s;
    const QString nome = quem == u"Customer"_s ? u"Cot_CustNome"_s
                         : quem == u"Fup1"_s   ? u"Cot_FUPNome1"_s
                                               : u"Cot_FUPNome2"_s;
    // The lookup's title is the same word in every language.
    ChamaPre(this, u"Customer"_s, u"senha"_s,
             [&](db::Query& c) { Preenche(codigo, nome, c, u"SEN_Codigo"_s, u"SEN_Nome"_s); });
}

void TF_CotaTruck::SB_CustomerClick()
{
    if (Editando())
        PegaUsuarioCotacao(u"Customer"_s);
}

void TF_CotaTruck::SB_NomeFUP1Click()
{
    if (Editando())
        PegaUsuarioCotacao(u"Fup1"_s);
}

void TF_CotaTruck::SB_NomeFUP2Click()
{
    if (Editando())
        PegaUsuarioCotacao(u"Fup2"_s);
}

void TF_CotaTruck::SB_DelFup1Click()
{
    // The follow-up's date stays.
    if (!Editando())
        return;
    // Code and name go together, as they came: a name left without its code would still show a
    // person who is no longer assigned.
    cotacao().fieldByName(u"Cot_FUPCod1"_s).clear();
    cotacao().fieldByName(u"Cot_FUPNome1"_s).clear();
}

// As with the first follow-up, the person is removed and Cot_FUPData2 is kept.
void TF_CotaTruck::SB_DelFup2Click()
{
    if (!Editando())
        return;
    cotacao().fieldByName(u"Cot_FUPCod2"_s).clear();
    cotacao().fieldByName(u"Cot_FUPNome2"_s).clear();
}

// The label is handed over along with the column, so that the new type shows at once and the
// client pick, which tests the label, becomes possible.
void TF_CotaTruck::SB_ViagemClick()
{
    if (!Editando())
        return;
    // The seller and customer-service user stay until the client is picked again.
    EscolheViagem(this, cotacao(), u"Cot_TipoExpImp"_s, L_Viagem);
}

// Reads the trip type from the current row, so it is called after each insert, edit, save and
// cancel, when the row may hold a different type from the one shown.
void TF_CotaTruck::MostraViagemCotacao()
{
    L_Viagem->setText(NomeViagem(db::currentText(cotacao(), u"Cot_TipoExpImp"_s)));
}

void TF_CotaTruck::CarregaIncotermsCotacao()
{
    CarregaIncoterms(this, *DBCB_Incoterms);
}

void TF_CotaTruck::SB_IncotermsClick()
{
    openScreen(u"TF_Incoterms"_s, {}, this);
}

// Does not ask for edit mode, because nothing is written into the quotation here. Without a client
// the code passed is 0.
void TF_CotaTruck::SB_ClienteCadClick()
{
    AbreCliente(this, db::currentValue(cotacao(), u"Cot_ClienteCod"_s).toInt(), windowTitle(),
                textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), false);
}

// Open in any mode as well, since it passes the carrier's code and leaves the quotation's own
// columns alone.
void TF_CotaTruck::SB_TranspCadastroClick()
{
    AbreFornecedor(this, db::currentValue(cotacao(), u"Cot_TranspCod"_s).toInt(),
                   textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), false);
}

// Opens the rows of a table linked to one quotation. No match is not an error: the query is then
// open and empty, ready for a first row to be inserted.
void AbreLinhasCotacao(db::Query& q, const QString& tabela, const QString& ligacao, int codigo,
                       const QString& ordem)
{
    // The query may still be open for another quotation; it is closed before its text is replaced.
    q.close();
    // Table, link column and order become part of the SQL text, so they have to be names fixed in
    // the code and not typed values; only the code travels as a parameter. For the goods this
    // gives "SELECT * from S_CotaTruckItem where Cti_CodCotacao = :pp1" followed by the order.
    q.SQL = QStringList{u"SELECT * from "_s + tabela, u"where "_s + ligacao + u" = :pp1"_s};
    if (!ordem.isEmpty())
        q.SQL << u"Order by "_s + ordem;
    // The parameter exists only once the text that names it is in place, so its value is set after
    // the SQL and before the open.
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
}

// Edit and Insert are the two states with something to drop. In any other, a closed query
// included, nothing happens, so callers need not test first.
void DescartaPendente(db::Query& q)
{
    if (q.state() == db::DsState::Edit || q.state() == db::DsState::Insert)
        q.cancel();
}

// Puts the shared quotation query on one row, replacing whatever it showed before. A code that
// does not exist leaves it open and empty, which the editor treats as having no quotation.
void PosicionaCotacao(int codigo)
{
    db::Query& q = session().truck().qyCotaTru;
    q.close();
    // A new quotation opens the editor on no row.
    if (codigo >= 1) {
        q.SQL = QStringList{u"SELECT * from S_CotaTruck"_s, u"where Cot_Codigo = :ppCod"_s};
        q.paramByName(u"ppCod"_s).setAsInteger(codigo);
    } else {
        // Codes in use start at 1, so this condition matches no row. The query still opens with
        // all its columns, which the bound controls and the insert in NovaCotacao need.
        q.SQL = QStringList{u"SELECT * from S_CotaTruck"_s, u"where Cot_Codigo < 0"_s};
    }
    q.open();
}

// Entry point of the editor. With a code below 1 it opens empty and inserts nothing by itself; the
// new quotation begins when the user clicks "Incluir".
void AbreCotacao(int codigo, QWidget* owner)
{
    db::Query& q = session().truck().qyCotaTru;
    // Set up before the positioning, so the shared query is closed when the editor is left and
    // also when opening the row or the screen fails.
    const db::CloseOnExit fecha(q);
    PosicionaCotacao(codigo);
    // The dates and times show through the editor's own display formats.
    openScreen(u"TF_CotaTruck"_s, {}, owner);
}
