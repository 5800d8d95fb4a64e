#include "results/U_Cost_Serv.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndNomes.h"
#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "history/History.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "results/U_CostSheet.h"
#include "results/U_CostSheetTaxa.h"
#include "results/U_Cost_ServPDF.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

db::Query& qyCServ()
{
    return session().fin().qyCServ;
}

void abre(db::Query& q, const QStringList& sql, int codigo)
{
    q.close();
    q.SQL = sql;
    if (codigo >= 0)
        q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
}

const char* const kTotais[] = {"Cs_MaTotais", "Cs_HoTotais", "Cs_CcTotais", "Cs_PpTotais"};

} // namespace

QStringList ColunasFolhaServ(bool comCarimbo)
{
    QStringList c{u"Cs_Codigo"_s, u"Cs_CodReser"_s};
    for (const char* t : kTotais)
        c << QLatin1String(t);
    c << u"Cs_ResultTipo"_s << u"Cs_ResultValor"_s << u"Cs_ResultMoeda"_s << u"Cs_Finaliza"_s;
    if (comCarimbo)
        c << u"Cs_Usuario"_s << u"Cs_UsuData"_s << u"Cs_UsuHora"_s;
    return c;
}

namespace {

void postaFolha(bool comCarimbo)
{
    TDataModule::postOnly(qyCServ(), session().fin().upCServ, u"S_Cost_Serv"_s, ColunasFolhaServ(comCarimbo));
}

} // namespace

