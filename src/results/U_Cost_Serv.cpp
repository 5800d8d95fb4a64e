/*
 * Runs the result screen of one process: on showing, it finds or creates the sheet row, loads the
 * exchange rates, works the figures out again where that is allowed, and paints them. Opening and
 * the Calcular button share one path: LeEntrada gathers the lines and rates,
 * resultado::serv::calcula works on them, and GravaTotaisResultado puts the answer into the row.
 * The process, sheet and rate queries belong to the session, so the methods depend on which row
 * those queries stand on. The sheet must be open before its rates, and its row in edit before
 * figures are written.
 */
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

// Reopens q on a new statement: close, set the text, bind, open. A code of zero or more is bound
// to :pp1, so such a statement must contain that parameter; a negative code, such as the -1 passed
// for the A_Moeda lists, skips the binding. Zero is bound like any other code, which is what
// happens when CodigoProcesso finds no process.
void abre(db::Query& q, const QStringList& sql, int codigo)
{
    q.close();
    q.SQL = sql;
    if (codigo >= 0)
        q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
}

// Shared by the column list and by FormataCamposResultado, so a name added here needs both a
// column in S_Cost_Serv and a box on the screen.
const char* const kTotais[] = {"Cs_MaTotais", "Cs_HoTotais", "Cs_CcTotais", "Cs_PpTotais"};

} // namespace

// Gives the key and the process link, the four totals, then the result and close columns: 2 + 4 +
// 4 = 10 names, or 13 with the stamp. AbreResultadoServ and RecalculaAbertura ask for the short
// list, so neither of them writes the stamp.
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

// Posts the current row of the sheet query with the columns of this screen. It opens no
// transaction of its own, so the caller provides one, as AbreResultadoServ does.
void postaFolha(bool comCarimbo)
{
    TDataModule::postOnly(qyCServ(), session().fin().upCServ, u"S_Cost_Serv"_s, ColunasFolhaServ(comCarimbo));
}

} // namespace

// Hands the base screen the session's sheet, process and rate queries, then builds the widgets.
// The boxes in GB_Master are bound to the process's data source and the four totals to the
// sheet's, so the header and the figures follow two different rows.
TF_Cost_Serv::TF_Cost_Serv(QWidget* owner)
    : TelaResultado(owner, "F_Cost_Serv",
                    {session().fin().qyCServ, session().fin().DS_CServ, session().fin().upCServ, u"S_Cost_Serv"_s,
                     session().serv().qyServ, session().fin().qyTxCServ, session().fin().ModoCServ})
{
    // Stays hidden: it only carries the process kind as text, which the printed sheet turns into
    // its title.
    Ed_Tipo = ui::named(new QLineEdit(this), "Ed_Tipo");
    Ed_Tipo->setVisible(false);

    montaPainel();
    SB_Print = ui::textButton(Panel1, "SB_Print", u"Imprimir"_s, u"Impressão"_s);
    SB_Pdf = ui::textButton(Panel1, "SB_Pdf", u"PDF"_s, u"PDF"_s);
    SB_PL = ui::textButton(Panel1, "SB_PL", u"P/L"_s, u"P/L"_s);
    fechaPainel({SB_Print, SB_Pdf, SB_PL});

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

    db::DataSource* cost = &session().fin().DS_CServ;
    // One entry per group of figures. The references are bound to the class's own pointers, so the
    // loop below both creates the widgets and fills GB_Hou, DB_HoTotais and the others. A null sub
    // leaves out the "(H - M)" line.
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

    // Comes before the two buttons because they take GB_Resultado as their parent, and montaRodape
    // in turn needs SB_Taxas to exist.
    montaResultado(u"RESULTADO"_s);
    SB_Calcular = ui::textButton(GB_Resultado, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    SB_Taxas = ui::textButton(GB_Resultado, "SB_Taxas", u"Taxas"_s, u"Taxas"_s);
    // The stamp of the last save; the sheet keeps no change history of its
    // own, so the group has no button to list one.
    montaRodape(SB_Taxas, false);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(GB_Resultado, 3);
    rodape->addWidget(GB_Finaliza, 1);
    rodape->addWidget(GB_Alteracao, 2);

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

    // SB_Taxas is declared by this class and its click handler is no override, so it is wired
    // here.
    connect(SB_Taxas, &QToolButton::clicked, this, ui::guard([this] { SB_TaxasClick(); }));
    ligaBotoes();
}

// Answers 0 when the process query is closed or empty. Callers must read 0 as "no process", as
// AbreResultadoServ does with its test for processo <= 0.
int TF_Cost_Serv::CodigoProcesso() const
{
    db::Query& serv = session().serv().qyServ;
    return serv.active() && !serv.isEmpty() ? serv.fieldByName(u"Sv_Codigo"_s).asInteger() : 0;
}

// Collects the whole input of a calculation in a fresh Entrada. Costs and charges each come from
// two tables: one holds fourteen slots side by side in a row, the other one line per row, and they
// are kept in separate vectors. The screen's work queries qyMas, qyHou, qyNew and qyBusca are
// reused, so whatever they held before is gone afterwards.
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
        // All fourteen slots are passed on, empty ones included, so slot n lands at index n - 1.
        // With prefix "Cus" and n = 3 the columns are Cus_Tx3VlrOri, Cus_Tx3Md, Cus_Tx3Pgto and
        // Cus_Tx3Nome. Without a row the loop does not run, and the returned flag lets the
        // calculation tell a missing row from one full of zeros.
        for (int n = 1; n <= 14 && tem; ++n) {
            const QString p = prefixo + u"_Tx"_s + QString::number(n);
            linhas.push_back({q.fieldByName(p + u"VlrOri"_s).asFloat(), q.fieldByName(p + u"Md"_s).asInteger(),
                              q.fieldByName(p + u"Pgto"_s).asString(), q.fieldByName(p + u"Nome"_s).asString()});
        }
        return tem;
    };
    // Reads a table that has one line per row. The same qyNew serves the costs and then the
    // charges, so the lines are copied out and the query is closed before the next use.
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
    // The loop leaves this shared list past its last row, so the cursor is put back on the first
    // rate.
    taxas.first();
    abre(qyBusca, {u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s}, -1);
    for (; !qyBusca.eof(); qyBusca.next())
        e.siglas.insert(qyBusca.fieldByName(u"Mo_Codigo"_s).asInteger(), qyBusca.fieldByName(u"Mo_Sigla"_s).asString());
    qyBusca.close();
    return e;
}

