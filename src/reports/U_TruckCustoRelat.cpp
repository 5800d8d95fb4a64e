/*
 * Reports the costs of truck masters in three steps that share the session's qyPesq: a filter
 * searches, a list shows the rows, and an options form writes them to an Excel sheet. The list
 * hands the period, the count and the description lines to the options form as named parameters,
 * and allows the "paid only" box just for a search by payment date. The export reads the query
 * through a separate pass. For each row it writes the ticked master columns, then the cost
 * concepts from the fixed slots and from the open-ended cost rows.
 */
#include "reports/U_TruckCustoRelat.h"

#include "calendar/U_Periodo.h"
#include "data/Slots.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Reserva_Custo_Excel.h"
#include "periodo/PlanilhaPeriodo.h"
#include "periodo/ConceitosPeriodo.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace relatorio {

namespace {

// Both limits are inclusive. The lines start with "and", so they must follow a where clause, which
// the base SELECT supplies in its last line.
QStringList PeriodoCustoMaster(const QString& coluna)
{
    return {u"and "_s + coluna + u" >= :DataI"_s, u"and "_s + coluna + u" <= :DataF"_s};
}

// The code picked in the lookup is compared through :pp1, so the items built here differ only in
// their column.
Opcao CodigoCustoMaster(const QString& texto, Cadastro cadastro, const QString& coluna)
{
    return {texto, cadastro, {u"and "_s + coluna + u" = :pp1"_s}, {}};
}

Descricao MontaDescricaoCustoMaster()
{
    Descricao d;
    d.titulo = u"Relatório Custos - Truck"_s;
    d.tituloLista = u"Result"_s;
    d.contados = u"Master"_s;
    d.tipo = u"truck"_s;
    // The outer joins keep a master that has no cost row or no cost sheet, with nulls in those
    // columns. A master with two cost rows comes out as two rows.
    d.base = {u"SELECT * from S_TruckMaster"_s, u"LEFT OUTER JOIN S_CustoMaster"_s, u"ON Mat_Codigo = Cum_CodMaster"_s,
              u"LEFT OUTER JOIN S_CostSheet"_s, u"ON Mat_Codigo = Cs_CodMaster"_s, u"where Mat_TipoParam = :Tp"_s};
    // The payment kind reads the cost rows first, through the slots' date
    // indexes, and looks each one's master up by key; the same columns in the
    // same order, and the same rows (a master without cost row has no paid
    // slot). CROSS JOIN keeps SQLite to that order: without statistics it
    // would rather walk every master of the kind by a kind index. The keys
    // picked once more by the sub-select of the payment lines keep
    // PostgreSQL's estimate small, so it looks the masters up by key too
    // instead of hashing the whole master table.
    d.datas = {
        {u"Inclusão"_s, PeriodoCustoMaster(u"Mat_InclusaoDt"_s)},
        {u"Saída Efetiva"_s, PeriodoCustoMaster(u"Mat_SaidaRealDt"_s)},
        {u"Pagamento"_s, conceitos::LinhasPagamento(u"Mat_Codigo"_s, u"S_CustoMaster"_s, u"Cum_CodMaster"_s, u"Cum"_s), {},
         {u"SELECT S_TruckMaster.*, S_CustoMaster.*, S_CostSheet.* from S_CustoMaster"_s,
          u"CROSS JOIN S_TruckMaster"_s, u"LEFT OUTER JOIN S_CostSheet"_s, u"ON Mat_Codigo = Cs_CodMaster"_s,
          u"where Mat_Codigo = Cum_CodMaster"_s, u"and Mat_TipoParam = :Tp"_s}},
    };
    d.opcoes = {
        {u"Período"_s, Cadastro::Nenhum, {}, {}},
        CodigoCustoMaster(u"Origem"_s, Cadastro::Porto, u"Mat_OriPortoCod"_s),
        CodigoCustoMaster(u"Terminal"_s, Cadastro::Terminal, u"Mat_OriTermCod"_s),
        CodigoCustoMaster(u"Transportadora"_s, Cadastro::Fornecedor, u"Mat_OriTranspCod"_s),
    };
    d.colunaFilial = u"Mat_OriPortoCod"_s;
    const QStringList direcao{u"and Mat_TipoExpImp = :ppMod"_s};
    // Lines and values pair up by position: item 1, EXP, uses the Mat_TipoExpImp line with "exp".
    // ALL is the fourth item; its line is empty, so :ppMod is not in the SQL and the value list
    // can stop at three.
    d.grupos = {GrupoFiltro{u"RG_Modal"_s,
                            u"Modalidade"_s,
                            {u"IMP"_s, u"EXP"_s, u"NAC"_s, u"ALL"_s},
                            3,
                            {direcao, direcao, direcao, {}},
                            u"ppMod"_s,
                            {u"imp"_s, u"exp"_s, u"nac"_s}}};
    // Each order ends with what makes a row unique (the master, its cost row
    // and its sheet), so rows tied in it come alike in the list and in the
    // export's narrower pass, on either engine.
    d.ordens = {{u"Referência"_s, u"Order by Mat_RefMaster, Mat_Codigo, Cum_Codigo, Cs_Codigo"_s},
                {u"Origem"_s, u"Order by Mat_OriPortoNome, Mat_Codigo, Cum_Codigo, Cs_Codigo"_s}};
    d.grade = {{u"Mat_InclusaoDt"_s, u"Inclusão"_s, 80, true},    {u"Mat_RefMaster"_s, u"Ref. Master"_s, 90, false},
               {u"Mat_NrMaster"_s, u"Número"_s, 110, false},       {u"Mat_SaidaRealDt"_s, u"Saida"_s, 80, true},
               {u"Mat_FinalOperDt"_s, u"Finaliza (OPE)"_s, 90, true}, {u"Cs_Finaliza"_s, u"Finaliza (FIN)"_s, 90, true},
               {u"Mat_OriPortoNome"_s, u"Origem"_s, 150, false}};
    d.consulta = []() -> db::Query& { return session().truck().qyPesq; };
    d.fonte = []() -> db::DataSource& { return session().truck().DS_Pesq; };
    d.botaoAbrir = u"SB_Master"_s;
    d.legendaAbrir = u"Master"_s;
    d.externa = false;
    d.checaTudo = true;
    return d;
}

} // namespace