TF_Cost_Serv::TF_Cost_Serv(QWidget* owner) : ui::Form(owner, "F_Cost_Serv", u"RESULTADO"_s)
{
    TDM_Fin& fin = session().fin();
    for (auto [q, nome] : {std::pair{&qyMas, "qyMas"}, std::pair{&qyHou, "qyHou"}, std::pair{&qyNew, "qyNew"},
                           std::pair{&qyBusca, "qyBusca"}}) {
        q->setObjectName(QLatin1String(nome));
        q->setConnection(&session().connection());
        q->cachedUpdates = false;
    }
    Ed_Tipo = ui::named(new QLineEdit(this), "Ed_Tipo");
    Ed_Tipo->setVisible(false);

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before the calculation and every navigator
    // action, so that the box being typed in has handed its value to the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNavigator1 = ui::named(new ui::DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setDataSource(&fin.DS_CServ);
    DBNavigator1->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    DBNavigator1->button(ui::DBNavigator::nbEdit)->setToolTip(u"Edita Taxas"_s);
    DBNavigator1->button(ui::DBNavigator::nbPost)->setToolTip(u"Grava Taxas"_s);
    DBNavigator1->button(ui::DBNavigator::nbCancel)->setToolTip(u"Cancela Edição"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Print = ui::textButton(Panel1, "SB_Print", u"Imprimir"_s, u"Impressão"_s);
    SB_Pdf = ui::textButton(Panel1, "SB_Pdf", u"PDF"_s, u"PDF"_s);
    SB_PL = ui::textButton(Panel1, "SB_PL", u"P/L"_s, u"P/L"_s);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    registro::painelSuperior(Panel1, {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo}, DBNavigator1,
                             {SB_Calendario, SB_Calculadora, SB_Print, SB_Pdf, SB_PL}, SB_Fechar);

    auto caixa = [this](QWidget* pai, const char* nome, db::DataSource* fonte, const QString& campo) {
        auto* e = ui::named(new ui::DBEdit(pai), nome);
        e->setDataSource(fonte);
        e->setDataField(campo);
        e->setReadOnly(true);
        caixas_.insert(campo, e);
        return e;
    };

    db::DataSource* serv = &session().serv().DS_Serv;
    GB_Master = ui::named(new QGroupBox(u"Master"_s, this), "GB_Master");
    DB_Referencia = caixa(GB_Master, "DB_Referencia", serv, u"Sv_Referencia"_s);
    DB_Conhecimento = caixa(GB_Master, "DB_Conhecimento", serv, u"Sv_NrConhecimento"_s);
    DB_Tipo = caixa(GB_Master, "DB_Tipo", serv, u"Sv_Tipo"_s);
    DB_Operacional = caixa(GB_Master, "DB_Operacional", serv, u"Sv_Finaliza"_s);
    DB_Operacional->setDisplayFormat(u"dd/MM/yyyy"_s);
    auto* cabecalho = new QGridLayout(GB_Master);
    ui::addLabeled(cabecalho, GB_Master,
                   {{"Referência", DB_Referencia, 0, 0, 1},
                    {"Conhec.", DB_Conhecimento, 0, 2, 1},
                    {"Tipo", DB_Tipo, 1, 0, 1},
                    {"Operacional", DB_Operacional, 1, 2, 1}});
    GB_Comissao = ui::named(new QGroupBox(u"Comissão"_s, this), "GB_Comissao");
    L_Modal = ui::named(new QLabel(GB_Comissao), "L_Modal");
    (new QVBoxLayout(GB_Comissao))->addWidget(L_Modal);

    db::DataSource* cost = &fin.DS_CServ;
    struct Grupo {
        QGroupBox*& caixa;
        const char* nome;
        const char* titulo;
        const char* sub;
        ui::DBEdit*& total;
        const char* nomeTotal;
        const char* campo;
    };
    Grupo grupos[] = {
        {GB_Hou, "GB_Hou", "HOUSES", nullptr, DB_HoTotais, "DB_HoTotais", "Cs_HoTotais"},
        {GB_Mas, "GB_Mas", "MASTER", nullptr, DB_MaTotais, "DB_MaTotais", "Cs_MaTotais"},
        {GB_CC, "GB_CC", "COLLECT", "(H - M)", DB_CcTotais, "DB_CcTotais", "Cs_CcTotais"},
        {GB_PP, "GB_PP", "PREPAID", "(H - M)", DB_PpTotais, "DB_PpTotais", "Cs_PpTotais"},
    };
    auto* figuras = new QHBoxLayout;
    for (Grupo& g : grupos) {
        g.caixa = ui::named(new QGroupBox(QString::fromUtf8(g.titulo), this), g.nome);
        auto* grade = new QGridLayout(g.caixa);
        if (g.sub)
            grade->addWidget(new QLabel(QString::fromUtf8(g.sub), g.caixa), 0, 0, 1, 2, Qt::AlignHCenter);
        grade->addWidget(new QLabel(u"TOTAIS"_s, g.caixa), 1, 0);
        g.total = caixa(g.caixa, g.nomeTotal, cost, QLatin1String(g.campo));
        grade->addWidget(g.total, 1, 1);
        figuras->addWidget(g.caixa);
    }

    GB_Resultado = ui::named(new QGroupBox(u"RESULTADO"_s, this), "GB_Resultado");
    DBText1 = caixa(GB_Resultado, "DBText1", cost, u"Cs_ResultTipo"_s);
    // The result is stored as the Portuguese word; it reads in the user's language.
    DBText1->setShownAs([](const QString& palavra) { return Tr(palavra); });
    DBEdit36 = caixa(GB_Resultado, "DBEdit36", cost, u"Cs_ResultValor"_s);
    DBLookupComboBox4 = ui::named(new ui::DBLookupCombo(GB_Resultado), "DBLookupComboBox4");
    DBLookupComboBox4->setDataSource(cost);
    DBLookupComboBox4->setDataField(u"Cs_ResultMoeda"_s);
    DBLookupComboBox4->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    SB_Calcular = ui::textButton(GB_Resultado, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    SB_Taxas = ui::textButton(GB_Resultado, "SB_Taxas", u"Taxas"_s, u"Taxas"_s);
    auto* resultado = new QGridLayout(GB_Resultado);
    resultado->addWidget(DBText1, 0, 0);
    resultado->addWidget(DBEdit36, 0, 1);
    resultado->addWidget(DBLookupComboBox4, 0, 2);
    resultado->addWidget(SB_Taxas, 0, 3);
    resultado->addWidget(SB_Calcular, 0, 4);

    GB_Finaliza = ui::named(new QGroupBox(u"FINALIZAÇÃO"_s, this), "GB_Finaliza");
    DBDateEdit1 = ui::named(new ui::DBEdit(GB_Finaliza), "DBDateEdit1");
    DBDateEdit1->setDataSource(cost);
    DBDateEdit1->setDataField(u"Cs_Finaliza"_s);
    caixas_.insert(u"Cs_Finaliza"_s, DBDateEdit1);
    ui::onEnter(DBDateEdit1, [this] { DBDateEdit1Enter(); });
    auto* finaliza = new QVBoxLayout(GB_Finaliza);
    finaliza->addWidget(new QLabel(u"FINANCEIRA"_s, GB_Finaliza));
    finaliza->addWidget(DBDateEdit1);

    // The stamp of the last save; the sheet keeps no change history of its
    // own, so the group has no button to list one.
    GB_Alteracao = ui::named(new QGroupBox(u"Alteração:"_s, this), "GB_Alteracao");
    DB_Usuario = caixa(GB_Alteracao, "DB_Usuario", cost, u"Cs_Usuario"_s);
    DB_UsuData = caixa(GB_Alteracao, "DB_UsuData", cost, u"Cs_UsuData"_s);
    DB_UsuHora = caixa(GB_Alteracao, "DB_UsuHora", cost, u"Cs_UsuHora"_s);
    auto* alteracao = new QHBoxLayout(GB_Alteracao);
    for (QWidget* w : std::initializer_list<QWidget*>{DB_Usuario, DB_UsuData, DB_UsuHora})
        alteracao->addWidget(w);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(GB_Resultado, 3);
    rodape->addWidget(GB_Finaliza, 1);
    rodape->addWidget(GB_Alteracao, 2);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 200, 120);

    auto* topo = new QHBoxLayout;
    topo->addWidget(GB_Master, 3);
    topo->addWidget(GB_Comissao, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(topo);
    box->addLayout(figuras);
    box->addLayout(rodape);
    box->addStretch();
    box->addWidget(StatusBar1);
    FormataCamposResultado();

    DBNavigator1->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button b) { DBNavigator1Click(b); };
    const std::pair<QToolButton*, void (TF_Cost_Serv::*)()> cliques[] = {
        {SB_Calcular, &TF_Cost_Serv::SB_CalcularClick}, {SB_Primeiro, &TF_Cost_Serv::SB_PrimeiroClick},
        {SB_Anterior, &TF_Cost_Serv::SB_AnteriorClick}, {SB_Proximo, &TF_Cost_Serv::SB_ProximoClick},
        {SB_Ultimo, &TF_Cost_Serv::SB_UltimoClick},     {SB_Taxas, &TF_Cost_Serv::SB_TaxasClick},
        {SB_PL, &TF_Cost_Serv::SB_PLClick},             {SB_Fechar, &TF_Cost_Serv::SB_FecharClick},
        {SB_Print, &TF_Cost_Serv::SB_PrintClick},       {SB_Pdf, &TF_Cost_Serv::SB_PdfClick},
    };
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    registerTexts();
}

TF_Cost_Serv::~TF_Cost_Serv()
{
    ui::runGuarded([this] {
        for (db::Query* q : {&qyMas, &qyHou, &qyNew, &qyBusca, &session().fin().qyTxCServ, &session().cad1().qyMoeda,
                             &session().fin().qyCServ})
            q->close();
    });
}

int TF_Cost_Serv::CodigoProcesso() const
{
    db::Query& serv = session().serv().qyServ;
    return serv.active() && !serv.isEmpty() ? serv.fieldByName(u"Sv_Codigo"_s).asInteger() : 0;
}

void TF_Cost_Serv::Para(const QString& texto, int tipo)
{
    MD.execute(texto, tipo, PegaIdioma());
    throw db::SilentAbort();
}

void TF_Cost_Serv::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

resultado::serv::Entrada TF_Cost_Serv::LeEntrada()
{
    using resultado::Linha;
    resultado::serv::Entrada e;
    e.traduz = [](const QString& s) { return Tr(s); };
    const int processo = CodigoProcesso();
    db::Query& cost = qyCServ();
    e.moedaResultado = cost.fieldByName(u"Cs_ResultMoeda"_s).asInteger();

    // The slots of a row, by prefix ("Cus", "Adc"); without the row none.
    auto leSlots = [](db::Query& q, const QString& prefixo, std::vector<Linha>& linhas) {
        const bool tem = q.active() && !q.isEmpty();
        for (int n = 1; n <= 14 && tem; ++n) {
            const QString p = prefixo + u"_Tx"_s + QString::number(n);
            linhas.push_back({q.fieldByName(p + u"VlrOri"_s).asFloat(), q.fieldByName(p + u"Md"_s).asInteger(),
                              q.fieldByName(p + u"Pgto"_s).asString(), q.fieldByName(p + u"Nome"_s).asString()});
        }
        return tem;
    };
    auto leLinhas = [this](const QStringList& sql, const QString& prefixo, int codigo, std::vector<Linha>& linhas) {
        abre(qyNew, sql, codigo);
        for (; !qyNew.eof(); qyNew.next())
            linhas.push_back({qyNew.fieldByName(prefixo + u"_Valor"_s).asFloat(),
                              qyNew.fieldByName(prefixo + u"_Moeda"_s).asInteger(),
                              qyNew.fieldByName(prefixo + u"_PpCc"_s).asString(),
                              qyNew.fieldByName(prefixo + u"_Nome"_s).asString()});
        qyNew.close();
    };

    abre(qyMas, {u"SELECT * from S_Custo"_s, u"where Cus_CodServ = :pp1"_s}, processo);
    e.temCustos = leSlots(qyMas, u"Cus"_s, e.custos);
    leLinhas({u"SELECT * from S_CustoNew"_s, u"where Csn_CodServ = :pp1"_s}, u"Csn"_s, processo, e.custosNovos);
    abre(qyHou, {u"SELECT * from S_Adicional"_s, u"where Adc_CodServ = :pp1"_s}, processo);
    e.temTaxas = leSlots(qyHou, u"Adc"_s, e.taxas);
    leLinhas({u"SELECT Adn_Valor, Adn_Moeda, Adn_PpCc, Adn_Nome"_s, u"from S_AdicionalNew"_s,
              u"where Adn_CodServ = :pp1"_s},
             u"Adn"_s, processo, e.taxasNovas);

    // The rates as the list holds them now.
    AbreTaxasServ();
    db::Query& taxas = session().fin().qyTxCServ;
    for (taxas.first(); !taxas.eof(); taxas.next())
        e.cambio.push_back({taxas.fieldByName(u"CsTx_Moeda"_s).asInteger(), taxas.fieldByName(u"CsTx_Taxa"_s).asFloat()});
    taxas.first();
    abre(qyBusca, {u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s}, -1);
    for (; !qyBusca.eof(); qyBusca.next())
        e.siglas.insert(qyBusca.fieldByName(u"Mo_Codigo"_s).asInteger(), qyBusca.fieldByName(u"Mo_Sigla"_s).asString());
    qyBusca.close();
    return e;
}

void TF_Cost_Serv::GravaTotaisResultado(const resultado::serv::Totais& t)
{
    db::Query& cost = qyCServ();
    cost.fieldByName(u"Cs_MaTotais"_s).setAsFloat(t.MaTotais);
    cost.fieldByName(u"Cs_HoTotais"_s).setAsFloat(t.HoTotais);
    cost.fieldByName(u"Cs_CcTotais"_s).setAsFloat(t.CcTotais);
    cost.fieldByName(u"Cs_PpTotais"_s).setAsFloat(t.PpTotais);
    cost.fieldByName(u"Cs_ResultValor"_s).setAsFloat(t.ResultValor);
    cost.fieldByName(u"Cs_ResultTipo"_s).setAsString(t.ResultTipo);
    PintaResultado();
}

void TF_Cost_Serv::SB_CalcularClick()
{
    Panel1->setFocus();
    if (qyCServ().state() != db::DsState::Edit)
        Para(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation);
    const auto resposta = resultado::serv::calcula(LeEntrada(), resultado::serv::Modo::Calcular);
    for (const QString& aviso : resposta.avisos)
        Informa(aviso);
    switch (resposta.parada) {
    case resultado::Parada::Nenhuma:
        break;
    case resultado::Parada::SemMoedaResultado:
        Para(resposta.mensagem, ui::mkInformation);
    case resultado::Parada::SemTaxaLinha:
        Para(resposta.mensagem, ui::mkWarning);
    case resultado::Parada::SemTaxaResultado:
        Para(resposta.mensagem, ui::mkError);
    }
    GravaTotaisResultado(resposta.totais);
}

void TF_Cost_Serv::RecalculaAbertura()
{
    db::Query& cost = qyCServ();
    if (!cost.active() || cost.isEmpty())
        return;
    // Only a sheet saved once through the navigator, neither closed nor
    // audited, is worked out again: the others keep their stored figures.
    if (db::dateSet(cost.fieldByName(u"Cs_Finaliza"_s).asDate())
        || db::dateSet(cost.fieldByName(u"Cs_Auditoria"_s).asDate())
        || !db::dateSet(cost.fieldByName(u"Cs_UsuData"_s).asDate()))
        return;
    const auto resposta = resultado::serv::calcula(LeEntrada(), resultado::serv::Modo::Abertura);
    // The sheet is put in edit before the calculation, as on the master
    // sheet: a stop leaves it there, unsaved, for the user to complete the
    // rates and calculate again or cancel.
    cost.edit();
    if (resposta.parada != resultado::Parada::Nenhuma) {
        // A line without its rate would drop out of the figures: nothing is
        // saved, the stored figures stay.
        MD.execute(resposta.mensagem,
                   resposta.parada == resultado::Parada::SemTaxaResultado ? ui::mkError : ui::mkWarning,
                   PegaIdioma());
        return;
    }
    GravaTotaisResultado(resposta.totais);
    // No stamp and no history: the figures follow the lines, nobody edited.
    GravaFolhaAbertura(cost, session().fin().upCServ, u"S_Cost_Serv"_s, ColunasFolhaServ(false),
                       [this] { MostraFolhaGravada(); });
}

void TF_Cost_Serv::MostraFolhaGravada()
{
    LeFolhaServ();
    FormataCamposResultado();
    PintaResultado();
}

void TF_Cost_Serv::PintaResultado()
{
    db::Query& cost = qyCServ();
    PintaValorResultado(cost.active() ? cost.fieldByName(u"Cs_ResultValor"_s).asFloat() : 0, DBText1, DBEdit36);
}

void TF_Cost_Serv::FormataCamposResultado()
{
    for (const char* t : kTotais)
        caixas_.value(QLatin1String(t))->setDisplayFormat(u"#,##0.00"_s);
    DBEdit36->setDisplayFormat(u"#,##0.00"_s);
    DBDateEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    DB_UsuData->setDisplayFormat(u"dd/MM/yyyy"_s);
    DB_UsuHora->setDisplayFormat(u"HH:mm:ss"_s);
}

void TF_Cost_Serv::Status()
{
    StatusPanel[1]->setText(session().fin().ModoCServ);
}

bool TF_Cost_Serv::Navegando() const
{
    return session().fin().DS_CServ.state() == db::DsState::Browse;
}

int TF_Cost_Serv::LeFolhaServ()
{
    db::Query& cost = qyCServ();
    const int processo = CodigoProcesso();
    cost.close();
    cost.SQL = QStringList{u"SELECT * from S_Cost_Serv"_s, u"where Cs_CodReser = :ppCod"_s};
    cost.paramByName(u"ppCod"_s).setAsInteger(processo);
    cost.open();
    return processo;
}

void TF_Cost_Serv::AbreResultadoServ()
{
    db::Query& cost = qyCServ();
    const int processo = LeFolhaServ();
    if (cost.fieldByName(u"Cs_Codigo"_s).asInteger() != 0 || processo <= 0)
        return;
    db::Transaction unidade(session().connection());
    cost.insert();
    cost.fieldByName(u"Cs_CodReser"_s).setAsInteger(processo);
    postaFolha(false);
    unidade.commit();
}

void TF_Cost_Serv::FormShow()
{
    GB_Comissao->setTitle({});
    SB_PL->setText(u"P/L  "_s + session().constantes().EdLocSigla);
    abre(session().cad1().qyMoeda, {u"SELECT * from A_Moeda"_s}, -1);
    AbreResultadoServ();
    FormataCamposResultado();
    AbreTaxasServ();
    CriaTaxasPadraoServ();
    // The day's rates belong to the list before the first calculation, not
    // only once the rate screen was opened.
    IncluiTaxasDia();
    RecalculaAbertura();
    PintaResultado();
    Status();
    Panel1->setFocus();
}

bool TF_Cost_Serv::FormCloseQuery()
{
    return registro::confirmaSaida(qyCServ(), MD, false);
}

void TF_Cost_Serv::DBNavigator1BeforeAction(ui::DBNavigator::Button button)
{
    Panel1->setFocus();
    db::Query& cost = qyCServ();
    switch (button) {
    case ui::DBNavigator::nbEdit:
        ConfereEdicaoResultado(cost);
        break;
    case ui::DBNavigator::nbPost: {
        if (cost.state() != db::DsState::Edit && cost.state() != db::DsState::Insert)
            return;
        ConfereFechamentoResultado(cost);
        const bool editando = cost.state() == db::DsState::Edit;
        CarimbaRegistro(cost, u"Cs"_s);
        // The history key of this sheet records nothing; the call stays in
        // the navigator's unit all the same, with the post.
        if (editando)
            history::GravaAlteracaoArquivo(*this, cost.fieldByName(u"Cs_Codigo"_s).asString(), u"U_Cost_Serv"_s);
        GravaFolhaEditada(cost, session().fin().upCServ, u"S_Cost_Serv"_s, ColunasFolhaServ(true),
                          [this] { MostraFolhaGravada(); });
        break;
    }
    default:
        break;
    }
}

void TF_Cost_Serv::DBNavigator1Click(ui::DBNavigator::Button)
{
    Status();
}

bool TF_Cost_Serv::DBDateEdit1Enter()
{
    if (Navegando() || TemNivelSemAviso(u"29"_s))
        return true;
    Panel1->setFocus();
    AvisaSemAutorizacao(u"29"_s);
    return false;
}

void TF_Cost_Serv::Anda(int movimento)
{
    if (session().serv().DS_Serv.state() != db::DsState::Browse) {
        Informa(cadastro::textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    registro::anda(session().serv().qyServ, MD, registro::Movimento(movimento));
    // The next sheet is opened (or made) as it stands: moving neither seeds
    // rates nor works the figures out again.
    AbreResultadoServ();
    FormataCamposResultado();
    AbreTaxasServ();
    PintaResultado();
    Status();
}

void TF_Cost_Serv::SB_PrimeiroClick()
{
    Anda(int(registro::Movimento::Primeiro));
}

void TF_Cost_Serv::SB_AnteriorClick()
{
    Anda(int(registro::Movimento::Anterior));
}

void TF_Cost_Serv::SB_ProximoClick()
{
    Anda(int(registro::Movimento::Proximo));
}

void TF_Cost_Serv::SB_UltimoClick()
{
    Anda(int(registro::Movimento::Ultimo));
}

void TF_Cost_Serv::SB_TaxasClick()
{
    Panel1->setFocus();
    openScreen(u"TF_Cost_ServTx"_s, {}, this);
}

void TF_Cost_Serv::SB_PLClick()
{
    if (!Navegando()) {
        Informa(cadastro::textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    openScreen(u"TF_Cost_ServPL"_s,
               {{u"L_Refe"_s, DB_Referencia->text()},
                {u"EdCodServ"_s, QString::number(CodigoProcesso())},
                {u"L_Modal"_s, L_Modal->text()}},
               this);
}

void TF_Cost_Serv::SB_PrintClick()
{
    ImprimeResultado(*this);
}

void TF_Cost_Serv::SB_PdfClick()
{
    SalvaPdfResultado(*this);
}

void TF_Cost_Serv::SB_FecharClick()
{
    close();
}