// Needs the sheet's row in edit: SB_CalcularClick checks for it and RecalculaAbertura calls edit()
// first. It sets fields and repaints but posts nothing, so the figures are not saved until the
// caller or the user does it.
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
    // Takes the focus away from the box being edited before the row's state and values are read.
    Panel1->setFocus();
    if (qyCServ().state() != db::DsState::Edit)
        Para(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation);
    const auto resposta = resultado::serv::calcula(LeEntrada(), resultado::serv::Modo::Calcular);
    // Warnings come before the stop is examined, so the user sees them even when the calculation
    // could not finish.
    for (const QString& aviso : resposta.avisos)
        Informa(aviso);
    // Para ends the click by throwing, so the stop cases need no break and the totals are reached
    // only with Parada::Nenhuma.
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

// Called by FormShow, not when moving to another sheet. A sheet that AbreResultadoServ has just
// created was posted without the stamp, so with Cs_UsuData unset it is left alone here.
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
    // Unlike the button, this path does not show the warnings in resposta.avisos, and a stop ends
    // in a plain return, so FormShow goes on to paint the stored sheet.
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

// The base class formats its own boxes first; the four totals are added here with a thousands
// separator and two decimals, so 1234.5 shows two decimal places. The printed sheet copies the
// text of these boxes and so inherits the format.
void TF_Cost_Serv::FormataCamposResultado()
{
    TelaResultado::FormataCamposResultado();
    for (const char* t : kTotais)
        caixaDe(QLatin1String(t))->setDisplayFormat(u"#,##0.00"_s);
}

QStringList TF_Cost_Serv::ColunasDaFolha(bool comCarimbo) const
{
    return ColunasFolhaServ(comCarimbo);
}

void TF_Cost_Serv::GravaHistorico()
{
    // The history key of this sheet records nothing; the call stays in the
    // navigator's unit all the same, with the post.
    history::GravaAlteracaoArquivo(*this, qyCServ().fieldByName(u"Cs_Codigo"_s).asString(), u"U_Cost_Serv"_s);
}

// Cs_CodReser is the column that ties a sheet to its process. The process code is answered even
// when no sheet was found, which is how AbreResultadoServ knows what to create.
int TF_Cost_Serv::LeFolha()
{
    return LeFolhaDe(u"Cs_CodReser"_s, CodigoProcesso());
}

// A nonzero Cs_Codigo means the sheet exists, and without a process there is nothing to create.
// Otherwise, for process 57, LeFolha answers 57, Cs_Codigo reads 0, and a row with Cs_CodReser =
// 57 is posted and committed in a transaction of its own.
void TF_Cost_Serv::AbreResultadoServ()
{
    db::Query& cost = qyCServ();
    const int processo = LeFolha();
    if (cost.fieldByName(u"Cs_Codigo"_s).asInteger() != 0 || processo <= 0)
        return;
    db::Transaction unidade(session().connection());
    cost.insert();
    cost.fieldByName(u"Cs_CodReser"_s).setAsInteger(processo);
    postaFolha(false);
    unidade.commit();
}

// The order matters. Rates are keyed by the sheet's code, so the sheet is found or created first;
// the standard rates and the day's rates are added before RecalculaAbertura reads the list.
// PintaResultado runs once more at the end because RecalculaAbertura can return early without
// painting.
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

bool TF_Cost_Serv::PodeAndar() const
{
    return session().serv().DS_Serv.state() == db::DsState::Browse;
}

void TF_Cost_Serv::MostraOutraFolha()
{
    // The next sheet is opened (or made) as it stands: moving neither seeds
    // rates nor works the figures out again.
    AbreResultadoServ();
    FormataCamposResultado();
    AbreTaxasServ();
    PintaResultado();
    Status();
}

void TF_Cost_Serv::SB_TaxasClick()
{
    Panel1->setFocus();
    openScreen(u"TF_Cost_ServTx"_s, {}, this);
}

// Does nothing unless ConfereNavegando agrees. The keys passed on are the object names of widgets
// in the P/L screen, so renaming one there means renaming it here. The process code travels as
// text and is turned back into a number by CalculaTotais.
void TF_Cost_Serv::SB_PLClick()
{
    if (!ConfereNavegando())
        return;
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