const Descricao& DescricaoCustoMaster()
{
    // One instance, built at the first call, serves both the filter and the list.
    static const Descricao d = MontaDescricaoCustoMaster();
    return d;
}

} // namespace relatorio

// ---------------------------------------------------------------- filter

TF_TruckCusto_RelatPre::TF_TruckCusto_RelatPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoCustoMaster(), "F_TruckCusto_RelatPre", owner)
{
    // The description declares a single group, so it is at position 0. A group placed before it in
    // d.grupos would move it.
    RG_Modal = Grupos.at(0);
}

void TF_TruckCusto_RelatPre::FormShow()
{
    // The frame's own FormShow runs first, so the title set after it is the one that stays.
    TF_RelatorioPre::FormShow();
    setWindowTitle(Tr(u"Relatório"_s) + u" "_s + Tr(u"Custos"_s) + u" - Truck"_s);
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_TruckCusto_RelatPre::NovaLista()
{
    return std::make_unique<TF_TruckCusto_Relat>(this);
}

void TF_TruckCusto_RelatPre::PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e)
{
    lista.setWindowTitle(windowTitle());
    lista.L_pp1->setText(Tr(u"Data"_s) + u": "_s + RG_Data->itemText(e.data));
    lista.L_pp2->setText(Tr(u"Opção"_s) + u": "_s + RG_Opcao->itemText(e.opcao));
    // Keeps the position of the date item in the list's hidden field: 0 for Inclusão, 1 for Saída
    // Efetiva, 2 for Pagamento. SB_ExcelClick of the list reads it back, so reordering d.datas
    // also means changing the test there.
    if (auto* custo = dynamic_cast<TF_TruckCusto_Relat*>(&lista))
        custo->Ed_Data->setText(QString::number(e.data));
}

// ---------------------------------------------------------------- list

TF_TruckCusto_Relat::TF_TruckCusto_Relat(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoCustoMaster(), "F_TruckCusto_Relat",
                                   u"TF_TruckCusto_RelatExcel"_s, owner)
{
    SB_Master = SB_Abrir;
    Ed_Data = named(new QLineEdit(this), "Ed_Data");
    Ed_Data->hide();
    // A separate query for the currency checks, so they leave the rows and the position of the
    // list's query alone.
    qyBusca.setObjectName(u"qyBusca"_s);
    qyBusca.setConnection(&session().connection());
    qyBusca.cachedUpdates = false;
}

