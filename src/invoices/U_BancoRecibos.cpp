/*
 * Pairs selected receipts with the deposits of one bank account and consolidates them when both
 * totals agree. The receipts come from the session's qyRec1, whose SQL this form reuses but does
 * not compose; the deposits sit in a working table shown through qyRec2 and arrive typed or
 * through naoident::Escolhe. MostraSelecao and MostraDepositos each recompute their own total from
 * the data and end in MostraDiferenca, and SB_ConsolidarClick compares the totals they stored. One
 * of the two therefore has to follow a change on its side. FormShow prepares the deposit table
 * before anything is typed.
 */
#include "invoices/U_BancoRecibos.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "bank/U_BancoProcura.h"
#include "invoices/U_BancoReciboNaoIdent.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/ui/AmountTyping.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Both queries belong to the session and outlive this form. The destructor closes the deposits and
// leaves the receipts as they are.
db::Query& recibosRecBco()
{
    return session().geral().qyRec1;
}

db::Query& depositosRecBco()
{
    return session().geral().qyRec2;
}

} // namespace

TF_BancoRecibos::TF_BancoRecibos(QWidget* owner) : ui::Form(owner, "F_BancoRecibos", u"Consolidar Recibos"_s)
{
    L_De = named(new QLabel(this), "L_De");
    L_Ate = named(new QLabel(this), "L_Ate");
    L_Total = named(new QLabel(this), "L_Total");
    EdQte = named(new QLineEdit(this), "EdQte");
    // Kept off the screen but still in use: SB_ExcelClick reads its text as the number of rows to
    // expect.
    EdQte->hide();
    auto* topo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(u"De:"_s, this), L_De, new QLabel(u"Até:"_s, this), L_Ate})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(L_Total);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"RB_NumRec"_s, u"Recibo"_s, 100),
                         ui::gridColumn(u"RB_Valor"_s, u"Valor"_s, 90, u"###,###,##0.00"_s),
                         ui::gridColumn(u"RB_Tipo"_s, u"Tp"_s, 30), ui::gridColumn(u"RB_House"_s, u"House"_s, 110),
                         ui::gridColumn(u"RB_Data"_s, u"Data Emissão"_s, 90),
                         ui::gridColumn(u"RB_Emis"_s, u"Recibo"_s, 90)});
    DBGrid1->setDataSource(&session().geral().DS_Rec1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CB_Todos = named(new QCheckBox(u"Todos"_s, this), "CB_Todos");

    GB_Banco = named(new QGroupBox(u"Escolher o Banco"_s, this), "GB_Banco");
    SB_Banco = ui::textButton(GB_Banco, "SB_Banco", u"Escolher o Banco"_s, u"Escolher o Banco"_s);
    EdNumero = named(new QLineEdit(GB_Banco), "EdNumero");
    EdNome = named(new QLineEdit(GB_Banco), "EdNome");
    EdAgencia = named(new QLineEdit(GB_Banco), "EdAgencia");
    EdConta = named(new QLineEdit(GB_Banco), "EdConta");
    // Read-only because SB_BancoClick fills these together with Banco; text typed here would no
    // longer match the account the deposits are included under.
    for (QLineEdit* e : {EdNumero, EdNome, EdAgencia, EdConta})
        e->setReadOnly(true);
    auto* gb = new QGridLayout(GB_Banco);
    gb->addWidget(SB_Banco, 0, 0);
    ui::addLabeled(gb, GB_Banco,
                   {{"BCO", EdNumero, 0, 1, 1}, {"Ag", EdAgencia, 1, 0, 1}, {"C/C", EdConta, 1, 2, 1}});
    gb->addWidget(EdNome, 2, 0, 1, 4);

    GB_Deposito = named(new QGroupBox(u"Depósitos:"_s, this), "GB_Deposito");
    DEdData = named(new ui::DateEdit(GB_Deposito), "DEdData");
    EdValor = named(new QLineEdit(GB_Deposito), "EdValor");
    ui::typesAmounts(EdValor);
    SB_IncluiDep = named(new QPushButton(u"Incluir o Depósito"_s, GB_Deposito), "SB_IncluiDep");
    auto* gd = new QGridLayout(GB_Deposito);
    ui::addLabeled(gd, GB_Deposito, {{"Dt", DEdData, 0, 0, 1}, {"R$", EdValor, 0, 2, 1}});
    gd->addWidget(SB_IncluiDep, 1, 0, 1, 4);
    DBGrid2 = named(new ui::DBGrid(this), "DBGrid2");
    DBGrid2->setColumns({ui::gridColumn(u"DP_Data"_s, u"Data"_s, 90),
                         ui::gridColumn(u"DP_Valor"_s, u"Valor"_s, 100, u"###,###,##0.00"_s)});
    DBGrid2->setDataSource(&session().geral().DS_Rec2);
    CB_NaoIdent = named(new QCheckBox(u"Usar Depósitos não identificados já lançados"_s, this), "CB_NaoIdent");

    pQte = named(new QLabel(this), "pQte");
    pTotal = named(new QLabel(this), "pTotal");
    pDeposito = named(new QLabel(this), "pDeposito");
    pQtDep = named(new QLabel(this), "pQtDep");
    pDiferenca = named(new QLabel(this), "pDiferenca");
    auto* paineis = new QGridLayout;
    // Each pair takes one grid column, its caption in row 0 and its value in row 1, so the order
    // here is the order on screen.
    const std::pair<const char*, QLabel*> legendas[] = {{"Quantidade:", pQte},
                                                         {"Total Recibo:", pTotal},
                                                         {"Total Depósito:", pDeposito},
                                                         {"Quantidade:", pQtDep},
                                                         {"Diferença: (Rec - Dep)", pDiferenca}};
    int col = 0;
    for (const auto& [texto, painel] : legendas) {
        paineis->addWidget(new QLabel(QString::fromUtf8(texto), this), 0, col);
        paineis->addWidget(painel, 1, col++);
    }

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    SB_Consolidar = named(new QPushButton(u"Consolidar"_s, this), "SB_Consolidar");
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Cancelar = named(new QPushButton(u"Cancelar"_s, this), "SB_Cancelar");
    SB_Fechar = named(new QPushButton(u"Fechar"_s, this), "SB_Fechar");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProgressBar1, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Excel, SB_Calendario, SB_Calculadora, SB_Consolidar,
                                                      SB_Cancelar, SB_Fechar})
        botoes->addWidget(w);

    auto* direita = new QVBoxLayout;
    direita->addWidget(GB_Banco);
    direita->addWidget(GB_Deposito);
    direita->addWidget(DBGrid2, 1);
    direita->addWidget(CB_NaoIdent);
    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(DBGrid1, 1);
    esquerda->addWidget(CB_Todos);
    meio->addLayout(esquerda, 3);
    meio->addLayout(direita, 2);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addLayout(meio, 1);
    box->addLayout(paineis);
    box->addLayout(botoes);
    box->addWidget(EdQte);

    listKeys({DBGrid1, DBGrid2});
    connect(DBGrid1, &QAbstractItemView::clicked, this, ui::guard([this] { DBGrid1Click(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guard([this] { DBGrid2DblClick(); }));
    // clicked, unlike toggled, is not sent when code changes the box. RelistaRecibos and
    // CB_NaoIdentClick can therefore untick these boxes without starting the handlers again.
    connect(CB_Todos, &QCheckBox::clicked, this, ui::guard([this] { CB_TodosClick(); }));
    connect(CB_NaoIdent, &QCheckBox::clicked, this, ui::guard([this] { CB_NaoIdentClick(); }));
    connect(SB_Banco, &QToolButton::clicked, this, ui::guard([this] { SB_BancoClick(); }));
    connect(SB_IncluiDep, &QPushButton::clicked, this, ui::guard([this] { SB_IncluiDepClick(); }));
    connect(SB_Consolidar, &QPushButton::clicked, this, ui::guard([this] { SB_ConsolidarClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Cancelar, &QPushButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_Fechar, &QPushButton::clicked, this, &QDialog::close);
    registerTexts();
}

// The queries are closed under runGuarded because an exception leaving a destructor would end the
// program.
TF_BancoRecibos::~TF_BancoRecibos()
{
    ui::runGuarded([] {
        depositosRecBco().close();
        session().fin().qyBanco.close();
    });
}

void TF_BancoRecibos::FormShow()
{
    // The grid marks the list's current row; nothing is selected until the
    // user clicks.
    DBGrid1->selectionModel()->clearSelection();
    CriaDeposito();
}

void TF_BancoRecibos::Erro(const QString& texto)
{
    MD.execute(texto, ui::mkError, PegaIdioma());
}

// Starts the deposits over. The query is closed while consolida::CriaDeposito prepares the table
// and is opened again by MostraDepositos, which also replaces the zero with the sum of what the
// table then holds.
void TF_BancoRecibos::CriaDeposito()
{
    depositosRecBco().close();
    consolida::CriaDeposito();
    TotalDeposito = 0;
    MostraDepositos();
}

// Total and count are worked out again from the whole table rather than adjusted by one amount, so
// including, removing and picking deposits all need just this call afterwards.
void TF_BancoRecibos::MostraDepositos()
{
    db::Query& q = depositosRecBco();
    q.close();
    // The table's name is asked of its layout at each reload, so the SQL is built again instead of
    // being kept.
    q.SQL = QStringList{u"Select * from "_s + consolida::LayoutDeposito().engineName(), u"ORDER BY DP_Data, DP_Valor"_s};
    q.open();
    // The panels are summed from the same reading function that SB_ConsolidarClick uses for the
    // deposits it hands over.
    const std::vector<consolida::Deposito> d = consolida::LeDepositos();
    TotalDeposito = consolida::SomaDepositos(d);
    pDeposito->setText(consolida::DuasCasas(TotalDeposito));
    pQtDep->setText(QString::number(d.size()));
    MostraDiferenca();
}

// Turns the grid's selection into receipts without touching the query's cursor. A closed query or
// a grid without a selection model gives an empty list, which SB_ConsolidarClick refuses.
std::vector<consolida::Recibo> TF_BancoRecibos::Selecionados()
{
    std::vector<consolida::Recibo> r;
    db::Query& q = recibosRecBco();
    if (!q.active() || !DBGrid1->selectionModel())
        return r;
    // Read in place: moving the list's cursor would make the grid select that
    // row alone and lose the user's selection.
    const auto valor = [&q](int linha, const char* campo) {
        return q.valueAt(linha, q.fieldIndex(QString::fromLatin1(campo)));
    };
    QList<int> linhas;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        linhas << i.row();
    // List order instead of selection order, so the same receipts give the same sequence however
    // the user picked them.
    std::sort(linhas.begin(), linhas.end());
    // The values go into consolida::Recibo by position, so this order has to match the order of
    // its members.
    for (int l : linhas)
        r.push_back({valor(l, "RB_CodRec").toInt(), valor(l, "RB_NumRec").toString(), valor(l, "RB_Valor").toDouble(),
                     valor(l, "RB_Tipo").toString(), valor(l, "RB_House").toString(),
                     valor(l, "RB_CodHouse").toInt()});
    return r;
}

// TotalRecibo is stored here and not summed again when consolidating, so code that changes the
// selection calls this afterwards.
void TF_BancoRecibos::MostraSelecao()
{
    const std::vector<consolida::Recibo> r = Selecionados();
    TotalRecibo = consolida::SomaRecibos(r);
    pQte->setText(QString::number(r.size()));
    pTotal->setText(consolida::DuasCasas(TotalRecibo));
    MostraDiferenca();
}

void TF_BancoRecibos::MostraDiferenca()
{
    const double d = consolida::Diferenca(TotalRecibo, TotalDeposito);
    pDiferenca->setText(consolida::DuasCasas(d));
    // Receipts minus deposits: 500.00 selected against 450.00 deposited leaves 50.00 in blue,
    // 450.00 against 500.00 leaves -50.00 in red, and an exact zero is black.
    pDiferenca->setStyleSheet(d > 0 ? u"color: blue;"_s : d < 0 ? u"color: red;"_s : u"color: black;"_s);
}

void TF_BancoRecibos::DBGrid1Click()
{
    MostraSelecao();
}

void TF_BancoRecibos::CB_TodosClick()
{
    if (CB_Todos->isChecked())
        DBGrid1->selectAll();
    else
        DBGrid1->clearSelection();
    // Selecting or clearing from code sends no clicked signal from the grid, so DBGrid1Click does
    // not run and the totals are refreshed here.
    MostraSelecao();
}

void TF_BancoRecibos::SB_BancoClick()
{
    // Deposits typed for another account never go with this one.
    CriaDeposito();
    // The deposits are already gone at this point: leaving the choice without a bank keeps the
    // earlier account and its fields, with an empty deposit list.
    if (!banco::EscolheBanco(this, banco::OrdemBancos::Numero))
        return;
    // EscolheBanco leaves the chosen account as the current row of qyBanco, from which the code
    // and the four fields are read.
    db::Query& q = session().fin().qyBanco;
    Banco = q.fieldByName(u"Bc_Codigo"_s).asInteger();
    EdNumero->setText(q.fieldByName(u"Bc_Numero"_s).asString());
    EdNome->setText(q.fieldByName(u"Bc_Nome"_s).asString());
    EdAgencia->setText(q.fieldByName(u"Bc_Agencia"_s).asString());
    EdConta->setText(q.fieldByName(u"Bc_Conta"_s).asString());
}

// The checks run in a fixed order: account, date, amount, date not after today, posting lock. The
// first that fails ends the method, so the table is written only when all have passed.
void TF_BancoRecibos::SB_IncluiDepClick()
{
    const QString grupo = Tr(u"Depósitos:"_s) + u" "_s;
    if (Banco <= 0) {
        Erro(Tr(u"Necessário"_s) + u" "_s + Tr(u"Escolher o Banco"_s));
        return;
    }
    const QDate data = DEdData->value();
    if (DEdData->isEmpty() || !data.isValid()) {
        Erro(grupo + Tr(u"Data inválida."_s));
        DEdData->setFocus();
        return;
    }
    // ValorDeposito reports through recusa why it gave no value. If it still says Amount, the text
    // did read as an amount but was not accepted as a deposit, and the general message is used;
    // otherwise amountRefusedText words the reason.
    text::AmountTyped recusa = text::AmountTyped::Amount;
    const std::optional<double> valor = consolida::ValorDeposito(EdValor->text(), &recusa);
    if (!valor) {
        Erro(grupo
             + (recusa == text::AmountTyped::Amount ? Tr(u"Valor Incorreto"_s) : ui::amountRefusedText(recusa, 2)));
        EdValor->setFocus();
        return;
    }
    // Asked for right before the comparison, so that the server's date and not the workstation's
    // decides what lies in the future. Today itself is accepted.
    PegaDataServidor();
    if (data > session().constantes().HojeServidor) {
        Erro(grupo + Tr(u"Data"_s) + u" "_s + Tr(u"maior que"_s) + u" "_s + Tr(u"Hoje"_s));
        DEdData->setFocus();
        return;
    }
    {
        // The posting-date lock holds for deposits as for every movement.
        TF_FuncaoRotina rotina(this);
        if (!rotina.ValidaDataBanco(data)) {
            DEdData->setFocus();
            return;
        }
    }
    consolida::IncluiDeposito(Banco, data, *valor);
    // Only the amount is emptied; the date stays in its field for a further deposit.
    EdValor->clear();
    MostraDepositos();
}

void TF_BancoRecibos::DBGrid2DblClick()
{
    db::Query& q = depositosRecBco();
    if (!q.active() || q.isEmpty())
        return;
    // Removes the row the query stands on, without asking. DP_Codigo identifies it, since two
    // deposits may share date and value.
    consolida::RemoveDeposito(q.fieldByName(u"DP_Codigo"_s).asInteger());
    MostraDepositos();
}

// The box serves as a button: ticking it opens the picker for the current account, and unticking
// it does nothing.
void TF_BancoRecibos::CB_NaoIdentClick()
{
    if (!CB_NaoIdent->isChecked())
        return;
    // The box never stays ticked.
    struct Desmarca {
        // Unticking in a destructor covers every way out of the method: the missing bank, the
        // normal end and an exception from the picker.
        QCheckBox* b;
        ~Desmarca() { b->setChecked(false); }
    } desmarca{CB_NaoIdent};
    if (EdNumero->text().trimmed().isEmpty()) {
        Erro(Tr(u"Necessário"_s) + u" "_s + Tr(u"Banco"_s));
        return;
    }
    // A deposit half typed is dropped before the picker opens.
    DEdData->clear();
    EdValor->clear();
    naoident::Escolhe(this, Banco, EdNome->text(), EdConta->text(), MD);
    // Escolhe does not tell whether anything was picked, so the list is read again in each case.
    MostraDepositos();
}

// Reads the receipts again with the same SQL, so that rows taken off the working table leave the
// grid. The stored total is not touched; the callers run MostraSelecao afterwards for that.
void TF_BancoRecibos::RelistaRecibos()
{
    CB_Todos->setChecked(false);
    db::Query& q = recibosRecBco();
    // A copy is taken before closing and put back after it, so the query reopens with the text it
    // had. With no SQL it stays closed, and Selecionados then gives no receipts.
    const QStringList sql = q.SQL;
    q.close();
    q.SQL = sql;
    if (!sql.isEmpty())
        q.open();
    DBGrid1->selectionModel()->clearSelection();
}

void TF_BancoRecibos::SB_ConsolidarClick()
{
    // Both lists are read once, before the question is asked. The same receipts are later
    // consolidated and taken off the working table, whatever happens to the grid in between.
    const std::vector<consolida::Recibo> recibos = Selecionados();
    const std::vector<consolida::Deposito> depositos = consolida::LeDepositos();
    // Nothing selected leaves the receipt panel blank, which never matches.
    if (recibos.empty() || !consolida::TotaisConferem(TotalRecibo, TotalDeposito)) {
        // Up to 15 significant digits instead of the panels' two decimals, so a difference the
        // panels round away can be seen; a total of 1234.50 appears as 1234.5.
        Erro(Tr(u"Parâmetro Inválido"_s) + u"\r\r"_s + u"Rec = "_s + QString::number(TotalRecibo, 'g', 15)
             + u"  Dep = "_s + QString::number(TotalDeposito, 'g', 15));
    } else if (MD.execute(Tr(u"Dados válidos"_s) + u" "_s + Tr(u"Confirma ?"_s), ui::mkConfirmation, PegaIdioma(),
                          ui::Buttons::YesNo)
               == ui::mrYes) {
        QString numero;
        // The unit rolled back: the list and the deposits start again, then
        // the refusal is told in its own words (an error already shown by
        // the data module is not told twice).
        const auto recomeca = [this] {
            RelistaRecibos();
            CriaDeposito();
            MostraSelecao();
        };
        // Each failure returns from its handler, so the success message and the removal of the
        // receipts below are reached only after Consolida has given a number.
        try {
            numero = consolida::Consolida(Banco, recibos, depositos);
        } catch (const db::SilentAbort&) {
            recomeca();
            return;
        } catch (const db::DbError& e) {
            recomeca();
            Erro(e.message());
            return;
        } catch (const std::exception& e) {
            recomeca();
            Erro(QString::fromStdString(e.what()));
            return;
        }
        MD.execute(Tr(u"Processo"_s) + u" "_s + Tr(u"Concluído"_s) + u"\r\r"_s + u"Nr.  "_s + numero,
                   ui::mkInformation, PegaIdioma());
        // The receipts leave the working table only once the consolidation stands. The sum that
        // follows then covers those still waiting, and EdQte takes the new count for the Excel
        // export.
        consolida::TiraConsolidados(recibos);
        const consolida::Totais t = consolida::SomaRecBco();
        L_Total->setText(QString::number(t.qte) + u" = $ "_s + consolida::DuasCasas(t.total));
        EdQte->setText(QString::number(t.qte));
    }
    // Reached after a success, but also after totals that differ or a "no" to the question: the
    // selection and the deposits start over in those cases too. MostraSelecao comes last because
    // it reads the relisted grid and shows the difference against the emptied deposits.
    RelistaRecibos();
    CriaDeposito();
    MostraSelecao();
}

void TF_BancoRecibos::SB_ExcelClick()
{
    if (!TemNivel(u"21"_s))
        return;
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &recibosRecBco(), excel::RowAfter::First});
    // Given before the export starts, which moves ProgressBar1 by one for each receipt written.
    exporta.countRows(EdQte->text().toInt());
    excel::writeOrSay(MD, [this] { ExportaRecibosExcel(); });
    // Walking the rows moved the grid's mark: the selection starts again.
    DBGrid1->selectionModel()->clearSelection();
    MostraSelecao();
}

// Rows 1 to 3 hold the title and the period, row 4 stays empty, row 5 has the headings and the
// receipts start in row 6. The walk moves the query's cursor, so SB_ExcelClick clears the
// selection afterwards.
void TF_BancoRecibos::ExportaRecibosExcel()
{
    db::Query& q = recibosRecBco();
    excel::Workbook book;
    excel::Sheet& s = book.activeSheet();
    s.range(1, 1, 1, 4).merge();
    s.cell(1, 1).setValue(u"Recibos não Consolidados"_s);
    s.range(2, 1, 2, 4).merge();
    s.cell(2, 1).setValue(Tr(u"De:"_s) + u" "_s + L_De->text() + u"  "_s + Tr(u"Até:"_s) + u" "_s + L_Ate->text());
    s.range(3, 1, 3, 4).merge();
    const QString titulos[] = {Tr(u"Recibo"_s), Tr(u"Valor"_s), u"Tp"_s, u"House"_s, Tr(u"Emissão"_s), Tr(u"Emitente"_s)};
    for (int c = 0; c < 6; ++c)
        s.cell(5, c + 1).setValue(titulos[c]);
    // Starts on the heading row and is raised before each receipt is written: three receipts fill
    // rows 6 to 8 and leave it at 8, none leaves it at 5.
    int linha = 5;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        // The text format "@" is set before the value, so that Excel keeps a number such as 00123
        // with its zeros. The date column gets it too and stays as the list shows it.
        s.cell(linha, 1).setNumberFormat(u"@"_s).setValue(q.fieldByName(u"RB_NumRec"_s).asString());
        // The amount goes in as a number, not as text, so it can still be summed in the sheet.
        s.cell(linha, 2).setNumberFormat(u"#.##0,00"_s).setValue(q.fieldByName(u"RB_Valor"_s).asFloat());
        s.cell(linha, 3).setHorizontalAlignment(3).setValue(q.fieldByName(u"RB_Tipo"_s).asString());
        s.cell(linha, 4).setNumberFormat(u"@"_s).setValue(q.fieldByName(u"RB_House"_s).asString());
        s.cell(linha, 5).setNumberFormat(u"@"_s).setValue(q.fieldByName(u"RB_Data"_s).asString());
        s.cell(linha, 6).setNumberFormat(u"@"_s).setValue(q.fieldByName(u"RB_Emis"_s).asString());
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    // The last argument is the row just below the receipts, 9 when the last one is in row 8. The
    // title and heading styles reach column 24, beyond the six columns filled.
    excel::styleList(s, s.range(1, 1, 3, 24), s.range(5, 1, 5, 24), linha + 1);
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}

void TF_BancoRecibos::SB_CancelarClick()
{
    // A "no" leaves the selection and the deposits as they were. SB_Fechar closes the form without
    // this question.
    if (MD.execute(Tr(u"Deseja Cancelar?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) == ui::mrYes)
        close();
}