// Tells whether some currency has the flag `coluna` set, and if not, asks the user to register it,
// naming it by `falta`. No row and a code of zero both count as missing.
bool TF_TruckCusto_Relat::TemMoeda(const QString& coluna, const QString& falta)
{
    qyBusca.close();
    // The column comes from this file's two fixed names only.
    qyBusca.SQL = QStringList{u"SELECT Mo_Codigo from A_Moeda"_s, u"where "_s + coluna + u" = :ppMo"_s};
    qyBusca.paramByName(u"ppMo"_s).setAsBoolean(true);
    qyBusca.open();
    // eof is tested first, so the field is read only when there is a row.
    const bool tem = !qyBusca.eof() && qyBusca.field(0).asInteger() != 0;
    // Closed before the message, so no result stays open while the user reads it.
    qyBusca.close();
    if (!tem)
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Cadastrar"_s) + u" "_s + Tr(u"Moeda"_s) + u" "_s + Tr(falta),
                   ui::mkInformation, PegaIdioma());
    return tem;
}

void TF_TruckCusto_Relat::SB_ExcelClick()
{
    if (!relatorio::PermiteSaida())
        return;
    // The second currency is checked only when the first is found, so the user gets one message at
    // a time.
    if (!TemMoeda(u"Mo_Local"_s, u"Nacional"_s) || !TemMoeda(u"Mo_Dolar"_s, u"USD"_s))
        return;
    db::Query& q = session().truck().qyPesq;
    // Needs a name: an unnamed object would end on this line, while this one lives until the
    // function returns, after openScreen.
    const excel::ListExport solta({SB_Excel, nullptr, nullptr, &q, excel::RowAfter::First});
    q.first();
    // The keys are the widget names of TF_TruckCusto_RelatExcel. Renaming a widget there means
    // renaming its key here.
    ScreenParams p{{u"Caption"_s, windowTitle()}, {u"L_De"_s, L_De->text()},     {u"L_Ate"_s, L_Ate->text()},
                   {u"L_Qte"_s, L_Qte->text()},   {u"EdQte"_s, EdQte->text()},  {u"Ed_pp1"_s, L_pp1->text()},
                   {u"Ed_pp2"_s, L_pp2->text()}};
    // "2" is the position of Pagamento among the date items. For the other dates the options form
    // keeps the box disabled, as its constructor left it.
    if (Ed_Data->text() == u"2"_s)
        p.push_back({u"CB_Opcao.enabled"_s, u"True"_s});
    openScreen(telaExcel(), p, this);
}

// ---------------------------------------------------------------- cost lines

namespace custoMaster {

// Prepares the reading of the cost rows in S_CustoMasterNew, which are tied to a master by
// Cmn_CodMaster and matched with Mat_Codigo of the list's row.
conceitos::Abertos LeLinhasAbertas()
{
    return conceitos::LeAbertos(u"S_CustoMasterNew"_s, u"Cmn"_s, u"Cmn_CodMaster"_s, u"Mat_Codigo"_s);
}

} // namespace custoMaster

// ---------------------------------------------------------------- Excel options

namespace {

// One row per tick box: its object name, its caption in UTF-8, and the column it exports. The
// position in the table also matters, as ValorMaster and CaixasMaster count by it.
struct CaixaCustoMaster {
    const char* nome;
    const char* legenda;
    const char* campo; // the list's column the box writes
};

// In the order the sheet writes them.
const CaixaCustoMaster kCaixasCustoMaster[] = {
    {"CB_IncHouse", "Inclusão", "Mat_InclusaoDt"},
    {"CB_RefMaster", "Ref. Master", "Mat_RefMaster"},
    {"CB_DocNr", "Documento", "Mat_NrMaster"},
    {"CB_Origem", "Origem", "Mat_OriPortoNome"},
    {"CB_TermOri", "Terminal", "Mat_OriTermNome"},
    {"CB_Transp", "Transportadora", "Mat_OriTranspNome"},
    {"CB_Modal", "Modalidade", "Mat_TipoExpImp"},
    {"CB_Saida", "Saida", "Mat_SaidaRealDt"},
    {"CB_Agente", "Agente", "Mat_AgenteNome"},
    {"CB_FinalOPE", "Finalização Operacional", "Mat_FinalOperDt"},
    {"CB_FinalFIN", "Finalização Financeira", "Cs_Finaliza"},
};

// The value of master box i of the current row, its column `coluna`, as the
// sheet writes it.
QString ValorMaster(db::Query& q, int i, int coluna)
{
    const db::Field campo = q.field(coluna);
    // The cases are positions in kCaixasCustoMaster: 0, 7, 9 and 10 are the dates, 6 is the
    // direction, and the rest are plain text. Inserting a box before one of these shifts the
    // numbers, and a date would then be written as plain text.
    switch (i) {
    case 0:
    case 7:
    case 9:
    case 10: return db::dateSetText(campo.asDate());
    case 6: {
        const QString t = campo.asString();
        if (t == u"imp"_s)
            return Tr(u"Importação"_s);
        if (t == u"exp"_s)
            return Tr(u"Exportação"_s);
        if (t == u"nac"_s)
            return Tr(u"Nacional"_s);
        // Another direction, or none, leaves the cell empty.
        return {};
    }
    default: return campo.asString();
    }
}

} // namespace

TF_TruckCusto_RelatExcel::TF_TruckCusto_RelatExcel(QWidget* owner)
    : ui::Form(owner, "F_TruckCusto_RelatExcel", u"Result"_s)
{
    L_De = named(new QLabel(this), "L_De");
    L_Ate = named(new QLabel(this), "L_Ate");
    Label1 = named(new QLabel(u"Master"_s, this), "Label1");
    L_Qte = named(new QLabel(this), "L_Qte");
    EdQte = named(new QLineEdit(this), "EdQte");
    Ed_pp1 = named(new QLineEdit(this), "Ed_pp1");
    Ed_pp2 = named(new QLineEdit(this), "Ed_pp2");
    // These three stay hidden: they only carry values handed over by the list, the count for the
    // row check and the two description lines for the sheet's heading.
    EdQte->hide();
    Ed_pp1->hide();
    Ed_pp2->hide();

    GroupBox2 = named(new QGroupBox(u"GERAL:"_s, this), "GroupBox2");
    auto* grade = new QGridLayout(GroupBox2);
    // Written order, as kCaixasCustoMaster.
    QCheckBox** const membros[] = {&CB_IncHouse, &CB_RefMaster, &CB_DocNr, &CB_Origem,   &CB_TermOri, &CB_Transp,
                                   &CB_Modal,    &CB_Saida,     &CB_Agente, &CB_FinalOPE, &CB_FinalFIN};
    // Compares only the number of entries. Two members in the wrong order would still compile, and
    // each would get the other's caption and name.
    static_assert(std::size(membros) == std::size(kCaixasCustoMaster));
    for (size_t i = 0; i < std::size(membros); ++i) {
        const CaixaCustoMaster& c = kCaixasCustoMaster[i];
        *membros[i] = named(new QCheckBox(QString::fromUtf8(c.legenda), GroupBox2), c.nome);
        // Fills downwards, six to a column: box 5 is at row 5, column 0, and box 6 at row 0,
        // column 1. The eleventh box, index 10, ends at row 4, column 1, and CB_Todos takes the
        // cell below. A twelfth box would land on that same cell.
        grade->addWidget(*membros[i], int(i) % 6, int(i) / 6);
    }
    CB_Todos = named(new QCheckBox(u"Todos"_s, GroupBox2), "CB_Todos");
    grade->addWidget(CB_Todos, 5, 1);
    CB_RefMaster->setChecked(true);

    GroupBox1 = named(new QGroupBox(u"Opção"_s, this), "GroupBox1");
    CB_Opcao = named(new QCheckBox(GroupBox1), "CB_Opcao");
    // Starts disabled and unticked; the list's parameter enables it for a search by payment date.
    CB_Opcao->setEnabled(false);
    (new QHBoxLayout(GroupBox1))->addWidget(CB_Opcao);
    RG_Tipo = new ui::RadioGroup(u"RG_Tipo"_s, u"Conceitos"_s, {u"por linha"_s, u"por coluna"_s}, 2, this);
    RG_Tipo->setItemIndex(0);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(u"De:"_s, this));
    periodo->addWidget(L_De);
    periodo->addWidget(new QLabel(u"Até:"_s, this));
    periodo->addWidget(L_Ate);
    periodo->addStretch();
    periodo->addWidget(Label1);
    periodo->addWidget(L_Qte);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(GroupBox1, 1);
    opcoes->addWidget(RG_Tipo);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProgressBar1, 1);
    botoes->addWidget(SB_Excel);
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Calculadora);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(periodo);
    box->addWidget(GroupBox2, 1);
    box->addLayout(opcoes);
    box->addLayout(botoes);

    // Qt emits clicked for the user's action but not for setChecked, so ticking this box from code
    // would not change the others.
    connect(CB_Todos, &QCheckBox::clicked, this, ui::guard([this] { CB_TodosClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

// Must keep the order of kCaixasCustoMaster: MontaPlanilha uses a position in this list to find
// both the column and its format. The size check in the constructor does not cover this list.
std::vector<QCheckBox*> TF_TruckCusto_RelatExcel::CaixasMaster() const
{
    return {CB_IncHouse, CB_RefMaster, CB_DocNr, CB_Origem,  CB_TermOri, CB_Transp,
            CB_Modal,    CB_Saida,     CB_Agente, CB_FinalOPE, CB_FinalFIN};
}

void TF_TruckCusto_RelatExcel::FormShow()
{
    static const char* const kOpcaoCustoMaster[] = {"Usar Somente conceitos pagos no período.",
                                                    "Use Only paid concepts in the period.",
                                                    "Sólo utilice los conceptos pagados en el período."};
    // The language number is held between 1 and 3 and then made an index from zero: 2 gives the
    // English text, 0 falls back to the first and 5 to the last.
    CB_Opcao->setText(QString::fromUtf8(kOpcaoCustoMaster[qBound(1, PegaIdioma(), 3) - 1]));
    RG_Tipo->item(0)->setText((Tr(u"Por"_s) + u" "_s + Tr(u"Linha"_s)).toLower());
    RG_Tipo->item(1)->setText((Tr(u"Por"_s) + u" "_s + Tr(u"Coluna"_s)).toLower());
    // Each showing starts again with one concept per line, whatever was chosen before.
    RG_Tipo->setItemIndex(0);
}

// Copies the state of CB_Todos to the master boxes. Unticking it also clears Ref. Master, which
// starts ticked. CB_Opcao is not among them and keeps its state.
void TF_TruckCusto_RelatExcel::CB_TodosClick()
{
    for (QCheckBox* c : CaixasMaster())
        c->setChecked(CB_Todos->isChecked());
}

void TF_TruckCusto_RelatExcel::SB_ExcelClick()
{
    db::Query& q = session().truck().qyPesq;
    QWidget* lista = parentWidget();
    // The grid is found by name in the window that opened this form. Without a parent, or without
    // such a grid, the pointer is null.
    ui::DBGrid* grid = lista ? lista->findChild<ui::DBGrid*>(u"DBGrid1"_s) : nullptr;
    setFocus();
    // However the export ends, the button, the grid and the bar come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, grid, &q, excel::RowAfter::Stays});
    excel::writeOrSay(MD, [&] {
        // The count as a number, never its grouped display ("1.002"): a
        // list longer than a sheet is refused before anything is written.
        exporta.countRows(relatorio::QuantidadeEntregue(q, EdQte), 0, planilha::kLinhaTitulosInterna);
        // The rows go to the file as they are written.
        excel::Workbook book;
        book.stream(session().settings());
        MontaPlanilha(book.activeSheet());
        // Set only once the file is saved: if building the sheet throws, ArquivoExcel keeps its
        // earlier value.
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

// Writes the heading, the title row and then one block per row of the query. The ticked boxes are
// read once at the start, and the same positions serve for titles and values, so the two line up.
void TF_TruckCusto_RelatExcel::MontaPlanilha(excel::Sheet& s)
{
    // The rows through a pass of their own, reading only the columns the
    // sheet writes (the master's key for its open-ended rows, the boxes'
    // columns and the slots'): the list keeps what it has read.
    QStringList colunas{u"Mat_Codigo"_s};
    for (const CaixaCustoMaster& c : kCaixasCustoMaster)
        colunas << QString::fromLatin1(c.campo);
    // Slots are numbered from 1 up to and including slot::Count. The prefix has to be the one
    // given to conceitos::Slots below, or the pass would lack the columns that it reads.
    for (int n = 1; n <= slot::Count; ++n)
        colunas << conceitos::CamposSlot(u"Cum"_s, n);
    db::ListPass q(session().truck().qyPesq, colunas);
    // The currency signs of slots come from the active currencies only.
    const conceitos::Siglas siglas = SiglasAtivas();
    // The open-ended rows of the masters come a batch of the pass at a time.
    conceitos::Abertos abertas = custoMaster::LeLinhasAbertas();
    conceitos::Filtro filtro;
    filtro.porLinha = RG_Tipo->itemIndex() == 0;
    // CB_Opcao can be ticked by the user only after a payment search; otherwise it stays false and
    // the concepts are not limited to the paid ones.
    filtro.soPagos = CB_Opcao->isChecked();
    // The labels are read back as dates, day first. Text in another form gives an invalid QDate,
    // not an error.
    filtro.de = QDate::fromString(L_De->text(), u"dd/MM/yyyy"_s);
    filtro.ate = QDate::fromString(L_Ate->text(), u"dd/MM/yyyy"_s);

    const int titulos = planilha::EscreveCabecalho(
        s, false, planilha::TituloPeriodo(windowTitle(), L_De->text(), L_Ate->text(), L_Qte->text()),
        Ed_pp1->text() + u" - "_s + Ed_pp2->text());
    // Positions of the ticked boxes, in table order: with only Ref. Master and Saida ticked it
    // holds 1 and 7.
    std::vector<int> marcadas;
    const std::vector<QCheckBox*> caixas = CaixasMaster();
    for (size_t i = 0; i < caixas.size(); ++i)
        if (caixas[i]->isChecked())
            marcadas.push_back(int(i));
    // A dot goes in column 1 and another after the ticked columns, and the concepts start next to
    // it. With two boxes ticked, the titles take columns 2 and 3, the second dot column 4, and
    // primeiroGrupo is 5.
    s.cell(titulos, 1).setValue(u"."_s);
    int col = 1;
    for (int i : marcadas)
        s.cell(titulos, ++col).setValue(caixas[size_t(i)]->text());
    s.cell(titulos, ++col).setValue(u"."_s);
    const int primeiroGrupo = col + 1;
    planilha::EstilizaTitulos(s, false, titulos, conceitos::Titulos(s, titulos, primeiroGrupo, filtro.porLinha));
    planilha::FechaCabecalho(s, false, titulos);
    s.fitFrom(titulos);

    // The column indexes are looked up once, before the loop, instead of by name for each cell.
    // Entry k belongs to entry k of marcadas.
    std::vector<int> colunasMarcadas;
    for (int i : marcadas)
        colunasMarcadas.push_back(q.fieldByName(QString::fromLatin1(kCaixasCustoMaster[i].campo)).index());
    conceitos::Slots doMaster(u"Cum"_s);
    // Declared outside the loop, so the same vector is used for every row; le receives it before
    // each record is written.
    std::vector<conceitos::Conceito> fixos;
    const std::vector<conceitos::Conceito> nenhum;
    int linha = titulos + 1;
    // linha is the sheet's row, not the query's. A master may take several rows: one that starts
    // at row 8 and ends at row 10 brings linha to 10, and the loop's increment starts the next at
    // row 11.
    for (q.first(); !q.eof(); q.next(), ++linha) {
        // One step per row of the query, however many sheet rows it takes.
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        int c = 1;
        for (size_t k = 0; k < marcadas.size(); ++k)
            s.cell(linha, ++c).setNumberFormat(u"@"_s).setValue(ValorMaster(q, marcadas[k], colunasMarcadas[k]));
        doMaster.le(q, fixos);
        const std::vector<conceitos::Conceito>* a = abertas.linha(q);
        // A null pointer from abertas is replaced by the empty list, so the call gets a valid
        // reference.
        linha = conceitos::EscreveRegistro(s, linha, primeiroGrupo, filtro, fixos, a ? *a : nenhum, siglas);
        // Comes after the whole record, ticked columns and concepts alike, because the sheet is
        // streamed to the file and these rows are finished with.
        s.release(linha);
    }
    // After the loop linha is one past the last row written, hence the minus one. With no rows
    // this gives the title row itself.
    planilha::AjustaColunas(s, titulos, linha - 1);
}

// The options form is opened by the name given in the list's constructor, so that string and this
// one must match. The list is not registered, as NovaLista creates it directly.
void registraTelasCustoMaster()
{
    registerScreen<TF_TruckCusto_RelatPre>("TF_TruckCusto_RelatPre");
    registerScreen<TF_TruckCusto_RelatExcel>("TF_TruckCusto_RelatExcel");
}
